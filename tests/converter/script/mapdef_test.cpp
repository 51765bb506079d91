// Map definition files: every block into the map record, read back through the record's own
// write and read, and the reports of bad lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../cvfixture.h"
#include "converter/fielddefs.h"
#include "converter/script/mapdef.h"
#include "core/data/mapinfo.h"
#include "core/code/oplayout.h"
#include "scriptfixture.h"

namespace {

// The flag names, condition sets and default flags are globals that the loader reads, so each test
// runs with the small known set given here and puts the earlier values back afterwards.
class MAPDEF : public SCRIPTTEST {
protected:
    void SetUp() override
    {
        // The base class goes first, so that what it sets up is in place before these values are
        // saved and replaced. TearDown() runs in the opposite order.
        SCRIPTTEST::SetUp();
        saveddef = keydefmapflag;
        savedcond = keycondflag;
        savedflags = defmapflags;
        // Names get their index from their position, so d0, d1 and d2 are flags 0 to 2. Flags that
        // a map file adds itself follow from index 3.
        keydefmapflag = "d0,d1,d2,";
        // A set name with its members in brackets. "bad" in a "chdmg" list is replaced by poison
        // and sleep, ids 0 and 1.
        keycondflag = "bad(poison,sleep),";
        // The starting values of d0, d1 and d2. The 0 at the front and the values after it let the
        // tests see that a zero is dropped just at the end of the list.
        defmapflags = SLONGVECTOR{0, 7, 9};
        consttable.entries[10].keys = "poison,sleep,stun,";
        // The music names, so "Town" is 2 in the expected records. The layer names below work the
        // same way, with "sea" as 2.
        consttable.entries[16].keys = "Field,Battle,Town,";
        consttable.entries[27].keys = "plain,cave,sea,";
    }
    void TearDown() override
    {
        keydefmapflag = saveddef;
        keycondflag = savedcond;
        defmapflags = savedflags;
        SCRIPTTEST::TearDown();
    }

    // The record after a round trip through its own write and read.
    static CFLDMAPINFO reread(const CFLDMAPINFO &map)
    {
        // Comparing after a write and a read means that a field the loader sets but the record
        // does not store also fails the test.
        SBUFFER out;
        map.write(out);
        CFLDMAPINFO back;
        uint32_t cursor = 0;
        back.read(out, cursor);
        // The read must end exactly where the write did; a field handled on one side alone would
        // shift the cursor. It is an EXPECT because GoogleTest's ASSERT macros need a function
        // that returns void.
        EXPECT_EQ(cursor, out.len());
        return back;
    }

    TEMPGAME game;
    KEYLIST saveddef, savedcond;
    SLONGVECTOR savedflags;
};

TEST_F(MAPDEF, MapAndEventOnly)
{
    // The "<map>" block has two lines and the later one wins, so "old.map" is gone. The field
    // after the comma is ignored without a report.
    game.write("t_info/map/town.txt", "<map>\nold.map\ntown.map, extra\n<event>\ntownev.txt\n");
    game.write("t_info/map/townev.txt", "<start>\nif(evf(*inmap:lamp));endif;\n<door>\nend;\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "town.txt"));
    CFLDMAPINFO back = reread(map);
    EXPECT_STREQ(back.gridfile.c_str(), "town.map");
    // One event for each tag of the event file, in file order. It has to stop the test here, as
    // the lines below take both events by index.
    ASSERT_EQ(back.events.count(), 2);
    std::string why;
    EXPECT_TRUE(walkevent(*back.events.get(0), &why)) << why;
    // "end;" compiles to the single code 0, which shows that the report in the first event did not
    // spoil the second.
    EXPECT_EQ(hex(*back.events.get(1)), hex(u16(0)));
    // A map without flag blocks still gets the default flags, not an empty list.
    EXPECT_TRUE(back.flags == defmapflags);
    // "lamp" is no map flag of this map.
    EXPECT_EQ(capture.reports.size(), 1u) << ::testing::PrintToString(capture.texts());
}

TEST_F(MAPDEF, MissingFileLeavesRecord)
{
    CFLDMAPINFO map;
    // A mark that must survive: a file that cannot be opened makes the load return false before it
    // touches the record.
    map.gridfile = "keep";
    EXPECT_FALSE(loadmapfile(map, "none.txt"));
    EXPECT_STREQ(map.gridfile.c_str(), "keep");
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"マップ情報「none.txt」が開けません！"});
}

