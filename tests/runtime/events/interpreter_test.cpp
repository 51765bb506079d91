// Events compiled from scripts run on a test task: control flow, judgements, flags, sub-events,
// yields and the order of a chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/data/codetable.h"
#include "core/data/namedrecords.h"
#include "evfixture.h"
#include "runtime/script/flagref.h"
#include "runtime/text/msgexpand.h"
#include "tests/support/limitedchild.h"

TEST_F(EVENTTEST, FlagsAssignAndCompare)
{
    int e = common("evflag(w2, =, 5); evflag(w2, +=, 3); evflag(w3, =, evf(w2) * 2); evflag(w4, -=, 1);");
    runcommon(e);
    EXPECT_EQ(flag(2), 8);
    EXPECT_EQ(flag(3), 16);
    EXPECT_EQ(flag(4), -1);
    EXPECT_TRUE(capture.reports.empty());
}

// Every operator word, compiled by the converter and run on an event flag: what each does with a
// stored value x and an operand y, over pairs that tell each word from the others.
TEST_F(EVENTTEST, EveryOperatorWordCompiledAndRun)
{
    const std::pair<int32_t, int32_t> pairs[] = {{5, 5}, {6, 5}, {5, 6}, {12, 3}, {7, 5}, {10, 5}, {0, 0}, {3, 7}};
    struct COMPARISON {
        const char *word;
        bool (*holds)(int32_t, int32_t);
    };
    const COMPARISON comparisons[] = {
        {"==", [](int32_t x, int32_t y) { return x == y; }},
        {"!=", [](int32_t x, int32_t y) { return x != y; }},
        {">", [](int32_t x, int32_t y) { return x > y; }},
        {"<", [](int32_t x, int32_t y) { return x < y; }},
        {">=", [](int32_t x, int32_t y) { return x >= y; }},
        {"<=", [](int32_t x, int32_t y) { return x <= y; }},
        {"%", [](int32_t x, int32_t y) { return y != 0 && x % y != 0; }},
        {"&", [](int32_t x, int32_t y) { return (x & y) != 0; }},
        {"|", [](int32_t x, int32_t y) { return (x | y) != 0; }},
        {"!&", [](int32_t x, int32_t y) { return (x & y) == 0; }},
        {"!|", [](int32_t x, int32_t y) { return (x | y) == 0; }},
        {"^", [](int32_t x, int32_t y) { return (x ^ y) != 0; }},
        {"⊇", [](int32_t x, int32_t y) { return (x & y) == y; }},
        {"⊆", [](int32_t x, int32_t y) { return (x & y) == x; }},
    };
    for (const COMPARISON &c : comparisons)
        for (auto [x, y] : pairs) {
            if (y == 0 && !std::strcmp(c.word, "%"))
                continue; // a remainder by zero is reported
            std::string script = "evflag(w2, =, " + std::to_string(x) + "); evflag(w2, " + c.word + ", " +
                                 std::to_string(y) + "); evflag(w3, =, nowres);";
            runcommon(common(script.c_str()));
            EXPECT_EQ(flag(3), c.holds(x, y) ? 1 : 0) << script;
        }
    struct ASSIGNMENT {
        const char *word;
        int32_t (*value)(int32_t, int32_t);
    };
    const ASSIGNMENT assignments[] = {
        {"=", [](int32_t, int32_t y) { return y; }},
        {"+=", [](int32_t x, int32_t y) { return x + y; }},
        {"-=", [](int32_t x, int32_t y) { return x - y; }},
        {"max=", [](int32_t x, int32_t y) { return std::max(x, y); }},
        {"min=", [](int32_t x, int32_t y) { return std::min(x, y); }},
        {"%=", [](int32_t x, int32_t y) { return x % y; }},
        {"*=", [](int32_t x, int32_t y) { return x * y; }},
        {"*f=", [](int32_t x, int32_t y) { return x * y / 100; }},
        {"*c=", [](int32_t x, int32_t y) { return (x * y + 99) / 100; }},
        {"/=", [](int32_t x, int32_t y) { return x / y; }},
        {"`=", [](int32_t x, int32_t y) { return x / y + (x % y ? 1 : 0); }},
        {"&=", [](int32_t x, int32_t y) { return x & y; }},
        {"|=", [](int32_t x, int32_t y) { return x | y; }},
        {"&=~", [](int32_t x, int32_t y) { return x & ~y; }},
        {"|=~", [](int32_t x, int32_t y) { return x | ~y; }},
        {"^=", [](int32_t x, int32_t y) { return x ^ y; }},
        {"pow=", [](int32_t x, int32_t y) {
             int32_t p = 1;
             for (int32_t i = 0; i < y; i++)
                 p *= x;
             return p;
         }},
    };
    // Positive values only: the rounding of the percentages is stated for them.
    const std::pair<int32_t, int32_t> operands[] = {{12, 5}, {7, 3}, {3, 7}, {150, 2}, {10, 5}};
    for (const ASSIGNMENT &a : assignments)
        for (auto [x, y] : operands) {
            std::string script = "evflag(w2, =, " + std::to_string(x) + "); evflag(w2, " + a.word + ", " +
                                 std::to_string(y) + ");";
            runcommon(common(script.c_str()));
            EXPECT_EQ(flag(2), a.value(x, y)) << script;
        }
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
}

