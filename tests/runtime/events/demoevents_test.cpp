// The demo game's own events run by the interpreter on a new game: the stairs take the party
// to the cave, the chest of a beaten guardian ends the game, and a script walks, turns and changes the party.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/base/datafile.h"
#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "core/data/memberlist.h"
#include "core/data/sections.h"
#include "runtime/battle/battle.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/events/caproll.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/field.h"
#include "runtime/field/fieldworld.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/keyscript.h"
#include "runtime/host/picture.h"
#include "runtime/host/picturesource.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "tests/support/files.h"
#include "tests/support/fixturegame.h"
#include "tests/support/keyplay.h"
#include "tests/support/startseams.h"

namespace fs = std::filesystem;

namespace {

const std::string DEMO = std::string(OMRA_SOURCE_DIR) + "/games/demo";

// The demo's common events with more at the end: a choice of enemies and one of move points;
// two messages and a flag; five settings of the map changed and put back to the map's own; a
// script of field commands; move points.
const char *EXTRA = "<slcenemies>\r\nselect2(addenegrenemy, 1);\r\nselect2(*Whom);\r\n"
                    "<slcwarps>\r\nselect2(adddtp, warp, (home,cavein), dspall);\r\nselect2(*Where);\r\n"
                    "<twotexts>\r\ntext(0, First);\r\ntext(0, Second);\r\nevflag(gold, =, 7);\r\n"
                    "<def1>\r\nholcircle(FF0000, 30);\r\nholcircle(def, def);\r\n"
                    "<def2>\r\nmfade(0, FF0000, 99);\r\nmfade(0, def, def);\r\n"
                    "<def3>\r\nsetbtfade(out, (type=zoom));\r\nsetbtfade(out, *reset);\r\n"
                    "setbtfade(in, (type=zoom));\r\nsetbtfade(in, *reset);\r\n"
                    "<def4>\r\nscrbend(5, 6, 7, 8);\r\nscrbend(def, def, def, def);\r\n"
                    "<def5>\r\nmusic(main, =, cave:def);\r\nmusic(main, =, *def);\r\n"
                    "<evcmds>\r\nfc(hero, dir, =, l);\r\nfc(hero, walk, 1, 0, 1, 0, -1);\r\nfcwait(hero);\r\n"
                    "enparty(=, main);\r\nevflag(gold, =, fc(hero, x));\r\n"
                    "<warps>\r\nexiwarp(0, hero);\r\nevflag(gold, =, nowres);\r\n"
                    "fc(hero, move, wp:0, 0, hero, wp:0, 0, hero, center);\r\nfc(hero, dir, =, wp:0, 0, hero);\r\n"
                    "fc(hero, map, ==, *wp, 0, hero);\r\nevflag(gold, +=, nowres * 10);\r\n"
                    "exiwarp(1, hero);\r\nevflag(gold, +=, nowres * 100);\r\n";

class CDEMOROOT : public CFLBTBASE {
public:
    CDEMOROOT() { winstyle = defaultwinstyle(); }
    int step() override { return 1; }
    void draw() override {}
};

} // namespace

