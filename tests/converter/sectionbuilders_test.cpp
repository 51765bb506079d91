// The section builders: a fixture game converted and dumped through the core's readers, the
// forms of missing files, record order and the progress texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "converter/bufferops.h"
#include "converter/consttable.h"
#include "converter/driver.h"
#include "converter/fielddefs.h"
#include "converter/maplist.h"
#include "converter/progress.h"
#include "converter/sectionbuilders.h"
#include "converter/usage.h"
#include "core/base/report.h"
#include "core/data/mapinfo.h"
#include "core/data/partyrecords.h"
#include "core/data/pictrecords.h"
#include "cvdtype.h"
#include "cvfixture.h"
#include "sectiondump.h"
#include "tests/support/goldbytes.h"

namespace {

using STRINGS = std::vector<std::string>;
namespace fs = std::filesystem;

const fs::path FIXTURE = fs::path(OMRA_SOURCE_DIR) / "tests/converter/data/sectgame";

class RECORDINGSINK : public SPROGRESSSINK {
public:
    void show(const char *text) override { texts.push_back(text); }
    STRINGS texts;
};

class SectionBuilders : public ::testing::Test {
protected:
    void TearDown() override
    {
        setprogresssink(nullptr);
        consttable.clear();
        for (int s = 0; s < SECTIONCOUNT; s++)
            setsectionbuilder(s, nullptr);
    }
    void loadtables()
    {
        REPORTCAPTURE quiet;
        loadconsttable();
        initkeylists();
    }
    template <class BUILD> BYTES build(BUILD builder, int32_t number)
    {
        SBUFFER section;
        builder(section, number);
        return bytesof(section);
    }
    TEMPGAME game;
};

// Every value below is read off the fixture's definition lines; the comments give the
// derivations that are more than a copy of a field.
const char *const FIXTUREDUMP =
    "[1 members] 1\n"
    "  0: Alex\n"
    // An empty formation reads back as one slot.
    "[2 parties] 2\n"
    "  0: Heroes slots=1 items=1\n"
    "  1: Rogues slots=1 items=0\n"
    // The character's name keys it among "hero,guard"; d and l are 12 and 24 48ths of a turn;
    // the guard's event is the common event "opening"; the hero has no position part.
    "[3 fixed characters] 2\n"
    "  0: id=0 map=0 at=(3,4) dir=12 mvpat=0 event=-1:-1\n"
    "  1: id=1 map=1 at=(7,8) dir=24 mvpat=1 event=0:0\n"
    // Flag word 0 is 1 with switch "started" (bit 2) on: 5; word 1 is 0 and not kept.
    "[4 initial state] party=0 flags= 5 strings=1 globalids=1 items=2\n"
    "[5 enemies] 2\n"
    "  0: Slime\n"
    "  1: Bat\n"
    "[6 enemy groups] 1\n"
    "  0: Pack entries=2\n"
    // Kinds bmp 1, none 0, mosaic 2; the layer "l" of slash's quake is slash's length.
    "[7 effects] 3\n"
    "  0: Slash kind=1 length=30 sound=1 subs= 2@30\n"
    "  1: Flash kind=0 length=10 sound=-1 subs=\n"
    "  2: Quake kind=2 length=40 sound=-1 subs= 0@0 1@1\n"
    // Modes normal 1, none 0, voltex 3; tiles: 2 columns x 1 row x 1 frame, and 1 column x 2
    // frames.
    "[8 battlefields] 3\n"
    "  0: Sky mode=1 picture=sky.png tiles=2 children=1\n"
    "  1: Ground mode=0 picture= tiles=0 children=0\n"
    "  2: Wave mode=3 picture= tiles=2 children=0\n"
    // The map files name only their grid files.
    "[9 maps] 2\n"
    "  0: Town cells=0 characters=0 events=0\n"
    "  1: Forest cells=0 characters=0 events=0\n"
    "[10 music] 2\n"
    "  0: Theme theme.mid\n"
    "  1: Battle battle.mid\n"
    "[11 sounds] 2\n"
    "  0: Ding ding.wav\n"
    "  1: Boom boom.wav\n"
    // Frame v of a grid lies at ((v mod icols) w, (v div icols) h), and at (v w, h) without
    // icols. An icon without an icon of its own shows itself. The last frames: 0 and ifst 1 of
    // the icons; 0 of the face; 11 and the explicit i=3 of the walking pictures; 3 of the battle
    // picture; 9 of spark. Smoke asks for no frames: one per direction is kept, frame 1 last.
    "[12 icons] 2\n"
    "  0: Sword icon=0 file=icons.png dirs=1 perdir=1 frames=1 last=(0,0 24x24)\n"
    "  1: Shield icon=0 file=icons.png dirs=1 perdir=1 frames=1 last=(24,0 24x24)\n"
    "[13 faces] 1\n"
    "  0: Hero icon=-1 file=faces.png dirs=1 perdir=1 frames=1 last=(0,96 96x96)\n"
    "[14 walking] 2\n"
    "  0: Hero icon=-1 file=hero.png dirs=4 perdir=3 frames=12 last=(64,144 32x48)\n"
    "  1: Guard icon=-1 file=guard.png dirs=4 perdir=1 frames=4 last=(0,48 32x48)\n"
    "[15 battle] 1\n"
    "  0: Hero icon=-1 file=herob.png dirs=1 perdir=4 frames=4 last=(192,0 64x64)\n"
    "[16 effect pictures] 2\n"
    "  0: Spark icon=-1 file=spark.png dirs=2 perdir=5 frames=10 last=(192,48 48x48)\n"
    "  1: Smoke icon=-1 file=smoke.png dirs=2 perdir=1 frames=2 last=(48,48 48x48)\n"
    "[17 cursors] 1\n"
    "  0: Arrow icon=-1 file=cursor.png dirs=1 perdir=2 frames=2 last=(16,16 16x16)\n"
    // A window frame has 8 parts; part 7 of width 8 lies at (24, 8).
    "[18 window frames] 1\n"
    "  0: Plain icon=-1 file=window.png dirs=8 perdir=1 frames=8 last=(24,8 8x8)\n"
    "[19 pictures] 1\n"
    "  0: Title icon=-1 file=title.png dirs=1 perdir=1 frames=1 last=(0,240 320x240)\n"
    // Sword and Potion are items 2 and 0.
    "[20 shops] 2\n"
    "  0: Welcome! entries=2 items= 2 0\n"
    "  1: Rest here. entries=0 items=\n"
    // Seven lines: two rows of characters, then the five texts.
    "[21 input screen] rows=2 first=ABCDE texts=OK/Cancel/Back/Space/End\n"
    "[22 move points] 1\n"
    "  0: Gates entries=2 0:(3,4) 1:(1,1)\n";

TEST_F(SectionBuilders, FixtureGameDumpsAsItsDefinitionsSay)
{
    fs::copy(FIXTURE / "t_info", "t_info", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    loadtables();
    // Section 0 is the base settings' own business.
    setsectionbuilder(0, buildplaceholder);
    REPORTCAPTURE capture;
    SBUFFER sections = buildsections();
    ASSERT_TRUE(writedatafile(sections, "b_info.dat"));
    // The one fault in the fixture: a picture asking for no frames, whose last frame number is
    // then -1.
    EXPECT_EQ(capture.texts(), (STRINGS{"t_info/efpic.txt「smoke」：コマ番号が0未満になります。",
                                        "t_info/efpic.txt「smoke」コマ数0以下は不正です。"}));
    EXPECT_EQ(sectiondump::dump("b_info.dat"), FIXTUREDUMP);
}

TEST_F(SectionBuilders, MissingFiles)
{
    writedtype(game, {{0, {TYPENAMES, ""}},
                      {3, {"t_info/member.txt", ""}},
                      {4, {"t_info/party.txt", ""}},
                      {5, {"t_info/enemy.txt", ""}},
                      {16, {"t_info/music.txt", ""}},
                      {17, {"t_info/sound.txt", ""}},
                      {18, {"t_info/icon.txt", "t_info/icon.txt"}},
                      {24, {"t_info/frame.txt", ""}},
                      {26, {"t_info/effect.txt", ""}},
                      {28, {"t_info/map.txt", ""}}});
    loadtables();
    struct CASE {
        SECTIONBUILDER builder;
        int32_t number;
        BYTES bytes;
        STRINGS texts;
    } cases[] = {
        {buildmembers, 1, {0, 0}, {"t_info/member.txtが開けません！"}},
        {buildparties, 2, {0, 0}, {"t_info/party.txtが開けません！"}},
        {buildfixedcharas, 3, {0, 0}, {"t_info/solidfch.txtが開けません！"}},
        {buildenemies, 5, {}, {"t_info/enemy.txtが開けません！"}},
        {buildmusic, 10, {}, {}},
        {buildmusic, 11, {}, {}},
        {buildpictures, 12, {0, 0}, {"t_info/icon.txtが開けません！"}},
        {buildframes, 18, {0, 0}, {"t_info/frame.txtが開けません！"}},
        {buildeffects, 7, {}, {"t_info/effect.txtが開けません！"}},
        {buildmaps, 9, {},
         {"t_info/defmapflag.txtが開けません！", "t_info/evflagsw.txtが開けません！", "t_info/map.txtが開けません！"}},
        {buildshops, 20, {}, {"t_info/shop.txtが開けません！"}},
        // No picture type: no file, no text.
        {buildpictures, 18, {}, {}},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        EXPECT_EQ(build(k.builder, k.number), k.bytes) << k.number;
        EXPECT_EQ(capture.texts(), k.texts) << k.number;
    }
    // Input screen and initial state still write their structures.
    REPORTCAPTURE capture;
    GOLD input;
    input.i16(0).zeros(5);
    EXPECT_EQ(build(buildinputscreen, 21), input.list());
    EXPECT_EQ(capture.texts(), STRINGS{"t_info/input.txtが開けません！"});
}

// Sections 12 to 17 and 19 are pictures of types 18 to 23 and 25; the sections beside them
// (11, 18, 20) have no picture type, so they open no file and write nothing.
TEST_F(SectionBuilders, PictureSectionsAndTheirNeighbours)
{
    writedtype(game, {{0, {TYPENAMES, ""}},
                      {17, {"t_info/sound.txt", "t_info/soundpic.txt"}},
                      {18, {"t_info/icon.txt", "t_info/icon.txt"}},
                      {23, {"t_info/cursor.txt", "t_info/cursor.txt"}},
                      {24, {"t_info/frame.txt", "t_info/framepic.txt"}},
                      {25, {"t_info/pict.txt", "t_info/pict.txt"}},
                      {26, {"t_info/effect.txt", "t_info/effectpic.txt"}}});
    loadtables();
    struct CASE {
        int32_t number;
        BYTES bytes;
        STRINGS texts;
    } cases[] = {
        {11, {}, {}},
        {12, {0, 0}, {"t_info/icon.txtが開けません！"}},
        {17, {0, 0}, {"t_info/cursor.txtが開けません！"}},
        {18, {}, {}},
        {19, {0, 0}, {"t_info/pict.txtが開けません！"}},
        {20, {}, {}},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        EXPECT_EQ(build(buildpictures, k.number), k.bytes) << k.number;
        EXPECT_EQ(capture.texts(), k.texts) << k.number;
    }
}

TEST_F(SectionBuilders, SoundsCountTheirLines)
{
    writedtype(game, {{0, {TYPENAMES, ""}}, {16, {"t_info/music.txt", ""}}, {17, {"t_info/sound.txt", ""}}});
    game.write("t_info/sound.txt", "ding, Ding, , , ding.wav, , x\n# comment\nboom, Boom, , , boom.wav\n");
    loadtables();
    REPORTCAPTURE capture;
    BYTES sounds = build(buildmusic, 11);
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], 2);
    EXPECT_EQ(sounds[1], 0);
    // The sound list names its own file in its reports.
    EXPECT_EQ(capture.texts(), STRINGS{"t_info/sound.txt「boom」のデータが不足しています。"});
    EXPECT_TRUE(build(buildmusic, 10).empty());
}

