/*
 * Turns the words of script operands into the numbers that compiled commands store. Where a reader
 * has reserved words, it tests them first and returns their fixed codes; other text goes on to a
 * key lookup or a number parser. Event references take two steps: parseevent cuts off the name and
 * hands it to parseevref, which sets kind and index, then reads the bracketed arguments into the
 * same reference. The context string travels along for the error messages.
 */
#include "converter/script/scriptvalues.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/scanner.h"
#include "converter/script/opreader.h"
#include "converter/usage.h"

namespace scriptvalue {

int16_t parsemusicref(const char *text, const char *context)
{
    if (!text || !*text || !std::strcmp(text, "*nochange"))
        return -2;
    if (!std::strcmp(text, "*silent"))
        return -1;
    if (!std::strcmp(text, "*def"))
        return -5;
    if (!std::strcmp(text, "*win"))
        return -12;
    if (!std::strcmp(text, "*lose"))
        return -13;
    return int16_t(findkey(consttable.entry(16).keys.c_str(), ",", text, context));
}

int32_t parsemusicmode(const char *text, const char *context)
{
    if (!text || !*text || !std::strcmp(text, "nochange"))
        return 2;
    if (!std::strcmp(text, "def"))
        return 5;
    if (!std::strcmp(text, "win"))
        return 12;
    if (!std::strcmp(text, "lose"))
        return 13;
    return parseint(text, 0, context);
}

void parsebattlerref(int16_t &kind, int16_t &index, const char *text, const char *context)
{
    // Both outputs are set before any test, so an early return or a failed lookup leaves defined
    // values behind; kind stays -1 when neither list has the name.
    kind = -1;
    index = -1;
    if (!text || !*text)
        return;
    if (!std::strcmp(text, "*reset")) {
        kind = -2;
        return;
    }
    // The enemy list is searched first, so a name that stands in both lists means the enemy. Only
    // the second search gets a context for its messages.
    int32_t i = findkey(consttable.entry(5).keys.c_str(), ",", text, nullptr);
    if (i >= 0) {
        kind = 0;
        index = int16_t(i);
        markused(5, i);
        return;
    }
    std::string ctx = std::string(context ? context : "") + "敵or味方指定";
    i = findkey(consttable.entry(3).keys.c_str(), ",", text, ctx.c_str());
    if (i >= 0) {
        kind = 1;
        index = int16_t(i);
    }
}

void parseevref(SEVREF &ref, const char *mapevents, const char *name, const char *context)
{
    std::string ctx(context ? context : "");
    const char *list = nullptr;
    SUSAGETRACKER *tracker = nullptr;
    if (name && name[0] == '@') {
        name++;
        if (mapevents && *mapevents) {
            ref.kind = 1;
            list = mapevents;
        } else {
            cvreport(ctx + (mapevents ? "マップイベントファイルが指定されていません" : "マップイベントは指定できません"),
                     CAPTION_ERROR);
            // On this path mapevents is null or empty and ref.kind keeps what the caller passed
            // in: a reference of kind 0 searches the common events instead.
            if (ref.kind == 0) {
                list = consttable.entry(33).keys.c_str();
                tracker = &usedevents;
            } else {
                list = mapevents;
            }
        }
    } else {
        ref.kind = 0;
        list = consttable.entry(33).keys.c_str();
        tracker = &usedevents;
    }
    ref.index = findkeyspecial(list, ",", name, tracker, (ctx + "：イベント").c_str());
}

void parseevent(SEVREF &ref, const char *mapevents, const char *text, const char *context)
{
    if (!text || !*text)
        return;
    std::string all(text);
    size_t open = all.find('(');
    // Without a bracket open is npos, and substr then copies the whole text as the name.
    std::string name = all.substr(0, open);
    parseevref(ref, mapevents, name.c_str(), context);
    if (open == std::string::npos)
        return;
    SOPREADER args(all.c_str() + open + 1);
    for (int n = 0; args.more() && n < 0x7FFF; n++) {
        const char *arg = args.whole(",)");
        int64_t value;
        // An empty argument takes the number branch with -1 as its default, so it still fills its
        // slot and later arguments keep their positions.
        if (!*arg || checknumber(arg, nullptr))
            value = parseint64(arg, -1, context);
        else
            value = parsetypedref(arg, context, true);
        ref.args.set(n, value);
    }
}

int32_t parsecolourvalue(const char *text)
{
    if (!text || !*text)
        return -5;
    if (!std::strcmp(text, "def"))
        return -10;
    if (!std::strcmp(text, "nochange"))
        return -2;
    uint64_t v = parsehex64(text);
    // Tested before the mask below cuts the value to 24 bits, which would drop this bit.
    if (v & 0x80000000u)
        return -1;
    uint32_t rgb = uint32_t(v) & 0xFFFFFF;
    // Swaps the red and blue bytes: "FF8040" becomes 0x4080FF.
    return int32_t(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

int32_t parseflags(const char *list, const char *text, const char *seps, const char *context)
{
    if (!text || !*text)
        return 0;
    SOPREADER words(text);
    uint32_t mask = 0;
    while (words.more()) {
        const char *word = words.plain(seps);
        int32_t i = findkey(list, ",", word, context);
        // A word that is not in the list adds no bit. The modulo keeps the shift below 32, the
        // width of the mask.
        if (i >= 0)
            mask |= 1u << (i % 32);
    }
    return int32_t(mask);
}

} // namespace scriptvalue
