#include "converter/lines/scanner.h"

#include <cstring>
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

// The bytes a scan for the characters of a set looks at closely, one byte each: INSET for the
// set's one-byte characters, STOP for the NUL, the lead bytes and (in a bracket-aware scan) the
// brackets. Every other byte is 0 and passed with one look.
constexpr uint8_t STOP = 1, INSET = 2;

struct SSTOPTABLE {
    uint8_t at[256];
    bool twobyte; // the set has two-byte characters
};

// The stops of every scan: the NUL and the lead bytes (0x81-0x9F, 0xE0-0xFC).
constexpr SSTOPTABLE BASETABLE = [] {
    SSTOPTABLE t{};
    t.at[0] = STOP;
    for (int c = 0x81; c <= 0x9F; c++)
        t.at[c] = STOP;
    for (int c = 0xE0; c <= 0xFC; c++)
        t.at[c] = STOP;
    return t;
}();

void filltable(SSTOPTABLE &table, const char *set, bool brackets)
{
    table = BASETABLE;
    if (brackets)
        table.at[(unsigned char)'('] = table.at[(unsigned char)')'] = STOP;
    for (const char *s = set; *s; s++) {
        const auto c = (unsigned char)*s;
        if (sjislead(c) && s[1]) {
            table.twobyte = true;
            s++;
        } else {
            table.at[c] |= INSET;
        }
    }
}

// The table of a set. The converter scans with a few dozen literal sets, so the tables of the
// sets met are kept, found by the set's bytes (up to 7) and the bracket flag in one of 64 places;
// a longer set gets its table filled anew. The table stays valid until the next call.
const SSTOPTABLE &stoptable(const char *set, bool brackets)
{
    struct ENTRY {
        uint64_t key = ~uint64_t(0); // no set: its low byte is never 0 or 1
        SSTOPTABLE table;
    };
    static thread_local ENTRY kept[64];
    static thread_local SSTOPTABLE unkept;
    const char *s = set ? set : "";
    uint64_t key = brackets ? 1 : 0;
    for (size_t n = 0; s[n]; n++) {
        if (n == 7) {
            filltable(unkept, s, brackets);
            return unkept;
        }
        key |= uint64_t((unsigned char)s[n]) << (8 * (n + 1));
    }
    ENTRY &e = kept[(key * 0x9E3779B97F4A7C15ull) >> 58];
    if (e.key != key) {
        e.key = key;
        filltable(e.table, s, brackets);
    }
    return e.table;
}

// The first character of set at bracket depth 0, or the terminating NUL; brackets are counted
// in depth only for a bracket-aware scan.
const char *scanto(const char *text, const char *set, bool brackets, int &depth)
{
    const SSTOPTABLE &table = stoptable(set, brackets);
    const auto *at = table.at;
    const char *p = text;
    for (;;) {
        // Ordinary bytes four at a time; the NUL stops each look, so none reads past it.
        while (!at[(unsigned char)p[0]] && !at[(unsigned char)p[1]] && !at[(unsigned char)p[2]] &&
               !at[(unsigned char)p[3]])
            p += 4;
        while (!at[(unsigned char)*p])
            p++;
        const auto c = (unsigned char)*p;
        const uint8_t look = at[c];
        if (!c)
            return p;
        if (sjislead(c) && p[1]) {
            if (depth == 0 && table.twobyte && cvcharin(p, set))
                return p;
            p += 2;
            continue;
        }
        if (depth == 0 && (look & INSET))
            return p;
        if (c == '(')
            depth++;
        else if (c == ')')
            depth--;
        p++;
        // Inside brackets the set does not matter: only the brackets, the lead bytes and the NUL
        // are looked at until the depth is back at 0.
        while (depth != 0) {
            while (!(at[(unsigned char)*p] & STOP))
                p++;
            const auto b = (unsigned char)*p;
            if (!b)
                return p;
            if (sjislead(b) && p[1]) {
                p += 2;
                continue;
            }
            if (b == '(')
                depth++;
            else if (b == ')')
                depth--;
            p++;
        }
    }
}

} // namespace

const char *findfirst(const char *text, const char *set)
{
    int depth = 0;
    return scanto(text, set, false, depth);
}

const char *splitfieldsquiet(const char *text, const char *seps, int mode, char *found, int *depthout)
{
    int depth = 0;
    const char *p = text;
    if (mode == 0) {
        p = scanto(text, seps, true, depth);
        if (*p) {
            if (found)
                *found = *p;
            if (depthout)
                *depthout = 0;
            return p;
        }
    } else {
        const SCHARSET separators(seps);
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

namespace {

// Kept out of line: the warning is rare, and the scan above it is made for every field cut.
[[gnu::noinline, gnu::cold]] void warnunclosed(const char *text, int depth)
{
    std::string msg(text);
    msg += "：かっこの閉じ忘れがあります(";
    msg += std::to_string(depth);
    msg += ")";
    cvreport(msg, CAPTION_WARNING);
}

} // namespace

const char *splitfields(const char *text, const char *seps, int mode, char *found)
{
    if (!text)
        return nullptr;
    int depth = 0;
    const char *end;
    if (mode == 0) {
        // The usual cut of a field, scanned directly.
        end = scanto(text, seps, true, depth);
        if (*end) {
            if (found)
                *found = *end;
            return end;
        }
    } else {
        end = splitfieldsquiet(text, seps, mode, found, &depth);
    }
    if (!*end && depth != 0)
        warnunclosed(text, depth);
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
