#include "converter/valueparsers.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/usage.h"
#include "core/data/basesettings.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"
#include "core/data/tables.h"

namespace {

std::string ctx(const char *context) { return context ? context : ""; }

} // namespace

void parseidlist(SINDEXARRAY &out, const char *text, const char *keys, const char *groups, const char *context)
{
    out.clear();
    if (isempty(text))
        return;
    LINECOPY w(text);
    w.skipopen();
    while (char *item = splitfield(w.cursor, ",)")) {
        bool range = false;
        if (*item == '<') {
            range = true;
            item++;
        }
        int32_t id = findkey(keys, ",", item, groups ? nullptr : context);
        if (id >= 0 || !*item) {
            if (range && out.count() > 0) {
                for (int32_t i = out[out.count() - 1] + 1; i <= id; i++)
                    out.add(int16_t(i));
            } else {
                out.add(int16_t(id));
            }
        } else if (groups) {
            SSTR content = keyentrytext(groups, ",", item, context);
            SINDEXARRAY part;
            parseidlist(part, content.c_str(), keys, nullptr, context);
            out.addall(part);
        }
    }
}

void parseidlists(SINDEXCOMBIARRAY &out, const char *text, const char *keys, const char *groups, const char *context)
{
    out.clear();
    if (isempty(text))
        return;
    LINECOPY w(text);
    w.skipopen();
    int i = 0;
    while (char *part = splitfield(w.cursor, ";)")) {
        SINDEXCOMBI *list = out.atgrow(i++);
        if (!list)
            break;
        parseidlist(*list, part, keys, groups, context);
    }
}

void parseidfixed(SINDEXARRAY &out, const char *text, const char *keys, SUSAGETRACKER *tracker, const char *context)
{
    out.clear();
    if (isempty(text))
        return;
    LINECOPY w(text);
    w.skipopen();
    while (char *item = splitfield(w.cursor, ",)"))
        out.add(int16_t(findkey(keys, ",", item, context)));
    if (tracker)
        for (int16_t id : out.ids())
            if (id >= 0)
                tracker->markused(id);
}

void parsenumberlist(SINDEXCOMBI &out, const char *text, int16_t self, int32_t def, const char *context)
{
    out.clear();
    if (isempty(text))
        return;
    LINECOPY w(text);
    w.skipopen();
    while (char *item = splitfield(w.cursor, ",)"))
        out.add(!std::strcmp(item, "*self") ? self : int16_t(parseint(item, def, context)));
}

void parsevaluevector(SLONGVECTOR &out, const char *text, int32_t max, int32_t min, int32_t def, int32_t scale,
                      const char *context, int32_t *count)
{
    out.clear();
    int32_t n = 0;
    if (!isempty(text)) {
        LINECOPY w(text);
        w.skipopen();
        while (char *item = splitfield(w.cursor, ",)"))
            out.set(n++, parsebounded(item, max, min, def, scale, context));
    }
    if (count)
        *count = n;
}

void parsekeyedvector(SLONGVECTOR &out, const char *text, const char *keys, int32_t max, int32_t min, int32_t def,
                      int32_t scale, const char *context, bool scaled)
{
    out.clear();
    if (isempty(text))
        return;
    LINECOPY w(text);
    w.skipopen();
    while (char *entry = nextfield(w.cursor, ",;)")) {
        char *ec = entry;
        char *key = splitorempty(ec, "(:");
        // An entry without a key stores nothing, but its value is read (and reported) all the same.
        if (!*key)
            cvreport(ctx(context) + "：キーが指定されていません。", CAPTION_ERROR);
        int32_t index = findkey(keys, ",", key, context);
        char *value = splitfield(ec, "(:");
        int32_t v = scaled ? parsebounded(value, max, min, def, scale, context)
                           : parseboundedint(value, max, min, def, context);
        if (index >= 0)
            out.set(index, v);
    }
}