TEST_F(SectionBuilders, RecordListsFollowTheLines)
{
    writedtype(game, {{0, {TYPENAMES, ""}}, {26, {"t_info/effect.txt", ""}}});
    game.write("t_info/effect.txt",
               "# first\na, A, , , none, 1, , , , none, , x\n# second\nb, B, , , glow\nc, C, , , none, 3, , , , none, , x\n");
    loadtables();
    REPORTCAPTURE capture;
    SBUFFER section;
    buildeffects(section, 7);
    wrapoffsets(section);
    uint32_t at = 4 + 4 * 3; // the offset table of three records
    STRINGS names;
    std::vector<int> lengths;
    while (at < section.len()) {
        SBUFFER one;
        one.readrecord(section, at);
        SEFCLOAD e;
        uint32_t c = 0;
        e.read(one, c);
        names.push_back(e.getname().c_str());
        lengths.push_back(e.efcc.get16(SEFCLOAD_C::LENGTH));
    }
    // A line that failed is still a record, so indexes match the key list.
    EXPECT_EQ(names, (STRINGS{"A", "B", "C"}));
    EXPECT_EQ(lengths, (std::vector<int>{1, 0, 3}));
}

TEST_F(SectionBuilders, IconsShowThemselvesByDefault)
{
    writedtype(game, {{0, {TYPENAMES, ""}},
                      {18, {"t_info/icon.txt", "t_info/icon.txt"}},
                      {19, {"t_info/icon.txt", "t_info/icon.txt"}}});
    game.write("t_info/icon.txt", "a, A, , , (fname=i.png, w=8, h=8), 1, , , , x\n"
                                  "b, B, , , (fname=i.png, w=8, h=8), 1, , , , x\n"
                                  "c, C, , a, (fname=i.png, w=8, h=8), 1, , , , x\n");
    loadtables();
    for (int32_t section : {12, 13}) {
        SBUFFER b;
        buildpictures(b, section);
        uint32_t at = 0;
        ASSERT_EQ(b.readdata(2, at), 3u);
        std::vector<int> icons;
        for (int k = 0; k < 3; k++) {
            SANIPICT p;
            p.read(b, at);
            icons.push_back(p.icon);
        }
        EXPECT_EQ(icons, section == 12 ? (std::vector<int>{0, 1, 0}) : (std::vector<int>{-1, -1, 0})) << section;
    }
}

