/*
 * Runs events as chains of SEVRUNNER contexts and counts their commands, so a looping script can't
 * freeze the game. The start functions append a new context to a chain; the run functions step it
 * first and append it if it yields. Stepping calls run on the chain's first context and deletes
 * the chain once that returns 0. Nested runs share one command count, opened by SEVSTEPBUDGET.
 * readargs evaluates arguments into the reference, from which the constructor copies them.
 */
#include "runtime/script/evrunner.h"

#include "core/base/report.h"
#include "core/data/codetable.h"
#include "core/data/gamedb.h"
#include "runtime/host/eventchain.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"

SEVRUNNER::SEVRUNNER(const SEVSCENE &scene, const SEVREF &ref, const SEVCALLER *caller, bool useselected,
                     int16_t selectedvalue, const SCOST *cost)
{
    // setup comes first because the lookup of a map event below needs field.
    setup(scene, caller, useselected, selectedvalue, cost);
    const SBUFFER *source = nullptr;
    if (ref.isset()) {
        // An index outside its table (it may come back from a save) gives no code.
        if (ref.kind == 0)
            source = gamedb.commonevents.get(ref.index);
        else if (ref.kind == 1 && field && evworld.mapevents)
            if (const SCODETABLE *table = evworld.mapevents(field))
                source = table->get(ref.index);
    }
    if (source)
        code = *source;
    args = ref.args;
}

SEVRUNNER::SEVRUNNER(const SEVSCENE &scene, const SBUFFER *source, const SINT64VECTOR *arguments,
                     const SEVCALLER *caller, bool useselected, int16_t selectedvalue, const SCOST *cost)
{
    setup(scene, caller, useselected, selectedvalue, cost);
    if (source)
        code = *source;
    if (arguments)
        args = *arguments;
}

SEVRUNNER::~SEVRUNNER()
{
    // The rest of the chain goes with this context, one by one so a long chain never recurses.
    SEVRUNNER *next = nested;
    nested = nullptr;
    while (next) {
        SEVRUNNER *after = next->nested;
        next->nested = nullptr;
        delete next;
        next = after;
    }
    if (cost && evworld.deletecost)
        evworld.deletecost(cost);
}

void SEVRUNNER::setup(const SEVSCENE &scene, const SEVCALLER *c, bool useselected, int16_t selectedvalue,
                      const SCOST *costgiven)
{
    owner = scene.task;
    field = scene.field;
    battle = scene.battle;
    selectbox = scene.selectbox;
    CSELECTBOX *box = selectbox;
    nested = nullptr;
    if (c)
        caller = *c;
    // Without a select box this stays -1, even when useselected is set.
    selected = -1;
    if (box) {
        if (useselected)
            selected = selectedvalue;
        else if (evworld.selectboxcell)
            selected = evworld.selectboxcell(box);
    }
    // This context's own copy, which the destructor hands to deletecost. Without a copycost hook
    // the event has no cost.
    cost = costgiven && evworld.copycost ? evworld.copycost(costgiven) : nullptr;
    startmap = fieldmap(field);
    pc = 0;
}

namespace {

// The holds open, the commands they have spent, and where the outermost one remembers a report.
int budgetholds = 0;
int budgetspent = 0;
bool *budgetlooped = nullptr;

} // namespace

SEVSTEPBUDGET::SEVSTEPBUDGET(bool *looped)
{
    // The first hold resets the count; an inner one keeps it and its looped pointer is ignored.
    // When a run starts inside a caller's hold, budgetholds goes from 1 to 2, so many short runs
    // add up in the same count.
    if (budgetholds++ == 0) {
        budgetspent = 0;
        budgetlooped = looped;
    }
}

SEVSTEPBUDGET::~SEVSTEPBUDGET()
{
    if (--budgetholds == 0)
        budgetlooped = nullptr;
}

// The count keeps its value after the last hold closes, so without the budgetholds test a spent
// budget would still read as spent.
bool stepcommandsspent() { return budgetholds > 0 && budgetspent >= EVENTCOMMANDLIMIT; }

bool takestepcommand()
{
    if (budgetspent >= EVENTCOMMANDLIMIT)
        return false;
    ++budgetspent;
    return true;
}

