// The field on the demo game: a new game on the village, walking with a follower, a pacing
// villager, a check and a touch event, the change to the cave, its looping and mirrored edges,
// a save that loads back, the map name in its balloon, and golden frames of the maps with their
// characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/keyplay.h"
#include "tests/support/goldenframe.h"
#include "tests/support/files.h"
#include "tests/support/fixturegame.h"
#include "tests/support/startseams.h"
#include "core/base/datafile.h"
#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/savestate.h"
#include "core/data/sections.h"
#include "platform/image.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/field.h"
#include "runtime/host/display.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/keyscript.h"
#include "runtime/host/music.h"
#include "runtime/host/names.h"
#include "runtime/host/picture.h"
#include "runtime/host/picturesource.h"
#include "runtime/host/sceneobjects.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"

namespace fs = std::filesystem;

namespace {

const std::string DEMO = std::string(OMRA_SOURCE_DIR) + "/games/demo";
const std::string GOLDEN = std::string(OMRA_SOURCE_DIR) + "/tests/runtime/field/golden";

// Events the field started, as (kind, index, triggering character).
struct STARTED {
    int kind, index, character;
};
std::vector<STARTED> started;

int recordstart(SEVRUNNER **, const SEVSCENE &, const SEVREF &ref, int16_t character, int16_t, const SCOST *)
{
    if (ref.kind < 0 || ref.index < 0)
        return 0;
    started.push_back({ref.kind, ref.index, character});
    return 1;
}

// The game task above the field: it holds the field and draws nothing of its own.
class CTESTROOT : public CFLBTBASE {
public:
    CTESTROOT() { winstyle = defaultwinstyle(); }
    int step() override { return 1; }
    void draw() override {}
};

} // namespace

class DemoFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetruntime();
        fs::copy(DEMO + "/image", "image", fs::copy_options::recursive);
        ASSERT_TRUE(demo.convert()) << demo.reporttext();
        EXPECT_TRUE(demo.reports.empty()) << demo.reporttext();
        // The program's own seams; only the start of events is recorded instead of run.
        asatstartup();
        eventinterpreter.startevent = recordstart;
        piccategories.clear();
        started.clear();
        keystate.clear();
        setrandseed(1);
        root = new CTESTROOT();
        game = root;
        newfield();
    }
    void TearDown() override
    {
        resetruntime();
        asatmain();
        piccategories.clear();
        glyphcache.clear();
        picturecache.clear();
    }
    // Plays a key script through the host's own step: keys, first presses, the task tree.
    void play(const std::string &text) { playkeys(text); }
    // A field in place of the current one, from a save file or, without one, a new game; the new
    // game's opening messages are read away with the decide button, as a player would.
    void newfield(const char *save = nullptr)
    {
        root->deletechildren();
        field = root->attachchild(std::make_unique<CFIELD>(root, save), CHILD_FIELD);
        for (int i = 0; i < 200 && field->child; ++i)
            play("1 decide\n1 -\n");
        EXPECT_EQ(field->child, nullptr) << "the field still has a dialog open";
    }
    CFCHARA &hero() { return *field->chara(0); }
    CFCHARA &mage() { return *field->chara(1); }
    // The map character with an id (its place in the map's list).
    CFCHARA &mapchara(int i) { return *field->chara(fieldcharas.count() + i); }
    void teleport(int x, int y, int dir)
    {
        hero().chara.x = int16_t(x);
        hero().chara.y = int16_t(y);
        hero().chara.dir = uint8_t(dir);
        syncattached(hero());
    }

    FIXTUREGAME demo;
    CTESTROOT *root = nullptr;
    CFIELD *field = nullptr;
};

TEST_F(DemoFieldTest, NewGameShowsTheFirstMap)
{
    EXPECT_EQ(field->mapnumber, 0);
    EXPECT_EQ(field->grid.width, 20);
    EXPECT_EQ(field->grid.height, 15);
    // The party's three characters (the hero, Mina and Sora, who joins later) and the village's three.
    ASSERT_EQ(field->charas.size(), 3u + 3u);
    EXPECT_EQ(field->playerindex, 0);
    EXPECT_EQ(field->cameraindex, 0);
    EXPECT_TRUE(hero().chara.visible);
    EXPECT_TRUE(mage().chara.visible);
    EXPECT_GE(hero().chara.picture, 0);
    // Every character starts without a temporary movement pattern (-1), at its counter 0.
    for (const CFCHARA &c : fieldcharas.charas) {
        EXPECT_EQ(c.chara.tmpmvpat, -1) << c.index;
        EXPECT_EQ(c.chara.tmppc, 0u) << c.index;
    }
    for (size_t i = 0; i < field->charas.size(); ++i)
        EXPECT_EQ(field->chara(int(i))->chara.tmpmvpat, -1) << i;
    // A 20 x 15 map on a 640 x 480 screen fits exactly.
    EXPECT_EQ(field->view.viewx, -16);
    EXPECT_EQ(field->view.viewy, -16);
    // The village's load event starts on a new game, with no triggering character.
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started[0].index, field->mapinfo.initevent.index);
    EXPECT_EQ(started[0].character, -1);
}

