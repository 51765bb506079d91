/*
 * Implements an owned, NUL-terminated Shift-JIS text and the number, prefix and field helpers
 * around it. A text may be null or empty; the two compare equal, but some operations turn one into
 * the other. Concatenation runs through append, which, like replace, cuts at SSTRMAXLENGTH on a
 * whole character by way of boundtextlength. The first such cut gives a warning, and later ones
 * are silent until rearmtextbound is called.
 */
#include "core/base/sstr.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "core/base/sjis.h"

namespace {

bool boundreported = false;

void reportboundcut()
{
    if (boundreported)
        return;
    // Set before reporting, so a cut made while the warning is being shown cannot warn again.
    boundreported = true;
    char text[160];
    std::snprintf(text, sizeof text, "文字列が上限の%zuバイトを超えました。上限までで切り詰めます。", SSTRMAXLENGTH);
    report(text, "警告");
}

std::unique_ptr<char[]> duplicate(const char *text, size_t n)
{
    // Exactly n bytes are copied and the NUL is added here, so the source range needs none of its
    // own.
    std::unique_ptr<char[]> copy(new char[n + 1]);
    std::memcpy(copy.get(), text, n);
    copy[n] = 0;
    return copy;
}

} // namespace

SSTR::SSTR(const SSTR &other) : SVOID(other)
{
    if (other.text)
        text = duplicate(other.text.get(), std::strlen(other.text.get()));
}

SSTR::SSTR(const char *source)
{
    if (source)
        text = duplicate(source, std::strlen(source));
}

SSTR::SSTR(const char *source, size_t n)
{
    // strnlen stops at a NUL or after n bytes, so source need not be terminated within those n.
    if (source)
        text = duplicate(source, strnlen(source, n));
}

SSTR::SSTR(int32_t value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    text = duplicate(digits, std::strlen(digits));
}

SSTR::SSTR(int64_t value)
{
    // The longest value, "-9223372036854775808", takes 20 characters and the NUL.
    char digits[24];
    std::snprintf(digits, sizeof digits, "%" PRId64, value);
    text = duplicate(digits, std::strlen(digits));
}

SSTR &SSTR::operator=(const SSTR &other)
{
    if (this != &other)
        *this = other.text.get();
    return *this;
}

SSTR &SSTR::operator=(const char *source)
{
    if (source && text && source == text.get())
        return *this;
    // The copy is complete before the old text is freed, so source may point into the middle of
    // this text.
    text = source ? duplicate(source, std::strlen(source)) : nullptr;
    return *this;
}

void SSTR::clear() { text.reset(); }

bool SSTR::operator==(const char *other) const
{
    bool mine = notempty();
    bool theirs = other && other[0];
    // Null and empty count as the same; strcmp is reached only when both sides hold something.
    if (!mine || !theirs)
        return mine == theirs;
    return std::strcmp(text.get(), other) == 0;
}

size_t SSTR::length() const { return text ? std::strlen(text.get()) : 0; }

size_t boundtextlength(const char *source, size_t n)
{
    if (n <= SSTRMAXLENGTH)
        return n;
    reportboundcut();
    // sjiswholeprefix looks at the byte just after the bound, which exists because n is larger.
    return sjiswholeprefix(source, SSTRMAXLENGTH);
}

void rearmtextbound() { boundreported = false; }

void SSTR::append(const char *more, size_t n)
{
    size_t have = length();
    // Appending nothing to a null text goes on, and leaves an empty text in its place.
    if (n == 0 && text)
        return;
    if (have >= SSTRMAXLENGTH && n > 0) {
        reportboundcut();
        return;
    }
    // Past the bound one byte more than fits is joined: it decides whether the last one kept
    // is a lead byte cut from its pair. more may be this text itself: it is read before it goes.
    size_t take = have + n > SSTRMAXLENGTH ? SSTRMAXLENGTH - have + 1 : n;
    std::unique_ptr<char[]> joined(new char[have + take + 1]);
    if (have)
        std::memcpy(joined.get(), text.get(), have);
    if (take)
        std::memcpy(joined.get() + have, more, take);
    joined[have + take] = 0;
    // With one byte of room left, a two-byte character is joined with both bytes, and the cut then
    // falls before its lead byte, so it drops out whole.
    joined[boundtextlength(joined.get(), have + take)] = 0;
    text = std::move(joined);
}

