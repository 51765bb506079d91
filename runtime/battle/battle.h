#pragma once
// The battle screen: gathers the battlers (every member of the member table, then one enemy
// per entry of the enemy group), runs the action gauges that decide who acts next, carries the
// acting battler through its turn, starts queued and reflected actions, runs the battle's
// events and timers, checks the end and keeps the outcome for the event commands.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/namedrecords.h"
#include "runtime/battle/battleaction.h"
#include "runtime/battle/battlerview.h"
#include "runtime/battle/popups.h"
#include "core/data/battler.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/task.h"
#include "runtime/rules/battlerset.h"

class CBCHARA;
class SBATTLEHOST;
class SEVRUNNER;
struct TEXTWINDOWPARAMS;

// The battle flags of the parameter block (word 1).
enum : int32_t {
    BATTLENOESCAPE = 0x08,
    BATTLESUREESCAPE = 0x10,
    BATTLEENEMYONLY = 0x20,
    BATTLENOMENU = 0x40,
    BATTLEQUEUEWAITS = 0x180,
};
// The auto-battle switch in event flag 4.
constexpr int32_t AUTOBATTLEBIT = 0x80000;

// Side filters of countmatching and findmatching (the third filter word).
enum : uint8_t { SAMESIDE = 0, OTHERSIDES = 2 };
constexpr uint8_t ANYSIDE = 0x80;
constexpr int8_t ANYGROUP = int8_t(0x80);

// A battler's part in the turn that the battle keeps beside it.
struct SBTLSTATE {
    uint8_t actionstate = 0;
    uint8_t slot = 0;
    uint8_t extra = 0;       // a queued or reflected action: not a turn
    int16_t presettarget = -1;
    int16_t lasttarget = -1;
    uint8_t startevents = 0; // its battle-start events have run
    uint8_t topslot = 0;     // the top-display line of its action's name
    uint8_t escape = 0;      // 1 escaped, 2 also kept the money, 3 by a sure escape
    uint8_t controlled = 0;  // the loss-of-control draw of this turn succeeded
    int16_t sourcekind = -1; // the record it was made from (kind, id), for the defeat counts
    int16_t sourceid = -1;
    std::unique_ptr<SBTLKOUKA> action;
    SBCHARAVIEW view; // how it shows on the battle screen
};

class CBATTLE : public CFLBTBASE, public SBATTLERSET {
public:
    // A battle of the field (its parent) with a parameter block.
    CBATTLE(CESSENCE *parent, CFIELD *field, const SBTLPARAM &param);
    ~CBATTLE() override;

    int step() override;
    void pretick() override;
    void animate() override;
    void childended() override;
    void draw() override;

    // SBATTLERSET: the rules' view of the battlers.
    int battlercount() const override { return int(battlers.size()); }
    CBCHARA *battlerat(int i) const override;
    const SINDEXARRAY *globalconds() const override { return &globalcondlist; }
    void queueaction(CBCHARA &user, int16_t skill, CBCHARA &target) override;
    void queuerepeat(CBCHARA &caster, CBCHARA &target) override;

    // The battler index of a battler; -1 when it is not in this battle.
    int indexof(const CBCHARA *battler) const;
    SBTLSTATE &state(int i) { return states[size_t(i)]; }
    const SBTLSTATE &state(int i) const { return states[size_t(i)]; }

