/*
 * Turns the lines of definition files into records and number vectors. A list load shows progress,
 * opens the file, checks its line count and hands each logical line to a loader; the default
 * loader reads a record's head and then its tail. One cursor runs through the line, so every step
 * has to take its fields in file order. A context text naming the list and the identifier goes
 * along for the reports. The block readers work on a reader that is already open and stop as soon
 * as readblockline returns anything but 1.
 */
#include "converter/recordline.h"
#include "converter/lines/loadlines.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/linereader.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/script/expr.h"
#include "converter/textconv.h"
#include "converter/valueparsers.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"

namespace {

// The two nulls stand where event code passes its map flags and event arguments, so a record's
// expression is compiled without either.
void defaultexprcompiler(SEQUATION &code, const char *text, const char *context)
{
    compileexpr(code, text, nullptr, nullptr, context ? context : "");
}

// With a null compiler the code stays as it was passed in, which is why readrecordtail clears it
// beforehand.
void compilevalue(SEQUATION &code, const char *text, const char *context)
{
    if (recordexprcompiler)
        recordexprcompiler(code, text, context);
}

} // namespace

RECORDEXPRCOMPILER recordexprcompiler = defaultexprcompiler;

// The index of a kind picks the name slot. An unknown kind is skipped, a repeated kind overwrites
// the earlier name, and a kind at index 0 lands in the slot of the main name.
int16_t parserecordnames(SNMICEX &record, char *&cursor, const char *context)
{
    SSTR *main = record.names.atgrow(0);
    if (main)
        *main = nextorempty(cursor, ",)");
    char *extra = nextorempty(cursor, ",)");
    if (*extra) {
        char *ec = skipparen(extra);
        const char *kinds = consttable.entry(DATATYPE_NAMEKIND).keys.c_str();
        while (char *entry = nextfield(ec, ",)")) {
            char *en = entry;
            char *kind = splitorempty(en, "=");
            int32_t k = findkey(kinds, ",", kind, context);
            if (k < 0)
                continue;
            SSTR *name = record.names.atgrow(k);
            if (name)
                *name = splitorempty(en, "=");
        }
    }
    char *icon = splitorempty(cursor, ",)");
    // A name that is not found leaves a negative icon id in the record.
    record.icon = int16_t(findkey(consttable.entry(DATATYPE_ICON).keys.c_str(), ",", icon, context));
    return record.icon;
}

// An empty identifier returns before the record or its context is touched.
bool readrecordhead(SNMICEX &record, char *&cursor, const char *listcontext, SSTR &recordcontext)
{
    char *id = splitorempty(cursor, ",");
    if (!*id)
        return false;
    // Joined in one kept room: the context of every record of every list is built here.
    static std::string context;
    // Built before the names are parsed, since their reports need it: list context "items" and
    // identifier "5" give "items「5」".
    context.assign(recordcontext.c_str()).append(listcontext ? listcontext : "").append("「").append(id).append("」");
    recordcontext = context.c_str();
    parserecordnames(record, cursor, recordcontext.c_str());
    return true;
}

// A value starting with "*" is compiled as an expression. Any other value is a named value whose
// index is compiled as number text, so index 3 becomes the expression "3".
bool readrecordtail(SNMICEX &record, char *&cursor, const char *context)
{
    char *value = nextfield(cursor, ",");
    record.equation.clear();
    if (value && *value == '*') {
        compilevalue(record.equation, value + 1, context);
    } else {
        int32_t index = findkey(consttable.entry(DATATYPE_NAMEDVALUE).keys.c_str(), ",", value, context);
        compilevalue(record.equation, std::to_string(index).c_str(), context);
    }
    char *text = splitfield(cursor, ",");
    record.text = converttext(text ? text : "", nullptr, nullptr, context);
    return checkrest(cursor, context) >= 0;
}

