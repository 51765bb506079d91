/*
 * Turns one text line into a picture record: its settings, its frame table, its animation bytes
 * and its effect rectangle. parsepicture consumes the line's fields in order through one cursor.
 * readsettings fills the grid and the direction count, readframes builds the frames from them, and
 * the centre found there then shifts the rectangle. Later steps rely on earlier ones, so the order
 * of calls must stay. parsewindowframe is a separate, purely positional path with a fixed layout
 * of eight parts. Bad values are reported and parsing goes on, in several places with a substitute
 * value.
 */
#include "converter/picturedefs.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/recordline.h"
#include "converter/valueparsers.h"
#include "core/data/pictrecords.h"

namespace {

// A null context counts as empty here, because building a std::string from a null pointer is
// undefined.
std::string cat(const char *context, const char *text) { return std::string(context ? context : "") + text; }

// Source position of frame number v. Only the low 16 bits are stored, so the products are
// taken modulo 2^64 where they could overflow.
void sourceposition(SANIFRAME &f, int64_t v, const SFRAMEGRID &g)
{
    // The frame number runs along a row first, then down: with icols 4, w 32 and h 48, frame 6 is
    // column 2 of row 1, so srcx is 64 and srcy is 48. The test for 0 also keeps the division
    // valid.
    if (g.icols != 0) {
        f.srcx = int16_t(uint64_t(v % g.icols) * uint64_t(int64_t(g.w)));
        f.srcy = int16_t(uint64_t(v / g.icols) * uint64_t(int64_t(g.h)));
    } else {
        f.srcx = int16_t(uint64_t(v) * uint64_t(int64_t(g.w)));
        f.srcy = int16_t(g.h);
    }
}

// A position inside a length: empty the middle; mid + n, far + n and near + n measured from
// the middle, the far end and the near end; anything else a plain number (number set true).
int32_t anchor(const char *text, int32_t size, char far, char near, const char *context, bool *number = nullptr)
{
    // Cleared first so that the early returns for the letter forms and for empty text leave it
    // false; only the last branch sets it.
    if (number)
        *number = false;
    if (isempty(text))
        return size / 2;
    // The text behind the letter is a signed number, and 0 is its default: in a size of 32, "c-3"
    // gives 13 and "r-4" gives 28 when far is 'r'.
    if (*text == 'c')
        return size / 2 + parseint(text + 1, 0, context);
    if (*text == far)
        return size + parseint(text + 1, 0, context);
    if (*text == near)
        return parseint(text + 1, 0, context);
    if (number)
        *number = true;
    return parseint(text, 0, context);
}

SANIFRAME gridframe(int64_t v, const SFRAMEGRID &g, int32_t cx, int32_t cy)
{
    SANIFRAME f;
    sourceposition(f, v, g);
    f.width = int16_t(g.w);
    f.height = int16_t(g.h);
    f.centrex = int16_t(cx);
    f.centrey = int16_t(cy);
    f.angle = 0;
    f.wait = int16_t(g.wait);
    return f;
}

void reporttoomanyframes(const char *context)
{
    cvreport(cat(context, "：コマの総数が32767を超えています。超えた分は作られません。"), CAPTION_ERROR);
}

// Field 1: the settings list.
void readsettings(SANIPICT &p, SFRAMEGRID &g, char *text, const char *context)
{
    // Without settings the grid keeps its initial width and height of 0, and the caller still goes
    // on to the later fields.
    if (!*text) {
        cvreport(cat(context, "：ファイル名、幅、高さの指定が抜けています。"), CAPTION_ERROR);
        return;
    }
    char *cursor = skipparen(text);
    bool named = false;
    // Each item is cut at "," or ")" and then at "=", so the keys may stand in any order and a
    // repeated key overwrites the earlier value.
    while (char *item = nextfield(cursor, ",)")) {
        char *ic = item;
        const char *key = splitorempty(ic, "=");
        if (!std::strcmp(key, "fname")) {
            p.file = nextorempty(ic, "=");
            // An fname with an empty value counts as missing, so it gets the same report as a line
            // without the key.
            named = p.file.c_str()[0] != 0;
        } else if (!std::strcmp(key, "colkey")) {
            p.pict.colourkey = parsecolourvalue(splitfield(ic, "="));
        } else if (!std::strcmp(key, "w")) {
            g.w = parseint(splitfield(ic, "="), 0, context);
        } else if (!std::strcmp(key, "h")) {
            g.h = parseint(splitfield(ic, "="), 0, context);
        } else if (!std::strcmp(key, "icols")) {
            g.icols = parseint(splitfield(ic, "="), 0, context);
            if (g.icols < 0)
                cvreport(cat(context, "：負の列数は不正です。"), CAPTION_ERROR);
        } else if (!std::strcmp(key, "ifst")) {
            g.ifst = parseint(splitfield(ic, "="), 0, context);
        } else if (!std::strcmp(key, "istep")) {
            g.istep = parseint(splitfield(ic, "="), 1, context);
        } else if (!std::strcmp(key, "wait")) {
            g.wait = parseint(splitfield(ic, "="), 256, context);
        } else if (!std::strcmp(key, "direc")) {
            int32_t d = parseint(splitfield(ic, "="), 1, context);
            // readframes divides by the direction count, so 0 must not get through; 49, for
            // example, is reported and becomes 1.
            if (d < 1 || d > 48) {
                cvreport(cat(context, "：方向数は1～48を指定してください。"), CAPTION_ERROR);
                d = 1;
            }
            p.pict.directions = uint8_t(d);
        } else if (!std::strcmp(key, "direfst")) {
            p.pict.firstdir = uint8_t(parseint(splitfield(ic, "="), 1, context));
        } else {
            reportundefined("キー", key, context);
        }
    }
    if (!named)
        cvreport(cat(context, "：ファイル名（fname）が指定されていません。"), CAPTION_ERROR);
    if (g.w < 1)
        cvreport(cat(context, "：幅（w）0以下は不正です。"), CAPTION_ERROR);
    if (g.h < 1)
        cvreport(cat(context, "：高さ（h）0以下は不正です。"), CAPTION_ERROR);
}

// Field 2: explicit frames "((options), ...)" or "frames per direction(centre)".
void readframes(SANIPICT &p, const SFRAMEGRID &g, char *text, int32_t &cx, int32_t &cy, const char *context)
{
    const int32_t directions = p.pict.directions;
    p.frames.clear();
    // An opening bracket selects the explicit list; other text is read as a frame count with an
    // optional centre.
    if (*text == '(') {
        std::string framecontext = cat(context, "：コマ指定");
        char *cursor = skipparen(text);
        while (char *item = nextfield(cursor, ",)")) {
            // Checked before a frame is added, so the count still fits the signed 16-bit
            // framesperdir even with a single direction.
            if ((int32_t)p.frames.size() >= MAXFRAMES) {
                reporttoomanyframes(context);
                break;
            }
            p.frames.emplace_back();
            char *ic = skipparen(item);
            // The index is the frame's place in the list, which picks its default grid cell when
            // the item names none.
            parsekeyframe(p.frames.back(), ic, int32_t(p.frames.size() - 1), g, framecontext.c_str());
            // Overwritten on each pass, so the centre handed back for the effect rectangle is that
            // of the last explicit frame; an empty list leaves the caller's values.
            cx = p.frames.back().centrex;
            cy = p.frames.back().centrey;
        }
        int32_t count = int32_t(p.frames.size());
        // Integer division drops the remainder: 20 frames for 8 directions give 2 per direction
        // and a warning, while the 4 extra frames stay in the table. Fewer frames than directions
        // give 0, which parsepicture handles.
        p.pict.framesperdir = int16_t(count / directions);
        if (p.pict.framesperdir * directions != count)
            cvreport(cat(context, "：コマの指定総数が、方向×コマ数と一致していません。余った分は無視されます。"),
                     CAPTION_WARNING);
        return;
    }
    char *cursor = text;
    int32_t perdir = parseint(splitorempty(cursor, "("), 1, context);
    // Empty brackets, "2()", give the default centre as no brackets do.
    if (textleft(cursor) && *skipchars(cursor, BLANKS) != ')') {
        std::string centrecontext = cat(context, "：表示中心位置");
        const char *cc = centrecontext.c_str();
        // An empty part gives the middle: "2(,b)" puts the centre at half the width and at the
        // full height.
        cx = anchor(splitorempty(cursor, ",)"), g.w, 'r', 'l', cc);
        cy = anchor(splitorempty(cursor, ",)"), g.h, 'b', 't', cc);
        checkrest(cursor, cc);
    }
    // Comparing with the quotient avoids overflow in directions * perdir. With 48 directions the
    // limit is 682 per direction, which makes 32736 frames.
    if (perdir > MAXFRAMES / directions) {
        reporttoomanyframes(context);
        perdir = MAXFRAMES / directions;
    }
    p.pict.framesperdir = int16_t(perdir);
    int32_t count = directions * perdir;
    // The frame number is computed in 64 bits because k * istep can exceed 32 bits. A count of 0
    // adds nothing here and is dealt with by parsepicture.
    for (int32_t k = 0; k < count; k++)
        p.frames.push_back(gridframe(int64_t(g.ifst) + int64_t(k) * g.istep, g, cx, cy));
    // Checked for no frames too: with the usual first frame 0 the last one is then -1, reported
    // besides the frame count.
    if (int64_t(count - 1) * g.istep + g.ifst < 0)
        cvreport(cat(context, "：コマ番号が0未満になります。"), CAPTION_ERROR);
}

} // namespace

