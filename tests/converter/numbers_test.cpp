// Number syntax, integer and limit parsers, bounded values and the arithmetic evaluator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "converter/numbers.h"
#include "core/base/report.h"

namespace {

using V = std::vector<std::string>;

struct CHECKCASE {
    const char *text;
    bool ok;
};

class CheckNumber : public ::testing::TestWithParam<CHECKCASE> {};

TEST_P(CheckNumber, Syntax)
{
    REPORTCAPTURE capture;
    // With a null context a refused text is not reported, so the rows expecting false also pass
    // the check for no reports below.
    EXPECT_EQ(checknumber(GetParam().text, nullptr), GetParam().ok) << GetParam().text;
    EXPECT_TRUE(capture.reports.empty());
}

// Only the form is judged: a lone sign, a lone period and the empty text pass although they hold
// no digit. A sign goes with decimal digits only, so "-0x1F" fails where "0x1F" passes, and the
// full-width "１" is no digit.
INSTANTIATE_TEST_SUITE_P(Table, CheckNumber,
                         ::testing::Values(CHECKCASE{"+5", true}, CHECKCASE{"-12", true}, CHECKCASE{"0x1F", true},
                                           CHECKCASE{"0b101", true}, CHECKCASE{"1.5", true}, CHECKCASE{".", true},
                                           CHECKCASE{"+", true}, CHECKCASE{"-", true}, CHECKCASE{"", true},
                                           CHECKCASE{"-0x1F", false}, CHECKCASE{"0b102", false},
                                           CHECKCASE{"5 ", false}, CHECKCASE{"1.2.3", false},
                                           CHECKCASE{"abc", false}, CHECKCASE{"１", false},
                                           // The digits of a base start right behind its prefix.
                                           CHECKCASE{"0xG1", false}, CHECKCASE{"0b21", false},
                                           // Only a lower-case prefix at the very start names a base.
                                           CHECKCASE{"0X1F", false}, CHECKCASE{"0B101", false},
                                           CHECKCASE{"+0x1F", false}, CHECKCASE{"+0b1", false}));

TEST(Numbers, CheckNumberReports)
{
    REPORTCAPTURE capture;
    // Null is an error here, while the empty text passes the check.
    EXPECT_FALSE(checknumber(nullptr, "ctx"));
    EXPECT_FALSE(checknumber("1.2.3", "ctx"));
    EXPECT_FALSE(checknumber("5 ", "ctx"));
    // A second period has a message of its own, other wrong characters share the general one. The
    // parentheses around V{...} are needed, because the macro would otherwise split its arguments
    // at the commas inside the braces.
    EXPECT_EQ(capture.texts(), (V{"ctx：NULLです。", "ctx：「1.2.3」ピリオドが余分に含まれています。",
                                  "ctx：非数値「5 」が指定されています。"}));
    for (const auto &r : capture.reports)
        EXPECT_EQ(r.caption, "エラー");
}

struct INTCASE {
    const char *text;
    int32_t expected;
};

class ParseInt : public ::testing::TestWithParam<INTCASE> {};

TEST_P(ParseInt, WithDefaultSeven)
{
    REPORTCAPTURE capture;
    // A default of 7 shows where the default is used: "+" gives 7 and "-" gives -7, so the sign is
    // applied to it, but a bare "0x" or "0b" gives 0.
    EXPECT_EQ(parseint(GetParam().text, 7, "c"), GetParam().expected) << (GetParam().text ? GetParam().text : "null");
    EXPECT_TRUE(capture.reports.empty());
}

// Hexadecimal digits fill the 32 bits as a pattern, so "0xFFFFFFFF" is -1 and not out of range.
// The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit an
// int. In "0b1.1" the period counts as a set bit, giving binary 111, which is 7.
INSTANTIATE_TEST_SUITE_P(Table, ParseInt,
                         ::testing::Values(INTCASE{"12", 12}, INTCASE{"", 7}, INTCASE{nullptr, 7}, INTCASE{"+", 7},
                                           INTCASE{"-", -7}, INTCASE{"0x10", 16}, INTCASE{"0b101", 5},
                                           INTCASE{"1.9", 1}, INTCASE{"-1.9", -1}, INTCASE{"0xFFFFFFFF", -1},
                                           INTCASE{"2147483647", 2147483647},
                                           INTCASE{"-2147483648", -2147483647 - 1}, INTCASE{"0x", 0},
                                           INTCASE{"0b", 0}, INTCASE{"+5", 5},
                                           // Every hexadecimal digit, in either case.
                                           INTCASE{"0x19", 25}, INTCASE{"0xab", 171}, INTCASE{"0xAB", 171},
                                           INTCASE{"0xcdef", 0xCDEF}, INTCASE{"0xCDEF", 0xCDEF},
                                           // Hexadecimal digits end at the period; every binary
                                           // character but "0" sets its bit.
                                           INTCASE{"0x1.8", 1}, INTCASE{"0b1.1", 7}));

TEST(Numbers, ParseIntReportsBadAndOutOfRange)
{
    REPORTCAPTURE capture;
    EXPECT_EQ(parseint("5 ", 3, "ctx"), 3);
    EXPECT_EQ(parseint("1.2.3", 3, "ctx"), 3);
    // One above the largest 32-bit value: a decimal number that does not fit gives the default and
    // is neither wrapped nor held at the limit.
    EXPECT_EQ(parseint("2147483648", 3, "ctx"), 3);
    EXPECT_EQ(parseint("-99999999999999999999999", 3, "ctx"), 3);
    // The same text without a context gives the default silently, which is why five calls leave
    // only four messages.
    EXPECT_EQ(parseint("2147483648", 3, nullptr), 3);
    EXPECT_EQ(capture.texts(), (V{"ctx：非数値「5 」が指定されています。",
                                  "ctx：「1.2.3」ピリオドが余分に含まれています。",
                                  "ctx：範囲外の数値「2147483648」が指定されています。",
                                  "ctx：範囲外の数値「-99999999999999999999999」が指定されています。"}));
}

TEST(Numbers, ParseInt64)
{
    REPORTCAPTURE capture;
    // Sixteen hexadecimal digits may fill the 64 bits, and both ends of the decimal range are
    // accepted as they are.
    EXPECT_EQ(parseint64("0x7FFFFFFFFFFFFFFF", 0, "c"), INT64_MAX);
    EXPECT_EQ(parseint64("-9223372036854775808", 0, "c"), INT64_MIN);
    EXPECT_EQ(parseint64("9223372036854775807", 0, "c"), INT64_MAX);
    EXPECT_EQ(parseint64("-", 5, "c"), -5);
    // The text has 71 binary digits, seventy ones and a zero. The leading ones are shifted out,
    // leaving 63 ones and a zero, which read as a signed number is -2.
    EXPECT_EQ(parseint64(("0b" + std::string(70, '1') + "0").c_str(), 0, "c"), int64_t(-2)); // only the last 64 digits count
    EXPECT_TRUE(capture.reports.empty());
    // One above INT64_MAX gives the default and a report, as the 32-bit parser does beyond its own
    // range.
    EXPECT_EQ(parseint64("9223372036854775808", 4, "c"), 4);
    EXPECT_EQ(capture.reports.size(), 1u);
    // The hexadecimal reader takes the digits behind the prefix and stops at the first other
    // character: "ff" is 255 and the "Z" ends it.
    EXPECT_EQ(parsehex64("ffZ"), 255u);
    EXPECT_EQ(parsehex64("09aAfF"), 0x09AAFFu);
    EXPECT_EQ(parsebinary64("1x1"), 7u); // every character but "0" sets its bit
}

// The 64-bit conversions of the number table, with the default 3.
TEST(Numbers, ParseInt64Forms)
{
    // The results match those parseint gives for the same forms, so both widths must be changed
    // together.
    REPORTCAPTURE capture;
    EXPECT_EQ(parseint64(nullptr, 3, "c"), 3);
    EXPECT_EQ(parseint64("", 3, "c"), 3);
    EXPECT_EQ(parseint64("+", 3, "c"), 3);
    // The sign is applied to the default: minus 3.
    EXPECT_EQ(parseint64("-", 3, "c"), -3);
    EXPECT_EQ(parseint64("0x10", 3, "c"), 16);
    EXPECT_EQ(parseint64("0b101", 3, "c"), 5);
    EXPECT_EQ(parseint64("12", 3, "c"), 12);
    EXPECT_EQ(parseint64("1.9", 3, "c"), 1);
    EXPECT_EQ(parseint64("-1.9", 3, "c"), -1);
    EXPECT_EQ(parseint64("0x1.8", 3, "c"), 1);
    EXPECT_EQ(parseint64("0b1.1", 3, "c"), 7);
    EXPECT_TRUE(capture.reports.empty());
    // The trailing blank makes the text no number, so the default comes back, this time with a
    // report.
    EXPECT_EQ(parseint64("5 ", 3, "ctx"), 3);
    EXPECT_EQ(capture.texts(), V{"ctx：非数値「5 」が指定されています。"});
}

TEST(Numbers, ParseLimit)
{
    REPORTCAPTURE capture;
    // The word "inf" lies one beyond "max", 10000 against 9999, and a minus sign mirrors both.
    // Callers can so tell "no limit" from the highest limit.
    EXPECT_EQ(parselimit("inf", 0, "c"), 10000);
    EXPECT_EQ(parselimit("+inf", 0, "c"), 10000);
    EXPECT_EQ(parselimit("-inf", 0, "c"), -10000);
    EXPECT_EQ(parselimit("max", 0, "c"), 9999);
    EXPECT_EQ(parselimit("+max", 0, "c"), 9999);
    EXPECT_EQ(parselimit("-max", 0, "c"), -9999);
    EXPECT_EQ(parselimit("42", 0, "c"), 42);
    EXPECT_TRUE(capture.reports.empty());
    // A text that is none of the words is read as a number, so a bad one gives the default and the
    // usual report.
    EXPECT_EQ(parselimit("abc", 6, "ctx"), 6);
    EXPECT_EQ(capture.texts(), V{"ctx：非数値「abc」が指定されています。"});
}

// The value is multiplied by scale before it is held against the bounds; expected is the result
// after that.
struct BOUNDEDCASE {
    const char *text;
    int32_t scale;
    int32_t expected;
    const char *report; // null: none
};

class ParseBounded : public ::testing::TestWithParam<BOUNDEDCASE> {};

TEST_P(ParseBounded, MaxHundredMinZero)
{
    const BOUNDEDCASE &c = GetParam();
    REPORTCAPTURE capture;
    // The arguments behind the text are the maximum, the minimum and the default, in that order:
    // 100, 0 and 50.
    EXPECT_EQ(parsebounded(c.text, 100, 0, 50, c.scale, "ctx"), c.expected) << c.text;
    // Comparing the whole list also demands that there is exactly one report.
    if (c.report)
        EXPECT_EQ(capture.texts(), V{c.report});
    else
        EXPECT_TRUE(capture.reports.empty());
}

// "inf" and "-inf" give one beyond the bounds, 101 and -1. At scale 1 the plain numbers 101 and -1
// mean the same and pass without a report, while 102 and -2 are reported and held at the bound.
// With scale 600, "0.25" becomes 150 and is held at 100, and "0.1" becomes 60. The default 50
// stands for the empty text and for "0/0", but "+" and "abc" give 0 at scale 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseBounded,
    ::testing::Values(BOUNDEDCASE{"", 1, 50, nullptr}, BOUNDEDCASE{"inf", 1, 101, nullptr},
                      BOUNDEDCASE{"-inf", 1, -1, nullptr}, BOUNDEDCASE{"max", 1, 100, nullptr},
                      BOUNDEDCASE{"min", 1, 0, nullptr}, BOUNDEDCASE{"-max", 1, 0, nullptr},
                      BOUNDEDCASE{"-1", 1, -1, nullptr}, BOUNDEDCASE{"101", 1, 101, nullptr},
                      BOUNDEDCASE{"+max", 1, 100, nullptr}, BOUNDEDCASE{"+inf", 1, 101, nullptr},
                      BOUNDEDCASE{"100", 1, 100, nullptr}, BOUNDEDCASE{"0", 1, 0, nullptr},
                      BOUNDEDCASE{"102", 1, 100, "ctx：上限「100」を超える値「102」が指定されています。"},
                      BOUNDEDCASE{"-2", 1, 0, "ctx：下限「0」に満たない値「-2」が指定されています。"},
                      BOUNDEDCASE{"150", 1, 100, "ctx：上限「100」を超える値「150」が指定されています。"},
                      BOUNDEDCASE{"-5", 1, 0, "ctx：下限「0」に満たない値「-5」が指定されています。"},
                      // Too large for 32 bits: reported against the bound, never wrapped.
                      BOUNDEDCASE{"4294967396", 1, 100, "ctx：上限「100」を超える値「4294967396」が指定されています。"},
                      BOUNDEDCASE{"0.25", 600, 100, "ctx：上限「100」を超える値「150」が指定されています。"},
                      BOUNDEDCASE{"0.1", 600, 60, nullptr},
                      // The words stand for the bounds themselves, whatever the scale.
                      BOUNDEDCASE{"max", 600, 100, nullptr}, BOUNDEDCASE{"min", 600, 0, nullptr},
                      BOUNDEDCASE{"inf", 600, 101, nullptr}, BOUNDEDCASE{"-inf", 600, -1, nullptr},
                      BOUNDEDCASE{"1/0", 600, 100,
                                  "ctx：上限「100」を超える値「9223372036854775807」が指定されています。"},
                      BOUNDEDCASE{"0/0", 600, 50, "ctx：範囲外の数値「0/0」が指定されています。"},
                      // Scale 1 reads the text as parseint with the default 0 would.
                      BOUNDEDCASE{"0x10", 1, 16, nullptr}, BOUNDEDCASE{"0b101", 1, 5, nullptr},
                      BOUNDEDCASE{"+", 1, 0, nullptr}, BOUNDEDCASE{"-", 1, 0, nullptr}, BOUNDEDCASE{"1.9", 1, 1, nullptr},
                      BOUNDEDCASE{"abc", 1, 0, "ctx：非数値「abc」が指定されています。"},
                      // 2^62 times 2 is 2^63, just past the 64-bit range: it saturates at the top.
                      BOUNDEDCASE{"4611686018427387904", 2, 100,
                                  "ctx：上限「100」を超える値「9223372036854775807」が指定されています。"}));