class DemoEvents : public ::testing::Test {
protected:
    // The village has its own main fade, spotlight and scroll bends, which events go back to.
    DemoEvents() : DemoEvents(readfile(DEMO + "/t_info/commonev.txt"), readfile(DEMO + "/t_info/map/village_ev.txt")) {}
    // The demo with its common events (the extra events are added to them) and the village's
    // events given.
    DemoEvents(const std::string &commonevents, const std::string &villageevents)
        : demo({{"t_info/commonev.txt", commonevents + EXTRA},
                {"t_info/map/village_ev.txt", villageevents},
                // The way home is open on the village, the way into the cave only in the cave.
                {"t_info/warp.txt", replaced(replaced(readfile(DEMO + "/t_info/warp.txt"), "((hero,,village,10,12",
                                                      "((hero,map==0,village,10,12"),
                                             "((hero,,cave,", "((hero,map==1,cave,")},
                {"t_info/map/village.txt",
                 replaced(readfile(DEMO + "/t_info/map/village.txt"), "init=@enter",
                          "init=@enter,\r\nmainfade=(102030, 40),\r\nholcircle=(405060, 300),\r\n"
                          "sclbend=(1, 2, 3, 4)")}})
    {
    }
    static std::string replaced(std::string text, const std::string &from, const std::string &to)
    {
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
    void SetUp() override
    {
        fs::copy(DEMO + "/image", "image", fs::copy_options::recursive);
        ASSERT_TRUE(demo.convert()) << demo.reporttext();
        // The added events are named by no other: that is the one report.
        EXPECT_EQ(demo.reports.size(), 1u) << demo.reporttext();
        // The demo names its game-over event as the default map-load event, which would end
        // the game on entering the cave; these tests are about the maps' own events.
        gamedb.generalevents[CFIELD::DEFAULT_MAPLOAD] = SEVREF();
        // From the seams as at the start of main, only the field's families and the members:
        // the other commands (messages among them) are passed over unless a test puts them in.
        asatmain();
        usegamedatapictures();
        installeventinterpreter();
        installfieldcommands();
        installfieldworld();
        installmembers();
        piccategories.clear();
        keystate.clear();
        setrandseed(1);
        root = new CDEMOROOT();
        game = root;
        field = root->attachchild(std::make_unique<CFIELD>(root, nullptr), CHILD_FIELD);
        // The party tables as the data file has them, unless the member rules loaded them.
        if (parties.count() == 0)
            parties.load();
    }
    void TearDown() override
    {
        resetruntime();
        // What the start-up installed goes with the test.
        asatmain();
        parties.clear();
        members.clear();
        piccategories.clear();
        glyphcache.clear();
        picturecache.clear();
    }
    void play(const std::string &text) { playkeys(text); }
    // The added events in their order after the two choices (-2, -1); the last two are the script
    // and the move points.
    static int16_t extra(int i) { return int16_t(gamedb.commonevents.count() - 8 + i); }
    CFCHARA &hero() { return *field->chara(0); }
    void teleport(int x, int y, int dir)
    {
        hero().chara.x = int16_t(x);
        hero().chara.y = int16_t(y);
        hero().chara.dir = uint8_t(dir);
        syncattached(hero());
    }

    FIXTUREGAME demo;
    CDEMOROOT *root = nullptr;
    CFIELD *field = nullptr;
};

TEST_F(DemoEvents, StairsChangeTheMapToTheCave)
{
    play("30 -\n");
    teleport(10, 2, 36);
    play("8 up\n30 -\n");
    EXPECT_EQ(field->mapnumber, 1);
    EXPECT_EQ(hero().chara.map, 1);
}

TEST_F(DemoEvents, TheChestOfABeatenGuardianEndsTheGame)
{
    installmessagecommands();
    play("30 -\n");
    field->changemap(1);
    play("30 -\n");
    // The golem is beaten: the chest opens on the ending's caption roll.
    gamestate.flags.set(3, 2);
    CFCHARA *chest = field->chara(fieldcharas.count());
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(field->startevent(chest->event, chest->index));
    play("30 -\n");
    EXPECT_NE(dynamic_cast<CCAPROLL *>(field->child.get()), nullptr);
}

// A new-game event, and the same event after a load, play whole: the second message opens when
// the first closes, and the flag set after them holds.
TEST_F(DemoEvents, NewGameAndAfterLoadEventsPlayWhole)
{
    installmessagecommands();
    play("30 -\n");
    ASSERT_TRUE(field->savegame("game01.dat"));
    const SEVREF twotexts(0, extra(0));
    for (const char *save : {static_cast<const char *>(nullptr), "game01.dat"}) {
        SCOPED_TRACE(save ? "after a load" : "a new game");
        gamedb.generalevents[CFIELD::DEFAULT_NEWGAME] = twotexts;
        gamedb.generalevents[CFIELD::DEFAULT_AFTERLOAD] = twotexts;
        root->deletechildren();
        field = root->attachchild(std::make_unique<CFIELD>(root, save), CHILD_FIELD);
        auto shown = [this] {
            auto *box = dynamic_cast<CMESSAGEBOX *>(field->child.get());
            return box ? std::string(box->text.c_str()) : std::string("(none)");
        };
        // The event's first step ran at once: its first window is open.
        EXPECT_EQ(shown(), "First");
        play("30 -\n1 decide\n30 -\n");
        EXPECT_EQ(shown(), "Second");
        EXPECT_EQ(gamestate.flags.get(2), 0);
        play("1 decide\n30 -\n");
        EXPECT_EQ(shown(), "(none)");
        EXPECT_EQ(gamestate.flags.get(2), 7); // "gold" is event flag word 2
        EXPECT_FALSE(field->eventrunning());
    }
}

// After a load, the commands that go back to the map's own settings take them from the map's
// record, as after entering the map.
TEST_F(DemoEvents, MapDefaultsAfterALoad)
{
    installscreencommands();
    play("30 -\n");
    ASSERT_TRUE(field->savegame("game01.dat"));
    root->deletechildren();
    field = root->attachchild(std::make_unique<CFIELD>(root, "game01.dat"), CHILD_FIELD);
    ASSERT_EQ(field->mapnumber, 0);
    CFLDMAPINFO record;
    record.load(0);
    const CFLDMAPINFO_C &r = record.settings;
    ASSERT_EQ(r.holcircleradius, 300);
    ASSERT_EQ(r.mainfadedepth, 40);
    ASSERT_EQ(r.scrollbend[3], 4);
    const CFLDMAPINFO_C &now = field->mapinfo.settings;
    struct ROW {
        const char *what;
        std::function<bool()> restored;
    };
    const ROW rows[] = {
        {"holcircle", [&] { return field->view.spotradius == 300 && field->view.spotcolour == uint32_t(r.holcirclecolour); }},
        {"mfade", [&] { return field->view.mainfade == 40 && field->view.mainfadecolour == uint32_t(r.mainfadecolour); }},
        {"setbtfade", [&] { return now.battlefadeout == r.battlefadeout && now.battlefadein == r.battlefadein; }},
        {"scrbend", [&] { return std::equal(std::begin(now.scrollbend), std::end(now.scrollbend), r.scrollbend); }},
        {"music *def", [&] { return now.music[0].music == r.music[0].music; }},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].what);
        ASSERT_TRUE(field->startevent(SEVREF(0, extra(1 + i)), -1));
        play("3 -\n");
        EXPECT_FALSE(field->eventrunning());
        EXPECT_TRUE(rows[i].restored());
    }
}

