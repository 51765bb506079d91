// A scripted run draws only the frames it writes: drawing changes no game state, so the frames it
// writes are the same whether the frames in between are drawn or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/numeric.h"
#include "hostfixture.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"
#include "runtime/host/keyscript.h"

namespace {

// A scene whose state moves with the keys and the random numbers, and whose drawing shows it:
// a block that walks with the arrow keys, a random colour on Decide, a shake over the whole.
class CWALKSCENE : public CFLBTBASE {
public:
    CWALKSCENE()
    {
        view.shake.ampx = 3;
        view.shake.speedx = 2;
        view.shake.mode = 2;
    }
    int step() override
    {
        if (keystate.down(KEY_RIGHT))
            x += 3;
        if (keystate.down(KEY_DOWN))
            y += 2;
        if (keystate.firstpress() && keystate.down(KEY_DECIDE))
            colour = uint32_t(randvalue()) << 9 | uint32_t(randvalue());
        x += randvalue() % 3 - 1;
        return 1;
    }
    void draw() override
    {
        const SRECT &a = screenrect;
        fillrect(colour & 0xFFFFFF, 255, SRECT{a.left + x, a.top + y, a.left + x + 20, a.top + y + 20}, 0);
        drawscene(nullptr);
    }
    int32_t x = 10, y = 10;
    uint32_t colour = 0x3366CC;
};

class SCRIPTEDFRAMES : public HOSTTEST {
protected:
    void SetUp() override
    {
        HOSTTEST::SetUp();
        gamedb.base.screenwidth = 320;
        gamedb.base.screenheight = 240;
        if (!createheadlessdisplay(320, 240))
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    }
    void TearDown() override
    {
        releasedevice();
        HOSTTEST::TearDown();
    }

    // Plays the script from the seed; the game area after each of `written` steps. With
    // `drawall` every step's frame is drawn, else only the written ones.
    std::map<int64_t, std::vector<uint32_t>> play(const std::vector<int64_t> &written, bool drawall)
    {
        SKEYSCRIPT script;
        std::string error;
        EXPECT_TRUE(script.parse("3 -\n6 right\n1 decide\n5 down+right\n2 -\n1 decide\n12 right\n", error)) << error;
        hostservices.keyboard = &script;
        openinput(&script);
        keystate.clear();
        setrandseed(4321);
        game = new CWALKSCENE();
        SHOSTLOOP loop;
        loop.scripted = true;
        alwaysactive = true;
        auto wanted = [&](int64_t n) { return std::find(written.begin(), written.end(), n) != written.end(); };
        if (!drawall)
            loop.wantframe = wanted;
        std::map<int64_t, std::vector<uint32_t>> frames;
        loop.begin();
        for (int i = 0; i < 30; ++i) {
            loop.pass();
            clock.advance(10);
            if (wanted(loop.totalsteps)) {
                int32_t w = 0, h = 0;
                EXPECT_TRUE(readgamearea(frames[loop.totalsteps], w, h));
            }
        }
        drawnframes = loop.frames;
        game->deletechildren();
        delete game;
        game = nullptr;
        return frames;
    }
    int drawnframes = 0;
};

} // namespace

TEST_F(SCRIPTEDFRAMES, SameFramesWithAndWithoutTheFramesBetweenDrawn)
{
    const std::vector<int64_t> written{4, 10, 17, 30};
    auto every = play(written, true);
    EXPECT_EQ(drawnframes, 30);
    auto some = play(written, false);
    EXPECT_EQ(drawnframes, 4);
    ASSERT_EQ(every.size(), written.size());
    ASSERT_EQ(some.size(), written.size());
    for (int64_t n : written)
        EXPECT_TRUE(every[n] == some[n]) << "frame after step " << n;
    // The frames do show the scene moving.
    EXPECT_FALSE(every[4] == every[30]);
}