void parsekeytable(SSRCSHORTARRAY &out, const char *text, int16_t self, const char *keys, const char *groups,
                   SUSAGETRACKER *tracker, int warn, const char *context)
{
    if (isempty(text))
        return;
    LINECOPY w(text);
    w.skipopen();
    while (char *entry = nextfield(w.cursor, ",;)")) {
        if (!*entry)
            break;
        char *ec = entry;
        char *name = splitorempty(ec, "(:");
        int16_t key =
            !std::strcmp(name, "*self") ? self : int16_t(findkey(keys, ",", name, groups ? nullptr : context));
        char *valuetext = splitfield(ec, ",)");
        int32_t value = isempty(valuetext) ? 1 : parselimit(valuetext, 1, context);
        if (ec && *skipchars(ec, BLANKS))
            cvreport(ctx(context) + "：項目「" + name + "」の指定が不正です。", CAPTION_WARNING);
        // Only "inf" is infinite: a larger written value is finite and saturates at the largest
        // finite value, as the sum below would; held here so that it fits the table's 16 bits.
        if (value > SSRCSHORTARRAY::INFINITE)
            value = SSRCSHORTARRAY::LIMIT;
        if (value < -SSRCSHORTARRAY::INFINITE)
            value = -SSRCSHORTARRAY::LIMIT;
        if (key < 0) {
            if (!groups)
                continue;
            SSTR content = keyentrytext(groups, ",", name, context);
            SSRCSHORTARRAY part;
            parsekeytable(part, content.c_str(), self, keys, nullptr, nullptr, warn, context);
            part.scale(value, SSRCSHORTARRAY::LIMIT, -SSRCSHORTARRAY::LIMIT);
            out.addtable(part, SSRCSHORTARRAY::LIMIT, -SSRCSHORTARRAY::LIMIT, true);
            continue;
        }
        if (warn && out.get(key) != 0)
            cvreport(ctx(context) + "：項目「" + name + "」が複数指定されています。", CAPTION_WARNING);
        if (value != 0)
            out.addpair(SSRCSHORT{key, int16_t(value)}, SSRCSHORTARRAY::LIMIT, -SSRCSHORTARRAY::LIMIT, true);
    }
    if (tracker)
        for (const SSRCSHORT &p : out.slots())
            if (p.key >= 0 && p.value != 0 && p.key != self)
                tracker->markused(p.key);
}

void parseconds(SSRCSHORTARRAY &out, const char *text, const char *context)
{
    parsekeytable(out, text, -1, consttable.entry(DATATYPE_COND).keys.c_str(), keycondflag.c_str(), nullptr,
                  warnduplicates, context);
    out.sort(0);
}

void parseelems(SSRCSHORTARRAY &out, const char *text, const char *context)
{
    parsekeytable(out, text, -1, consttable.entry(DATATYPE_ELEM).keys.c_str(), keyelemflag.c_str(), nullptr,
                  warnduplicates, context);
    out.sort(0);
}

uint32_t parseflags(const char *words, const char *text, const char *separators, const char *context)
{
    if (isempty(text))
        return 0;
    uint32_t mask = 0;
    LINECOPY w(text);
    while (char *word = splitfield(w.cursor, separators)) {
        int32_t i = findkey(words, ",", word, context);
        if (i >= 0)
            mask |= 1u << (i % 32);
    }
    return mask;
}

uint32_t parsecondflags(const char *text, const char *context)
{
    return parseflags("snf1,snf2,mah,nra,dst,nds,stp,tpk,nsav,", text, "|", context);
}

uint32_t parsetargetflags(const char *text, const char *context)
{
    return parseflags("al1,al2,al3,rd1,rd2,rd3,slf,cnc,", text, "|", context);
}

