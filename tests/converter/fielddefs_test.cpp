// Field characters, their position part and map cells as the definition lines fill them.
#include <gtest/gtest.h>

#include "converter/fielddefs.h"
#include "converter/usage.h"
#include "core/data/fieldchara.h"
#include "core/data/mapcells.h"
#include "sectfixture.h"

namespace {

// Turns definition lines into field characters, position parts and map cells, and compares the
// filled records with expected values or bytes. SetUp writes the movement patterns before load()
// runs, so that "stand" and "wander" are known names, numbered 0 and 1 by their lines. The helpers
// cell() and chara() pass their text to line(), which readies the cursor shared through the base
// fixture, and return a newly parsed record; a test that needs a used record calls the parser
// itself. A REPORTCAPTURE has to exist before the parse whose messages a test looks at.
class FieldDefs : public SECTIONTEST {
protected:
    void SetUp() override
    {
        SECTIONTEST::SetUp();
        game.write("t_info/mvpat.txt", "stand\nwander\n");
        load();
    }
    // The number is the cell's own: it is what "*self" means in a picture list and what the
    // picture and the boundary group default to. The context text is fixed, so reports speak of
    // cell 7 even when a test passes 3.
    SMAPCELL cell(int16_t number, const std::string &text, const char *events = "")
    {
        SMAPCELL c;
        line(text);
        parsemapcell(c, cursor, number, events, "map「a」マップセル「7」");
        return c;
    }
    // A null event list makes the text the line of a fixed character, with a map name before x.
    // With a list such as "door,chest" it is the line of a map character: the map name is left
    // out, and "@door" in the position part is looked up in that list.
    SFCHLOAD chara(const std::string &text, const char *events = nullptr)
    {
        SFCHLOAD c;
        line(text);
        parsefieldchara(c, cursor, events, "t_info/solidfch.txt");
        return c;
    }
};

// The 112-byte block of a character, composed from its layout.
BYTES charablock(int16_t x, int16_t y, uint8_t dir, int16_t map, int16_t basetime, int16_t baseframe, int16_t id,
                 uint8_t width, uint8_t height, int16_t partypos, uint16_t flags, int16_t mvpat, int16_t leader,
                 uint8_t visible, int16_t z, int16_t speed, int16_t gravity, uint8_t noenc, uint8_t nostep,
                 int16_t music, int32_t mode)
{
    GOLD w;
    w.i16(x).i16(y).u8(dir).u8(0).i16(map);
    w.i16(-1).i16(-2).i16(basetime).i16(0).i16(0).i16(baseframe).i16(0).i16(0).i16(0).i16(0).i16(-1);
    // The 8 bytes of the first row and eleven 16-bit values make 30 bytes; the filler brings the
    // 8-byte zoom to offset 40. The zoom's bytes stand lowest first.
    w.zeros(40 - 30);
    w.raw({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}); // zoom 1.0
    w.i16(id).u8(width).u8(height).i16(partypos).i16(-1).i16(int16_t(flags)).i16(mvpat).i16(leader).i16(-1);
    w.u8(visible).zeros(3);
    w.i32(0).i16(0).i16(0).i16(0).i16(z).i16(0).i16(0).i16(-1).i16(0).i32(0).u8(0).u8(0);
    w.i16(speed).i16(gravity).u8(noenc).u8(nostep);
    w.i16(music).i16(0).i32(mode).zeros(4);
    // Checked here so that a value added or dropped in the helper shows as a wrong size, not just
    // as a mismatch in the test that uses the block.
    EXPECT_EQ(w.list().size(), 112u);
    return w.list();
}

TEST_F(FieldDefs, FixedCharacterLineFillsTheBlock)
{
    REPORTCAPTURE capture;
    SFCHLOAD c = chara("hero, 2, , , , , , wander, 3, ah|nomvz, (forest), ((water,land),opening,tk|sr,2,-7), "
                       "1, 2, -4, 9, 1, forest, 5, 6, d, 7, 8, 9");
    // The text behind << is built only when the check fails, so texts()[0] is not evaluated on an
    // empty list.
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    BYTES expected;
    GOLD pos;
    // The first byte is tk (1) plus sr (4). The regions keep the order of the line: water is 1 and
    // land is 0. The last three zeros are the event: kind 0, index 0 and no arguments.
    pos.u8(5).u8(2).i16(-7).i16(2).i16(1).i16(0).i16(0).i16(0).i16(0); // regions water, land; opening
    expected = pos.list();
    // The flags 129 are ah (1) plus nomvz (128), and the direction "d" is 12. The line ends in 7,
    // 8, 9 for base frame, base time and z, while the helper takes the base time first, hence 8,
    // 7. The speed -4 of the line is stored as 0. The line stops after z, so the music is -2 with
    // mode 2.
    BYTES block = charablock(5, 6, 12, 1, 8, 7, 0, 1, 2, 2, 129, 1, 3, 1, 9, 0, 9, 0, 0, -2, 2);
    expected.insert(expected.end(), block.begin(), block.end());
    GOLD tail;
    tail.i16(1).i16(2);                         // movement regions: forest
    tail.i16(-3).i16(-3).i16(0).i16(0).i16(0); // a picture set of empty fields: speeds unchanged (-3)
    expected = expected + tail.list();
    EXPECT_EQ(written(c), expected);
}

// Covers the order of joined flag words, the speed and the three optional fields at the end of the
// line. A speed of -4 becomes 0, while 3 and 7 are kept. Without the optional fields the music is
// -2 with mode 2; "*silent" gives -1 with mode 2, and "battle:def" gives 1 with mode 5.
TEST_F(FieldDefs, CharacterFieldEdges)
{
    struct CASE {
        std::string line;
        uint16_t flags;
        int16_t speed;
        int16_t music;
        int32_t mode;
        uint8_t noenc, nostep;
    } cases[] = {
        {"guard,,,,,,,stand,,nomvz|ah,,,0,0,-4,0,0,town,1,1,u,0,0,0", 129, 0, -2, 2, 0, 0},
        {"guard,,,,,,,stand,,ns,,,0,0,7,0,0,town,1,1,u,0,0,0,1,1,battle:def", 2, 7, 1, 5, 1, 1},
        {"guard,,,,,,,stand,,,,,0,0,3,0,0,town,1,1,u,0,0,0,1,0,*silent", 0, 3, -1, 2, 1, 0},
        // The music ends at "," or ")".
        {"guard,,,,,,,stand,,,,,0,0,3,0,0,town,1,1,u,0,0,0,1,0,battle:def)", 0, 3, 1, 5, 1, 0},
    };
    for (const CASE &k : cases) {
        // Made anew in each pass, so a report caused by one line is not counted against the next.
        REPORTCAPTURE capture;
        SFCHLOAD c = chara(k.line);
        EXPECT_TRUE(capture.texts().empty()) << k.line << ": " << capture.texts()[0];
        EXPECT_EQ(c.chara.flags, k.flags) << k.line;
        EXPECT_EQ(c.chara.speed, k.speed) << k.line;
        EXPECT_EQ(c.chara.music.music, k.music) << k.line;
        EXPECT_EQ(c.chara.music.mode, k.mode) << k.line;
        EXPECT_EQ(c.chara.noencounter, k.noenc) << k.line;
        EXPECT_EQ(c.chara.nostepeffects, k.nostep) << k.line;
        // These values are the same in all four lines: guard is the second character key, town the
        // first map, and "u" stands for direction 36.
        EXPECT_EQ(c.chara.id, 1);
        EXPECT_EQ(c.chara.map, 0);
        EXPECT_EQ(c.chara.dir, 36);
        // Fields 2 and 5 are empty here: -1 each.
        EXPECT_EQ(c.chara.partypos, -1) << k.line;
        EXPECT_EQ(c.chara.leader, -1) << k.line;
    }
}

// Every movement-flag word of a character line and every event-trigger word of a position part
// alone, with the bit the word stands for.
TEST_F(FieldDefs, EveryMovementAndTriggerWord)
{
    struct CASE {
        const char *word;
        int bit;
    };
    for (const CASE &k : {CASE{"ah", 1}, CASE{"ns", 2}, CASE{"dg", 4}, CASE{"am", 8}, CASE{"nd", 16}, CASE{"sd", 32},
                          CASE{"hs", 64}, CASE{"nomvz", 128}}) {
        REPORTCAPTURE capture;
        SFCHLOAD c = chara(std::string("guard,,,,,,,stand,,") + k.word + ",,,0,0,0,0,0,town,1,1,u,0,0,0");
        EXPECT_TRUE(capture.texts().empty()) << k.word;
        EXPECT_EQ(c.chara.flags, k.bit) << k.word;
    }
    // The same bits mean other things here than in the list above: 1 is "tk" in a position part
    // but "ah" on a character line. The two word lists therefore need their own checks.
    for (const CASE &k : {CASE{"tk", 1}, CASE{"ht", 2}, CASE{"sr", 4}, CASE{"ov", 8}, CASE{"hl", 16}, CASE{"av", 32},
                          CASE{"vc", 64}}) {
        REPORTCAPTURE capture;
        SPOSINFO0 p;
        // Regions and event are left empty so that the flag word stands alone. The composed string
        // is a temporary that lives until the end of this statement, so the pointer from c_str()
        // holds for the whole call.
        parseposinfo(p, (std::string("((), , ") + k.word + ", 0, 0)").c_str(), nullptr, "ctx");
        EXPECT_TRUE(capture.texts().empty()) << k.word;
        EXPECT_EQ(p.pos.flags, k.bit) << k.word;
    }
}

// The numbered fields 9 to 13 and 18 to 20 of a character line left empty are 0 each.
TEST_F(FieldDefs, NumberedCharacterFieldsLeftEmptyAreZero)
{
    REPORTCAPTURE capture;
    SFCHLOAD c = chara("guard,,,,,,,stand,,,,,,,,,,town,1,1,u,,,,0,0,*silent");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(c.chara.width, 0);
    EXPECT_EQ(c.chara.height, 0);
    EXPECT_EQ(c.chara.speed, 0);
    EXPECT_EQ(c.chara.gravity, 0);
    EXPECT_EQ(c.chara.visible, 0);
    EXPECT_EQ(c.chara.baseframe, 0);
    EXPECT_EQ(c.chara.basetime, 0);
    EXPECT_EQ(c.chara.z, 0);
    // x and y come after the first run of empty fields. That they still read 1 shows that an empty
    // field keeps its place and does not shift the later ones.
    EXPECT_EQ(c.chara.x, 1);
    EXPECT_EQ(c.chara.y, 1);
}

// A character line sets the walking state and the fields it does not give, whatever the record
// held: read into a used record, a line gives the record a new one gets.
TEST_F(FieldDefs, CharacterLineSetsWhatItDoesNotGive)
{
    struct CASE {
        std::string text;
        const char *events;
    };
    // One line for each form: the first names the map town and has no event list, the second has a
    // list and goes straight on to x.
    for (const CASE &k : {CASE{"guard,,,,,,,stand,,,,,0,0,3,0,0,town,1,1,u,0,0,0", nullptr},
                          CASE{"guard,,,,,,,stand,,,,,0,0,3,0,0,1,1,u,0,0,0", "door"}}) {
        REPORTCAPTURE capture;
        SFCHLOAD fresh = chara(k.text, k.events);
        SFCHLOAD used;
        SFCHLOAD_C &b = used.chara;
        // No value of these lines is 7, so a field that the parser leaves alone would keep a 7
        // that a new record does not have.
        b.map = b.member = b.carrier = b.wait = b.subx = b.suby = b.stepspeed = b.vspeed = b.tmpmvpat = 7;
        b.pc = b.tmppc = 7;
        b.lastmove = b.noencounter = b.nostepeffects = 7;
        b.music.music = 7;
        b.music.mode = 7;
        // The text is set up again because chara() has already read it, and the parser is called
        // directly because chara() would start from a new record.
        line(k.text);
        parsefieldchara(used, cursor, k.events, "t_info/solidfch.txt");
        EXPECT_TRUE(capture.texts().empty()) << k.text << ": " << capture.texts()[0];
        EXPECT_EQ(written(used), written(fresh)) << k.text;
        // Comparing two records shows only that they agree; these checks pin the values
        // themselves.
        EXPECT_EQ(b.member, -1);
        EXPECT_EQ(b.carrier, -1);
        EXPECT_EQ(b.tmpmvpat, -1);
        EXPECT_EQ(b.music.music, -2);
        EXPECT_EQ(b.music.mode, 2);
    }
}

TEST_F(FieldDefs, MapCharactersHaveNoMapField)
{
    REPORTCAPTURE capture;
    // The same values as a fixed character, one field fewer: field 14 is x here.
    SFCHLOAD c = chara("hero,,,,,,,stand,,,,((),@door,ov),0,0,0,0,0,5,6,r,0,0,0", "door,chest");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(c.chara.map, -1);
    EXPECT_EQ(c.chara.x, 5);
    EXPECT_EQ(c.chara.y, 6);
    // "@door" gives kind 1, an event of the map's own list, and index 0, its place in
    // "door,chest". A name without "@", such as "opening", gives kind 0 instead.
    EXPECT_EQ(c.event.kind, 1);
    EXPECT_EQ(c.event.index, 0);
    EXPECT_EQ(c.pos.flags, POSFLAG_OV);
}

// The reports are compared as whole lists, so their number and order count. A line may stop after
// z or go on with all three of noencounter, nostepeffects and music: stopping before z or giving
// just one of the three counts as too few fields, and a field behind the music as too many. A map
// event on a fixed character brings two reports, first that it is not allowed and then that its
// key is not found.
TEST_F(FieldDefs, CharacterReports)
{
    struct CASE {
        std::string line;
        const char *events;
        STRINGS texts;
    } cases[] = {
        {"hero,,,,,,,stand,,,,((),@door),0,0,0,0,0,town,1,1,u,0,0,0", nullptr,
         {"t_info/solidfch.txt：地点情報マップイベントは指定できません",
          "t_info/solidfch.txt：地点情報：イベント：キー「door」が見つかりません。"}},
        {"nobody,,,,,,,stand,,,,,0,0,0,0,0,town,1,1,u,0,0,0", nullptr,
         {"t_info/solidfch.txt：キー「nobody」が見つかりません。"}},
        {"hero,,,,,,,stand,,,,,0,0,0,0,0,town,1,1,u,0,0", nullptr,
         {"t_info/solidfch.txt「hero」のデータが不足しています。"}},
        {"hero,,,,,,,stand,,,,,0,0,0,0,0,town,1,1,u,0,0,0,1", nullptr,
         {"t_info/solidfch.txt「hero」のデータが不足しています。"}},
        {"hero,,,,,,,stand,,,,,0,0,0,0,0,town,1,1,u,0,0,0,1,1,theme,extra", nullptr,
         {"t_info/solidfch.txt「hero」のデータが過剰です。不備が有る可能性が有ります。"}},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        chara(k.line, k.events);
        EXPECT_EQ(capture.texts(), k.texts) << k.line;
    }
}

TEST_F(FieldDefs, PositionPart)
{
    SPOSINFO0 p;
    parseposinfo(p, "", nullptr, "ctx");
    EXPECT_EQ(p, SPOSINFO0());
    REPORTCAPTURE capture;
    parseposinfo(p, "((land,forest), ending(3, 4), tk|ht|vc, 300, 12)", nullptr, "ctx");
    EXPECT_TRUE(capture.texts().empty());
    // Region and event names become their places in the key lists: land is 0 and forest 2, and
    // "ending" is 1, after "opening". The numbers in brackets behind the event name become its
    // arguments.
    EXPECT_EQ(p.regions, SINDEXCOMBI({0, 2}));
    EXPECT_EQ(p.event.kind, 0);
    EXPECT_EQ(p.event.index, 1);
    EXPECT_EQ(p.event.args.values(), (std::vector<int64_t>{3, 4}));
    EXPECT_EQ(p.pos.flags, POSFLAG_TK | POSFLAG_HT | POSFLAG_VC);
    // The priority is stored in one byte, so 300 wraps to 44 without a report.
    EXPECT_EQ(p.pos.priority, 300 & 0xFF);
    EXPECT_EQ(p.pos.height, 12);
    // A part that stops after its regions is not reported as too short. The capture was still
    // empty before this call, so the unknown region is its one message.
    parseposinfo(p, "((lava))", nullptr, "ctx");
    EXPECT_EQ(capture.texts(), STRINGS{"ctx：地点情報：キー「lava」が見つかりません。"});
}

TEST_F(FieldDefs, MapCellDefaults)
{
    REPORTCAPTURE capture;
    SMAPCELL c = cell(7, "");
    EXPECT_TRUE(capture.texts().empty());
    // The cell's own number, 7, is both its single picture and, below, its boundary group.
    EXPECT_EQ(c.pictures, SINDEXCOMBI({7}));
    EXPECT_EQ(c.cell.ani, 0);
    EXPECT_EQ(c.cell.ans, 8);
    EXPECT_EQ(c.cell.bdtype, 7);
    EXPECT_EQ(c.cell.blh, 1);
    EXPECT_EQ(c.cell.encount, 0);
    EXPECT_EQ(c.bdmodes.count(), 0);

    // The defaults are set, not kept: a used cell read again starts from them too.
    SMAPCELL used = cell(7, "cani=1, cans=3, blh=2, pic=(4,5)");
    line("");
    // Parsed directly, since cell() would begin with a new record. The earlier text gave two
    // pictures, which is what makes cani=1 valid there.
    parsemapcell(used, cursor, 7, "", "map「a」マップセル「7」");
    EXPECT_EQ(used.pictures, SINDEXCOMBI({7}));
    EXPECT_EQ(used.cell.ani, 0);
    EXPECT_EQ(used.cell.ans, 8);
    EXPECT_EQ(used.cell.blh, 1);
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
}

// Each map-cell key with its value left empty takes the default of its key (not always the
// default of a cell that does not name the key).
TEST_F(FieldDefs, MapCellKeysWithEmptyValues)
{
    struct CASE {
        const char *text;
        int16_t encount, ani, ans, anw, bdtype;
        uint8_t blh;
    } cases[] = {
        {"", 0, 0, 8, 0, 7, 1},          {"encount=", 0, 0, 8, 0, 7, 1}, {"cani=", 0, 0, 8, 0, 7, 1},
        {"cans=", 0, 0, 0, 0, 7, 1},     {"canw=", 0, 0, 8, 0, 7, 1},    {"bdtype=", 0, 0, 8, 0, 7, 1},
        {"blh=", 0, 0, 8, 0, 7, 1},      {"encount=3", 3, 0, 8, 0, 7, 1}, {"cans=5", 0, 0, 5, 0, 7, 1},
        {"canw=4", 0, 0, 8, 4, 7, 1},    {"bdtype=2", 0, 0, 8, 0, 2, 1}, {"blh=3", 0, 0, 8, 0, 7, 3},
        // A value runs to the next comma, whatever letters it holds.
        {"cans=0xa", 0, 0, 10, 0, 7, 1},
    };
    // "cans" is the key where the two defaults differ: 8 when the key is absent, 0 when its value
    // is empty. An empty "blh" still gives 1, and an empty "bdtype" the cell's number 7. The value
    // 0xa is read as hexadecimal, 10.
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        SMAPCELL c = cell(7, k.text);
        EXPECT_TRUE(capture.texts().empty()) << k.text;
        EXPECT_EQ(c.cell.encount, k.encount) << k.text;
        EXPECT_EQ(c.cell.ani, k.ani) << k.text;
        EXPECT_EQ(c.cell.ans, k.ans) << k.text;
        EXPECT_EQ(c.cell.anw, k.anw) << k.text;
        EXPECT_EQ(c.cell.bdtype, k.bdtype) << k.text;
        EXPECT_EQ(c.cell.blh, k.blh) << k.text;
    }
}