TEST(Numbers, AbsentTextsGiveTheDefault)
{
    REPORTCAPTURE capture;
    // Null counts as a value not given: the default comes back unscaled and unreported, though
    // checknumber reports a null.
    EXPECT_EQ(parsebounded(nullptr, 100, 0, 50, 1, "ctx"), 50);
    EXPECT_EQ(parsebounded(nullptr, 100, 0, 50, 600, "ctx"), 50);
    EXPECT_DOUBLE_EQ(parseboundedreal(nullptr, 10, 0, 3, "ctx"), 3);
    // The evaluator takes no default, so a missing expression is 0.
    EXPECT_DOUBLE_EQ(evalarith(nullptr, "ctx"), 0);
    EXPECT_TRUE(capture.reports.empty());
}

TEST(Numbers, ParseBoundedScaled)
{
    REPORTCAPTURE capture;
    // The bound applies to the scaled value: 0.25 times 600 is 150, well below 600.
    EXPECT_EQ(parsebounded("0.25", 600, 0, 0, 600, "ctx"), 150);
    EXPECT_EQ(parsebounded("1/3", 600, 0, 0, 600, "ctx"), 200); // truncated
    // The word is not multiplied: it is the maximum plus one, 601.
    EXPECT_EQ(parsebounded("inf", 600, 0, 0, 600, "ctx"), 601);
    EXPECT_TRUE(capture.reports.empty());
}