int32_t parsecolour(const char *text)
{
    // Text without hexadecimal digits reads as 0 (black).
    uint32_t v = uint32_t(parsehex64(skipchars(text ? text : "", BLANKS)));
    if (v & 0x80000000u)
        return -1;
    return int32_t(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}

int32_t parsecolourvalue(const char *text)
{
    if (isempty(text))
        return -5;
    if (!std::strcmp(text, "def"))
        return -10;
    if (!std::strcmp(text, "nochange"))
        return -2;
    return parsecolour(text);
}

int32_t parsetextcolour(const char *text)
{
    static const struct {
        const char *word;
        int32_t value;
    } words[] = {{"t1", -1}, {"t2", -2}, {"t3", -3}, {"tu", -4}, {"td", -5}, {"same", -6}};
    if (isempty(text))
        return -1;
    for (const auto &w : words)
        if (!std::strcmp(text, w.word))
            return w.value;
    return parsecolourvalue(text);
}

int32_t parsedirection(const char *text, const char *context)
{
    static const char *words[] = {"r", "rd", "d", "ld", "l", "lu", "u", "ru"};
    if (text)
        for (int i = 0; i < 8; i++)
            if (!std::strcmp(text, words[i]))
                return i * 6;
    return parseint(text, -1, context);
}

int16_t parsemusicref(const char *text, const char *context)
{
    if (isempty(text) || !std::strcmp(text, "*nochange"))
        return -2;
    if (!std::strcmp(text, "*silent"))
        return -1;
    if (!std::strcmp(text, "*def"))
        return -5;
    if (!std::strcmp(text, "*win"))
        return -12;
    if (!std::strcmp(text, "*lose"))
        return -13;
    return int16_t(findkey(consttable.entry(DATATYPE_MUSIC).keys.c_str(), ",", text, context));
}

int32_t parsemusicmode(const char *text, const char *context)
{
    if (isempty(text) || !std::strcmp(text, "nochange"))
        return 2;
    if (!std::strcmp(text, "def"))
        return 5;
    if (!std::strcmp(text, "win"))
        return 12;
    if (!std::strcmp(text, "lose"))
        return 13;
    return parseint(text, 0, context);
}

void parsemusicset(SMUSICSET &out, char *&cursor, const char *context)
{
    out.music = parsemusicref(splitfield(cursor, ":"), context);
    out.mode = parsemusicmode(splitfield(cursor, ":"), context);
}

void parsebattlerref(int16_t out[2], const char *text, const char *context)
{
    out[0] = -1;
    out[1] = -1;
    if (isempty(text))
        return;
    if (!std::strcmp(text, "*reset")) {
        out[0] = -2;
        return;
    }
    int32_t i = findkey(consttable.entry(DATATYPE_ENEMY).keys.c_str(), ",", text, nullptr);
    if (i >= 0) {
        out[0] = 0;
        out[1] = int16_t(i);
        return;
    }
    i = findkey(consttable.entry(DATATYPE_MEMBER).keys.c_str(), ",", text, (ctx(context) + "敵or味方指定").c_str());
    if (i >= 0) {
        out[0] = 1;
        out[1] = int16_t(i);
    }
}

void parseevname(SEVREF &out, const char *events, const char *name, const char *context)
{
    const char *list = nullptr;
    bool maplist = false;
    if (name && *name == '@') {
        name++;
        if (events && *events) {
            out.kind = 1;
            list = events;
            maplist = true;
        } else {
            cvreport(ctx(context) +
                         (events ? "マップイベントファイルが指定されていません" : "マップイベントは指定できません"),
                     CAPTION_ERROR);
            if (out.kind == 0)
                list = consttable.entry(DATATYPE_COMMONEVENT).keys.c_str();
        }
    } else {
        out.kind = 0;
        list = consttable.entry(DATATYPE_COMMONEVENT).keys.c_str();
    }
    bool common = list && !maplist && out.kind == 0;
    out.index = findkeyspecial(list, ",", name, common ? &usedevents : nullptr, (ctx(context) + "：イベント").c_str());
}

void parseevref(SEVREF &out, const char *events, const char *text, const char *context)
{
    if (isempty(text))
        return;
    LINECOPY w(text);
    char *name = splitorempty(w.cursor, "(");
    parseevname(out, events, name, context);
    out.args.clear();
    int n = 0;
    while (w.cursor && *w.cursor) {
        char *arg = nextfield(w.cursor, ",)");
        if (!arg)
            break;
        int64_t v;
        if (!*arg)
            v = -1;
        else if (checknumber(arg, nullptr))
            v = parseint64(arg, -1, context);
        else
            v = parsetypedref(arg, context, true);
        out.args.set(n++, v);
    }
}

void parsetransition(STRANSITION &out, const char *text, const char *context)
{
    if (isempty(text))
        return;
    LINECOPY w(text);
    w.skipopen();
    // Codes of the settings that take "def", "btdefo" and "btdefi".
    auto code = [](const char *v) -> int {
        if (isempty(v) || !std::strcmp(v, "def"))
            return -1;
        if (!std::strcmp(v, "btdefo"))
            return -2;
        if (!std::strcmp(v, "btdefi"))
            return -3;
        return 0;
    };
    while (char *item = nextfield(w.cursor, ",)")) {
        if (!*item)
            continue;
        char *ic = item;
        char *key = splitorempty(ic, "=");
        if (!std::strcmp(key, "type")) {
            static const char *kinds[] = {"fade", "zoom", "mosaic", "voltex", "blind", "flash", "circle", "holcircle"};
            char *kind = splitorempty(ic, "(");
            int value = -1;
            for (int i = 0; i < 8; i++)
                if (!std::strcmp(kind, kinds[i]))
                    value = i + 1;
            if (!std::strcmp(kind, "def"))
                value = 255;
            else if (!std::strcmp(kind, "btdefo"))
                value = 254;
            else if (!std::strcmp(kind, "btdefi"))
                value = 253;
            if (value < 0) {
                reportundefined("タイプ", kind, context);
                value = 255;
            }
            out.kind = uint8_t(value);
            if (value == 4 || value == 5) {
                out.param1 = uint8_t(parseint(splitfield(ic, ",)"), 0, context));
                out.param2 = uint8_t(parseint(splitfield(ic, ",)"), 0, context));
                checkrest(ic, (ctx(context) + (value == 4 ? "voltexモード" : "blindモード")).c_str());
            }
            continue;
        }
        char *value = splitfield(ic, ",)");
        int c = code(value);
        if (!std::strcmp(key, "color")) {
            out.colour = c ? c : parsecolourvalue(value);
        } else if (!std::strcmp(key, "dep")) {
            out.strength = int16_t(c ? c : parseint(value, 0, context));
        } else if (!std::strcmp(key, "rot")) {
            out.rotcode = uint8_t(c ? 256 + c : 0);
            out.rotation = int16_t(c ? 0 : parseint(value, 0, context));
        } else if (!std::strcmp(key, "wait")) {
            int32_t d = c ? c : parseint(value, 0, context);
            if (d == 0) {
                cvreport(ctx(context) + "ウェイトに0は指定できません", CAPTION_ERROR);
                d = 1;
            }
            out.duration = int16_t(d);
        } else {
            reportundefined("キー", key, context);
        }
    }
}

int32_t checkrest(const char *cursor, const char *context)
{
    if (!cursor) {
        cvreport(ctx(context) + "のデータが不足しています。", CAPTION_ERROR);
        return -1;
    }
    if (*skipchars(cursor, BLANKS)) {
        cvreport(ctx(context) + "のデータが過剰です。不備が有る可能性が有ります。", CAPTION_WARNING);
        return 1;
    }
    return 0;
}

void countcheck(int32_t found, int32_t expected, const char *kind, const char *context)
{
    if (found < expected)
        cvreport(ctx(context) + "：" + (kind ? kind : "") + "が" + "不足しています", CAPTION_WARNING);
    else if (found > expected && (warnlevel & 1))
        cvreport(ctx(context) + "：" + (kind ? kind : "") + "が" + "過剰です", CAPTION_WARNING);
}
