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

// Bytes that end a run of plain characters in a bracket-aware scan: the NUL, the brackets and
// the Shift-JIS lead bytes (0x81-0x9F, 0xE0-0xFC); the separators are added per scan.
constexpr uint64_t STOPLOW = uint64_t(1) | uint64_t(1) << '(' | uint64_t(1) << ')';
constexpr uint64_t STOPLEAD2 = 0x00000000FFFFFFFEull; // 0x81-0x9F
constexpr uint64_t STOPLEAD3 = 0x1FFFFFFF00000000ull; // 0xE0-0xFC

bool isblankset(const char *set) { return set && set[0] == ' ' && set[1] == '\n' && set[2] == '\t' && set[3] == 0; }

} // namespace

const char *splitfieldsquiet(const char *text, const char *seps, int mode, char *found, int *depthout)
{
    const SCHARSET separators(seps);
    int depth = 0;
    const char *p = text;
    if (mode == 0) {
        // Plain characters are passed with one look each; only the stop bytes are looked at closely.
        const uint64_t *sep = separators.table();
        const uint64_t stop[4] = {sep[0] | STOPLOW, sep[1], sep[2] | STOPLEAD2, sep[3] | STOPLEAD3};
        for (;;) {
            const auto c = (unsigned char)*p;
            if (!((stop[c >> 6] >> (c & 63)) & 1)) {
                p++;
                continue;
            }
            if (!c)
                break;
            if (depth == 0 && separators.has(p)) {
                if (found)
                    *found = *p;
                if (depthout)
                    *depthout = 0;
                return p;
            }
            if (c == '(')
                depth++;
            else if (c == ')')
                depth--;
            p += cvcharlen(p);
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

const char *skipchars(const char *text, const char *set)
{
    if (!text)
        return text;
    // The blank set, asked for before nearly every field, needs no table.
    if (isblankset(set)) {
        while (*text == ' ' || *text == '\n' || *text == '\t')
            text++;
        return text;
    }
    const SCHARSET skip(set);
    while (*text && skip.has(text))
        text += cvcharlen(text);
    return text;
}

char *skipchars(char *text, const char *set)
{
    return const_cast<char *>(skipchars(static_cast<const char *>(text), set));
}