TEST_F(DemoEvents, AScriptWalksTurnsAndChangesTheParty)
{
    play("30 -\n");
    int x = hero().chara.x;
    gamestate.party = -1;
    ASSERT_TRUE(field->startevent(SEVREF(0, int16_t(gamedb.commonevents.count() - 2)), -1));
    play("40 -\n");
    EXPECT_EQ(hero().chara.dir, 24);
    EXPECT_EQ(hero().chara.x, x - 1);
    EXPECT_EQ(gamestate.party, 0);
    EXPECT_EQ(gamestate.flags.get(2), x - 1); // "gold" is event flag word 2
}

TEST_F(DemoEvents, MovePointsOfTheDemo)
{
    play("30 -\n");
    teleport(3, 4, 0);
    ASSERT_TRUE(field->startevent(SEVREF(0, int16_t(gamedb.commonevents.count() - 1)), -1));
    play("5 -\n");
    // "home" leads the hero to the village at 10, 12, facing up: its entry for the hero holds
    // on the village, the one of "cavein" does not.
    // The list has an entry for the hero, on the hero's map.
    EXPECT_EQ(gamestate.flags.get(2), 11);
    EXPECT_EQ(hero().chara.x, 10);
    EXPECT_EQ(hero().chara.y, 12);
    EXPECT_EQ(hero().chara.dir, 36);
}

// A choice of move points offers each by its first entry's condition, judged with the event's
// own field: on the village the way home is open and the way into the cave is not.
TEST_F(DemoEvents, AChoiceOfMovePointsJudgesTheirConditionsOnTheEventsField)
{
    installselectcommands();
    play("30 -\n");
    ASSERT_TRUE(field->startevent(SEVREF(0, extra(-1)), -1));
    play("3 -\n");
    auto *box = dynamic_cast<CSELECTBOX *>(field->child.get());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->cells.count(), 2);
    EXPECT_NE(box->cells.at(0)->flags, 0);
    EXPECT_EQ(box->cells.at(1)->flags, 0);
}

// The enemies of a group become cells numbered as the battle numbers its battlers: after the
// whole member table (the demo's three members), not after the two in the party.
TEST_F(DemoEvents, EnemyCellsAreNumberedAfterTheMemberTable)
{
    installselectcommands();
    installbattleworld();
    play("30 -\n");
    ASSERT_EQ(members.count(), 3);
    ASSERT_TRUE(field->startevent(SEVREF(0, extra(-2)), -1));
    play("3 -\n");
    auto *box = dynamic_cast<CSELECTBOX *>(field->child.get());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->cells.count(), 2);
    EXPECT_EQ(box->cells.at(0)->id, 3);
    EXPECT_EQ(box->cells.at(1)->id, 4);
}

