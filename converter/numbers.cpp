/*
 * Turns the number fields of definition lines into integers and reals. The plain integer readers
 * check the characters with checknumber and convert directly; the scaled and real readers go
 * through evalarith, a recursive evaluator working in double. Input that cannot be used is
 * reported under the caller's context and replaced by a default, a bound or 0, so a caller gets a
 * value in every case. A null context silences these reports, except the warning about unbalanced
 * brackets, which comes from the scanner.
 */
#include "converter/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "converter/cvreport.h"
#include "converter/lines/scanner.h"

namespace {

// Nesting deeper than this is no expression an author writes; it only guards the stack.
constexpr int MAXDEPTH = 200;

// The prefix counts only in lower case and at the very start: "-0x10" is no hexadecimal number,
// and checknumber rejects it at the x.
bool ishexprefix(const char *t) { return t[0] == '0' && t[1] == 'x'; }
bool isbinprefix(const char *t) { return t[0] == '0' && t[1] == 'b'; }

std::string realtext(double v)
{
    // Holds the longest "%f" text of a finite double: a sign, 309 digits, the point, six decimals
    // and the NUL.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

void reportrange(const char *context, const char *text)
{
    if (!context)
        return;
    cvreport(std::string(context) + "：範囲外の数値「" + text + "」が指定されています。", CAPTION_ERROR);
}

void reportupper(const char *context, const std::string &bound, const std::string &value)
{
    if (!context)
        return;
    cvreport(std::string(context) + "：上限「" + bound + "」を超える値「" + value + "」が指定されています。",
             CAPTION_ERROR);
}

void reportlower(const char *context, const std::string &bound, const std::string &value)
{
    if (!context)
        return;
    cvreport(std::string(context) + "：下限「" + bound + "」に満たない値「" + value + "」が指定されています。",
             CAPTION_ERROR);
}

// Decimal value of the leading digits with their sign (a fraction is dropped). False when the
// value does not fit 64 bits.
bool decimalvalue(const char *text, int64_t &out)
{
    const char *p = text;
    bool neg = false;
    if (*p == '-') {
        neg = true;
        p++;
    } else if (*p == '+') {
        p++;
    }
    // A negative number may have the magnitude 2^63, a positive one only 2^63 - 1, so the smallest
    // int64_t can be read too.
    const uint64_t limit = neg ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    uint64_t mag = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        unsigned d = unsigned(*p - '0');
        // Tested before multiplying, so mag stays within limit. For a positive number with mag
        // 922337203685477580, the digit 7 still passes, while 8 lowers the right side to
        // 922337203685477579 and is refused.
        if (mag > (limit - d) / 10)
            return false;
        mag = mag * 10 + d;
    }
    // Negated as unsigned, because the magnitude 2^63 has no positive int64_t.
    out = neg ? int64_t(0 - mag) : int64_t(mag);
    return true;
}

// The decimal value with its fraction, for the evaluator.
double decimalreal(const char *text)
{
    const char *p = text;
    bool neg = false;
    if (*p == '-' || *p == '+') {
        neg = *p == '-';
        p++;
    }
    double v = 0;
    // from_chars accepts no plus sign, which is why the sign is taken off first. A text without
    // digits, such as ".", passes checknumber and becomes 0 through the error branch below.
    auto r = std::from_chars(p, p + std::strlen(p), v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range)
        v = std::numeric_limits<double>::infinity();
    else if (r.ec != std::errc())
        v = 0;
    return neg ? -v : v;
}

// A real as a 64-bit integer, truncated toward zero and saturated. False for NaN and for
// values outside the 64-bit range.
bool realtoint64(double v, int64_t &out)
{
    // NaN fails every comparison below and would reach the cast, which is undefined for it. out is
    // set on failure too, so a caller can go on with the saturated value.
    if (std::isnan(v)) {
        out = 0;
        return false;
    }
    // 2^63 is exact as a double, while the largest int64_t is not and would round up to it; hence
    // >= here, but < for -2^63, which still fits.
    if (v >= 9223372036854775808.0) {
        out = std::numeric_limits<int64_t>::max();
        return false;
    }
    if (v < -9223372036854775808.0) {
        out = std::numeric_limits<int64_t>::min();
        return false;
    }
    out = int64_t(v);
    return true;
}

int32_t clamp32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Cuts t at every op outside brackets. False when there is none.
bool splitpieces(const char *t, char op, std::vector<std::string> &pieces)
{
    const char seps[2] = {op, 0};
    // The first scan decides before anything is stored: on false pieces is still empty, and
    // evaltext can try the next operator with the same vector.
    const char *end = splitfieldsquiet(t, seps, 0, nullptr, nullptr);
    if (!*end)
        return false;
    const char *start = t;
    for (;;) {
        // Empty pieces are kept: "-5" cut at '-' gives "" and "5", which evaluate to 0 - 5.
        pieces.emplace_back(start, end);
        if (!*end)
            break;
        start = end + 1;
        end = splitfieldsquiet(start, seps, 0, nullptr, nullptr);
    }
    return true;
}

// Declared ahead because evalpiece and evaltext call each other.
double evaltext(const char *t, const char *context, int depth);

double evalpiece(const std::string &piece, const char *context, int depth)
{
    return evaltext(skipchars(piece.c_str(), BLANKS), context, depth + 1);
}

// The text between an opening bracket (already passed) and its closing bracket.
std::string bracketinner(const char *t)
{
    // Inner brackets are counted by the scan, so it ends at the matching one: "1+(2*3))" gives
    // "1+(2*3)". Without a closing bracket the rest of the text is taken.
    const char *end = splitfieldsquiet(t, ")", 0, nullptr, nullptr);
    return std::string(t, end);
}

// Splits at the loosest operator first, so that it is applied last: "2+3*4" becomes "2" and "3*4",
// then 2 + 12 = 14. The pieces of one operator are combined from the left: "10-3-2" is 5 and
// "2^3^2" is 64. The order of the splits below is therefore the operator precedence.
double evaltext(const char *t, const char *context, int depth)
{
    if (!*t)
        return 0;
    // Pieces of an operator add a level just as brackets do.
    if (depth > MAXDEPTH) {
        if (context)
            cvreport(std::string(context) + "：式の入れ子が深すぎます。", CAPTION_ERROR);
        return 0;
    }
    if (depth == 0) {
        // The brackets of the whole expression, whichever piece leaves one open: warned once.
        int open = 0;
        // With an empty set no character ends the scan, so it covers the whole text and hands back
        // the depth left over. splitfields then repeats it just to give the warning.
        splitfieldsquiet(t, "", 0, nullptr, &open);
        if (open != 0)
            splitfields(t, "", 0, nullptr);
    }

    std::vector<std::string> pieces;
    if (splitpieces(t, '+', pieces)) {
        double sum = 0;
        for (auto &p : pieces)
            sum += evalpiece(p, context, depth);
        return sum;
    }
    if (splitpieces(t, '-', pieces)) {
        double v = evalpiece(pieces[0], context, depth);
        for (size_t i = 1; i < pieces.size(); i++)
            v -= evalpiece(pieces[i], context, depth);
        return v;
    }
    if (splitpieces(t, '*', pieces)) {
        double v = 1;
        for (auto &p : pieces)
            v *= evalpiece(p, context, depth);
        return v;
    }
    if (splitpieces(t, '/', pieces)) {
        // Dividing by zero gives an infinity or NaN instead of stopping; the readers below that
        // evaluate expressions deal with both.
        double v = evalpiece(pieces[0], context, depth);
        for (size_t i = 1; i < pieces.size(); i++)
            v /= evalpiece(pieces[i], context, depth);
        return v;
    }
    if (splitpieces(t, '^', pieces)) {
        double v = evalpiece(pieces[0], context, depth);
        for (size_t i = 1; i < pieces.size(); i++)
            v = std::pow(v, evalpiece(pieces[i], context, depth));
        return v;
    }
    // No operator is left outside brackets here: "(2+3)*4" was already split at '*', and this line
    // sees the piece "(2+3)". The temporary string lives until the nested call has returned.
    if (t[0] == '(')
        return evaltext(bracketinner(t + 1).c_str(), context, depth + 1);
    if (std::strncmp(t, "log(", 4) == 0)
        return std::log(evaltext(bracketinner(t + 4).c_str(), context, depth + 1));
    if (!checknumber(t, context))
        return 0;
    // A prefixed number passes the check but has no value inside an expression: "0x10" counts as 0
    // here, while parseint reads it as 16.
    if (ishexprefix(t) || isbinprefix(t))
        return 0;
    return decimalreal(t);
}

} // namespace

