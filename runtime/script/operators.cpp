/*
 * Carries out the numbered operators of event code on integers, id sets, tables, conditions and
 * strings. The types share one numbering: numbers below 20 compare, and those from 20 on assign.
 * The integer functions return their result, while the others change A in place or fold a
 * comparison into the judge. An operator that a set, table or string does not handle leaves both A
 * and the judge as they were.
 */
#include "runtime/script/operators.h"

#include <cmath>
#include <limits>

#include "core/base/report.h"
#include "runtime/rules/conditions.h"

int64_t divide64(int64_t a, int64_t b)
{
    if (b == 0)
        return 0;
    if (b == -1)
        return int64_t(0 - uint64_t(a)); // wraps for the most negative value instead of trapping
    return a / b;
}

int64_t remainder64(int64_t a, int64_t b)
{
    // Any remainder by -1 is 0. Returning it directly avoids the most negative value % -1, whose
    // quotient does not fit in 64 bits.
    if (b == 0 || b == -1)
        return 0;
    return a % b;
}

namespace {

// A floating-point result as a 64-bit integer: clamped into the range first, NaN gives 0.
int64_t realtoint64(double x)
{
    if (std::isnan(x))
        return 0;
    // As a double this literal rounds up to 2 to the 63rd, so >= catches every value too large for
    // the cast, which would be undefined.
    if (x >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (x <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return int64_t(x);
}

} // namespace

int64_t power64(int64_t a, int64_t b)
{
    double r = std::pow(double(a), double(b));
    if (std::isnan(r))
        return 0;
    // The limit lies well inside 64 bits, so the cast is defined even for an infinite result. 10
    // to the 20th gives 1e16, and 2 to the -1 truncates from 0.5 to 0.
    if (r > 1e16)
        r = 1e16;
    if (r < -1e16)
        r = -1e16;
    return int64_t(r);
}

int judgeint(int64_t a, int64_t b, int op)
{
    switch (op) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a > b;
    case 3: return a < b;
    case 4: return a >= b;
    case 5: return a <= b;
    case 6:
        if (b == 0) {
            report(JUDGEDIVZERO, RUNTIMEERROR);
            return 0;
        }
        // True when a is not a multiple of b: 7 and 3 give 1, 6 and 3 give 0.
        return remainder64(a, b) != 0;
    case 7: return (a & b) != 0;
    case 8: return (a | b) != 0;
    case 9: return (a & b) == 0;
    case 10: return (a | b) == 0;
    case 11: return (a ^ b) != 0;
    // Tests that a has all bits of b; the next case tests the reverse. For a = 6 and b = 2 this
    // gives 1 and the next gives 0.
    case 12: return (a & b) == b;
    case 13: return (a & b) == a;
    default: return 0;
    }
}

int64_t assignint(int64_t a, int64_t b, int op)
{
    // Sums, differences and products are worked out unsigned, because signed overflow is undefined
    // while unsigned arithmetic wraps.
    auto wrap = [](uint64_t v) { return int64_t(v); };
    switch (op) {
    case 20: return b;
    case 21: return wrap(uint64_t(a) + uint64_t(b));
    case 22: return wrap(uint64_t(a) - uint64_t(b));
    case 23: return a > b ? a : b;
    case 24: return a < b ? a : b;
    case 25:
    case 29:
    case 30:
        if (b == 0) {
            report(ASSIGNDIVZERO, RUNTIMEERROR);
            return -1;
        }
        if (op == 25)
            return remainder64(a, b);
        if (op == 29)
            return divide64(a, b);
        // Adds one to the truncated quotient when a remainder is left: 7 by 3 gives 3, 6 by 3
        // gives 2.
        return wrap(uint64_t(divide64(a, b)) + (remainder64(a, b) != 0 ? 1 : 0));
    case 26: return wrap(uint64_t(a) * uint64_t(b));
    // b is a percentage of a, rounded down here and up in the next case: 50 percent of 15 gives 7
    // and 8. Working in doubles keeps the product from overflowing.
    case 27: return realtoint64(std::floor(double(a) * double(b) / 100.0));
    case 28: return realtoint64(std::ceil(double(a) * double(b) / 100.0));
    case 31: return a & b;
    case 32: return a | b;
    case 33: return a & ~b;
    case 34: return a | ~b;
    case 35: return a ^ b;
    case 36: return power64(a, b);
    default: return b;
    }
}

namespace {

bool holds(const SINDEXARRAY &a, const SINDEXARRAY &b) { return a.containsall(b); }

} // namespace

void setop(SINDEXARRAY &A, const SINDEXARRAY &B, int op, SJUDGE *judge)
{
    // Without a judge the comparisons have no effect, but the assignments still work.
    auto fold = [judge](int64_t v) {
        if (judge)
            judge->apply(v);
    };
    switch (op) {
    // Sets are equal when each contains the other; order does not matter.
    case 0: fold(holds(A, B) && holds(B, A)); break;
    case 1: fold(!(holds(A, B) && holds(B, A))); break;
    case 2: fold(holds(A, B) && !holds(B, A)); break;
    case 3: fold(holds(B, A) && !holds(A, B)); break;
    case 4:
    case 12: fold(holds(A, B)); break;
    case 5:
    case 13: fold(holds(B, A)); break;
    case 7: fold(A.containsany(B)); break;
    case 8: fold(int64_t(A.count()) + B.count() != 0); break;
    case 9: fold(!A.containsany(B)); break;
    case 10: fold(A.count() == 0 && B.count() == 0); break;
    case 20: A.copyfrom(B); break;
    case 21: A.addall(B); break;
    case 22: A.removeall(B); break;
    case 32: A.addset(B); break;
    case 35: A.toggleall(B); break;
    default: break;
    }
}

namespace {

// No key of a holds a value above b's value for it (b's missing keys count 0).
bool within(const SSRCSHORTARRAY &a, const SSRCSHORTARRAY &b)
{
    // Slots with a negative key are skipped. With b holding 5 for key 1, a value of 3 there
    // passes, while a value of 1 under a key b lacks fails against 0.
    for (const SSRCSHORT &p : a.slots())
        if (p.key >= 0 && p.value > b.get(p.key))
            return false;
    return true;
}

bool nonzeroshared(const SSRCSHORTARRAY &a, const SSRCSHORTARRAY &b)
{
    for (const SSRCSHORT &p : a.slots())
        if (p.key >= 0 && b.get(p.key) != 0)
            return true;
    return false;
}

} // namespace

void tableop(SSRCSHORTARRAY &A, const SSRCSHORTARRAY &B, int op, SJUDGE *judge)
{
    auto fold = [judge](int64_t v) {
        if (judge)
            judge->apply(v);
    };
    switch (op) {
    case 0: fold(within(A, B) && within(B, A)); break;
    case 1: fold(!within(A, B) && !within(B, A)); break;
    case 2:
    case 4:
    case 12: fold(within(B, A)); break;
    case 3:
    case 5:
    case 13: fold(within(A, B)); break;
    case 7: fold(nonzeroshared(A, B)); break;
    case 9: fold(!nonzeroshared(A, B)); break;
    case 20: A.copy(B); break;
    case 21:
        A.addtable(B, SSRCSHORTARRAY::LIMIT, -SSRCSHORTARRAY::LIMIT, true);
        A.compact();
        break;
    case 22:
        // Subtraction adds the negated table, so it keeps to the same limits as addition.
        A.addtable(B.negated(), SSRCSHORTARRAY::LIMIT, -SSRCSHORTARRAY::LIMIT, true);
        A.compact();
        break;
    default: break;
    }
}

void condop(SCOND &A, const SSRCSHORTARRAY &B, int op, SJUDGE *judge)
{
    auto fold = [judge](int64_t v) {
        if (judge)
            judge->apply(v);
    };
    // testadd takes conditions as its first operand, so B is copied into one to allow the test in
    // both directions.
    SCOND b;
    b.copy(B);
    switch (op) {
    case 0: fold(!testadd(A, B) && !testadd(b, A)); break;
    case 2: fold(testadd(b, A)); break;
    case 3: fold(testadd(A, B)); break;
    case 20: A.copy(B); break;
    case 21:
        addconds(A, B, 1);
        A.compact();
        break;
    case 22:
        addconds(A, B.negated(), 1);
        A.compact();
        break;
    // The remaining operators treat the conditions as a plain table.
    default: tableop(A, B, op, judge); break;
    }
}

void stringop(SSTR &A, const char *B, int op, SJUDGE *judge)
{
    if (!B)
        B = "";
    switch (op) {
    case 0:
        if (judge)
            judge->apply(A == B);
        break;
    case 1:
        if (judge)
            judge->apply(!(A == B));
        break;
    case 20: A = B; break;
    case 21: A += B; break;
    case 26:
        // Joins as lines: "a" and "b" become two lines, while an empty A takes B without a leading
        // line break.
        if (A.notempty())
            A += "\n";
        A += B;
        break;
    default: break;
    }
}
