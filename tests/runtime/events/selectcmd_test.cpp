// The choice commands: cells added to the event's own list or to the box the event builds,
// addressed and changed, counted, and shown in a choice box whose result comes back.
#include <gtest/gtest.h>

#include "cmdfamily.h"
#include "core/data/battler.h"
#include "core/data/partyrecords.h"
#include "runtime/text/msgexpand.h"
#include "runtime/text/msgtemplate.h"
#include "tests/support/limitedchild.h"

namespace {

using SELECTCMD = CMDFAMILYTEST;

const SSLCCELL *cellat(const SSLCLIST &list, int i) { return list.at(i); }
std::string label(const SSLCCELL *cell) { return cell ? cell->getname().c_str() : "(none)"; }

} // namespace

TEST_F(SELECTCMD, Select2ShowsItsOwnListAndTakesTheChoiceBack)
{
    int n = common("select2(reset, all);"
                   "select2(+Yes(id=4));"
                   "select2(+No(id=9, com=Leave now, col=t2));"
                   "select2(/9);"
                   "select2(*Pick(x=10, y=20, rows=4, cable=1));"
                   "evflag(w2, =, evf(*selected));");
    SEVRUNNER *context = start(n);
    ASSERT_NE(context, nullptr);
    auto *box = childas<CSELECTBOX>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(task.childkind, CHILD_ASK);
    ASSERT_EQ(box->cells.count(), 2);
    EXPECT_EQ(label(cellat(box->cells, 0)), "Yes");
    EXPECT_EQ(cellat(box->cells, 1)->id, 9);
    EXPECT_EQ(cellat(box->cells, 1)->colour, COLOUR_T2);
    EXPECT_STREQ(cellat(box->cells, 1)->text.c_str(), "Leave now");
    EXPECT_STREQ(box->help.c_str(), "Pick");
    EXPECT_EQ(box->anchorx, 10);
    EXPECT_EQ(box->anchory, 20);
    EXPECT_EQ(box->maxrows, 4);
    EXPECT_EQ(box->cancelallowed, 1);
    // The cursor starts on the selected value's cell; the box keeps its list over layouts.
    EXPECT_EQ(box->cursorindex(), 1);
    EXPECT_EQ(box->clearonrebuild, 0);
    // While the box is open the command waits; nothing runs after it.
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 0);
    closechild(4);
    stepevent(&task.evchain);
    EXPECT_EQ(task.evchain, nullptr);
    EXPECT_EQ(flag(2), 4);
    EXPECT_EQ(task.resultpending, 0);
}

// The box's options land each in its own place: margin, line gap, opening frames, the most and
// fewest rows and columns, the widest and narrowest column, the help window's wrap and width, the
// cancel and its value, and the page arrows shown always.
TEST_F(SELECTCMD, TheChoiceBoxTakesEachOfItsOptions)
{
    start(common("select2(+A(id=1)); select2(*Pick(x=10, y=20, bxmargin=5, lnmargin=3, swait=7, rows=6, cols=4, "
                 "minrows=2, mincols=3, maxcolw=12, mincolw=9, commaxc=40, comminw=30, cid=3));"));
    auto *box = childas<CSELECTBOX>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->margin, 5);
    EXPECT_EQ(box->linegap, 3);
    EXPECT_EQ(box->frames, 7);
    EXPECT_EQ(box->maxrows, 6);
    EXPECT_EQ(box->maxcolumns, 4);
    EXPECT_EQ(box->minrows, 2);
    EXPECT_EQ(box->mincolumns, 3);
    EXPECT_EQ(box->maxcolwidth, 12);
    EXPECT_EQ(box->mincolwidth, 9);
    EXPECT_EQ(box->helpwrap, 40);
    EXPECT_EQ(box->helpboxwidth, 30);
    EXPECT_EQ(box->cancelallowed, 1);
    EXPECT_EQ(box->cancelvalue, 3);
    EXPECT_EQ(box->alwaysarrows, 0);
    task.deletechildren();
    delete task.evchain;
    task.evchain = nullptr;
    // No cancel (so no value for it), and the arrows always.
    start(common("select2(+A(id=1)); select2(*Pick(cable=0, arrowtest=1));"));
    box = childas<CSELECTBOX>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->cancelallowed, 0);
    EXPECT_EQ(box->cancelvalue, -1);
    EXPECT_EQ(box->alwaysarrows, 1);
}