TEST_F(EVENTTEST, IfAndUnif)
{
    int e = common("if(0); evflag(w2, =, 1); endif; unif(0); evflag(w3, =, 1); endif;"
                   "if(2 > 1); evflag(w4, =, 1); else; evflag(w5, =, 1); endif;");
    runcommon(e);
    EXPECT_EQ(flag(2), 0);
    EXPECT_EQ(flag(3), 1);
    EXPECT_EQ(flag(4), 1);
    EXPECT_EQ(flag(5), 0);
}

// Any value other than 0 is true: if runs its body for it, unif only for 0.
TEST_F(EVENTTEST, IfAndUnifOnEveryKindOfValue)
{
    const struct {
        const char *test;
        bool body;
    } rows[] = {
        {"if(0)", false},    {"if(1)", true},    {"if(2)", true},     {"if(0 - 1)", true},
        {"unif(0)", true},   {"unif(1)", false}, {"unif(2)", false},  {"unif(0 - 1)", false},
    };
    for (const auto &r : rows) {
        gamestate.flags.set(2, 0);
        runcommon(common((std::string(r.test) + "; evflag(w2, =, 1); endif; evflag(w3, =, 1);").c_str()));
        EXPECT_EQ(flag(2), r.body ? 1 : 0) << r.test;
        EXPECT_EQ(flag(3), 1) << r.test;
    }
}

TEST_F(EVENTTEST, WhileLoopCounts)
{
    int e = common("evflag(w2, =, 0); while; evflag(w2, +=, 1); evflag(w2, <, 10); if(nowres); next; endif;"
                   "wend; evflag(w3, =, 1); end; evflag(w4, =, 1);");
    runcommon(e);
    EXPECT_EQ(flag(2), 10);
    EXPECT_EQ(flag(3), 1);
    EXPECT_EQ(flag(4), 0);
}

TEST_F(EVENTTEST, JudgementsFoldIntoNowres)
{
    int e = common("evflag(w2, =, 4);"
                   "evflag(w2, ==, 4); and; evflag(w2, >, 9); if(nowres); evflag(w5, =, 1); endif;"
                   "evflag(w2, ==, 4); or; evflag(w2, >, 9); if(nowres); evflag(w6, =, 1); endif;"
                   "not; evflag(w2, ==, 5); if(nowres); evflag(w7, =, 1); endif;"
                   "false; not; and; true; if(nowres); evflag(w8, =, 1); endif;");
    runcommon(e);
    EXPECT_EQ(flag(5), 0);
    EXPECT_EQ(flag(6), 1);
    EXPECT_EQ(flag(7), 1);
    EXPECT_EQ(flag(8), 0);
}