// A picture list holds at most 32767 pictures: a longer file is reported under the section's
// progress text and its first 32767 lines are kept.
TEST_F(SectionBuilders, PictureListsKeepAtMost32767Pictures)
{
    writedtype(game, {{0, {TYPENAMES, ""}}, {25, {"t_info/pict.txt", "t_info/pict.txt"}}});
    for (int lines : {32767, 32768}) {
        std::string text;
        for (int i = 0; i < lines; i++)
            text += "p, P, , , (fname=p.png, w=8, h=8), 1, , , , x\n";
        game.write("t_info/pict.txt", text);
        loadtables();
        REPORTCAPTURE capture;
        SBUFFER section;
        buildsection(section, 19);
        uint32_t at = 0;
        EXPECT_EQ(section.readdata(2, at), 32767u) << lines;
        EXPECT_EQ(capture.texts(), lines > 32767 ? STRINGS{"ピクチャ情報を解読中…：定義が32767個を超えています。超えた分は無視されます。"}
                                                  : STRINGS{})
            << lines;
    }
}

TEST_F(SectionBuilders, MapProgressNamesEachMapOnWholeCharacters)
{
    std::string id;
    for (int i = 0; i < 150; i++)
        id += "表";
    writedtype(game, {{0, {TYPENAMES, ""}}, {28, {"t_info/map.txt", ""}}});
    game.write("t_info/map.txt", "town, Town, , , , , x\n" + id + ", Long, , , , , x\n");
    game.write("t_info/defmapflag.txt", "lamp, 3\n");
    game.write("t_info/evflagsw.txt", "");
    loadtables();
    RECORDINGSINK sink;
    setprogresssink(&sink);
    REPORTCAPTURE capture;
    SBUFFER section;
    buildsection(section, 9); // the row's text, then each map's own
    ASSERT_EQ(sink.texts.size(), 3u);
    EXPECT_EQ(sink.texts[0], "マップ情報を解読中…");
    EXPECT_EQ(sink.texts[1], "マップ情報「town」を解読中…");
    const std::string full = "マップ情報「" + id + "」を解読中…";
    // "マップ情報「" is 12 bytes: 93 more characters fit in 199 bytes, the 94th would not.
    EXPECT_EQ(sink.texts[2], full.substr(0, 12 + 2 * 93));
    EXPECT_EQ(sink.texts[2].size(), 198u);
    EXPECT_EQ(defmapflags.values(), (std::vector<int32_t>{3}));
    EXPECT_TRUE(capture.texts().empty());
}

