/*
 * Loads the small sections in two ways. loadinitstate and loadinputscreen open their files
 * themselves and fill one structure, while the music, shop and move-point parsers work on a line
 * through the caller's cursor. Names are turned into indexes by lookup in the key lists of the
 * constant table, so those lists must be filled before anything here runs. Nested texts are split
 * in private copies, and list elements are reported under a context that carries their index.
 */
#include "converter/smalldefs.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/linereader.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/script/expr.h"
#include "converter/script/operands.h"
#include "converter/textconv.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/gamestate.h"
#include "core/data/pictrecords.h"
#include "core/data/shoprecords.h"

namespace {

// Names a list element for reports with its index from 0: "a" and 2 give "a(2)"; a null context
// leaves just "(2)".
std::string indexed(const char *context, int32_t i)
{
    return std::string(context ? context : "") + "(" + std::to_string(i) + ")";
}

void readinitfile(SEVVARIA &state)
{
    static const char *FILE = "t_info/init.txt";
    SFGETSTK reader;
    if (!openreport(reader, FILE))
        return;
    // Three lines, each read whether or not the one before held anything: a first line without
    // a party name ("!" or blanks) leaves no party (-1), not the bag and the id set unread.
    state.party = int16_t(findkey(typekeys(DATATYPE_PARTY), ",", firstfield(reader, ",;)"), FILE));
    if (char *items = reader.nextline())
        parsekeytable(state.items, items, -1, typekeys(DATATYPE_ITEM), nullptr, &useditems, warnduplicates, FILE);
    if (reader.nextline()) {
        // A local cursor, so that splitting the line does not move the reader's own.
        char *c = reader.cursor;
        parseidlist(state.globalids, nextorempty(c, ",)"), typekeys(DATATYPE_COND), keycondflag.c_str(), FILE);
    }
}

void readstringvariables(SEVVARIA &state)
{
    const char *file = consttable.entry(DATATYPE_STRVAR).file.c_str();
    SFGETSTK reader;
    if (!openreport(reader, file))
        return;
    // k advances with each line delivered, so a line without text still takes up its slot.
    for (int32_t k = 0; reader.nextline(); k++) {
        char *c = reader.cursor;
        // Skips the first field; the text to store is the second one.
        nextorempty(c, ",");
        SSTR text = converttext(nextorempty(c, ","), nullptr, nullptr, file);
        if (SSTR *slot = state.strings.atgrow(k))
            *slot = text;
    }
}

} // namespace

bool loadinitstate(SEVVARIA &state)
{
    // The steps fill separate parts of the state, except that the flag list and the switches both
    // write state.flags.
    readinitfile(state);
    const SCONSTENTRY &flags = consttable.entry(DATATYPE_EVFLAG);
    SFGETS reader;
    if (openreport(reader, flags.file.c_str()))
        readflaglist(reader, state.flags, 0, flags.file.c_str());
    static const char *SWITCHES = "t_info/evflagsw.txt";
    // Runs on the flags as readflaglist left them, with the flag file's key list for the names.
    if (openreport(reader, SWITCHES))
        readswitches(reader, flags.keys.c_str(), state.flags, 0, SWITCHES);
    readstringvariables(state);
    return true;
}

bool loadinputscreen(SINPDLG &screen)
{
    static const char *FILE = "t_info/input.txt";
    SFGETSTK reader;
    if (!openreport(reader, FILE))
        return false;
    int16_t rows = int16_t(countlines(reader) - 5);
    if (rows <= 0) {
        cvreport(std::string(FILE) + ":行数が不足しています。", CAPTION_ERROR);
        // Loading goes on with one row: of three lines, the first becomes the row and the other
        // two the first two texts.
        rows = 1;
    }
    // The upper limit on i also keeps the index into screen.texts below TEXTCOUNT.
    for (int32_t i = 0; reader.nextline() && i < rows + SINPDLG::TEXTCOUNT; i++) {
        char *c = reader.cursor;
        char *field = nextfield(c, ",");
        // The line still counts, so later rows and texts keep their positions.
        if (!field)
            continue;
        SSTR text = converttext(field, nullptr, nullptr, FILE);
        if (i < rows) {
            if (SSTR *row = screen.rows.atgrow(i))
                *row = text;
        } else {
            screen.texts[i - rows] = text;
        }
    }
    return true;
}

bool parsemusicinfo(SMSCINFO &record, char *&cursor, const char *listfile)
{
    SSTR name;
    if (!readrecordhead(record, cursor, listfile, name))
        return true;
    // The file field is stored as written, without a lookup in a key list.
    record.file = nextorempty(cursor, ",");
    return readrecordtail(record, cursor, name.c_str());
}

void parseitems(SSRCSHORTARRAY &table, const char *text, int16_t self, const char *context)
{
    parsekeytable(table, text, self, typekeys(DATATYPE_ITEM), nullptr, &useditems, warnduplicates, context);
}