int32_t parsekeyframe(SANIFRAME &frame, char *&cursor, int32_t index, const SFRAMEGRID &g, const char *context)
{
    // Starts from the grid cell that the list index selects, so an item without options is still a
    // full frame; each option then overrides one part of it.
    int64_t v = int64_t(index) * g.istep + g.ifst;
    frame = gridframe(v, g, g.w / 2, g.h / 2);
    int32_t width = g.w, height = g.h;
    int32_t dx = 0, dy = 0;
    const char *xb = nullptr;
    const char *yb = nullptr;
    while (char *item = nextfield(cursor, ",)")) {
        char *ic = item;
        const char *key = splitorempty(ic, "=");
        if (!std::strcmp(key, "i")) {
            // The given number goes through the same step and first frame as the list index: i=3
            // with istep 2 and ifst 10 selects grid frame 16.
            v = int64_t(parseint(splitfield(ic, "="), -1, context)) * g.istep + g.ifst;
            sourceposition(frame, v, g);
        } else if (!std::strcmp(key, "dx") || !std::strcmp(key, "dy")) {
            const char *value = splitorempty(ic, "=");
            // A sign makes the value an offset from the grid position, and a bare number replaces
            // the position. Offsets are held back in dx and dy until the loop ends, so a later "i"
            // does not wipe them out.
            bool relative = *value == '+' || *value == '-';
            int32_t number = parseint(value, 0, context);
            if (key[1] == 'x') {
                if (relative)
                    dx = number;
                else
                    frame.srcx = int16_t(number);
            } else {
                if (relative)
                    dy = number;
                else
                    frame.srcy = int16_t(number);
            }
        } else if (!std::strcmp(key, "w")) {
            width = parseint(splitfield(ic, "="), g.w, context);
        } else if (!std::strcmp(key, "h")) {
            height = parseint(splitfield(ic, "="), g.h, context);
        } else if (!std::strcmp(key, "xb")) {
            xb = splitorempty(ic, "=");
            // Measured against the width read so far: "r" sees a changed width only if w stands
            // before xb in the item. The same holds for yb and h.
            frame.centrex = int16_t(anchor(xb, width, 'r', 'l', context));
        } else if (!std::strcmp(key, "yb")) {
            yb = splitorempty(ic, "=");
            frame.centrey = int16_t(anchor(yb, height, 'b', 't', context));
        } else if (!std::strcmp(key, "deg")) {
            frame.angle = int16_t(parseint(splitorempty(ic, "="), 0, context));
        } else if (!std::strcmp(key, "wait")) {
            frame.wait = int16_t(parseint(splitfield(ic, "="), frame.wait, context));
        } else {
            reportundefined("キー", key, context);
        }
    }
    // If the grid puts the frame at srcx 64, dx=+3 moves it to 67, wherever the option stood among
    // the others.
    frame.srcx = int16_t(frame.srcx + dx);
    frame.srcy = int16_t(frame.srcy + dy);
    frame.width = int16_t(width);
    frame.height = int16_t(height);
    // xb and yb serve as marks that a centre was given. Without them the centre follows the final
    // size, since w or h may have changed after the grid default was set.
    if (!xb)
        frame.centrex = int16_t(width / 2);
    if (!yb)
        frame.centrey = int16_t(height / 2);
    return 1;
}