TEST_F(DemoFieldTest, NewGameRecordsTheStartingBagAndWhatItsItemsCure)
{
    // The demo keeps no dictionary sets; items and conditions get one here, and a new game
    // starts again with them. Its starting bag holds herbs (item 0) and an antidote (item 1),
    // whose use removes poison (condition 1): the items and the condition are known at once.
    struct SLOT {
        SDTPINFO *type;
        int16_t kept;
        ~SLOT() { type->dictslot = kept; }
    };
    ASSERT_NE(gamedb.datatypes.at(7), nullptr);
    ASSERT_NE(gamedb.datatypes.at(10), nullptr);
    SLOT items{gamedb.datatypes.at(7), gamedb.datatypes.at(7)->dictslot};
    SLOT conds{gamedb.datatypes.at(10), gamedb.datatypes.at(10)->dictslot};
    items.type->dictslot = 20;
    conds.type->dictslot = 21;
    newfield();
    EXPECT_TRUE(gamestate.inzuk(7, 0));
    EXPECT_TRUE(gamestate.inzuk(7, 1));
    EXPECT_TRUE(gamestate.inzuk(10, 1));
}

TEST_F(DemoFieldTest, ANewFieldResetsTheNumberTextMetrics)
{
    for (int32_t &m : numtext.metrics)
        m = 99;
    newfield();
    EXPECT_EQ(std::vector<int32_t>(numtext.metrics, numtext.metrics + 4), (std::vector<int32_t>{12, 16, 6, 8}));
}

// A character that shows a party position takes the member at that position and the member's
// standing picture; a position the party does not fill shows no member and no picture (Sora's
// position 2 in the two-member party of a new game); riding a carrier that has a standing
// picture, the rider takes the carrier's pictures and stays the member it shows.
TEST_F(DemoFieldTest, PartyPositionCharactersShowTheirMembersPictures)
{
    const int16_t whero = 0, wmage = 1, welder = 3; // the order of walkpic.txt
    const struct {
        const char *name;
        bool ride; // the hero rides the elder first
        int chara;
        int16_t partypos, member, picture;
    } rows[] = {
        {"the leader's position", false, 0, 0, 0, whero},
        {"a filled position", false, 1, 1, 1, wmage},
        {"an empty position", false, 2, 2, -1, -1},
        {"a rider on a carrier with a standing picture", true, 0, 0, 0, welder},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        if (r.ride)
            rideon(hero(), mapchara(0).index);
        play("1 -\n");
        const CFCHARA &c = *field->chara(r.chara);
        EXPECT_EQ(c.chara.partypos, r.partypos);
        EXPECT_EQ(c.chara.member, r.member);
        EXPECT_EQ(c.chara.picture, r.picture);
        EXPECT_EQ(picturekind(c.pictures, 0), r.picture);
    }
}

TEST_F(DemoFieldTest, PlayerWalksAndTheFollowerFollows)
{
    play("8 up\n");
    EXPECT_EQ(hero().chara.x, 10);
    EXPECT_EQ(hero().chara.y, 11);
    EXPECT_EQ(hero().chara.suby, 0);
    EXPECT_EQ(mage().chara.y, 12);
    play("8 left\n");
    EXPECT_EQ(hero().chara.x, 9);
    EXPECT_EQ(hero().chara.dir, 24);
    EXPECT_EQ(mage().chara.x, 10);
    EXPECT_EQ(mage().chara.y, 11);
    play("1 -\n");
    EXPECT_EQ(mage().chara.x, 10);
}

TEST_F(DemoFieldTest, VillagerPacesItsPattern)
{
    CFCHARA &villager = mapchara(2);
    ASSERT_TRUE(villager.chara.visible);
    // While the opening messages were read the villager paced on: once it stands between two
    // commands, its pattern starts again from the first.
    for (int i = 0; i < 16 && villager.chara.subx; ++i)
        play("1 -\n");
    ASSERT_EQ(villager.chara.subx, 0);
    villager.chara.pc = 0;
    villager.chara.wait = 0;
    int x0 = villager.chara.x;
    play("20 -\n");
    EXPECT_EQ(villager.chara.x, x0 - 1); // l, then wait(30)
    play("60 -\n");
    EXPECT_EQ(villager.chara.x, x0); // r
}

