/*
 * Turns one line of the condition list into an SCONDINFO. loadcondition reads the fields in fixed
 * order and stores plain numbers at byte offsets of the record's block, while lists and tables go
 * to parsers that fill their own members. The passive field goes to parsepassivelist, which calls
 * parsepassive for each entry it adds. Names are looked up in the key lists and the stat values
 * are checked against the stat count, so both have to be loaded first.
 */
#include "converter/conditions.h"

#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/battlerdef.h"
#include "converter/effectspec.h"
#include "converter/lines/linecursor.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/recordline.h"
#include "converter/skilluse.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/gamedb.h"
#include "core/data/infoclasses.h"

namespace {


// The masks follow the word order of the flag list in parsepassive, one bit per word from sea =
// 0x01 up to rfc = 0x80. dok to rfl are 0x02 + 0x04 + 0x08 + 0x10 + 0x20 = 0x3E; a word inserted
// before them would shift the bits.
enum : int32_t {
    TRIGGERSKILL = 0x3E, // dok, ctr, rct, flw, rfl name a skill
    TRIGGERCHANCE = 0xFE, // every trigger but sea has a chance
    TRIGGERDOK = 0x02,
};

} // namespace

void parsepassive(SPASSIVE &entry, const char *text, const char *context)
{
    if (!text || !*text)
        return;
    LINECOPY f(text);
    f.skipopen();
    auto &b = entry.passc;
    int32_t trigger = int32_t(parseflags("sea,dok,ctr,rct,flw,rfl,ref,rfc,", nextorempty(f.cursor, ",)"), "|", context));
    b.set16(0, trigger);
    int32_t targets = int32_t(parsetargetflags(nextorempty(f.cursor, ",)"), context));
    b.set8(10, targets);
    int32_t extra = parseint(nextorempty(f.cursor, ",)"), 0, context);
    if (extra < 0) {
        cvreport(std::string(context ? context : "") + "追加発動回数に負の値は指定できません", CAPTION_ERROR);
        extra = 0;
    }
    // Kept in a signed byte: a larger number would wrap round to a negative one.
    if (extra > 127) {
        // Stored unchanged, 200 would read back from the byte as -56.
        cvreport(std::string(context ? context : "") + "：上限「127」を超える値「" + std::to_string(extra) +
                     "」が指定されています。",
                 CAPTION_ERROR);
        extra = 127;
    }
    b.set8(11, extra);
    parserecoil(entry.recoil1, nextorempty(f.cursor, ",)"), context);
    parserecoil(entry.recoil2, nextorempty(f.cursor, ",)"), context);
    // The fields from here on have no fixed place: ctr reads skill, chance, elements; dok reads
    // skill, chance, second skill and, if that is found, its chance; sea goes straight to the
    // elements. The reads therefore have to stay in this order.
    if (trigger & TRIGGERSKILL)
        b.set16(2, findkeyspecial(typekeys(DATATYPE_SKILL), ",", nextorempty(f.cursor, ",)"), &usedskills, context));
    if (trigger & TRIGGERCHANCE)
        b.set16(4, parseint(nextorempty(f.cursor, ",)"), 600, context));
    if (trigger & TRIGGERDOK) {
        int16_t second = findkeyspecial(typekeys(DATATYPE_SKILL), ",", nextorempty(f.cursor, ",)"), &usedskills, context);
        b.set16(6, second);
        if (second >= 0)
            b.set16(8, parseint(nextorempty(f.cursor, ",)"), 600, context));
    }
    // Every trigger but dok alone, and any entry that does something by itself, takes an
    // element table; sea among them.
    if ((trigger & ~TRIGGERDOK) || targets || extra || entry.recoil1.count() || entry.recoil2.count()) {
        // A plain dok entry without targets, extra activations or recoils does not get here, so
        // further text is left for checkrest.
        char *elems = nextorempty(f.cursor, ",)");
        if (*elems)
            parseelems(entry.elements, elems, context);
    }
    checkrest(f.cursor, context);
}

void parsepassivelist(SPASSIVELIST &list, const char *text, const char *context)
{
    // Cleared before the empty check, so empty text gives an empty list.
    list.entries.clear();
    if (!text || !*text)
        return;
    std::string c = std::string(context ? context : "") + "：受動系効果";
    LINECOPY f(text);
    f.skipopen();
    int k = 0;
    while (char *field = nextfield(f.cursor, ",)")) {
        if (list.entries.size() >= omra::ser::MAXCOUNT)
            break;
        // Entries are numbered from 0 in reports, so the third one appears as (2).
        list.entries.emplace_back();
        parsepassive(list.entries.back(), field, (c + "(" + std::to_string(k) + ")").c_str());
        k++;
    }
}

