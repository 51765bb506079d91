// Effect lines: the 68-byte settings block by kind and mode, flash, shake, sub-effects, sound.
#include <gtest/gtest.h>

#include "converter/effectdefs.h"
#include "core/data/partyrecords.h"
#include "sectfixture.h"

namespace {

// Feeds single effect lines to parseeffect. Most tests go through effect() and then look at the
// settings block by offset or, through written(), at the bytes of the whole record.
class EffectDefs : public SECTIONTEST {
protected:
    void SetUp() override
    {
        SECTIONTEST::SetUp();
        load();
    }
    // The given fields start at the kind; the identifier "fire", which the reports quote, and the
    // name "Fire" stand before them. The "x" behind them is the second text of the record, so the
    // byte tests also notice a parser that takes one field too many or too few. A new record is
    // used for each call, and values from an earlier line cannot show through.
    SEFCLOAD effect(const std::string &fields)
    {
        SEFCLOAD e;
        line("fire, Fire, , , " + fields + ", , x");
        parseeffect(e, cursor);
        return e;
    }
};

TEST_F(EffectDefs, PictureEffectBytes)
{
    REPORTCAPTURE capture;
    SEFCLOAD e = effect("bmp, nrm, smoke, 0, 1, 30, , , , none");
    EXPECT_TRUE(capture.texts().empty());
    // The block is 68 bytes long: picture and its value at 0 and 2, kind, mode and last value at
    // 4, 5 and 6, length at 8 and the sound from 10. The kind's own numbers follow from 16, its
    // colours at 36 and 40, the flash from 44 and the shake from 56. The count of sub-effects
    // comes after the block.
    GOLD w = named("Fire", "x");
    w.i16(1).i16(0).u8(1).u8(0).u8(1).u8(0).i16(30).i16(-1).u8(0).u8(0).i16(0); // 0 to 15
    w.zeros(20).i32(0).i32(0).i32(0).i16(0).i16(0).u8(0).zeros(3);               // 16 to 55
    w.zeros(12);                                                                 // shake, reserved
    w.i16(0);                                                                    // no sub-effects
    EXPECT_EQ(written(e), w.list());
}

TEST_F(EffectDefs, EveryListFilledBytes)
{
    REPORTCAPTURE capture;
    SEFCLOAD e = effect("thunder, FF0000, 00FF00, 3, 4, 5, 6, 40, (10, 0000FF, 20, 30), (1, 2, 3, 4, 5), "
                        "(spark(0, 10, 0), fire(5, 20, l)), boom, 7, 8");
    // The text behind << is evaluated only when the check fails, so the index is not applied to an
    // empty list.
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    GOLD w = named("Fire", "x");
    w.i16(-1).i16(0).u8(4).u8(3).u8(0).u8(0).i16(40).i16(1).u8(7).u8(0).i16(8);
    w.i16(0).i16(0).i16(0).i16(4).i16(0).i16(0).i16(5).i16(6).i16(0).i16(0); // p16 to p34
    // Colours are written RRGGBB in the line and stored with red in the lowest byte: FF0000
    // becomes 0x0000FF. The flash colour comes right after the two kind colours, ahead of the
    // other flash numbers, although it is second in the list.
    w.i32(0x0000FF).i32(0x00FF00).i32(0xFF0000).i16(10).i16(20).u8(30).zeros(3);
    // The first number of the shake goes to the end: (1, 2, 3, 4, 5) is stored as 2, 3, 4, 5, 1.
    w.i16(2).i16(3).i16(4).i16(5).i16(1).zeros(2);
    // The count 2, then four numbers for each sub-effect: spark is effect 2 with 0, 10, 0, and
    // fire is effect 0 with 5 and 20. The "l" in its last place takes the length of this effect,
    // 40.
    w.i16(2).i16(2).i16(0).i16(10).i16(0).i16(0).i16(5).i16(20).i16(40);
    EXPECT_EQ(written(e), w.list());
}

TEST_F(EffectDefs, KindsAndModes)
{
    // A row gives the fields of one kind and where their values must land, which is often not in
    // the order written. For "vl2" the numbers 1 to 10 go to 22, 24, 20, 18, 26, 16, 28, 30, 32
    // and 34, and the 11 becomes the last value. A beam turns its first two numbers into the mode:
    // 1, 2 gives 6 and 0, 2 gives 2.
    struct CASE {
        std::string fields;
        int kind, mode, last;
        std::vector<std::pair<size_t, int>> params; // offset, value (16-bit)
        STRINGS texts;
    } cases[] = {
        {"bmp, nrm, spark, 0, 1", 1, 0, 1, {{0, 0}}, {}},
        {"none", 0, 0, 1, {{0, -1}}, {}},
        {"glow", 0, 0, 0, {}, {"：エフェクトタイプ「glow」は定義されていません。"}},
        {"beam, 1, 2, , , 7, 8, 9", 5, 6, 0, {{22, 7}, {24, 8}, {26, 9}}, {}},
        {"beam, 0, 2, 7, 8", 5, 2, 0, {{22, 7}, {28, 8}}, {}},
        {"mosaic, 12, 3", 2, 0, 3, {{22, 12}}, {}},
        {"mosaic, , 3", 2, 0, 3, {{22, 0}}, {}},
        {"hamon, , , , , ", 6, 0, 0, {{22, 0}, {24, 0}, {20, 0}}, {}},
        {"invscr, 4", 3, 0, 4, {}, {}},
        {"hamon, , , 1, 2, 3", 6, 0, 0, {{22, 1}, {24, 2}, {20, 3}}, {}},
        {"bmp, rnd, spark, 9, 1, 2, 3, 5", 1, 1, 5, {{2, 9}, {22, 1}, {24, 2}, {28, 3}}, {}},
        {"bmp, vl2, spark, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11", 1, 6, 11,
         {{22, 1}, {24, 2}, {20, 3}, {18, 4}, {26, 5}, {16, 6}, {28, 7}, {30, 8}, {32, 9}, {34, 10}}, {}},
        {"bmp, vol, spark, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11", 1, 2, 11,
         {{22, 1}, {24, 2}, {20, 3}, {18, 4}, {26, 5}, {16, 6}, {28, 7}, {30, 8}, {32, 9}, {34, 10}}, {}},
        {"bmp, wav, spark, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11", 1, 3, 11,
         {{22, 1}, {24, 2}, {20, 3}, {18, 4}, {26, 5}, {16, 6}, {28, 7}, {30, 8}, {32, 9}, {34, 10}}, {}},
        {"bmp, ren, spark, 0, 1, 2, 3, 4, 5", 1, 5, 5, {{22, 1}, {24, 2}, {26, 3}, {28, 4}}, {}},
        // The fifth number is a bounded value: 61 stands for "no limit" and passes, 62 is reported.
        {"bmp, fal, spark, 0, 1, 2, 3, 4, 62, 9, 7, 8, 2", 1, 4, 2, {{22, 1}, {20, 2}, {18, 3}, {16, 4}, {28, 7}, {30, 8}},
         {"エフェクト「fire」：上限「60」を超える値「62」が指定されています。"}},
        {"bmp, fal, spark, 0, 1, 2, 3, 4, 61, 9, 7, 8, 2", 1, 4, 2, {{28, 7}, {30, 8}}, {}},
        {"bmp, fal, spark, 0, 1, 2, 3, 4, 60, 9, 7, 8, 2", 1, 4, 2, {{28, 7}, {30, 8}}, {}},
        {"bmp, fal, spark, 0, 1, 2, 3, 4, 0, 9, 7, 8, 2", 1, 4, 2, {{28, 7}, {30, 8}}, {}},
        {"bmp, fal, spark, 0, 1, 2, 3, 4, -1, 9, 7, 8, 2", 1, 4, 2, {{28, 7}, {30, 8}}, {}},
        {"bmp, fal, spark, 0, 1, 2, 3, 4, -2, 9, 7, 8, 2", 1, 4, 2, {{28, 7}, {30, 8}},
         {"エフェクト「fire」：下限「0」に満たない値「-2」が指定されています。"}},
        {"bmp, zoom, spark, 0, 3", 1, 255, 3, {}, {"：エフェクト：bmp：モード「zoom」は定義されていません。"}},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        // The tail is the same for all rows: length 30, no flash, shake or sub-effects, sound
        // "none". Finding 30 and -1 below proves that the kind took exactly its own fields. This
        // holds for the two reported names as well: "glow" takes no further field, and "zoom"
        // still takes the picture and its two numbers.
        SEFCLOAD e = effect(k.fields + ", 30, , , , none");
        EXPECT_EQ(capture.texts(), k.texts) << k.fields;
        EXPECT_EQ(e.efcc.getu8(SEFCLOAD_C::KIND), k.kind) << k.fields;
        EXPECT_EQ(e.efcc.getu8(SEFCLOAD_C::MODE), k.mode) << k.fields;
        EXPECT_EQ(e.efcc.getu8(SEFCLOAD_C::LASTVALUE), k.last) << k.fields;
        EXPECT_EQ(e.efcc.get16(SEFCLOAD_C::LENGTH), 30) << k.fields;
        EXPECT_EQ(e.efcc.get16(SEFCLOAD_C::SOUND), -1) << k.fields;
        for (auto [off, v] : k.params)
            EXPECT_EQ(e.efcc.get16(off), v) << k.fields << " @" << off;
    }
}

// The two colours of a thunder, of a beam whose first number is not 0 and of a ripple go to 36
// and 40 in the order written; a beam whose first number is 0 reads none.
TEST_F(EffectDefs, KindColoursInTheirOrder)
{
    struct CASE {
        std::string fields;
        // An empty colour field is stored as -5, while 0 remains where the kind reads no colour at
        // all. The two cases must stay apart, as the last row and the beam starting with 0 show.
        int32_t first, second;
    } cases[] = {
        {"thunder, 00FF00, FF0000, 3, 4, 5, 6", 0x00FF00, 0x0000FF},
        {"beam, 1, 2, 00FF00, FF0000, 7, 8, 9", 0x00FF00, 0x0000FF},
        {"beam, 0, 2, 7, 8", 0, 0},
        {"hamon, FF0000, 00FF00, 1, 2, 3", 0x0000FF, 0x00FF00},
        {"hamon, , , 1, 2, 3", -5, -5},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        SEFCLOAD e = effect(k.fields + ", 30, , , , none");
        EXPECT_TRUE(capture.texts().empty()) << k.fields;
        EXPECT_EQ(e.efcc.get32(SEFCLOAD_C::COLOUR1), k.first) << k.fields;
        EXPECT_EQ(e.efcc.get32(SEFCLOAD_C::COLOUR2), k.second) << k.fields;
    }
}

// The numbers of each kind left empty are 0: the picture value, the last kind value, the mode
// number, the kind parameters and the length (a beam whose first number is empty reads no colours).
TEST_F(EffectDefs, KindNumbersLeftEmptyAreZero)
{
    struct CASE {
        std::string fields;
        int kind, mode;
        std::vector<size_t> offsets; // 16-bit fields that are 0
        // -5 for the thunder, whose colour fields are read and found empty; 0 for the kinds that
        // read no colours from these lines.
        int32_t colour;              // the first colour
    } cases[] = {
        {"bmp, nrm, spark, , ", 1, 0, {SEFCLOAD_C::PICTURE, SEFCLOAD_C::PICVALUE}, 0},
        {"bmp, rnd, spark, , , , , ", 1, 1, {SEFCLOAD_C::PICVALUE, 22, 24, 28}, 0},
        {"bmp, fal, spark, , , , , , , , , , ", 1, 4, {SEFCLOAD_C::PICVALUE, 16, 18, 20, 22, 28, 30}, 0},
        {"bmp, ren, spark, , , , , , ", 1, 5, {SEFCLOAD_C::PICVALUE, 22, 24, 26, 28}, 0},
        {"mosaic, , ", 2, 0, {22}, 0},
        {"thunder, , , , , , ", 4, 0, {22, 28, 30}, -5},
        {"beam, , , , ", 5, 0, {22, 28}, 0},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        // Here the length is left empty as well, so the tail starts with an empty field where the
        // other tests have 30.
        SEFCLOAD e = effect(k.fields + ", , , , , none");
        EXPECT_TRUE(capture.texts().empty()) << k.fields << ": " << capture.texts()[0];
        EXPECT_EQ(e.efcc.getu8(SEFCLOAD_C::KIND), k.kind) << k.fields;
        EXPECT_EQ(e.efcc.getu8(SEFCLOAD_C::MODE), k.mode) << k.fields;
        EXPECT_EQ(e.efcc.getu8(SEFCLOAD_C::LASTVALUE), 0) << k.fields;
        EXPECT_EQ(e.efcc.get16(SEFCLOAD_C::LENGTH), 0) << k.fields;
        EXPECT_EQ(e.efcc.get32(SEFCLOAD_C::COLOUR1), k.colour) << k.fields;
        for (size_t off : k.offsets)
            EXPECT_EQ(e.efcc.get16(off), 0) << k.fields << " @" << off;
    }
}

TEST_F(EffectDefs, ListReports)
{
    // The tail holds flash, shake, sub-effects and sound in this order. A flash needs four values,
    // a shake five and a sub-effect three. The number in brackets in a sub-effect report is its
    // place in the list, counted from 0, and a faulty first entry doesn't stop the second from
    // being checked.
    struct CASE {
        std::string tail;
        STRINGS texts;
    } cases[] = {
        {"(1, 0000FF, 2), , , none",
         {"エフェクト「fire」フラッシュ指定のデータが不足しています。"}},
        {", (1, 2, 3, 4, 5, 6), , none",
         {"エフェクト「fire」シェイク指定のデータが過剰です。不備が有る可能性が有ります。"}},
        {", , (spark(1, 2), fog(1,2,3)), none",
         {"エフェクト「fire」(0)：サブエフェクト指定のデータが不足しています。",
          "エフェクト「fire」(1)：キー「fog」が見つかりません。"}},
        {", , , thud, 1, 2", {"エフェクト「fire」：キー「thud」が見つかりません。"}},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        // The record is dropped, since only the reports matter here.
        effect("invscr, 0, 10, " + k.tail);
        EXPECT_EQ(capture.texts(), k.texts) << k.tail;
    }
}

// The numbers of a flash and a shake left empty are 0 each.
TEST_F(EffectDefs, FlashShakeAndSoundNumbersLeftEmptyAreZero)
{
    REPORTCAPTURE capture;
    SEFCLOAD e = effect("invscr, 0, 10, (, 0000FF, , ), (, , , , ), , none");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    // 48 and 50 belong to the flash, together with the byte at 52; 56 to 64 are the five numbers
    // of the shake.
    for (size_t off : {48, 50, 56, 58, 60, 62, 64})
        EXPECT_EQ(e.efcc.get16(off), 0) << off;
    EXPECT_EQ(e.efcc.getu8(52), 0);
    // The colour is the one flash value that was given. Finding it stored shows that the list was
    // read and that the zeros come from its empty places.
    EXPECT_EQ(e.efcc.get32(44), 0xFF0000);
    // So are the two numbers of a sound.
    e = effect("invscr, 0, 10, , , , boom, , ");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    // Shows that the sound itself was found, so the two zeros below belong to a sound that was
    // read.
    EXPECT_EQ(e.efcc.get16(SEFCLOAD_C::SOUND), 1);
    EXPECT_EQ(e.efcc.getu8(SEFCLOAD_C::SOUNDVALUE), 0);
    EXPECT_EQ(e.efcc.get16(SEFCLOAD_C::SOUNDVALUE2), 0);
}

TEST_F(EffectDefs, SubEffectLayerTakesTheLength)
{
    SEFCLOAD e;
    // Must be set before the call: a third value such as "lead" copies the length found in the
    // record at that moment, here 77.
    e.efcc.set16(SEFCLOAD_C::LENGTH, 77);
    // A word in another place, like the "x", counts as 0, and a plus sign is accepted. Numbers
    // beyond 16 bits keep their low 16 bits: 70000 - 65536 = 4464, and -10000000 + 153 * 65536 =
    // 27008.
    parsesubeffects(e,
                    "(ice(1, 2, lead), spark(-3, x, 4), fire(+5, 6, +7), "
                    "ice(70000, -10000000, 123456789012345678901))",
                    "ctx");
    ASSERT_EQ(e.subeffects.count(), 4);
    EXPECT_EQ(e.subeffects[0], (SSUBEFFECT{1, 1, 2, 77}));
    EXPECT_EQ(e.subeffects[1], (SSUBEFFECT{2, -3, 0, 4}));
    EXPECT_EQ(e.subeffects[2], (SSUBEFFECT{0, 5, 6, 7}));
    // Plain decimals of any length, kept in 16 bits.
    EXPECT_EQ(e.subeffects[3], (SSUBEFFECT{1, 4464, 27008, 27701}));
    // An empty text replaces the list: the four entries of the call before must be gone.
    parsesubeffects(e, "", "ctx");
    EXPECT_EQ(e.subeffects.count(), 0);
}

// Every field of an effect line ends at "," or ")": a line whose fields are closed by ")" gives
// the same record as the line with commas.
TEST_F(EffectDefs, FieldsClosedByABracketReadAsWithAComma)
{
    // The line with ", " outside brackets written as ")".
    auto closed = [](const std::string &fields) {
        std::string out;
        int depth = 0;
        for (size_t i = 0; i < fields.size(); i++) {
            if (fields[i] == '(')
                depth++;
            else if (fields[i] == ')')
                depth--;
            // Only separators outside brackets are changed, as the commas within a list belong to
            // that list. The comma and its space become one character, hence the extra i++:
            // "mosaic, 12, 3" turns into "mosaic)12)3", and "30, , , , none" into "30))))none".
            // The depth is counted on the original text, so the brackets put in here don't disturb
            // it.
            if (depth == 0 && fields.compare(i, 2, ", ") == 0) {
                out += ')';
                i++;
                continue;
            }
            out += fields[i];
        }
        return out;
    };
    for (const std::string fields :
         {"bmp, rnd, spark, 9, 1, 2, 3, 5, 30, (1, 0000FF, 2, 3), (1, 2, 3, 4, 5), (spark(0, 10, 0)), ding, 7, 8",
          "thunder, FF0000, 00FF00, 3, 4, 5, 6, 40, , , , boom, 7, 8",
          "bmp, fal, spark, 0, 1, 2, 3, 4, 5, 9, 7, 8, 2, 30, , , , none",
          "bmp, vol, spark, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 30, , , , none",
          "bmp, ren, spark, 0, 1, 2, 3, 4, 5, 30, , , , none", "beam, 1, 2, 00FF00, FF0000, 7, 8, 9, 30, , , , none",
          "beam, 0, 2, 7, 8, 30, , , , none", "hamon, FF0000, 00FF00, 1, 2, 3, 30, , , , none",
          "mosaic, 12, 3, 30, , , , none", "invscr, 4, 30, , , , none"}) {
        REPORTCAPTURE capture;
        SEFCLOAD comma = effect(fields);
        // Only the fields themselves are closed by brackets; what effect() puts around them keeps
        // its commas.
        SEFCLOAD bracket = effect(closed(fields));
        EXPECT_TRUE(capture.texts().empty()) << closed(fields) << ": " << capture.texts()[0];
        // The written bytes are compared, which covers the names and the sub-effects along with
        // the settings block.
        EXPECT_EQ(written(bracket), written(comma)) << closed(fields);
    }
}

TEST_F(EffectDefs, LineWithoutIdentifierReadsNothing)
{
    SEFCLOAD e;
    line(", x, , , bmp, nrm");
    REPORTCAPTURE capture;
    // A line without an identifier still counts as a success. The rest of it stays unread, so the
    // record keeps its starting values: no names and the picture at -1.
    EXPECT_TRUE(parseeffect(e, cursor));
    EXPECT_TRUE(capture.texts().empty());
    EXPECT_EQ(e.names.count(), 0);
    EXPECT_EQ(e.efcc.get16(SEFCLOAD_C::PICTURE), -1);
}

} // namespace