SSTR SSTR::operator+(const SSTR &other) const
{
    SSTR joined(*this);
    joined += other;
    return joined;
}

SSTR SSTR::operator+(const char *other) const
{
    SSTR joined(*this);
    joined += other;
    return joined;
}

SSTR SSTR::operator+(int32_t value) const { return *this + SSTR(value); }

SSTR SSTR::operator+(int64_t value) const { return *this + SSTR(value); }

SSTR &SSTR::operator+=(const SSTR &other) { return *this += other.get(); }

SSTR &SSTR::operator+=(const char *other)
{
    if (other)
        append(other, std::strlen(other));
    return *this;
}

SSTR &SSTR::operator+=(int32_t value) { return *this += SSTR(value); }

void SSTR::addchar(char c) { append(&c, 1); }

void SSTR::addmbchar(const char *source)
{
    if (!source)
        return;
    // Adds one or two bytes; at the NUL the length is 0 and no byte is added.
    append(source, (size_t)sjischarlen(source));
}

void SSTR::addsep(const char *separator)
{
    if (notempty())
        *this += separator;
}

void SSTR::addwithsep(const char *separator, const char *more)
{
    // Tested before the separator goes in, so empty parts leave no stray one: "a", "" and "b" with
    // "," give "a,b".
    if (!more || !*more)
        return;
    if (notempty())
        *this += separator;
    *this += more;
}

void addline(SSTR *target, const char *more)
{
    if (!target || !more || !*more)
        return;
    // The line feed goes in front of a further line, so the text does not end in one added here.
    if (target->notempty())
        target->addchar('\n');
    *target += more;
}

void SSTR::truncate(int n)
{
    if (n < 0 || !text)
        return;
    size_t limit = (size_t)n;
    if (std::strlen(text.get()) <= limit)
        return;
    // A limit inside a two-byte character drops all of it: "a" and one such character, cut to 2
    // bytes, keeps 1.
    size_t kept = sjiswholeprefix(text.get(), limit);
    // When no whole character fits, the text becomes null rather than empty.
    if (kept == 0)
        text.reset();
    else
        text[kept] = 0;
}

void SSTR::chop()
{
    size_t n = length();
    // Asks for one byte less; truncate takes the second byte as well when the last character has
    // two.
    if (n > 0)
        truncate((int)(n - 1));
}

SSTR SSTR::left(int n) const
{
    SSTR part(*this);
    part.truncate(n);
    return part;
}

void SSTR::replace(const char *pattern, const char *replacement, int count)
{
    // Happens before the early returns, so a null text becomes empty even if nothing is replaced.
    if (!text)
        text = duplicate("", 0);
    // The count is a signed byte: callers may pass a value from the game's data as it stands.
    count = int8_t(count);
    // After the narrowing 256 is 0 and replaces nothing, while 255 is -1; a negative count is not
    // counted down and replaces every match.
    if (count == 0 || !pattern || !*pattern)
        return;
    size_t plen = std::strlen(pattern);
    std::string out;
    const char *rest = text.get();
    bool changed = false;
    while (count != 0) {
        // Matches start only on character boundaries, so a pattern byte equal to the second half
        // of a two-byte character is passed over.
        const char *found = sjisfind(rest, pattern);
        if (!found)
            break;
        out.append(rest, (size_t)(found - rest));
        if (replacement)
            out += replacement;
        // The search resumes behind the match and does not look at the replacement: "aa" to "b"
        // turns "aaa" into "ba", and "a" to "aa" still ends.
        rest = found + plen;
        changed = true;
        if (count > 0)
            --count;
        // What is built stays in front whatever follows: once past the bound the rest is cut.
        if (out.size() > SSTRMAXLENGTH)
            break;
    }
    if (!changed)
        return;
    if (out.size() <= SSTRMAXLENGTH)
        out += rest;
    text = duplicate(out.data(), boundtextlength(out.c_str(), out.size()));
}

void SSTR::copy(const SVOID &source)
{
    // A source of another SVOID type leaves this text unchanged.
    if (const SSTR *other = dynamic_cast<const SSTR *>(&source))
        *this = *other;
}

void SSTR::write(SBUFFER &target) const { target.addstring(text.get()); }

void SSTR::read(const SBUFFER &source, uint32_t &cursor)
{
    const char *stored = source.readstring(cursor);
    // readstring returns a pointer into source, so the text is copied to outlive it. The result is
    // never null, even at the end of source.
    text = duplicate(stored, std::strlen(stored));
}

