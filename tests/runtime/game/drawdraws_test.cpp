// Drawing a frame never draws a random number: a run's course must not depend on how many
// frames were drawn. The demo game is played from the opening through the title into the field,
// and every stage's frame is drawn between steps with the generator watched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/numeric.h"
#include "runtime/dialogs/titledialog.h"
#include "runtime/game/game.h"
#include "runtime/game/runtimestart.h"
#include "runtime/host/config.h"
#include "runtime/host/display.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/picture.h"
#include "runtime/host/texture.h"
#include "tests/support/fixturegame.h"
#include "tests/support/startseams.h"

TEST(DrawDraws, DrawingAFrameDrawsNoRandomNumber)
{
    resetruntime();
    FIXTUREGAME demo;
    std::filesystem::copy(demogamepath() + "/image", "image", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(demo.convert()) << demo.reporttext();
    if (!createheadlessdisplay(640, 480))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    asatstartup();
    piccategories.clear();
    keystate.clear();
    settings.svfind = -1;
    setrandseed(1);
    CGAME *root = new CGAME();
    game = root;

    int frames = 0;
    auto stepanddraw = [&](int steps) {
        for (int i = 0; i < steps && !root->isdone(); ++i) {
            keystate.clear();
            root->tick();
            const uint64_t draws = randdrawcount();
            const uint32_t seed = getrandseed();
            drawframe();
            ++frames;
            EXPECT_EQ(randdrawcount(), draws) << "frame " << frames << ", child kind " << root->childkind;
            EXPECT_EQ(getrandseed(), seed);
        }
    };
    stepanddraw(400);
    for (int i = 0; i < 2000 && root->childkind != CHILD_TITLE; ++i)
        stepanddraw(1);
    ASSERT_EQ(root->childkind, CHILD_TITLE);
    auto *title = dynamic_cast<CTITLEDLG *>(root->child.get());
    ASSERT_NE(title, nullptr);
    title->selected(0, CMD_NEWGAME);
    for (int i = 0; i < 2000 && root->childkind != CHILD_FIELD; ++i)
        stepanddraw(1);
    ASSERT_EQ(root->childkind, CHILD_FIELD);
    stepanddraw(120);
    releasedevice();
    resetruntime();
    asatmain();
    piccategories.clear();
    glyphcache.clear();
    picturecache.clear();
}
