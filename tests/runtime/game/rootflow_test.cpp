// The root task on the demo game: the opening, the white fade into the title with its menu and
// music, new game into the first map, continue without a last slot, quit, and the title again
// after the field ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "platform/image.h"
#include "runtime/dialogs/titledialog.h"
#include "runtime/field/field.h"
#include "runtime/game/game.h"
#include "runtime/game/opening.h"
#include "runtime/game/runtimestart.h"
#include "runtime/host/config.h"
#include "runtime/host/display.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/music.h"
#include "runtime/host/picture.h"
#include "runtime/host/texture.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "tests/support/fixturegame.h"
#include "tests/support/goldenframe.h"
#include "tests/support/startseams.h"

namespace fs = std::filesystem;

namespace {

const std::string GOLDEN = std::string(OMRA_SOURCE_DIR) + "/tests/runtime/game/golden";

class ROOTFLOW : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetruntime();
        fs::copy(demogamepath() + "/image", "image", fs::copy_options::recursive);
        ASSERT_TRUE(demo.convert()) << demo.reporttext();
        asatstartup();
        piccategories.clear();
        keystate.clear();
        setrandseed(1);
        settings.svfind = -1;
        root = new CGAME();
        game = root;
    }
    void TearDown() override
    {
        resetruntime();
        asatmain();
        piccategories.clear();
        glyphcache.clear();
        picturecache.clear();
    }
    // Runs steps holding one button (-1 none); the first step has its first press.
    void run(int steps, int button = -1)
    {
        for (int i = 0; i < steps && !root->isdone(); ++i) {
            keystate.clear();
            if (button >= 0) {
                keystate[button] = 0x80;
                keystate[KEY_FIRSTPRESS] = i == 0;
            }
            root->tick();
        }
        keystate.clear();
    }
    // Steps with no key until the root's child is of a kind; false when it never becomes one.
    bool until(int kind, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            if (root->child && root->childkind == kind)
                return true;
            run(1);
        }
        return root->child && root->childkind == kind;
    }
    // Chooses a command of the title menu as deciding its cell does (the menu's keys are the
    // dialog's own tests).
    void choose(int16_t command)
    {
        auto *title = dynamic_cast<CTITLEDLG *>(root->child.get());
        ASSERT_NE(title, nullptr);
        title->selected(0, command);
        run(1);
    }

    // The field that the title's result opens; null when none opens.
    CFIELD *fieldafter(int result)
    {
        root->child->finish(result);
        return until(CHILD_FIELD) ? dynamic_cast<CFIELD *>(root->child.get()) : nullptr;
    }
    // From the title: a new game, moved to map 1, saved in a slot; then back to the title.
    void savedonmapone(int slot)
    {
        ASSERT_TRUE(until(CHILD_TITLE));
        CFIELD *field = fieldafter(0);
        ASSERT_NE(field, nullptr);
        field->changemap(1);
        char name[16];
        savefilename(slot, name);
        ASSERT_TRUE(field->savegame(name));
        field->finish();
        ASSERT_TRUE(until(CHILD_TITLE));
    }

    FIXTUREGAME demo;
    CGAME *root = nullptr;
};

} // namespace

// The start fills the slots through which events read enemy groups before any battle is made
// (a choice of a group's enemies may come first).
TEST_F(ROOTFLOW, TheStartFillsTheEnemyGroupSlotsBeforeAnyBattle)
{
    evworld = SEVWORLD();
    installgamesources();
    ASSERT_NE(evworld.groupsize, nullptr);
    ASSERT_NE(evworld.groupenemy, nullptr);
    EXPECT_EQ(evworld.groupsize(1), 2); // the cave's bat and golem
}

TEST_F(ROOTFLOW, OpeningThenTitleAfterTheWhiteFade)
{
    ASSERT_EQ(root->childkind, CHILD_OPENING);
    auto *opening = dynamic_cast<COPENING *>(root->child.get());
    ASSERT_NE(opening, nullptr);
    EXPECT_FALSE(root->mayanimate());
    int steps = 0;
    while (root->childkind == CHILD_OPENING && steps < 1000) {
        run(1);
        ++steps;
    }
    ASSERT_EQ(root->child, nullptr);
    // The title fades in from white; no menu before the fade is over.
    EXPECT_EQ(root->fadestate, FADE_IN);
    EXPECT_EQ(root->fadeset.colour, 0xFFFFFF);
    EXPECT_EQ(root->fadeset.duration, 32);
    // The step the opening ended in counted the first of the 32.
    run(30);
    EXPECT_EQ(root->child, nullptr);
    run(1);
    ASSERT_EQ(root->childkind, CHILD_TITLE);
    auto *title = dynamic_cast<CTITLEDLG *>(root->child.get());
    ASSERT_NE(title, nullptr);
    // The demo's build event gives the menu its three commands: new game, continue, quit.
    ASSERT_EQ(title->cells.count(), 3);
    EXPECT_EQ(title->cells.at(0)->id, -2);
    EXPECT_EQ(title->cells.at(1)->id, -3);
    EXPECT_EQ(title->cells.at(2)->id, -9);
    EXPECT_EQ(musicplayer.requested, gamedb.base.systemmusic.music);
    EXPECT_EQ(musicplayer.requestedresume, 1);
}