// Judges the characters only, not the size of the number. An empty text and a lone sign pass, so
// callers that give these a meaning of their own test for them first.
bool checknumber(const char *text, const char *context)
{
    if (!text) {
        if (context)
            cvreport(std::string(context) + "：NULLです。", CAPTION_ERROR);
        return false;
    }
    const char *p = text;
    if (*p == '-' || *p == '+')
        p++;
    int base = 10;
    if (ishexprefix(text)) {
        base = 16;
        p = text + 2;
    } else if (isbinprefix(text)) {
        base = 2;
        p = text + 2;
    }
    bool period = false;
    for (; *p; p++) {
        // Shift-JIS bytes can be negative as plain char, and isxdigit is undefined for such
        // values.
        unsigned char c = static_cast<unsigned char>(*p);
        bool digit = base == 16 ? std::isxdigit(c) != 0 : base == 2 ? (c == '0' || c == '1') : (c >= '0' && c <= '9');
        if (digit)
            continue;
        if (c == '.') {
            if (!period) {
                period = true;
                continue;
            }
            if (context)
                cvreport(std::string(context) + "：「" + text + "」ピリオドが余分に含まれています。", CAPTION_ERROR);
            return false;
        }
        if (context)
            cvreport(std::string(context) + "：非数値「" + text + "」が指定されています。", CAPTION_ERROR);
        return false;
    }
    return true;
}