    bool enemyonly() const { return (flags.get(1) & BATTLEENEMYONLY) != 0; }
    int32_t battleflags() const { return flags.get(1); }
    // For each battler in order, while the chain is empty, a battler that is not knocked out
    // runs its start events once, on the given chain (the battle's own by default). True when an
    // event now runs on it.
    bool runfirstevents(SEVRUNNER **chain = nullptr);
    // Sets the outcome when one side is beaten, the menu ended the battle or the party escaped;
    // starts the end event then. The outcome (0 running).
    int8_t checkend();
    // Settles every battler's turn and tells a side that has just been beaten.
    void checksides();
    int countmatching(uint8_t side, int8_t group, uint8_t statemask, uint8_t filterflags) const;
    int findmatching(int start, int direction, uint8_t side, int8_t group, uint8_t statemask,
                     uint8_t filterflags) const;
    // The only present battler not of the party; the name record of several enemies when there
    // are several; null when none.
    const SNMIC *soleenemy() const;
    void queueaction(int16_t battler, int16_t skill, int16_t target, uint8_t flaga, uint8_t flagb);
    // True while a present or shown battler still plays a one-shot pose.
    bool animating() const;
    // True while a present or shown battler's down motion runs.
    bool downpending() const;

    // One step of the acting battler's turn (runs its states until one waits).
    void stepaction(int i);
    // The escape test of a battler with an escape effect (mode bit 0: the chance in 1/10,000;
    // bit 1: the money-keeping test).
    int escapechance(const SBTLKOUKA &effect, int mode) const;

    // Whether the battler is under the player's control this turn.
    bool playercontrolled(int i) const;
    // The gauge and the turn counter of a battler (0 when its point values lack them).
    static int32_t gaugeof(const CBCHARA &b);
    static int32_t turnof(const CBCHARA &b);

    CFIELD *field = nullptr;
    std::vector<CBCHARA *> battlers;                // not owned: members, then the enemies
    std::vector<std::unique_ptr<CBCHARA>> enemies;  // owned
    std::vector<SBTLSTATE> states;                  // beside each battler
    SMUSICSET music[3];      // now: the battle's, its win and its lose music
    SMUSICSET parammusic[3]; // as the parameter block gave them
    int16_t acting = -1;
    SLONGVECTOR flags;
    SBTLPARAM param;
    SINDEXCOMBI globalcondlist;
    SEVREF endevent;
    std::unique_ptr<SBTLKOUKA> reflected;
    std::vector<SBTLQUEUE> queue;
    STOPDSP topdsp; // the action names at the top
    int8_t escaped = 0;
    int8_t outcome = 0;
    int8_t menustate = 0;
    int16_t hintdelay = 10;
    uint8_t actionseen = 0;
    int32_t viewtargetx = 0, viewtargety = 0;
    SINDEXCOMBI chosentargets;
    int16_t groupid = -1; // the enemy group fought
    // What the presentation and the command menu see of the battle (made on first use).
    std::unique_ptr<SBATTLEHOST> host;

    // The navigation hint's lines as they would show now (empty when none shows), and its window
    // at the bottom-left corner of the screen.
    SSTR navigationhint() const;
    TEXTWINDOWPARAMS hintwindow(const char *hint) const;

private:
    void construct();
    void rungauge();
    void runqueue();
    void runreflected();
    void startendevent();
    void drawhint();
    SEVSCENE scene();
};

// The battle phase counter that animations read.
extern int16_t battlephase;

// The rewards of a battle of the given kind (1 won, 3 escaped; others grant nothing) for the
// battlers of a battle; escapeinfo: bits 0-2 the escape flag, bit 3 a sure escape. Lines go to
// text. Returns the experience and money granted.
struct SREWARD;
void battlerewards(SSTR *text, int kind, const CBATTLE &battle, int escapeinfo, SREWARD *granted = nullptr);

// The battle menu: a select box of two entries (end the battle, go on) at the screen's centre,
// in the battle's window style; null while the battle has a child.
std::unique_ptr<CESSENCE> openbattlemenu(CBATTLE &battle);
// The same menu under another task of the battle (the command menu's party command).
std::unique_ptr<CESSENCE> makebattlemenu(CBATTLE &battle, CESSENCE &parent);

// Starts a battle as the field's child; the battle task.
CBATTLE *startbattle(CESSENCE *owner, CFIELD *field, const SBTLPARAM &param);
// Puts the battle's entries into the event layer's scene table and the message tags' sources
// (the runtime's start-up calls it once); the battler commands' part.
void installbattleworld();
void installbattlerworld();
