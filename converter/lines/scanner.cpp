#include "converter/lines/scanner.h"

#include <string>

#include "converter/cvreport.h"

size_t cvcharlen(const char *p)
{
    if (!p || !*p)
        return 0;
    return sjischarlen(p);
}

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

// A set of characters read once for a scan over a text: a set of one-byte characters (nearly
// every set) answers with one look per character; a set holding a two-byte character asks
// cvcharin.
class SCHARSET {
public:
    explicit SCHARSET(const char *set) : set(set)
    {
        for (const char *s = set ? set : ""; *s; s += cvcharlen(s)) {
            if (cvcharlen(s) == 2) {
                twobyte = true;
                return;
            }
            single[(unsigned char)*s] = true;
        }
    }
    bool has(const char *p) const
    {
        if (twobyte)
            return cvcharin(p, set);
        return *p && cvcharlen(p) == 1 && single[(unsigned char)*p];
    }

private:
    const char *set;
    bool twobyte = false;
    bool single[256] = {};
};

} // namespace

const char *splitfieldsquiet(const char *text, const char *seps, int mode, char *found, int *depthout)
{
    const SCHARSET separators(seps);
    int depth = 0;
    const char *p = text;
    while (*p) {
        if (depth == 0) {
            bool in = separators.has(p);
            if (mode == 0 ? in : !in) {
                if (found)
                    *found = *p;
                if (depthout)
                    *depthout = 0;
                return p;
            }
        }
        if (*p == '(')
            depth++;
        else if (*p == ')')
            depth--;
        p += cvcharlen(p);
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
    while (*text && cvcharin(text, set))
        text += cvcharlen(text);
    return text;
}

char *skipchars(char *text, const char *set)
{
    return const_cast<char *>(skipchars(static_cast<const char *>(text), set));
}