bool parsepicture(SANIPICT &p, char *&cursor, const char *listcontext)
{
    SSTR name;
    // A line without a record head ends here with true, before the picture's fields are read.
    if (!readrecordhead(p, cursor, listcontext, name))
        return true;
    const char *context = name.c_str();
    // Defaults must be set before readsettings, which overwrites them only for keys that are
    // present; readframes needs a nonzero direction count.
    p.pict.colourkey = -5;
    p.pict.directions = 1;
    SFRAMEGRID g;
    readsettings(p, g, nextorempty(cursor, ",)"), context);

    // The middle of the frame is the default centre; readframes replaces it when the line gives
    // another.
    int32_t cx = g.w / 2, cy = g.h / 2;
    readframes(p, g, nextorempty(cursor, ",)"), cx, cy, context);
    if (p.pict.framesperdir < 1) {
        cvreport(cat(context, "コマ数0以下は不正です。"), CAPTION_ERROR);
        p.pict.framesperdir = 1;
        // One frame per direction is what the runtime will index: the table is made to hold
        // it, the frames read so far first, then frames of the grid.
        const size_t need = p.pict.directions;
        // Continues the numbering where the table stops: with 4 directions and one explicit frame,
        // grid frames 1 to 3 are added behind it.
        for (size_t k = p.frames.size(); k < need; k++)
            p.frames.push_back(gridframe(int64_t(g.ifst) + int64_t(k) * g.istep, g, cx, cy));
    }

    char *anim = nextorempty(cursor, ",)");
    for (uint8_t &a : p.pict.anim)
        a = 0;
    if (*anim) {
        char *ac = skipparen(anim);
        // Filled by position; entries beyond the end of the list read as empty text and get 0.
        for (uint8_t &a : p.pict.anim)
            a = uint8_t(parseint(splitorempty(ac, ",)"), 0, context));
        checkrest(ac, cat(context, "：アニメ制御").c_str());
    }

    char *rect = nextorempty(cursor, ",)");
    if (!*rect) {
        // The position is stored relative to the centre: a 64 wide frame with its centre at 20
        // gives 12, and the default centre gives 0.
        p.pict.rectx = g.w / 2 - cx;
        p.pict.recty = g.h / 2 - cy;
        p.pict.rectw = g.w;
        p.pict.recth = g.h;
    } else {
        std::string rectcontext = cat(context, "：効果矩形");
        const char *rc = rectcontext.c_str();
        char *c = skipparen(rect);
        bool number = false;
        int32_t x = anchor(splitorempty(c, ",)"), g.w, 'r', 'l', rc, &number);
        // A letter form or an empty part is a place inside the frame, so the centre is subtracted
        // to make it relative; a plain number is taken as already relative. With width 64 and
        // centre 20, "r" gives 44 and "10" stays 10.
        p.pict.rectx = number ? x : x - cx;
        int32_t y = anchor(splitorempty(c, ",)"), g.h, 'b', 't', rc, &number);
        p.pict.recty = number ? y : y - cy;
        p.pict.rectw = parseint(splitfield(c, ",)"), g.w, rc);
        p.pict.recth = parseint(splitfield(c, ",)"), g.h, rc);
        checkrest(c, rc);
    }
    return readrecordtail(p, cursor, context);
}