// The box's title takes no member or party: its name source ("reset") is an empty text, however
// the members and parties are named.
TEST_F(SELECTCMD, TheTitlesNameSourceIsEmpty)
{
    const SEXPANDSOURCES sources = expandsources;
    static SNMIC named;
    *named.names.atgrow(0) = "Crew";
    expandsources.member = [](int) -> const SNMIC * { return &named; };
    expandsources.party = [](int, bool) -> const SNMIC * { return &named; };
    int n = common("select(title, =, *Menu);"
                   "select(title, =, reset);");
    SSELECTOPTS o;
    o.buildevent = SEVREF(0, int16_t(n));
    CSELECTBOX box(&task, nullptr, nullptr, SSLCLIST(), o);
    EXPECT_STREQ(box.help.c_str(), "");
    expandsources = sources;
}

TEST_F(SELECTCMD, SelectAddsCellsToTheBoxThatRunsItsBuildEvent)
{
    int n = common("select(+Start(id=-2));"
                   "select(+Load(id=-3, en=*evf(w3) > 0));"
                   "select(+Quit(id=-9, en=0));"
                   "select(setcol, -9, t3);"
                   "select(title, =, *Menu);");
    SSELECTOPTS o;
    o.buildevent = SEVREF(0, int16_t(n));
    CSELECTBOX box(&task, nullptr, nullptr, SSLCLIST(), o);
    ASSERT_EQ(box.cells.count(), 3);
    EXPECT_EQ(label(cellat(box.cells, 0)), "Start");
    EXPECT_EQ(cellat(box.cells, 0)->id, -2);
    EXPECT_EQ(cellat(box.cells, 0)->flags, 3);
    EXPECT_EQ(cellat(box.cells, 1)->flags, 0); // the condition is false
    EXPECT_EQ(cellat(box.cells, 2)->flags, 0);
    EXPECT_EQ(cellat(box.cells, 2)->colour, COLOUR_T3);
    EXPECT_STREQ(box.help.c_str(), "Menu");
    // Each layout builds the list again from nothing.
    gamestate.flags.set(3, 1);
    box.layout();
    ASSERT_EQ(box.cells.count(), 3);
    EXPECT_EQ(cellat(box.cells, 1)->flags, 3);
    EXPECT_TRUE(capture.reports.empty());
}

// A build event that loops without a yielding command: all its runs in one layout share the
// step's 100,000 commands, and it is reported once for the box, however often the box lays out.
// In a child with a watchdog: a layout that never ends is killed there.
TEST_F(SELECTCMD, LoopingBuildEventGivesTheLayoutBackAtTheLimit)
{
    // One command for the cell, then turns of two: the 100,000th is the increment of turn 50,000.
    int n = common("select(+Start(id=-2)); label(1); evflag(w2, +=, 1); goto(1);");
    SSELECTOPTS o;
    o.buildevent = SEVREF(0, int16_t(n));
    int result = runlimitedchild(
        [&] {
            CSELECTBOX box(&task, nullptr, nullptr, SSLCLIST(), o);
            if (box.cells.count() != 1 || flag(2) != 50000)
                return 1;
            box.layout();
            if (box.cells.count() != 1 || flag(2) != 100000)
                return 2;
            if (capture.reports.size() != 1)
                return 3;
            if (capture.reports[0].text != EVENTLOOPREPORT || capture.reports[0].caption != "エラー")
                return 4;
            return 0;
        },
        256ul << 20, 30);
    EXPECT_EQ(result, 0);
}

// A build event that yields once and then loops: its first run ends inside the layout's hold, and
// the loop found by its next run is still noted for the box, so a second layout says nothing more.
TEST_F(SELECTCMD, BuildEventLoopingAfterAYieldIsReportedOnceForTheBox)
{
    // The cell and the return, then turns of two: 99,998 commands are 49,999 turns.
    int n = common("select(+Start(id=-2)); return; label(1); evflag(w2, +=, 1); goto(1);");
    SSELECTOPTS o;
    o.buildevent = SEVREF(0, int16_t(n));
    int result = runlimitedchild(
        [&] {
            CSELECTBOX box(&task, nullptr, nullptr, SSLCLIST(), o);
            if (box.cells.count() != 1 || flag(2) != 49999)
                return 1;
            box.layout();
            if (box.cells.count() != 1 || flag(2) != 2 * 49999)
                return 2;
            if (capture.reports.size() != 1)
                return 3;
            if (capture.reports[0].text != EVENTLOOPREPORT || capture.reports[0].caption != "エラー")
                return 4;
            return 0;
        },
        256ul << 20, 30);
    EXPECT_EQ(result, 0);
}