TEST_F(ROOTFLOW, NewGameEntersTheFirstMap)
{
    ASSERT_TRUE(until(CHILD_TITLE));
    choose(CMD_NEWGAME);
    ASSERT_TRUE(until(CHILD_FIELD));
    auto *field = dynamic_cast<CFIELD *>(root->child.get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->mapnumber, 0);
    EXPECT_EQ(field->grid.width, 20);
    EXPECT_FALSE(root->mayanimate());
    // The field ends (as F9 ends it): the title fades in and opens again with its music.
    musicplayer.requested = -1;
    field->finish();
    run(1);
    EXPECT_EQ(root->child, nullptr);
    EXPECT_EQ(root->fadestate, FADE_IN);
    ASSERT_TRUE(until(CHILD_TITLE));
    EXPECT_EQ(musicplayer.requested, gamedb.base.systemmusic.music);
    EXPECT_EQ(musicplayer.requestedresume, 1);
}

TEST_F(ROOTFLOW, ContinueWithoutALastSlotStartsANewGame)
{
    ASSERT_TRUE(until(CHILD_TITLE));
    // The title menu gives 1 after a save file was chosen; with no slot number the game is new.
    root->child->finish(1);
    run(1);
    ASSERT_TRUE(until(CHILD_FIELD));
    auto *field = dynamic_cast<CFIELD *>(root->child.get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->mapnumber, 0);
}

TEST_F(ROOTFLOW, ContinueLoadsTheChosenSlot)
{
    ASSERT_TRUE(until(CHILD_TITLE));
    root->child->finish(0);
    ASSERT_TRUE(until(CHILD_FIELD));
    auto *field = dynamic_cast<CFIELD *>(root->child.get());
    ASSERT_NE(field, nullptr);
    field->changemap(1);
    char name[16];
    savefilename(3, name);
    EXPECT_STREQ(name, "game03.dat");
    ASSERT_TRUE(field->savegame(name));
    field->finish();
    ASSERT_TRUE(until(CHILD_TITLE));
    settings.svfind = 3;
    root->child->finish(1);
    ASSERT_TRUE(until(CHILD_FIELD));
    field = dynamic_cast<CFIELD *>(root->child.get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->mapnumber, 1);
}

TEST_F(ROOTFLOW, QuitEndsTheRootWithoutDeletingIt)
{
    ASSERT_TRUE(until(CHILD_TITLE));
    choose(CMD_QUIT);
    run(200);
    EXPECT_TRUE(root->isdone());
    EXPECT_EQ(game, root);
}

TEST_F(ROOTFLOW, OtherTitleResultsReopenTheTitle)
{
    ASSERT_TRUE(until(CHILD_TITLE));
    root->child->finish(5);
    run(1);
    EXPECT_EQ(root->child, nullptr);
    ASSERT_TRUE(until(CHILD_TITLE));
    EXPECT_NE(root->child.get(), nullptr);
    EXPECT_FALSE(root->isdone());
}

// Each stage as drawn, against golden frames (OMRA_WRITE_GOLDEN=1 writes them).
TEST_F(ROOTFLOW, GoldenFramesOfEachStage)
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
    run(60);
    compare("opening_fall.png");
    while (root->childkind == CHILD_OPENING && root->child && !static_cast<COPENING *>(root->child.get())->landed())
        run(1);
    run(20);
    compare("opening_landed.png");
    run(16);
    while (root->childkind == CHILD_OPENING)
        run(1);
    run(16);
    compare("title_fading.png");
    ASSERT_TRUE(until(CHILD_TITLE));
    run(30);
    compare("title.png");
    choose(CMD_NEWGAME);
    ASSERT_TRUE(until(CHILD_FIELD));
    run(60);
    compare("field.png");
    releasedevice();
}