namespace {

const std::string DAMAGEDDATAFILE = "b_info.datのデータが途中で切れています。";

// Reports with this text and caption.
int reportsof(const REPORTCAPTURE &r, const std::string &text, const std::string &caption)
{
    int n = 0;
    for (const REPORTENTRY &e : r.reports)
        n += e.text == text && e.caption == caption;
    return n;
}

// Reports of a defect of the program.
int defects(const REPORTCAPTURE &r)
{
    int n = 0;
    for (const REPORTENTRY &e : r.reports)
        n += e.caption == "本体の不具合";
    return n;
}

} // namespace

// One changed word in the code of the camp menu (menuopen, the seventh of commonev.txt, whose
// cells the menu's box shows): the count of the first cell's names, now far more than the code
// holds, so the cell runs past the end of its code. That is damage in the data file the code was
// taken from: said once a run, naming the file, however often the menu is built, and no defect of
// the program; the cell read past the end is not offered.
TEST_F(DemoEvents, DamagedCodeOfTheCampMenuIsSaidOnceNamingTheDataFile)
{
    installselectcommands();
    installmessagecommands();
    play("30 -\n");
    SBUFFER *code = gamedb.commonevents.get(6);
    ASSERT_NE(code, nullptr);
    ASSERT_GT(code->len(), 4u);
    // After the command word and the sub-command byte of "+", the first cell's names: a 16-bit
    // count, one name.
    ASSERT_EQ(code->data()[2], 1);
    ASSERT_EQ(code->data()[3] | code->data()[4] << 8, 1);
    code->data()[3] = 0xFF;
    code->data()[4] = 0x7F;
    setdatafilepath("b_info.dat"); // a new run
    REPORTCAPTURE reports;
    for (int open = 0; open < 3; ++open) {
        SCOPED_TRACE(open);
        play("1 cancel\n20 -\n");
        CESSENCE *menu = field->child.get();
        ASSERT_NE(menu, nullptr) << "the camp menu opens";
        CSELECTBOX *box = nullptr;
        for (CESSENCE *c = menu; c && !box; c = c->child.get())
            box = dynamic_cast<CSELECTBOX *>(c);
        ASSERT_NE(box, nullptr);
        // The cell cut short is not offered, and the code after it, out of step, is not read.
        EXPECT_EQ(box->cells.count(), 0);
        field->child.reset();
        play("5 -\n");
    }
    EXPECT_EQ(reportsof(reports, DAMAGEDDATAFILE, "エラー"), 1);
    EXPECT_EQ(defects(reports), 0);
    EXPECT_EQ(reports.reports.size(), 1u) << ::testing::PrintToString(reports.texts());
}

// A dialog that lists enemies from the data file, one of whose records (the bat's, the second of
// enemy.txt) runs past its end inside the file (a count of its names far above what it holds): the damage is said once a run, naming the
// file, with no defect of the program, and the damaged record is not listed; the others are.
class DemoEventsListingEnemies : public DemoEvents {
protected:
    DemoEventsListingEnemies()
        : DemoEvents(readfile(DEMO + "/t_info/commonev.txt") +
                         "<slcall>\r\nselect2(adddtp, ene, (slime,bat,golem), dspall);\r\nselect2(*Whom);\r\n",
                     readfile(DEMO + "/t_info/map/village_ev.txt"))
    {
    }
};

TEST_F(DemoEventsListingEnemies, ADamagedEnemyRecordIsSaidOnceAndNotListed)
{
    installselectcommands();
    play("30 -\n");
    {
        // The record's first word, the count of its names (one), becomes far more than the record
        // holds; records are stored scrambled, byte i XORed with i.
        std::FILE *file = opensection("b_info.dat", SECTION_ENEMIES, 1);
        ASSERT_NE(file, nullptr);
        long at = std::ftell(file) + 4; // after the record's length
        uint8_t count[2];
        ASSERT_EQ(std::fseek(file, at, SEEK_SET), 0);
        ASSERT_EQ(std::fread(count, 1, 2, file), 2u);
        std::fclose(file);
        ASSERT_EQ(count[0] ^ 0, 1);
        ASSERT_EQ(count[1] ^ 1, 0);
        std::fstream f("b_info.dat", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        f.put(char(0xFF ^ 0));
        f.put(char(0x7F ^ 1));
    }
    setdatafilepath("b_info.dat"); // a new run
    REPORTCAPTURE reports;
    for (int listed = 0; listed < 2; ++listed) {
        SCOPED_TRACE(listed);
        ASSERT_TRUE(field->startevent(SEVREF(0, int16_t(extra(-2) - 1)), -1));
        play("3 -\n");
        auto *box = dynamic_cast<CSELECTBOX *>(field->child.get());
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->cells.count(), 2);
        EXPECT_EQ(box->cells.at(0)->id, 0); // slime
        EXPECT_EQ(box->cells.at(1)->id, 2); // golem
        field->child.reset();
        play("3 -\n");
    }
    EXPECT_EQ(reportsof(reports, DAMAGEDDATAFILE, "エラー"), 1);
    EXPECT_EQ(defects(reports), 0);
    EXPECT_EQ(reports.reports.size(), 1u) << ::testing::PrintToString(reports.texts());
}

