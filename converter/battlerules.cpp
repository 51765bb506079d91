/*
 * Fills battle-rule records from a line cursor, one field per call. The order of the reads is the
 * line format, so moving one shifts each later field. Helpers take the same cursor by reference,
 * which lets parserateopts carry on in the middle of a record and hand back to its caller.
 * Problems are reported under the context text and reading goes on until checkrest looks at what
 * is left.
 */
#include "converter/battlerules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/positionalreaders.h"
#include "converter/lines/linecursor.h"
#include "converter/numbers.h"
#include "converter/lines/scanner.h"
#include "converter/valueparsers.h"
#include "core/data/basesettings.h"
#include "core/data/battletables.h"

namespace {

// Turns a null context into empty text, since a std::string must not be built from a null pointer.
std::string ctx(const char *context)
{
    return context ? context : "";
}

// A real that may not be negative (0 for an empty field).
bool readatleast0(char *&cursor, double &member, const char *context)
{
    // With no field, member keeps its earlier value and false is returned; the lower limit applies
    // just to a field that was read.
    char *f = nextfield(cursor);
    if (!f)
        return false;
    member = parseatleast(f, 0, context);
    return true;
}

} // namespace

char *parserateopts(SRATEOPTS &opts, char *&cursor, const char *context)
{
    // A missing first field does not stop the reading, but a missing limit, second or rate returns
    // null at once, and the options read up to then stay stored.
    char *last = nullptr;
    if (char *f = nextfield(cursor)) {
        opts.first = int16_t(parseboundedint(f, 16, 0, 0, context));
        last = f;
    }
    if (char *f = nextfield(cursor)) {
        opts.limit = parsebounded(f, 99999999, 0, 100000000, 1, context);
        last = f;
    } else {
        return nullptr;
    }
    if (char *f = nextfield(cursor)) {
        opts.second = int16_t(parseboundedint(f, 16, 0, 0, context));
        last = f;
    } else {
        return nullptr;
    }
    if (char *f = nextfield(cursor)) {
        opts.rate = int16_t(parsebounded(f, 3600, 0, 0, 3600, context));
        last = f;
    } else {
        return nullptr;
    }
    return last;
}

bool parseatkrate(SATKRATE &rate, char *&cursor, const char *context)
{
    std::string c = ctx(context) + "：攻撃or命中倍率設定";
    readtext(cursor, rate.name1, 24, c.c_str());
    readtext(cursor, rate.name2, 24, c.c_str());
    readint32(cursor, rate.value, 0, c.c_str());
    readatleast0(cursor, rate.multiplier, c.c_str());
    parserateopts(rate.opts, cursor, c.c_str());
    return checkrest(cursor, c.c_str()) == 0;
}

bool parsepenrate(SPENRATE &rate, char *&cursor, const char *context)
{
    std::string c = ctx(context) + "：貫通or命中設定";
    readtext(cursor, rate.name, 24, c.c_str());
    if (char *f = nextfield(cursor))
        rate.mode = uint8_t(parseboundedint(f, 5, 0, 0, c.c_str()));
    readreal(cursor, rate.p, c.c_str());
    readreal(cursor, rate.q, c.c_str());
    readatleast0(cursor, rate.scale, c.c_str());
    readbyte(cursor, rate.selector, 0, c.c_str());
    parserateopts(rate.opts, cursor, c.c_str());
    double largest = 0, step = 0;
    int32_t form = 0;
    readreal(cursor, largest, c.c_str());
    readreal(cursor, step, c.c_str());
    readint32(cursor, form, 0, c.c_str());
    // The table is written when both numbers are positive. With largest 2 and step 0.5 the rows
    // are v = 0, 0.5, 1, 1.5 and 2. This comes after the fields above because curve works on the
    // record they fill.
    if (largest > 0 && step > 0) {
        writelog((c + "：テスト").c_str());
        // Rows are counted, not summed: a tiny step can neither loop for ever nor drift.
        for (int32_t k = 0;; k++) {
            double v = k * step;
            // Written as a negated <= so that a NaN also ends the loop.
            if (!(v <= largest))
                break;
            // Rows k = 0 to 9999 are written before this holds. The end test comes first, so
            // largest 9999 with step 1 gives exactly 10000 rows and no warning.
            if (k >= MAXTESTROWS) {
                cvreport(c + "：テスト表は" + std::to_string(MAXTESTROWS) + "行までしか出力しません。", CAPTION_WARNING);
                break;
            }
            SSTR line = strformat(form == 0 ? "Base:%-10.5f Res(Pw):%-10.5f Res(Pt):%-10.5f" : "\t%.5f\t%.5f\t%.5f", v,
                                  rate.curve(v), rate.curve(1 / v));
            writelog(line.c_str());
        }
    }
    return checkrest(cursor, c.c_str()) == 0;
}

