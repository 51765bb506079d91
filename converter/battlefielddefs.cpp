/*
 * Turns one comma-separated battlefield line into a layer record. parsebattlefield reads the head,
 * the mode word, the picture and a colour, then branches on the mode, because the modes differ in
 * the fields that follow; the child layers and the record tail come last in every mode. The
 * reading helpers advance the same cursor, so the order of the calls is the order of the fields,
 * and moving one call shifts everything behind it.
 */
#include "converter/battlefielddefs.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/lines/linecursor.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/recordline.h"
#include "converter/valueparsers.h"
#include "core/data/battlefieldrecord.h"
#include "core/data/serial.h"


namespace {

// The values are the indexes of the words in the modes table of parsebattlefield, so both must
// keep the same order: "voltex" is at index 3 and VOLTEX is 3.
enum MODE : int8_t { NONE, NORMAL, PICFRAME, VOLTEX, FALL, MAP, LINE };

int32_t number(char *&cursor, const char *context)
{
    return parseint(splitfield(cursor, ","), 0, context);
}

double real(char *&cursor, const char *context)
{
    const char *text = splitfield(cursor, ",");
    return evalarith(text ? text : "", context);
}

// count tile numbers; the list keeps what it can count, and the fields behind the tiles are
// read from the same place whatever it kept.
void readtiles(CBTFLOAD &b, char *&cursor, int64_t count, const char *context)
{
    b.tiles.clear();
    bool cut = false;
    for (int64_t i = 0; i < count; i++) {
        int32_t tile = number(cursor, context);
        if (b.tiles.count() < int16_t(omra::ser::MAXCOUNT))
            b.tiles.add(int16_t(tile));
        else
            cut = true;
    }
    if (cut)
        cvreport(std::string(context) + "：タイル番号が32767個を超えています。超えた分は無視されます。",
                 CAPTION_WARNING);
}

// Only warns: the value stays in the record and parsing goes on with it.
void checkpositive(int8_t value, const char *what, const char *context)
{
    if (value <= 0)
        cvreport(std::string(context) + what, CAPTION_WARNING);
}

// The slots are filled in the order of which, one field each: {2, 3} puts the next two fields in
// slots 2 and 3 and leaves the others as they were.
void readlayerbytes(CBTFLOAD_C &c, char *&cursor, std::initializer_list<size_t> which, const char *context)
{
    for (size_t i : which)
        c.set8(CBTFLOAD_C::LAYERBYTES + i, number(cursor, context));
}

} // namespace