TEST_F(DemoFieldTest, CheckingTheElderStartsHisEvent)
{
    started.clear();
    teleport(6, 6, 36);
    play("1 decide\n");
    // The game's key event for the decide button may start first; the elder's event follows.
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back().character, mapchara(0).index);
    EXPECT_EQ(started.back().index, mapchara(0).event.index);
    EXPECT_EQ(mapchara(0).chara.dir, 12); // turned to face the hero
}

TEST_F(DemoFieldTest, StairsTouchEventAndTheCave)
{
    started.clear();
    teleport(10, 2, 36);
    play("8 up\n");
    EXPECT_EQ(hero().chara.y, 1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].index, field->cellkind(11)->event.index);

    field->changemap(1);
    EXPECT_EQ(field->mapnumber, 1);
    EXPECT_EQ(hero().chara.map, 1);
    EXPECT_EQ(mage().chara.map, 1);
    EXPECT_EQ(field->mapinfo.charas.count(), 1);
    EXPECT_STREQ(field->mapinfo.gridfile.c_str(), "cave.dat");
}

TEST_F(DemoFieldTest, CaveLoopsSidewaysAndMirrorsUpAndDown)
{
    field->changemap(1);
    ASSERT_TRUE(field->sideloops(SIDE_RIGHT));
    teleport(19, 8, 0);
    play("8 right\n");
    EXPECT_EQ(hero().chara.x, 0);
    EXPECT_EQ(mage().chara.x, 19);
    EXPECT_EQ(field->getmapcell(20, 8, 0), field->getmapcell(0, 8, 0));
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(field->getmapcell(x, 15, 0), field->getmapcell(x, 14, 0)) << x;
        EXPECT_EQ(field->getmapcell(x, -2, 0), field->getmapcell(x, 1, 0)) << x;
    }
    // Walking down stays on the map: the bottom has no exit.
    teleport(10, 14, 12);
    play("8 down\n");
    EXPECT_EQ(hero().chara.y, 14);
}

TEST_F(DemoFieldTest, SaveLoadsBackAndWritesTheSameBytes)
{
    play("8 up\n");
    ASSERT_TRUE(field->savegame("game01.dat"));
    newfield("game01.dat");
    EXPECT_EQ(field->mapnumber, 0);
    EXPECT_EQ(hero().chara.y, 11);
    EXPECT_EQ(mage().chara.y, 12);
    EXPECT_EQ(field->playerindex, 0);
    ASSERT_TRUE(field->savegame("game02.dat"));
    SBUFFER a, b;
    field->writestate(a);
    std::ifstream f1("game01.dat", std::ios::binary), f2("game02.dat", std::ios::binary);
    std::string s1((std::istreambuf_iterator<char>(f1)), {}), s2((std::istreambuf_iterator<char>(f2)), {});
    // The header holds the time of saving; the state blocks match byte for byte.
    ASSERT_EQ(s1.size(), s2.size());
    EXPECT_EQ(s1.substr(8 + 64), s2.substr(8 + 64));
}

// A damaged save is reported and the game goes on with what was read; only a file that does not
// open or is of another version starts a new game.
TEST_F(DemoFieldTest, DamagedSaveGoesOnWithWhatWasRead)
{
    play("8 up\n");
    ASSERT_TRUE(field->savegame("game01.dat"));
    fs::copy_file("game01.dat", "game02.dat");
    fs::resize_file("game01.dat", fs::file_size("game01.dat") - 40);
    {
        std::fstream f("game02.dat", std::ios::in | std::ios::out | std::ios::binary);
        f.put(37); // version 37
    }
    struct CASE {
        const char *file;
        int herey;
        int warnings;
    };
    for (const CASE &c : {CASE{"game01.dat", 11, 1}, CASE{"game02.dat", 12, 0}, CASE{"nothing.dat", 12, 0}}) {
        SCOPED_TRACE(c.file);
        root->deletechildren();
        REPORTCAPTURE reports;
        field = root->attachchild(std::make_unique<CFIELD>(root, c.file), CHILD_FIELD);
        EXPECT_EQ(hero().chara.y, c.herey); // 12: the new game's place
        EXPECT_EQ(field->mapnumber, 0);
        int warnings = 0;
        for (const REPORTENTRY &r : reports.reports)
            warnings += r.caption == "警告" && r.text == "セーブデータが正常にロードされなかったようです。";
        EXPECT_EQ(warnings, c.warnings);
    }
}

