// The judgement accumulator and the operator tables between a stored value and an operand.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/base/report.h"
#include "runtime/script/judge.h"
#include "runtime/script/operators.h"

namespace {

// Both fields are written directly so that a table row can start from any earlier state, including
// an undefined value with an AND or OR pending.
SJUDGE judged(int8_t value, int8_t mode)
{
    SJUDGE j;
    j.value = value;
    j.mode = mode;
    return j;
}

} // namespace

// Mode 0 matters here: the first apply() on a fresh judgement stores its result, whereas AND or OR
// with the undefined -1 would leave it undefined.
TEST(SJUDGETEST, FreshIsUndefinedSetMode)
{
    SJUDGE j;
    EXPECT_EQ(j.value, -1);
    EXPECT_EQ(j.mode, 0);
}

TEST(SJUDGETEST, TruthTable)
{
    // value and mode are the state before the call, v is the new operand and expect is the value
    // afterwards. Modes 4 to 6 negate v first and then act as modes 0 to 2: in {1, 5, 0, 1} the 0
    // becomes 1, and 1 AND 1 gives 1. Any positive v counts as true, so 7 is stored as 1.
    struct CASE {
        int8_t value, mode;
        int64_t v;
        int8_t expect;
    } cases[] = {
        // set
        {-1, 0, 1, 1}, {-1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 7, 1},
        // and
        {1, 1, 1, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {-1, 1, 1, -1},
        // or
        {0, 2, 1, 1}, {0, 2, 0, 0}, {1, 2, 0, 1}, {-1, 2, 1, -1},
        // mode 3 keeps the value
        {1, 3, 0, 1}, {0, 3, 1, 0},
        // not, then set / and / or
        {-1, 4, 0, 1}, {-1, 4, 1, 0}, {1, 5, 0, 1}, {1, 5, 1, 0}, {0, 6, 0, 1}, {0, 6, 1, 0},
        // a negative value makes it undefined in every mode
        {1, 0, -1, -1}, {1, 1, -1, -1}, {0, 6, -5, -1},
    };
    for (const CASE &c : cases) {
        SJUDGE j = judged(c.value, c.mode);
        j.apply(c.v);
        // The casts to int make the failure message print numbers; an int8_t would be streamed as
        // a character.
        EXPECT_EQ(j.value, c.expect) << int(c.value) << " mode " << int(c.mode) << " v " << c.v;
        // apply() uses up the mode, so a pending AND, OR or NOT affects one operand and the next
        // plain apply() overwrites the value again.
        EXPECT_EQ(j.mode, 0);
    }
}

// The negation (4) is held next to the combining mode (1 or 2). Choosing OR after AND replaces the
// 1 with the 2 and keeps the 4, so 5 becomes 6 and not 7.
TEST(SJUDGETEST, ModesCombine)
{
    SJUDGE j;
    j.setnot();
    j.setand();
    EXPECT_EQ(j.mode, 5); // not, then and: negated and ANDed
    j.setor();
    EXPECT_EQ(j.mode, 6);
    // A fresh judgement is needed to try the opposite order, which must also end in 5.
    j = SJUDGE();
    j.setand();
    j.setnot();
    EXPECT_EQ(j.mode, 5);
}

// Operators 7, 9, 12 and 13 look at bits: 6 and 4 share bit 4, so 7 holds and 9 does not; 7
// contains both bits of 5, so 12 holds, and 13 is the same question with the sides swapped.
// Operator 6 asks for a non-zero remainder, so -7 by 2 holds with its remainder of -1. Unknown
// operators such as 14, 255 and -1 give 0 even for equal operands.
TEST(OPERATORTEST, Judgements)
{
    struct CASE {
        int64_t a, b;
        int op, expect;
    } cases[] = {
        {3, 3, 0, 1}, {3, 4, 0, 0}, {3, 4, 1, 1}, {5, 4, 2, 1}, {4, 4, 2, 0}, {-5, 4, 3, 1}, {4, 4, 4, 1},
        {3, 4, 5, 1}, {7, 2, 6, 1}, {8, 2, 6, 0}, {6, 4, 7, 1}, {2, 4, 7, 0}, {0, 0, 8, 0}, {0, 1, 8, 1},
        {2, 4, 9, 1}, {6, 4, 9, 0}, {0, 0, 10, 1}, {1, 0, 10, 0}, {5, 5, 11, 0}, {5, 4, 11, 1},
        {7, 5, 12, 1}, {7, 8, 12, 0}, {5, 7, 13, 1}, {8, 7, 13, 0}, {1, 1, 14, 0}, {1, 1, 20, 0},
        {LLONG_MIN, -1, 6, 0},
        // every comparison below, at and above the operand
        {3, 4, 0, 0}, {4, 4, 0, 1}, {5, 4, 0, 0}, {3, 4, 1, 1}, {4, 4, 1, 0}, {5, 4, 1, 1},
        {3, 4, 2, 0}, {4, 4, 2, 0}, {5, 4, 2, 1}, {3, 4, 3, 1}, {4, 4, 3, 0}, {5, 4, 3, 0},
        {3, 4, 4, 0}, {4, 4, 4, 1}, {5, 4, 4, 1}, {3, 4, 5, 1}, {4, 4, 5, 1}, {5, 4, 5, 0},
        {-7, 2, 6, 1}, {-8, 2, 6, 0}, {0, 5, 6, 0}, {5, 7, 12, 0}, {7, 5, 13, 0}, {0, 0, 12, 1}, {0, 9, 13, 1},
        {3, 3, 255, 0}, {3, 3, -1, 0},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(judgeint(c.a, c.b, c.op), c.expect) << c.a << " op " << c.op << " " << c.b;
}

TEST(OPERATORTEST, JudgeRemainderByZeroReports)
{
    REPORTCAPTURE capture;
    EXPECT_EQ(judgeint(5, 0, 6), 0);
    // ASSERT ends the test when the count is wrong, so the lines below never index an empty list.
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "判定系イベント：０による除算があります。回避してください。");
    EXPECT_EQ(capture.reports[0].caption, "ランタイムエラー");
}

// The percentages round in opposite directions: 50% of 7 is 3.5, which 27 lowers to 3 and 28
// raises to 4, while -3.5 becomes -4 and -3. Operator 29 drops the fraction, so -7 by 2 is -3.
// Operator 30 adds one to that quotient when a remainder is left: 7 by 2 gives 4, -7 by 2 gives
// -2, and 6 by 2 stays 3.
TEST(OPERATORTEST, Assignments)
{
    struct CASE {
        int64_t a, b;
        int op;
        int64_t expect;
    } cases[] = {
        {1, 9, 20, 9}, {1, 9, 21, 10}, {1, 9, 22, -8}, {3, 3, 23, 3}, {3, 5, 23, 5}, {3, 5, 24, 3},
        {-7, 2, 25, -1}, {6, 7, 26, 42}, {7, 50, 27, 3}, {-7, 50, 27, -4}, {7, 50, 28, 4}, {-7, 50, 28, -3},
        {7, -2, 29, -3}, {-7, 2, 29, -3}, {7, 2, 30, 4}, {-7, 2, 30, -2}, {6, 2, 30, 3}, {12, 10, 31, 8},
        // by 1 and by -1: the value itself, and its negation
        {7, 1, 29, 7}, {-7, 1, 29, -7}, {7, 1, 30, 7}, {-7, 1, 30, -7}, {7, 1, 25, 0}, {7, -1, 29, -7},
        {-7, -1, 30, 7}, {7, -1, 25, 0},
        {12, 3, 32, 15}, {15, 3, 33, 12}, {0, -2, 34, 1}, {5, 1, 35, 4}, {2, 10, 36, 1024},
        {10, 17, 36, 10000000000000000LL}, {2, -1, 36, 0}, {-10, 17, 36, -10000000000000000LL},
        // unknown operators assign like "="
        {5, 9, 0, 9}, {5, 9, 37, 9}, {5, 9, 255, 9},
        // 64-bit wrap
        {LLONG_MAX, 1, 21, LLONG_MIN}, {LLONG_MIN, 1, 22, LLONG_MAX},
        // the most negative value divided by -1 does not trap
        {LLONG_MIN, -1, 29, LLONG_MIN}, {LLONG_MIN, -1, 25, 0}, {LLONG_MIN, -1, 30, LLONG_MIN},
        // percentages beyond the range are clamped before they become integers
        {LLONG_MAX, 1000, 27, LLONG_MAX}, {LLONG_MIN, 1000, 28, LLONG_MIN},
        // exactly 2^63 is already beyond the range
        {int64_t(1) << 62, 200, 27, LLONG_MAX}, {int64_t(1) << 62, 200, 28, LLONG_MAX},
    };
    // For the 2^62 rows, 200% is exactly 2^63, one more than LLONG_MAX. As a double LLONG_MAX
    // itself rounds to 2^63, so a clamp that tests only for "greater than" would let this value
    // through to a conversion that is undefined.
    for (const CASE &c : cases)
        EXPECT_EQ(assignint(c.a, c.b, c.op), c.expect) << c.a << " op " << c.op << " " << c.b;
}

// Remainder and both divisions share this path. The result is -1, unlike the 0 of the judging
// remainder, and the report text names the assignment events instead.
TEST(OPERATORTEST, AssignmentDivisionByZeroReportsAndGivesMinusOne)
{
    for (int op : {25, 29, 30}) {
        // Declared inside the loop so that each operator is checked against its own single report.
        REPORTCAPTURE capture;
        EXPECT_EQ(assignint(5, 0, op), -1) << op;
        ASSERT_EQ(capture.reports.size(), 1u);
        EXPECT_EQ(capture.reports[0].text, "代入系イベント：０による除算があります。回避してください。");
        EXPECT_EQ(capture.reports[0].caption, "ランタイムエラー");
    }
}

TEST(OPERATORTEST, SixteenBitFieldKeepsLowBits)
{
    // The sum is formed in 64 bits and only the cast narrows it: 70000 - 65536 = 4464.
    EXPECT_EQ(int16_t(assignint(0, 70000, 21)), 4464);
}

namespace {

// Keeps order and repeats visible, and the comma after each id keeps 1,2 distinct from 12. An
// empty set gives an empty string.
std::string ids(const SINDEXARRAY &a)
{
    std::string s;
    for (int16_t id : a.ids())
        s += std::to_string(id) + ",";
    return s;
}

// The first operand is taken by value because setop() can modify it, which lets the tests reuse
// their sets. A result of -1 means that the operator never touched the judgement.
int setjudge(SINDEXARRAY a, const SINDEXARRAY &b, int op)
{
    SJUDGE j;
    setop(a, b, op, &j);
    return j.value;
}

} // namespace

// Operators 2 and 3 demand a strictly larger or smaller set, while 4 and 12, like 5 and 13, also
// accept equality. 7 and 9 ask whether an element is shared; 8 holds if either side has elements
// and 10 if neither has.
TEST(OPERATORTEST, SetJudgements)
{
    SINDEXARRAY ab{1, 2}, a{1}, ba{2, 1}, abb{1, 2, 2}, c{3}, none;
    EXPECT_EQ(setjudge(ab, ba, 0), 1);
    EXPECT_EQ(setjudge(abb, ab, 0), 1); // multiplicity ignored
    EXPECT_EQ(setjudge(ab, a, 0), 0);
    EXPECT_EQ(setjudge(ab, a, 1), 1);
    EXPECT_EQ(setjudge(ab, a, 2), 1);
    EXPECT_EQ(setjudge(ab, ba, 2), 0);
    EXPECT_EQ(setjudge(a, ab, 3), 1);
    EXPECT_EQ(setjudge(ab, a, 4), 1);
    EXPECT_EQ(setjudge(ab, a, 12), 1);
    EXPECT_EQ(setjudge(a, ab, 4), 0);
    EXPECT_EQ(setjudge(a, ab, 5), 1);
    EXPECT_EQ(setjudge(a, ab, 13), 1);
    EXPECT_EQ(setjudge(ab, none, 4), 1); // every set holds the empty one
    EXPECT_EQ(setjudge(ab, a, 7), 1);
    EXPECT_EQ(setjudge(ab, c, 7), 0);
    EXPECT_EQ(setjudge(ab, none, 7), 0);
    EXPECT_EQ(setjudge(none, c, 8), 1);
    EXPECT_EQ(setjudge(none, none, 8), 0);
    EXPECT_EQ(setjudge(ab, c, 9), 1);
    EXPECT_EQ(setjudge(none, none, 10), 1);
    EXPECT_EQ(setjudge(none, c, 10), 0);
    EXPECT_EQ(setjudge(ab, ba, 1), 0);
    EXPECT_EQ(setjudge(a, ab, 2), 0);
    EXPECT_EQ(setjudge(ab, a, 3), 0);
    EXPECT_EQ(setjudge(ab, ba, 3), 0);
    EXPECT_EQ(setjudge(ab, a, 5), 0);
    EXPECT_EQ(setjudge(ab, a, 13), 0);
    EXPECT_EQ(setjudge(a, ab, 12), 0);
    EXPECT_EQ(setjudge(ab, a, 9), 0);
    EXPECT_EQ(setjudge(a, none, 8), 1);
    EXPECT_EQ(setjudge(a, none, 10), 0);
    EXPECT_EQ(setjudge(ab, c, 6), -1); // not a set operator: the judgement is left as it was
}

// The steps build on each other, as s carries its contents from one operator to the next.
// Assignments take no judgement, so the null pointer must not be followed for them.
TEST(OPERATORTEST, SetAssignments)
{
    SINDEXARRAY s{1, 2, 1};
    setop(s, SINDEXARRAY{5}, 20, nullptr);
    EXPECT_EQ(ids(s), "5,");
    s = SINDEXARRAY{1, 2};
    setop(s, SINDEXARRAY{2, 3}, 21, nullptr);
    // Operator 21 appends without looking for repeats, which leaves two 2s for the next step.
    EXPECT_EQ(ids(s), "1,2,2,3,");
    setop(s, SINDEXARRAY{2, 9}, 22, nullptr);
    // One occurrence is removed per operand element, so one of the two 2s stays; the 9 is not
    // present and is ignored.
    EXPECT_EQ(ids(s), "1,2,3,");
    setop(s, SINDEXARRAY{3, 4, 4}, 32, nullptr);
    // Operator 32 adds only what is absent: 3 is skipped and the repeated 4 goes in once.
    EXPECT_EQ(ids(s), "1,2,3,4,");
    setop(s, SINDEXARRAY{2, 7}, 35, nullptr);
    // Operator 35 toggles: the 2 was present and goes, the 7 was absent and is added.
    EXPECT_EQ(ids(s), "1,3,4,7,");
    setop(s, SINDEXARRAY{9}, 26, nullptr);
    // 26 is no set operator, so the set stays as it was.
    EXPECT_EQ(ids(s), "1,3,4,7,");
}

namespace {

int tablejudge(SSRCSHORTARRAY a, const SSRCSHORTARRAY &b, int op)
{
    SJUDGE j;
    tableop(a, b, op, &j);
    return j.value;
}

} // namespace

// Tables are compared by containment, key by key, so operator 1 is not the opposite of 0: for
// {1:1} and {1:2} both give 0, since the first lies within the second. Operator 1 holds only when
// neither table contains the other.
TEST(OPERATORTEST, TableJudgements)
{
    SSRCSHORTARRAY one{{1, 1}}, two{{1, 2}}, other{{2, 3}}, zero{{1, 0}};
    EXPECT_EQ(tablejudge(one, one, 0), 1);
    EXPECT_EQ(tablejudge(one, two, 0), 0);
    EXPECT_EQ(tablejudge(one, two, 1), 0); // one lies within the other
    EXPECT_EQ(tablejudge(one, other, 1), 1);
    EXPECT_EQ(tablejudge(two, one, 2), 1);
    EXPECT_EQ(tablejudge(one, two, 2), 0);
    EXPECT_EQ(tablejudge(one, two, 3), 1);
    EXPECT_EQ(tablejudge(one, two, 13), 1);
    EXPECT_EQ(tablejudge(two, one, 12), 1);
    EXPECT_EQ(tablejudge(one, two, 7), 1);
    // A stored value of 0 counts as having no value for the key, so 7 fails here and 9 holds.
    EXPECT_EQ(tablejudge(one, zero, 7), 0);
    EXPECT_EQ(tablejudge(one, zero, 9), 1);
    EXPECT_EQ(tablejudge(one, one, 1), 0); // equal tables lie within each other
    EXPECT_EQ(tablejudge(two, one, 1), 0);
    EXPECT_EQ(tablejudge(two, one, 4), 1);
    EXPECT_EQ(tablejudge(one, two, 4), 0);
    EXPECT_EQ(tablejudge(one, one, 4), 1);
    EXPECT_EQ(tablejudge(one, two, 5), 1);
    EXPECT_EQ(tablejudge(two, one, 5), 0);
    EXPECT_EQ(tablejudge(two, one, 3), 0);
    EXPECT_EQ(tablejudge(one, two, 12), 0);
    EXPECT_EQ(tablejudge(two, one, 13), 0);
    EXPECT_EQ(tablejudge(one, other, 0), 0);
    EXPECT_EQ(tablejudge(one, two, 9), 0);
    EXPECT_EQ(tablejudge(one, other, 7), 0); // B has no value for A's key
    // Operator 8 works on sets but not on tables, so the judgement keeps its initial -1.
    EXPECT_EQ(tablejudge(one, two, 8), -1);
    // key 0 is a key like any other
    SSRCSHORTARRAY zerotwo{{0, 2}}, zeroone{{0, 1}};
    EXPECT_EQ(tablejudge(zerotwo, zeroone, 3), 0);
    EXPECT_EQ(tablejudge(zerotwo, zeroone, 2), 1);
    EXPECT_EQ(tablejudge(zeroone, zerotwo, 2), 0);
    EXPECT_EQ(tablejudge(zeroone, zerotwo, 7), 1);
    EXPECT_EQ(tablejudge(zeroone, zerotwo, 9), 0);
}

TEST(OPERATORTEST, TableAssignments)
{
    SSRCSHORTARRAY t{{1, 5}};
    tableop(t, SSRCSHORTARRAY{{1, 9998}, {2, 3}}, 21, nullptr);
    // 5 + 9998 is 10003, which is cut to the upper limit of 9999.
    EXPECT_EQ(t.get(1), 9999);
    EXPECT_EQ(t.get(2), 3);
    tableop(t, SSRCSHORTARRAY{{2, 3}}, 22, nullptr);
    // get() also gives 0 for an absent key, so the indexof() check is what shows that the entry
    // itself is gone.
    EXPECT_EQ(t.get(2), 0);
    EXPECT_EQ(t.indexof(2), -1); // compacted away
    tableop(t, SSRCSHORTARRAY{{1, -20000}}, 22, nullptr);
    // Subtracting a negative raises the value: 9999 + 20000 is clamped back to 9999, so the upper
    // limit applies to subtraction too.
    EXPECT_EQ(t.get(1), 9999);
    // Key 3 is absent and counts as 0, so this stores -9998; the next step reaches -10003 and is
    // clamped.
    tableop(t, SSRCSHORTARRAY{{3, -9998}}, 21, nullptr);
    tableop(t, SSRCSHORTARRAY{{3, -5}}, 21, nullptr);
    EXPECT_EQ(t.get(3), -9999); // the lower limit
    tableop(t, SSRCSHORTARRAY{{3, 1}}, 22, nullptr);
    EXPECT_EQ(t.get(3), -9999);
    tableop(t, SSRCSHORTARRAY{{4, 4}}, 20, nullptr);
    // Operator 20 replaces the whole table, so keys 1 and 3 are dropped rather than merged.
    EXPECT_EQ(t.count(), 1);
    EXPECT_EQ(t.get(4), 4);
}

TEST(OPERATORTEST, Strings)
{
    SSTR s;
    SJUDGE j;
    stringop(s, nullptr, 0, &j);
    EXPECT_EQ(j.value, 1); // a missing text equals the empty text
    stringop(s, "abc", 20, &j);
    EXPECT_EQ(s, "abc");
    stringop(s, "de", 21, &j);
    EXPECT_EQ(s, "abcde");
    stringop(s, "f", 26, &j);
    // Operator 26 appends as a new line. The break is only put between texts, which is why the
    // empty string below becomes "x" without a leading one.
    EXPECT_EQ(s, "abcde\nf");
    SSTR e;
    stringop(e, "x", 26, &j);
    EXPECT_EQ(e, "x");
    stringop(s, "zz", 1, &j);
    EXPECT_EQ(j.value, 1);
    stringop(s, "zz", 22, &j);
    // 22 has no meaning for text and leaves it unchanged.
    EXPECT_EQ(s, "abcde\nf");
}

namespace {

// The table is copied for the same reason as in the set and table helpers: condop() can change its
// first operand.
int condjudge(SCOND a, const SSRCSHORTARRAY &b, int op)
{
    SJUDGE j;
    condop(a, b, op, &j);
    return j.value;
}

SCOND conds(std::initializer_list<SSRCSHORT> pairs)
{
    SCOND c;
    for (const SSRCSHORT &p : pairs)
        c.set(p.key, p.value);
    return c;
}

} // namespace

TEST(OPERATORTEST, ConditionTables)
{
    SCOND two = conds({{1, 2}});
    SSRCSHORTARRAY three{{1, 3}}, alsotwo{{1, 2}}, other{{2, 1}};
    EXPECT_EQ(condjudge(two, three, 3), 1); // the operand would raise the stored level
    EXPECT_EQ(condjudge(two, three, 2), 0);
    EXPECT_EQ(condjudge(two, three, 0), 0);
    EXPECT_EQ(condjudge(two, alsotwo, 0), 1);
    // The other way round the stored level would raise the operand's.
    SCOND higher = conds({{1, 3}});
    EXPECT_EQ(condjudge(higher, alsotwo, 2), 1);
    EXPECT_EQ(condjudge(higher, alsotwo, 3), 0);
    EXPECT_EQ(condjudge(higher, alsotwo, 0), 0);
    EXPECT_EQ(condjudge(two, other, 7), 0); // passed on to the table operators
    EXPECT_EQ(condjudge(two, alsotwo, 7), 1);
    SCOND a = two;
    condop(a, SSRCSHORTARRAY{{1, 3}, {2, 1}}, 21, nullptr);
    // Operator 21 takes the higher level instead of adding: 2 with 3 gives 3, not 5.
    EXPECT_EQ(a.get(1), 3);
    EXPECT_EQ(a.get(2), 1);
    condop(a, SSRCSHORTARRAY{{1, 1}, {2, 1}}, 22, nullptr);
    // Operator 22 does subtract: 3 - 1 leaves 2, while key 2 falls from 1 to 0 and its entry is
    // removed.
    EXPECT_EQ(a.get(1), 2);
    EXPECT_EQ(a.indexof(2), -1);
    condop(a, other, 20, nullptr);
    EXPECT_EQ(a.get(1), 0);
    EXPECT_EQ(a.get(2), 1);
}

// setvalue() returns whether the list changed, so writing the same value twice gives false the
// second time. Negative keys are refused, and -1 is the mark of a free slot.
TEST(OPERATORTEST, KeyValueListSetValue)
{
    SSRCVALARRAY list;
    EXPECT_FALSE(list.setvalue(-1, 5));
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.setvalue(3, 5));
    EXPECT_FALSE(list.setvalue(3, 5));
    // -70000 does not fit in 16 bits, so this also checks that the values here are wider than
    // that.
    EXPECT_TRUE(list.setvalue(3, -70000));
    EXPECT_EQ(list.valueof(3), -70000);
    list.items[0].key = -1; // a free slot is taken before a new one
    EXPECT_TRUE(list.setvalue(8, 1));
    // The count stays at 1 because key 8 went into the freed slot instead of a second one.
    EXPECT_EQ(list.count(), 1);
}