TEST_F(MAPDEF, CellsByNumber)
{
    // Covers a gap (1 and 2 are never named), a number given twice and a negative number in one
    // block.
    game.write("t_info/map/m.txt", "<event>\nev.txt\n<mapcell>\n0,encount=10\n3,encount=30,cans=2\n3,encount=33\n-1,encount=99\n");
    game.write("t_info/map/ev.txt", "<a>\nend;\n<b>\nend;\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    CFLDMAPINFO back = reread(map);
    // The count is the highest number plus one, so naming 0 and 3 gives four cells. The line with
    // -1 adds none.
    ASSERT_EQ(back.cells.count(), 4);
    EXPECT_EQ(back.cells.get(0)->cell.encount, 10);
    // Cells never named stay empty records; the second 3 is read over the first.
    EXPECT_TRUE(*back.cells.get(1) == SMAPCELL());
    EXPECT_TRUE(*back.cells.get(2) == SMAPCELL());
    EXPECT_EQ(back.cells.get(3)->cell.encount, 33);
    EXPECT_EQ(back.cells.get(3)->cell.ans, 8);
    EXPECT_EQ(back.cells.get(3)->cell.bdtype, 3);
    // Both problems are reported in file order, the repeated number as a warning because the cell
    // is still taken, and the negative one as an error because it is refused.
    ASSERT_EQ(capture.reports.size(), 2u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.reports[0].text, "マップ情報「m.txt」マップセル「3」が被ってます。");
    EXPECT_EQ(capture.reports[0].caption, "警告");
    EXPECT_EQ(capture.reports[1].text, "マップ情報「m.txt」マップセルの番号に負の数は指定できません。");
    EXPECT_EQ(capture.reports[1].caption, "エラー");
}

TEST_F(MAPDEF, EmptyNumbersTakeTheirDefaults)
{
    // An empty cell number is cell 0; an empty picture number is 0 and an empty colour -1.
    game.write("t_info/map/m.txt", "<mapcell>\n,encount=5\n<mappicture>\nsky.png,,\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    // Leaving a number empty is allowed and must stay silent, unlike a negative cell number.
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
    CFLDMAPINFO back = reread(map);
    ASSERT_EQ(back.cells.count(), 1);
    EXPECT_EQ(back.cells.get(0)->cell.encount, 5);
    EXPECT_EQ(back.settings.picturenumber, 0);
    EXPECT_EQ(back.settings.picturecolour, -1);
}

// The last cell number that fits the 16-bit cell count is taken; the next is refused.
TEST_F(MAPDEF, CellNumberBound)
{
    // 32766 gives 32767 cells, the largest signed 16-bit value. 32767 would need a count of 32768,
    // so the limit lies one below the type's own maximum.
    const struct {
        int number;
        bool taken;
    } rows[] = {{32765, true}, {32766, true}, {32767, false}, {32768, false}};
    for (const auto &row : rows) {
        // The rows share one fixture, so reports of the row before would otherwise be counted
        // again.
        capture.clear();
        // Cell 1 comes first so that a refused number has something to leave alone: the count must
        // then stay at 2, for cells 0 and 1.
        game.write("t_info/map/m.txt", "<mapcell>\n1,encount=5\n" + std::to_string(row.number) + ",encount=6\n");
        CFLDMAPINFO map;
        ASSERT_TRUE(loadmapfile(map, "m.txt"));
        if (row.taken) {
            EXPECT_EQ(map.cells.count(), row.number + 1) << row.number;
            EXPECT_TRUE(capture.reports.empty()) << row.number;
        } else {
            EXPECT_EQ(map.cells.count(), 2) << row.number;
            ASSERT_EQ(capture.reports.size(), 1u) << row.number;
            EXPECT_EQ(capture.reports[0].text,
                      "マップ情報「m.txt」マップセルの番号が大きすぎます。32766までしか指定できません。");
            EXPECT_EQ(capture.reports[0].caption, "エラー");
        }
    }
}

TEST_F(MAPDEF, HugeCellNumberIsRefused)
{
    // As a signed 16-bit number 40000 would be -25536. The test shows that it is judged before any
    // such narrowing, because the report says too large and not negative.
    game.write("t_info/map/m.txt", "<mapcell>\n1,encount=5\n40000,encount=6\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    EXPECT_EQ(map.cells.count(), 2);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_NE(capture.reports[0].text.find("マップセルの番号が大きすぎます。"), std::string::npos);
}

TEST_F(MAPDEF, CharactersAndLaterBlocksReplace)
{
    // Before "<event>" the characters see no map events.
    game.write("t_info/map/m.txt", "<fieldchara>\nhero,1\nguard,2\n<event>\nev.txt\n<fieldchara>\ndoor,5\nhero,6\nguard,7\n");
    game.write("t_info/map/ev.txt", "<a>\nend;\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    CFLDMAPINFO back = reread(map);
    // The first block had two characters and the second has three, so a count of 3 means that the
    // later block replaced the earlier one instead of adding to it.
    ASSERT_EQ(back.charas.count(), 3);
    // The characters stay in the order of the file, not in id order: "door" is id 2 and comes
    // first, and "guard" is id 1 and comes last.
    EXPECT_EQ(back.charas.get(0)->chara.id, 2);
    EXPECT_EQ(back.charas.get(0)->chara.partypos, 5);
    EXPECT_EQ(back.charas.get(2)->chara.id, 1);
    EXPECT_EQ(back.charas.get(2)->chara.partypos, 7);
    EXPECT_EQ(back.charas.get(2)->chara.map, -1);
}

TEST_F(MAPDEF, Flags)
{
    // Each switch stands for one bit of a flag. "gold" points at a flag that is not a map flag and
    // "high" at bit 40, so both must be refused; "lit" and "dd" are good.
    keyevflagsw = "lit(*inmap:lamp,3),gold(f0,1),high(*inmap:lamp,40),dd(*inmap:d1,0),";
    // "door" is 0 and ends up last, so it drops off the list. The closing "lit," has an empty
    // value, and bit 3 of lamp is still set afterwards.
    game.write("t_info/map/m.txt",
               "<flag>\nlamp,5\ndoor,0\n<defflag>\nd2,0\nd0,4\nnone,1\n<flagsw>\nlit,1\ngold,1\nhigh,1\ndd,0\nlit,\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    CFLDMAPINFO back = reread(map);
    // d0 4, d1 7 with bit 0 cleared, d2 0 dropped then lamp 5 with bit 3 set.
    EXPECT_EQ(back.flags.values(), (std::vector<int32_t>{4, 6, 0, 13}));
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{
                  "マップ情報「m.txt」：キー「none」が見つかりません。",
                  "マップ情報「m.txt」：t_info/evflagsw.txtの指定：マップフラグのみ指定可能です。",
                  "マップ情報「m.txt」：ビット番号には0～31を外れる値は指定できません。",
              }));
}

TEST_F(MAPDEF, SwitchBitsAtTheEndsOfTheirRange)
{
    // Bits 0 and 31 are set; -1 and 32 are refused and change nothing.
    keyevflagsw = "b0(*inmap:door,0),b31(*inmap:door,31),bneg(*inmap:door,-1),b32(*inmap:door,32),";
    game.write("t_info/map/m.txt", "<flag>\nlamp,5\ndoor,0\n<flagsw>\nb0,1\nb31,1\nbneg,1\nb32,1\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    // "door" comes after the three defaults and lamp, at index 4. Bit 31 is the sign bit, so the
    // value is built unsigned and then cast.
    EXPECT_EQ(reread(map).flags.values(), (std::vector<int32_t>{0, 7, 9, 5, int32_t(0x80000001u)}));
    const std::string refused = "マップ情報「m.txt」：ビット番号には0～31を外れる値は指定できません。";
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{refused, refused}));
}

TEST_F(MAPDEF, DefaultFlagSetToZeroShortens)
{
    game.write("t_info/map/m.txt", "<defflag>\nd2,0\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    // d2 was the last flag, so setting it to 0 shortens the list to two. d0 is 0 as well but
    // stays, because dropping it would shift d1.
    EXPECT_EQ(map.flags.values(), (std::vector<int32_t>{0, 7}));
}

TEST_F(MAPDEF, PictureAndModes)
{
    // The "<event>" block has to come before "<mapmode>", since "@a" and "@b" are looked up among
    // the events read so far. Entries may be parted by a comma as well as a semicolon, as after
    // "mainfade".
    game.write("t_info/map/m.txt",
               "<event>\nev.txt\n<mappicture>\nsky.png,,3\nbg.png,FF0000,4\n<mapmode>\n"
               "bgm=(Town:1,*silent:def,Battle,*win:win);btfo=(type=mosaic);btfi=(type=zoom);\n"
               "mainfade=(00FF00,5),btlmainfade=(def,6);holcircle=(,7);sclbend=(1,2,3,4);dspout=(5,6,7,8);\n"
               "defblock=(loop,,2,mirror,0);back=(plain,sea);front=(cave);chdmg=(bad,stun);\n"
               "init=@a;frame=@b(3);won=@a;lost=@b;esc=@a;enc=@b;flst=@a;load=@b;\n"
               "outevent=(@a,*loop,@b,Open);keyevent=(*none,@a,@b,@a,@b,@a,*none)\n");
    game.write("t_info/map/ev.txt", "<a>\nend;\n<b>\nend;\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
    CFLDMAPINFO back = reread(map);
    const CFLDMAPINFO_C &s = back.settings;
    EXPECT_STREQ(back.picturefile.c_str(), "bg.png");
    // The file writes colours as red, green, blue, but the record keeps red in the lowest byte, so
    // FF0000 becomes 0xFF. The main fade 00FF00 looks the same both ways.
    EXPECT_EQ(s.picturecolour, 0xFF);
    EXPECT_EQ(s.picturenumber, 4);
    EXPECT_EQ(s.music[0].music, 2);
    EXPECT_EQ(s.music[0].mode, 1);
    EXPECT_EQ(s.music[1].music, -1);
    EXPECT_EQ(s.music[1].mode, 5);
    EXPECT_EQ(s.music[3].music, -12);
    EXPECT_EQ(s.mainfadecolour, 0xFF00);
    EXPECT_EQ(s.mainfadedepth, 5);
    // "def" is -10 and the empty colour of "holcircle" is -5, the same two markers as in the
    // battle command.
    EXPECT_EQ(s.btlmainfadecolour, -10);
    EXPECT_EQ(s.btlmainfadedepth, 6);
    EXPECT_EQ(s.holcirclecolour, -5);
    EXPECT_EQ(s.holcircleradius, 7);
    EXPECT_EQ(std::vector<int32_t>(s.scrollbend, s.scrollbend + 4), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>(s.displayout, s.displayout + 4), (std::vector<int>{5, 6, 7, 8}));
    // "loop" is -2, an empty side -1, "mirror" -3, and a plain number stays as it is. The fifth
    // value, 0, is missing because it stands at the end of the list.
    EXPECT_EQ(back.edges.ids(), (std::vector<int16_t>{-2, -1, 2, -3}));
    EXPECT_EQ(back.backlayers.ids(), (std::vector<int16_t>{0, 2}));
    EXPECT_EQ(back.frontlayers.ids(), (std::vector<int16_t>{1}));
    EXPECT_EQ(back.damageconds.ids(), (std::vector<int16_t>{0, 1, 2}));
    // Kind 1 is an event of this map, written with "@", and the second number is its index, so
    // "@a" is (1,0). "Open" without "@" further down has kind 0.
    EXPECT_EQ(back.initevent, SEVREF(1, 0));
    EXPECT_EQ(back.frameevent.index, 1);
    EXPECT_EQ(back.frameevent.args.values(), (std::vector<int64_t>{3}));
    EXPECT_EQ(back.loadevent, SEVREF(1, 1));
    // "*loop" at the map edge is stored as index -2. "*none" in the key events below has the same
    // number, so the meaning depends on the field.
    EXPECT_EQ(back.edgeevents[1].index, -2);
    EXPECT_EQ(back.edgeevents[2], SEVREF(1, 1));
    EXPECT_EQ(back.keyevents[0].index, -2);
    EXPECT_EQ(back.keyevents[6].index, -2);
    EXPECT_EQ(back.edgeevents[3], SEVREF(0, 0));
    EXPECT_EQ(back.keyevents[1], SEVREF(1, 0));
    EXPECT_EQ(s.battlefadeout.kind, 3);
    EXPECT_EQ(s.battlefadein.kind, 2);
}

// An empty field of the scroll bends or of the display-out values is 0.
TEST_F(MAPDEF, EmptyBendAndDisplayOutFieldsAreZero)
{
    game.write("t_info/map/m.txt", "<mapmode>\nsclbend=(1,,3,);dspout=(,6,,8)\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
    // The reference is bound to a member of the temporary that reread() returns, which keeps the
    // whole temporary alive until the end of the test.
    const CFLDMAPINFO_C &s = reread(map).settings;
    EXPECT_EQ(std::vector<int32_t>(s.scrollbend, s.scrollbend + 4), (std::vector<int32_t>{1, 0, 3, 0}));
    EXPECT_EQ(std::vector<int>(s.displayout, s.displayout + 4), (std::vector<int>{0, 6, 0, 8}));
}

TEST_F(MAPDEF, EveryEventKeyFillsItsOwnEvent)
{
    // Each key names the same event with its own argument, so each field shows where it came from.
    game.write("t_info/map/m.txt",
               "<event>\nev.txt\n<mapmode>\n"
               "init=@a(1);frame=@a(2);won=@a(3);lost=@a(4);esc=@a(5);enc=@a(6);flst=@a(7);load=@a(8);\n"
               "outevent=(@a(11),@a(12),@a(13),@a(14));keyevent=(@a(21),@a(22),@a(23),@a(24),@a(25),@a(26),@a(27));\n"
               "bgm=(Town:1,Town:2,Town:3,Town:4);defblock=(border,loop,mirror,,7)\n");
    game.write("t_info/map/ev.txt", "<a>\nend;\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
    CFLDMAPINFO back = reread(map);
    // The rows hold references into the record that was read back, so it must outlive them, and a
    // failure can print the key that went wrong.
    struct ROW {
        const char *key;
        const SEVREF &event;
        int64_t argument;
    };
    const ROW rows[] = {{"init", back.initevent, 1},      {"frame", back.frameevent, 2},   {"won", back.wonevent, 3},
                        {"lost", back.lostevent, 4},      {"esc", back.escevent, 5},       {"enc", back.encevent, 6},
                        {"flst", back.flstevent, 7},      {"load", back.loadevent, 8},     {"outevent 1", back.edgeevents[0], 11},
                        {"outevent 2", back.edgeevents[1], 12}, {"outevent 3", back.edgeevents[2], 13},
                        {"outevent 4", back.edgeevents[3], 14}, {"keyevent 1", back.keyevents[0], 21},
                        {"keyevent 2", back.keyevents[1], 22}, {"keyevent 3", back.keyevents[2], 23},
                        {"keyevent 4", back.keyevents[3], 24}, {"keyevent 5", back.keyevents[4], 25},
                        {"keyevent 6", back.keyevents[5], 26}, {"keyevent 7", back.keyevents[6], 27}};
    for (const ROW &r : rows) {
        // Kind and index are equal in every row, so the argument alone tells whether two keys were
        // swapped; the 11s and 21s keep the two lists apart.
        EXPECT_EQ(r.event.kind, 1) << r.key;
        EXPECT_EQ(r.event.index, 0) << r.key;
        EXPECT_EQ(r.event.args.values(), (std::vector<int64_t>{r.argument})) << r.key;
    }
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(back.settings.music[i].music, 2) << i;
        // All four entries name the same music, so it is the mode, 1 to 4, that proves each went
        // to its own place.
        EXPECT_EQ(back.settings.music[i].mode, i + 1) << i;
    }
    // "border" and an empty side both give -1. The fifth value is kept here because it is 7 and
    // not 0.
    EXPECT_EQ(back.edges.ids(), (std::vector<int16_t>{-1, -2, -3, -1, 7}));
}

TEST_F(MAPDEF, ModeReports)
{
    // One fault for each kind of report: a list that is too short, one that is too long, an
    // unknown key and an unknown word. None of them stops the load, which still returns true.
    game.write("t_info/map/m.txt", "<mapmode>\nkeyevent=(*none);sclbend=(1,2,3,4,5);size=3;defblock=(wrap)\n");
    CFLDMAPINFO map;
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    // The one value that was given is stored although the list is too short.
    EXPECT_EQ(map.keyevents[0].index, -2);
    // An unknown word gets -10, a value that none of the known words use.
    EXPECT_EQ(map.edges.ids(), (std::vector<int16_t>{-10}));
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                   "マップ情報「m.txt」のデータが不足しています。",
                                   "マップ情報「m.txt」のデータが過剰です。不備が有る可能性が有ります。",
                                   "マップ情報「m.txt」：<mapmode>キー「size」は定義されていません。",
                                   "マップ情報「m.txt」：キー「wrap」は定義されていません。",
                               }));
}

TEST_F(MAPDEF, UnknownTag)
{
    game.write("t_info/map/m.txt", "<maps>\nx\n");
    CFLDMAPINFO map;
    // An unknown tag is reported but does not make the load fail; false is for a file that cannot
    // be opened.
    ASSERT_TRUE(loadmapfile(map, "m.txt"));
    ASSERT_EQ(capture.reports.size(), 2u);
    EXPECT_EQ(capture.reports[0].text,
              "マップ情報「m.txt」：マップ情報「m.txt」マップ情報タグ「<maps>」は定義されていません。");
}

} // namespace
