// The field, timer, warp, party-selection and bag commands on a hand-built field, and the map's
// parallel event that the field runs at every step.
#include "tests/runtime/events/fieldcmdfixture.h"
#include "tests/support/limitedchild.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/datafile.h"
#include "core/base/report.h"
#include "core/data/datatypes.h"
#include "core/data/pictrecords.h"
#include "core/data/savestate.h"
#include "core/data/sections.h"
#include "tests/core/data/datafilebuilder.h"
#include "tests/support/tempfolder.h"

TEST_F(FIELDCMDTEST, SelectedPlayerAndCameraCharacters)
{
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(once("fcslc(box);", &context), 1);
    EXPECT_EQ(context->caller.fchara, 2);
    delete context;
    EXPECT_EQ(once("fcslc(ghost);"), 0);
    once("fcactor(npc);");
    EXPECT_EQ(fieldtask.playerindex, 1);
    EXPECT_EQ(fieldtask.playerkey, 1);
    once("fcscroll(box);");
    EXPECT_EQ(fieldtask.cameraindex, 2);
    EXPECT_EQ(fieldtask.camerakey, 2);
    once("fcactor(ghost);");
    EXPECT_EQ(fieldtask.playerkey, -1);
}

TEST_F(FIELDCMDTEST, WaitingForCharactersThatWalk)
{
    c(1).chara.stepspeed = 16;
    c(1).forcex = 1;
    SBUFFER code = ev("fcwait(npc); evflag(w2, =, 5);");
    SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
    SJUDGE judge;
    bool busy = isbusy(c(1));
    EXPECT_EQ(context.run(judge), busy ? 1 : 0);
    c(1).chara.stepspeed = 0;
    c(1).forcex = 0;
    EXPECT_FALSE(isbusy(c(1)));
    context.run(judge);
    EXPECT_EQ(flag(2), 5);
}

// Moving, but hidden or on another map: nobody waits for it.
TEST_F(FIELDCMDTEST, OnlyAVisibleCharacterOnTheMapIsBusy)
{
    c(1).forcex = 1;
    ASSERT_TRUE(isbusy(c(1)));
    c(1).chara.visible = 0;
    EXPECT_FALSE(isbusy(c(1)));
    c(1).chara.visible = 1;
    c(1).chara.map = int16_t(fieldtask.mapnumber + 1);
    EXPECT_FALSE(isbusy(c(1)));
    c(1).chara.map = fieldtask.mapnumber;
    c(1).forcex = 0;
}

TEST_F(PARTYCMDTEST, TimersAreSetJudgedAndRemoved)
{
    once("timer(t1, *exis);");
    EXPECT_EQ(once("timer(t1, *exis);"), 0);
    STIMER t;
    t.id = 1;
    t.time = 500;
    fieldtask.timers.setoradd(t);
    EXPECT_EQ(once("timer(t1, *exis);"), 1);
    once("timer(t1, *stop, =, 1);");
    EXPECT_EQ(fieldtask.timers.find(1)->stopped, 1);
    EXPECT_EQ(once("timer(t1, *stop, ==, 1);"), 1);
    EXPECT_EQ(once("timer(t2, *stop, ==, 1);"), -1);
    once("timer(t1, *count, 1, =, 42);");
    EXPECT_EQ(fieldtask.timers.find(1)->time, 42);
    EXPECT_EQ(once("timer(t1, *count, 1, >, 41);"), 1);
    once("timer(t1, *reset);");
    EXPECT_EQ(fieldtask.timers.find(1), nullptr);
}

TEST_F(PARTYCMDTEST, MapChangeToNoMapStillDropsMapTimers)
{
    STIMER map, common;
    map.id = 1;
    map.time = 100;
    map.eventkind = 1;
    map.eventindex = 0;
    common.id = 2;
    common.time = 100;
    common.eventkind = 0;
    common.eventindex = 0;
    fieldtask.timers.setoradd(map);
    fieldtask.timers.setoradd(common);
    once("changemap(*ret);");
    EXPECT_EQ(fieldtask.timers.find(1), nullptr);
    EXPECT_NE(fieldtask.timers.find(2), nullptr);
    EXPECT_EQ(fieldtask.mapnumber, 0);
}