TEST(Numbers, ParseScaledOutOfRange)
{
    REPORTCAPTURE capture;
    // With a scale other than 1 the text is evaluated as arithmetic and then multiplied: 0.5 times
    // 600 is 300.
    EXPECT_EQ(parsescaled("0.5", 600, "c"), 300);
    EXPECT_EQ(parsescaled("12", 1, "c"), 12);
    // Scale 1 is parseint with the default 0: its own number forms, no arithmetic.
    EXPECT_EQ(parsescaled("0x10", 1, "c"), 16);
    EXPECT_EQ(parsescaled("", 1, "c"), 0);
    EXPECT_EQ(parsescaled("+", 1, "c"), 0);
    // The ends of the 32-bit range are in it.
    EXPECT_EQ(parsescaled("1073741823.5", 2, "c"), INT32_MAX);
    // Minus 1073741824 times 2 is exactly the lowest 32-bit value, so it is neither reported nor
    // changed.
    EXPECT_EQ(parsescaled("-1073741824", 2, "c"), INT32_MIN);
    EXPECT_TRUE(capture.reports.empty());
    // At scale 1 there is no evaluator to add the two, so the "+" inside makes the text no number
    // and the result 0.
    EXPECT_EQ(parsescaled("2+3", 1, "ctx"), 0);
    EXPECT_EQ(capture.texts(), V{"ctx：非数値「2+3」が指定されています。"});
    // The capture gathers reports until it is cleared, and without this the next comparison would
    // also see the message just checked.
    capture.clear();
    // A finite product beyond 32 bits is reported and held at the end of the range.
    EXPECT_EQ(parsescaled("3000000", 1000, "ctx"), INT32_MAX);
    // The product is 3000000000, above 2147483647, yet the message quotes the text as written and
    // not the product.
    EXPECT_EQ(capture.texts(), V{"ctx：範囲外の数値「3000000」が指定されています。"});
    capture.clear();
    EXPECT_EQ(parsescaled("1/0", 600, "ctx"), INT32_MAX);
    EXPECT_EQ(parsescaled("-1/0", 600, "ctx"), INT32_MIN);
    // 0/0 is not a number and has no side of the range to be held at, so it becomes 0, while the
    // infinities above go to the end that matches their sign.
    EXPECT_EQ(parsescaled("0/0", 600, "ctx"), 0);
    EXPECT_EQ(parsescaled("10^20", 600, "ctx"), INT32_MAX);
    EXPECT_EQ(capture.texts(), (V{"ctx：範囲外の数値「1/0」が指定されています。",
                                  "ctx：範囲外の数値「-1/0」が指定されています。",
                                  "ctx：範囲外の数値「0/0」が指定されています。",
                                  "ctx：範囲外の数値「10^20」が指定されています。"}));
}

