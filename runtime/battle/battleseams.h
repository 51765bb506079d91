#pragma once
// What the battle asks of the parts built beside it: the effect computation, the member stats,
// the turn settlement and the presentation (command menu, target selection, pop-ups). Each seam
// has a plain default here, so a battle runs headless and complete before those parts are
// installed; the parts replace the entries they provide.
#include <cstdint>
#include <memory>

class CBATTLE;
class CBCHARA;
class CESSENCE;
class SBTLKOUKA;
class SDMG;
class SITEMBAG;
class SSKILLINFO;
class SSKILLINFO0;
class SSTR;

struct SBATTLESEAMS {
    // Prepares the action's effect, copied from the definition, for its caster.
    void (*prepare)(SBTLKOUKA &action, const SSKILLINFO0 &definition) = nullptr;
    // Computes the action's effect on the target into result (mode 0 real, 2 best case, 3
    // expected).
    void (*apply)(const SBTLKOUKA &action, CBCHARA &target, SDMG &result, int mode) = nullptr;
    // Whether the battler may carry out the action now.
    bool (*checkaction)(CBCHARA &battler, const SBTLKOUKA &action) = nullptr;
    // Whether the battler may use the skill now (mode 0, a test) or its action starts (mode 1:
    // the battler then holds the action in state 3).
    bool (*startskill)(CBCHARA &battler, const SSKILLINFO &skill, int mode) = nullptr;
    // Pays the action's cost, from the bag when given.
    void (*paycost)(CBCHARA &battler, const SBTLKOUKA &action, SITEMBAG *bag) = nullptr;
    // Fills an enemy battler from a source (kind 0 an enemy record, 1 a party member) with its
    // down action (-2 keeps the source's).
    void (*setenemy)(CBCHARA &battler, int16_t kind, int16_t id, int16_t downaction) = nullptr;
    // Applies and clears a battler's pending result at the turn end.
    void (*settle)(CBCHARA &battler) = nullptr;
    // A side has just been beaten: each of its battlers.
    void (*sidedefeated)(CBCHARA &battler) = nullptr;
    // Adds to a trial result of the actor what the triggered entries of the conditions would do
    // when its action hits the target (the target's as the one hit, then the actor's as the
    // attacker), without queuing anything.
    void (*simulatetriggers)(const CBCHARA &actor, const CBCHARA &target, const SBTLKOUKA &effect, SDMG &trial) = nullptr;

    // Presentation. The command dialog for a battler under player control, and the target
    // selection: each a task that the battle attaches as its child (null: none, the battle
    // falls back to its own choice). The selection's result is its chosen targets' count
    // (negative: cancelled); the battle reads the chosen targets back from itself.
    std::unique_ptr<CESSENCE> (*commanddialog)(CBATTLE &battle, int battler) = nullptr;
    std::unique_ptr<CESSENCE> (*selecttarget)(CBATTLE &battle, int start, int statefilter, uint8_t targetflags,
                                              int count, int keymode, bool inspect) = nullptr;
    std::unique_ptr<CESSENCE> (*battlemenu)(CBATTLE &battle) = nullptr;
    // After an action: the pop-up and the damaged or healed pose of a battler.
    void (*showresult)(CBATTLE &battle, CBCHARA &battler, const SDMG &result) = nullptr;
    // A visual effect of the action added to the battle's back objects.
    void (*starteffect)(CBATTLE &battle, const SBTLKOUKA &action, int mode) = nullptr;
    // The battler's sprite: plays the action's pose kind once (false when it has no such
    // picture); whether a one-shot pose still plays or waits to play.
    bool (*playpose)(CBATTLE &battle, CBCHARA &battler, int16_t posekind) = nullptr;
    bool (*posebusy)(const CBCHARA &battler) = nullptr;
    // Whether the battler's down motion still runs.
    bool (*downbusy)(const CBCHARA &battler) = nullptr;
    // One animation step of a present or shown battler, and its drawing.
    void (*tickdisplay)(CBATTLE &battle, CBCHARA &battler) = nullptr;
    void (*drawbattler)(CBATTLE &battle, CBCHARA &battler) = nullptr;
    // Where a battler stands on the screen: its scene y and its picture's height, which order
    // the battlers' drawing.
    int32_t (*sceney)(const CBCHARA &battler) = nullptr;
    int32_t (*picheight)(const CBCHARA &battler) = nullptr;
    // The battlers' name balloons, over the top display.
    void (*drawballoons)(CBATTLE &battle) = nullptr;
};
extern SBATTLESEAMS battleseams;

// The defaults: the game rules' effect preparation and application, action test and trigger
// estimate, costs paid from the cost equations, enemies filled from their records and recovered,
// the turn settlement (escape, result, defeat events on the battle's chain), the battle menu's
// select box; no command dialog or target selection (the battlers' own rules choose), nothing
// shown.
SBATTLESEAMS defaultbattleseams();
