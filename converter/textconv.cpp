#include "converter/textconv.h"

#include <cstring>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/scanner.h"

namespace {

// The character that an escape stands for; 0 for an unlisted one (the backslash stays).
char escaped(char c)
{
    switch (c) {
    case '*': return ';';
    case '+': return ',';
    case '-': return '#';
    case '\\': return '\\';
    case '_': return ' ';
    case 'n': return '\n';
    case 'r': return '\r';
    case '{': return '(';
    case '}': return ')';
    default: return 0;
    }
}

std::string unescape(const char *text)
{
    std::string out;
    out.reserve(std::strlen(text));
    const char *p = text;
    while (*p) {
        size_t n = cvcharlen(p);
        if (n == 2 || *p != '\\') {
            out.append(p, n);
            p += n;
            continue;
        }
        const char *next = p + 1;
        if (!*next) {
            // A backslash at the very end has nothing to stand for: it stays as written.
            out += '\\';
            break;
        }
        char c = escaped(*next);
        out += c ? c : '\\';
        p = next + cvcharlen(next);
    }
    return out;
}

// Position of pattern in text at or after from, on a character boundary; npos when none.
size_t findfrom(const std::string &text, const std::string &pattern, size_t from)
{
    const char *base = text.c_str();
    const char *p = base;
    while (*p && size_t(p - base) < from)
        p += cvcharlen(p);
    const char *hit = sjisfind(p, pattern.c_str());
    return hit ? size_t(hit - base) : std::string::npos;
}

// One kind of reference: prefix (code "[*" or code "[evf:*") up to "]".
// The key list is fetched only when a reference is found, so a text without references never
// touches the constant table.
template <typename KEYS>
void replaceform(const std::string &prefix, const std::string &outprefix, KEYS keys, std::string &text,
                 const char *context)
{
    for (;;) {
        size_t open = findfrom(text, prefix, 0);
        if (open == std::string::npos)
            return;
        size_t namestart = open + prefix.size();
        size_t close = findfrom(text, "]", namestart);
        if (close == std::string::npos)
            return;
        std::string name = text.substr(namestart, close - namestart);
        int32_t index = findkey(keys(), ",", name.c_str(), context);
        text.replace(open, close + 1 - open, outprefix + std::to_string(index) + "]");
    }
}

} // namespace

namespace {

template <typename KEYS>
void replacecodewith(const char *code, KEYS keys, std::string &text, const char *context)
{
    std::string ctx;
    if (context)
        ctx = std::string(context) + "：" + code;
    const char *c = context ? ctx.c_str() : nullptr;
    replaceform(std::string(code) + "[*", std::string(code) + "[", keys, text, c);
    replaceform(std::string(code) + "[evf:*", std::string(code) + "[evf:",
                [] { return consttable.entry(DATATYPE_EVFLAG).keys.get(); }, text, c);
}

} // namespace

void replacecode(const char *code, const char *keys, std::string &text, const char *context)
{
    replacecodewith(code, [keys] { return keys; }, text, context);
}

SSTR converttext(const char *text, const char *first, const char *second, const char *context)
{
    if (!text)
        return SSTR();
    std::string out = unescape(text);
    struct ROW {
        const char *code;
        int type; // constant type, or -1 first list, -2 battle flags, -3 second list
    };
    static const ROW rows[] = {
        {"%o", 18},     {"%ev", 34},    {"%evm", -1},   {"%evb", -2},    {"%eva", -3},   {"%evh", 34},
        {"%str", 35},   {"%sysm", 1},   {"%dtp", 0},    {"%nams", 2},    {"%mem", 3},    {"%pty", 4},
        {"%ene", 5},    {"%eng", 6},    {"%it", 7},     {"%sk", 8},      {"%job", 9},    {"%cond", 10},
        {"%elem", 11},  {"%stat", 12},  {"%cdp", 13},   {"%eqt", 14},    {"%jbt", 15},   {"%music", 16},
        {"%sound", 17}, {"%face", 19},  {"%fcp", 20},   {"%bcp", 21},    {"%efp", 22},   {"%efc", 26},
        {"%btf", 27},   {"%map", 28},   {"%act", 29},   {"%blrgn", 31},  {".sn", 2},
    };
    for (const ROW &row : rows) {
        if (out.find(row.code) == std::string::npos)
            continue;
        auto keys = [&]() -> const char * {
            switch (row.type) {
            case -1: return first;
            case -2: return keybtlflag.get();
            case -3: return second;
            default: return consttable.entry(row.type).keys.get();
            }
        };
        replacecodewith(row.code, keys, out, context);
    }
    return SSTR(out.c_str());
}