// The game variables start cleared with each field and are cleared again when it goes: a save cut
// inside its game state keeps the variables the construction cleared, not what an earlier run left.
TEST_F(DemoFieldTest, AFieldClearsTheGameVariablesWhenMadeAndWhenGone)
{
    ASSERT_TRUE(field->savegame("game01.dat"));
    // The version, the header block (length and 64 bytes), the state's length, then 2 bytes of
    // the 4-byte play time.
    fs::resize_file("game01.dat", 76 + 2);
    auto leftover = [] {
        gamestate.playtime = 4321;
        gamestate.party = 3;
        gamestate.flags.set(2, 9);
        *gamestate.firststr() = "残り";
    };
    auto cleared = [](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(gamestate.playtime, 0u);
        EXPECT_EQ(gamestate.party, 0);
        EXPECT_EQ(gamestate.flags.get(2), 0);
        EXPECT_EQ(gamestate.strings.count(), 0);
    };
    leftover();
    root->deletechildren();
    cleared("after the field is gone");
    leftover();
    REPORTCAPTURE reports;
    field = root->attachchild(std::make_unique<CFIELD>(root, "game01.dat"), CHILD_FIELD);
    cleared("after a field is made from a save cut in its game state");
}

static void lookatthemap(CFIELD &field);

// The cave's record cut short inside the data file (at half its length, or inside its head):
// every read of it runs past its end. That is damage in the data file, said once, naming it,
// however often the record is read, and nothing else is said; continuing a save made in the cave
// names the data file too and does not blame the save, which is whole.
TEST_F(DemoFieldTest, ADamagedMapRecordIsSaidOnceNamingTheDataFile)
{
    field->changemap(1);
    ASSERT_TRUE(field->savegame("game01.dat"));
    std::FILE *file = opensection("b_info.dat", SECTION_MAPS, 1);
    ASSERT_NE(file, nullptr);
    const long at = std::ftell(file);
    uint8_t length[4];
    ASSERT_EQ(std::fread(length, 1, 4, file), 4u);
    const uint32_t full = length[0] | length[1] << 8 | length[2] << 16 | uint32_t(length[3]) << 24;
    std::fclose(file);
    const std::string DAMAGED = "b_info.datのデータが途中で切れています。";
    auto count = [](const REPORTCAPTURE &r, const std::string &text, const std::string &caption) {
        int n = 0;
        for (const REPORTENTRY &e : r.reports)
            n += e.text == text && e.caption == caption;
        return n;
    };
    auto internal = [](const REPORTCAPTURE &r) {
        int n = 0;
        for (const REPORTENTRY &e : r.reports)
            n += e.caption == "本体の不具合";
        return n;
    };
    // Cut at half its length, and inside its head, before the name of its grid file.
    for (uint32_t cut : {full / 2, 16u}) {
        SCOPED_TRACE(cut);
        {
            std::fstream f("b_info.dat", std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(at);
            for (int i = 0; i < 4; ++i)
                f.put(char(cut >> (8 * i)));
        }
        for (bool continuing : {false, true}) {
            SCOPED_TRACE(continuing ? "continuing the save" : "changing maps");
            setdatafilepath("b_info.dat"); // a new run
            REPORTCAPTURE reports;
            if (continuing) {
                root->deletechildren();
                field = root->attachchild(std::make_unique<CFIELD>(root, "game01.dat"), CHILD_FIELD);
                EXPECT_EQ(field->mapnumber, 1);
            } else {
                for (int map : {0, 1, 0, 1}) {
                    field->changemap(map);
                    lookatthemap(*field);
                }
            }
            EXPECT_EQ(count(reports, DAMAGED, "エラー"), 1);
            EXPECT_EQ(internal(reports), 0);
            EXPECT_EQ(count(reports, SAVEDAMAGED, "警告"), 0);
            // Nothing of the damaged record is used: no lookup through what it read past its end,
            // no grid file looked for by the name of a record that could not be read.
            EXPECT_EQ(reports.reports.size(), 1u) << ::testing::PrintToString(reports.texts());
        }
        // A save made in the cave while its record could not be read, then continued: the data
        // file is named once again, and no grid file is looked for by a name never read.
        setdatafilepath("b_info.dat");
        field->changemap(1);
        ASSERT_TRUE(field->savegame("game02.dat"));
        setdatafilepath("b_info.dat");
        REPORTCAPTURE reports;
        root->deletechildren();
        field = root->attachchild(std::make_unique<CFIELD>(root, "game02.dat"), CHILD_FIELD);
        EXPECT_EQ(count(reports, DAMAGED, "エラー"), 1);
        EXPECT_EQ(reports.reports.size(), 1u) << ::testing::PrintToString(reports.texts());
    }
}

// Every cell the map shows, as the drawing asks for them: each layer over the screen's columns and
// rows around the grid, edges and fallbacks included.
static void lookatthemap(CFIELD &field)
{
    for (int layer = 0; layer < std::max<int>(field.grid.layers, 1); ++layer)
        for (int y = field.grid.top() - 16; y < field.grid.bottom() + 16; ++y)
            for (int x = field.grid.left() - 21; x < field.grid.right() + 21; ++x)
                field.getmapcell(x, y, layer);
}

// A save whose grid holds a cell beyond the map's cell kinds (a word of its cells set to
// 0x80000000: the last two cells become 0 and 0x8000) is a damaged save: the damaged-save warning,
// once, and nothing else; the cell beyond the kinds shows as an empty cell, so what is drawn stays
// with the map's own kinds.
TEST_F(DemoFieldTest, ASaveGridCellBeyondTheKindsIsADamagedSave)
{
    ASSERT_TRUE(field->savegame("game01.dat"));
    const CMAP saved = field->grid;
    const int64_t cells = saved.cellcount();
    ASSERT_GT(cells, 2);
    {
        std::fstream f("game01.dat", std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(0, std::ios::end);
        const long size = long(f.tellg());
        // The version, the header block (length and 64 bytes), the state's length: its content
        // starts at 76, scrambled by position; it ends with the grid's cells and the end mark.
        const long content = 76, word = size - 4 - 4;
        const uint8_t plain[4] = {0x00, 0x00, 0x00, 0x80};
        f.seekp(word);
        for (int i = 0; i < 4; ++i)
            f.put(char(plain[i] ^ uint8_t(word + i - content)));
    }
    REPORTCAPTURE reports;
    root->deletechildren();
    field = root->attachchild(std::make_unique<CFIELD>(root, "game01.dat"), CHILD_FIELD);
    lookatthemap(*field);
    const int lastx = field->grid.right() - 1, lasty = field->grid.bottom() - 1, lastlayer = field->grid.layers - 1;
    EXPECT_EQ(field->grid.getcell(lastx, lasty, lastlayer), CMAP::EMPTY);
    EXPECT_EQ(field->grid.getcell(lastx - 1, lasty, lastlayer), 0);
    EXPECT_EQ(field->grid.getcell(0, 0, 0), saved.getcell(0, 0, 0));
    int warnings = 0;
    for (const REPORTENTRY &r : reports.reports)
        warnings += r.caption == "警告" && r.text == SAVEDAMAGED;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(reports.reports.size(), 1u) << ::testing::PrintToString(reports.texts());
}

// A map file whose grid is 0 x 0 has no cell to show: it is a map file that cannot be read, said
// once as such, and the grid shown before stays, as for a missing file; nothing else is said.
TEST_F(DemoFieldTest, AMapFileWithoutACellIsSaidToBeUnreadable)
{
    const CMAP village = field->grid;
    {
        std::ofstream f("map/cave.dat", std::ios::binary | std::ios::trunc);
        const char empty[CMAP::HEADERSIZE] = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        f.write(empty, sizeof empty);
    }
    REPORTCAPTURE reports;
    field->changemap(1);
    lookatthemap(*field);
    EXPECT_EQ(field->mapnumber, 1);
    EXPECT_EQ(field->grid.width, village.width);
    EXPECT_EQ(field->grid.height, village.height);
    EXPECT_EQ(field->grid.cellstore(), village.cellstore());
    ASSERT_EQ(reports.reports.size(), 1u) << ::testing::PrintToString(reports.texts());
    EXPECT_EQ(reports.reports[0].text, "マップデータ「cave.dat」が読めません。");
    EXPECT_EQ(reports.reports[0].caption, "エラー");
}

TEST_F(DemoFieldTest, ReloadRestoresDefinitions)
{
    hero().chara.x = 3;
    hero().chara.speed = 99;
    reloadchara(hero(), 0);
    EXPECT_EQ(hero().chara.x, 10);
    EXPECT_EQ(hero().chara.speed, 16);
    EXPECT_EQ(hero().field, field); // the field's own members stay
    CFCHARA &villager = mapchara(2);
    villager.chara.y = 1;
    reloadchara(villager, villager.index);
    EXPECT_EQ(villager.chara.y, 9);
    EXPECT_EQ(villager.index, fieldcharas.count() + 2);
    // The first map character, right after the global ones, comes from the map's record too.
    CFCHARA &elder = mapchara(0);
    elder.chara.x = 1;
    elder.chara.y = 1;
    EXPECT_TRUE(reloadchara(elder, elder.index));
    EXPECT_EQ(elder.chara.x, 6);
    EXPECT_EQ(elder.chara.y, 5);
}

// A character's music is part of its definition: a line that goes on after its twentieth field
// gives it, for the party's characters and for a map's alike, and the player's is requested over
// the map's.
TEST_F(DemoFieldTest, CharactersKeepTheMusicTheirDefinitionsGive)
{
    auto withmusic = [](const std::string &file, const std::string &line, const std::string &music) {
        std::string text = readfile(DEMO + "/t_info/" + file);
        size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos)
            text.insert(text.find('\n', at), ",0,0," + music);
        return text;
    };
    demo.folder.write("t_info/solidfch.txt", withmusic("solidfch.txt", "hero,", "cave:-500"));
    demo.folder.write("t_info/map/village.txt", withmusic("map/village.txt", "merchant,", "battle:-200"));
    root->deletechildren();
    ASSERT_TRUE(demo.convert()) << demo.reporttext();
    EXPECT_TRUE(demo.reports.empty()) << demo.reporttext();
    newfield();
    const int16_t cave = 2, battle = 3; // the order of the music list
    EXPECT_EQ(hero().chara.music.music, cave);
    EXPECT_EQ(hero().chara.music.mode, -500);
    EXPECT_EQ(mage().chara.music.music, -2);
    CFCHARA &merchant = mapchara(1);
    EXPECT_EQ(merchant.chara.music.music, battle);
    EXPECT_EQ(merchant.chara.music.mode, -200);
    // The village leaves its second flag word ("noreturn", the second of defmapflag.txt, 0 there
    // and not named by the village) clear, so the player's music plays over the map's; set, the
    // map's own music (village, at volume 0) plays.
    EXPECT_EQ(field->mapinfo.flags.get(1), 0);
    musicplayer = SMUSICPLAYER();
    field->posttick();
    EXPECT_EQ(musicplayer.requested, cave);
    EXPECT_EQ(musicplayer.requestedoffset, -500);
    field->mapinfo.flags.set(1, 1);
    musicplayer = SMUSICPLAYER();
    field->posttick();
    EXPECT_EQ(musicplayer.requested, 1);
    EXPECT_EQ(musicplayer.requestedoffset, 0);
    musicplayer = SMUSICPLAYER();
}

// A map's key event "*none" takes that key away on the map; only a key the map leaves unset
// falls back to the game's default, which for cancel is the common event "camp" (the sixth of
// commonev.txt).
TEST_F(DemoFieldTest, AMapsNoneKeyEventSwitchesTheKeyOff)
{
    std::string village = readfile(DEMO + "/t_info/map/village.txt");
    size_t at = village.find("init=@enter");
    ASSERT_NE(at, std::string::npos);
    village.insert(at + std::strlen("init=@enter"), ",\nkeyevent=(,*none,,,,,)");
    demo.folder.write("t_info/map/village.txt", village);
    root->deletechildren();
    ASSERT_TRUE(demo.convert()) << demo.reporttext();
    EXPECT_TRUE(demo.reports.empty()) << demo.reporttext();
    newfield();
    ASSERT_EQ(field->mapnumber, 0);
    started.clear();
    play("1 cancel\n1 -\n");
    EXPECT_TRUE(started.empty());
    // The cave names no key events.
    field->changemap(1);
    started.clear();
    play("1 cancel\n1 -\n");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].kind, 0);
    EXPECT_EQ(started[0].index, 5);
}