TEST_F(SELECTCMD, SelectWithoutABoxReadsItsOperandsAndGoesOn)
{
    int n = common("select(+A(id=1));"
                   "select(setname, 1, =, *B);"
                   "select(count, ==, 0);"
                   "evflag(w2, =, 5);");
    runcommon(n, 3);
    EXPECT_EQ(task.evchain, nullptr);
    EXPECT_EQ(flag(2), 5);
    // Its box shows the event's own list, built again from nothing on each layout.
    int shown = common("select(*Box);");
    ASSERT_NE(start(shown), nullptr);
    auto *box = childas<CSELECTBOX>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->clearonrebuild, 1);
    EXPECT_EQ(box->cells.count(), 0);
}

TEST_F(SELECTCMD, TheLastCellOrTheGivenValueBecomesTheSelectedValue)
{
    struct CASE {
        const char *script;
        int32_t selected;
    } cases[] = {
        {"select2(/);", -1},                          // an empty list leaves it
        {"select2(+A(id=7)); select2(/);", 7},        // the last cell's id
        {"select2(+A(id=7)); select2(/2 * 3);", 6},   // the expression
        {"select2(/5); select2(reset, pos);", -1},    // reset of the position
        {"select2(/5); select2(reset, list);", 5},    // only the list
    };
    for (const CASE &c : cases) {
        int n = common((std::string(c.script) + "evflag(w2, =, evf(*selected));").c_str());
        gamestate.flags.set(2, 99);
        runcommon(n);
        EXPECT_EQ(flag(2), c.selected) << c.script;
    }
}

TEST_F(SELECTCMD, CellsAreAddressedByIdOrAsTheLastOne)
{
    int n = common("select2(+A(id=1)); select2(+B(id=2)); select2(+C(id=2));"
                   "select2(setname, 2, =, *X);"      // the first cell with id 2
                   "select2(setcomment, 32768, =, *Last);"
                   "select2(setid, 1, 5);"
                   "select2(setfootcol, 5, 00FF00);"
                   "select2(setevent, 77, E2);"       // no such cell
                   "select2(setevent, 5, E3);"
                   "select2(count, ==, 3);"
                   "return;");
    SEVRUNNER *context = start(n);
    ASSERT_NE(context, nullptr);
    const SSLCLIST &list = context->list;
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(label(cellat(list, 1)), "X");
    EXPECT_EQ(label(cellat(list, 2)), "C");
    EXPECT_STREQ(cellat(list, 2)->text.c_str(), "Last");
    EXPECT_EQ(cellat(list, 0)->id, 5);
    EXPECT_EQ(cellat(list, 0)->subcolour, 0x00FF00);
    EXPECT_EQ(cellat(list, 0)->event.kind, 0);
    EXPECT_EQ(cellat(list, 0)->event.index, 3);
    EXPECT_EQ(cellat(list, 1)->event.kind, -1);
}

TEST_F(SELECTCMD, EnableFromTheJudgementDisablesAfterAFalseOneAndReportsAnUndefinedOne)
{
    int n = common("select2(+A(id=1)); select2(+B(id=2)); select2(+C(id=3));"
                   "select2(count, ==, 3);"
                   "select2(setenable, 1, nowres);"
                   "select2(count, ==, 4);"
                   "select2(setenable, 2, nowres);"
                   "select2(setenable, 3, slcable);"
                   "return;");
    SEVRUNNER *context = start(n);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(cellat(context->list, 0)->flags, 3);
    EXPECT_EQ(cellat(context->list, 1)->flags, 0);
    EXPECT_EQ(cellat(context->list, 2)->flags, 1);
    EXPECT_TRUE(capture.reports.empty());

    int undefined = common("select2(+A(id=1)); select2(setenable, 1, nowres); return;");
    context = nullptr;
    task.deletechildren();
    delete task.evchain;
    task.evchain = nullptr;
    context = start(undefined);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(cellat(context->list, 0)->flags, 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "不正な判定が行われました。");
}

