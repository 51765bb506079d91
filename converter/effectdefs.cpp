/*
 * Turns one effect definition line into an effect record. Fields are known only by position, so
 * everything depends on reading them in order through one shared cursor: kind with its own
 * numbers, length, flash, shake, sub-effects, sound, tail. The kind decides how many fields it
 * takes, and a wrong count would shift all that follow. Flash, shake and sub-effects are each
 * taken as one bracketed field and parsed from a copy with its own cursor, so a mistake inside one
 * does not move the main cursor.
 */
#include "converter/effectdefs.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/recordline.h"
#include "converter/valueparsers.h"
#include "core/data/partyrecords.h"

namespace {

// Start, end and layer of a sub-effect: plain decimals, no checks (anything else reads as 0),
// kept in 16 bits. Only the low 16 bits matter, so the value is taken modulo 2^64: exact in
// those bits whatever the number of digits.
int16_t plaindecimal(const char *text)
{
    // A null text reads as an empty one and gives 0.
    const char *p = skipchars(text ? text : "", BLANKS);
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    uint64_t v = 0;
    while (*p >= '0' && *p <= '9')
        v = v * 10 + uint64_t(*p++ - '0');
    // Negated as an unsigned number, so that it cannot overflow: "-1" becomes 2^64 - 1, whose low
    // 16 bits read as -1. Large values wrap, so "65537" gives 1.
    return int16_t(uint16_t(negative ? 0 - v : v));
}

void parsesubeffect(SSUBEFFECT &entry, const char *text, const char *context, const SEFCLOAD &owner)
{
    LINECOPY w(text);
    w.skipopen();
    char *&c = w.cursor;
    // For "spark(0,10,0)" the cut at "(" leaves the name "spark", and the following cuts give 0,
    // 10 and 0.
    entry.effect = int16_t(findkey(typekeys(DATATYPE_EFFECT), ",", splitorempty(c, "("), context));
    entry.start = plaindecimal(splitorempty(c, ",)"));
    entry.end = plaindecimal(splitorempty(c, ",)"));
    const char *layer = splitorempty(c, ",)");
    // Only the first letter is looked at. The owner's LENGTH must be stored by now, which is why
    // parseeffect reads the length before the sub-effects: with a length of 30, "smoke(5,20,l)"
    // gets layer 30.
    entry.layer = *layer == 'l' ? owner.efcc.get16(SEFCLOAD_C::LENGTH) : plaindecimal(layer);
    checkrest(c, (std::string(context) + "：サブエフェクト指定").c_str());
}

// The numbers of a kind or mode, stored at the given parameter offsets in order.
void readparams(SEFCLOAD_C &e, char *&cursor, std::initializer_list<size_t> offsets, const char *context)
{
    // The list gives the order of the numbers in the text, which need not be the order in the
    // record: with {P22, P20, P18, P16} the first number goes to offset 22 and the last to 16.
    for (size_t off : offsets)
        e.set16(off, parseint(splitorempty(cursor, ",)"), 0, context));
}

enum : size_t { P16 = 16, P18 = 18, P20 = 20, P22 = 22, P24 = 24, P26 = 26, P28 = 28, P30 = 30, P32 = 32, P34 = 34 };

void readbmp(SEFCLOAD_C &e, char *&cursor, const char *context)
{
    static const char *modes[] = {"nrm", "rnd", "vol", "wav", "fal", "ren", "vl2"};
    const char *word = splitorempty(cursor, ",)");
    int mode = -1;
    // The stored mode is the word's position in the list, so "wav" gives 3. The case labels below
    // use the same positions, so inserting a word in the middle would break both.
    for (int i = 0; i < 7; i++)
        if (!std::strcmp(word, modes[i]))
            mode = i;
    if (mode < 0)
        reportundefined("エフェクト：bmp：モード", word, "");
    // An unknown word is stored as 255 and takes no parameter numbers, but the picture, its value
    // and the last value are still read.
    e.set8(SEFCLOAD_C::MODE, mode < 0 ? 255 : mode);
    e.set16(SEFCLOAD_C::PICTURE, findkey(typekeys(DATATYPE_EFFECTPIC), ",", splitorempty(cursor, ",)"), context));
    e.set16(SEFCLOAD_C::PICVALUE, parseint(splitorempty(cursor, ",)"), 0, context));
    switch (mode) {
    case 1: readparams(e, cursor, {P22, P24, P28}, context); break;
    case 2:
    case 3:
    case 6: readparams(e, cursor, {P22, P24, P20, P18, P26, P16, P28, P30, P32, P34}, context); break;
    case 4:
        readparams(e, cursor, {P22, P20, P18, P16}, context);
        // The fifth number is only range-checked: the seventh and eighth land on the same fields.
        e.set16(P28, parseboundedint(splitorempty(cursor, ",)"), 60, 0, 0, context));
        // The sixth number is overwritten in the same way, yet it has to be read, or the cursor
        // would be one field behind.
        e.set16(P30, parseint(splitorempty(cursor, ",)"), 0, context));
        readparams(e, cursor, {P28, P30}, context);
        break;
    case 5: readparams(e, cursor, {P22, P24, P26, P28}, context); break;
    default: break;
    }
    e.set8(SEFCLOAD_C::LASTVALUE, parseint(splitorempty(cursor, ",)"), 0, context));
}

void readkind(SEFCLOAD_C &e, char *&cursor, const char *context)
{
    const char *word = splitorempty(cursor, ",)");
    // Each call of these two takes the next field, so the order of the calls below is the field
    // order of the line.
    auto number = [&]() { return parseint(splitorempty(cursor, ",)"), 0, context); };
    auto colour = [&]() { return parsecolourvalue(splitorempty(cursor, ",)")); };
    if (!std::strcmp(word, "bmp")) {
        e.set8(SEFCLOAD_C::KIND, 1);
        readbmp(e, cursor, context);
    } else if (!std::strcmp(word, "mosaic")) {
        e.set8(SEFCLOAD_C::KIND, 2);
        e.set16(P22, number());
        e.set8(SEFCLOAD_C::LASTVALUE, number());
    } else if (!std::strcmp(word, "invscr")) {
        e.set8(SEFCLOAD_C::KIND, 3);
        e.set8(SEFCLOAD_C::LASTVALUE, number());
    } else if (!std::strcmp(word, "thunder")) {
        e.set8(SEFCLOAD_C::KIND, 4);
        e.set32(SEFCLOAD_C::COLOUR1, colour());
        e.set32(SEFCLOAD_C::COLOUR2, colour());
        e.set8(SEFCLOAD_C::MODE, number());
        readparams(e, cursor, {P22, P28, P30}, context);
        e.set8(SEFCLOAD_C::LASTVALUE, 0);
    } else if (!std::strcmp(word, "beam")) {
        e.set8(SEFCLOAD_C::KIND, 5);
        // The first number picks the form and is not stored itself. After 0 come a mode and two
        // numbers; after anything else a mode, two colours and three numbers. The second form also
        // sets the bit of value 4 in MODE, so a mode of 1 is stored as 5.
        if (number() == 0) {
            e.set8(SEFCLOAD_C::MODE, number());
            readparams(e, cursor, {P22, P28}, context);
        } else {
            e.set8(SEFCLOAD_C::MODE, number() | 4);
            e.set32(SEFCLOAD_C::COLOUR1, colour());
            e.set32(SEFCLOAD_C::COLOUR2, colour());
            readparams(e, cursor, {P22, P24, P26}, context);
        }
        e.set8(SEFCLOAD_C::LASTVALUE, 0);
    } else if (!std::strcmp(word, "hamon")) {
        e.set8(SEFCLOAD_C::KIND, 6);
        e.set32(SEFCLOAD_C::COLOUR1, colour());
        e.set32(SEFCLOAD_C::COLOUR2, colour());
        readparams(e, cursor, {P22, P24, P20}, context);
        e.set8(SEFCLOAD_C::LASTVALUE, 0);
    } else if (!std::strcmp(word, "none")) {
        e.set8(SEFCLOAD_C::KIND, 0);
        e.set8(SEFCLOAD_C::LASTVALUE, 1);
    } else {
        // KIND stays as it was and no numbers are taken, so the next field on the line is read as
        // the length, whatever it was meant for.
        reportundefined("エフェクトタイプ", word, "");
    }
}

} // namespace