uint64_t parsehex64(const char *digits)
{
    uint64_t v = 0;
    if (!digits)
        return 0;
    // Stops at the first character that is no hexadecimal digit: "1F" gives 1 * 16 + 15 = 31.
    // There is no overflow test; of more than sixteen digits the last sixteen remain.
    for (const char *p = digits;; p++) {
        unsigned d;
        if (*p >= '0' && *p <= '9')
            d = unsigned(*p - '0');
        else if (*p >= 'a' && *p <= 'f')
            d = unsigned(*p - 'a' + 10);
        else if (*p >= 'A' && *p <= 'F')
            d = unsigned(*p - 'A' + 10);
        else
            break;
        v = (v << 4) | d;
    }
    return v;
}

uint64_t parsebinary64(const char *digits)
{
    uint64_t v = 0;
    if (!digits)
        return 0;
    // Each character up to the NUL adds one bit, '0' a 0 and anything else a 1: "101" gives 5.
    for (const char *p = digits; *p; p++)
        v = (v << 1) | (*p != '0' ? 1u : 0u);
    return v;
}

int32_t parseint(const char *text, int32_t def, const char *context)
{
    if (!text || !*text || std::strcmp(text, "+") == 0)
        return def;
    // A lone minus asks for the negated default: def 5 gives -5. The unsigned subtraction avoids
    // overflow for the smallest int32_t.
    if (std::strcmp(text, "-") == 0)
        return int32_t(0u - uint32_t(def));
    if (!checknumber(text, context))
        return def;
    // Prefixed numbers are taken as bit patterns and cut to 32 bits without a range report:
    // "0xFFFFFFFF" gives -1, whereas the decimal "4294967295" is reported and gives def.
    if (ishexprefix(text))
        return int32_t(uint32_t(parsehex64(text + 2)));
    if (isbinprefix(text))
        return int32_t(uint32_t(parsebinary64(text + 2)));
    int64_t v;
    // decimalvalue leaves v unset when it fails, so it has to stand first in this condition.
    if (!decimalvalue(text, v) || v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) {
        reportrange(context, text);
        return def;
    }
    return int32_t(v);
}

int64_t parseint64(const char *text, int64_t def, const char *context)
{
    if (!text || !*text || std::strcmp(text, "+") == 0)
        return def;
    if (std::strcmp(text, "-") == 0)
        return int64_t(0 - uint64_t(def));
    if (!checknumber(text, context))
        return def;
    if (ishexprefix(text))
        return int64_t(parsehex64(text + 2));
    if (isbinprefix(text))
        return int64_t(parsebinary64(text + 2));
    int64_t v;
    // Fails only for values beyond 64 bits, so no further range test is needed.
    if (!decimalvalue(text, v)) {
        reportrange(context, text);
        return def;
    }
    return v;
}

// The words match only as a whole, and "inf" lies one beyond "max". The limits apply to the words
// alone: "20000" goes to parseint and comes back as 20000.
int32_t parselimit(const char *text, int32_t def, const char *context)
{
    if (text) {
        if (!std::strcmp(text, "inf") || !std::strcmp(text, "+inf"))
            return 10000;
        if (!std::strcmp(text, "-inf"))
            return -10000;
        if (!std::strcmp(text, "max") || !std::strcmp(text, "+max"))
            return 9999;
        if (!std::strcmp(text, "-max"))
            return -9999;
    }
    return parseint(text, def, context);
}

double evalarith(const char *text, const char *context)
{
    if (!text || !*text)
        return 0;
    std::string copy(text);
    // Depth 0 marks the whole expression, the one level at which the brackets are checked.
    return evaltext(copy.c_str(), context, 0);
}

int32_t parsescaled(const char *text, int32_t scale, const char *context)
{
    // With scale 1 no expression is evaluated: "3+4" is reported as no number and gives 0. With
    // scale 100, "1.5" gives 150 and "0.125" gives 12, the fraction being dropped after scaling.
    if (scale == 1)
        return parseint(text, 0, context);
    double v = evalarith(text, context) * scale;
    int64_t r;
    bool ok = realtoint64(v, r);
    if (!ok || r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min()) {
        reportrange(context, text ? text : "");
        // r is already saturated, or 0 for NaN, so a value that is too large ends at the nearest
        // 32-bit limit and not at a default.
        return clamp32(r);
    }
    return int32_t(r);
}