TEST_F(FieldDefs, MapCellAnimationNumberIsChecked)
{
    REPORTCAPTURE capture;
    // Animation numbers count from 0 and must name a picture of the cell: with two pictures 1 is
    // the last valid number and 2 is reported, as is -1.
    cell(7, "pic=(3,4), cani=1");
    EXPECT_TRUE(capture.texts().empty());
    cell(7, "pic=(3,4), cani=2");
    cell(7, "cani=-1");
    EXPECT_EQ(capture.texts(), (STRINGS{"map「a」マップセル「7」マップアニメ番号の指定が不正です。",
                                        "map「a」マップセル「7」マップアニメ番号の指定が不正です。"}));
}

TEST_F(FieldDefs, BoundaryModeFollowsTheBoundaryGroup)
{
    // "self" takes the boundary group known when bdmode is read: 5 if bdtype=5 stands before it,
    // but the cell number 7 if bdtype follows. The order of the two keys therefore matters.
    EXPECT_EQ(cell(7, "bdtype=5, bdmode=self").bdmodes, SINDEXCOMBI({5}));
    EXPECT_EQ(cell(7, "bdmode=self, bdtype=5").bdmodes, SINDEXCOMBI({7}));
    // The empty entry after the last comma counts as self too, which gives the second 5.
    EXPECT_EQ(cell(7, "bdtype=5, bdmode=(1, *self, )").bdmodes, SINDEXCOMBI({1, 5, 5}));
    EXPECT_EQ(cell(7, "bdtype=").cell.bdtype, 7);
}

