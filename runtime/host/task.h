#pragma once
// Every screen is a task. A task owns at most one child; the chain from the root down is the
// stack of open screens, and only the deepest task runs its own step.
#include <cstdint>
#include <memory>

#include "core/data/timers.h"
#include "runtime/host/evqueue.h"
#include "runtime/host/fades.h"
#include "runtime/host/sceneobjects.h"
#include "runtime/host/scenelayers.h"
#include "runtime/host/scrpictures.h"
#include "runtime/host/winstyle.h"

class SEVRUNNER;      // a running event context (the event interpreter's)
class CFIELD;
class CBATTLE;
class SNMIC;

// The kinds a parent gives the children it attaches and reads back in childended. Each parent
// numbers its own children; the numbers are shared so that one kind means one kind of screen.
enum CHILDKIND : int32_t {
    CHILD_NONE = 0,
    CHILD_FIELD = 1,        // the root's field
    CHILD_SAVECHOSEN = 3,   // the root: the title screen chose a save file
    CHILD_OPENING = 4,      // the root's opening
    CHILD_TITLE = 6,        // the root's title dialog
    CHILD_BATTLE = 7,       // the field's battle
    CHILD_CAMP = 8,         // the field's camp menu
    CHILD_ASK = 9,          // message boxes, choices and other dialogs that give a value
    CHILD_DIALOG = 10,      // text entry and the other dialogs
    CHILD_PARTYCOMMAND = 11, // the party command menu under the battle command menu
    CHILD_MEMBERSELECT = 12, // a member selection under the camp menu
    CHILD_SUBDIALOG = 13,   // sub-dialogs of item and member dialogs
};

class CESSENCE : public SFADES {
public:
    // A task made by another takes a copy of its creator's window style; with no creator the
    // style stays fresh (every value "not given").
    explicit CESSENCE(const CESSENCE *creator = nullptr);
    virtual ~CESSENCE();
    CESSENCE(const CESSENCE &) = delete;
    CESSENCE &operator=(const CESSENCE &) = delete;

    // Runs one step of this task and its chain; no task overrides it.
    void tick();
    // The task's own logic: nonzero ends its turn in this step, 0 runs the tick loop again.
    virtual int step() = 0;
    virtual void pretick() {}
    virtual void animate();
    virtual void beforeround() {}
    virtual void posttick() {}
    // Called when the child has finished, before it is deleted (it may still be read).
    virtual void childended() {}
    // Draws this task when nothing below covers it, then the child's tree.
    virtual void drawtree();
    virtual void draw() = 0;
    // True when no task below this one covers its parents.
    virtual bool mayanimate() const;

    // Attaches a new child with the kind that childended will see; gives the child back.
    template <class T> T *attachchild(std::unique_ptr<T> task, int32_t kind)
    {
        T *t = task.get();
        adopt(std::move(task), kind);
        return t;
    }
    // Ends the task: its parent reaps it in this step (after reading the result, if one is given).
    void finish() { done = 1; }
    void finish(int16_t value)
    {
        result = value;
        done = 1;
    }
    bool isdone() const { return done != 0; }
    // Deletes the whole chain below this task, deepest first.
    void deletechildren();
    // Steps the running event once: 2 while it still runs; else serves the queue and gives 1 when
    // an event now runs, 0 when none does. The field, the battle and the dialogs call it in their
    // step, with the field and battle tasks they belong to (or none).
    int runevents(CFIELD *field, CBATTLE *battle);
    // Starts queued events while none runs: common events always, map events only on the map the
    // field shows; every entry taken is dropped, started or not. True when an event runs.
    bool runqueued(CFIELD *field, CBATTLE *battle);

    std::unique_ptr<CESSENCE> child;
    CESSENCE *parent = nullptr;
    int32_t childkind = 0;
    uint8_t coverparents = 0;
    int32_t resultpending = 0;
    int16_t result = -1;
    int16_t childresult = -1;
    SEVRUNNER *evchain = nullptr; // the running events, owned
    SEVQUEUE evqueue;
    SSCRPICTURES scrpictures;
    SWINSTYLE winstyle;

private:
    void adopt(std::unique_ptr<CESSENCE> task, int32_t kind);

    int32_t done = 0;
    // A finished child that childended replaced with the next screen, kept until it is reaped.
    std::unique_ptr<CESSENCE> leaving;
};

