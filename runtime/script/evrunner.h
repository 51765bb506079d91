#pragma once
// A running event: its own copy of the code, where it is, the tasks it acts on, the value that
// choices and dialogs leave, who it is about and its arguments. A task holds a chain of them:
// each context's nested link is the one it waits for, so the last in the chain runs first.
#include <cstdint>

#include "core/base/sbuffer.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"
#include "runtime/host/eventchain.h"
#include "runtime/script/judge.h"
#include "runtime/script/slclist.h"

class CESSENCE;
class CFIELD;
class CBATTLE;
class CSELECTBOX;
struct SCOST;

// Who and what the event is about; -1 none.
struct SEVCALLER {
    int16_t character = -1; // the field character whose event this is
    int16_t actor = -1;     // the acting member on the field, the acting battler in a battle
    int16_t member = -1;    // the selected member
    int16_t fchara = -1;    // the selected field character
    int16_t battler = -1;   // the selected battler

    SEVCALLER() = default;
    SEVCALLER(int16_t c, int16_t a, int16_t m, int16_t f, int16_t b)
        : character(c), actor(a), member(m), fchara(f), battler(b) {}
};

class SEVRUNNER {
public:
    // From an event reference: a common event, or an event of the field's current map; any
    // other reference (or an index outside its table) gives no code and ends at the first step.
    SEVRUNNER(const SEVSCENE &scene, const SEVREF &ref, const SEVCALLER *caller, bool useselected,
              int16_t selectedvalue, const SCOST *cost);
    // From a code buffer and arguments (either may be null).
    SEVRUNNER(const SEVSCENE &scene, const SBUFFER *code, const SINT64VECTOR *args, const SEVCALLER *caller,
              bool useselected, int16_t selectedvalue, const SCOST *cost);
    ~SEVRUNNER();
    SEVRUNNER(const SEVRUNNER &) = delete;
    SEVRUNNER &operator=(const SEVRUNNER &) = delete;

    // Runs until a command yields (1) or the event ends (0).
    int run(SJUDGE &judge);
    // One command at pc, whatever else holds the event: 0 go on at pc, 1 yield.
    int command(SJUDGE &judge);
    // The owner and scenes of this context, for the events it starts.
    SEVSCENE scene() const { return SEVSCENE{owner, field, battle, selectbox}; }


    SEVCALLER caller;
    uint32_t pc = 0;
    SEVRUNNER *nested = nullptr; // owned: the rest of the chain
    int16_t startmap = -1;
    int16_t selected = -1;
    SCOST *cost = nullptr;       // owned copy
    CESSENCE *owner = nullptr;
    CFIELD *field = nullptr;
    CBATTLE *battle = nullptr;
    SBUFFER code;
    CSELECTBOX *selectbox = nullptr;
    SINT64VECTOR args;
    SSLCLIST list; // the choice list that the list-building choice command fills
    // Set on the context that a task's chain ran when its step stopped at the command limit
    // (in it or in a sub-event it called); the loop report comes once per such event.
    bool loopreported = false;

private:
    // While a call past the nesting limit is cut: true, with the event ended, in every run
    // inside the outermost one; the outermost clears the cut and goes on.
    bool cutnesting();
    void setup(const SEVSCENE &scene, const SEVCALLER *caller, bool useselected, int16_t selectedvalue,
               const SCOST *cost);
};

// How many commands one step of a chain executes at most before it yields, counted over every
// context the step runs (sub-events and events run by expressions included): a script that loops
// without a yielding command is reported once and goes on at the next step instead of freezing
// the game.
inline constexpr int EVENTCOMMANDLIMIT = 100000;
// Holds one budget of EVENTCOMMANDLIMIT commands open over every run inside it: each run holds
// one, and so does a caller that steps an event many times within one step of its own (a map's
// parallel event, a list-building event), so that all those runs together stop at the limit.
// Inside another hold it shares the budget already open. The outermost hold may name where its
// caller remembers that its event was reported looping: an event made afresh at every step is
// then reported once, not at every step.
class SEVSTEPBUDGET {
public:
    explicit SEVSTEPBUDGET(bool *looped = nullptr);
    ~SEVSTEPBUDGET();
    SEVSTEPBUDGET(const SEVSTEPBUDGET &) = delete;
    SEVSTEPBUDGET &operator=(const SEVSTEPBUDGET &) = delete;
};
// True while a budget is held and spent: every run inside it yields at once.
bool stepcommandsspent();
// Counts one command against the budget held; false, counting nothing, when it is spent.
bool takestepcommand();
// Counts n commands more against the budget held, up to its end: a command whose work is that
// of many (on long texts) counts as many.
void spendstepcommands(int n);
// The loop report for a run stopped at the limit, once for its context and once for the
// looping event that the outermost hold remembers.
void reportsteplimit(bool &contextreported);
inline constexpr const char *EVENTLOOPREPORT =
    "イベントが待機コマンドなしで繰り返しています。次のステップで続けます。";
inline constexpr const char *UNDEFINEDEVENT = "定義されてないイベントが発生しました";
// How many runs may be active one inside the other (sub-events, events run from expressions,
// the contexts of a chain): far more than a game calls on purpose, far less than the stack
// holds. A call past it is reported once; every run inside the outermost one then ends, and the
// outermost goes on after the call.
inline constexpr int EVENTNESTLIMIT = 100;

// Starting events on a chain (the address of a task's chain field or of a context's nested
// link). starteventex appends: the new context runs at the chain's next step, before those
// already in it continue. runeventex steps it at once and appends it only while it still runs.
int startevent(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character, int16_t actor,
               const SCOST *cost);
int starteventex(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, const SEVCALLER *caller,
                 bool useselected, int16_t selectedvalue, const SCOST *cost);
int runevent(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character, int16_t actor,
             const SCOST *cost);
int runeventex(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, const SEVCALLER *caller,
               bool useselected, int16_t selectedvalue, const SCOST *cost);
// Runs the first context once (with a fresh judgement, or the given one): 1 while it runs; 0
// when the chain was empty or the context ended, which deletes it and empties the chain.
int stepevent(SEVRUNNER **chain);
int stepsubevent(SEVRUNNER **chain, SJUDGE &judge);
// Appends a context at the end of a chain.
void appendevent(SEVRUNNER **chain, SEVRUNNER *context);

// An argument list at the cursor into the reference: its head, then the values of its
// expressions; the vector never ends in 0.
void readargs(SEVREF &ref, const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field,
              CBATTLE *battle, SJUDGE *judge);
void readallargs(SEVREF &ref, const SBUFFER &buffer, SEVRUNNER *context, CFIELD *field, CBATTLE *battle,
                 SJUDGE *judge);

// Puts the interpreter into the host's table, so queued and timed events start on every task.
void installeventinterpreter();