// The default map flags take the map switches of "t_info/evflagsw.txt" only: a switch for
// battles and a plain one leave their words alone.
TEST_F(SectionBuilders, DefaultMapFlagsTakeOnlyTheMapSwitches)
{
    writedtype(game, {{0, {TYPENAMES, ""}}, {28, {"t_info/map.txt", ""}}});
    game.write("t_info/map.txt", "");
    game.write("t_info/defmapflag.txt", "lamp, 3\ndoor, 0\n");
    game.write("t_info/evflagsw.txt", "lit, *inmap:door, 4, 1\nplain, lamp, 2, 1\nbattle, *inbtl:lamp, 5, 1\n");
    loadtables();
    REPORTCAPTURE capture;
    SBUFFER section;
    buildmaps(section, 9);
    EXPECT_EQ(defmapflags.values(), (std::vector<int32_t>{3, 16}));
    EXPECT_TRUE(capture.texts().empty());
}

// A map-list line hands its second field to the map file reader and reports its tail under the
// map's own name; the line counts whatever its tail says. A line without identifier reads
// nothing and shows nothing.
TEST_F(SectionBuilders, MapListLineReadsItsFileAndItsTail)
{
    writedtype(game, {{0, {TYPENAMES, ""}}, {28, {"t_info/map.txt", ""}}});
    game.write("t_info/defmapflag.txt", "lamp, 3\n");
    game.write("t_info/evflagsw.txt", "");
    loadtables();
    RECORDINGSINK sink;
    setprogresssink(&sink);
    REPORTCAPTURE capture;
    std::string text = "town, Town, , , none.txt, , x, extra";
    char *cursor = text.data();
    CFLDMAPINFO map;
    EXPECT_TRUE(parsemapinfo(map, cursor));
    EXPECT_EQ(sink.texts, STRINGS{"マップ情報「town」を解読中…"});
    EXPECT_EQ(capture.texts(), (STRINGS{"マップ情報「none.txt」が開けません！",
                                        "マップ情報「town」のデータが過剰です。不備が有る可能性が有ります。"}));

    capture.clear();
    text = ", Town, , , none.txt, , x";
    cursor = text.data();
    CFLDMAPINFO empty;
    EXPECT_TRUE(parsemapinfo(empty, cursor));
    EXPECT_EQ(sink.texts.size(), 1u);
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
}

} // namespace
