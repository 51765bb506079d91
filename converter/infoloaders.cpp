/*
 * Turns one definition line into one info record. Each loader casts the record to its concrete
 * class, reads the head, takes its own fields from the shared cursor from left to right, and
 * returns the result of reading the tail. Fields are known by position alone, so the order of the
 * reads is the line format and cannot be changed freely. Names are stored as indexes into the key
 * lists of the constant table.
 */
#include "converter/infoloaders.h"

#include <cmath>
#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/lines/linecursor.h"
#include "converter/cvreport.h"
#include "converter/positionalreaders.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/recordline.h"
#include "converter/lines/scanner.h"
#include "converter/valueparsers.h"
#include "core/data/infoclasses.h"

namespace {

int32_t intfield(char *&cursor, int32_t def, const SSTR &context)
{
    return parseint(nextorempty(cursor), def, context.c_str());
}

// Stores a name as its position in the type's key list: with keys "a,b,c," the field "b" gives 1.
// An empty field gives -1 silently, an unknown name gives -1 with a report.
int16_t namefield(char *&cursor, int type, const SSTR &context)
{
    return int16_t(findkey(consttable.entry(type).keys.c_str(), ",", nextorempty(cursor), context.c_str()));
}

// The head; false for a line without identifier, which is reported here.
bool head(SNMICEX &record, char *&cursor, const char *listcontext, SSTR &context)
{
    if (readrecordhead(record, cursor, listcontext, context))
        return true;
    cvreport(std::string(listcontext ? listcontext : "") + "：余分な空白のみで構成された行があるようです。",
             CAPTION_WARNING);
    return false;
}

} // namespace

bool loaddatatype(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SDTPINFO &r = static_cast<SDTPINFO &>(record);
    SSTR context;
    // A line without identifier still returns true: head has already reported it, and none of the
    // fields below are read.
    if (!head(r, cursor, listcontext, context))
        return true;
    // This field is read and dropped. The call must stay, or dictslot would be taken from the
    // column before its own.
    nextorempty(cursor);
    r.dictslot = namefield(cursor, DATATYPE_IDSET, context);
    return readrecordtail(r, cursor, context.c_str());
}

bool loadcdp(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SCDPINFO &r = static_cast<SCDPINFO &>(record);
    SSTR context;
    if (!head(r, cursor, listcontext, context))
        return true;
    auto &b = r.cdpc;
    char label[25];
    copybounded(label, nextorempty(cursor), 24, &context);
    std::memcpy(b.bytes, label, 25);
    // From here the reads follow the columns of the line, not the offsets of the record: 26, 40,
    // 32, 36, 42, 28, 30, 43. Sorting these statements by offset would put values into the wrong
    // members.
    b.set16(26, namefield(cursor, DATATYPE_STAT, context));
    b.set16(40, namefield(cursor, DATATYPE_COND, context));
    // The product is truncated and only its low byte kept, as the record stores it.
    double rate = evalarith(nextorempty(cursor), context.c_str()) * 3600;
    // Converting a NaN or an out-of-range double to int64_t is undefined, so such a rate keeps the
    // product 0. As an example, a field of 0.5 gives 1800, of which the low byte 8 is stored.
    int64_t product = 0;
    if (std::isfinite(rate) && rate < 9.2e18 && rate > -9.2e18)
        product = int64_t(rate);
    b.set8(32, int32_t(product & 0xFF));
    b.set32(36, intfield(cursor, 0, context));
    b.set8(42, intfield(cursor, 0, context));
    b.set16(28, namefield(cursor, DATATYPE_STAT, context));
    b.set16(30, namefield(cursor, DATATYPE_STAT, context));
    b.set8(43, intfield(cursor, 0, context));
    return readrecordtail(r, cursor, context.c_str());
}

bool loadstat(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SSTATINFO &r = static_cast<SSTATINFO &>(record);
    SSTR context;
    if (!head(r, cursor, listcontext, context))
        return true;
    const char *low = nextorempty(cursor);
    // The word "-max" stands for the lowest limit and is compared before any number parsing. It is
    // known only in this column, as "max" is only in the next.
    r.statinfoc.setreal(0, !std::strcmp(low, "-max") ? -99999999.0
                                                     : parseboundedreal(low, 99999999, -99999999, 0, context.c_str()));
    const char *high = nextorempty(cursor);
    r.statinfoc.setreal(8, !std::strcmp(high, "max") ? 99999999.0
                                                     : parseboundedreal(high, 99999999, -99999999, 0, context.c_str()));
    // Unlike the two limits, this value goes through evalarith and is given no range.
    r.statinfoc.setreal(16, evalarith(nextorempty(cursor), context.c_str()));
    return readrecordtail(r, cursor, context.c_str());
}

bool loadjtype(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SJTYPE &r = static_cast<SJTYPE &>(record);
    SSTR context;
    if (!head(r, cursor, listcontext, context))
        return true;
    // The number comes before the second set of names in the line, so it has to be read first.
    r.jtypec.set16(0, intfield(cursor, 0, context));
    // The second set of names: main name, extra names and icon, three fields of their own.
    parserecordnames(r.second, cursor, context.c_str());
    return readrecordtail(r, cursor, context.c_str());
}

bool loadaction(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SACTINFO &r = static_cast<SACTINFO &>(record);
    SSTR context;
    if (!head(r, cursor, listcontext, context))
        return true;
    // The ids are looked up in the key list of actions itself, so a line may name an action
    // defined further down, provided that list is complete before loading starts.
    parseidlist(r.ids, nextorempty(cursor), consttable.entry(DATATYPE_ACTION).keys.c_str(), nullptr, context.c_str());
    return readrecordtail(r, cursor, context.c_str());
}

bool loadelement(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SELEMINFO &r = static_cast<SELEMINFO &>(record);
    SSTR context;
    if (!head(r, cursor, listcontext, context))
        return true;
    r.elemc.set8(0, intfield(cursor, 0, context));
    return readrecordtail(r, cursor, context.c_str());
}

bool loaddowneffect(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SDOWNEFC &r = static_cast<SDOWNEFC &>(record);
    SSTR context;
    if (!head(r, cursor, listcontext, context))
        return true;
    // Eighteen 16-bit numbers fill bytes 0 to 35. Those with i 10 and 11, at bytes 20 and 22,
    // default to 1 and the others to 0.
    for (int i = 0; i < 18; i++)
        r.downc.set16(size_t(2 * i), intfield(cursor, i == 10 || i == 11 ? 1 : 0, context));
    // The two sound indexes follow directly at bytes 36 and 38; an empty field stores -1, not 0.
    r.downc.set16(36, namefield(cursor, DATATYPE_SOUND, context));
    r.downc.set16(38, namefield(cursor, DATATYPE_SOUND, context));
    return readrecordtail(r, cursor, context.c_str());
}