TEST(Numbers, ParseBoundedRealAndAtLeast)
{
    REPORTCAPTURE capture;
    EXPECT_DOUBLE_EQ(parseboundedreal("", 10, 0, 3, "ctx"), 3);
    // As with whole numbers, "inf" is the maximum plus one, here 11, and "-inf" the minimum minus
    // one.
    EXPECT_DOUBLE_EQ(parseboundedreal("inf", 10, 0, 3, "ctx"), 11);
    EXPECT_DOUBLE_EQ(parseboundedreal("-inf", 10, 0, 3, "ctx"), -1);
    EXPECT_DOUBLE_EQ(parseboundedreal("2.5", 10, 0, 3, "ctx"), 2.5);
    EXPECT_DOUBLE_EQ(parseboundedreal("10", 10, 0, 3, "ctx"), 10);
    EXPECT_DOUBLE_EQ(parseboundedreal("0", 10, 0, 3, "ctx"), 0);
    EXPECT_DOUBLE_EQ(parseboundedreal("max", 10, 0, 3, "ctx"), 10);
    EXPECT_DOUBLE_EQ(parseboundedreal("+max", 10, 0, 3, "ctx"), 10);
    EXPECT_DOUBLE_EQ(parseboundedreal("min", 10, 0, 3, "ctx"), 0);
    EXPECT_DOUBLE_EQ(parseboundedreal("-max", 10, 0, 3, "ctx"), 0);
    EXPECT_DOUBLE_EQ(parseboundedreal("+inf", 10, 0, 3, "ctx"), 11);
    // The lower bound itself is allowed.
    EXPECT_DOUBLE_EQ(parseatleast("1.0", 1.0, "ctx"), 1.0);
    EXPECT_TRUE(capture.reports.empty());
    // This differs from parsebounded at scale 1, where a plain maximum plus one passes: here only
    // the word may give 11, and the number 11 is reported and held at 10.
    EXPECT_DOUBLE_EQ(parseboundedreal("11", 10, 0, 3, "ctx"), 10); // max + 1 computed is out of range
    EXPECT_DOUBLE_EQ(parseboundedreal("-0.5", 10, 0, 3, "ctx"), 0);
    // A result that is not a number cannot be compared with the bounds, so the default 3 is used.
    EXPECT_DOUBLE_EQ(parseboundedreal("0/0", 10, 0, 3, "ctx"), 3);
    EXPECT_DOUBLE_EQ(parseatleast("0.5", 1.0, "ctx"), 1.0);
    // The empty text evaluates to 0, which is above the minimum of -1, so it stands without a
    // report. With a positive minimum the same 0 would lie below the bound.
    EXPECT_DOUBLE_EQ(parseatleast("", -1.0, "ctx"), 0.0);
    // Infinity is above the minimum but still refused, and the minimum is returned in its place.
    EXPECT_DOUBLE_EQ(parseatleast("1/0", 2.0, "ctx"), 2.0);
    // Six calls give five messages, as the empty text gives none. Values are printed with six
    // decimals; parseboundedreal prints its bounds as whole numbers, parseatleast prints its bound
    // with decimals too.
    EXPECT_EQ(capture.texts(), (V{"ctx：上限「10」を超える値「11.000000」が指定されています。",
                                  "ctx：下限「0」に満たない値「-0.500000」が指定されています。",
                                  "ctx：範囲外の数値「0/0」が指定されています。",
                                  "ctx：下限「1.000000」に満たない値「0.500000」が指定されています。",
                                  "ctx：範囲外の数値「1/0」が指定されています。"}));
}