bool parsewindowframe(SANIPICT &p, char *&cursor)
{
    SSTR name;
    if (!readrecordhead(p, cursor, consttable.entry(DATATYPE_FRAME).typetext.c_str(), name))
        return true;
    const char *context = name.c_str();
    // The fields are positional, so the order of the reads down to partthird is the format itself;
    // moving one shifts the meaning of those after it.
    p.file = nextorempty(cursor, ",)");
    p.pict.colourkey = parsecolourvalue(splitfield(cursor, ",)"));
    splitfield(cursor, ",)"); // read and not used: a window frame always has its eight parts
    p.pict.directions = 8;
    int32_t perdir = parseint(splitfield(cursor, ",)"), 1, context);
    if (perdir < 1)
        cvreport(cat(context, "：コマ数0以下は不正です。"), CAPTION_ERROR);
    // Eight parts per step share the 32767 frame limit, which leaves 4095 steps.
    if (perdir > MAXFRAMES / 8) {
        reporttoomanyframes(context);
        perdir = MAXFRAMES / 8;
    }
    p.pict.framesperdir = int16_t(perdir);
    int32_t wait = parseint(splitfield(cursor, ",)"), 256, context);
    int32_t part = parseint(splitfield(cursor, ",)"), 0, context);
    // The replacement keeps the part size positive, since the size, centre and source step of
    // every part below are derived from it.
    if (part < 1) {
        cvreport(cat(context, "フレーム幅に１未満が指定されています。"), CAPTION_ERROR);
        part = 4;
    }
    int32_t length = parseint(splitfield(cursor, ",)"), 0, context);
    if (length < 1) {
        cvreport(cat(context, "フレーム長に１未満が指定されています。"), CAPTION_ERROR);
        length = 4;
    }
    p.pict.partwidth = int16_t(part);
    p.pict.partlength = int16_t(length);
    p.pict.partthird = int16_t(parseint(splitfield(cursor, ",)"), 0, context));
    p.frames.clear();
    // Four parts to a row means two rows for each animation step: with part 16, k = 6 lies at srcx
    // 32, srcy 16, and the second step starts at srcy 32. The products are unsigned so that large
    // ones wrap in a defined way before the low 16 bits are kept.
    for (int32_t k = 0; k < 8 * perdir; k++) {
        SANIFRAME f;
        f.srcx = int16_t(uint32_t(k % 4) * uint32_t(part));
        f.srcy = int16_t(uint32_t(k / 4) * uint32_t(part));
        f.width = f.height = int16_t(part);
        f.centrex = f.centrey = int16_t(part / 2);
        f.wait = int16_t(wait);
        p.frames.push_back(f);
    }
    return readrecordtail(p, cursor, context);
}