TEST_F(FieldDefs, MapCellBytes)
{
    REPORTCAPTURE capture;
    SMAPCELL c = cell(3,
                      "encount=40, pic=(3,*self,9), cani=2, cans=6, canw=1, bdtype=4, blh=2, "
                      "posinfo=((water),@chest,sr), chdmg=(sleep), enegr=(pack:3, swarm), enegrref=(1,*self), "
                      "bdmode=(2), btf=(sea), btfrefc=(sky,ground), wet=1",
                      "door,chest");
    // An unknown key is reported and passed over; the bytes below show that the keys before it
    // were all kept.
    EXPECT_EQ(capture.texts(), STRINGS{"map「a」マップセル「7」：キー「wet」は定義されていません。"});
    GOLD w;
    w.u8(POSFLAG_SR).u8(0).i16(0).i16(1).i16(1).i16(1).i16(1).i16(0); // position part
    // Five 16-bit values, the blh byte and one filler byte make the 12.
    w.i16(40).i16(2).i16(6).i16(1).i16(4).u8(2).u8(0);              // raw 12
    // Each list begins with its count. "*self" in the picture list is this cell's number, 3.
    w.i16(3).i16(3).i16(3).i16(9);                                  // A
    // Pairs of group and number: "pack:3" gives 0, 3, and "swarm" without a number gives 1, 1.
    w.i16(2).i16(0).i16(3).i16(1).i16(1);                           // table
    w.i16(2).i16(1).i16(3);                                         // C
    // This is chdmg with sleep as 1. It stands before enegr in the text but after both enemy group
    // lists in the bytes, so the record has an order of its own.
    w.i16(1).i16(1);                                                // B
    w.i16(1).i16(2);                                                // E
    w.i16(2).i16(0).i16(1);                                         // F
    w.i16(1).i16(2);                                                // D
    EXPECT_EQ(written(c), w.list());
}