void parsedmglabelrow(SDMGLABELROW &row, char *&cursor, const char *context)
{
    // Every field of a row is read, an absent one as empty, so a short row gets the defaults.
    std::string c = ctx(context);
    char *name = nextorempty(cursor, ",)");
    SSTR label(c.c_str());
    copybounded(row.label, name, 24, &label);
    c += std::string("：") + name;
    row.action = int16_t(findkey(consttable.entry(DATATYPE_ACTION).keys.c_str(), ",", nextorempty(cursor, ",)"), c.c_str()));
    row.loops = int16_t(parseint(nextorempty(cursor, ",)"), -1, c.c_str()));
    row.time = int16_t(parseint(nextorempty(cursor, ",)"), -1, c.c_str()));
    row.life = int16_t(parseint(nextorempty(cursor, ",)"), -1, c.c_str()));
    checkrest(cursor, c.c_str());
}

void parsedmglabels(SDMGLABELS &table, char *&cursor, const char *context)
{
    readtext(cursor, table.name1, 24, context);
    readtext(cursor, table.name2, 24, context);
    readint32(cursor, table.value, 0, context);
    // Without a count field the table keeps the number of rows it had. The clamp also guards the
    // size_t conversion below, where a negative count would turn into a huge one.
    int32_t rows = table.rowcount();
    if (char *f = nextfield(cursor)) {
        // The stored count is one byte that the runtime reads signed.
        rows = std::clamp(parseboundedint(f, 127, 0, 0, context), 0, 127);
    }
    readbyte(cursor, table.levelbyte, 0, context);
    for (double &v : table.values)
        readatleast0(cursor, v, context);
    // Rows the line does not give stay zero.
    table.rows.assign(size_t(rows), SDMGLABELROW());
    for (SDMGLABELROW &row : table.rows) {
        char *field = nextfield(cursor);
        if (!field)
            continue;
        // A row is one bracketed field of the line, so it gets its own cursor past the blanks and
        // the "("; the line cursor has already moved on to the next row.
        char *rc = skipparen(skipchars(field, BLANKS));
        parsedmglabelrow(row, rc, context);
    }
    checkrest(cursor, context);
}

void parsepositions(SSTANDPOS &positions, char *&cursor, const char *context)
{
    // With no count field the number of slots stays as it was, though the names are still cleared
    // below.
    int32_t count = positions.count();
    if (char *f = nextfield(cursor))
        count = std::clamp(parseboundedint(f, 32767, 0, 0, context), 0, 32767);
    readrate(cursor, positions.rate1, context);
    readrate(cursor, positions.rate2, context);
    readint16(cursor, positions.spacingx, 0, context);
    readint16(cursor, positions.spacingy, 0, context);
    // Slots the line does not name stay empty.
    positions.names.assign(size_t(count), SSTANDPOS::NAME{});
    for (int32_t i = 0; i < count; i++) {
        char *f = nextfield(cursor);
        if (!f)
            continue;
        char text[25];
        SSTR label(context ? context : "");
        copybounded(text, f, 24, &label);
        positions.setname(i, text);
    }
    checkrest(cursor, (ctx(context) + "：立ち位置情報指定").c_str());
}

void parseescrate(SESCRATE &rate, char *&cursor, const char *context)
{
    readtext(cursor, rate.name, 24, context);
    // Unlike readatleast0, a missing field sets the member to 0 here. The words are accepted for
    // combine alone: max is stored as -1 and min as -2, while other text is evaluated as
    // arithmetic.
    auto real = [&](double &member, bool words) {
        char *f = nextfield(cursor);
        if (!f)
            member = 0;
        else if (words && !std::strcmp(f, "max"))
            member = -1;
        else if (words && !std::strcmp(f, "min"))
            member = -2;
        else
            member = evalarith(f, context);
    };
    real(rate.combine, true);
    real(rate.value3, false);
    real(rate.value4, false);
    real(rate.value5, false);
    // A cap of inf is stored as the finite number 100000000; a missing cap is 0.
    if (char *f = nextfield(cursor))
        rate.cap = !std::strcmp(f, "inf") ? 100000000.0 : evalarith(f, context);
    else
        rate.cap = 0;
    real(rate.value7, false);
    real(rate.value8, false);
    real(rate.value9, false);
    checkrest(cursor, context);
}