// The demo's new-game event calls itself before its first message; two added events call each
// other.
class DemoEventsCallingThemselves : public DemoEvents {
protected:
    DemoEventsCallingThemselves()
        : DemoEvents(replaced(readfile(DEMO + "/t_info/commonev.txt"), "<newgame>\n", "<newgame>\nsubevent(newgame);\n") +
                         "<ping>\r\nsubevent(pong);\r\nevflag(gold, +=, 1);\r\n<pong>\r\nsubevent(ping);\r\n",
                     readfile(DEMO + "/t_info/map/village_ev.txt"))
    {
    }
    std::string shown()
    {
        auto *box = dynamic_cast<CMESSAGEBOX *>(field->child.get());
        return box ? std::string(box->text.c_str()) : std::string("(none)");
    }
};

// The calls are cut once, with one report naming the event called; the outermost event goes on
// after its call and the game plays on.
TEST_F(DemoEventsCallingThemselves, ANewGameEventThatCallsItselfIsCutAndPlaysOn)
{
    installmessagecommands();
    REPORTCAPTURE capture;
    root->deletechildren();
    field = root->attachchild(std::make_unique<CFIELD>(root, nullptr), CHILD_FIELD);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text,
              "イベントの呼び出しが100段を超えました（コモンイベント1）。この呼び出しを打ち切ります。");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    EXPECT_EQ(shown(), "北の洞窟に　魔物が　住みついたという。");
    play("30 -\n1 decide\n30 -\n");
    EXPECT_EQ(shown(), "長老に　会いに　行こう。");
    EXPECT_EQ(capture.reports.size(), 1u);
}

TEST_F(DemoEventsCallingThemselves, TwoEventsThatCallEachOtherAreCutOnce)
{
    play("30 -\n");
    REPORTCAPTURE capture;
    int32_t gold = gamestate.flags.get(2); // "gold" is event flag word 2
    // ping and pong come before the extra events, the first of which is extra(-2)
    int16_t ping = int16_t(extra(-2) - 2);
    ASSERT_TRUE(field->startevent(SEVREF(0, ping), -1));
    play("3 -\n");
    EXPECT_FALSE(field->eventrunning());
    ASSERT_EQ(capture.reports.size(), 1u);
    const std::string &text = capture.reports[0].text;
    EXPECT_TRUE(text == "イベントの呼び出しが100段を超えました（コモンイベント" + std::to_string(ping) +
                            "）。この呼び出しを打ち切ります。" ||
                text == "イベントの呼び出しが100段を超えました（コモンイベント" + std::to_string(ping + 1) +
                            "）。この呼び出しを打ち切ります。")
        << text;
    // Only the outermost call goes on after the cut.
    EXPECT_EQ(gamestate.flags.get(2), gold + 1);
}

// The demo's new-game event loops without a yielding command before its first message, by
// itself or through a sub-event of 3 commands. It runs its first step as the field starts and
// goes on in the field's chain behind the event before it: the loop is said once over all its
// steps, and the game plays on.
class DemoEventsLoopingAtTheStart : public DemoEvents, public ::testing::WithParamInterface<const char *> {
protected:
    DemoEventsLoopingAtTheStart()
        : DemoEvents(replaced(readfile(DEMO + "/t_info/commonev.txt"), "<newgame>\n",
                              std::string("<newgame>\n") + GetParam()) +
                         "<three>\nevflag(gold, +=, 1);\nevflag(gold, +=, 1);\nevflag(gold, +=, 1);\n",
                     readfile(DEMO + "/t_info/map/village_ev.txt"))
    {
    }
};

INSTANTIATE_TEST_SUITE_P(Loops, DemoEventsLoopingAtTheStart,
                         ::testing::Values("label(1);\nevflag(gold, +=, 1);\ngoto(1);\n",
                                           "while;\nsubevent(three);\nnext;\nwend;\n"));