bool parseshop(SSHOPLIST &shop, char *&cursor)
{
    shop.entries.clear();
    // The name is used just for the report context; the shop record gets the text and the entries.
    const char *name = splitfield(cursor, ",");
    std::string context = std::string("ショップ情報「") + (name ? name : "") + "」";
    shop.text = nextorempty(cursor, ",)");
    while (char *field = nextfield(cursor, ",)")) {
        // Taken before the entry is added, so the first entry is reported as (0).
        int32_t i = shop.count();
        SSHOPENTRY *entry = shop.addentry();
        // Without a new entry the loop ends, and the remaining fields of the line are not read.
        if (!entry)
            break;
        parseshopentry(*entry, field, indexed(context.c_str(), i).c_str());
    }
    return true;
}

void parseshopentry(SSHOPENTRY &entry, const char *text, const char *context)
{
    LINECOPY w(text);
    w.skipopen();
    // A reference, so each split moves the cursor of the copy itself.
    char *&c = w.cursor;
    SSHOPENTRY_C &e = entry.entryc;
    // The item name ends at "(" or ",". For "a(gdc=500,gdr=80)" the item is "a", and the loop then
    // stores price 500 and rate 80. It must be read first, because "mat" uses the stored item.
    e.set16(SSHOPENTRY_C::ITEM, findkeyspecial(typekeys(DATATYPE_ITEM), ",", splitfield(c, "(,"), &useditems, context));
    while (char *option = nextfield(c, ",)")) {
        char *oc = option;
        const char *key = splitorempty(oc, "=");
        if (!std::strcmp(key, "gdc")) {
            // The price is parsed and stored as 64 bits, unlike the 16-bit rate.
            e.set64(SSHOPENTRY_C::PRICE, parseint64(splitfield(oc, ",)"), 0, context));
        } else if (!std::strcmp(key, "gdr")) {
            e.set16(SSHOPENTRY_C::RATE, parseint(splitfield(oc, ",)"), 100, context));
        } else if (!std::strcmp(key, "mat")) {
            // The entry's own item is passed as self, so "*self" among the materials means the
            // item on sale.
            parseitems(entry.materials, nextorempty(oc, ",)"), e.get16(SSHOPENTRY_C::ITEM), context);
        } else if (!std::strcmp(key, "snd")) {
            e.set16(SSHOPENTRY_C::SOUND, findkey(typekeys(DATATYPE_SOUND), ",", nextorempty(oc, ",)"), context));
        } else if (!std::strcmp(key, "req")) {
            // A repeated "req" replaces the earlier requirement instead of extending it.
            entry.requirement.clear();
            compileexpr(entry.requirement, nextorempty(oc, ",)"), keydefmapflag.c_str(), nullptr, context);
        } else if (!std::strcmp(key, "dspunknown")) {
            e.set8(SSHOPENTRY_C::DSPUNKNOWN, parseint(splitfield(oc, ",)"), 100, context));
        } else {
            reportundefined("キー", key, context);
        }
    }
}

bool parsewarppos(SWARPPOS &record, char *&cursor)
{
    SSTR name;
    if (!readrecordhead(record, cursor, "移動地点情報", name))
        return true;
    parsemovepoints(record, nextorempty(cursor, ","), name.c_str());
    return readrecordtail(record, cursor, name.c_str());
}

void parsemovepoints(SWARPPOS &record, const char *text, const char *context)
{
    // Cleared before the empty check, so an empty text leaves no move points from an earlier
    // parse.
    record.entries.clear();
    if (isempty(text))
        return;
    LINECOPY w(text);
    w.skipopen();
    int32_t count = countkeys(w.cursor, ",)");
    // Fields beyond the limit are dropped without a report.
    if (count > MAXMOVEPOINTS)
        count = MAXMOVEPOINTS;
    record.entries.resize(size_t(count));
    for (int32_t i = 0; i < count; i++) {
        char *field = nextfield(w.cursor, ",)");
        // If the fields run out before the count is reached, the remaining entries keep their
        // defaults.
        if (!field)
            break;
        parsemovepoint(record.entries[size_t(i)], field, indexed(context, i).c_str());
    }
}

void parsemovepoint(SWARPENTRY &entry, const char *text, const char *context)
{
    LINECOPY w(text);
    w.skipopen();
    char *&c = w.cursor;
    // The fields come in a fixed order: target, condition, map, x, y, direction. In
    // "(a,,b,10,5,c)" the condition is empty, the map is "b", and the position is x 10, y 5.
    entry.target = parsecharflagtarget(splitorempty(c, ",)"), context ? context : "");
    // Uses the bracket-aware split, so commas inside brackets of the expression do not end the
    // field.
    const char *condition = nextorempty(c, ",)");
    if (*condition) {
        entry.condition.clear();
        compileexpr(entry.condition, condition, keydefmapflag.c_str(), nullptr, context ? context : "");
    }
    entry.map = int16_t(findkey(typekeys(DATATYPE_MAP), ",", splitorempty(c, ","), context));
    entry.x = int16_t(parseint(splitorempty(c, ",)"), 0, context));
    entry.y = int16_t(parseint(splitorempty(c, ",)"), 0, context));
    entry.dir = uint8_t(parsedirection(splitorempty(c, ",)"), context));
    splitorempty(c, ",)"); // a seventh field, read and not stored
    // Comes after the seventh field is taken, so that field is not treated as leftover text.
    checkrest(c, context);
}