// The village and the cave as drawn, against golden frames (OMRA_WRITE_GOLDEN=1 writes them).
TEST_F(DemoFieldTest, GoldenFrames)
{
    if (!createheadlessdisplay(640, 480))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    auto compare = [&](const std::string &name) {
        drawframe();
        std::vector<uint32_t> pixels;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(readgamearea(pixels, w, h));
        expectgolden(GOLDEN + "/" + name, w, h, pixels);
    };
    play("8 up\n");
    play("2 -\n");
    compare("village.png");
    field->changemap(1);
    teleport(19, 8, 0);
    play("4 right\n");
    compare("cave_loop.png");
    releasedevice();
}

// Soon after a map is entered its name balloon has opened and the name stands in it at the
// screen's top-left corner: with the demo's settings the opening ends well within the display time.
TEST_F(DemoFieldTest, MapNameShowsInItsBalloonAfterEnteringAMap)
{
    if (!createheadlessdisplay(640, 480))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    // The name's own pixels: its text colour over the cells the name takes.
    auto namepixels = [&] {
        drawframe();
        return countcolour(screenrect.left + 32, screenrect.top + 32, 8 * namewidth(field->mapinfo), 16,
                           uint32_t(field->winstyle.head.colours[0]));
    };
    play("20 -\n");
    EXPECT_GT(namepixels(), 40) << "the village";
    field->changemap(1);
    play("20 -\n");
    EXPECT_GT(namepixels(), 40) << "the cave";
    releasedevice();
}

