// Expressions compiled by the script compiler and evaluated to 64-bit values.
#include <gtest/gtest.h>

#include "runtime/script/expreval.h"
#include "tests/runtime/events/evfixture.h"

namespace {

// Compiles expression text with the event fixture's compiler and evaluates the resulting code.
// Cases that need a malformed buffer, or a node with chosen operands, build the bytes by hand and
// call evalexpr directly. Faults do not stop a case: they collect in the fixture's
// capture.reports, so most cases check both the value and the number of reports.
class EXPRTEST : public EVENTTEST {
protected:
    int64_t eval(const char *text, SJUDGE *judge = nullptr)
    {
        // The null arguments are, in order, the event context, the field and the battle.
        // Expressions that depend on one of these must call evalexpr themselves.
        return evalexpr(ex(text), nullptr, nullptr, nullptr, judge);
    }
};

} // namespace

TEST_F(EXPRTEST, EmptyBufferIsZero)
{
    EXPECT_EQ(evalexpr(SBUFFER(), nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(EXPRTEST, Arithmetic)
{
    // Division cuts toward zero and a remainder takes the sign of its left operand: -7 / 2 is -3
    // and -7 % 2 is -1. Logical operators give 0 or 1, not an operand, so 2 && 3 is 1. A sum past
    // the largest 64-bit value wraps to the smallest.
    struct CASE {
        const char *text;
        int64_t value;
    } cases[] = {
        {"1 + 2 * 3", 7}, {"(1 + 2) * 3", 9}, {"-5", -5}, {"-(2 - 7)", 5}, {"!0", 1}, {"!3", 0},
        {"7 / -2", -3}, {"-7 / 2", -3}, {"-7 % 2", -1}, {"7 % -2", 1}, {"pow(10, 17)", 10000000000000000LL},
        {"pow(2, -1)", 0}, {"pow(2, 10)", 1024}, {"max(3, 3)", 3}, {"max(2, 9)", 9}, {"min(2, 9)", 2},
        {"2 && 3", 1}, {"2 && 0", 0}, {"0 || 0", 0}, {"0 || 4", 1}, {"6 & 3", 2}, {"6 | 3", 7}, {"6 ^ 3", 5},
        {"3 == 3", 1}, {"3 != 3", 0}, {"-1 > 0", 0}, {"-1 < 0", 1}, {"2 >= 2", 1}, {"3 <= 2", 0},
        {"if(0, 4, 5)", 5}, {"if(1, 4, 5)", 4}, {"9223372036854775807 + 1", INT64_MIN},
        // every comparison below, at and above its right operand; signed
        {"1 == 2", 0}, {"2 == 2", 1}, {"3 == 2", 0}, {"1 != 2", 1}, {"2 != 2", 0}, {"3 != 2", 1},
        {"1 > 2", 0}, {"2 > 2", 0}, {"3 > 2", 1}, {"1 < 2", 1}, {"2 < 2", 0}, {"3 < 2", 0},
        {"1 >= 2", 0}, {"2 >= 2", 1}, {"3 >= 2", 1}, {"1 <= 2", 1}, {"2 <= 2", 1}, {"3 <= 2", 0},
        {"-3 < 2", 1}, {"-3 > 2", 0}, {"0 && 3", 0}, {"3 || 0", 1}, {"max(-9, 2)", 2}, {"min(-9, 2)", -9},
        {"if(-1, 4, 5)", 4}, {"7 - 9", -2}, {"-(-4)", 4}, {"!(0 - 2)", 0}, {"7 % 3", 1}, {"6 % 3", 0},
        {"7 / 1", 7}, {"-7 / 1", -7}, {"7 / -1", -7}, {"7 % 1", 0}, {"-7 % -1", 0},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(eval(c.text), c.value) << c.text;
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(EXPRTEST, DivisionByZeroReportsAndGoesOn)
{
    EXPECT_EQ(eval("5 / 0"), -1);
    // The failed remainder counts as -1 and the sum still runs: -1 + 10 = 9.
    EXPECT_EQ(eval("5 % 0 + 10"), 9);
    // One report for each expression; the remainder uses the same text as the division.
    ASSERT_EQ(capture.reports.size(), 2u);
    for (const REPORTENTRY &r : capture.reports) {
        EXPECT_EQ(r.text, "代入系イベント：０による除算があります。回避してください。");
        EXPECT_EQ(r.caption, "ランタイムエラー");
    }
}

TEST_F(EXPRTEST, NoShortCircuitDrawsRandomAnyway)
{
    setrandseed(1);
    EXPECT_EQ(eval("if(0, rand(1, 6), 5)"), 5);
    // The seed after the branch not taken has been evaluated. It must match the seed a plain
    // rand(1, 6) leaves from the same start, which holds only if the unused branch draws as well.
    uint32_t after = getrandseed();
    setrandseed(1);
    randvalue();
    // A draw has to show in the seed, or comparing seeds would prove nothing about draws.
    EXPECT_NE(getrandseed(), 1u);
    setrandseed(1);
    eval("rand(1, 6)");
    EXPECT_EQ(getrandseed(), after);
}

TEST_F(EXPRTEST, RandBetweenEitherOrder)
{
    for (int i = 0; i < 100; i++) {
        int64_t v = eval("rand(6, 1)");
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 6);
    }
    // Equal bounds leave a single possible value.
    EXPECT_EQ(eval("rand(4, 4)"), 4);
}

TEST_F(EXPRTEST, RandomRangeNeverOverflowsItsSpan)
{
    for (int i = 0; i < 20; i++) {
        // This span holds 2^64 values, one more than the largest unsigned 64-bit number, so a
        // count of them would wrap to 0. Any result lies in range, so it is enough that the call
        // returns.
        int64_t v = randombetween(INT64_MIN, INT64_MAX);
        (void)v;
        int64_t w = randombetween(INT64_MAX - 1, INT64_MAX);
        // Only the lower bound needs a check, as no 64-bit value lies above INT64_MAX; the range
        // starting at INT64_MIN is the mirror case.
        EXPECT_GE(w, INT64_MAX - 1);
        int64_t n = randombetween(INT64_MIN, INT64_MIN + 2);
        EXPECT_LE(n, INT64_MIN + 2);
    }
}

TEST_F(EXPRTEST, FlagsAndSets)
{
    gamestate.flags.set(2, -9);
    // The value does not fit in 32 bits, so a read of word 4 alone would give 2 and lose the high
    // half.
    gamestate.flags.setint64(4, 0x100000002LL);
    EXPECT_EQ(eval("evf(w2)"), -9);
    EXPECT_EQ(eval("evf(*64:w4)"), 0x100000002LL);
    // The name met compiles to set 1. The id 5 is added there alone, so the same id looked up
    // under seen must give 0.
    gamestate.idsets.atgrow(1)->add(5);
    EXPECT_EQ(eval("evc(met, 5)"), 1);
    EXPECT_EQ(eval("evc(met, 6)"), 0);
    EXPECT_EQ(eval("evc(seen, 5)"), 0);
}

TEST_F(EXPRTEST, EvcBeyondTheSetsIsZero)
{
    SBUFFER b;
    // Laid out by hand: kind 26, the set number, then the id as a literal node, which is kind 0
    // and a 64-bit value written as two 4-byte halves, low half first.
    b.adddata(26, 2);
    b.adddata(300, 2);
    b.adddata(0, 2);
    b.adddata(5, 4);
    b.adddata(0, 4);
    EXPECT_EQ(evalexpr(b, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(EXPRTEST, NowresReadsJudgement)
{
    SJUDGE j;
    EXPECT_EQ(eval("nowres", nullptr), 0);
    EXPECT_TRUE(capture.reports.empty());
    // A judgement object that was never given a result reads 0 like a missing one, but is
    // reported.
    EXPECT_EQ(eval("nowres", &j), 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "不正な判定が行われました。");
    j.apply(1);
    EXPECT_EQ(eval("nowres", &j), 1);
    // A false judgement reads 0 and is no fault.
    j.apply(0);
    EXPECT_EQ(eval("nowres", &j), 0);
    EXPECT_EQ(capture.reports.size(), 1u);
}

TEST_F(EXPRTEST, MapWithoutFieldIsMinusOne)
{
    EXPECT_EQ(eval("map"), -1);
    usefield();
    // 3 is the map number of the fixture's field.
    EXPECT_EQ(evalexpr(ex("map"), nullptr, fieldptr(), nullptr, nullptr), 3);
}

TEST_F(EXPRTEST, TableValues)
{
    gamestate.bags.resize(2);
    gamestate.bags.at(1)->set(4, 12);
    SBUFFER b;
    // Kind 31 takes its table and key as plain 16-bit numbers, not as nested nodes.
    b.adddata(31, 2);
    b.adddata(1, 2);
    b.adddata(4, 2);
    EXPECT_EQ(evalexpr(b, nullptr, nullptr, nullptr, nullptr), 12);
    // Key 0 of a table reads its value; an absent key, a negative key and a table outside the
    // array read 0.
    gamestate.bags.at(0)->set(0, 3);
    const struct {
        int16_t table, key;
        int64_t value;
    } rows[] = {{0, 0, 3}, {1, 0, 0}, {1, 5, 0}, {1, -1, 0}, {2, 4, 0}, {-1, 4, 0}};
    for (const auto &r : rows) {
        b.clear();
        b.adddata(31, 2);
        // The cast keeps the low 16 bits, so -1 is stored as 0xFFFF and has to be read back as
        // signed.
        b.adddata(uint16_t(r.table), 2);
        b.adddata(uint16_t(r.key), 2);
        EXPECT_EQ(evalexpr(b, nullptr, nullptr, nullptr, nullptr), r.value) << r.table << " " << r.key;
    }
}


TEST_F(EXPRTEST, EventNodesRunToTheirEnd)
{
    common("evflag(w2, +=, 1); true;");
    common("evflag(w3, +=, 1);");
    common("return; false;");
    // The value is the judgement the event leaves, while its flag changes stay in force after the
    // evaluation.
    EXPECT_EQ(eval("event(E0)"), 1);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(eval("event(E1)"), 0); // no judgement made
    EXPECT_EQ(flag(3), 1);
    EXPECT_EQ(eval("event(E2)"), 0); // yields once, then ends false
}

TEST_F(EXPRTEST, UnknownNodeKindReportsAndReadsZero)
{
    SBUFFER b;
    b.adddata(4, 2);    // +
    b.adddata(99, 2);   // unknown
    b.adddata(0, 2);    // literal 5 read from where the kind ended
    b.adddata(5, 4);
    b.adddata(0, 4);
    // The unknown kind takes just its own two bytes, so the sum is 0 + 5.
    EXPECT_EQ(evalexpr(b, nullptr, nullptr, nullptr, nullptr), 5);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "定義されてない参照モードが発生しました");
}

TEST_F(EXPRTEST, TruncatedExpressionReadsNoFurther)
{
    SBUFFER full = ex("1 + 2 * 3");
    // Cuts the code after every possible byte, inside kinds and inside literals. The values are
    // left unchecked; each call must return, and a cut must not pass for an unknown node kind,
    // which would be reported.
    for (uint32_t n = 0; n < full.len(); n++) {
        SBUFFER cut;
        cut.addbytes(full.data(), n);
        evalexpr(cut, nullptr, nullptr, nullptr, nullptr);
    }
    EXPECT_TRUE(capture.reports.empty());
}

// Nodes nest down to a depth of 1,000; a node deeper than that is reported and reads 0, and the
// evaluation ends there.
TEST_F(EXPRTEST, NodesNestToADepthOfAThousand)
{
    const struct {
        int negations; // the literal 5 is one node deeper
        int64_t value;
        size_t reports;
    } rows[] = {{998, 5, 0}, {999, -5, 0}, {1000, 0, 1}};
    for (const auto &r : rows) {
        // Reports would otherwise add up from row to row.
        capture.reports.clear();
        SBUFFER b;
        // Kind 2 negates. With 999 negations the literal sits at depth 1,000 and an odd number of
        // signs gives -5; with 1,000 it would sit at 1,001, so it reads 0.
        for (int i = 0; i < r.negations; i++)
            b.adddata(2, 2);
        b.adddata(0, 2);
        b.adddata(5, 4);
        b.adddata(0, 4);
        EXPECT_EQ(evalexpr(b, nullptr, nullptr, nullptr, nullptr), r.value) << r.negations;
        ASSERT_EQ(capture.reports.size(), r.reports) << r.negations;
        if (r.reports) {
            EXPECT_EQ(capture.reports[0].text, "式またはイベントの入れ子が深すぎます。");
            EXPECT_EQ(capture.reports[0].caption, "エラー");
        }
    }
}

TEST_F(EXPRTEST, EventRunningItselfStopsAtADepth)
{
    common("evflag(w2, +=, 1); evflag(w3, =, event(E0));");
    EXPECT_EQ(eval("event(E0)"), 0);
    // Each nested run adds 1 before it starts the next, so 64 runs get in and the one after them
    // is refused. That gives a single report, and nothing more is reported as the outer runs
    // finish.
    EXPECT_EQ(flag(2), 64);
    EXPECT_EQ(capture.reports.size(), 1u);
    ASSERT_FALSE(capture.reports.empty());
    EXPECT_EQ(capture.reports[0].caption, "エラー");
}

TEST_F(EXPRTEST, EventThatNeverEndsIsGivenUp)
{
    common("while; evflag(w2, +=, 1); return; next; wend;");
    common("while; evflag(w3, +=, 1); next; wend;");
    EXPECT_EQ(eval("event(E0)"), 0);
    // The first event yields at return on each pass and is dropped after 10,000 of them. The
    // second loops without yielding, so it needs a limit of its own within a single run.
    EXPECT_EQ(flag(2), 10000);
    EXPECT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(eval("event(E1)"), 0);
    EXPECT_EQ(capture.reports.size(), 2u);
}

namespace {

// A node followed by "+ 1000": the sum shows both the node's value and that it read exactly its
// own operands.
int64_t evalnode(const std::vector<uint8_t> &node, SEVRUNNER *context, CFIELD *field)
{
    SBUFFER b;
    // Operators come before their operands: this + takes the node as its left side and the literal
    // as its right.
    b.adddata(4, 2);
    b.addbytes(node.data(), uint32_t(node.size()));
    b.adddata(0, 2);
    b.adddata(1000, 4);
    b.adddata(0, 4);
    return evalexpr(b, context, field, nullptr, nullptr) - 1000;
}

} // namespace

// The cell, character, member and party nodes hand the object their reference resolved to, with
// the attribute (and the initial flag and slot key where they have them), to the scene's entries;
// an object that is not there gives 0.
TEST_F(EXPRTEST, ObjectNodesAskForTheResolvedObject)
{
    usefield();
    field.charas = {{true, 5, -1, -1}, {true, 7, 2, 0}};
    evworld.cellattr = [](CFIELD *, int cell, int attr) { return int64_t(100000 + cell * 100 + attr); };
    evworld.charattr = [](CFIELD *, int chara, int attr) { return int64_t(200000 + chara * 100 + attr); };
    evworld.cellunderplayer = [](CFIELD *) { return int16_t(4); };
    // The key is stored plus one, so no key (-1) adds 0 and key 0 adds 1. Member 1, attribute 1,
    // key 5 gives 300000 + 10000 + 10 + 6 = 310016.
    evworld.memberattr = [](int m, int initial, int attr, int16_t key) {
        return int64_t(300000 + m * 10000 + initial * 1000 + attr * 10 + key + 1);
    };
    evworld.partyattr = [](int p, int initial, int attr) { return int64_t(400000 + p * 1000 + initial * 100 + attr); };
    evworld.membercount = [] { return 4; };
    // Party 3 answers for -1, and also for -3 when there is no context to hold a selected value.
    // Flag word 1, set below, supplies the party for -7.
    gamestate.party = 3;
    gamestate.flags.set(1, 2);
    const struct {
        const char *name;
        std::vector<uint8_t> node;
        bool withfield;
        int64_t value;
    } rows[] = {
        {"mc cell 0", {27, 0, 0, 0, 3}, true, 100003},
        {"mc cell 2", {27, 0, 2, 0, 7}, true, 100207},
        {"mc under the player", {27, 0, 0xFF, 0xFF, 12}, true, 100412},
        {"mc without a field", {27, 0, 0, 0, 3}, false, 0},
        {"fc character 0", {28, 0, 5, 0, 0, 0, 2}, true, 200002},
        {"fc character 1", {28, 0, 7, 0, 0, 0, 26}, true, 200126},
        {"fc no such id", {28, 0, 9, 0, 0, 0, 2}, true, 0},
        {"fc without a field", {28, 0, 5, 0, 0, 0, 2}, false, 0},
        {"mem 0 exp", {29, 0, 2, 0, 0, 0, 0}, true, 300000},
        {"mem 2 initial icon", {29, 0, 2, 2, 0, 1, 12}, true, 321120},
        {"mem 1 job key 5", {29, 0, 2, 1, 0, 0, 1, 5, 0}, true, 310016},
        {"mem 3 equip key 0", {29, 0, 2, 3, 0, 0, 2, 0, 0}, true, 330021},
        {"mem attribute 3 has no key", {29, 0, 2, 1, 0, 0, 3}, true, 310030},
        {"mem none", {29, 0, 2, 0xFF, 0xFF, 0, 0}, true, 0},
        {"party 0 count", {30, 0, 0, 0, 0, 5}, true, 400005},
        {"party 2 initial gold", {30, 0, 2, 0, 1, 14}, true, 402114},
        {"party -1 is the current party", {30, 0, 0xFF, 0xFF, 0, 7}, true, 403007},
        {"party -7 from flag word 1", {30, 0, 0xF9, 0xFF, 0, 13}, true, 402013},
        {"party -3 without a context", {30, 0, 0xFD, 0xFF, 0, 13}, true, 403013},
    };
    for (const auto &r : rows)
        EXPECT_EQ(evalnode(r.node, nullptr, r.withfield ? fieldptr() : nullptr), r.value) << r.name;
    // The party -3 is the context's selected value.
    SEVRUNNER context(SEVSCENE{nullptr, nullptr, nullptr, nullptr}, (const SBUFFER *)nullptr, nullptr, nullptr, false,
                      -1, nullptr);
    context.selected = 1;
    EXPECT_EQ(evalnode({30, 0, 0xFD, 0xFF, 0, 13}, &context, nullptr), 401013);
    // A selected value of 0 names party 0 and does not fall back to the current party 3.
    context.selected = 0;
    EXPECT_EQ(evalnode({30, 0, 0xFD, 0xFF, 0, 13}, &context, nullptr), 400013);
    // Objects that are not there give 0 silently, without a report.
    EXPECT_TRUE(capture.reports.empty());
}

// Inline event code runs to its end inside the evaluation, in the expression's field and battle;
// its value is 1 when the code leaves a true judgement, else 0.
TEST_F(EXPRTEST, InlineEventCodeRunsToItsEnd)
{
    usefield();
    usebattle();
    const struct {
        const char *text;
        bool withfield, withbattle;
        int64_t value;
        int32_t word2; // -9 where the code leaves it
    } rows[] = {
        {"evecom(true; end)", false, false, 1, -9},
        {"evecom(false; end)", false, false, 0, -9},
        {"evecom(evflag(w2, =, 5); end)", false, false, 0, 5}, // no judgement made
        {"evecom(false; true; end)", false, false, 1, -9}, // the last judgement counts
        {"evecom(evflag(w2, =, 6); true; return; false; end)", false, false, 0, 6}, // yields, then ends false
        {"evecom(evflag(w2, =, map); end)", true, false, 0, 3},
        {"evecom(evflag(w2, =, evf(*phase)); end)", true, false, 0, 1},
        {"evecom(evflag(w2, =, evf(*phase)); end)", true, true, 0, 2},
        {"evecom(evflag(w2, =, evf(*phase)); end)", false, false, 0, 0},
    };
    for (const auto &r : rows) {
        // Reset for each row, so that a word the code does not touch still reads -9 and cannot
        // keep the value of the row before.
        gamestate.flags.set(2, -9);
        EXPECT_EQ(evalexpr(ex(r.text), nullptr, r.withfield ? fieldptr() : nullptr,
                           r.withbattle ? battleptr() : nullptr, nullptr),
                  r.value)
            << r.text << " " << r.withfield << r.withbattle;
        EXPECT_EQ(flag(2), r.word2) << r.text << " " << r.withfield << r.withbattle;
    }
    EXPECT_TRUE(capture.reports.empty());
}
