// The initial game state, the text-entry screen, music and sound lines, shops and move points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "converter/smalldefs.h"
#include "converter/usage.h"
#include "core/data/gamestate.h"
#include "core/data/namedrecords.h"
#include "core/data/pictrecords.h"
#include "core/data/shoprecords.h"
#include "sectfixture.h"
#include "tests/support/longlists.h"

namespace {

class SmallDefs : public SECTIONTEST {
protected:
    void SetUp() override
    {
        SECTIONTEST::SetUp();
        lines[34] = {"t_info/evflag.txt", ""};
        lines[35] = {"t_info/str.txt", ""};
        game.write("t_info/evflag.txt", "sysflag, 5\nresult, 0x10\n");
        game.write("t_info/str.txt", "name, Hero\ntitle, Brave\n");
        load();
    }
};

TEST_F(SmallDefs, InitialStateFromItsFiles)
{
    game.write("t_info/init.txt", "rogues, ignored\nPotion:3, Ether\n(poison), x\n");
    game.write("t_info/evflagsw.txt", "door, sysflag, 3, 1\nlamp, *inmap:lamp, 1, 1\nbell, result, 0, 1\n");
    SEVVARIA state;
    REPORTCAPTURE capture;
    EXPECT_TRUE(loadinitstate(state));
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    GOLD w;
    w.i32(0).i16(1).zeros(2);                      // play time, party rogues, spare
    w.i16(2).i32(13).i32(17);                       // flags: 5 with bit 3, 0x10 with bit 0
    w.i16(2).text("Hero").text("Brave");    // string variables
    w.i16(0);                                       // id-set variables
    w.i16(1).i16(0);                                // global ids: poison
    w.i16(0);                                       // bags
    w.i16(2).i16(0).i16(3).i16(1).i16(1);           // items
    SBUFFER b;
    state.write(b);
    EXPECT_EQ(bytesof(b), w.list());
}

TEST_F(SmallDefs, InitialStateReports)
{
    game.write("t_info/init.txt", "nobody\n");
    SEVVARIA state;
    REPORTCAPTURE capture;
    EXPECT_TRUE(loadinitstate(state));
    EXPECT_EQ(capture.texts(), (STRINGS{"t_info/init.txt：キー「nobody」が見つかりません。",
                                        "t_info/evflagsw.txtが開けません！"}));
    EXPECT_EQ(state.party, -1);
    EXPECT_EQ(state.flags.get(0), 5);
    std::filesystem::remove("t_info/init.txt");
    SEVVARIA none;
    capture.clear();
    loadinitstate(none);
    EXPECT_EQ(capture.texts()[0], "t_info/init.txtが開けません！");
    EXPECT_EQ(none.party, 0);
}

// init.txt reads its three lines whatever the one before held: a first line without a party
// name ("!" stands for an empty line, or blanks, or an empty first field) and a file without
// lines give no party (-1), and the bag and the global ids are read all the same.
TEST_F(SmallDefs, InitialStateReadsEveryLineOfInit)
{
    struct INITCASE {
        const char *text;
        int16_t party;
        int16_t potions; // in the bag
        int16_t ids;     // in the global id set
    };
    const INITCASE cases[] = {
        {"rogues\nPotion:3\n(poison)\n", 1, 3, 1},
        {"!\nPotion:3\n(poison)\n", -1, 3, 1},
        {"   \nPotion:3\n(poison, sleep)\n", -1, 3, 2},
        {", rogues\n!\n(poison)\n", -1, 0, 1},
        {"# only a comment\n", -1, 0, 0},
        {"", -1, 0, 0},
    };
    for (const INITCASE &t : cases) {
        SCOPED_TRACE(t.text);
        game.write("t_info/init.txt", t.text);
        SEVVARIA state;
        REPORTCAPTURE capture;
        loadinitstate(state);
        EXPECT_EQ(state.party, t.party);
        EXPECT_EQ(state.items.get(0), t.potions);
        EXPECT_EQ(state.globalids.count(), t.ids);
    }
}

// The party of line 1 is looked up among the party names cut at "," only: a name that holds a
// ";" is one name, and the names behind it keep their places.
TEST_F(SmallDefs, InitialPartyAmongNamesHoldingASemicolon)
{
    lines[4] = {"*(he;roes,rogues)", ""};
    load();
    game.write("t_info/init.txt", "rogues\n\n\n");
    game.write("t_info/evflagsw.txt", "");
    SEVVARIA state;
    REPORTCAPTURE capture;
    loadinitstate(state);
    EXPECT_EQ(state.party, 1);
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
}

// The bag of line 2 belongs to no item: "*self" names none there, and every item it names
// counts as used.
TEST_F(SmallDefs, InitialBagHasNoSelfAndMarksItsItemsUsed)
{
    inittracker(useditems, DATATYPE_ITEM);
    game.write("t_info/init.txt", "rogues\nPotion:3, *self, Sword\n\n");
    game.write("t_info/evflagsw.txt", "");
    SEVVARIA state;
    REPORTCAPTURE capture;
    loadinitstate(state);
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(state.items.slots(), (std::vector<SSRCSHORT>{{0, 3}, {2, 1}}));
    EXPECT_EQ(useditems.ids(), (std::vector<int16_t>{1}));
    useditems = SUSAGETRACKER();
}

TEST_F(SmallDefs, InputScreen)
{
    game.write("t_info/input.txt", "aiu\nkaki\n#c\nsasi\nok\ncancel\nback\n, skipped\nend\n");
    SINPDLG screen;
    REPORTCAPTURE capture;
    ASSERT_TRUE(loadinputscreen(screen));
    EXPECT_TRUE(capture.texts().empty());
    GOLD w;
    w.i16(3).text("aiu").text("kaki").text("sasi");
    w.text("ok").text("cancel").text("back").text("").text("end");
    SBUFFER b;
    screen.write(b);
    EXPECT_EQ(bytesof(b), w.list());

    game.write("t_info/input.txt", "row\na\nb\nc\nd\n");
    SINPDLG few;
    loadinputscreen(few);
    EXPECT_EQ(capture.texts(), STRINGS{"t_info/input.txt:行数が不足しています。"});
    EXPECT_EQ(few.rows.count(), 1);
    EXPECT_STREQ(few.texts[3].c_str(), "d");
    EXPECT_STREQ(few.texts[4].c_str(), "");

    // Six lines are the fewest that hold a row and the five texts: no report.
    capture.clear();
    game.write("t_info/input.txt", "row\na\nb\nc\nd\ne\n");
    SINPDLG six;
    loadinputscreen(six);
    EXPECT_EQ(capture.texts(), STRINGS{});
    EXPECT_EQ(six.rows.count(), 1);
    EXPECT_STREQ(six.texts[0].c_str(), "a");
    EXPECT_STREQ(six.texts[4].c_str(), "e");

    std::filesystem::remove("t_info/input.txt");
    capture.clear();
    SINPDLG none;
    EXPECT_FALSE(loadinputscreen(none));
    EXPECT_EQ(capture.texts(), STRINGS{"t_info/input.txtが開けません！"});
}

// The number of rows is the line count minus 5 as a signed 16-bit value: 32773 lines wrap below
// 0, are reported and give one row and the five texts, and the lines behind them are left unread.
TEST_F(SmallDefs, InputScreenRowCountIsSixteenBits)
{
    std::string text;
    for (int i = 0; i < 32773; i++)
        text += "l" + std::to_string(i) + "\n";
    game.write("t_info/input.txt", text);
    SINPDLG screen;
    REPORTCAPTURE capture;
    ASSERT_TRUE(loadinputscreen(screen));
    EXPECT_EQ(capture.texts(), STRINGS{"t_info/input.txt:行数が不足しています。"});
    ASSERT_EQ(screen.rows.count(), 1);
    EXPECT_STREQ(screen.rows.at(0)->c_str(), "l0");
    for (int k = 0; k < SINPDLG::TEXTCOUNT; k++)
        EXPECT_EQ(std::string(screen.texts[k].c_str()), "l" + std::to_string(1 + k)) << k;
}

TEST_F(SmallDefs, MusicLines)
{
    SMSCINFO m;
    line("theme, Theme, , , bgm/theme.mid, , x");
    REPORTCAPTURE capture;
    EXPECT_TRUE(parsemusicinfo(m, cursor, "t_info/music.txt"));
    EXPECT_TRUE(capture.texts().empty());
    GOLD w = named("Theme", "x");
    w.text("bgm/theme.mid");
    EXPECT_EQ(written(m), w.list());

    SMSCINFO s;
    line("ding, Ding");
    EXPECT_FALSE(parsemusicinfo(s, cursor, "t_info/sound.txt"));
    EXPECT_EQ(capture.texts(), STRINGS{"t_info/sound.txt「ding」のデータが不足しています。"});
    SMSCINFO e;
    line(", anything");
    EXPECT_TRUE(parsemusicinfo(e, cursor, "t_info/sound.txt"));
}

TEST_F(SmallDefs, ShopBytes)
{
    SSHOPLIST shop;
    line("weapons, Welcome!, (Sword, gdc=500), (Potion, gdr, dspunknown=3, snd=ding, mat=(Ether:2, *self)), "
         "*none");
    REPORTCAPTURE capture;
    EXPECT_TRUE(parseshop(shop, cursor));
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    GOLD w;
    w.text("Welcome!").i16(3);
    w.i16(2).i16(0).zeros(4).i64(500).i16(-1).u8(1).zeros(5).i16(0).i32(0);
    w.i16(0).i16(100).zeros(4).i64(0).i16(0).u8(3).zeros(5).i16(2).i16(1).i16(2).i16(0).i16(1).i32(0);
    w.i16(-1).i16(0).zeros(4).i64(0).i16(-1).u8(1).zeros(5).i16(0).i32(0);
    SBUFFER b;
    shop.write(b);
    EXPECT_EQ(bytesof(b), w.list());

    SSHOPLIST back;
    uint32_t at = 0;
    back.read(b, at);
    EXPECT_EQ(at, b.len());
    EXPECT_EQ(back.entries, shop.entries);

    SSHOPLIST bare;
    line("empty, Hello");
    parseshop(bare, cursor);
    EXPECT_EQ(bare.count(), 0);
    EXPECT_STREQ(bare.text.c_str(), "Hello");
}

// The shop text and the entries end at "," or ")": closed by the bracket they read the same.
TEST_F(SmallDefs, ShopFieldsClosedByABracketReadAsWithAComma)
{
    REPORTCAPTURE capture;
    SSHOPLIST a, b;
    line("weapons, Welcome!, (Sword, gdc=500), (Potion, gdr), *none");
    parseshop(a, cursor);
    line("weapons, Welcome!)(Sword, gdc=500))(Potion, gdr))*none");
    parseshop(b, cursor);
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_STREQ(b.text.c_str(), "Welcome!");
    SBUFFER wa, wb;
    a.write(wa);
    b.write(wb);
    EXPECT_EQ(bytesof(wb), bytesof(wa));
}

// An entry reports under the shop's name and its own index, counted from 0.
TEST_F(SmallDefs, ShopEntryReportsNameShopAndIndex)
{
    SSHOPLIST shop;
    line("weapons, Hi, (Sword, zz=1), (Potion, yy)");
    REPORTCAPTURE capture;
    parseshop(shop, cursor);
    EXPECT_EQ(capture.texts(), (STRINGS{"ショップ情報「weapons」(0)：キー「zz」は定義されていません。",
                                        "ショップ情報「weapons」(1)：キー「yy」は定義されていません。"}));
}

TEST_F(SmallDefs, ShopEntryOptions)
{
    SSHOPENTRY e;
    REPORTCAPTURE capture;
    parseshopentry(e, "(Ether, req=1, colour=red, gdr=50)", "ctx");
    EXPECT_EQ(capture.texts(), STRINGS{"ctx：キー「colour」は定義されていません。"});
    EXPECT_FALSE(e.requirement.empty());
    EXPECT_EQ(e.entryc.get16(SSHOPENTRY_C::ITEM), 1);
    EXPECT_EQ(e.entryc.get16(SSHOPENTRY_C::RATE), 50);
    // A key without a value takes its own default, not that of a new entry.
    SSHOPENTRY bare;
    parseshopentry(bare, "(Ether, dspunknown, gdr)", "ctx");
    EXPECT_EQ(bare.entryc.get8(SSHOPENTRY_C::DSPUNKNOWN), 100);
    EXPECT_EQ(bare.entryc.get16(SSHOPENTRY_C::RATE), 100);
}

// The item name ends at "(" as well as at ",", so the options may follow it in brackets.
TEST_F(SmallDefs, ShopEntryOptionsInBracketsBehindTheItem)
{
    SSHOPENTRY e;
    REPORTCAPTURE capture;
    parseshopentry(e, "Ether(gdc=7, gdr=50)", "ctx");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(e.entryc.get16(SSHOPENTRY_C::ITEM), 1);
    EXPECT_EQ(e.entryc.get64(SSHOPENTRY_C::PRICE), 7);
    EXPECT_EQ(e.entryc.get16(SSHOPENTRY_C::RATE), 50);
    // A number is the option's whole value, whatever digits it holds.
    parseshopentry(e, "Ether(gdc=0x1d, gdr=0x1d)", "ctx");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(e.entryc.get64(SSHOPENTRY_C::PRICE), 29);
    EXPECT_EQ(e.entryc.get16(SSHOPENTRY_C::RATE), 29);
}

// A sound name is the whole value of "snd", whatever letters it holds.
TEST_F(SmallDefs, ShopEntrySoundIsTheWholeValue)
{
    lines[17] = {"*(ding,request)", ""};
    load();
    SSHOPENTRY e;
    REPORTCAPTURE capture;
    parseshopentry(e, "(Ether, snd=request)", "ctx");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(e.entryc.get16(SSHOPENTRY_C::SOUND), 1);
}

// Every number key of an entry: given, and then written again without a value, which takes the
// key's own default over the value given before.
TEST_F(SmallDefs, ShopEntryNumberKeysAndTheirDefaults)
{
    struct ROW {
        const char *key;
        int64_t given;
        int64_t empty;
    };
    const ROW rows[] = {{"gdc", 500, 0}, {"gdr", 80, 100}, {"dspunknown", 3, 100}};
    auto valueof = [](const SSHOPENTRY &e, const char *key) -> int64_t {
        if (!std::strcmp(key, "gdc"))
            return e.entryc.get64(SSHOPENTRY_C::PRICE);
        if (!std::strcmp(key, "gdr"))
            return e.entryc.get16(SSHOPENTRY_C::RATE);
        return e.entryc.get8(SSHOPENTRY_C::DSPUNKNOWN);
    };
    REPORTCAPTURE capture;
    for (const ROW &row : rows) {
        const std::string key = row.key;
        SSHOPENTRY given;
        parseshopentry(given, ("(Ether, " + key + "=" + std::to_string(row.given) + ")").c_str(), "ctx");
        EXPECT_EQ(valueof(given, row.key), row.given) << key;
        SSHOPENTRY again;
        parseshopentry(again, ("(Ether, " + key + "=" + std::to_string(row.given) + ", " + key + ")").c_str(), "ctx");
        EXPECT_EQ(valueof(again, row.key), row.empty) << key;
    }
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
}

// A shop's requirement and a move point's condition name map flags by the default map flag
// names of t_info/defmapflag.txt, in which "lamp" is the second (the event flags have none).
TEST_F(SmallDefs, RequirementsAndConditionsUseTheDefaultMapFlagNames)
{
    game.write("t_info/defmapflag.txt", "door\nlamp\n");
    {
        REPORTCAPTURE quiet; // the other flag files are missing
        initkeylists();
    }
    // A flag read (25) of a map flag (kind 2), index 1.
    const BYTES lamp = le(25, 2) + le(2, 1) + le(1, 2);
    REPORTCAPTURE capture;
    SSHOPENTRY e;
    parseshopentry(e, "(Ether, req=evf(*inmap:lamp))", "ctx");
    EXPECT_EQ(bytesof(e.requirement), lamp);
    SWARPENTRY w;
    parsemovepoint(w, "(hero, evf(*inmap:lamp), forest, 3, 4, d, 0)", "ctx");
    EXPECT_EQ(bytesof(w.condition), lamp);
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
}

// The map name is cut at "," alone: a ")" behind it belongs to the name.
TEST_F(SmallDefs, MovePointMapEndsOnlyAtAComma)
{
    SWARPENTRY e;
    REPORTCAPTURE capture;
    parsemovepoint(e, "(hero, , forest)", "ctx");
    EXPECT_EQ(e.map, -1);
    EXPECT_EQ(capture.texts(), (STRINGS{"ctx：キー「forest)」が見つかりません。", "ctxのデータが不足しています。"}));
}

TEST_F(SmallDefs, MovePoints)
{
    SWARPPOS wp;
    line("gate, Gate, , , ((hero, , forest, 3, 4, d, 0), (guard, 1, town, 1, 2, u, 0)), , x");
    REPORTCAPTURE capture;
    EXPECT_TRUE(parsewarppos(wp, cursor));
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    ASSERT_EQ(wp.count(), 2);
    EXPECT_TRUE(wp.entries[0].condition.empty());
    EXPECT_FALSE(wp.entries[1].condition.empty());
    wp.entries[1].condition.clear();
    GOLD w = named("Gate", "x");
    w.i16(2);
    w.i16(3).i16(4).u8(12).u8(0).i16(1).i32(0).i16(0);
    w.i16(1).i16(2).u8(36).u8(0).i16(0).i32(0).i16(1);
    EXPECT_EQ(written(wp), w.list());

    SWARPPOS shortlist;
    line("gate, Gate, , , ((hero, , forest, 3, 4, d), (nobody, , town, 1, 2, u, 0)), , x");
    parsewarppos(shortlist, cursor);
    EXPECT_EQ(capture.texts(), (STRINGS{"移動地点情報「gate」(0)のデータが不足しています。",
                                        "移動地点情報「gate」(1)：キー「nobody」が見つかりません。"}));
    EXPECT_EQ(shortlist.entries[0].dir, 12);

    // Position numbers left empty are 0.
    SWARPPOS blank;
    line("gate, Gate, , , ((hero, , forest, , , d, 0)), , x");
    capture.clear();
    parsewarppos(blank, cursor);
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    ASSERT_EQ(blank.count(), 1);
    EXPECT_EQ(blank.entries[0].x, 0);
    EXPECT_EQ(blank.entries[0].y, 0);
    EXPECT_EQ(shortlist.entries[1].target, -1);

    // At most 32767 move points (the count is 16 bits): the fields behind are not read.
    for (int n : {32767, 32768}) {
        SWARPPOS many;
        capture.clear();
        parsemovepoints(many, bracketedrepeat("(hero, , forest, 3, 4, d, 0)", n).c_str(), "ctx");
        EXPECT_EQ(many.count(), 32767) << n;
        EXPECT_TRUE(capture.texts().empty()) << n << ": " << capture.texts()[0];
    }
}

} // namespace