TEST_F(EVENTTEST, NowresWithoutJudgementReportsOnce)
{
    int e = common("if(nowres); evflag(w2, =, 1); endif;");
    runcommon(e);
    EXPECT_EQ(flag(2), 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "不正な判定が行われました。");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
}

TEST_F(EVENTTEST, AndOnUndefinedStaysUndefined)
{
    int e = common("and; true; evflag(w2, =, nowres);");
    runcommon(e);
    EXPECT_EQ(capture.reports.size(), 1u); // the judgement is still undefined
}

TEST_F(EVENTTEST, CopyBitPutsValueInResultRegister)
{
    gamestate.flags.set(5, 77);
    int e = common("evflag(w5);");
    runcommon(e);
    EXPECT_EQ(flag(1), 77);
}

TEST_F(EVENTTEST, ReturnYieldsUntilNextStep)
{
    int e = common("evflag(w2, =, 1); return; evflag(w2, =, 2); return; evflag(w2, =, 3);");
    startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(e)), -1, -1, nullptr);
    EXPECT_EQ(stepevent(&task.evchain), 1);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(stepevent(&task.evchain), 1);
    EXPECT_EQ(flag(2), 2);
    EXPECT_EQ(stepevent(&task.evchain), 0);
    EXPECT_EQ(flag(2), 3);
    EXPECT_EQ(task.evchain, nullptr);
    EXPECT_EQ(stepevent(&task.evchain), 0);
}

TEST_F(EVENTTEST, GotoAndLabels)
{
    int e = common("goto(1); evflag(w2, =, 9); label(1); evflag(w3, =, 1);");
    runcommon(e);
    EXPECT_EQ(flag(2), 0);
    EXPECT_EQ(flag(3), 1);
}

TEST_F(EVENTTEST, RandomIntoResultRegister)
{
    int e = common("rand(6, 1);");
    for (int i = 0; i < 50; i++) {
        runcommon(e);
        EXPECT_GE(flag(1), 1);
        EXPECT_LE(flag(1), 6);
    }
}

TEST_F(EVENTTEST, PlaytimeTextAndCompare)
{
    gamestate.playtime = 372300; // 3,723 seconds
    int e = common("playtime(print); playtime(>=, 372300); if(nowres); evflag(w2, =, 1); endif;"
                   "playtime(+=, 100);");
    runcommon(e);
    ASSERT_NE(gamestate.strings.at(0), nullptr);
    EXPECT_EQ(*gamestate.strings.at(0), "001:02:03");
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(gamestate.playtime, 372400u);
    // "=" is the first assignment: it sets the time and judges nothing.
    e = common("playtime(=, 500); evflag(w3, =, 1);");
    runcommon(e);
    EXPECT_EQ(gamestate.playtime, 500u);
    EXPECT_EQ(flag(3), 1);
}

TEST_F(EVENTTEST, IdSetsAndGlobalConditions)
{
    int e = common("evcombi(seen, =, it, (Herb,Key)); evcombi(seen, |=, , (1, 2));"
                   "evcombi(seen, >=, it, (Potion)); if(nowres); evflag(w2, =, 1); endif;"
                   "evcombi(met, =, it, (Herb)); evcombi(met, *clear);"
                   "glcond(|=, (Poison,Sleep));");
    runcommon(e);
    ASSERT_NE(gamestate.idsets.at(0), nullptr);
    EXPECT_EQ(gamestate.idsets.at(0)->ids(), (std::vector<int16_t>{0, 2, 1}));
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(gamestate.idsets.at(1)->count(), 0);
    EXPECT_EQ(gamestate.globalids.ids(), (std::vector<int16_t>{0, 2}));
}