bool loadcondition(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SCONDINFO &r = static_cast<SCONDINFO &>(record);
    SSTR context;
    // A line without identifier still returns true, and no further field is read.
    if (!readrecordhead(r, cursor, listcontext, context))
        return true;
    const char *ctx = context.c_str();
    auto &b = r.condc;

    // Fields 1 to 3: forced actions "action:value".
    for (int i = 0; i < 3; i++) {
        // Action i lies at offset 4 * i and its value at 4 * i + 2, so the third pair takes 8 and
        // 10. When the action is not found the value is -1 and the text behind the colon is not
        // read.
        char *fc = nextorempty(cursor);
        char *name = splitorempty(fc, ":");
        int32_t action = findkey(typekeys(DATATYPE_ACTION), ",", name, ctx);
        b.set16(size_t(4 * i), action);
        b.set8(size_t(4 * i + 2), action >= 0 ? parseint(splitorempty(fc, ":"), 0, ctx) : -1);
    }
    b.set8(12, parseint(nextorempty(cursor), 0, ctx));
    b.set32(16, int32_t(parsecondflags(nextorempty(cursor), ctx)));
    parsepassivelist(r.passives, nextorempty(cursor), ctx);
    b.set16(28, parseint(nextorempty(cursor), -1, ctx));
    {
        char *fc = nextorempty(cursor, ",)");
        b.set16(20, findkey(typekeys(DATATYPE_CDP), ",", splitorempty(fc, ":"), ctx));
        b.set32(24, parseint(splitorempty(fc, ":"), 0, ctx));
    }
    char *field = nextorempty(cursor);
    if (*field) {
        // An empty field skips the count check too and leaves the multipliers as constructed.
        int32_t given = 0;
        parsevaluevector(r.statmult, field, 99999999, -99999999, 3600, 3600, ctx, &given);
        countcheck(given, gamedb.stats.count(), "ステータスデータ", ctx);
    }
    parseconds(r.t1, nextorempty(cursor), ctx);
    parseelems(r.t2, nextorempty(cursor), ctx);
    parseelems(r.t3, nextorempty(cursor), ctx);
    {
        // The rate is kept in 16 bits: larger rates are reported and held at the top instead
        // of wrapping round to a negative rate.
        int32_t rate = parsebounded(nextorempty(cursor), 99999999, 0, 3600, 3600, ctx);
        if (rate > 32767) {
            cvreport(std::string(ctx) + "：上限「32767」を超える値「" + std::to_string(rate) + "」が指定されています。",
                     CAPTION_ERROR);
            rate = 32767;
        }
        b.set16(36, rate);
    }
    parseevref(r.event, nullptr, nextorempty(cursor), ctx);
    for (int i = 0; i < 3; i++) {
        int32_t v = parseint(nextorempty(cursor), 60, ctx);
        b.set16(size_t(30 + 2 * i), v < 0 ? 0 : v);
    }
    {
        SCDPRANGE range;
        parsecdprange(range, nextorempty(cursor, ",)"), ctx);
        range.store(b, 40);
    }
    parseidlist(r.ida, nextorempty(cursor), typekeys(DATATYPE_COND), keycondflag.c_str(), ctx);
    field = nextorempty(cursor);
    if (*field) {
        char *fc = field;
        // The number before the "(" goes to offset 52, and the same field cursor then gives the
        // conditions up to the ")".
        b.set16(52, parseint(splitorempty(fc, "("), -1, ctx));
        parseconds(r.condtable, nextfield(fc, ",)"), ctx);
    }
    // No tracker is given, so this call does not mark the conditions named here as used.
    parsepairs(r.pairs, nextorempty(cursor), typekeys(DATATYPE_COND), typekeys(DATATYPE_COND), nullptr, ctx);
    for (int i = 0; i < 3; i++) {
        char *fc = nextorempty(cursor);
        // The first numbers fill offsets 54, 56 and 58, the second ones 60, 62 and 64: a third
        // field of 300:2 puts 300 at 58 and 2 at 64.
        b.set16(size_t(54 + 2 * i), parseint(splitorempty(fc, ":"), 600, ctx));
        b.set16(size_t(60 + 2 * i), parseint(splitorempty(fc, ":"), 1, ctx));
    }
    b.set16(66, parselimit(nextorempty(cursor), 0, ctx));
    parseidlist(r.idb, nextorempty(cursor), typekeys(DATATYPE_ELEM), keyelemflag.c_str(), ctx);
    b.set8(68, parseint(nextorempty(cursor), 0, ctx));
    return readrecordtail(r, cursor, ctx);
}