SSTR strformatint(const char *format, int32_t value)
{
    char result[32];
    // format must take exactly one int; output beyond 31 bytes is cut.
    std::snprintf(result, sizeof result, format, value);
    return SSTR(result);
}

SSTR strformat(const char *format, ...)
{
    char result[100];
    va_list args;
    va_start(args, format);
    // Results longer than 99 bytes are cut. The arguments must match the format, as nothing here
    // checks them.
    std::vsnprintf(result, sizeof result, format, args);
    va_end(args);
    return SSTR(result);
}

SSTR strformatreal(const char *format, double value)
{
    char result[80];
    std::snprintf(result, sizeof result, format, value);
    return SSTR(result);
}

SSTR groupednumber(int64_t value, int n)
{
    // The group size is a signed byte: callers pass the game's flag word as it stands.
    n = int8_t(n);
    // Zero has to leave here, since the digit loop would write nothing for it. A size that is 0 or
    // negative as a signed byte means no grouping.
    if (value == 0 || n <= 0)
        return SSTR(value);
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    uint64_t magnitude = value < 0 ? (uint64_t)0 - (uint64_t)value : (uint64_t)value;
    // The longest case, 19 digits in groups of one with 18 commas, a sign and the NUL, takes 39
    // bytes.
    char digits[64];
    char *p = digits + sizeof digits - 1;
    *p = 0;
    int counter = 0;
    while (magnitude) {
        // The comma waits until another digit is certain, so 123456 in threes gives "123,456" with
        // none in front.
        if (counter == n) {
            *--p = ',';
            counter = 0;
        }
        *--p = (char)('0' + magnitude % 10);
        magnitude /= 10;
        ++counter;
    }
    if (value < 0)
        *--p = '-';
    return SSTR(p);
}

SSTR signednumber(int64_t value, int n)
{
    // Only values above zero get the plus; zero stays "0".
    if (value > 0)
        return SSTR("+") + groupednumber(value, n);
    return groupednumber(value, n);
}

bool beginswith(const char *text, const char *prefix)
{
    // An empty or null prefix matches anything, even a null text, so this test comes first.
    if (!prefix || !*prefix)
        return true;
    if (!text)
        return false;
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool skipprefix(const char *&cursor, const char *prefix)
{
    // On a mismatch the cursor stays where it was, so callers can try one prefix after another.
    if (!beginswith(cursor, prefix))
        return false;
    if (prefix)
        cursor += std::strlen(prefix);
    return true;
}

bool skipprefix(char *&cursor, const char *prefix)
{
    // A char pointer cannot bind to the const overload's reference, so a copy is advanced and the
    // distance carried back.
    const char *at = cursor;
    if (!skipprefix(at, prefix))
        return false;
    cursor += at - cursor;
    return true;
}

char *copybounded(char *field, const char *source, int n, const SSTR *name)
{
    if (!source)
        source = "";
    if (n < 0)
        n = 0;
    size_t have = std::strlen(source);
    // The report depends on name, the cut does not: without a name a long source is shortened
    // silently.
    if (name && have > (size_t)n) {
        SSTR message(*name);
        message += "「";
        message += source;
        message += "」文字数の限界を超えています";
        reportstr(std::move(message), nullptr);
    }
    size_t take = have < (size_t)n ? have : (size_t)n;
    std::memcpy(field, source, take);
    // Clears the rest of the field and the byte after it, so field must hold n + 1 bytes: for n =
    // 8 and 3 bytes of text, 6 zeros follow.
    std::memset(field + take, 0, (size_t)n - take + 1);
    return field;
}

char *tofullwidth(char *destination, const char *source)
{
    // destination needs two bytes for each source byte and one for the NUL: "A1" becomes 82 60 82
    // 50 00. It must not overlap source, as the output runs ahead of the input.
    char *out = destination;
    if (source) {
        for (const char *p = source; *p; ++p) {
            unsigned int wide = sjisfullwidth((unsigned char)*p);
            // Conversion ends at the first byte without a full-width form, such as the lead byte
            // of a two-byte character; the rest is dropped.
            if ((wide >> 8) == 0)
                break;
            *out++ = (char)(wide >> 8);
            *out++ = (char)(wide & 0xFF);
        }
    }
    *out = 0;
    return destination;
}