void parsesubeffects(SEFCLOAD &owner, const char *text, const char *context)
{
    owner.subeffects.clear();
    if (isempty(text))
        return;
    LINECOPY w(text);
    w.skipopen();
    // Counted first so that the list is sized once; an entry that turns out to have no field stays
    // as resize left it.
    int32_t count = countkeys(w.cursor, ",)");
    owner.subeffects.resize(count);
    for (int32_t i = 0; i < owner.subeffects.count(); i++) {
        char *item = nextfield(w.cursor, ",)");
        if (!item)
            break;
        // The position goes into the context, so a report about the second entry carries "(1)".
        std::string here = std::string(context ? context : "") + "(" + std::to_string(i) + ")";
        parsesubeffect(owner.subeffects[i], item, here.c_str(), owner);
    }
}

bool parseeffect(SEFCLOAD &effect, char *&cursor)
{
    SSTR name;
    if (!readrecordhead(effect, cursor, "エフェクト", name))
        return true;
    const char *context = name.c_str();
    SEFCLOAD_C &e = effect.efcc;
    readkind(e, cursor, context);
    e.set16(SEFCLOAD_C::LENGTH, parseint(splitorempty(cursor, ",)"), 0, context));

    const char *flash = nextorempty(cursor, ",)");
    // An omitted flash clears only FLASH1; the colour and the other two numbers are not written.
    // The shake below is handled alike, with SHAKE1.
    if (!*flash) {
        e.set16(SEFCLOAD_C::FLASH1, 0);
    } else {
        // The field is not empty here, so + 1 stays inside the text; it drops the first character,
        // the opening bracket.
        LINECOPY w(flash + 1);
        char *&c = w.cursor;
        e.set16(SEFCLOAD_C::FLASH1, parseint(splitorempty(c, ",)"), 0, context));
        e.set32(SEFCLOAD_C::FLASHCOLOUR, parsecolourvalue(splitorempty(c, ",)")));
        e.set16(SEFCLOAD_C::FLASH3, parseint(splitorempty(c, ",)"), 0, context));
        e.set8(SEFCLOAD_C::FLASH4, parseint(splitorempty(c, ",)"), 0, context));
        checkrest(c, (std::string(context) + "フラッシュ指定").c_str());
    }

    const char *shake = nextorempty(cursor, ",)");
    if (!*shake) {
        e.set16(SEFCLOAD_C::SHAKE1, 0);
    } else {
        LINECOPY w(shake + 1);
        for (size_t off :
             {SEFCLOAD_C::SHAKE1, SEFCLOAD_C::SHAKE2, SEFCLOAD_C::SHAKE3, SEFCLOAD_C::SHAKE4, SEFCLOAD_C::SHAKE5})
            e.set16(off, parseint(splitorempty(w.cursor, ",)"), 0, context));
        checkrest(w.cursor, (std::string(context) + "シェイク指定").c_str());
    }

    parsesubeffects(effect, nextorempty(cursor, ",)"), context);

    const char *sound = splitorempty(cursor, ",)");
    // After "none" the line goes straight on to the tail. Any other name is followed by two
    // numbers, which are read even if the sound is not found, so that the tail starts at the right
    // field.
    if (std::strcmp(sound, "none")) {
        e.set16(SEFCLOAD_C::SOUND, findkey(typekeys(DATATYPE_SOUND), ",", sound, context));
        e.set8(SEFCLOAD_C::SOUNDVALUE, parseint(splitorempty(cursor, ",)"), 0, context));
        e.set16(SEFCLOAD_C::SOUNDVALUE2, parseint(splitorempty(cursor, ",)"), 0, context));
    }
    return readrecordtail(effect, cursor, context);
}