// A cell id that no cell has, and a title without a box: each sub-command reads its operands and
// does nothing: no report for a judgement it does not use, no text entry, string variable 0 kept.
TEST_F(SELECTCMD, SubCommandsOnAMissingCellOrBoxReadTheirOperandsAndDoNothing)
{
    *gamestate.firststr() = "kept";
    int n = common("select2(+A(id=1));"
                   "select2(setenable, 99, nowres);"
                   "select2(setname, 99, input, (title=Name?));"
                   "select2(setcomment, 99, input, ());"
                   "select2(setfoot, 99, input, (maxlen=4));"
                   "select2(setname, 99, print);"
                   "select(title, input, (title=Menu?));"
                   "select(title, print);"
                   "evflag(w2, =, 5);"
                   "return;");
    SEVRUNNER *context = start(n);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(task.child, nullptr);
    EXPECT_EQ(flag(2), 5);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_STREQ(gamestate.strings.getat(0).c_str(), "kept");
    ASSERT_EQ(context->list.count(), 1);
    EXPECT_EQ(label(cellat(context->list, 0)), "A");
    EXPECT_EQ(cellat(context->list, 0)->flags, 3);
}

TEST_F(SELECTCMD, AMessageTagInACellIsExpanded)
{
    *gamestate.strings.atgrow(1) = "Bob";
    int n = common("select2(+Hi %str[1](id=1, foot=%str[1]!)); return;");
    SEVRUNNER *context = start(n);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(label(cellat(context->list, 0)), "Hi Bob");
    EXPECT_STREQ(cellat(context->list, 0)->sub.getname().c_str(), "Bob!");
}

TEST_F(SELECTCMD, AFillByTheActorsSelectedSkillListsThatSkill)
{
    static CMEMBER actor;
    actor.memc.set16(SMEMVARIA_C::SKILL, 1);
    usebattle();
    evworld.battlerat = [](CBATTLE *, int i) -> CBCHARA * { return i == 0 ? &actor : nullptr; };
    gamedb.skills.atgrow(2);
    // Every skill shows.
    auto savedcondition = displaycondition;
    displaycondition = [](const SNMICEX &) -> int32_t { return 3; };
    int n = common("select2(adddtp, sk, **prvsk, dspall); return;");
    // The member's selected skill with an actor in a battle; nothing without either.
    const struct {
        int16_t actor;
        bool inbattle;
        int expect; // the id of the one cell, -1 for none
    } cases[] = {{0, true, 1}, {1, true, -1}, {0, false, -1}};
    for (const auto &c : cases) {
        startevent(&task.evchain, SEVSCENE{&task, nullptr, c.inbattle ? battleptr() : nullptr}, SEVREF(0, int16_t(n)),
                   -1, c.actor, nullptr);
        stepevent(&task.evchain);
        ASSERT_NE(task.evchain, nullptr);
        const SSLCLIST &list = task.evchain->list;
        if (c.expect < 0) {
            EXPECT_EQ(list.count(), 0) << c.actor << " " << c.inbattle;
        } else {
            ASSERT_EQ(list.count(), 1);
            EXPECT_EQ(cellat(list, 0)->id, c.expect);
        }
        delete task.evchain;
        task.evchain = nullptr;
    }
    displaycondition = savedcondition;
    gamedb.skills.clear();
}

// A fill by an id set lists the ids that set holds, the first set included; a set that is not
// there lists nothing.
TEST_F(SELECTCMD, AFillByAnIdSetListsWhatThatSetHolds)
{
    const decltype(SCONSTENTRY::keys) savedsets = consttable.entries[36].keys;
    consttable.entries[36].keys = "S0,S1,S2,";
    gamedb.skills.atgrow(2);
    auto savedcondition = displaycondition;
    displaycondition = [](const SNMICEX &) -> int32_t { return 3; };
    gamestate.idsets.atgrow(0)->add(2);
    gamestate.idsets.atgrow(1)->add(0);
    const struct {
        const char *set;
        int expect; // the id of the one cell, -1 for none
    } rows[] = {{"S0", 2}, {"S1", 0}, {"S2", -1}};
    for (const auto &r : rows) {
        int n = common((std::string("select2(adddtp, sk, *") + r.set + ", dspall); return;").c_str());
        SEVRUNNER *context = start(n);
        ASSERT_NE(context, nullptr) << r.set;
        if (r.expect < 0) {
            EXPECT_EQ(context->list.count(), 0) << r.set;
        } else {
            ASSERT_EQ(context->list.count(), 1) << r.set;
            EXPECT_EQ(cellat(context->list, 0)->id, r.expect) << r.set;
        }
        delete task.evchain;
        task.evchain = nullptr;
    }
    displaycondition = savedcondition;
    gamedb.skills.clear();
    consttable.entries[36].keys = savedsets;
}