struct ARITHCASE {
    const char *text;
    double expected;
};

class EvalArith : public ::testing::TestWithParam<ARITHCASE> {};

TEST_P(EvalArith, Value)
{
    REPORTCAPTURE capture;
    // The tolerance is for the logarithm row: 2.718281828459045 is only close to e, so its
    // logarithm need not be exactly 1.
    EXPECT_NEAR(evalarith(GetParam().text, "c"), GetParam().expected, 1e-12) << GetParam().text;
    EXPECT_TRUE(capture.reports.empty());
}

// Operators of equal rank work from the left, powers included: "2^3^2" is 8 squared, 64, and not 2
// to the 9th. The power binds before the product, so "2*3^2" is 18. Base prefixes are not known
// here, and "0x10" gives 0 without a report. Text behind a closed bracket is passed over, as in
// "(2)junk", and a blank behind an operator is allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, EvalArith,
    ::testing::Values(ARITHCASE{"2*3^2", 18}, ARITHCASE{"10-2-3", 5}, ARITHCASE{"(1+2)*3", 9},
                      ARITHCASE{"log(1)", 0}, ARITHCASE{"-5", -5}, ARITHCASE{"", 0}, ARITHCASE{"2^3^2", 64},
                      ARITHCASE{"1-2+3", 2}, ARITHCASE{"1+2-3", 0}, ARITHCASE{"8/2/2", 2}, ARITHCASE{"1.5", 1.5},
                      ARITHCASE{"0x10", 0}, ARITHCASE{"(2)junk", 2}, ARITHCASE{"1+ 2", 3},
                      ARITHCASE{"log(2.718281828459045)", 1}, ARITHCASE{"((1+1))*((2))", 4},
                      ARITHCASE{".", 0}, ARITHCASE{"0b101", 0}));