// Map numbers from 0 to the last of the data file change the map; the count itself does not.
TEST_F(DemoFieldTest, MapNumbersAtTheirBounds)
{
    const int maps = recordcount(SECTION_MAPS);
    ASSERT_GE(maps, 2);
    {
        REPORTCAPTURE capture;
        field->changemap(maps);
        EXPECT_EQ(field->mapnumber, 0);
        EXPECT_EQ(capture.reports.size(), 1u);
    }
    field->changemap(maps - 1);
    EXPECT_EQ(field->mapnumber, maps - 1);
    EXPECT_EQ(hero().chara.map, maps - 1);
    field->changemap(0);
    EXPECT_EQ(field->mapnumber, 0);
    EXPECT_EQ(hero().chara.map, 0);
}

// The new-game event and the after-load event run at once and name no acting member: the
// actor of an event is the member whose action or character starts it, and these have none.
TEST_F(DemoFieldTest, NewGameAndAfterLoadEventsHaveNoActor)
{
    static std::vector<int> actors;
    actors.clear();
    eventinterpreter.runevent = [](SEVRUNNER **, const SEVSCENE &, const SEVREF &, int16_t, int16_t actor,
                                   const SCOST *) {
        actors.push_back(actor);
        return 0;
    };
    newfield();
    ASSERT_EQ(actors.size(), 1u);
    EXPECT_EQ(actors[0], -1) << "new game";
    ASSERT_TRUE(field->savegame("game01.dat"));
    newfield("game01.dat");
    ASSERT_EQ(actors.size(), 2u);
    EXPECT_EQ(actors[1], -1) << "after a load";
}