// A line without identifier counts as success, and its tail is not read.
bool loadrecord(SNMICEX &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SSTR context;
    if (!readrecordhead(record, cursor, listcontext, context))
        return true;
    return readrecordtail(record, cursor, context.c_str());
}

// A shortage of lines is only reported and loading goes on. The results of the record loaders do
// not reach the caller.
bool loadlist(SVOIDARRAY &array, const char *file, int32_t minimum, const RECORDLOADER &loader)
{
    setprogress((std::string(file) + "を解読中…").c_str());
    SFGETSTK reader;
    if (!openreport(reader, file))
        return false;
    // The shortage is reported before any line's own reports.
    if (countlines(reader) < minimum)
        cvreport(std::string(file) + "：指定が不足しています。", CAPTION_ERROR);
    loadlines(reader, array, MAXRECORDS, nullptr, [&](int32_t k, char *&cursor) {
        // Item k must already exist in the array here, because the pointer is dereferenced
        // unchecked.
        SVOID *record = array.get(k);
        if (loader)
            loader(*record, cursor, file, k);
        else
            loadrecord(*static_cast<SNMICEX *>(record), cursor, file, k);
    });
    return true;
}

// The line number k also advances over a line without text, so later values keep their places:
// with start 10, the third line sets index 12.
void readflaglist(SFGETS &reader, SLONGVECTOR &vector, int32_t start, const char *context)
{
    for (int32_t k = 0; readblockline(reader) == 1; k++) {
        char *cursor = reader.line.get();
        if (!cursor)
            continue;
        nextfield(cursor, ",");
        char *field = splitorempty(cursor, ",");
        int32_t value;
        // An empty field takes the number path and becomes 0; only text that is not a number is
        // resolved as a typed reference.
        if (!*field || checknumber(field, nullptr))
            value = parseint(field, 0, context);
        else
            value = parsetypedref(field, context, true);
        vector.set(start + k, value);
    }
}

void readswitches(SFGETS &reader, const char *keys, SLONGVECTOR &vector, int32_t scope, const char *context)
{
    while (readblockline(reader) == 1) {
        char *cursor = reader.line.get();
        if (!cursor)
            continue;
        char *name = splitorempty(cursor, ",)");
        std::string linecontext = std::string(context ? context : "") + "：スイッチ「" + name + "」";
        char *flag = splitorempty(cursor, ",)");
        int32_t linescope = 0;
        if (!std::strncmp(flag, "*inmap:", 7)) {
            linescope = 2;
            flag += 7;
        } else if (!std::strncmp(flag, "*inbtl:", 7)) {
            linescope = 4;
            flag += 7;
        }
        // Lines of another scope are passed over without a report. A "*" still present here is a
        // prefix that was not recognised.
        if (*flag == '*' || linescope != scope)
            continue;
        int32_t index = findkey(keys, ",", flag, linecontext.c_str());
        if (index < 0)
            continue;
        // The whole number is checked: cut to a byte first, 256 would pass as bit 0.
        int32_t bit = parseint(splitfield(cursor, ",)"), 0, linecontext.c_str());
        if (bit < 0 || bit > 31) {
            cvreport(linecontext + "：ビット番号には0～31を外れる値は指定できません。", CAPTION_ERROR);
            continue;
        }
        char *value = splitfield(cursor, ",)");
        if (!value || !*value)
            continue;
        int32_t old = vector.get(index);
        // Only the one bit changes: from 5, setting bit 1 gives 7 and clearing bit 2 gives 1. The
        // shift is unsigned so that bit 31 works.
        int32_t now = parseint(value, 0, linecontext.c_str()) ? int32_t(uint32_t(old) | (1u << bit))
                                                              : int32_t(uint32_t(old) & ~(1u << bit));
        // The vector grows only for a line that passed all checks, so a skipped line never
        // lengthens it.
        if (vector.count() <= index)
            vector.resize(index + 1);
        vector.at(index) = now;
    }
}