// An id list of expressions gives one id for each of its expressions, the first one included.
TEST_F(EVENTTEST, IdSetFromExpressionsTakesEveryValue)
{
    const struct {
        const char *script;
        std::vector<int16_t> ids;
    } rows[] = {
        {"evcombi(seen, =, , (9));", {9}},
        {"evcombi(seen, =, , (5, 7));", {5, 7}},
        {"evcombi(seen, =, , (4, 6, 8));", {4, 6, 8}},
    };
    for (const auto &r : rows) {
        gamestate.idsets.clear();
        runcommon(common(r.script));
        ASSERT_NE(gamestate.idsets.at(0), nullptr) << r.script;
        EXPECT_EQ(gamestate.idsets.at(0)->ids(), r.ids) << r.script;
    }
}

TEST_F(EVENTTEST, StringVariables)
{
    int e = common("evtext(s1, =, *abc); evtext(s2, =, s1); evtext(s2, +=, *de); evtext(s1, ==, *abc);"
                   "if(nowres); evflag(w2, =, 1); endif; evtext(s2, print);");
    runcommon(e);
    EXPECT_EQ(gamestate.strings.getat(1), "abc");
    EXPECT_EQ(gamestate.strings.getat(2), "abcde");
    EXPECT_EQ(gamestate.strings.getat(0), "abcde");
    EXPECT_EQ(flag(2), 1);
    // String variable 0 is a source like any other.
    runcommon(common("evtext(s1, =, s0);"));
    EXPECT_EQ(gamestate.strings.getat(1), "abcde");
}

TEST_F(EVENTTEST, LastCommandWithoutEndEndsInSameStep)
{
    int e = common("evflag(w2, =, 1)");
    startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(e)), -1, -1, nullptr);
    EXPECT_EQ(stepevent(&task.evchain), 0);
    EXPECT_EQ(flag(2), 1);
}

TEST_F(EVENTTEST, UndefinedOpcodeReportsAndEnds)
{
    SBUFFER code = ev("evflag(w2, =, 1); true; evflag(w3, =, 1);");
    // The word of "true" gets an id the instruction set leaves free.
    uint32_t at = 0;
    SBUFFER first = ev("evflag(w2, =, 1);");
    at = first.len();
    for (int op : {16, 17, 18, 19, 28, 29, 30, 36, 37, 38, 39, 60, 65, 69, 76, 77, 79, 94, 97, 99, 113, 114, 255}) {
        gamestate.reset();
        SBUFFER patched = code;
        patched.data()[at] = uint8_t(op);
        int e = gamedb.commonevents.add(patched);
        capture.clear();
        runcommon(e);
        EXPECT_EQ(flag(2), 1) << op;
        EXPECT_EQ(flag(3), 0) << op;
        ASSERT_EQ(capture.reports.size(), 1u) << op;
        EXPECT_EQ(capture.reports[0].text, "定義されてないイベントが発生しました");
        EXPECT_EQ(capture.reports[0].caption, "エラー");
    }
}

// The defined commands on either side of each free range are run, whatever they make of the
// operands behind them: none of them is reported as undefined.
TEST_F(EVENTTEST, CommandsBesideTheFreeOpcodesAreDefined)
{
    SBUFFER code = ev("evflag(w2, =, 1); true; evflag(w3, =, 1);");
    uint32_t at = ev("evflag(w2, =, 1);").len();
    for (int op : {0, 15, 20, 27, 31, 35, 40, 59, 70, 75, 80, 93, 100, 112}) {
        gamestate.reset();
        SBUFFER patched = code;
        patched.data()[at] = uint8_t(op);
        int e = gamedb.commonevents.add(patched);
        capture.clear();
        runcommon(e, 3);
        task.deletechildren();
        hostdeleteevents(task.evchain);
        task.evchain = nullptr;
        for (const REPORTENTRY &r : capture.reports)
            EXPECT_NE(r.text, "定義されてないイベントが発生しました") << op;
        EXPECT_EQ(flag(2), 1) << op;
    }
}