TEST_F(SELECTCMD, CloseDecidesTheCellUnderTheBoxsCursor)
{
    int build = common("select(+A(id=5)); select(+B(id=6));");
    SSELECTOPTS o;
    o.buildevent = SEVREF(0, int16_t(build));
    o.cursorid = 6;
    CSELECTBOX box(&task, nullptr, nullptr, SSLCLIST(), o);
    ASSERT_EQ(box.cursorindex(), 1);
    SEVRUNNER *chain = nullptr;
    startevent(&chain, SEVSCENE{&task, nullptr, nullptr, &box}, SEVREF(0, int16_t(common("select(close);"))), -1, -1,
               nullptr);
    stepevent(&chain);
    EXPECT_EQ(chain, nullptr);
    EXPECT_NE(box.closeflag, 0);
    EXPECT_EQ(box.result, 6);
}

// The enemies of a group become cells of the event's own list, numbered after every member of the
// member table; an enemy without a record is left out, and a group below 0 adds nothing.
TEST_F(SELECTCMD, GroupEnemiesBecomeCellsNumberedAfterTheMembers)
{
    evworld.membercount = [] { return 4; };
    evworld.groupsize = [](int16_t group) { return group == 2 ? 3 : 0; };
    evworld.groupenemy = [](int16_t group, int i, SNMICEX *record) {
        if (group != 2 || i == 1)
            return false;
        record->names.atgrow(0)->operator=(i == 0 ? "Slime" : "Bat");
        return true;
    };
    SEVRUNNER *context = start(common("select2(addenegrenemy, 1 + 1); select2(addenegrenemy, -1); return;"));
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->list.count(), 2);
    EXPECT_EQ(label(cellat(context->list, 0)), "Slime");
    EXPECT_EQ(cellat(context->list, 0)->id, 4);
    EXPECT_EQ(label(cellat(context->list, 1)), "Bat");
    EXPECT_EQ(cellat(context->list, 1)->id, 6);
    // Shown and selectable, in the first text colour.
    EXPECT_EQ(cellat(context->list, 0)->flags, 3);
    EXPECT_EQ(cellat(context->list, 1)->colour, COLOUR_T1);
}

