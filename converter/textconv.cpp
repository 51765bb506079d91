#include "converter/textconv.h"

#include <cstring>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/scanner.h"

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
    // Runs of characters without a backslash are copied whole.
    const char *run = text;
    const char *p = text;
    while (*p) {
        size_t n = cvcharlen(p);
        if (n == 2 || *p != '\\') {
            p += n;
            continue;
        }
        out.append(run, p);
        const char *next = p + 1;
        if (!*next) {
            // A backslash at the very end has nothing to stand for: it stays as written.
            out += '\\';
            return out;
        }
        char c = escaped(*next);
        out += c ? c : '\\';
        p = next + cvcharlen(next);
        run = p;
    }
    out.append(run, p);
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
template <typename KEYS> void replaceform(const std::string &prefix, const std::string &outprefix, KEYS keys,
                                          std::string &text, const char *context)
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

template <typename KEYS> void replacecodewith(const char *code, KEYS keys, std::string &text, const char *context)
{
    std::string ctx;
    if (context)
        ctx = std::string(context) + "：" + code;
    const char *c = context ? ctx.c_str() : nullptr;
    replaceform(std::string(code) + "[*", std::string(code) + "[", keys, text, c);
    replaceform(
        std::string(code) + "[evf:*",
        std::string(code) + "[evf:", [] { return consttable.entry(DATATYPE_EVFLAG).keys.get(); }, text, c);
}

} // namespace

void replacecode(const char *code, const char *keys, std::string &text, const char *context)
{
    replacecodewith(
        code, [keys] { return keys; }, text, context);
}

SSTR converttext(const char *text, const char *first, const char *second, const char *context)
{
    if (!text)
        return SSTR();
    // A text without a backslash, a "%" or ".sn" (most texts) has nothing to convert.
    if (!std::strpbrk(text, "\\%") && !std::strstr(text, ".sn"))
        return SSTR(text);
    std::string out = unescape(text);
    struct ROW {
        const char *code;
        int type; // constant type, or -1 first list, -2 battle flags, -3 second list
    };
    static const ROW rows[] = {
        {"%o", DATATYPE_ICON},
        {"%ev", DATATYPE_EVFLAG},
        {"%evm", -1},
        {"%evb", -2},
        {"%eva", -3},
        {"%evh", DATATYPE_EVFLAG},
        {"%str", DATATYPE_STRVAR},
        {"%sysm", DATATYPE_SYSMSG},
        {"%dtp", DATATYPE_DATATYPE},
        {"%nams", DATATYPE_NAMEKIND},
        {"%mem", DATATYPE_MEMBER},
        {"%pty", DATATYPE_PARTY},
        {"%ene", DATATYPE_ENEMY},
        {"%eng", DATATYPE_ENEMYGROUP},
        {"%it", DATATYPE_ITEM},
        {"%sk", DATATYPE_SKILL},
        {"%job", DATATYPE_JOB},
        {"%cond", DATATYPE_COND},
        {"%elem", DATATYPE_ELEM},
        {"%stat", DATATYPE_STAT},
        {"%cdp", DATATYPE_CDP},
        {"%eqt", DATATYPE_EQTYPE},
        {"%jbt", DATATYPE_JOBTYPE},
        {"%music", DATATYPE_MUSIC},
        {"%sound", DATATYPE_SOUND},
        {"%face", DATATYPE_FACE},
        {"%fcp", DATATYPE_WALKPIC},
        {"%bcp", DATATYPE_BATTLEPIC},
        {"%efp", DATATYPE_EFFECTPIC},
        {"%efc", DATATYPE_EFFECT},
        {"%btf", DATATYPE_BATTLEFIELD},
        {"%map", DATATYPE_MAP},
        {"%act", DATATYPE_ACTION},
        {"%blrgn", DATATYPE_REGION},
        {".sn", DATATYPE_NAMEKIND},
    };
    // Every code but ".sn" starts with "%", and a replacement only rewrites a code already there:
    // a text without "%" (nearly every text) asks for none of them.
    const bool percent = out.find('%') != std::string::npos;
    for (const ROW &row : rows) {
        if (row.code[0] == '%' && !percent)
            continue;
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