// At a change of map only global characters stay the player's carrier or leader: the first map
// character (its index the number of global characters) is past them, the last global one is not.
TEST_F(DemoFieldTest, AChangeOfMapKeepsOnlyGlobalCarriersAndLeaders)
{
    const int16_t globals = int16_t(fieldcharas.count());
    const struct {
        int16_t carrier, leader, wantcarrier, wantleader;
    } rows[] = {
        {globals, -1, -1, -1},
        {int16_t(globals - 1), -1, int16_t(globals - 1), -1},
        {-1, globals, -1, -1},
        {-1, int16_t(globals - 1), -1, int16_t(globals - 1)},
    };
    for (const auto &r : rows) {
        hero().chara.carrier = r.carrier;
        hero().chara.leader = r.leader;
        field->changemap(0);
        EXPECT_EQ(hero().chara.carrier, r.wantcarrier) << r.carrier << " " << r.leader;
        EXPECT_EQ(hero().chara.leader, r.wantleader) << r.carrier << " " << r.leader;
        hero().chara.carrier = -1;
        hero().chara.leader = -1;
    }
}

// A player index past the global characters is no player at a change of map: the characters that
// follow that map character are not pulled onto its cell.
TEST_F(DemoFieldTest, AChangeOfMapDropsAPlayerPastTheGlobalCharacters)
{
    const int16_t globals = int16_t(fieldcharas.count());
    mage().chara.leader = globals;
    const int16_t x = mage().chara.x, y = mage().chara.y;
    ASSERT_NE(mapchara(0).chara.x * 100 + mapchara(0).chara.y, x * 100 + y);
    field->playerindex = globals;
    field->changemap(0);
    EXPECT_EQ(mage().chara.x, x);
    EXPECT_EQ(mage().chara.y, y);
    // Nor is the first global character taken for the player: it stays on its map.
    ASSERT_EQ(hero().chara.map, 0);
    field->playerindex = globals;
    field->changemap(1);
    EXPECT_EQ(hero().chara.map, 0);
}

// A new game records the title music, the current party and the first map as met.
TEST_F(DemoFieldTest, ANewGameRecordsTheTitleMusicThePartyAndTheMap)
{
    struct SLOT {
        SDTPINFO *type;
        int16_t kept;
        ~SLOT() { type->dictslot = kept; }
    };
    ASSERT_NE(gamedb.datatypes.at(16), nullptr);
    ASSERT_NE(gamedb.datatypes.at(4), nullptr);
    ASSERT_NE(gamedb.datatypes.at(28), nullptr);
    SLOT music{gamedb.datatypes.at(16), gamedb.datatypes.at(16)->dictslot};
    SLOT parties{gamedb.datatypes.at(4), gamedb.datatypes.at(4)->dictslot};
    SLOT maps{gamedb.datatypes.at(28), gamedb.datatypes.at(28)->dictslot};
    music.type->dictslot = 22;
    parties.type->dictslot = 23;
    maps.type->dictslot = 24;
    newfield();
    ASSERT_GE(gamedb.base.systemmusic.music, 0);
    EXPECT_TRUE(gamestate.inzuk(16, gamedb.base.systemmusic.music));
    EXPECT_TRUE(gamestate.inzuk(4, gamestate.party));
    EXPECT_TRUE(gamestate.inzuk(28, field->mapnumber));
}