namespace {

enum class BOUNDWORD { NONE, MAX, MIN, INF, MINUSINF };

// The words that stand for a bound; a plain number (nearly every value) is told apart by its
// first character without comparing words.
BOUNDWORD boundword(const char *text)
{
    // A new word must start with one of these characters, or this test has to be widened with it.
    if (*text != 'm' && *text != 'i' && *text != '+' && *text != '-')
        return BOUNDWORD::NONE;
    if (!std::strcmp(text, "max") || !std::strcmp(text, "+max"))
        return BOUNDWORD::MAX;
    if (!std::strcmp(text, "min") || !std::strcmp(text, "-max"))
        return BOUNDWORD::MIN;
    if (!std::strcmp(text, "inf") || !std::strcmp(text, "+inf"))
        return BOUNDWORD::INF;
    if (!std::strcmp(text, "-inf"))
        return BOUNDWORD::MINUSINF;
    return BOUNDWORD::NONE;
}

} // namespace

int32_t parsebounded(const char *text, int32_t max, int32_t min, int32_t def, int32_t scale, const char *context)
{
    if (!text || !*text)
        return def;
    // One step outside each bound is a valid result and stands for "inf" and "-inf". With max 100
    // and min 0, "inf" and "101" both give 101 unreported, while "102" is reported and gives 100.
    // Held in 64 bits because max + 1 may not fit in 32.
    const int64_t hi = int64_t(max) + 1, lo = int64_t(min) - 1;
    int64_t v;
    const BOUNDWORD word = boundword(text);
    if (word == BOUNDWORD::MAX)
        v = max;
    else if (word == BOUNDWORD::MIN)
        v = min;
    else if (word == BOUNDWORD::INF)
        v = hi;
    else if (word == BOUNDWORD::MINUSINF)
        v = lo;
    else if (scale == 1) {
        // parseint with the default 0, but kept in 64 bits so that a too large value is
        // reported against the bound instead of wrapping.
        if (!std::strcmp(text, "+") || !std::strcmp(text, "-"))
            v = 0;
        else if (!checknumber(text, context))
            v = 0;
        else if (ishexprefix(text))
            v = int32_t(uint32_t(parsehex64(text + 2)));
        else if (isbinprefix(text))
            v = int32_t(uint32_t(parsebinary64(text + 2)));
        else if (!decimalvalue(text, v)) {
            // Reached for numbers beyond 64 bits, such as one of twenty nines; there is no v to
            // hold against the bounds, so def is returned.
            reportrange(context, text);
            return def;
        }
    } else {
        double d = evalarith(text, context) * scale;
        // Caught before the conversion, which would turn NaN into an ordinary 0.
        if (std::isnan(d)) {
            reportrange(context, text);
            return def;
        }
        // The result can be ignored: an infinite or huge d saturates and is then reported against
        // the bound below.
        realtoint64(d, v);
    }
    if (v > hi) {
        reportupper(context, std::to_string(max), std::to_string(v));
        v = max;
    }
    if (v < lo) {
        reportlower(context, std::to_string(min), std::to_string(v));
        v = min;
    }
    // When max is the largest int32_t, hi does not fit, and "inf" gives max itself.
    return clamp32(v);
}

int32_t parseboundedint(const char *text, int32_t max, int32_t min, int32_t def, const char *context)
{
    return parsebounded(text, max, min, def, 1, context);
}

double parseboundedreal(const char *text, int32_t max, int32_t min, int32_t def, const char *context)
{
    if (!text || !*text)
        return def;
    // The words return before the bound tests, so max + 1 can come only from "inf": with max 10,
    // "inf" gives 11, but "11" is reported and gives 10, unlike in parsebounded.
    switch (boundword(text)) {
    case BOUNDWORD::MAX: return max;
    case BOUNDWORD::MIN: return min;
    case BOUNDWORD::INF: return double(max) + 1;
    case BOUNDWORD::MINUSINF: return double(min) - 1;
    case BOUNDWORD::NONE: break;
    }
    double v = evalarith(text, context);
    if (std::isnan(v)) {
        reportrange(context, text);
        return def;
    }
    if (v > max) {
        reportupper(context, std::to_string(max), realtext(v));
        v = max;
    }
    if (v < min) {
        reportlower(context, std::to_string(min), realtext(v));
        v = min;
    }
    return v;
}

double parseatleast(const char *text, double min, const char *context)
{
    // A null or empty text evaluates to 0, so with min 1 it is reported as too low and gives 1.
    double v = evalarith(text, context);
    if (!std::isfinite(v)) {
        reportrange(context, text ? text : "");
        return min;
    }
    if (v < min) {
        reportlower(context, realtext(min), realtext(v));
        return min;
    }
    return v;
}