TEST_P(DemoEventsLoopingAtTheStart, ALoopingNewGameEventIsSaidOnce)
{
    installmessagecommands();
    REPORTCAPTURE capture;
    root->deletechildren();
    field = root->attachchild(std::make_unique<CFIELD>(root, nullptr), CHILD_FIELD);
    play("20 -\n");
    ASSERT_EQ(capture.reports.size(), 1u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.reports[0].text, EVENTLOOPREPORT);
    EXPECT_EQ(capture.reports[0].caption, "エラー");
}

// A map whose file cannot be read keeps the grid that was shown before it (at a new game: none),
// but a save made then holds no cells of another map: it loads back with the map's own cells once
// the file is there again, and while the file is still missing says so once, as the change of
// map did.
TEST_F(DemoEvents, ASaveMadeWhileTheMapFileIsMissingLoadsTheMapsOwnCellsLater)
{
    auto samegrid = [](const CMAP &a, const CMAP &b) {
        return a.width == b.width && a.height == b.height && a.layers == b.layers && a.originx == b.originx &&
               a.originy == b.originy && a.cellstore() == b.cellstore();
    };
    struct CASE {
        const char *file;
        int map;
        bool newgame; // the first map of a new game, else the village's stairs to the cave
    };
    for (const CASE &c : {CASE{"cave.dat", 1, false}, CASE{"village.dat", 0, true}}) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string("map/") + c.file, missing = std::string("マップデータ「") + c.file + "」が読めません。";
        auto missingreports = [&missing](const REPORTCAPTURE &r) {
            int n = 0;
            for (const REPORTENTRY &e : r.reports)
                n += e.caption == "エラー" && e.text == missing;
            return n;
        };
        CMAP own;
        ASSERT_TRUE(own.load(path));
        fs::rename(path, "kept.dat");
        {
            REPORTCAPTURE reports;
            root->deletechildren();
            field = root->attachchild(std::make_unique<CFIELD>(root, nullptr), CHILD_FIELD);
            CMAP before = c.newgame ? CMAP() : field->grid;
            if (!c.newgame) {
                play("30 -\n");
                teleport(10, 2, 36);
                play("8 up\n30 -\n");
            }
            EXPECT_EQ(field->mapnumber, c.map);
            EXPECT_TRUE(samegrid(field->grid, before)) << "the grid shown before stays";
            EXPECT_EQ(missingreports(reports), 1);
            ASSERT_TRUE(field->savegame("game01.dat"));
        }
        for (bool restored : {false, true}) {
            SCOPED_TRACE(restored ? "file restored" : "file still missing");
            if (restored)
                fs::rename("kept.dat", path);
            REPORTCAPTURE reports;
            root->deletechildren();
            field = root->attachchild(std::make_unique<CFIELD>(root, "game01.dat"), CHILD_FIELD);
            EXPECT_EQ(field->mapnumber, c.map);
            EXPECT_EQ(missingreports(reports), restored ? 0 : 1);
            EXPECT_EQ(reports.reports.size(), restored ? 0u : 1u) << "nothing else is said";
            EXPECT_EQ(samegrid(field->grid, own), restored);
            // Saved again while the file is still missing, the save still waits for it.
            if (!restored) {
                ASSERT_TRUE(field->savegame("game01.dat"));
            }
        }
    }
}

// The village's stairs lead to a map that the game does not have.
class DemoEventsWithStairsToNowhere : public DemoEvents {
protected:
    DemoEventsWithStairsToNowhere()
        : DemoEvents(readfile(DEMO + "/t_info/commonev.txt"),
                     replaced(readfile(DEMO + "/t_info/map/village_ev.txt"), "changemap(cave);", "changemap(/, 999);"))
    {
    }
};

TEST_F(DemoEventsWithStairsToNowhere, TheMapDoesNotChangeAndTheReportNamesIt)
{
    play("30 -\n");
    REPORTCAPTURE capture;
    teleport(10, 2, 36);
    play("8 up\n30 -\n");
    EXPECT_EQ(field->mapnumber, 0);
    EXPECT_EQ(hero().chara.map, 0);
    EXPECT_EQ(field->grid.width, 20); // the village's grid
    EXPECT_EQ(std::string(field->mapinfo.gridfile.c_str()), "village.dat");
    ASSERT_EQ(capture.reports.size(), 1u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.reports[0].text, "マップ番号999のマップがありません。マップは変わりません。");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
}