TEST_F(EVENTTEST, OnlyLowByteOfCommandWordCounts)
{
    SBUFFER code = ev("evflag(w2, =, 1);");
    code.data()[1] = 0x7F;
    int e = gamedb.commonevents.add(code);
    runcommon(e);
    EXPECT_EQ(flag(2), 1);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(EVENTTEST, SubeventRunsAtOnceAndFoldsItsJudgement)
{
    int sub = common("evflag(w2, =, 1); true;");
    (void)sub;
    int e = common("subevent(E0); evflag(w3, =, evf(w2) + 1); if(nowres); evflag(w4, =, 1); endif;");
    EXPECT_EQ(runcommon(e), 1); // all in one step
    EXPECT_EQ(flag(3), 2);
    EXPECT_EQ(flag(4), 1);
}

TEST_F(EVENTTEST, CallerWaitsForYieldingSubevent)
{
    common("evflag(w2, +=, 1); return; evflag(w2, +=, 10);");
    int e = common("subevent(E0); evflag(w3, =, evf(w2));");
    startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(e)), -1, -1, nullptr);
    EXPECT_EQ(stepevent(&task.evchain), 1);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(3), 0);
    ASSERT_NE(task.evchain->nested, nullptr);
    EXPECT_EQ(stepevent(&task.evchain), 0);
    EXPECT_EQ(flag(3), 11);
}

TEST_F(EVENTTEST, TwoEventsStartedInOneStepRunLastFirst)
{
    int a = common("evflag(w2, =, evf(w2) * 10 + 1); return; evflag(w2, =, evf(w2) * 10 + 3);");
    int b = common("evflag(w2, =, evf(w2) * 10 + 2); return; evflag(w2, =, evf(w2) * 10 + 4);");
    startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(a)), -1, -1, nullptr);
    startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(b)), -1, -1, nullptr);
    int steps = 0;
    while (task.evchain && steps < 10) {
        stepevent(&task.evchain);
        steps++;
    }
    // b runs first and to its end; a starts only then.
    EXPECT_EQ(flag(2), 2413);
}

TEST_F(EVENTTEST, StartRefusesUnsetReference)
{
    EXPECT_EQ(startevent(&task.evchain, SEVSCENE{&task}, SEVREF(-1, 0), -1, -1, nullptr), 0);
    EXPECT_EQ(startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, -1), -1, -1, nullptr), 0);
    EXPECT_EQ(task.evchain, nullptr);
}

TEST_F(EVENTTEST, RunEventThatEndsAtOnceAppendsNothing)
{
    int e = common("evflag(w2, =, 1);");
    EXPECT_EQ(runevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(e)), -1, -1, nullptr), 0);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(task.evchain, nullptr);
    int y = common("return; evflag(w3, =, 1);");
    EXPECT_EQ(runevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(y)), -1, -1, nullptr), 1);
    ASSERT_NE(task.evchain, nullptr);
    EXPECT_EQ(stepevent(&task.evchain), 0);
    EXPECT_EQ(flag(3), 1);
}

TEST_F(EVENTTEST, ReferenceOutsideItsTableRunsEmptyCode)
{
    common("evflag(w2, =, 1);");
    EXPECT_EQ(startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, 40), -1, -1, nullptr), 1);
    EXPECT_EQ(stepevent(&task.evchain), 0);
    EXPECT_EQ(flag(2), 0);
    // a map event without a field, and a kind that names no table, are empty too
    EXPECT_EQ(startevent(&task.evchain, SEVSCENE{&task}, SEVREF(1, 0), -1, -1, nullptr), 1);
    EXPECT_EQ(stepevent(&task.evchain), 0);
    EXPECT_EQ(startevent(&task.evchain, SEVSCENE{&task}, SEVREF(7, 0), -1, -1, nullptr), 1);
    EXPECT_EQ(stepevent(&task.evchain), 0);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(EVENTTEST, LoopWithoutYieldIsReportedOnceAndYields)
{
    int e = common("evflag(w2, +=, 1); while; evflag(w3, +=, 1); next; wend;");
    startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(e)), -1, -1, nullptr);
    EXPECT_EQ(stepevent(&task.evchain), 1);
    EXPECT_EQ(stepevent(&task.evchain), 1);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    EXPECT_EQ(flag(2), 1);
    EXPECT_GT(flag(3), 1000);
    hostdeleteevents(task.evchain);
}