TEST(Numbers, EvalArithReports)
{
    REPORTCAPTURE capture;
    // A blank before the operator belongs to the number on its left, so "1 " is refused and counts
    // as 0, leaving 0 + 2. The rest is still evaluated.
    EXPECT_DOUBLE_EQ(evalarith("1 +2", "ctx"), 2);
    EXPECT_EQ(capture.texts(), V{"ctx：非数値「1 」が指定されています。"});
    capture.clear();
    // The missing bracket is taken as closed at the end, so the sum is still 3. The warning begins
    // with the expression itself and not with the context.
    EXPECT_DOUBLE_EQ(evalarith("(1+2", "ctx"), 3);
    EXPECT_EQ(capture.texts(), V{"(1+2：かっこの閉じ忘れがあります(1)"});
    capture.clear();
    // The bracket left open in a later piece is warned once, for the whole expression.
    EXPECT_DOUBLE_EQ(evalarith("1+(2", "ctx"), 3);
    EXPECT_EQ(capture.texts(), V{"1+(2：かっこの閉じ忘れがあります(1)"});
    capture.clear();
    // "log" only with its bracket: anything else is no number.
    EXPECT_DOUBLE_EQ(evalarith("logx", "ctx"), 0);
    EXPECT_EQ(capture.texts(), V{"ctx：非数値「logx」が指定されています。"});
    capture.clear();
    // Brackets nested as deep as 150 are followed; nesting beyond any written expression is
    // refused, not followed down the stack.
    EXPECT_DOUBLE_EQ(evalarith((std::string(150, '(') + "7" + std::string(150, ')')).c_str(), "ctx"), 7);
    EXPECT_TRUE(capture.reports.empty());
    // Past the depth limit the inner part counts as 0, and a single report covers the whole
    // expression however many brackets are left.
    EXPECT_DOUBLE_EQ(evalarith((std::string(5000, '(') + "1" + std::string(5000, ')')).c_str(), "ctx"), 0);
    EXPECT_EQ(capture.texts(), V{"ctx：式の入れ子が深すぎます。"});
    capture.clear();
    // A logarithm nests as a bracket does: refused at the same depth (what is left above the cut
    // is the logarithms of its 0).
    std::string logs;
    for (int i = 0; i < 5000; i++)
        logs += "log(";
    // The value is not checked: the logarithm of 0 is minus infinity, and the logarithm of that is
    // not a number.
    evalarith((logs + "1" + std::string(5000, ')')).c_str(), "ctx");
    EXPECT_EQ(capture.texts(), V{"ctx：式の入れ子が深すぎます。"});
    capture.clear();
    std::string deep(5000, '(');
    // Without a context, the refusal must still hold when none of the 5000 brackets is closed.
    EXPECT_DOUBLE_EQ(evalarith((deep + "1").c_str(), nullptr), 0);
    // The evaluator itself returns infinity for a division by zero; parsescaled and parsebounded
    // are the ones that turn it into a bounded value and a report.
    EXPECT_TRUE(std::isinf(evalarith("1/0", nullptr)));
}

} // namespace