// Emptying: "list" empties the list, "pos" forgets the selected value, "all" does both.
TEST_F(SELECTCMD, ResetEmptiesTheListOrForgetsTheSelectedValueOrBoth)
{
    const struct {
        const char *scope;
        int count;
        int16_t selected;
    } rows[] = {{"list", 0, 5}, {"pos", 2, -1}, {"all", 0, -1}};
    for (const auto &r : rows) {
        SBUFFER code = ev(
            (std::string("select2(+A(id=1)); select2(+B(id=2)); select2(/5); select2(reset, ") + r.scope + ");").c_str());
        SEVRUNNER context(SEVSCENE{&task}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        EXPECT_EQ(context.run(judge), 0) << r.scope;
        EXPECT_EQ(context.list.count(), r.count) << r.scope;
        EXPECT_EQ(context.selected, r.selected) << r.scope;
    }
}

// A cell whose icon is the party's ("pt") shows the current party's icon, or none without a
// current party.
TEST_F(SELECTCMD, APartyIconCellShowsTheCurrentPartysIcon)
{
    parties.clear();
    parties.atgrow(0)->icon = 4;
    parties.atgrow(1)->icon = 9;
    const struct {
        int16_t party;
        int16_t icon;
    } rows[] = {{1, 9}, {0, 4}, {5, -1}};
    for (const auto &r : rows) {
        gamestate.party = r.party;
        SBUFFER code = ev("select2(+A(ic=pt, id=3));");
        SEVRUNNER context(SEVSCENE{&task}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        context.run(judge);
        ASSERT_EQ(context.list.count(), 1) << r.party;
        EXPECT_EQ(context.list.at(0)->icon, r.icon) << r.party;
    }
    parties.clear();
}
// Counting the cells judges their number; with no list to count (select outside a box's event)
// the judgement becomes undefined, which a later use reports.
TEST_F(SELECTCMD, CountingCellsOrNoListToCount)
{
    const struct {
        const char *script;
        int32_t judged;
        size_t reports;
    } rows[] = {
        {"select2(count, ==, 0);", 1, 0},
        {"select2(+A(id=1)); select2(count, ==, 0);", 0, 0},
        {"select2(+A(id=1)); select2(count, ==, 1);", 1, 0},
        {"select2(+A(id=1)); select2(+B(id=2)); select2(count, >, 1);", 1, 0},
        {"select(count, ==, 0);", -1, 1},
        {"select(count, !=, 0);", -1, 1},
    };
    for (const auto &r : rows) {
        capture.reports.clear();
        gamestate.flags.set(2, -9);
        runcommon(common((std::string("true; ") + r.script + " evflag(w2, =, nowres);").c_str()));
        EXPECT_EQ(capture.reports.size(), r.reports) << r.script;
        if (r.judged >= 0) {
            EXPECT_EQ(flag(2), r.judged) << r.script;
        }
    }
}


// A cell whose enabling is an expression is offered (flags 3) when its value is above 0 and
// disabled (0) otherwise.
TEST_F(SELECTCMD, ACellIsEnabledWhenItsConditionIsAboveZero)
{
    const struct {
        int32_t value;
        uint8_t flags;
    } rows[] = {{2, 3}, {1, 3}, {0, 0}, {-1, 0}};
    for (const auto &r : rows) {
        gamestate.flags.set(3, r.value);
        SEVRUNNER *context = start(common("select2(+A(id=1, en=*evf(w3))); return;"));
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(context->list.count(), 1) << r.value;
        EXPECT_EQ(cellat(context->list, 0)->flags, r.flags) << r.value;
        delete task.evchain;
        task.evchain = nullptr;
    }
}

// Sub-commands 18 and above read nothing more and do nothing: the event goes on at once. No word
// writes one, so the command is put together here.
TEST_F(SELECTCMD, SubCommandsBeyondTheLastDoNothingAndGoOn)
{
    const SBUFFER twin = ev("select2(reset, all);");
    for (uint8_t sub : {18, 19, 255}) {
        SBUFFER code;
        code.addbytes(twin.data(), 2); // the command word
        code.adddata(sub, 1);
        SEVRUNNER context(SEVSCENE{&task}, &code, nullptr, nullptr, false, -1, nullptr);
        context.selected = 7;
        SJUDGE judge;
        EXPECT_EQ(context.command(judge), 0) << int(sub);
        EXPECT_EQ(context.pc, code.len()) << int(sub);
        EXPECT_EQ(context.selected, 7) << int(sub);
        EXPECT_EQ(judge.value, -1) << int(sub);
        EXPECT_EQ(task.child, nullptr) << int(sub);
    }
}

// The choice sub-commands that show nothing go on in the same step, on a cell that is there and
// on one that is not, on the event's own list and without a box.
TEST_F(SELECTCMD, SubCommandsThatShowNothingGoOnInTheSameStep)
{
    const char *const scripts[] = {
        "select2(reset, all);",          "select2(reset, pos);",          "select2(+B(id=2));",
        "select2(/5);",                  "select2(/);",                   "select2(count, ==, 1);",
        "select2(setenable, 1, slcable);", "select2(setenable, 99, nowres);", "select2(setname, 1, =, *X);",
        "select2(setname, 99, print);",  "select2(setcomment, 1, =, *L);", "select2(setid, 1, 5);",
        "select2(setid, 99, 5);",        "select2(setevent, 1, E3);",     "select2(setcol, 1, t3);",
        "select2(setfootcol, 1, 00FF00);", "select2(setfootcol, 99, 00FF00);", "select2(addenegrenemy, -1);",
        "select(+A(id=5));",             "select(count, ==, 0);",         "select(close);",
        "select(title, print);",         "select(setcol, -9, t3);",       "select(update);",
        "select2(adddtp, sk, **prvsk, dspall);",
    };
    for (const char *script : scripts) {
        gamestate.flags.set(3, 0);
        start(common((std::string("select2(+A(id=1)); ") + script + " evflag(w3, =, 1); return;").c_str()));
        EXPECT_EQ(flag(3), 1) << script;
        hostdeleteevents(task.evchain);
        task.evchain = nullptr;
    }
}
