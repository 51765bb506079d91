// Battlefield lines in each mode: the 56-byte block, tiles, child layers.
#include <gtest/gtest.h>

#include <string>

#include "converter/battlefielddefs.h"
#include "core/data/battlefieldrecord.h"
#include "sectfixture.h"

namespace {

// The block of a layer, composed field by field.
struct BLOCK {
    // Starts as 56 zero bytes, so any byte a chain does not set is expected to be zero, and a
    // stray value written there fails the comparison.
    BYTES bytes = BYTES(56, 0);
    // Keeps the low 8 bits of v. The wider setters build on it and put the low byte first, so
    // i32(8, 0x302010) leaves 10 20 30 00 from offset 8, and -2 becomes FE FF FF FF.
    BLOCK &i8(size_t at, int v) { bytes[at] = uint8_t(v); return *this; }
    BLOCK &i16(size_t at, int v) { i8(at, v); return i8(at + 1, v >> 8); }
    // The cast to unsigned before the shift brings zeros, not copies of the sign bit, into the top
    // of the high half.
    BLOCK &i32(size_t at, int32_t v) { i16(at, v); return i16(at + 2, int32_t(uint32_t(v) >> 16)); }
    BLOCK &real(size_t at, double v)
    {
        // Takes the double's bit pattern through memcpy and writes it as two 32-bit halves, low
        // half first, filling 8 bytes from at.
        uint64_t u;
        std::memcpy(&u, &v, 8);
        i32(at, int32_t(uint32_t(u)));
        return i32(at + 4, int32_t(uint32_t(u >> 32)));
    }
};

// A line's fields and what its layer holds: the block, the picture and map file names, the tiles.
struct LAYERCASE {
    std::string fields;
    BLOCK block;
    const char *picture, *mapfile;
    std::vector<int16_t> tiles;
};

class BattlefieldDefs : public SECTIONTEST {
protected:
    void SetUp() override
    {
        SECTIONTEST::SetUp();
        load();
    }
    // Wraps the mode-dependent fields in a full line. A fields string ends with the child layer
    // list, so one ending in ", " has no children; the closing x is the second string that named()
    // expects.
    CBTFLOAD layer(const std::string &fields)
    {
        CBTFLOAD b;
        line("ground, Ground, , , " + fields + ", , x");
        parsebattlefield(b, cursor);
        return b;
    }
    // Each line read alone gives no report and a layer of exactly those bytes.
    void expectlayers(const std::vector<LAYERCASE> &cases)
    {
        for (const LAYERCASE &k : cases) {
            REPORTCAPTURE capture;
            CBTFLOAD b = layer(k.fields);
            // gtest evaluates the streamed message when the check fails, which here means there is
            // at least one text, so texts()[0] does not index an empty list.
            EXPECT_TRUE(capture.texts().empty()) << k.fields << ": " << capture.texts()[0];
            GOLD w = named("Ground", "x");
            w.raw(k.block.bytes);
            // The order is fixed: block, picture name, map file name, tile count, then the tile
            // ids.
            w.text(k.picture).text(k.mapfile).i16(int16_t(k.tiles.size()));
            for (int16_t t : k.tiles)
                w.i16(t);
            // The child count is always 0 here, so a case with child layers needs its own test, as
            // in NormalModeBytes.
            w.i16(0);
            EXPECT_EQ(written(b), w.list()) << k.fields;
        }
    }
};

TEST_F(BattlefieldDefs, NoneModeBytes)
{
    REPORTCAPTURE capture;
    CBTFLOAD b = layer("none, , 102030, ");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    GOLD w = named("Ground", "x");
    BLOCK k;
    // Colours are typed as RRGGBB but held with red in the low byte: 102030 becomes 0x302010.
    k.i32(8, 0x302010);
    w.raw(k.bytes);
    w.text("").text("").i16(0).i16(0);
    EXPECT_EQ(written(b), w.list());
}

TEST_F(BattlefieldDefs, NormalModeBytes)
{
    REPORTCAPTURE capture;
    // A named picture is followed by its size (16, 8), colour key and the number kept at offset
    // 50; lines with an empty picture name leave these four fields out. The counts 2, 1, 2 then
    // call for 2 x 1 x 2 = 4 tile ids, 10 to 13, before the value 5 and the six layer bytes.
    CBTFLOAD b = layer("normal, bg.png, 16, 8, FF00FF, 4, 000000, 2, 1, 2, 10, 11, 12, 13, 5, 1, 2, 3, 4, 5, 6, (sky, sea)");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    GOLD w = named("Ground", "x");
    BLOCK k;
    k.i8(0, 2).i8(1, 1).i8(2, 2).i8(3, 1).i16(4, 5).i32(8, 0).i32(12, 0xFF00FF).i16(40, 16).i16(42, 8);
    for (int i = 0; i < 6; i++)
        k.i8(44 + size_t(i), i + 1);
    k.i16(50, 4);
    w.raw(k.bytes);
    // Four tiles and their ids, then two children: sky is 0 and sea is 2.
    w.text("bg.png").text("").i16(4).i16(10).i16(11).i16(12).i16(13).i16(2).i16(0).i16(2);
    EXPECT_EQ(written(b), w.list());
    // Tile c + columns x (r + rows x f): column 1, row 0, frame 1 is tile 3.
    EXPECT_EQ(b.tiles[1 + 2 * (0 + 1 * 1)], 13);
}

TEST_F(BattlefieldDefs, OtherModes)
{
    REPORTCAPTURE capture;
    // The counts 1, 1, 1 take one tile id, 7, so 3 is the next value. The real field accepts an
    // expression: 2*1.5 is stored as 3.0.
    CBTFLOAD pf = layer("picframe, , 0, 1, 1, 1, 7, 3, 9, 2*1.5, 6, ");
    EXPECT_EQ(pf.btfc.get8(CBTFLOAD_C::MODE), 2);
    EXPECT_EQ(pf.tiles.ids(), (std::vector<int16_t>{7}));
    EXPECT_EQ(pf.btfc.get16(CBTFLOAD_C::VALUEA), 3);
    EXPECT_EQ(pf.btfc.get8(CBTFLOAD_C::LAYERBYTES + 2), 9);
    EXPECT_EQ(pf.btfc.getreal(CBTFLOAD_C::REAL), 3.0);
    EXPECT_EQ(pf.btfc.get16(CBTFLOAD_C::VALUEB), 6);

    // This mode gives two counts instead of three, and the row count is 1. The last two numbers, 0
    // and -3, are both raised to 1.
    CBTFLOAD vx = layer("voltex, , 0, 2, 1, 5, 6, 8, 1, 2, 3, 0.5, 0, -3, ");
    EXPECT_EQ(vx.btfc.get8(CBTFLOAD_C::ROWS), 1);
    EXPECT_EQ(vx.btfc.get8(CBTFLOAD_C::FRAMES), 2);
    EXPECT_EQ(vx.btfc.get8(CBTFLOAD_C::COLUMNS), 1);
    EXPECT_EQ(vx.tiles.ids(), (std::vector<int16_t>{5, 6}));
    EXPECT_EQ(vx.btfc.get16(CBTFLOAD_C::VALUEA), 8);
    EXPECT_EQ(vx.btfc.get8(CBTFLOAD_C::LAYERBYTES + 2), 1);
    EXPECT_EQ(vx.btfc.get8(CBTFLOAD_C::LAYERBYTES + 3), 2);
    EXPECT_EQ(vx.btfc.get16(CBTFLOAD_C::VALUEC), 3);
    EXPECT_EQ(vx.btfc.getreal(CBTFLOAD_C::REAL), 0.5);
    EXPECT_EQ(vx.btfc.get32(CBTFLOAD_C::VALUEE), 1);
    EXPECT_EQ(vx.btfc.get32(CBTFLOAD_C::VALUEF), 1);

    // Value D is raised from -7 to 0, while E keeps its -2: the floor of 1 on E belongs to voltex,
    // not to fall.
    CBTFLOAD fall = layer("fall, , 0, 1, 1, 5, 8, 1, 2, 3, -7, -2, ");
    EXPECT_EQ(fall.btfc.get32(CBTFLOAD_C::VALUED), 0);
    EXPECT_EQ(fall.btfc.get32(CBTFLOAD_C::VALUEE), -2);

    CBTFLOAD map = layer("map, , 0, back.txt, 4, 1, 2, 3, 4, 5, 6, ");
    EXPECT_STREQ(map.mapfile.c_str(), "back.txt");
    EXPECT_EQ(map.btfc.get16(CBTFLOAD_C::VALUEA), 4);
    EXPECT_EQ(map.btfc.get8(CBTFLOAD_C::LAYERBYTES + 5), 6);

    // The line colour replaces the picture's colour key.
    CBTFLOAD ln = layer("line, pic.png, 1, 1, 00FF00, 0, 0, 0000FF, 9, 3, 1.25, 4, ");
    // 0000FF with its bytes swapped. The picture's own key, 00FF00, would have shown up as
    // 0x00FF00.
    EXPECT_EQ(ln.btfc.get32(CBTFLOAD_C::COLOURKEY), 0xFF0000);
    EXPECT_EQ(ln.btfc.get32(CBTFLOAD_C::VALUED), 9);
    EXPECT_EQ(ln.btfc.get8(CBTFLOAD_C::LAYERBYTES + 2), 3);
    EXPECT_EQ(ln.btfc.getreal(CBTFLOAD_C::REAL), 1.25);
    EXPECT_EQ(ln.btfc.get16(CBTFLOAD_C::VALUEB), 4);
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
}

// Voltex values E and F are at least 1, fall value D at least 0: rows under, at and over each floor.
TEST_F(BattlefieldDefs, LayerValueFloors)
{
    struct CASE {
        int given;
        int32_t ef, d;
    };
    for (const CASE &k : {CASE{-1, 1, 0}, CASE{0, 1, 0}, CASE{1, 1, 1}, CASE{2, 2, 2}}) {
        REPORTCAPTURE capture;
        const std::string n = std::to_string(k.given);
        // The other value is held at 7, so a floor applied to the wrong field, or E and F
        // exchanged, fails the test.
        CBTFLOAD e = layer("voltex, , 0, 2, 1, 5, 6, 8, 1, 2, 3, 0.5, " + n + ", 7, ");
        EXPECT_EQ(e.btfc.get32(CBTFLOAD_C::VALUEE), k.ef) << n;
        EXPECT_EQ(e.btfc.get32(CBTFLOAD_C::VALUEF), 7) << n;
        CBTFLOAD f = layer("voltex, , 0, 2, 1, 5, 6, 8, 1, 2, 3, 0.5, 7, " + n + ", ");
        EXPECT_EQ(f.btfc.get32(CBTFLOAD_C::VALUEE), 7) << n;
        EXPECT_EQ(f.btfc.get32(CBTFLOAD_C::VALUEF), k.ef) << n;
        CBTFLOAD d = layer("fall, , 0, 1, 1, 5, 8, 1, 2, 3, " + n + ", -2, ");
        EXPECT_EQ(d.btfc.get32(CBTFLOAD_C::VALUED), k.d) << n;
        EXPECT_EQ(d.btfc.get32(CBTFLOAD_C::VALUEE), -2) << n;
        EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    }
}

TEST_F(BattlefieldDefs, EveryModeBytes)
{
    // Offsets are written as plain numbers, so these rows pin the byte layout independently of the
    // CBTFLOAD_C constants.
    expectlayers({
        {"picframe, p.png, 8, 4, 00FF00, 2, 0000FF, 1, 1, 2, 7, 8, 3, 9, 2.5, 6, ",
         BLOCK().i8(0, 1).i8(1, 1).i8(2, 2).i8(3, 2).i16(4, 3).i32(8, 0xFF0000).i32(12, 0x00FF00).real(16, 2.5)
             .i16(24, 6).i16(40, 8).i16(42, 4).i8(46, 9).i16(50, 2),
         "p.png", "", {7, 8}},
        {"voltex, , 0, 2, 1, 5, 6, 8, 1, 2, 3, 0.5, 4, 5, ",
         BLOCK().i8(0, 1).i8(1, 1).i8(2, 2).i8(3, 3).i16(4, 8).real(16, 0.5).i16(26, 3).i32(32, 4).i32(36, 5)
             .i8(46, 1).i8(47, 2),
         "", "", {5, 6}},
        {"fall, , 0, 1, 2, 5, 6, 8, 1, 2, 3, 7, -2, ",
         BLOCK().i8(0, 2).i8(1, 1).i8(2, 1).i8(3, 4).i16(4, 8).i16(26, 3).i32(28, 7).i32(32, -2).i8(46, 1)
             .i8(47, 2),
         "", "", {5, 6}},
        {"map, , 0, back.txt, 4, 1, 2, 3, 4, 5, 6, ",
         BLOCK().i8(3, 5).i16(4, 4).i8(44, 1).i8(45, 2).i8(46, 3).i8(47, 4).i8(48, 5).i8(49, 6), "", "back.txt", {}},
        {"line, , 0, 0000FF, 9, 3, 1.25, 4, ",
         BLOCK().i8(3, 6).i32(12, 0xFF0000).real(16, 1.25).i16(24, 4).i32(28, 9).i8(46, 3), "", "", {}},
    });
}

// Every number of a layer left empty is 0, in each mode (values E and F of a voltex then take
// their floor 1).
TEST_F(BattlefieldDefs, NumbersLeftEmptyAreZero)
{
    // The counts stay filled in because a count of 0 draws a warning. With one tile called for,
    // its empty field still yields a tile, with id 0.
    expectlayers({
        {"normal, bg.png, , , 000000, , 0, 1, 1, 1, , , , , , , , , ",
         BLOCK().i8(0, 1).i8(1, 1).i8(2, 1).i8(3, 1), "bg.png", "", {0}},
        {"picframe, , 0, 1, 1, 1, , , , , , ", BLOCK().i8(0, 1).i8(1, 1).i8(2, 1).i8(3, 2), "", "", {0}},
        {"voltex, , 0, 1, 1, , , , , , , , , ",
         BLOCK().i8(0, 1).i8(1, 1).i8(2, 1).i8(3, 3).i32(32, 1).i32(36, 1), "", "", {0}},
        {"fall, , 0, 1, 1, , , , , , , , ", BLOCK().i8(0, 1).i8(1, 1).i8(2, 1).i8(3, 4), "", "", {0}},
        {"map, , 0, back.txt, , , , , , , , ", BLOCK().i8(3, 5), "", "back.txt", {}},
        {"line, , 0, 0000FF, , , , , ", BLOCK().i8(3, 6).i32(12, 0xFF0000), "", "", {}},
    });
}

TEST_F(BattlefieldDefs, CountWarningsAndUnknownModes)
{
    struct CASE {
        std::string fields;
        // Counts are read back as signed bytes, so 200 becomes 200 - 256 = -56 and is reported as
        // 0 or less. A bad count leaves no tile ids to read, so the 9 after the counts must land
        // in value A.
        int mode, columns, rows;
        size_t tiles;
        int valuea;
        STRINGS texts;
    } cases[] = {
        {"normal, , 0, 2, 0, 1, 9, 1, 2, 3, 4, 5, 6, ", 1, 2, 0, 0, 9,
         {"バトルフィールド「ground」：行数に0以下が指定されています"}},
        {"normal, , 0, 200, 1, 1, 9, 1, 2, 3, 4, 5, 6, ", 1, -56, 1, 0, 9,
         {"バトルフィールド「ground」：列数に0以下が指定されています"}},
        {"picframe, , 0, 1, 1, 0, 9, 1, 1.0, 1, ", 2, 1, 1, 0, 9,
         {"バトルフィールド「ground」：コマ数に0以下が指定されています"}},
        {"Normal, , 0, ", 0, 0, 0, 0, 0, {"バトルフィールド「ground」：モード「Normal」は定義されていません。"}},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        CBTFLOAD b = layer(k.fields);
        EXPECT_EQ(capture.texts(), k.texts) << k.fields;
        for (const auto &r : capture.reports)
            EXPECT_EQ(r.caption, k.mode ? "警告" : "エラー") << k.fields;
        EXPECT_EQ(b.btfc.get8(CBTFLOAD_C::MODE), k.mode) << k.fields;
        EXPECT_EQ(b.btfc.get8(CBTFLOAD_C::COLUMNS), k.columns) << k.fields;
        EXPECT_EQ(b.btfc.get8(CBTFLOAD_C::ROWS), k.rows) << k.fields;
        EXPECT_EQ(size_t(b.tiles.count()), k.tiles) << k.fields;
        EXPECT_EQ(b.btfc.get16(CBTFLOAD_C::VALUEA), k.valuea) << k.fields;
    }
}

TEST_F(BattlefieldDefs, TileListStopsAtItsLimitAndReadingStaysInPlace)
{
    // 127 is the largest count a signed byte holds. The line carries 127 x 127 x 3 = 48387 ids,
    // 15620 more than the 32767 that are kept.
    std::string fields = "normal, , 0, 127, 127, 3";
    for (int i = 0; i < 127 * 127 * 3; i++)
        fields += ", " + std::to_string(i % 100);
    fields += ", 42, 1, 2, 3, 4, 5, 6, (sea)";
    REPORTCAPTURE capture;
    CBTFLOAD b = layer(fields);
    EXPECT_EQ(capture.texts(),
              STRINGS{"バトルフィールド「ground」：タイル番号が32767個を超えています。超えた分は無視されます。"});
    EXPECT_EQ(b.tiles.count(), 32767);
    // The surplus ids must be read past, not left in the line: stopping at the limit would put the
    // first dropped id, 32767 % 100 = 67, here instead of 42.
    EXPECT_EQ(b.btfc.get16(CBTFLOAD_C::VALUEA), 42);
    EXPECT_EQ(b.children.ids(), (std::vector<int16_t>{2}));
}

// A constant table of 27 types has none for the battlefields (27): the child layers' lookup
// warns of it before the name is reported as not found.
TEST_F(BattlefieldDefs, MissingLayerTypeIsWarnedFirst)
{
    // Types 0 to 26 exist, which makes index 27 the first one out of range.
    writedtype(game, lines, 27);
    {
        // Takes the reports made while loading and ends with this block, so the capture below
        // starts with those of the layer line.
        REPORTCAPTURE quiet;
        loadconsttable();
    }
    ASSERT_EQ(consttable.entries.size(), 27u);
    REPORTCAPTURE capture;
    layer("none, , 0, (sky)");
    // An ASSERT, because the two lines below index the list; further reports after these two are
    // allowed.
    ASSERT_GE(capture.texts().size(), 2u);
    EXPECT_EQ(capture.texts()[0], "定数取得：不正なインデックスが指定されました。");
    EXPECT_EQ(capture.texts()[1], "バトルフィールド「ground」：キー「sky」が見つかりません。");
}

} // namespace