void spendstepcommands(int n)
{
    // Compares with what is left instead of adding first, so a huge n can't overflow the int. With
    // 99990 spent, 20 more exceeds the 10 left and the count stops at 100000.
    if (n > 0)
        budgetspent = n >= EVENTCOMMANDLIMIT - budgetspent ? EVENTCOMMANDLIMIT : budgetspent + n;
}

void reportsteplimit(bool &contextreported)
{
    // Either memory silences the report: contextreported covers this context, budgetlooped also
    // covers one built anew at every step. Both are set below, whichever was set before.
    if (!contextreported && !(budgetlooped && *budgetlooped))
        report(EVENTLOOPREPORT, "エラー");
    contextreported = true;
    if (budgetlooped)
        *budgetlooped = true;
}

void appendevent(SEVRUNNER **chain, SEVRUNNER *context)
{
    while (*chain)
        chain = &(*chain)->nested;
    *chain = context;
}

int starteventex(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, const SEVCALLER *caller,
                 bool useselected, int16_t selectedvalue, const SCOST *cost)
{
    if (!chain || !ref.isset())
        return 0;
    appendevent(chain, new SEVRUNNER(scene, ref, caller, useselected, selectedvalue, cost));
    return 1;
}

int startevent(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character, int16_t actor,
               const SCOST *cost)
{
    SEVCALLER caller(character, actor, -1, -1, -1);
    return starteventex(chain, scene, ref, &caller, false, -1, cost);
}

int runeventex(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, const SEVCALLER *caller,
               bool useselected, int16_t selectedvalue, const SCOST *cost)
{
    // The new context is stepped on a chain of its own, so contexts already waiting in chain don't
    // run now. An event that ends at once is not appended, and that too returns 0.
    SEVRUNNER *head = nullptr;
    if (!starteventex(&head, scene, ref, caller, useselected, selectedvalue, cost))
        return 0;
    if (!stepevent(&head))
        return 0;
    if (chain) {
        // Its later steps are run from the chain's head: a loop already said is not said again.
        bool looped = head->loopreported;
        appendevent(chain, head);
        if (looped)
            (*chain)->loopreported = true;
    } else
        delete head;
    return 1;
}

int runevent(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character, int16_t actor,
             const SCOST *cost)
{
    SEVCALLER caller(character, actor, -1, -1, -1);
    return runeventex(chain, scene, ref, &caller, false, -1, cost);
}

int stepsubevent(SEVRUNNER **chain, SJUDGE &judge)
{
    if (!chain || !*chain)
        return 0;
    if ((*chain)->run(judge))
        return 1;
    // The destructor takes the nested contexts along, so one delete clears the whole chain.
    delete *chain;
    *chain = nullptr;
    return 0;
}

int stepevent(SEVRUNNER **chain)
{
    SJUDGE judge;
    return stepsubevent(chain, judge);
}

void readargs(SEVREF &ref, const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field,
              CBATTLE *battle, SJUDGE *judge)
{
    ref.kind = codes16(code, cursor);
    ref.index = codes16(code, cursor);
    uint16_t n = codeu16(code, cursor);
    // The argument expressions are read from block with their own position, so cursor doesn't
    // depend on how far they get. They are evaluated here, in the calling context, and the new
    // event receives plain values.
    SBUFFER block;
    codeblock(code, cursor, block);
    uint32_t at = 0;
    for (int i = 0; i < n; i++) {
        int64_t v = readevalexpr(block, at, context, field, battle, judge);
        ref.args.set(i, v); // a 0 past the end is not stored; trailing zeros are trimmed
    }
}

void readallargs(SEVREF &ref, const SBUFFER &buffer, SEVRUNNER *context, CFIELD *field, CBATTLE *battle,
                 SJUDGE *judge)
{
    // Leaves ref as the caller gave it, kind and index included.
    if (buffer.empty())
        return;
    uint32_t cursor = 0;
    readargs(ref, buffer, cursor, context, field, battle, judge);
}

namespace {

void deletechain(SEVRUNNER *chain) { delete chain; }

} // namespace

void installeventinterpreter()
{
    eventinterpreter.startevent = startevent;
    eventinterpreter.runevent = runevent;
    eventinterpreter.stepevent = stepevent;
    eventinterpreter.deleteevents = deletechain;
    eventinterpreter.fieldmapnumber = fieldmap;
    eventinterpreter.starteventex = starteventex;
    eventinterpreter.runeventex = runeventex;
}