TEST_F(PARTYCMDTEST, ReturnPosition)
{
    EXPECT_EQ(once("retpos(check);"), 0);
    once("retpos(set, m2, 4, 5);");
    EXPECT_EQ(party(0).partyc.get16(SPARTY_C::MAP), 2);
    EXPECT_EQ(party(0).partyc.get16(SPARTY_C::CELLX), 4);
    EXPECT_EQ(party(0).partyc.get16(SPARTY_C::CELLY), 5);
    EXPECT_EQ(once("retpos(check);"), 1);
    // Neither the check nor the setting waits: the next command runs in the same step.
    for (const char *script : {"retpos(check);", "retpos(set, m2, 4, 5);"}) {
        gamestate.flags.set(3, 0);
        run((std::string(script) + " evflag(w3, =, 1);").c_str());
        EXPECT_EQ(flag(3), 1) << script;
    }
}

TEST_F(PARTYCMDTEST, CurrentParty)
{
    EXPECT_EQ(once("enparty(==, P0);"), 1);
    once("enparty(=, P1);");
    EXPECT_EQ(gamestate.party, 1);
    EXPECT_EQ(party(1).partyc.get16(SPARTY_C::LEADER), 0);
    // A party the table does not have is not made current.
    once("enparty(=, P2);");
    EXPECT_EQ(gamestate.party, 1);
}

TEST_F(PARTYCMDTEST, KeyValueBags)
{
    once("enedf(Bat, =, 7);");
    EXPECT_EQ(gamestate.bags.at(0)->get(1), 7);
    EXPECT_EQ(once("enedf(Bat, >, 6);"), 1);
    once("enedf(B, +=, 2);");
    EXPECT_EQ(gamestate.bags.at(1)->get(1), 2);
    // The reset reads no operator: the command after it runs.
    once("enedf(*reset);");
    EXPECT_EQ(gamestate.bags.count(), 0);
}

TEST_F(FIELDCMDTEST, MapCellsSetAndReplaced)
{
    once("setmapdat(cell, 3, 4, 0, 1);");
    EXPECT_EQ(fieldtask.grid.getcell(3, 4, 0), 1);
    // Outside the grid nothing is set.
    once("setmapdat(cell, 30, 4, 0, 1);");
    once("setmapdat(all, 0, 0, 1);");
    EXPECT_EQ(fieldtask.grid.getcell(0, 0, 0), 1);
    EXPECT_EQ(fieldtask.grid.getcell(3, 4, 0), 1);
    once("setmapdat(all, 0, 1, 0);");
    EXPECT_EQ(fieldtask.grid.getcell(3, 4, 0), 0);
}