// The shake of a scene: a triangle wave per axis.
struct SSHAKE {
    int16_t ampx = 0, ampy = 0;
    int16_t speedx = 0, speedy = 0;
    uint8_t mode = 0; // 0 off, 1 until the step counter runs out, other values until switched off
    int16_t phasex = 0, phasey = 0;

    void step();
    // The offset of one axis for its phase and amplitude, between -amplitude and amplitude.
    static int offset(int phase, int amplitude);
    // Copies the whole render texture onto itself moved by the two offsets.
    void draw(int phasex, int phasey) const;
};

// The view block of a scene, stored raw (44 bytes) in save files.
struct CFLBTBASE_C {
    int32_t viewx = 0, viewy = 0;
    int16_t scrollx = 0, scrolly = 0; // 1/16 pixel per step
    SSHAKE shake;
    uint16_t mainfade = 0;      // alpha 0-255, 0 none
    uint32_t mainfadecolour = 0;
    int16_t spotradius = -1;    // negative: no spotlight
    uint32_t spotcolour = 0;
    uint8_t redrawdialogs = 1;

    static constexpr int SIZE = 44;
    void tobytes(uint8_t *p) const;
    void frombytes(const uint8_t *p);

    template <class SELF, class IO> static void fields(SELF &r, IO &io)
    {
        io(0, r.viewx);
        io(4, r.viewy);
        io(8, r.scrollx);
        io(10, r.scrolly);
        io(12, r.shake.ampx);
        io(14, r.shake.ampy);
        io(16, r.shake.speedx);
        io(18, r.shake.speedy);
        io(20, r.shake.mode);
        io(22, r.shake.phasex);
        io(24, r.shake.phasey);
        io(26, r.mainfade);
        io(28, r.mainfadecolour);
        io(32, r.spotradius);
        io(36, r.spotcolour);
        io(40, r.redrawdialogs);
    }
};

// Where the player stands, for the spotlight and the transition of a field: its position relative
// to the view (the game area's origin not added) and its cell (the field fills it from its
// player character).
struct SSCENEFOCUS {
    int32_t screenx = 0, screeny = 0;
    int32_t cellx = 0, celly = 0;
};

// The base of the scenes with a view: the root, the field and the battle.
class CFLBTBASE : public CESSENCE {
public:
    explicit CFLBTBASE(const CESSENCE *creator = nullptr) : CESSENCE(creator) {}
    ~CFLBTBASE() override;

    // Steps the object lists, the shake, the layer lists (back first) and the screen pictures.
    void animate() override;
    // Advances the transition counter, the scroll and the shake; nonzero while busy.
    int stepfade(CFLBTBASE *field);
    // True while a back scene object is busy (the front list does not count).
    bool busy() const { return backobjects.busy(); }
    // Keeps the view inside the map (the field's own rule).
    virtual void clampview() {}
    // The common parts of a scene over the task's own background, in their fixed order: back
    // objects, the shake, front layers, main fade, spotlight, screen pictures, front objects,
    // the transition, the timers. player: where the player stands, or null.
    void drawscene(const SSCENEFOCUS *player);
    // A name balloon at (x, y) that opens over the first g steps of its c steps of life and
    // closes over its last ones; L is the life left (negative: held open). The name shows once
    // the balloon is fully open.
    void drawballoon(int32_t x, int32_t y, const SNMIC &record, int32_t L, int32_t c, int32_t g, int anchor);
    // One step of the timers (the field and the battle call it in their pretick).
    void ticktimers();
    // Starts the events of timers that have run out, on this task's chain; true when an event
    // runs afterwards.
    bool firetimers(CFIELD *field, CBATTLE *battle);

    CFLBTBASE_C view;
    SOBJARRAY backobjects, frontobjects;
    SBTFLIST backlayers, frontlayers;
    STIMERLIST timers;
};

// The key that advances a waiting screen: extra 1 held, or a first press of Decide or Cancel.
bool advancekey();

// The box of a name balloon of `cells` half-width cells with the line gap m; true when the
// balloon is fully open (its name is drawn). Anchor 1 centres the box on x, 2 ends it at x, any
// other starts it at x.
bool balloonbox(int32_t x, int32_t y, int32_t cells, int32_t L, int32_t c, int32_t g, int anchor, int32_t m,
                SRECT &box);

// Whether a timer is shown and the value it shows: steps, milliseconds or whole seconds rounded
// up by its unit bits, only the last digit with bit 4.
bool timershown(const STIMER &timer, int32_t &value);
// The shown timers as numbers down from the top of the game area, centred.
void drawtimers(const STIMERLIST &timers, const SWINSTYLE &style);