// A battle field list or a position of one name may stand without brackets; it ends only at the
// next comma.
TEST_F(FieldDefs, AnUnbracketedBattleFieldListIsOneName)
{
    SMAPCELL c = cell(3, "btf=sea, btfrefc=ground");
    EXPECT_EQ(c.battlefields, SINDEXCOMBI({2}));
    EXPECT_EQ(c.battlefieldref, SINDEXCOMBI({1}));
    REPORTCAPTURE capture;
    // The single name fills the regions alone, and the comma ends it, so that btf is still read as
    // the next key.
    SMAPCELL p = cell(3, "posinfo=land, btf=sea");
    EXPECT_TRUE(capture.texts().empty());
    EXPECT_EQ(p.regions, SINDEXCOMBI({0}));
    EXPECT_EQ(p.battlefields, SINDEXCOMBI({2}));
}

TEST_F(FieldDefs, MissingFixedCharacterFile)
{
    SFCHARALIST list;
    // Two entries made beforehand show that a file that cannot be opened leaves the list as it
    // was.
    list.resize(2);
    REPORTCAPTURE capture;
    EXPECT_FALSE(loadfixedcharas(list));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(capture.texts(), STRINGS{"t_info/solidfch.txtが開けません！"});
}

TEST_F(FieldDefs, FixedCharactersOnePerLine)
{
    game.write("t_info/solidfch.txt", "# fixed\nhero,,,,,,,stand,,,,,0,0,0,0,0,town,1,2,u,0,0,0\n"
                                      "guard,,,,,,,wander,,,,,0,0,0,0,0,forest,3,4,d,0,0,0\n");
    SFCHARALIST list;
    REPORTCAPTURE capture;
    ASSERT_TRUE(loadfixedcharas(list));
    EXPECT_TRUE(capture.texts().empty());
    // An ASSERT, so that a shorter list ends the test before get(1) is used. The "# fixed" line
    // makes no entry.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.get(0)->chara.id, 0);
    EXPECT_EQ(list.get(1)->chara.id, 1);
    EXPECT_EQ(list.get(1)->chara.map, 1);
    EXPECT_EQ(list.get(1)->chara.mvpat, 1);
    EXPECT_EQ(list.get(1)->chara.x, 3);
}

// The enemy groups of a cell belong to no group: "*self" names none there, and the groups named
// count as used.
TEST_F(FieldDefs, MapCellGroupsHaveNoSelfAndMarkTheirGroupsUsed)
{
    // The tracker has to be set up before the cell is parsed, as parsing is what marks the groups.
    inittracker(usedgroups, DATATYPE_ENEMYGROUP);
    REPORTCAPTURE capture;
    SMAPCELL c = cell(3, "enegr=(swarm:3, *self)");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(c.enemygroups.slots(), (std::vector<SSRCSHORT>{{1, 3}}));
    // ids() lists the groups not yet used: swarm, 1, has been marked, which leaves pack, 0.
    EXPECT_EQ(usedgroups.ids(), (std::vector<int16_t>{0}));
    // The tracker is global, so it is emptied for the tests that follow.
    usedgroups = SUSAGETRACKER();
}

} // namespace