// Outside a field the map-cell commands read their operands and change no grid.
TEST_F(FIELDCMDTEST, MapCellsStayWithoutAField)
{
    for (const char *script : {"setmapdat(cell, 3, 4, 0, 1);", "setmapdat(all, 0, 0, 1);"}) {
        const SBUFFER code = ev(script);
        SEVRUNNER context(SEVSCENE{&fieldtask, nullptr}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        EXPECT_EQ(context.command(judge), 0) << script;
        EXPECT_EQ(context.pc, code.len()) << script;
        EXPECT_EQ(fieldtask.grid.getcell(3, 4, 0), 0) << script;
    }
}

// A timer whose record is cut short by the end of the event code is damage in the data file the
// code comes from: said once, naming the file, no defect of the program, and the timer cut short
// is not set.
TEST_F(PARTYCMDTEST, ATimerCutShortByTheEndOfTheCodeIsNotSet)
{
    SBUFFER whole = ev("timer(t1, E1, 1, 3);");
    runcode(whole);
    ASSERT_NE(fieldtask.timers.find(1), nullptr) << "the whole command sets the timer";
    fieldtask.timers.remove(1);
    // The command word, the sub-command byte and the timer's first 8 bytes: its event and
    // arguments are missing.
    SBUFFER cut;
    cut.addbytes(whole.data(), 2 + 1 + 8);
    setdatafilepath("b_info.dat"); // a new run
    REPORTCAPTURE reports;
    for (int again = 0; again < 2; ++again)
        runcode(cut);
    EXPECT_EQ(fieldtask.timers.find(1), nullptr);
    ASSERT_EQ(reports.reports.size(), 1u) << ::testing::PrintToString(reports.texts());
    EXPECT_EQ(reports.reports[0].text, "b_info.datのデータが途中で切れています。");
    EXPECT_EQ(reports.reports[0].caption, "エラー");
}

// A parallel event that loops without a yielding command: all its runs in one step share the
// step's 100,000 commands, and it is reported once, though a fresh context runs it at every step.
// In a child with a watchdog: a step that never ends is killed there.
TEST_F(FIELDCMDTEST, LoopingParallelEventGivesTheStepBackAtTheLimit)
{
    installeventinterpreter();
    // Turns of two commands: the 100,000th is the goto of turn 50,000.
    int n = common("label(1); evflag(w2, +=, 1); goto(1);");
    fieldtask.mapinfo.frameevent = SEVREF(0, int16_t(n));
    int result = runlimitedchild(
        [&] {
            fieldtask.posttick();
            if (flag(2) != 50000)
                return 1;
            fieldtask.posttick();
            if (flag(2) != 100000)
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

// The stop flag of a timer by every kind of operator: judged (!= too), assigned (+= too), copied
// into the result register by an operator byte with bit 7; on a missing timer a judgement is
// undefined and an assignment leaves the judgement as it was.
TEST_F(PARTYCMDTEST, TimerStopFlagByEveryKindOfOperator)
{
    STIMER t;
    t.id = 1;
    t.time = 500;
    fieldtask.timers.setoradd(t);
    EXPECT_EQ(once("timer(t1, *stop, !=, 1);"), 1);
    EXPECT_EQ(once("timer(t1, *stop, !=, 0);"), 0);
    once("timer(t1, *stop, +=, 1);");
    EXPECT_EQ(fieldtask.timers.find(1)->stopped, 1);
    once("timer(t1, *stop, +=, 1);");
    EXPECT_EQ(fieldtask.timers.find(1)->stopped, 2);
    gamestate.flags.set(1, 0);
    oncecode(unknownmode("timer(t1, *stop, =, 1);", "timer(t1, *stop, +=, 1);", 0x80));
    EXPECT_EQ(flag(1), 2);
    EXPECT_EQ(fieldtask.timers.find(1)->stopped, 2);
    EXPECT_EQ(run("fc(npc, exis); timer(t2, *stop, =, 1);"), 1);
    EXPECT_EQ(run("fc(npc, exis); timer(t2, *stop, ==, 1);"), -1);
}

// Waiting for every character (*all) holds while any of them is busy.
TEST_F(FIELDCMDTEST, WaitingForEveryCharacter)
{
    for (int busy : {-1, 0, 2}) {
        for (int i = 0; i < 3; i++)
            c(i).chara.subx = i == busy ? 64 : 0;
        SEVRUNNER *context = nullptr;
        once("fcwait(*all);", &context);
        EXPECT_EQ(context->pc == 0, busy >= 0) << busy;
        delete context;
    }
}

// A return position on map 0 is a return position.
TEST_F(PARTYCMDTEST, ReturnPositionOnMapZero)
{
    once("retpos(set, m0, 1, 1);");
    EXPECT_EQ(once("retpos(check);"), 1);
    party(0).partyc.set16(SPARTY_C::MAP, -1);
    EXPECT_EQ(once("retpos(check);"), 0);
}

// The map command changes to map 0 as to any other map of the data file; a map before 0 changes
// nothing.
TEST_F(PARTYCMDTEST, MapChangeToMapZero)
{
    TEMPFOLDER folder;
    const std::string path = (std::filesystem::path(folder.path()) / "b_info.dat").string();
    const std::string oldpath = getdatafilepath();
    DATAFILEBUILDER file;
    for (int m = 0; m < 2; m++) {
        CFLDMAPINFO map;
        SBUFFER record;
        map.write(record);
        file.addrecord(SECTION_MAPS, record);
    }
    ASSERT_TRUE(file.save(path));
    setdatafilepath(path.c_str());
    REPORTCAPTURE reports;
    fieldtask.mapnumber = 1;
    once("changemap(m0);");
    EXPECT_EQ(fieldtask.mapnumber, 0);
    once("changemap(m1);");
    EXPECT_EQ(fieldtask.mapnumber, 1);
    once("changemap(*ret);");
    EXPECT_EQ(fieldtask.mapnumber, 1);
    setdatafilepath(oldpath.c_str());
}

// A party made current keeps a leader slot that holds a member, member 0 too; a leader slot
// outside the formation or an empty one moves to the first slot that holds a member.
TEST_F(PARTYCMDTEST, ACurrentPartyKeepsAValidLeader)
{
    const struct {
        int16_t leader, want;
    } rows[] = {{1, 1}, {0, 0}, {2, 0}, {3, 0}, {-1, 0}};
    for (const auto &r : rows) {
        SPARTY &p = party(1);
        p.formation = SFORMATION();
        for (int16_t m : {2, 0, -1}) {
            SFORMSLOT s;
            s.member = m;
            p.formation.add(s);
        }
        p.partyc.set16(SPARTY_C::LEADER, r.leader);
        gamestate.party = 0;
        once("enparty(=, P1);");
        EXPECT_EQ(p.partyc.get16(SPARTY_C::LEADER), r.want) << r.leader;
    }
}

// *slcselected names the dictionary entry by the event's selected value; a negative value names
// nothing.
TEST_F(PARTYCMDTEST, DictionaryEntryOfTheSelectedValue)
{
    auto runwith = [&](const char *script, int16_t selected) { return onceselected(script, selected); };
    runwith("zukan(it:*slcselected, =, 1);", 2);
    EXPECT_TRUE(gamestate.inzuk(7, 2));
    EXPECT_FALSE(gamestate.inzuk(7, 1));
    EXPECT_EQ(runwith("zukan(it:*slcselected, ==, 1);", 2), 1);
    EXPECT_EQ(runwith("zukan(it:*slcselected, ==, 1);", 1), 0);
    EXPECT_EQ(runwith("zukan(it:*slcselected, ==, 1);", -1), -1);
    runwith("zukan(it:*slcselected, =, 0);", 2);
    EXPECT_FALSE(gamestate.inzuk(7, 2));
    // Set, cleared or judged, the entry's command goes on to the next in the same step.
    for (const char *script : {"zukan(it:Potion, =, 1); evflag(w3, =, 1);", "zukan(it:Potion, =, 0); evflag(w3, =, 1);",
                               "zukan(it:Potion, ==, 1); evflag(w3, =, 1);"}) {
        gamestate.flags.set(3, 0);
        run(script);
        EXPECT_EQ(flag(3), 1) << script;
    }
}

// The remaining time of a timer in each unit: 1 counts 10 ms steps, 2 milliseconds and any other
// unit seconds. Copied into event flag word 1, set and judged; without the timer the copy and
// the judgement see 0 and a setting makes no timer.
TEST_F(PARTYCMDTEST, TimerCountInEachUnit)
{
    const struct {
        int unit;
        int32_t copied;  // of 500 steps
        int32_t setting; // the value set
        int32_t steps;   // the remaining time it gives
    } rows[] = {{1, 500, 30, 30}, {2, 5000, 30, 3}, {0, 5, 3, 300}, {3, 5, 3, 300}, {9, 5, 3, 300}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.unit);
        fieldtask.timers.remove(1);
        STIMER t;
        t.id = 1;
        t.time = 500;
        fieldtask.timers.setoradd(t);
        const std::string u = std::to_string(r.unit);
        gamestate.flags.set(1, -1);
        once(("timer(t1, *count, " + u + ", );").c_str());
        EXPECT_EQ(flag(1), r.copied);
        once(("timer(t1, *count, " + u + ", =, " + std::to_string(r.setting) + ");").c_str());
        EXPECT_EQ(fieldtask.timers.find(1)->time, r.steps);
        EXPECT_EQ(once(("timer(t1, *count, " + u + ", ==, " + std::to_string(r.setting) + ");").c_str()), 1);
    }
    gamestate.flags.set(1, -1);
    once("timer(t2, *count, 1, );");
    EXPECT_EQ(flag(1), 0);
    EXPECT_EQ(once("timer(t2, *count, 1, ==, 0);"), 1);
    EXPECT_EQ(once("timer(t2, *count, 1, <, 1);"), 1);
    EXPECT_EQ(once("timer(t2, *count, 1, >, 0);"), 0);
    EXPECT_EQ(run("fc(npc, exis); timer(t2, *count, 1, =, 5);"), 1);
    EXPECT_EQ(fieldtask.timers.find(2), nullptr);
}

// The selected member is the member the reference gives, member 0 too; a reference that gives
// none selects -1. The judgement is whether one was selected.
TEST_F(PARTYCMDTEST, SelectedMemberAndItsJudgement)
{
    evworld.membercount = [] { return int(members.count()); };
    const struct {
        const char *script;
        int16_t member;
    } rows[] = {{"memslc(*A);", 0}, {"memslc(*C);", 2}, {"memslc(%0);", 0},
                {"memslc(%2);", 2},  {"memslc(%3);", -1}, {"memslc(%0 - 1);", -1}};
    for (const auto &r : rows) {
        SEVRUNNER *context = nullptr;
        int8_t judged = once(r.script, &context);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->caller.member, r.member) << r.script;
        EXPECT_EQ(judged, r.member >= 0 ? 1 : 0) << r.script;
        delete context;
    }
}

// The field and party commands without windows never wait: each ends where its operands end and
// the event goes on with the next command in the same step.
TEST_F(PARTYCMDTEST, TheCommandsWithoutWindowsGoOnInTheSameStep)
{
    evworld.membercount = [] { return int(members.count()); };
    for (const char *script :
         {"timer(t1, E1, 1, 3);", "timer(t1, *stop, =, 1);", "timer(t1, *count, 1, =, 42);", "timer(t1, *reset);",
          "timer(t1, *exis);", "changemap(*ret);", "memslc(*A);", "memslc(%3);", "enparty(==, P0);",
          "enparty(=, P1);", "enparty(+=, P1);", "enedf(Bat, =, 7);", "enedf(*reset);", "setmapdat(cell, 3, 4, 0, 1);",
          "setmapdat(all, 0, 0, 1);", "retpos(set, m2, 4, 5);", "retpos(check);", "fcactor(npc);",
          "fcscroll(box);", "fcslc(box);", "fcwait(npc);"}) {
        const SBUFFER code = ev(script);
        SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        EXPECT_EQ(context.command(judge), 0) << script;
        EXPECT_EQ(context.pc, code.len()) << script;
    }
}

// A tally is copied into event flag word 1 by an operator byte with bit 7, 0 from a table that is
// not there; a judgement on a missing table sees 0.
TEST_F(PARTYCMDTEST, KeyValueBagsCopiedJudgedAndLeftAlone)
{
    once("enedf(Bat, =, 7);");
    gamestate.flags.set(1, -1);
    oncecode(unknownmode("enedf(Bat, =, 0);", "enedf(Bat, +=, 0);", 0x80));
    EXPECT_EQ(flag(1), 7);
    oncecode(unknownmode("enedf(B, =, 0);", "enedf(B, +=, 0);", 0x80));
    EXPECT_EQ(flag(1), 0);
    EXPECT_EQ(gamestate.bags.count(), 1);
    EXPECT_EQ(once("enedf(B, ==, 0);"), 1);
    EXPECT_EQ(once("enedf(B, <, 1);"), 1);
    EXPECT_EQ(once("enedf(Bat, ==, 7);"), 1);
    EXPECT_EQ(once("enedf(Bat, <, 7);"), 0);
}

// The entry of a move-point list for a key is the first entry with that key while its condition
// holds (an entry without one always does); when that first one's condition gives 0 there is
// none, later entries with the key notwithstanding.
TEST_F(FIELDCMDTEST, TheFirstEntryOfAKeyWhileItsConditionHolds)
{
    struct ENTRY {
        int16_t target;
        const char *condition;
    };
    const struct {
        std::vector<ENTRY> entries;
        int16_t key;
        int found;
    } rows[] = {
        {{{1, nullptr}, {2, nullptr}, {2, nullptr}}, 2, 1},
        {{{1, nullptr}, {2, nullptr}}, 1, 0},
        {{{1, nullptr}, {2, nullptr}}, 3, -1},
        {{}, 1, -1},
        {{{2, "0"}, {2, nullptr}}, 2, -1},
        {{{2, "1"}, {2, nullptr}}, 2, 0},
        {{{2, "0 - 1"}}, 2, 0},
        {{{1, "0"}, {2, nullptr}}, 2, 1},
    };
    for (const auto &r : rows) {
        SWARPPOS list;
        for (const ENTRY &e : r.entries) {
            SWARPENTRY w;
            w.target = e.target;
            if (e.condition)
                static_cast<SBUFFER &>(w.condition) = ex(e.condition);
            list.entries.push_back(w);
        }
        EXPECT_EQ(findentry(list, r.key, nullptr, &fieldtask, nullptr), r.found)
            << r.entries.size() << " entries, key " << r.key;
    }
}

// Every operator byte below 20 judges: 19, which no word writes, judges false (and changes
// nothing) wherever a judgement or an assignment may follow.
TEST_F(PARTYCMDTEST, OperatorNineteenStillJudges)
{
    STIMER t;
    t.id = 1;
    t.time = 500;
    fieldtask.timers.setoradd(t);
    once("enedf(Bat, =, 7);");
    fieldtask.mapinfo.cells.get(1)->pictures.copyfrom(SINDEXARRAY{4, 5, 6});
    const struct {
        const char *script, *twin;
    } rows[] = {
        {"enparty(==, P1);", "enparty(!=, P1);"},
        {"timer(t1, *stop, ==, 1);", "timer(t1, *stop, !=, 1);"},
        {"timer(t1, *count, 1, ==, 5);", "timer(t1, *count, 1, !=, 5);"},
        {"enedf(Bat, ==, 3);", "enedf(Bat, !=, 3);"},
        {"fc(npc, x, ==, 1);", "fc(npc, x, !=, 1);"},
        {"fc(npc, apr, ==, 0);", "fc(npc, apr, !=, 0);"},
        {"fc(npc, wait, ==, 1);", "fc(npc, wait, !=, 1);"},
        {"fc(npc, moveflag, ==, nd);", "fc(npc, moveflag, !=, nd);"},
        {"fc(npc, anw, ==, 1);", "fc(npc, anw, !=, 1);"},
        {"fc(npc, dir, ==, u);", "fc(npc, dir, !=, u);"},
        {"fc(npc, label, ==, box);", "fc(npc, label, !=, box);"},
        {"mc(1, encount, ==, 1);", "mc(1, encount, !=, 1);"},
        {"mc(1, ani, ==, 1);", "mc(1, ani, !=, 1);"},
        {"zukan(it:Potion, ==, 1);", "zukan(it:Potion, !=, 1);"},
        {"fc(npc, map, ==, m2);", "fc(npc, map, !=, m2);"},
        {"fc(npc, ani, ==, 1);", "fc(npc, ani, !=, 1);"},
        {"fc(npc, pic, ==, +reset);", "fc(npc, pic, !=, +reset);"},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(oncecode(unknownmode(r.script, r.twin, 19), nullptr, r.script), 0) << r.script;
        EXPECT_EQ(oncecode(unknownmode(r.script, r.twin, 18), nullptr, r.script), 0) << r.script;
    }
    EXPECT_EQ(gamestate.party, 0);
    EXPECT_EQ(fieldtask.timers.find(1)->stopped, 0);
    EXPECT_EQ(fieldtask.timers.find(1)->time, 500);
    EXPECT_EQ(gamestate.bags.at(0)->get(1), 7);
    EXPECT_EQ(c(1).chara.x, 3);
    EXPECT_EQ(c(1).chara.visible, 1);
    EXPECT_EQ(c(1).chara.wait, 0);
    EXPECT_EQ(c(1).chara.flags, 0);
    EXPECT_EQ(c(1).chara.basetime, 0);
    EXPECT_EQ(c(1).chara.dir, 0);
    EXPECT_EQ(c(1).chara.map, 0);
    EXPECT_EQ(fieldtask.cellkind(1)->cell.encount, 0);
    EXPECT_EQ(fieldtask.cellkind(1)->cell.ani, 0);
    EXPECT_FALSE(gamestate.inzuk(DATATYPE_ITEM, 1));
}

// On a grid of two layers a cell is set on its own layer, and a replacement changes only the
// cells of the layer named; the other layer keeps its values, equal ones too.
TEST_F(FIELDCMDTEST, MapCellsOfOneLayer)
{
    fieldtask.grid = CMAP(10, 8, 2, 0);
    once("setmapdat(cell, 2, 3, 1, 1);");
    EXPECT_EQ(fieldtask.grid.getcell(2, 3, 1), 1);
    EXPECT_EQ(fieldtask.grid.getcell(2, 3, 0), 0);
    once("setmapdat(cell, 0, 0, 0, 1);");
    once("setmapdat(all, 1, 1, 0);");
    EXPECT_EQ(fieldtask.grid.getcell(2, 3, 1), 0);
    EXPECT_EQ(fieldtask.grid.getcell(0, 0, 0), 1);
    once("setmapdat(all, 0, 0, 1);");
    EXPECT_EQ(fieldtask.grid.getcell(9, 7, 0), 1);
    EXPECT_EQ(fieldtask.grid.getcell(9, 7, 1), 0);
    // The last column and row are inside the grid, one past them not.
    once("setmapdat(cell, 9, 7, 1, 1);");
    EXPECT_EQ(fieldtask.grid.getcell(9, 7, 1), 1);
    once("setmapdat(cell, 10, 7, 1, 1);");
    once("setmapdat(cell, 9, 8, 1, 1);");
    once("setmapdat(cell, -1, 0, 1, 1);");
    EXPECT_EQ(fieldtask.grid.getcell(0, 0, 1), 0);
}

// reset reads the grid again from the current map's file, and the grid read is the field's own:
// a save holds it. A file that cannot be read leaves the grid, and whose it is, as they were.
TEST_F(FIELDCMDTEST, ResetReadsTheMapFileAgainAsTheFieldsOwnGrid)
{
    TEMPFOLDER folder;
    std::filesystem::create_directory("map");
    CMAP file(4, 3, 1, 0);
    file.setcell(1, 2, 0, 1);
    ASSERT_EQ(file.save("map/here.dat"), 1);
    fieldtask.owngrid = false;
    fieldtask.mapinfo.gridfile = "missing.dat";
    {
        REPORTCAPTURE reports;
        once("setmapdat(reset);");
        EXPECT_EQ(reports.reports.size(), 1u);
    }
    EXPECT_EQ(fieldtask.grid.width, 10);
    SSAVESTATE s;
    fieldtask.makestate(s);
    EXPECT_EQ(s.grid.width, 0);
    fieldtask.mapinfo.gridfile = "here.dat";
    once("setmapdat(reset);");
    EXPECT_EQ(fieldtask.grid.width, 4);
    EXPECT_EQ(fieldtask.grid.getcell(1, 2, 0), 1);
    fieldtask.makestate(s);
    EXPECT_EQ(s.grid.width, 4);
    EXPECT_EQ(s.grid.getcell(1, 2, 0), 1);
}

// A move-point list read from the data file is recorded as met (data type 32), list 0 too; a list
// the file does not hold is not, and has no entry.
TEST_F(PARTYCMDTEST, AMovePointListReadIsMet)
{
    gamedb.datatypes.atgrow(32)->dictslot = 8;
    SWARPENTRY e;
    e.target = 2; // box
    MOVEPOINTFILE file({e});
    ASSERT_TRUE(file.saved);
    {
        REPORTCAPTURE reports;
        EXPECT_EQ(once("exiwarp(1, box);"), 0);
        EXPECT_FALSE(gamestate.inzuk(32, 1));
        EXPECT_FALSE(gamestate.inzuk(32, 0));
        EXPECT_EQ(once("exiwarp(0, npc);"), 0);
        EXPECT_TRUE(gamestate.inzuk(32, 0));
        EXPECT_EQ(once("exiwarp(0, box);"), 1);
        EXPECT_EQ(once("exiwarp(0 - 1, box);"), 0);
    }
}

// Choosing the selected, player or camera character never waits: the commands after it run in
// the same step.
TEST_F(FIELDCMDTEST, ChoosingACharacterRunsOnInTheSameStep)
{
    for (const char *command : {"fcslc", "fcactor", "fcscroll"}) {
        gamestate.flags.set(2, 0);
        SBUFFER code = ev((std::string(command) + "(box); evflag(w2, =, 5);").c_str());
        SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        EXPECT_EQ(context.run(judge), 0) << command;
        EXPECT_EQ(flag(2), 5) << command;
    }
}