// A loop that calls a long event, as a sub-event or from an expression: the step's commands are
// counted over every context, so every step gives the chain back at the limit, and the loop is
// reported once. It runs in a child with a watchdog: a step that never ends is killed there.
TEST_F(EVENTTEST, LoopThroughALongEventGivesTheStepBackAtTheLimit)
{
    // 1 + 22,500 x 4 - 1 = 90,000 commands a call.
    common("evflag(w2, =, 0); label(1); evflag(w2, +=, 1); evflag(w6, +=, 1); if(evf(w2) < 22500); goto(1); endif;");
    struct ROW {
        const char *loop;
        int calls;   // w5 after three steps
        int turns;   // w6 after three steps
    } rows[] = {
        // 300,000 commands in three steps: three whole turns of the caller (3 x 90,003), then
        // 29,990 of the fourth call: its first command, 7,497 turns of four and one more.
        {"while; subevent(E0); evflag(w5, +=, 1); next; wend;", 3, 3 * 22500 + 7497},
        // An event that an expression runs to its end is given up where the step ends.
        {"while; evflag(w5, +=, event(E0) + 1); next; wend;", -1, -1},
    };
    for (const ROW &row : rows) {
        gamestate.reset();
        int e = common(row.loop);
        int result = runlimitedchild(
            [&] {
                startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(e)), -1, -1, nullptr);
                for (int i = 0; i < 3; i++)
                    if (stepevent(&task.evchain) != 1)
                        return 1;
                if (row.calls >= 0 && (flag(5) != row.calls || flag(6) != row.turns))
                    return 2;
                if (flag(6) > 3 * 100000 / 4)
                    return 2;
                if (capture.reports.size() != 1)
                    return 3;
                if (capture.reports[0].text != EVENTLOOPREPORT || capture.reports[0].caption != "エラー")
                    return 4;
                return 0;
            },
            256ul << 20, 60);
        EXPECT_EQ(result, 0) << row.loop;
    }
}

// A step of exactly the limit across a caller and its sub-event ends in that step; one command
// more, in the caller or in the sub-event, waits for the next step, with the one report.
TEST_F(EVENTTEST, StepLimitCountsTheCommandsOfEveryContext)
{
    // 33,333 turns of three commands, the last without its goto: 99,998 commands.
    common("label(1); evflag(w2, +=, 1); if(evf(w2) < 33333); goto(1); endif;");
    struct ROW {
        const char *caller;
        int firststep; // what the first step returns
        int reports;
    } rows[] = {
        {"subevent(E0); evflag(w4, =, 1);", 0, 0},             // 1 + 99,998 + 1: the limit
        {"true; subevent(E0); evflag(w4, =, 1);", 1, 1},       // the caller's last one is over
        {"true; true; subevent(E0); evflag(w4, =, 1);", 1, 1}, // the sub-event's last one is over
    };
    for (const ROW &row : rows) {
        gamestate.reset();
        capture.clear();
        int e = common(row.caller);
        startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(e)), -1, -1, nullptr);
        EXPECT_EQ(stepevent(&task.evchain), row.firststep) << row.caller;
        EXPECT_EQ(flag(2), 33333) << row.caller;
        EXPECT_EQ(flag(4), row.firststep ? 0 : 1) << row.caller;
        if (row.firststep) {
            EXPECT_EQ(stepevent(&task.evchain), 0) << row.caller;
        }
        EXPECT_EQ(flag(4), 1) << row.caller;
        ASSERT_EQ(capture.reports.size(), size_t(row.reports)) << row.caller;
        if (row.reports) {
            EXPECT_EQ(capture.reports[0].text, EVENTLOOPREPORT);
        }
        hostdeleteevents(task.evchain);
        task.evchain = nullptr;
    }
}

