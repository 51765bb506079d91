// Expressions compiled by the script compiler and evaluated to 64-bit values.
#include <gtest/gtest.h>

#include "runtime/script/expreval.h"
#include "tests/runtime/events/evfixture.h"

namespace {

class EXPRTEST : public EVENTTEST {
protected:
    int64_t eval(const char *text, SJUDGE *judge = nullptr)
    {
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
    };
    for (const CASE &c : cases)
        EXPECT_EQ(eval(c.text), c.value) << c.text;
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(EXPRTEST, DivisionByZeroReportsAndGoesOn)
{
    EXPECT_EQ(eval("5 / 0"), -1);
    EXPECT_EQ(eval("5 % 0 + 10"), 9);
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
    uint32_t after = getrandseed();
    setrandseed(1);
    randvalue();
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
    EXPECT_EQ(eval("rand(4, 4)"), 4);
}

TEST_F(EXPRTEST, RandomRangeNeverOverflowsItsSpan)
{
    for (int i = 0; i < 20; i++) {
        int64_t v = randombetween(INT64_MIN, INT64_MAX);
        (void)v;
        int64_t w = randombetween(INT64_MAX - 1, INT64_MAX);
        EXPECT_GE(w, INT64_MAX - 1);
        int64_t n = randombetween(INT64_MIN, INT64_MIN + 2);
        EXPECT_LE(n, INT64_MIN + 2);
    }
}

TEST_F(EXPRTEST, FlagsAndSets)
{
    gamestate.flags.set(2, -9);
    gamestate.flags.setint64(4, 0x100000002LL);
    EXPECT_EQ(eval("evf(w2)"), -9);
    EXPECT_EQ(eval("evf(*64:w4)"), 0x100000002LL);
    gamestate.idsets.atgrow(1)->add(5);
    EXPECT_EQ(eval("evc(met, 5)"), 1);
    EXPECT_EQ(eval("evc(met, 6)"), 0);
    EXPECT_EQ(eval("evc(seen, 5)"), 0);
}

TEST_F(EXPRTEST, EvcBeyondTheSetsIsZero)
{
    SBUFFER b;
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
    EXPECT_EQ(eval("nowres", &j), 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "不正な判定が行われました。");
    j.apply(1);
    EXPECT_EQ(eval("nowres", &j), 1);
}

TEST_F(EXPRTEST, MapWithoutFieldIsMinusOne)
{
    EXPECT_EQ(eval("map"), -1);
    usefield();
    EXPECT_EQ(evalexpr(ex("map"), nullptr, fieldptr(), nullptr, nullptr), 3);
}

TEST_F(EXPRTEST, TableValues)
{
    gamestate.bags.resize(2);
    gamestate.bags.at(1)->set(4, 12);
    SBUFFER b;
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
    EXPECT_EQ(evalexpr(b, nullptr, nullptr, nullptr, nullptr), 5);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "定義されてない参照モードが発生しました");
}

TEST_F(EXPRTEST, TruncatedExpressionReadsNoFurther)
{
    SBUFFER full = ex("1 + 2 * 3");
    for (uint32_t n = 0; n < full.len(); n++) {
        SBUFFER cut;
        cut.addbytes(full.data(), n);
        evalexpr(cut, nullptr, nullptr, nullptr, nullptr);
    }
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(EXPRTEST, EventRunningItselfStopsAtADepth)
{
    common("evflag(w2, +=, 1); evflag(w3, =, event(E0));");
    EXPECT_EQ(eval("event(E0)"), 0);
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
    EXPECT_EQ(flag(2), 10000);
    EXPECT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(eval("event(E1)"), 0);
    EXPECT_EQ(capture.reports.size(), 2u);
}