bool parsebattlefield(CBTFLOAD &b, char *&cursor)
{
    SSTR name;
    if (!readrecordhead(b, cursor, "バトルフィールド", name))
        return true;
    const char *context = name.c_str();
    CBTFLOAD_C &c = b.btfc;
    // The none, map and line modes do not set these counts, so they are zeroed here.
    c.set8(CBTFLOAD_C::COLUMNS, 0);
    c.set8(CBTFLOAD_C::ROWS, 0);
    c.set8(CBTFLOAD_C::FRAMES, 0);

    static const char *modes[] = {"none", "normal", "picframe", "voltex", "fall", "map", "line"};
    const char *word = splitorempty(cursor, ",");
    int mode = -1;
    for (int i = 0; i < 7; i++)
        if (!std::strcmp(word, modes[i]))
            mode = i;
    // With an unknown word the mode byte is not written and the switch below takes its default
    // branch, so no mode fields are read and the field after the colour is taken as the child
    // list.
    if (mode < 0)
        reportundefined("モード", word, context);
    else
        c.set8(CBTFLOAD_C::MODE, mode);

    b.picture = nextorempty(cursor, ",");
    // These four fields exist only behind a picture name; with an empty name the colour comes
    // right after it.
    if (b.picture.c_str()[0]) {
        c.set16(CBTFLOAD_C::TILEWIDTH, number(cursor, context));
        c.set16(CBTFLOAD_C::TILEHEIGHT, number(cursor, context));
        c.set32(CBTFLOAD_C::COLOURKEY, parsecolourvalue(splitfield(cursor, ",")));
        c.set16(CBTFLOAD_C::TILESPERROW, number(cursor, context));
    }
    c.set32(CBTFLOAD_C::COLOUR, parsecolourvalue(splitfield(cursor, ",")));

    switch (mode) {
    case NORMAL:
    case PICFRAME: {
        c.set8(CBTFLOAD_C::COLUMNS, number(cursor, context));
        checkpositive(c.get8(CBTFLOAD_C::COLUMNS), "：列数に0以下が指定されています", context);
        c.set8(CBTFLOAD_C::ROWS, number(cursor, context));
        checkpositive(c.get8(CBTFLOAD_C::ROWS), "：行数に0以下が指定されています", context);
        c.set8(CBTFLOAD_C::FRAMES, number(cursor, context));
        checkpositive(c.get8(CBTFLOAD_C::FRAMES), "：コマ数に0以下が指定されています", context);
        // 4 columns, 3 rows and 2 frames make 24 tile fields, and VALUEA is read behind the 24th.
        int64_t count =
            int64_t(c.get8(CBTFLOAD_C::COLUMNS)) * c.get8(CBTFLOAD_C::ROWS) * c.get8(CBTFLOAD_C::FRAMES);
        readtiles(b, cursor, count, context);
        c.set16(CBTFLOAD_C::VALUEA, number(cursor, context));
        if (mode == NORMAL) {
            readlayerbytes(c, cursor, {0, 1, 2, 3, 4, 5}, context);
        } else {
            readlayerbytes(c, cursor, {2}, context);
            c.setreal(CBTFLOAD_C::REAL, real(cursor, context));
            c.set16(CBTFLOAD_C::VALUEB, number(cursor, context));
        }
        break;
    }
    case VOLTEX:
    case FALL: {
        // These modes have one row, and the line gives frames before columns: 3 then 5 means 3
        // frames of 5 columns, so 15 tiles.
        c.set8(CBTFLOAD_C::ROWS, 1);
        c.set8(CBTFLOAD_C::FRAMES, number(cursor, context));
        c.set8(CBTFLOAD_C::COLUMNS, number(cursor, context));
        int64_t count = int64_t(c.get8(CBTFLOAD_C::COLUMNS)) * c.get8(CBTFLOAD_C::FRAMES);
        readtiles(b, cursor, count, context);
        c.set16(CBTFLOAD_C::VALUEA, number(cursor, context));
        readlayerbytes(c, cursor, {2, 3}, context);
        c.set16(CBTFLOAD_C::VALUEC, number(cursor, context));
        if (mode == VOLTEX) {
            c.setreal(CBTFLOAD_C::REAL, real(cursor, context));
            // Values below 1 are raised to 1 without a report, here and for VALUEF.
            int32_t e = number(cursor, context);
            c.set32(CBTFLOAD_C::VALUEE, e < 1 ? 1 : e);
            int32_t f = number(cursor, context);
            c.set32(CBTFLOAD_C::VALUEF, f < 1 ? 1 : f);
        } else {
            int32_t d = number(cursor, context);
            c.set32(CBTFLOAD_C::VALUED, d < 0 ? 0 : d);
            c.set32(CBTFLOAD_C::VALUEE, number(cursor, context));
        }
        break;
    }
    case MAP:
        b.mapfile = nextorempty(cursor, ",");
        c.set16(CBTFLOAD_C::VALUEA, number(cursor, context));
        readlayerbytes(c, cursor, {0, 1, 2, 3, 4, 5}, context);
        break;
    case LINE:
        // The same slot as the picture's colour key, which this value replaces if a picture was
        // given.
        c.set32(CBTFLOAD_C::COLOURKEY, parsecolourvalue(splitfield(cursor, ",")));
        c.set32(CBTFLOAD_C::VALUED, number(cursor, context));
        readlayerbytes(c, cursor, {2}, context);
        c.setreal(CBTFLOAD_C::REAL, real(cursor, context));
        c.set16(CBTFLOAD_C::VALUEB, number(cursor, context));
        break;
    default:
        break;
    }
    const char *layers = consttable.entry(DATATYPE_BATTLEFIELD).keys.c_str();
    parseidlist(b.children, nextorempty(cursor, ","), layers, nullptr, context);
    return readrecordtail(b, cursor, context);
}
