#include "converter/lines/scanner.h"

#include <string>

#include "converter/cvreport.h"

bool cvcharin(const char *p, const char *set)
{
    if (!set || !p || !*p)
        return false;
    size_t n = cvcharlen(p);
    for (const char *s = set; *s;) {
        size_t m = cvcharlen(s);
        if (m == n && s[0] == p[0] && (n == 1 || s[1] == p[1]))
            return true;
        s += m;
    }
    return false;
}

namespace {

// The Shift-JIS lead bytes in the upper words of a 256-bit table.
constexpr uint64_t STOPLEAD2 = 0x00000000FFFFFFFEull; // 0x81-0x9F
constexpr uint64_t STOPLEAD3 = 0x1FFFFFFF00000000ull; // 0xE0-0xFC

// The bytes a scan for the characters of set must stop at: the set's one-byte characters, the
// NUL, the lead bytes, and the given low bytes (0-63); every other byte is passed with one look.
class SSTOPS {
public:
    SSTOPS(const SCHARSET &set, uint64_t low)
    {
        const uint64_t *sep = set.table();
        bits[0] = sep[0] | low | 1;
        bits[1] = sep[1];
        bits[2] = sep[2] | STOPLEAD2;
        bits[3] = sep[3] | STOPLEAD3;
    }
    bool has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }

private:
    uint64_t bits[4];
};

} // namespace

const char *findfirst(const char *text, const char *set)
{
    const SCHARSET chars(set);
    const SSTOPS stops(chars, 0);
    const char *p = text;
    for (;;) {
        const auto c = (unsigned char)*p;
        if (!stops.has(c)) {
            p++;
            continue;
        }
        if (!c)
            return p;
        if (sjislead(c) && p[1]) {
            if (chars.hastwobyte() && cvcharin(p, set))
                return p;
            p += 2;
            continue;
        }
        if (chars.hasbyte(c))
            return p;
        p++;
    }
}

const char *splitfieldsquiet(const char *text, const char *seps, int mode, char *found, int *depthout)
{
    const SCHARSET separators(seps);
    int depth = 0;
    const char *p = text;
    if (mode == 0) {
        const SSTOPS stops(separators, uint64_t(1) << '(' | uint64_t(1) << ')');
        for (;;) {
            const auto c = (unsigned char)*p;
            if (!stops.has(c)) {
                p++;
                continue;
            }
            if (!c)
                break;
            if (sjislead(c) && p[1]) {
                if (depth == 0 && separators.hastwobyte() && cvcharin(p, seps))
                    break;
                p += 2;
                continue;
            }
            if (depth == 0 && separators.hasbyte(c))
                break;
            if (c == '(')
                depth++;
            else if (c == ')')
                depth--;
            p++;
        }
        if (*p) {
            if (found)
                *found = *p;
            if (depthout)
                *depthout = 0;
            return p;
        }
    } else {
        while (*p) {
            if (depth == 0 && !separators.has(p)) {
                if (found)
                    *found = *p;
                if (depthout)
                    *depthout = 0;
                return p;
            }
            if (*p == '(')
                depth++;
            else if (*p == ')')
                depth--;
            p += cvcharlen(p);
        }
    }
    if (depthout)
        *depthout = depth;
    return p;
}

const char *splitfields(const char *text, const char *seps, int mode, char *found)
{
    if (!text)
        return nullptr;
    int depth = 0;
    const char *end = splitfieldsquiet(text, seps, mode, found, &depth);
    if (!*end && depth != 0) {
        std::string msg(text);
        msg += "：かっこの閉じ忘れがあります(";
        msg += std::to_string(depth);
        msg += ")";
        cvreport(msg, CAPTION_WARNING);
    }
    return end;
}

char *splitfields(char *text, const char *seps, int mode, char *found)
{
    return const_cast<char *>(splitfields(static_cast<const char *>(text), seps, mode, found));
}

const char *skipparen(const char *text)
{
    if (text && *text == '(')
        return text + 1;
    return text;
}

char *skipparen(char *text)
{
    if (text && *text == '(')
        return text + 1;
    return text;
}

const char *skipset(const char *text, const char *set)
{
    if (!text)
        return text;
    const SCHARSET skip(set);
    while (*text && skip.has(text))
        text += cvcharlen(text);
    return text;
}