TEST_F(EVENTTEST, ArgumentsAndResevent)
{
    int sub = common("evarg(x, y, z, q); evflag(w2, =, evf(*evarg:x) + evf(*evarg:y)); evflag(*evarg:q, =, 9);");
    (void)sub;
    int e = common("subevent(E0(5, 0, 0)); resevent(E0(1, 2));");
    runcommon(e);
    EXPECT_EQ(flag(2), 5);
    ASSERT_EQ(task.evqueue.count(), 1);
    EXPECT_EQ(task.evqueue.first()->ref.kind, 0);
    EXPECT_EQ(task.evqueue.first()->ref.args.count(), 2);
}

// A reserved event is queued with the reserving event's actor, not its selected member.
TEST_F(EVENTTEST, ReservedEventTakesTheActor)
{
    SBUFFER code = ev("resevent(E3);");
    SEVCALLER caller(4, 5, 2, 6, 7);
    SEVRUNNER context(SEVSCENE{&task}, &code, nullptr, &caller, false, -1, nullptr);
    SJUDGE judge;
    EXPECT_EQ(context.run(judge), 0);
    ASSERT_EQ(task.evqueue.count(), 1);
    const SEVQUEUEENTRY &queued = *task.evqueue.first();
    EXPECT_EQ(queued.ref.kind, 0);
    EXPECT_EQ(queued.ref.index, 3);
    EXPECT_EQ(queued.callermember, 5);
    EXPECT_EQ(queued.mapnumber, -1);
}

TEST_F(EVENTTEST, ArgumentListTrimsTrailingZeros)
{
    SBUFFER code = ev("subevent(E3(5, 0, 0));");
    SEVREF ref;
    uint32_t at = 2;
    readargs(ref, code, at, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ref.kind, 0);
    EXPECT_EQ(ref.index, 3);
    EXPECT_EQ(ref.args.count(), 1);
    EXPECT_EQ(ref.args.get(0), 5);
}

TEST_F(EVENTTEST, GameoverEndsFieldAndCallers)
{
    usefield();
    common("gameover; evflag(w2, =, 1);");
    SBUFFER caller = ev("subevent(E0); evflag(w3, =, 1);");
    SEVRUNNER *chain = new SEVRUNNER(SEVSCENE{&task, fieldptr(), nullptr, nullptr}, &caller, nullptr, nullptr, false, -1, nullptr);
    EXPECT_EQ(stepevent(&chain), 0);
    EXPECT_TRUE(field.task.isdone());
    EXPECT_EQ(flag(2), 0);
    EXPECT_EQ(flag(3), 0);
}

TEST_F(EVENTTEST, MapSubeventOnlyOnStartMap)
{
    usefield();
    field.events.add(ev("evflag(w2, +=, 1);"));
    SBUFFER caller = ev("subevent(@gate); evflag(w3, =, 1);", "gate,");
    SEVRUNNER *chain = new SEVRUNNER(SEVSCENE{&task, fieldptr(), nullptr, nullptr}, &caller, nullptr, nullptr, false, -1, nullptr);
    EXPECT_EQ(stepevent(&chain), 0);
    EXPECT_EQ(flag(2), 1);
    chain = new SEVRUNNER(SEVSCENE{&task, fieldptr(), nullptr, nullptr}, &caller, nullptr, nullptr, false, -1, nullptr);
    field.map = 4; // the field changed map since the event started
    EXPECT_EQ(stepevent(&chain), 0);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(3), 1);
}

// A map event that calls itself is cut at the call limit with one report that names it as a map
// event by its index; the outermost event goes on after its call.
TEST_F(EVENTTEST, AMapEventCallingItselfIsCutAndNamedAsAMapEvent)
{
    usefield();
    field.events.add(ev("evflag(w4, =, 1);"));
    field.events.add(ev("subevent(@gate);", "lamp,gate,"));
    SBUFFER caller = ev("subevent(@gate); evflag(w3, =, 1);", "lamp,gate,");
    SEVRUNNER *chain = new SEVRUNNER(SEVSCENE{&task, fieldptr(), nullptr, nullptr}, &caller, nullptr, nullptr, false, -1, nullptr);
    capture.clear();
    for (int i = 0; i < 10 && chain; i++)
        stepevent(&chain);
    EXPECT_EQ(chain, nullptr);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "イベントの呼び出しが100段を超えました（マップイベント1）。この呼び出しを打ち切ります。");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    EXPECT_EQ(flag(3), 1);
    EXPECT_EQ(flag(4), 0);
    delete chain;
}