// A game without global field characters still starts: there is no first character to take the
// map, the player and the camera from, so the party is on no map and nobody is the player.
TEST_F(DemoFieldTest, ANewGameWithoutGlobalCharactersStillStarts)
{
    root->deletechildren();
    field = nullptr;
    FIXTUREGAME alone({{"t_info/solidfch.txt", ""}});
    ASSERT_TRUE(alone.convert()) << alone.reporttext();
    ASSERT_EQ(fieldcharas.count(), 0);
    CFIELD *f = root->attachchild(std::make_unique<CFIELD>(root, nullptr), CHILD_FIELD);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fieldcharas.count(), 0);
    EXPECT_EQ(f->player(), nullptr);
}

// A single global character is the first one all the same: the new game starts on its map
// (the village, map 0), and the player and the camera are that character.
TEST_F(DemoFieldTest, ANewGameWithOneGlobalCharacterStartsOnItsMap)
{
    root->deletechildren();
    field = nullptr;
    FIXTUREGAME alone({{"t_info/solidfch.txt", "hero,0,(stand=whero,walk=whero),,,,,player,,,,,0,0,16,0,1,village,10,12,u,0,0,0\n"}});
    ASSERT_TRUE(alone.convert()) << alone.reporttext();
    CFIELD *f = root->attachchild(std::make_unique<CFIELD>(root, nullptr), CHILD_FIELD);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fieldcharas.count(), 1);
    EXPECT_EQ(f->mapnumber, 0);
    EXPECT_EQ(f->grid.width, 20);
    EXPECT_EQ(f->playerindex, 0);
    EXPECT_EQ(f->cameraindex, 0);
    ASSERT_NE(f->player(), nullptr);
    EXPECT_EQ(f->player()->chara.x, 10);
    EXPECT_EQ(f->player()->chara.y, 12);
}

// The map's name balloon stands 32 pixels in from the game area's top-left corner, drawn last over
// the scene with the counter left and the two display settings of the base block.
TEST_F(DemoFieldTest, TheMapNameBalloonStandsThirtyTwoPixelsInFromTheCorner)
{
    if (!createheadlessdisplay(640, 480))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    play("20 -\n");
    ASSERT_GT(field->balloon, 0);
    int16_t count = field->balloon;
    auto drawn = [&](bool byhand) {
        displaydevice()->settarget(omra::TARGET_RENDER);
        displaydevice()->clear(0xFF000000u, true);
        field->balloon = byhand ? 0 : count;
        field->draw();
        field->balloon = count;
        if (byhand)
            field->drawballoon(screenrect.left + 32, screenrect.top + 32, field->mapinfo, count,
                               gamedb.base.mapnametimes[0], gamedb.base.mapnametimes[1], 0);
        std::vector<uint32_t> pixels;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(readgamearea(pixels, w, h));
        return pixels;
    };
    const std::vector<uint32_t> shown = drawn(false);
    EXPECT_EQ(shown, drawn(true));
    field->balloon = 0;
    displaydevice()->clear(0xFF000000u, true);
    field->draw();
    std::vector<uint32_t> bare;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(readgamearea(bare, w, h));
    EXPECT_NE(shown, bare);
    // A counter of 1, its last step, still shows the balloon.
    count = 1;
    const std::vector<uint32_t> last = drawn(false);
    EXPECT_EQ(last, drawn(true));
    EXPECT_NE(last, bare);
    field->balloon = 0;
    releasedevice();
}

// A loaded game's map keeps the settings it was saved with (here music the music command had
// changed), while the copy events go back to is the map's record as the data file holds it.
TEST_F(DemoFieldTest, ALoadedMapGoesBackToItsRecordsSettings)
{
    CFLDMAPINFO record;
    ASSERT_TRUE(record.load(field->mapnumber));
    for (int i = 0; i < 4; i++)
        field->mapinfo.settings.music[i] = SMUSICSET{int16_t(90 + i), -4};
    ASSERT_TRUE(field->savegame("game01.dat"));
    newfield("game01.dat");
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(field->mapinfo.settings.music[i], (SMUSICSET{int16_t(90 + i), -4})) << i;
        EXPECT_EQ(field->loadedsettings.music[i], record.settings.music[i]) << i;
    }
}

namespace {

// A scene object that lasts and draws nothing.
class CLASTINGOBJ : public SOBJECT {
public:
    int step() override { return 1; }
    void draw(int32_t, int32_t, const SWINSTYLE &) override {}
};

} // namespace

// A change of map clears the scene objects behind and in front of the map, one or several, and
// from map 0 to map 0 as well.
TEST_F(DemoFieldTest, AChangeOfMapClearsBothSceneObjectLists)
{
    for (int map : {1, 0, 0}) {
        for (int n = 0; n < map + 1; ++n) {
            field->backobjects.add(new CLASTINGOBJ());
            field->frontobjects.add(new CLASTINGOBJ());
        }
        field->changemap(map);
        EXPECT_EQ(field->backobjects.count(), 0) << map;
        EXPECT_EQ(field->frontobjects.count(), 0) << map;
    }
}