namespace {

// A screen whose frame uses three glyphs.
class THREEGLYPHS : public CESSENCE {
public:
    explicit THREEGLYPHS(const CESSENCE *creator) : CESSENCE(creator) {}
    int step() override { return 1; }
    void draw() override { drawtext(10, 10, "ABC", 0xFFFFFF, -1, 8, 16, systemface, 0); }
};

} // namespace

// The caches are trimmed once per frame: with a keep count of 2, a frame that uses three glyphs
// keeps all three, and the next frame makes none of them again.
TEST_F(ROOTFLOW, AFrameKeepsEveryGlyphItUsed)
{
    bool device = createheadlessdisplay(640, 480);
    root->deletechildren();
    root->attachchild(std::make_unique<THREEGLYPHS>(root), CHILD_DIALOG);
    glyphcache.clear();
    glyphcache.keep = 2;
    drawframe();
    EXPECT_EQ(glyphcache.count(), 3);
    const uint64_t builds = texturebuilds;
    drawframe();
    EXPECT_EQ(texturebuilds, builds);
    EXPECT_EQ(glyphcache.count(), 3);
    if (device)
        releasedevice();
}

// What the root does when a child of each kind ends.
TEST_F(ROOTFLOW, EachEndedChildKindHasItsAction)
{
    struct CASE {
        int kind;
        uint8_t fadestate;
        int resultpending;
    };
    const CASE cases[] = {
        {1, FADE_IN, 0},   // field: the default transition fades in
        {2, FADE_NONE, 0}, // never made: nothing
        {3, FADE_OUT, 1},  // a save chosen on the title
        {4, FADE_IN, 0},   // opening: in from white
        {5, FADE_OUT, 1},  // as 3
        {6, FADE_OUT, 1},  // title dialog: as 3
        {0, FADE_NONE, 0}, {7, FADE_NONE, 0},
    };
    for (const auto &c : cases) {
        root->clear();
        root->resultpending = 0;
        root->childkind = c.kind;
        root->childended();
        EXPECT_EQ(root->fadestate, c.fadestate) << "kind " << c.kind;
        EXPECT_EQ(root->resultpending, c.resultpending) << "kind " << c.kind;
        if (c.kind == 4) {
            EXPECT_EQ(root->fadeset.kind, 1);
            EXPECT_EQ(root->fadeset.colour, 0xFFFFFF);
            EXPECT_EQ(root->fadeset.strength, 255);
            EXPECT_EQ(root->fadeset.duration, 32);
            EXPECT_EQ(root->counter, 32);
        }
    }
}

// Slot 0 is a slot like any other: continuing with it loads "game00.dat".
TEST_F(ROOTFLOW, ContinueLoadsSlotZero)
{
    char name[16];
    savefilename(0, name);
    EXPECT_STREQ(name, "game00.dat");
    savefilename(12, name);
    EXPECT_STREQ(name, "game12.dat");
    ASSERT_NO_FATAL_FAILURE(savedonmapone(0));
    settings.svfind = 0;
    CFIELD *field = fieldafter(1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->mapnumber, 1);
}

// The white fade after the opening gives no turning of its own: the turning of the game's
// default transition stays, whatever it is.
TEST_F(ROOTFLOW, TheWhiteFadeKeepsTheDefaultTurning)
{
    const SFADES0 saved = gamedb.base.transition;
    gamedb.base.transition.rotcode = 3;
    gamedb.base.transition.rotation = 90;
    root->clear();
    root->childkind = CHILD_OPENING;
    root->childended();
    EXPECT_EQ(root->fadeset.rotcode, 3);
    EXPECT_EQ(root->fadeset.rotation, 90);
    EXPECT_EQ(root->fadeset.kind, 1);
    gamedb.base.transition = saved;
}

// A new game is new whatever slot the settings name; only continuing loads it.
TEST_F(ROOTFLOW, ANewGameIgnoresTheLastSlot)
{
    ASSERT_NO_FATAL_FAILURE(savedonmapone(4));
    settings.svfind = 4;
    CFIELD *field = fieldafter(0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->mapnumber, 0);
}

// Every title result but new game, continue and quit opens the title again, next to 1 and 7.
TEST_F(ROOTFLOW, EachOtherTitleResultReopensTheTitle)
{
    for (int r : {2, 3, 4, 5, 6, 8}) {
        ASSERT_TRUE(until(CHILD_TITLE)) << r;
        root->child->finish(r);
        run(1);
        EXPECT_EQ(root->child, nullptr) << r;
        EXPECT_FALSE(root->isdone()) << r;
    }
    ASSERT_TRUE(until(CHILD_TITLE));
}