TEST_F(EVENTTEST, InstalledInterpreterServesHostQueue)
{
    installeventinterpreter();
    int e = common("evflag(w2, =, 7);");
    EXPECT_EQ(hoststartevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(e)), -1, -1), 1);
    EXPECT_EQ(hoststepevent(&task.evchain), 0);
    EXPECT_EQ(flag(2), 7);
}

TEST_F(EVENTTEST, NameSourceWithoutMemberOrPartyIsEmpty)
{
    int e = common("evtext(s1, =, *abc); evtext(s1, =, reset);");
    runcommon(e);
    EXPECT_EQ(gamestate.strings.getat(1), "");
}

// A string variable's name source names no member or party: it stays empty however the first
// member and the first party are named.
TEST_F(EVENTTEST, AStringVariablesNameSourceIsEmptyHoweverMembersAreNamed)
{
    const SEXPANDSOURCES sources = expandsources;
    static SNMIC named;
    *named.names.atgrow(0) = "Crew";
    expandsources.member = [](int i) -> const SNMIC * { return i >= 0 ? &named : nullptr; };
    expandsources.party = [](int i, bool) -> const SNMIC * { return i >= 0 ? &named : nullptr; };
    runcommon(common("evtext(s1, =, *abc); evtext(s1, =, reset);"));
    EXPECT_EQ(gamestate.strings.getat(1), "");
    expandsources = sources;
}

// An id-set command on a negative set index: emptying empties set 0; any other operator leaves
// every set alone and makes the judgement undefined.
TEST_F(EVENTTEST, IdSetCommandsOnANegativeIndex)
{
    const struct {
        const char *script;
        int8_t judged;
        size_t set0;
    } rows[] = {
        {"evcombi(met, *clear);", -1, 0},
        {"evcombi(met, ==, it, (Herb));", -1, 2},
        {"evcombi(met, |=, it, (Potion));", -1, 2},
        {"evcombi(met, ==, , (0));", -1, 2},
    };
    for (const auto &r : rows) {
        gamestate.idsets.clear();
        gamestate.idsets.atgrow(0)->add(0);
        gamestate.idsets.at(0)->add(2);
        gamestate.idsets.atgrow(1)->add(0);
        SBUFFER code = ev(r.script);
        ASSERT_GE(code.len(), 4u);
        code.data()[2] = 0xFF; // the set index, after the command word
        code.data()[3] = 0xFF;
        SEVRUNNER context(SEVSCENE{&task}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        EXPECT_EQ(context.run(judge), 0) << r.script;
        EXPECT_EQ(judge.value, r.judged) << r.script;
        EXPECT_EQ(gamestate.idsets.at(0)->ids().size(), r.set0) << r.script;
        EXPECT_EQ(gamestate.idsets.at(1)->ids(), (std::vector<int16_t>{0})) << r.script;
        EXPECT_EQ(gamestate.idsets.count(), 2) << r.script;
    }
}

// "gameover" ends the event where it stands, with or without a field to close.
TEST_F(EVENTTEST, GameoverWithoutAFieldEndsTheEvent)
{
    int e = common("evflag(w2, =, 1); gameover; evflag(w3, =, 1);");
    EXPECT_EQ(runcommon(e), 1);
    EXPECT_EQ(task.evchain, nullptr);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(3), 0);
}

// String variable 0 is a target like any other.
TEST_F(EVENTTEST, StringVariableZeroIsATarget)
{
    runcommon(common("evtext(s0, =, *zero); evtext(s1, =, *one);"));
    EXPECT_EQ(gamestate.strings.getat(0), "zero");
    EXPECT_EQ(gamestate.strings.getat(1), "one");
}
