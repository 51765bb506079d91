// Visual effects without a display: the layers' timing, sounds and elements, and what each
// drawing kind hands the canvas, through a canvas that records the calls.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/data/battler.h"
#include "core/data/containers.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/battle/visualeffects.h"
#include "runtime/host/picture.h"
#include "runtime/host/sound.h"
#include "runtime/host/task.h"
#include "runtime/host/winstyle.h"
#include "runtime/rules/conditions.h"
#include "tests/runtime/battle/efcrecorder.h"
#include "tests/runtime/battle/testscene.h"
#include "tests/support/fixturegame.h"
#include "tests/support/pictures.h"

namespace {

std::map<int, SEFCLOAD> records;

bool testsource(int id, SEFCLOAD &record)
{
    auto it = records.find(id);
    if (it == records.end())
        return false;
    record = it->second;
    return true;
}

class EFFECTS : public ::testing::Test {
protected:
    void SetUp() override
    {
        records.clear();
        old = effectsource;
        effectsource = testsource;
        previous = setefccanvas(&recorder);
        soundqueue = SINDEXCOMBI();
        gamestate.reset();
        screenrect = SRECT{96, 136, 416, 376};
    }
    void TearDown() override
    {
        effectsource = old;
        setefccanvas(previous);
        soundqueue = SINDEXCOMBI();
        piccategories.clear();
        records.clear();
    }
    // A layer record: kind, mode, length, sound (-1 none).
    static SEFCLOAD layer(int kind, int mode, int length, int sound = -1)
    {
        SEFCLOAD r;
        r.efcc.set8(4, kind);
        r.efcc.set8(5, mode);
        r.efcc.set16(8, length);
        r.efcc.set16(10, sound);
        return r;
    }
    // Tiles (kind 1, mode 5) for 10 frames, with no tile bits.
    static SEFCLOAD tilelayer()
    {
        SEFCLOAD r = layer(1, 5, 10);
        r.efcc.set16(0, 0);
        return r;
    }
    // Effect 1: drifting copies (kind 1, mode 4, 40 steps) of an 8 x 8 picture at a speed, in a box
    // of 30 by 20.
    static void driftlayer(int16_t speed, int16_t copies)
    {
        piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .pivotx = 4, .pivoty = 4, .duration = 10})});
        SEFCLOAD r = layer(1, 4, 40);
        r.efcc.set16(0, 0);
        r.efcc.set16(16 + 2 * 2, speed);
        r.efcc.set16(16 + 2 * 3, copies);
        r.efcc.set16(16 + 2 * 6, 30); // box width
        r.efcc.set16(16 + 2 * 7, 20); // box height
        records[1] = r;
    }
    static void addsub(SEFCLOAD &r, int id, int x, int y, int start)
    {
        SSUBEFFECT s;
        s.effect = int16_t(id);
        s.start = int16_t(x);
        s.end = int16_t(y);
        s.layer = int16_t(start);
        r.subeffects.add(s);
    }
    // Steps until the effect ends; the number of steps that returned 1.
    static int run(CEFFECT &e, int limit = 1000)
    {
        int n = 0;
        while (e.step() && n < limit)
            n++;
        return n;
    }
    // The pictures drawn in each of the first frames, stepping after each.
    std::vector<size_t> picturesperframe(CEFFECT &e, int frames)
    {
        std::vector<size_t> drawn;
        for (int f = 0; f < frames; f++) {
            recorder.calls.clear();
            e.draw(0, 0, style);
            drawn.push_back(recorder.count(EFCCALL::PICTURE));
            e.step();
        }
        return drawn;
    }
    // One element 40 x 40 at (200, 250), the area the same.
    static SEFCTARGET target()
    {
        SEFCTARGET t;
        t.area = SEFCRECT{200, 250, 40, 40};
        t.elements.push_back(SEFCELEMENT{t.area, 1});
        return t;
    }

    // Where effect 1 puts its pictures (each copy's x and y, in drawing order) when made over t,
    // stepped the given number of frames and drawn.
    std::vector<std::pair<int32_t, int32_t>> copiesat(const SEFCTARGET &t, int frames)
    {
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = t;
        for (int f = 0; f < frames; f++)
            e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const EFCCALL &k : recorder.calls)
            if (k.kind == EFCCALL::PICTURE)
                got.emplace_back(k.a, k.b);
        return got;
    }

    EFCRECORDER recorder;
    SEFCCANVAS *previous = nullptr;
    EFFECTSOURCE old = nullptr;
    SWINSTYLE style;
};

} // namespace

TEST_F(EFFECTS, CycleColourChangesEveryFourFrames)
{
    const uint32_t want[8] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    for (int f = 0; f < 64; f++)
        EXPECT_EQ(cyclecolour(-1, f), want[(f / 4) % 8]) << f;
    EXPECT_EQ(cyclecolour(0x123456, 5), 0x123456u);
    EXPECT_EQ(cyclecolour(0, 5), 0u);
}

TEST_F(EFFECTS, FlashFadesInAndOut)
{
    const int want[20] = {0, 51, 102, 153, 204, 255, 255, 255, 255, 255,
                          255, 255, 255, 255, 255, 204, 153, 102, 51, 0};
    for (int f = 0; f < 20; f++)
        EXPECT_EQ(flashstrength(f, 20, 5), want[f]) << f;
    // Shorter than two fades: the fade-out takes over from the frame where the fade-in reaches
    // 255 exactly.
    const int brief[8] = {0, 51, 102, 153, 204, 102, 51, 0};
    for (int f = 0; f < 8; f++)
        EXPECT_EQ(flashstrength(f, 8, 5), brief[f]) << f;
    // No fade: full; a negative fade pulses with a period of twice its frames.
    EXPECT_EQ(flashstrength(7, 20, 0), 255);
    const int pulse[9] = {0, 85, 170, 255, 170, 85, 0, 85, 170};
    for (int f = 0; f < 9; f++)
        EXPECT_EQ(flashstrength(f, 20, -3), pulse[f]) << f;
}

TEST_F(EFFECTS, ThreeTargetsPlayTheLayerThreeTimesWithItsSound)
{
    records[4] = layer(0, 0, 3, 9);
    CEFFECT e(SEFCREF{4, 3}, 1);
    EXPECT_TRUE(e.busy());
    // The effect keeps the reference it was made from.
    EXPECT_EQ(e.reference.id, 4);
    EXPECT_EQ(e.reference.count, 3);
    int sounds = 0;
    int steps = 0;
    while (e.step()) {
        steps++;
        if (soundqueue.contains(9))
            sounds++;
        soundqueue = SINDEXCOMBI();
    }
    // The last target's last frame ends the effect in the same step.
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(sounds, 3);
}

TEST_F(EFFECTS, SoundRepeatsByPeriod)
{
    SEFCLOAD r = layer(0, 0, 20, 2);
    r.efcc.set8(12, 2);   // repeats
    r.efcc.set16(14, 4);  // period
    records[1] = r;
    CEFFECT e(SEFCREF{1, 1}, 0);
    std::vector<int> heard;
    for (int f = 0; f < 20; f++) {
        e.step();
        if (soundqueue.contains(2))
            heard.push_back(f);
        soundqueue = SINDEXCOMBI();
    }
    EXPECT_EQ(heard, (std::vector<int>{0, 4, 8}));
}

TEST_F(EFFECTS, ZeroTargetsEndAtOnceAndDrawNothing)
{
    records[1] = layer(3, 0, 10);
    CEFFECT e(SEFCREF{1, 0}, 1);
    e.draw(0, 0, style);
    EXPECT_EQ(e.step(), 0);
    EXPECT_TRUE(recorder.calls.empty());
    // Nor does a layer of no target play its sound, at a count of 0 or below.
    records[1] = layer(3, 0, 10, 4);
    for (int8_t count : {0, -1}) {
        CEFFECT quiet(SEFCREF{1, count}, 1);
        EXPECT_EQ(quiet.step(), 0) << int(count);
        EXPECT_FALSE(soundqueue.contains(4)) << int(count);
    }
    CEFFECT none(SEFCREF{0xFFFF, 2}, 1);
    EXPECT_EQ(run(none), 1); // a default layer: each target ends at its first step
}

TEST_F(EFFECTS, SubLayerStartingLateKeepsTheTargetRunning)
{
    // Effect 0 is a sub-layer as any other.
    for (int sub : {7, 0}) {
        SCOPED_TRACE(sub);
        records.clear();
        SEFCLOAD main = layer(0, 0, 2);
        addsub(main, sub, 5, 6, 5);
        records[1] = main;
        records[sub] = layer(3, 0, 3);
        CEFFECT e(SEFCREF{1, 1}, 1);
        ASSERT_EQ(e.sublayers.size(), 1u);
        // Frames 0..7: the sub-layer runs frames 5, 6, 7 of the target.
        EXPECT_EQ(run(e), 7);
    }
}

TEST_F(EFFECTS, SubLayerWithoutARecordHoldsNobody)
{
    SEFCLOAD main = layer(0, 0, 2);
    addsub(main, -1, 0, 0, 10);
    records[1] = main;
    CEFFECT e(SEFCREF{1, 1}, 1);
    ASSERT_EQ(e.sublayers.size(), 1u);
    EXPECT_EQ(run(e), 1);
}

TEST_F(EFFECTS, SubLayersDrawFromTheirStartFrameWithTheirOffsets)
{
    SEFCLOAD main = layer(3, 0, 6);
    addsub(main, 7, 10, -20, 2);
    records[1] = main;
    records[7] = layer(3, 0, 6);
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0] = target();
    e.draw(100, 200, style);
    ASSERT_EQ(recorder.calls.size(), 1u); // frame 0: only the main layer
    e.step();
    e.step();
    recorder.calls.clear();
    e.draw(100, 200, style);
    ASSERT_EQ(recorder.calls.size(), 2u);
    // Main: element centre minus the view, 40 x 40 around (100, 50).
    EXPECT_EQ(recorder.calls[0].rect, (SRECT{80, 30, 120, 70}));
    EXPECT_EQ(recorder.calls[1].rect, (SRECT{90, 10, 130, 50}));
    // The sub-layer counts its frames from its start: its six run over frames 2 to 7 of the
    // target, past the main layer's end at frame 5.
    std::vector<size_t> drawn;
    for (int f = 3; f < 8; f++) {
        e.step();
        recorder.calls.clear();
        e.draw(100, 200, style);
        drawn.push_back(recorder.calls.size());
        if (f >= 6 && recorder.calls.size() == 1) {
            EXPECT_EQ(recorder.calls[0].rect, (SRECT{90, 10, 130, 50})) << f;
        }
    }
    EXPECT_EQ(drawn, (std::vector<size_t>{2, 2, 2, 1, 1}));
    EXPECT_EQ(e.step(), 0);
}

TEST_F(EFFECTS, PictureKindModeZeroSkipsTheLastTwoFrames)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    SEFCLOAD r = layer(1, 0, 6);
    r.efcc.set16(0, 0);
    r.efcc.set16(2, 10);
    records[1] = r;
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0] = target();
    EXPECT_EQ(picturesperframe(e, 6), (std::vector<size_t>{1, 1, 1, 1, 0, 0}));
}

TEST_F(EFFECTS, FlashAndShakeFollowTheirLengths)
{
    SEFCLOAD r = layer(0, 0, 10);
    r.efcc.set16(48, 3);           // flash length
    r.efcc.set32(44, 0x0000FF);    // red
    r.efcc.set8(52, 200);          // flash alpha
    r.efcc.set16(64, -1);          // shake the whole layer
    r.efcc.set16(56, 4);
    r.efcc.set16(60, 3);
    records[1] = r;
    CEFFECT e(SEFCREF{1, 1}, 1);
    std::vector<size_t> flashes, shakes;
    for (int f = 0; f < 10; f++) {
        recorder.calls.clear();
        e.draw(0, 0, style);
        flashes.push_back(recorder.count(EFCCALL::FILL));
        shakes.push_back(recorder.count(EFCCALL::SHAKE));
        if (f == 1) {
            ASSERT_EQ(recorder.count(EFCCALL::SHAKE), 1u);
            EXPECT_EQ(recorder.find(EFCCALL::SHAKE)->a, 3);
            EXPECT_EQ(recorder.find(EFCCALL::FILL)->alpha, 200);
            EXPECT_EQ(recorder.find(EFCCALL::FILL)->colour, 0x0000FFu);
        }
        e.step();
    }
    EXPECT_EQ(flashes, (std::vector<size_t>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(shakes, std::vector<size_t>(10, 1));
}

// The flash's alpha is the layer's flash alpha scaled by the strength of the frame, up to full:
// a flash alpha of 255 at full strength covers the screen fully.
TEST_F(EFFECTS, FlashAlphaFollowsItsStrength)
{
    const struct {
        uint8_t alpha;
        int16_t fade;
        int frame;
        int want;
    } cases[] = {
        {255, 0, 0, 255}, {200, 0, 3, 200}, {0, 0, 0, 0},      {1, 0, 0, 1},
        {255, 5, 1, 51},  {100, 5, 2, 40},  {255, 5, 5, 255},  {255, 5, 19, 0}, {255, 5, 0, 0},
    };
    for (const auto &c : cases) {
        SEFCLOAD r = layer(0, 0, 20);
        r.efcc.set16(48, -1);          // the whole layer
        r.efcc.set16(50, c.fade);
        r.efcc.set32(44, 0x00FF00);
        r.efcc.set8(52, c.alpha);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        for (int f = 0; f < c.frame; f++)
            e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_NE(recorder.find(EFCCALL::FILL), nullptr) << int(c.alpha) << " " << c.frame;
        EXPECT_EQ(recorder.find(EFCCALL::FILL)->alpha, c.want) << int(c.alpha) << " " << c.fade << " " << c.frame;
    }
}

// Each layer that loads its record records the effect as seen: the main record and the records
// of its sub-layers, not a sub-layer entry without a record.
TEST_F(EFFECTS, LoadedLayersAreRecordedAsSeen)
{
    const int types = gamedb.datatypes.count();
    SDTPINFO *type = gamedb.datatypes.atgrow(26);
    const int16_t kept = type->dictslot;
    type->dictslot = 6;
    records[3] = layer(3, 0, 2);
    records[5] = layer(3, 0, 2);
    addsub(records[3], 5, 0, 0, 0);
    addsub(records[3], -1, 0, 0, 0);
    records[4] = layer(3, 0, 2);
    CEFFECT e(SEFCREF{3, 1}, 0);
    EXPECT_TRUE(gamestate.inzuk(26, 3));
    EXPECT_TRUE(gamestate.inzuk(26, 5));
    EXPECT_FALSE(gamestate.inzuk(26, 4));
    type->dictslot = kept;
    gamedb.datatypes.resize(types);
}

// What each drawing kind hands the canvas for one frame over one element.
TEST_F(EFFECTS, VertexCountsPerDrawingKind)
{
    struct ROW {
        const char *name;
        int kind, mode;
        std::vector<std::pair<int, int>> params; // (index, value)
        EFCCALL::KIND call;
        size_t calls;
        int vertices; // of the one list drawn, -1 when not a list
    };
    const std::vector<ROW> rows = {
        {"mosaic", 2, 0, {{3, 2}}, EFCCALL::COPY, 1, -1},
        {"inversion", 3, 0, {}, EFCCALL::NEGATE, 1, -1},
        // A vertical chain of 5 points (step 5 over 20 rows) per colour: 1 + 3 x 2 + 1 each.
        {"chain along y", 4, 0, {{3, 5}, {6, 20}, {7, 20}}, EFCCALL::LINES, 1, 16},
        // 5 points in an ellipse per colour.
        {"chain in an ellipse", 4, 8, {{3, 5}, {6, 20}, {7, 20}}, EFCCALL::LINES, 1, 16},
        {"chain in a rectangle", 4, 9, {{3, 4}, {6, 20}, {7, 20}}, EFCCALL::LINES, 1, 12},
        // A line chain in steps of 0 would never end: it draws nothing.
        {"chain along y in steps of 0", 4, 0, {{3, 0}, {6, 20}, {7, 20}}, EFCCALL::LINES, 0, -1},
        {"scattered lines", 5, 0, {{3, 3}, {6, 10}}, EFCCALL::LINES, 1, 6},
        // Core 4 wide and two graded edges each side: 5 rectangles.
        {"band", 5, 4, {{3, 4}, {4, 2}}, EFCCALL::TRIANGLES, 1, 30},
        // Rings 4 apart: radii 4 and 1, 5 (the second pass one larger): 17, 5 and 21 points.
        {"rings", 6, 0, {{3, 2}, {4, 4}}, EFCCALL::LINES, 1, 32 + 8 + 40},
        // Rings 1 apart: radii 1, then 1 and 2; one ring 4 apart: radius 1 of the second pass.
        {"rings 1 apart", 6, 0, {{3, 2}, {4, 1}}, EFCCALL::LINES, 1, 8 + 8 + 16},
        {"one ring", 6, 0, {{3, 1}, {4, 4}}, EFCCALL::LINES, 1, 8},
        // No spacing or no rings: nothing is drawn.
        {"rings 0 apart", 6, 0, {{3, 2}, {4, 0}}, EFCCALL::LINES, 0, -1},
        {"no rings", 6, 0, {{3, 0}, {4, 4}}, EFCCALL::LINES, 0, -1},
    };
    for (const ROW &row : rows) {
        SEFCLOAD r = layer(row.kind, row.mode, 10);
        for (auto [i, v] : row.params)
            r.efcc.set16(size_t(16 + 2 * i), v);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        recorder.calls.clear();
        e.draw(0, 0, style);
        EXPECT_EQ(recorder.calls.size(), row.calls) << row.name;
        EXPECT_EQ(recorder.count(row.call), row.calls) << row.name;
        if (row.vertices >= 0 && !recorder.calls.empty()) {
            EXPECT_EQ(recorder.calls[0].vertices, row.vertices) << row.name;
        }
    }
}

TEST_F(EFFECTS, RingsPastTheVertexLimitComputeNoMorePoints)
{
    // 40 rings 100 apart: about 640,000 points, far more than one list holds.
    SEFCLOAD r = layer(6, 0, 10);
    r.efcc.set16(16 + 2 * 3, 40);
    r.efcc.set16(16 + 2 * 4, 100);
    records[1] = r;
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0] = target();
    recorder.calls.clear();
    e.draw(0, 0, style);
    ASSERT_EQ(recorder.count(EFCCALL::LINES), 1u);
    // The list is drawn full; at most the second copy of the last point found it so.
    EXPECT_EQ(recorder.calls[0].vertices, SVERTEXLIST::maxcount);
    EXPECT_LE(recorder.calls[0].dropped, 1);
}

// Where pictures land, which frame and direction they show, and how far the mosaic coarsens, over
// one element 40 x 40 at (200, 250). The picture has four frames of one time unit, its loop
// starting at frame 1; the layer advances one unit per frame.
TEST_F(EFFECTS, DrawingFollowsItsFormulas)
{
    struct ROW {
        const char *name;
        int kind, mode;
        std::vector<std::pair<int, int>> params; // (index, value)
        uint8_t side;                            // 1, or 255 facing left
        int frame;
        std::vector<EFCCALL> want; // pictures: a, b, n, direction; copies: rect, rect2
    };
    auto picture = [](int32_t x, int32_t y, int32_t n, int32_t d) {
        EFCCALL c;
        c.kind = EFCCALL::PICTURE;
        c.a = x;
        c.b = y;
        c.n = n;
        c.direction = d;
        return c;
    };
    auto copy = [](SRECT b, SRECT a) {
        EFCCALL c;
        c.kind = EFCCALL::COPY;
        c.rect = b;
        c.rect2 = a;
        return c;
    };
    const std::vector<ROW> rows = {
        {"frames before the loop", 1, 0, {}, 1, 3, {picture(200, 250, 3, 0)}},
        // Past the last frame the animation wraps to the loop start: 1 + (4 - 1) mod 3, 1 + 5 mod 3.
        {"wrap to the loop start", 1, 0, {}, 1, 4, {picture(200, 250, 1, 0)}},
        {"wrap further", 1, 0, {}, 1, 6, {picture(200, 250, 3, 0)}},
        {"facing left", 1, 0, {}, 255, 6, {picture(200, 250, 3, 24)}},
        // One particle of two copies, radius 30: at frame 0 its progress is 9 of a life of 10, so
        // A = 20 + 96 x (2 x (sinscaled(2) mod 360) - 359) / 720 + 2 x 9 x 0.5 + q x 180 degrees,
        // with sinscaled(2) = trunc((cos 2 + 1) x 1,000,000) = 583853, 293 mod 360: A = 59.27 and
        // 239.27; X = 200 + s x 30 cos A, Y = 250 - 30 sin A.
        {"burst", 1, 2, {{0, 20}, {1, 2}, {3, 1}, {4, 2}, {5, 30}, {7, 96}}, 1, 0,
         {picture(215, 224, 0, 0), picture(184, 275, 0, 0)}},
        {"burst facing left", 1, 2, {{0, 20}, {1, 2}, {3, 1}, {4, 2}, {5, 30}, {7, 96}}, 255, 0,
         {picture(184, 224, 0, 24), picture(215, 275, 0, 24)}},
        // A spread J = P6 (0 to 60) shortens the radius to sqrt(3600 - sinscaled(P3 x q + p) mod
        // (60 J + 1)) / 60 of P5: sinscaled(0) = 2000000 and sinscaled(1) = 1540302 leave 473 and
        // 540 mod 601, 1445 and 2675 mod 3601, so radii of 27.96 and 27.66, 23.21 and 15.21. A P6
        // past 60 spreads nothing.
        // With depth (mode 6, k = 3) the copy is drawn zoomed by z = (M + 3.2) / (t + 3.2) about
        // (screen left + 20, screen top + 20), half the element's own size in: the path's point
        // (230, 250) at radius 30, angle 0, lands at (116 + 114 x z x 0.8, 156 + 94 x z x 0.8);
        // z = 1 at frame 0 (t = M = 9), 12.2 / 9.2 at frame 3 (t = 6).
        {"burst with depth", 1, 6, {{3, 1}, {4, 1}, {5, 30}}, 1, 0, {picture(207, 231, 0, 0)}},
        {"burst with depth later", 1, 6, {{3, 1}, {4, 1}, {5, 30}}, 1, 3, {picture(236, 255, 3, 0)}},
        // With a speed P2 = 2 the radius is (P5 - |P2| x (t - k)) / 60 of 60: 30 - 2 x (9 - 3) = 18 at
        // frame 0, 30 - 2 x (6 - 3) = 24 at frame 3, so the path's point is (218, 250), then (224, 250).
        {"burst with depth and a speed", 1, 6, {{2, 2}, {3, 1}, {4, 1}, {5, 30}}, 1, 0, {picture(197, 231, 0, 0)}},
        {"burst with depth and a speed later", 1, 6, {{2, 2}, {3, 1}, {4, 1}, {5, 30}}, 1, 3,
         {picture(230, 255, 3, 0)}},
        // A negative speed keeps the age as the progress (t = 3 at frame 3): radius 30 - 2 x 3 = 24.
        {"burst inward", 1, 2, {{2, -2}, {3, 1}, {4, 1}, {5, 30}}, 1, 3, {picture(224, 250, 3, 0)}},
        {"burst with a spread", 1, 2, {{0, 20}, {1, 2}, {3, 1}, {4, 2}, {5, 30}, {6, 10}, {7, 96}}, 1, 0,
         {picture(214, 225, 0, 0), picture(185, 273, 0, 0)}},
        {"burst with the widest spread", 1, 2, {{0, 20}, {1, 2}, {3, 1}, {4, 2}, {5, 30}, {6, 60}, {7, 96}}, 1, 0,
         {picture(211, 230, 0, 0), picture(192, 263, 0, 0)}},
        {"burst with a spread past 60", 1, 2, {{0, 20}, {1, 2}, {3, 1}, {4, 2}, {5, 30}, {6, 61}, {7, 96}}, 1, 0,
         {picture(215, 224, 0, 0), picture(184, 275, 0, 0)}},
        // A stream along 0 degrees, no width: at frame 0, t = M = 9, so copy q lies at
        // D = (60 - sinscaled(q) mod (J + 1)) / 60 x 7 x (9 / 2 - 9) from the centre. With J = 10,
        // sinscaled(0) = 2000000 and sinscaled(1) = 1540302 leave 2 and 5 mod 11: D = -33.83 and
        // -32.08.
        {"stream with a spread", 1, 3, {{2, 7}, {3, 1}, {4, 2}, {6, 10}}, 1, 0,
         {picture(166, 250, 0, 0), picture(167, 250, 0, 0)}},
        // h = 5, k = 1 x 32 / 5 + 1 = 7, n = 10 x 7 = 70: each edge moves to c + ((v - c) x 60 + 69) / 70,
        // truncated: -20 gives -1131 / 70 = -16, 20 gives 1269 / 70 = 18.
        {"mosaic at the start", 2, 0, {{3, 10}}, 1, 0, {copy(SRECT{180, 230, 220, 270}, SRECT{184, 234, 218, 268})}},
        // Mid-layer: k = 6 x 32 / 5 + 1 = 39, n = 390: -811 / 390 = -2, 1589 / 390 = 4.
        {"mosaic mid-layer", 2, 0, {{3, 10}}, 1, 5, {copy(SRECT{180, 230, 220, 270}, SRECT{198, 248, 204, 254})}},
        // n = 60 (P3 = 3 at frame 2: k = 3 x 32 / 5 + 1 = 20): -20 gives (-1200 + 59) / 60 = -19,
        // 20 gives (1200 + 59) / 60 = 20, so only the left and top edges move, one pixel in.
        {"mosaic of sixty", 2, 0, {{3, 3}}, 1, 2, {copy(SRECT{180, 230, 220, 270}, SRECT{181, 231, 220, 270})}},
    };
    SPICTURE p = oneframe({.width = 8, .height = 8, .duration = 1});
    p.framesperdir = 4;
    p.frames.resize(4, p.frames[0]);
    p.loopstart = 1;
    piccategories[PIC_EFFECT].setpictures({p});
    for (const ROW &row : rows) {
        SEFCLOAD r = layer(row.kind, row.mode, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        for (auto [i, v] : row.params)
            r.efcc.set16(size_t(16 + 2 * i), v);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        e.targets[0].elements[0].side = row.side;
        for (int f = 0; f < row.frame; f++)
            e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.calls.size(), row.want.size()) << row.name;
        for (size_t k = 0; k < row.want.size(); k++) {
            const EFCCALL &got = recorder.calls[k], &want = row.want[k];
            EXPECT_EQ(got.kind, want.kind) << row.name;
            if (want.kind == EFCCALL::PICTURE) {
                EXPECT_EQ(got.a, want.a) << row.name << " " << k;
                EXPECT_EQ(got.b, want.b) << row.name << " " << k;
                EXPECT_EQ(got.n, want.n) << row.name << " " << k;
                EXPECT_EQ(got.direction, want.direction) << row.name << " " << k;
            } else {
                EXPECT_EQ(got.rect, want.rect) << row.name;
                EXPECT_EQ(got.rect2, want.rect2) << row.name;
            }
        }
    }
    // The frame number S x f / D stops at 127 once past 126 (frame 1, D = 1): 125 and 126 wrap
    // to 1 + 124 mod 3 and 1 + 125 mod 3, 127 and anything larger to 1 + 126 mod 3.
    const struct {
        int16_t speed;
        int32_t n;
    } speeds[] = {{125, 2}, {126, 3}, {127, 1}, {128, 1}, {200, 1}};
    for (const auto &c : speeds) {
        records[1] = layer(1, 0, 10);
        records[1].efcc.set16(0, 0);
        records[1].efcc.set16(2, c.speed);
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.calls.size(), 1u) << c.speed;
        EXPECT_EQ(recorder.calls[0].n, c.n) << c.speed;
    }
    // A picture without frames per direction counts in 256ths: speed -256 gives frame -1 at layer
    // frame 1 and -2 at frame 2, -511 frame trunc(-1.996) = -1 at frame 1; below its (no) frames,
    // so drawn as they come.
    const struct {
        int16_t speed;
        int f, n;
    } bareframes[] = {{-256, 1, -1}, {-256, 2, -2}, {-511, 1, -1}};
    for (auto [speed, f, n] : bareframes) {
        SPICTURE bare;
        bare.directions = 1;
        piccategories[PIC_EFFECT].setpictures({bare});
        records[1] = layer(1, 0, 10);
        records[1].efcc.set16(0, 0);
        records[1].efcc.set16(2, speed);
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        for (int k = 0; k < f; k++)
            e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.calls.size(), 1u) << speed << " " << f;
        EXPECT_EQ(recorder.calls[0].n, n) << speed << " " << f;
    }
    // A loop start at or past the last frame: nothing once the frames have run out.
    p.loopstart = 4;
    piccategories[PIC_EFFECT].setpictures({p});
    records[1] = layer(1, 0, 10);
    records[1].efcc.set16(0, 0);
    records[1].efcc.set16(2, 1);
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0] = target();
    EXPECT_EQ(picturesperframe(e, 6), (std::vector<size_t>{1, 1, 1, 1, 0, 0}));
}

// A picture of one frame per direction counts in that frame's own time: a frame of 4 units at a
// speed of 8 is past at layer frame 1 (frame number 2), and with the loop starting at frame 1 there
// is nothing left to draw.
TEST_F(EFFECTS, ASingleFrameCountsInItsOwnTime)
{
    SPICTURE p = oneframe({.width = 8, .height = 8, .duration = 4});
    p.loopstart = 1;
    piccategories[PIC_EFFECT].setpictures({p});
    records[1] = layer(1, 0, 10);
    records[1].efcc.set16(0, 0);
    records[1].efcc.set16(2, 8);
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0] = target();
    EXPECT_EQ(picturesperframe(e, 3), (std::vector<size_t>{1, 0, 0}));
}

TEST_F(EFFECTS, PictureScatterDrawsItsCopies)
{
    SPICTURE p;
    p.directions = 1;
    p.framesperdir = 2;
    SPICTUREFRAME fr;
    fr.width = 8;
    fr.height = 8;
    fr.duration = 4;
    p.frames = {fr, fr};
    piccategories[PIC_EFFECT].setpictures({p});
    for (int mode : {1, 2, 3, 4, 6}) {
        SEFCLOAD r = layer(1, mode, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        r.efcc.set16(16 + 2 * 3, 4); // P3: copies or particles
        r.efcc.set16(16 + 2 * 4, 2); // P4: epoch or copies per particle
        r.efcc.set16(16 + 2 * 5, 30);
        r.efcc.set16(16 + 2 * 2, 1);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        for (int f = 0; f < 9; f++)
            e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        EXPECT_GT(recorder.count(EFCCALL::PICTURE), 0u) << mode;
        if (mode == 1 || mode == 4) {
            EXPECT_EQ(recorder.count(EFCCALL::PICTURE), 4u) << mode;
        }
    }
}

// The kinds that spread over the element take its width and height as at least 32 each: an
// element 0, 20 or 31 wide (or high) draws as one 32 wide (or high). One pixel more draws
// otherwise where the kind takes the whole size, two more where it takes half of it; 0 where the
// kind does not take that side.
TEST_F(EFFECTS, SmallElementsSpreadAsThirtyTwoSquare)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    struct ROW {
        const char *name;
        int kind, mode;
        std::vector<std::pair<int, int>> params; // (index, value)
        int32_t widerw, widerh;                  // the first width and height that draw otherwise
    };
    const std::vector<ROW> rows = {
        {"scatter in the rectangle", 1, 1, {{3, 4}}, 33, 33},
        // P7 < 0: the stream is as wide as the element's ellipse across its direction.
        {"stream across", 1, 3, {{0, 90}, {3, 1}, {4, 2}, {7, -1}}, 33, 0},
        {"stream down", 1, 3, {{0, 0}, {3, 1}, {4, 2}, {7, -1}}, 0, 33},
        {"drift in the element's box", 1, 4, {{2, 1}, {3, 3}}, 33, 33},
        {"mosaic", 2, 0, {{3, 10}}, 34, 34},
        {"inversion", 3, 0, {}, 34, 34},
        // P6, P7 = -60: the chain spans the whole width and height, one point a pixel, and
        // scatters across the other.
        {"chain along y", 4, 0, {{3, 1}, {6, -60}, {7, -60}}, 33, 34},
        {"chain along x", 4, 4, {{3, 1}, {6, -60}, {7, -60}}, 34, 33},
        {"chain in an ellipse", 4, 8, {{3, 5}, {6, -60}, {7, -60}}, 33, 33},
        {"chain in a rectangle", 4, 9, {{3, 5}, {6, -60}, {7, -60}}, 33, 33},
    };
    auto drawn = [&](const ROW &row, int32_t width, int32_t height) {
        SEFCLOAD r = layer(row.kind, row.mode, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        for (auto [i, v] : row.params)
            r.efcc.set16(size_t(16 + 2 * i), v);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        e.targets[0].elements[0].rect.width = width;
        e.targets[0].elements[0].rect.height = height;
        recorder.calls.clear();
        e.draw(0, 0, style);
        std::vector<std::tuple<int, int, SRECT, SRECT, int32_t, int32_t, std::vector<std::pair<float, float>>>> out;
        for (const EFCCALL &c : recorder.calls) {
            std::vector<std::pair<float, float>> points;
            for (const omra::GLVERTEX &p : c.points)
                points.emplace_back(p.x, p.y);
            out.emplace_back(int(c.kind), c.vertices, c.rect, c.rect2, c.a, c.b, points);
        }
        return out;
    };
    for (const ROW &row : rows) {
        const auto square = drawn(row, 32, 32);
        ASSERT_FALSE(square.empty()) << row.name;
        for (int32_t size : {0, 20, 31}) {
            EXPECT_EQ(drawn(row, size, 32), square) << row.name << " " << size << " wide";
            EXPECT_EQ(drawn(row, 32, size), square) << row.name << " " << size << " high";
        }
        if (row.widerw) {
            EXPECT_NE(drawn(row, row.widerw, 32), square) << row.name;
        }
        if (row.widerh) {
            EXPECT_NE(drawn(row, 32, row.widerh), square) << row.name;
        }
    }
}

// With placement bit 1 a particle leaves its own path for the area: at frame 0 (t = M) it sits
// on the area's centre, at frame 3 (t = 6 of M = 9) a third of the way from it. Both the element
// and the area are in view coordinates: element (200, 250) and area (100, 150), seen from
// (20, 10). Radius 30 at angle 0: the path's point is (180 + 30, 240).
TEST_F(EFFECTS, ParticlesConvergeOnTheAreaSeenFromTheView)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    SEFCLOAD r = layer(1, 2, 10);
    r.efcc.set16(0, 0);
    r.efcc.set16(2, 1);
    r.efcc.set8(6, 0x02);
    r.efcc.set16(16 + 2 * 3, 1);
    r.efcc.set16(16 + 2 * 4, 1);
    r.efcc.set16(16 + 2 * 5, 30);
    records[1] = r;
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0] = target();
    e.targets[0].area = SEFCRECT{100, 150, 40, 40};
    const struct {
        int frame;
        int32_t x, y;
    } rows[] = {{0, 80, 140}, {3, (210 * 3 + 80 * 6) / 9, (240 * 3 + 140 * 6) / 9}};
    int at = 0;
    for (const auto &row : rows) {
        for (; at < row.frame; at++)
            e.step();
        recorder.calls.clear();
        e.draw(20, 10, style);
        ASSERT_EQ(recorder.count(EFCCALL::PICTURE), 1u) << row.frame;
        EXPECT_EQ(recorder.calls[0].a, row.x) << row.frame;
        EXPECT_EQ(recorder.calls[0].b, row.y) << row.frame;
    }
}

// A burst particle's progress u turns its angle by P1 x u / 2 degrees. It is the particle's own t,
// or with placement bit 3 the layer's frames left, L - f - 1, when P2 >= 0 and the frame f when
// P2 < 0. Life 5 (P8) in a layer of 10, P1 = 20, radius P5 = 30 shrinking by |P2| x t, frame 2:
// age 2, M = 4, t = 2 (M - 2 when P2 >= 0, 2 itself when P2 < 0).
TEST_F(EFFECTS, PlacementBitThreeTakesTheBurstsProgressFromTheLayersFrames)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    const struct {
        uint8_t placement;
        int16_t p2;
        int32_t x, y;
    } rows[] = {
        // u = 7: A = 70 degrees, R = 30: (200 + 30 cos 70, 250 - 30 sin 70).
        {0x08, 0, 210, 221},
        // Without the bit u = t = 2: A = 20 degrees.
        {0x00, 0, 228, 239},
        // P2 = 1: u = 7, R = 30 - 2 = 28.
        {0x08, 1, 209, 223},
        // P2 = -1: u = f = 2, R = 28.
        {0x08, -1, 226, 240},
    };
    for (const auto &row : rows) {
        SEFCLOAD r = layer(1, 2, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        r.efcc.set8(6, row.placement);
        r.efcc.set16(16 + 2 * 1, 20);
        r.efcc.set16(16 + 2 * 2, row.p2);
        r.efcc.set16(16 + 2 * 3, 1);
        r.efcc.set16(16 + 2 * 4, 1);
        r.efcc.set16(16 + 2 * 5, 30);
        r.efcc.set16(16 + 2 * 8, 5);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        e.step();
        e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.count(EFCCALL::PICTURE), 1u) << int(row.placement) << " " << row.p2;
        EXPECT_EQ(recorder.calls[0].a, row.x) << int(row.placement) << " " << row.p2;
        EXPECT_EQ(recorder.calls[0].b, row.y) << int(row.placement) << " " << row.p2;
    }
}

// A burst particle's span M = max(life - 1 - P9, 0): with P2 = 2 >= 0 a newly emitted particle
// (age 0) sits at t = M, at radius P5 - 2 x M from the element's centre (200, 250), angle 0.
TEST_F(EFFECTS, BurstSpanIsShortenedByItsLastParameter)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 4})});
    const struct {
        int P9, x;
    } rows[] = {{0, 200 + 100 - 2 * 9}, {4, 200 + 100 - 2 * 5}, {9, 300}, {20, 300}};
    for (const auto &row : rows) {
        SEFCLOAD r = layer(1, 2, 10); // life 10: the layer's length
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        r.efcc.set16(16 + 2 * 2, 2);   // P2
        r.efcc.set16(16 + 2 * 3, 1);   // P3: one particle
        r.efcc.set16(16 + 2 * 4, 1);   // P4: one copy
        r.efcc.set16(16 + 2 * 5, 100); // P5: radius
        r.efcc.set16(16 + 2 * 9, row.P9);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.count(EFCCALL::PICTURE), 1u) << row.P9;
        EXPECT_EQ(recorder.calls.front().a, row.x) << row.P9;
        EXPECT_EQ(recorder.calls.front().b, 250) << row.P9;
    }
}

TEST_F(EFFECTS, ParticlesPastTheCopyLimitAreNotComputed)
{
    // Particle life 1 (P8): every particle shows in every frame, each as P4 copies. Radius P5 =
    // 100 and no scatter (P6 = 0): copy q of every particle sits at q x 360 / P4 degrees.
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 4})});
    struct ROW {
        int mode, P3, P4;
        size_t copies;
    };
    // Every copy is drawn (P3 x P4) up to the guard of 65536 copies over one element.
    const ROW rows[] = {{2, 100, 100, 10000}, {3, 100, 100, 10000}, {6, 100, 100, 10000},
                        {2, 1, 20000, 20000}, {2, 50, 100, 5000},   {2, 300, 300, 65536},
                        // 13107 particles of 5 copies are 65535: one copy of the next one is left.
                        {2, 13108, 5, 65536}};
    for (const ROW &row : rows) {
        SEFCLOAD r = layer(1, row.mode, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        r.efcc.set16(16 + 2 * 3, row.P3);
        r.efcc.set16(16 + 2 * 4, row.P4);
        r.efcc.set16(16 + 2 * 5, 100);
        r.efcc.set16(16 + 2 * 8, 1);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        recorder.calls.clear();
        e.draw(0, 0, style);
        EXPECT_EQ(recorder.count(EFCCALL::PICTURE), row.copies) << row.mode << " " << row.P3 << "x" << row.P4;
        if (row.mode == 2 && row.P3 == 300) {
            // The copies drawn are the first ones: copy 0 of particle 0 at 0 degrees, ...
            EXPECT_EQ(recorder.calls.front().a, 300);
            EXPECT_EQ(recorder.calls.front().b, 250);
            // ... the last copy 135 of particle 218 (65535 = 218 x 300 + 135) at 162 degrees:
            // 200 + 100 cos 162 = 104.9, 250 - 100 sin 162 = 219.1.
            EXPECT_EQ(recorder.calls.back().a, 104);
            EXPECT_EQ(recorder.calls.back().b, 219);
        }
    }
}

namespace {

class TESTBATTLERS : public SEFCBATTLERS {
public:
    std::vector<std::unique_ptr<CBCHARA>> list;
    int count() const override { return int(list.size()); }
    const CBCHARA *battler(int i) const override { return list[size_t(i)].get(); }
    SEFCRECT picrect(int i) const override { return SEFCRECT{100 * i, 50, 20, 30}; }
    void add(uint8_t side, int16_t group)
    {
        auto b = std::make_unique<CBCHARA>();
        b->side = side;
        b->group = group;
        list.push_back(std::move(b));
    }
    // Two party battlers of group 0; enemies 2 and 3 of group 1, enemy 4 of group 2.
    void addtwosides()
    {
        add(0, 0);
        add(0, 0);
        add(1, 1);
        add(1, 1);
        add(1, 2);
    }
};

class TESTCHARAS : public SEFCCHARAS {
public:
    std::vector<int> shown; // -1 no character, 0 hidden, 1 visible
    int count() const override { return int(shown.size()); }
    bool exists(int i) const override { return shown[size_t(i)] >= 0; }
    bool visible(int i) const override { return shown[size_t(i)] > 0; }
    SEFCRECT picturepos(int i) const override { return SEFCRECT{10 * i, 20 * i, 32, 48}; }
};

} // namespace

TEST_F(EFFECTS, BattleFormElementsByMode)
{
    records[1] = layer(3, 0, 4);
    TESTBATTLERS B;
    B.addtwosides();
    // Party battler 0 hits enemy 2 and then nobody.
    SINDEXCOMBI S{2, -1}, T{0, 0};
    CEFFECT single(SEFCREF{1, 2}, B, S, T, 0, 1, 1);
    ASSERT_EQ(single.targets.size(), 2u);
    ASSERT_EQ(single.targets[0].elements.size(), 1u);
    EXPECT_EQ(single.targets[0].elements[0].rect, (SEFCRECT{200, 50, 20, 30}));
    EXPECT_EQ(single.targets[0].elements[0].side, 1);
    EXPECT_EQ(single.targets[0].area, (SEFCRECT{0, 50, 20, 30}));
    EXPECT_TRUE(single.targets[1].elements.empty());
    // Mode 3: every battler on the other side than the caster, any group.
    CEFFECT group(SEFCREF{1, 1}, B, S, T, 3, 1, 1);
    ASSERT_EQ(group.targets[0].elements.size(), 3u);
    EXPECT_EQ(group.targets[0].elements[1].rect.x, 300);
    EXPECT_EQ(group.targets[0].area, (SEFCRECT{0, 50, 20, 30}));
    // Mode 1: the group of the element battler only.
    CEFFECT one(SEFCREF{1, 1}, B, S, T, 1, 1, 1);
    EXPECT_EQ(one.targets[0].elements.size(), 2u);
    // Mode 7: any side and group.
    CEFFECT all(SEFCREF{1, 1}, B, SINDEXCOMBI{0}, SINDEXCOMBI{0}, 7, 1, 1);
    EXPECT_EQ(all.targets[0].elements.size(), 5u);
    EXPECT_EQ(all.targets[0].elements[0].side, 255);
    // An area battler outside the list: the screen.
    CEFFECT screen(SEFCREF{1, 1}, B, SINDEXCOMBI{3}, SINDEXCOMBI{9}, 3, 1, 1);
    EXPECT_EQ(screen.targets[0].area, screenefcrect());
    EXPECT_EQ(screen.targets[0].elements.size(), 5u);
}

TEST_F(EFFECTS, FieldFormLeavesOutHiddenAndMissingCharacters)
{
    records[1] = layer(3, 0, 4);
    TESTCHARAS C;
    C.shown = {1, 0, -1, 1};
    CEFFECT e(1, C, SINDEXCOMBI{0, 1, 2, 3, 7, -1}, 3, 255, 0);
    ASSERT_EQ(e.targets.size(), 1u);
    ASSERT_EQ(e.targets[0].elements.size(), 2u);
    EXPECT_EQ(e.targets[0].elements[1].rect, (SEFCRECT{30, 60, 32, 48}));
    EXPECT_EQ(e.targets[0].elements[1].side, 255);
    EXPECT_EQ(e.targets[0].area, (SEFCRECT{30, 60, 32, 48}));
    EXPECT_FALSE(e.busy());
    CEFFECT nowhere(1, C, SINDEXCOMBI{0}, 2, 1, 0);
    EXPECT_EQ(nowhere.targets[0].area, screenefcrect());
}

// The area character of the field form: any valid index with a character, the first one
// included; an index past the list, a negative one or one without a character leaves the screen.
// Listed characters past the list's end add nothing.
TEST_F(EFFECTS, FieldFormAreaIsTheCharacterAtItsIndex)
{
    records[1] = layer(3, 0, 4);
    TESTCHARAS C;
    C.shown = {1, 0, -1, 1};
    const struct {
        int32_t a;
        SEFCRECT area;
    } cases[] = {
        {0, SEFCRECT{0, 0, 32, 48}},  {1, SEFCRECT{10, 20, 32, 48}}, {3, SEFCRECT{30, 60, 32, 48}},
        {2, screenefcrect()},         {4, screenefcrect()},          {-1, screenefcrect()},
    };
    for (auto c : cases) {
        CEFFECT e(1, C, SINDEXCOMBI{3, 4}, c.a, 1, 0);
        EXPECT_EQ(e.targets[0].area, c.area) << c.a;
        ASSERT_EQ(e.targets[0].elements.size(), 1u) << c.a;
        EXPECT_EQ(e.targets[0].elements[0].rect, (SEFCRECT{30, 60, 32, 48})) << c.a;
    }
}

// Every mode of the battle form, party battler 0 striking enemy 2 (group 1) and enemy 2 over its
// own side: mode & 7 = 0 is the element battler alone; bit 0 keeps the area battler's side (the
// other sides when the two differ) and the element battler's group, bit 1 any group, bit 2 any
// side and group. Bits above 7 play no part.
TEST_F(EFFECTS, BattleFormEveryMode)
{
    records[1] = layer(3, 0, 4);
    TESTBATTLERS B;
    B.addtwosides();
    const struct {
        uint8_t mode;
        int16_t area;
        std::vector<int32_t> xs;
    } cases[] = {
        {0, 0, {200}},
        {1, 0, {200, 300}},
        {2, 0, {200, 300, 400}},
        {3, 0, {200, 300, 400}},
        {4, 0, {0, 100, 200, 300, 400}},
        {5, 0, {0, 100, 200, 300, 400}},
        {6, 0, {0, 100, 200, 300, 400}},
        {7, 0, {0, 100, 200, 300, 400}},
        {8, 0, {200}},
        {9, 0, {200, 300}},
        {1, 2, {200, 300}},
        {2, 2, {200, 300, 400}},
        {4, 2, {0, 100, 200, 300, 400}},
    };
    for (const auto &c : cases) {
        CEFFECT e(SEFCREF{1, 1}, B, SINDEXCOMBI{2}, SINDEXCOMBI{c.area}, c.mode, 1, 1);
        std::vector<int32_t> xs;
        for (const SEFCELEMENT &el : e.targets[0].elements)
            xs.push_back(el.rect.x);
        EXPECT_EQ(xs, c.xs) << int(c.mode) << " " << c.area;
        EXPECT_EQ(e.targets[0].area, (SEFCRECT{100 * c.area, 50, 20, 30})) << int(c.mode) << " " << c.area;
    }
}

TEST_F(EFFECTS, BusyEffectHoldsTheScene)
{
    records[1] = layer(0, 0, 2);
    SOBJARRAY list;
    list.add(new CEFFECT(SEFCREF{1, 1}, 1));
    EXPECT_TRUE(list.busy());
    list.stepall();
    EXPECT_TRUE(list.busy());
    list.stepall();
    EXPECT_FALSE(list.busy());
    EXPECT_EQ(list.count(), 0);
}

// The effect records as the converter writes them from definitions.
TEST(EFFECTRECORDS, LayersFromConvertedDefinitions)
{
    std::string effects = "efslash,斬撃,,,bmp,nrm,pslash,0,1,24,,,,hit,0,0,,斬撃\n"
                          "effire,炎,,,bmp,nrm,pfire,0,1,24,,,,fire,0,0,,炎\n"
                          "efheal,回復,,,bmp,nrm,pheal,0,1,24,,,,heal,0,0,,回復\n"
                          "efcombo,組,,,none,20,,,(efslash(10,-5,3),effire(0,0,l)),heal,2,5,,組\n";
    FIXTUREGAME game({{"t_info/effect.txt", effects}});
    ASSERT_TRUE(game.convert()) << game.reporttext();
    soundqueue = SINDEXCOMBI();
    CEFFECT e(SEFCREF{3, 2}, 1);
    EXPECT_EQ(e.length(), 20);
    EXPECT_EQ(e.kind(), 0);
    ASSERT_EQ(e.sublayers.size(), 2u);
    EXPECT_EQ(e.subeffects[0].effect, 0);
    EXPECT_EQ(e.subeffects[0].start, 10); // x offset
    EXPECT_EQ(e.subeffects[0].end, -5);   // y offset
    EXPECT_EQ(e.subeffects[0].layer, 3);  // start frame
    EXPECT_EQ(e.subeffects[1].layer, 20); // "l": the main layer's length
    EXPECT_EQ(e.sublayers[0].kind(), 1);
    EXPECT_EQ(e.sublayers[0].length(), 24);
    EXPECT_EQ(e.sublayers[1].getname(), SSTR("炎"));
    // Each target runs until the last sub-layer ends: frame 20 + 24.
    std::vector<int> heal;
    int steps = 0;
    int16_t healid = e.sound() & 0x7FFF;
    while (e.step()) {
        if (soundqueue.contains(healid))
            heal.push_back(steps);
        soundqueue = SINDEXCOMBI();
        steps++;
    }
    EXPECT_EQ(steps, 2 * 44 - 1);
    EXPECT_EQ(heal, (std::vector<int>{0, 5, 10, 44, 49, 54}));
}

TEST_F(EFFECTS, TilesCoverTheScreenByTheirBits)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 16, .height = 10, .duration = 10})});
    // Element at (200, 250): X0 = 192, Y0 = 245 at frame 0; the first column 192 rem 16 = 0,
    // the first row 245 rem 10 = 5, less 10: -5.
    struct ROW {
        int bits;
        size_t frames;
    };
    for (ROW row : {ROW{0, 1}, ROW{1, (416 + 15) / 16}, ROW{2, (376 + 5 + 9) / 10}, ROW{3, 26 * 39}}) {
        SEFCLOAD r = tilelayer();
        r.efcc.set16(16 + 2 * 5, row.bits);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        recorder.calls.clear();
        e.draw(0, 0, style);
        EXPECT_EQ(recorder.count(EFCCALL::FRAME), row.frames) << row.bits;
        if (row.bits == 0) {
            ASSERT_EQ(recorder.calls.size(), 1u);
            EXPECT_EQ(recorder.calls[0].a, 192 + 8);
            EXPECT_EQ(recorder.calls[0].b, 245 + 5);
            EXPECT_EQ(recorder.calls[0].alpha, 255);
        }
    }
}

// Tiles of one pixel over the whole screen would be 416 x 376 draws: the first 65536, column by
// column, are drawn.
TEST_F(EFFECTS, TilesPastTheCopyLimitAreNotDrawn)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 1, .height = 1, .duration = 10})});
    SEFCLOAD r = tilelayer();
    r.efcc.set16(16 + 2 * 5, 3);
    records[1] = r;
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0] = target();
    recorder.calls.clear();
    e.draw(0, 0, style);
    ASSERT_EQ(recorder.count(EFCCALL::FRAME), size_t(CEFFECT_SUB::maxcopies));
    EXPECT_EQ(recorder.calls.front().a, 0);
    EXPECT_EQ(recorder.calls.front().b, 0);
    // 65535 = 174 x 376 + 111: column 174, row 111.
    EXPECT_EQ(recorder.calls.back().a, 174);
    EXPECT_EQ(recorder.calls.back().b, 111);
}

TEST_F(EFFECTS, DriftStaysInItsBox)
{
    driftlayer(3, 5);
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0] = target();
    for (int f = 0; f < 30; f++) {
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.count(EFCCALL::PICTURE), 5u);
        for (const EFCCALL &c : recorder.calls) {
            EXPECT_GE(c.a, 200 - 19);
            EXPECT_LT(c.a, 200 + 19);
            EXPECT_GE(c.b, 250 - 14);
            EXPECT_LT(c.b, 250 + 14);
        }
        e.step();
    }
}

// One copy drifting from the element at (200, 250) with speed P2 = 30 in a box of P6 = 30 by
// P7 = 20 (the 8 x 8 picture added: 38 by 28). Copy 0: v = (1 + (sinscaled(0) mod 31) / 60) x 30
// = 32 with sinscaled(0) = 2000000; A = 20 x (2 x (sinscaled(1) mod 360) - 359) / 720 = 2.36
// degrees with sinscaled(1) = 1540302 (222 mod 360). At frame 10, r = 320: x = posmod(1540302 +
// trunc(320 cos A), 38) = 25 and y = posmod(1540302 - trunc(320 sin A), 28) = 9, so the copy is at
// (200 - 19 + 25, 250 - 14 + 9).
TEST_F(EFFECTS, ADriftingCopyTakesItsSpreadAngle)
{
    driftlayer(30, 1);
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0] = target();
    for (int f = 0; f < 10; f++)
        e.step();
    recorder.calls.clear();
    e.draw(0, 0, style);
    ASSERT_EQ(recorder.count(EFCCALL::PICTURE), 1u);
    EXPECT_EQ(recorder.calls[0].a, 206);
    EXPECT_EQ(recorder.calls[0].b, 245);
}

// A jagged line of kind 4 (modes 0 to 7) over the element at (200, 250), P3 = 10 apart, 20 wide
// and high: bit 2 runs it along x, else along y; bit 0 starts it at 0 and bit 1 ends it at the
// screen's right or bottom edge (416, 376), each bit standing for the other end when the side
// is -1 along x. Points at either end go in once, the others twice, in each of the two colours.
TEST_F(EFFECTS, JaggedLinesRunToTheEdgesTheirModeBitsName)
{
    const struct {
        int mode;
        uint8_t side;
        int vertices;
    } cases[] = {
        {0, 1, 2 * 4},   // y 240 .. 260
        {1, 1, 2 * 52},  // y 0 .. 260
        {2, 1, 2 * 27},  // y 240 .. 370, short of 376
        {3, 1, 2 * 75},  // y 0 .. 370
        {1, 255, 2 * 52},
        {2, 255, 2 * 27},
        {4, 1, 2 * 4},   // x 190 .. 210
        {5, 1, 2 * 42},  // x 0 .. 210
        {6, 1, 2 * 45},  // x 190 .. 410, short of 416
        {7, 1, 2 * 83},  // x 0 .. 410
        {4, 255, 2 * 4},
        {5, 255, 2 * 45}, // x 190 .. 410
        {6, 255, 2 * 42}, // x 0 .. 210
        {7, 255, 2 * 83},
    };
    for (auto c : cases) {
        SEFCLOAD r = layer(4, c.mode, 10);
        r.efcc.set16(16 + 2 * 3, 10);
        r.efcc.set16(16 + 2 * 6, 20);
        r.efcc.set16(16 + 2 * 7, 20);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        e.targets[0].elements[0].side = c.side;
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.count(EFCCALL::LINES), 1u) << c.mode << " " << int(c.side);
        EXPECT_EQ(recorder.calls[0].vertices, c.vertices) << c.mode << " " << int(c.side);
    }
}

// Where the points of a chain (kind 4) land, over one element 40 x 40 at (200, 250) at frame 0,
// with the spans Wk = P6 = 20 and Hk = P7 = 30 (a P6 of -30 spans 30 / 60 of the element's 40, a
// P7 of 0 a single pixel). With v(q) = sinscaled(q x 0.7 + 10 + g x 0.9) in pass g:
// - along y (mode 0): q = 235, 245, ... 265 in steps of P3, each at x = 200 + v(q) mod 20 - 10;
// - along x (mode 4): q = 190 ... 210, each at y = 250 + v(q) mod 30 - 15;
// - in an ellipse (mode 8): with v = sinscaled(i x 0.7 + 10 + g x 0.9) mod 50, r = sqrt(1 - v / 50)
//   x 25, theta = sinscaled(... + 0.05) mod 360 degrees, at (200 + trunc(cos theta x r x 20 / 50),
//   250 + trunc(sin theta x r x 30 / 50));
// - in a rectangle (mode 9): at (200 + sinscaled(nu) mod 20 - 10, 250 + sinscaled(nu + 0.05) mod 30
//   - 15).
// Pass 0 draws in colour B, pass 1 in colour A; the inner points come twice.
TEST_F(EFFECTS, ChainPointsFollowTheirFormulas)
{
    using POINTS = std::vector<std::pair<int, int>>;
    const struct {
        const char *name;
        int mode, P3, P6, P7;
        POINTS pass0, pass1;
    } rows[] = {
        {"along y", 0, 10, 20, 30,
         {{204, 235}, {202, 245}, {202, 245}, {200, 255}, {200, 255}, {207, 265}},
         {{206, 235}, {199, 245}, {199, 245}, {195, 255}, {195, 255}, {192, 265}}},
        {"along x", 4, 10, 20, 30,
         {{190, 237}, {200, 255}, {200, 255}, {210, 235}},
         {{190, 249}, {200, 238}, {200, 238}, {210, 237}}},
        {"in an ellipse", 8, 3, 20, 30,
         {{194, 252}, {192, 253}, {192, 253}, {204, 252}},
         {{201, 261}, {197, 246}, {197, 246}, {201, 242}}},
        {"in a rectangle", 9, 3, 20, 30,
         {{198, 251}, {200, 251}, {200, 251}, {200, 261}},
         {{201, 256}, {199, 248}, {199, 248}, {202, 248}}},
        {"in a rectangle of shares", 9, 3, -30, 0,
         {{198, 250}, {200, 250}, {200, 250}, {200, 250}},
         {{201, 250}, {199, 250}, {199, 250}, {202, 250}}},
        // The other way round: no width (P6 = 0 is a share of 0, at least 1 pixel), a share of
        // 30 / 60 of the height.
        {"in a rectangle of shares down", 9, 3, 0, -30,
         {{200, 246}, {200, 246}, {200, 246}, {200, 246}},
         {{200, 241}, {200, 243}, {200, 243}, {200, 243}}},
        // The ellipse of a width of at least 1: Σ = 1 + 30.
        {"in an ellipse without width", 8, 3, 0, 30,
         {{200, 253}, {200, 252}, {200, 252}, {200, 255}},
         {{200, 257}, {200, 249}, {200, 249}, {200, 240}}},
    };
    const uint32_t A = 0x0000FF, B = 0x00FF00;
    for (const auto &row : rows) {
        SEFCLOAD r = layer(4, row.mode, 10);
        r.efcc.set16(16 + 2 * 3, row.P3);
        r.efcc.set16(16 + 2 * 6, row.P6);
        r.efcc.set16(16 + 2 * 7, row.P7);
        r.efcc.set32(36, int32_t(A));
        r.efcc.set32(40, int32_t(B));
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.count(EFCCALL::LINES), 1u) << row.name;
        const std::vector<omra::GLVERTEX> &got = recorder.calls[0].points;
        ASSERT_EQ(got.size(), row.pass0.size() + row.pass1.size()) << row.name;
        for (size_t k = 0; k < got.size(); k++) {
            const bool first = k < row.pass0.size();
            const auto [x, y] = first ? row.pass0[k] : row.pass1[k - row.pass0.size()];
            EXPECT_EQ(got[k].x, float(x)) << row.name << " " << k;
            EXPECT_EQ(got[k].y, float(y)) << row.name << " " << k;
            EXPECT_EQ(got[k].colour, makeargb(255, first ? B : A)) << row.name << " " << k;
        }
    }
}

// An inversion (kind 3) covers the element's rectangle around its centre, at least 32 x 32.
TEST_F(EFFECTS, AnInversionCoversAtLeastThirtyTwoSquare)
{
    const struct {
        int32_t width, height;
        SRECT rect;
    } cases[] = {
        {20, 20, SRECT{184, 234, 216, 266}}, {40, 10, SRECT{180, 234, 220, 266}},
        {10, 40, SRECT{184, 230, 216, 270}}, {31, 33, SRECT{184, 234, 216, 266}},
        {32, 32, SRECT{184, 234, 216, 266}}, {0, 0, SRECT{184, 234, 216, 266}},
        {60, 50, SRECT{170, 225, 230, 275}},
    };
    records[1] = layer(3, 0, 10);
    for (auto c : cases) {
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        e.targets[0].elements[0].rect.width = c.width;
        e.targets[0].elements[0].rect.height = c.height;
        recorder.calls.clear();
        e.draw(0, 0, style);
        const EFCCALL *n = recorder.find(EFCCALL::NEGATE);
        ASSERT_NE(n, nullptr) << c.width << " x " << c.height;
        EXPECT_EQ(n->rect, c.rect) << c.width << " x " << c.height;
        EXPECT_EQ(n->colour, 0xFFFFFFu);
    }
}

// A band of kind 5 (mode bit 2) through the element's centre (200, 250), core P3 = 4 wide with
// P4 = 2 edge strips a side, across the screen {96, 136, 416, 376}. Each rectangle is two
// triangles from its top-left corner to its bottom-right one. The core is in colour A as stored,
// the edges in colour B, or with mode bit 1 graded from A to B. Over P5 = 4 frames at either end
// of the layer (length 10) the band opens and closes: h = 4 x f / 4 - 2, and 4 x (10 - f) / 4 - 2.
TEST_F(EFFECTS, BandsOpenAndCloseWithTheirEdges)
{
    struct ROW {
        const char *name;
        int mode;
        int32_t colourA, colourB;
        int P5, frame;
        std::vector<std::pair<SRECT, uint32_t>> rects; // core first, then each edge k from inside
        int P4 = 2;
    };
    const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
    auto across = [](int32_t top, int32_t bottom) { return SRECT{96, top, 416, bottom}; };
    auto down = [](int32_t left, int32_t right) { return SRECT{left, 136, right, 376}; };
    const std::vector<ROW> rows = {
        {"across", 4, 0x0000FF, 0x00FF00, 0, 0,
         {{across(248, 252), red}, {across(247, 248), green}, {across(252, 253), green},
          {across(246, 247), green}, {across(253, 254), green}}},
        {"down", 5, 0x0000FF, 0x00FF00, 0, 0,
         {{down(198, 202), red}, {down(197, 198), green}, {down(202, 203), green},
          {down(196, 197), green}, {down(203, 204), green}}},
        // Edge 1 takes half of each: red 0x64 / 2, blue 0xC8 / 2; edge 2 is colour B.
        {"graded edges", 6, 0x000064, 0xC80000, 0, 0,
         {{across(248, 252), 0xFF640000u}, {across(247, 248), 0xFF320064u}, {across(252, 253), 0xFF320064u},
          {across(246, 247), 0xFF0000C8u}, {across(253, 254), 0xFF0000C8u}}},
        // Three edges grade by (A x (3 - k) + B x k) / 3 in each channel, truncated: red 0x67 and
        // 0x01 give 207 / 3 = 0x45, 105 / 3 = 0x23 and 0x01; blue 0x00 and 0xC9 give 0x43, 0x86, 0xC9.
        {"graded edges of three", 6, 0x000067, 0xC90001, 0, 0,
         {{across(248, 252), 0xFF670000u}, {across(247, 248), 0xFF450043u}, {across(252, 253), 0xFF450043u},
          {across(246, 247), 0xFF230086u}, {across(253, 254), 0xFF230086u}, {across(245, 246), 0xFF0100C9u},
          {across(254, 255), 0xFF0100C9u}},
         3},
        // Opening, h = -1: no core, and only the edge with h + k > 0.
        {"opening", 4, 0x0000FF, 0x00FF00, 4, 1, {{across(249, 250), green}, {across(250, 251), green}}},
        {"nearly open", 4, 0x0000FF, 0x00FF00, 4, 3,
         {{across(249, 251), red}, {across(248, 249), green}, {across(251, 252), green},
          {across(247, 248), green}, {across(252, 253), green}}},
        {"open", 4, 0x0000FF, 0x00FF00, 4, 4,
         {{across(248, 252), red}, {across(247, 248), green}, {across(252, 253), green},
          {across(246, 247), green}, {across(253, 254), green}}},
        {"still open", 4, 0x0000FF, 0x00FF00, 4, 6,
         {{across(248, 252), red}, {across(247, 248), green}, {across(252, 253), green},
          {across(246, 247), green}, {across(253, 254), green}}},
        {"closing", 4, 0x0000FF, 0x00FF00, 4, 7,
         {{across(249, 251), red}, {across(248, 249), green}, {across(251, 252), green},
          {across(247, 248), green}, {across(252, 253), green}}},
        // h = 0: the edges only.
        {"nearly closed", 4, 0x0000FF, 0x00FF00, 4, 8,
         {{across(249, 250), green}, {across(250, 251), green}, {across(248, 249), green},
          {across(251, 252), green}}},
        // Cycling colours: the core keeps colour A's bits, the edges cycle (red at frame 4).
        {"cycling", 4, -1, -1, 0, 4,
         {{across(248, 252), 0xFFFFFFFFu}, {across(247, 248), red}, {across(252, 253), red},
          {across(246, 247), red}, {across(253, 254), red}}},
    };
    for (const ROW &row : rows) {
        SEFCLOAD r = layer(5, row.mode, 10);
        r.efcc.set16(16 + 2 * 3, 4);
        r.efcc.set16(16 + 2 * 4, row.P4);
        r.efcc.set16(16 + 2 * 5, row.P5);
        r.efcc.set32(36, row.colourA);
        r.efcc.set32(40, row.colourB);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        for (int f = 0; f < row.frame; f++)
            e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.count(EFCCALL::TRIANGLES), 1u) << row.name;
        const std::vector<omra::GLVERTEX> &v = recorder.find(EFCCALL::TRIANGLES)->points;
        ASSERT_EQ(v.size(), 6 * row.rects.size()) << row.name;
        for (size_t k = 0; k < row.rects.size(); k++) {
            const omra::GLVERTEX &tl = v[6 * k], &br = v[6 * k + 2];
            EXPECT_EQ((SRECT{int32_t(tl.x), int32_t(tl.y), int32_t(br.x), int32_t(br.y)}), row.rects[k].first)
                << row.name << " " << k;
            EXPECT_EQ(tl.colour, row.rects[k].second) << row.name << " " << k;
        }
    }
}

// Rings of kind 6 around (200, 250): ring j has radius posmod(P4 x j - P2 x f, P3 x P4), in
// colour B, then once more one pixel larger in colour A; a radius of 0 is left out. Each ring
// starts at angle 0, (200 + r, 250), and has 4r segments: 8r points in the list.
TEST_F(EFFECTS, RingsTakeTheirRadiiFromSpacingAndFrame)
{
    const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
    const struct {
        int P2, frame;
        std::vector<std::pair<int, uint32_t>> rings; // radius, colour
    } rows[] = {
        // Frame 0: radii 0 (left out) and 4, then 1 and 5.
        {1, 0, {{4, green}, {1, red}, {5, red}}},
        // Frame 1: 0 - 1 wraps to 7, 4 - 1 = 3.
        {1, 1, {{7, green}, {3, green}, {8, red}, {4, red}}},
        {-1, 1, {{1, green}, {5, green}, {2, red}, {6, red}}},
        {0, 5, {{4, green}, {1, red}, {5, red}}},
    };
    for (const auto &row : rows) {
        SEFCLOAD r = layer(6, 0, 10);
        r.efcc.set16(16 + 2 * 2, row.P2);
        r.efcc.set16(16 + 2 * 3, 2);
        r.efcc.set16(16 + 2 * 4, 4);
        r.efcc.set32(36, 0x0000FF);
        r.efcc.set32(40, 0x00FF00);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        for (int f = 0; f < row.frame; f++)
            e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.count(EFCCALL::LINES), 1u);
        const std::vector<omra::GLVERTEX> &v = recorder.find(EFCCALL::LINES)->points;
        size_t at = 0;
        for (auto [radius, colour] : row.rings) {
            ASSERT_LT(at, v.size()) << row.P2 << " " << row.frame << " " << radius;
            EXPECT_FLOAT_EQ(v[at].x, float(200 + radius)) << row.P2 << " " << row.frame << " " << radius;
            EXPECT_FLOAT_EQ(v[at].y, 250.0f) << row.P2 << " " << row.frame << " " << radius;
            EXPECT_EQ(v[at].colour, colour) << row.P2 << " " << row.frame << " " << radius;
            at += size_t(8 * radius);
        }
        EXPECT_EQ(at, v.size()) << row.P2 << " " << row.frame;
    }
}

// A layer's sound plays at frame 0 and then every period frames while frame / period stays within
// the repeats (a signed byte); a period of 0 plays it once.
TEST_F(EFFECTS, SoundRepeatsByPeriodAndRepeatsTable)
{
    const struct {
        int period, repeats;
        std::vector<int> frames;
    } rows[] = {
        {1, 2, {0, 1, 2}},
        {1, 0, {0}},
        {4, 10, {0, 4, 8, 12, 16}},
        {5, 1, {0, 5}},
        {0, 5, {0}},
        {3, -1, {0}},
        // A negative period still divides its multiples, each with a quotient below the repeats.
        {-3, 2, {0, 3, 6, 9, 12, 15, 18}},
    };
    for (const auto &row : rows) {
        SEFCLOAD r = layer(0, 0, 20, 2);
        r.efcc.set8(12, uint8_t(row.repeats));
        r.efcc.set16(14, row.period);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 0);
        std::vector<int> heard;
        soundqueue = SINDEXCOMBI();
        for (int f = 0; f < 20; f++) {
            e.step();
            if (soundqueue.contains(2))
                heard.push_back(f);
            soundqueue = SINDEXCOMBI();
        }
        EXPECT_EQ(heard, row.frames) << row.period << " " << row.repeats;
    }
}

// Tiles fade in over their first P6 frames and out over their last P6 ones: f x 255 / P6 while
// that is below 255, else (L - f - 1) x 255 / P6 while that is, else 255 (L = 10, P6 = 4).
TEST_F(EFFECTS, TilesFadeInAndOutOverTheirLastParameter)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 16, .height = 10, .duration = 10})});
    SEFCLOAD r = tilelayer();
    r.efcc.set16(16 + 2 * 6, 4);
    records[1] = r;
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0] = target();
    const int want[10] = {0, 63, 127, 191, 255, 255, 191, 127, 63, 0};
    for (int f = 0; f < 10; f++) {
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.count(EFCCALL::FRAME), 1u) << f;
        EXPECT_EQ(recorder.find(EFCCALL::FRAME)->alpha, want[f]) << f;
        e.step();
    }
}

// Scattered lines of kind 5 (no mode bit 2) cross the whole screen {96, 136, 416, 376} in the
// cycling colour (black at frame 0), P3 of them at d = sinscaled(10 f + i) mod P6 - P6 / 2 from
// the element's centre (200, 250): sinscaled(0), (1), (2) end in 0, 2 and 3, sinscaled(10), (11),
// (12) in 8, 5 and 3. Mode bit 0 stands them upright. A P6 of 1 puts every line through the centre.
TEST_F(EFFECTS, ScatteredLinesCrossTheScreen)
{
    const struct {
        int mode, P6, frame;
        std::vector<std::pair<float, float>> points;
    } rows[] = {
        {0, 10, 0, {{96, 245}, {416, 245}, {96, 247}, {416, 247}, {96, 248}, {416, 248}}},
        {1, 10, 0, {{195, 136}, {195, 376}, {197, 136}, {197, 376}, {198, 136}, {198, 376}}},
        {0, 10, 1, {{96, 253}, {416, 253}, {96, 250}, {416, 250}, {96, 248}, {416, 248}}},
        {0, 1, 0, {{96, 250}, {416, 250}, {96, 250}, {416, 250}, {96, 250}, {416, 250}}},
        {1, 1, 0, {{200, 136}, {200, 376}, {200, 136}, {200, 376}, {200, 136}, {200, 376}}},
    };
    for (const auto &row : rows) {
        SEFCLOAD r = layer(5, row.mode, 10);
        r.efcc.set16(16 + 2 * 3, 3);
        r.efcc.set16(16 + 2 * 6, row.P6);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        for (int f = 0; f < row.frame; f++)
            e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.count(EFCCALL::LINES), 1u) << row.mode << " " << row.P6;
        std::vector<std::pair<float, float>> got;
        for (const omra::GLVERTEX &v : recorder.find(EFCCALL::LINES)->points) {
            got.emplace_back(v.x, v.y);
            EXPECT_EQ(v.colour, 0xFF000000u) << row.mode << " " << row.P6;
        }
        EXPECT_EQ(got, row.points) << row.mode << " " << row.P6;
    }
}

// Across sides only a knock-out puts a battler out of an effect's elements: a battler in the second
// out state is still able for the state mask, whichever side cast on whom.
TEST_F(EFFECTS, AcrossSidesOnlyAKnockOutLeavesABattlerOut)
{
    records[1] = layer(3, 0, 4);
    gamedb.clear();
    flagcond(0, CONDOUT2);
    TESTBATTLERS B;
    B.add(0, 0);
    B.add(1, 0);
    B.add(1, 0);
    B.list[2]->conds.set(0, 1);
    // The party battler casts over enemy 1's group; enemy 1 over its own side.
    CEFFECT across(SEFCREF{1, 1}, B, SINDEXCOMBI{1}, SINDEXCOMBI{0}, 3, 1, 1);
    ASSERT_EQ(across.targets[0].elements.size(), 2u);
    EXPECT_EQ(across.targets[0].elements[1].rect.x, 200);
    CEFFECT own(SEFCREF{1, 1}, B, SINDEXCOMBI{1}, SINDEXCOMBI{1}, 3, 1, 1);
    EXPECT_EQ(own.targets[0].elements.size(), 2u);
    gamedb.clear();
}

// P7 < 0: the stream's P4 copies spread across its direction over the extent of the element's
// ellipse, trunc(sqrt(1 / ((cos a / H)^2 + (sin a / W)^2))); P7 >= 0 is that extent itself. With
// no distance (P2, P5, P6 = 0) copy q stands at G = q x e - e / 2 across the direction:
// X = x0 - G sin a, Y = y0 - G cos a, for the element 40 x 60 at (200, 250).
TEST_F(EFFECTS, AStreamSpreadsItsCopiesAcrossTheElementsEllipse)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    const struct {
        int16_t angle, width;
        std::vector<std::pair<int32_t, int32_t>> copies;
        int16_t sideways = 0; // P1
    } cases[] = {
        {0, -1, {{200, 280}, {200, 220}}},  // e = H = 60
        {90, -1, {{220, 250}, {180, 250}}}, // e = W = 40
        {30, -1, {{213, 272}, {187, 227}}}, // e = trunc(52.37) = 52
        {30, 20, {{205, 258}, {195, 241}}},
        {30, 0, {{200, 250}, {200, 250}}},
        // P1 moves both copies across by (u - M / 2) x P1 x 0.5: u = t = M = 9 here (P2 = 0), so
        // (9 - 4) x P1 / 2 more to G, which Y loses.
        {0, -1, {{200, 270}, {200, 210}}, 4},
        {0, -1, {{200, 285}, {200, 225}}, -2},
    };
    for (const auto &c : cases) {
        SEFCLOAD r = layer(1, 3, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        r.efcc.set16(16 + 2 * 0, c.angle);
        r.efcc.set16(16 + 2 * 3, 1);
        r.efcc.set16(16 + 2 * 4, 2);
        r.efcc.set16(16 + 2 * 7, c.width);
        r.efcc.set16(16 + 2 * 1, c.sideways);
        records[1] = r;
        SEFCTARGET t = target();
        t.elements[0].rect.height = 60;
        EXPECT_EQ(copiesat(t, 0), c.copies) << c.angle << " " << c.width;
    }
}

// A stream's copies also scatter along the direction by sinscaled((P4 + q) x P3 + p) mod (σ + 1)
// less σ / 2, σ = P5, or trunc(-P5 x M / 60) for a negative P5. Along 0 degrees with P2 = 7, no
// width and no spread (J = 0), copy q of the one particle lies at frame 0 (t = M = 9) at
// D = 7 x (9 / 2 - 9) = -35 plus that scatter from the centre: sinscaled(2) = 583853 and
// sinscaled(3) = 10007. σ = 10: 6 - 5 and 8 - 5; P5 = -20: σ = trunc(180 / 60) = 3, 1 - 1 and
// 3 - 1; P5 = -66: σ = trunc(594 / 60) = 9, 3 - 4 and 7 - 4.
TEST_F(EFFECTS, AStreamScattersItsCopiesAlongItsDirection)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    const struct {
        int16_t P5;
        std::vector<std::pair<int32_t, int32_t>> copies;
    } cases[] = {
        {0, {{165, 250}, {165, 250}}},
        {10, {{166, 250}, {168, 250}}},
        {-20, {{165, 250}, {167, 250}}},
        {-66, {{164, 250}, {168, 250}}},
    };
    for (const auto &c : cases) {
        SEFCLOAD r = layer(1, 3, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        r.efcc.set16(16 + 2 * 2, 7);
        r.efcc.set16(16 + 2 * 3, 1);
        r.efcc.set16(16 + 2 * 4, 2);
        r.efcc.set16(16 + 2 * 5, c.P5);
        records[1] = r;
        EXPECT_EQ(copiesat(target(), 0), c.copies) << c.P5;
    }
}

// Scattered copies (kind 1, mode 1) jump every P4 frames: copy i of P3 = 2 takes n = P3 x e + i
// in epoch e = f / P4 (0 when P4 is 0). Without a circle (P6 = 0) it stands at
// (x0 + sinscaled(n) mod W - W / 2, y0 + sinscaled(P3 x (e + 1) + i) mod H - H / 2) in the element
// 40 x 40 at (200, 250); with P6 = 50, v = sinscaled(n) puts it at radius sqrt(v mod 2500) / 2 and
// angle v mod 360 degrees: v = 2000000, 1540302, 583853 and 10007 for n = 0 to 3.
TEST_F(EFFECTS, ScatteredCopiesJumpEveryEpoch)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    const struct {
        int16_t P4, P6;
        int frame;
        std::vector<std::pair<int32_t, int32_t>> copies;
    } cases[] = {
        {3, 0, 2, {{180, 243}, {202, 237}}},
        {3, 0, 4, {{193, 266}, {187, 252}}},
        {0, 0, 4, {{180, 243}, {202, 237}}},
        {3, 50, 2, {{200, 250}, {194, 245}}},
        {3, 50, 4, {{207, 234}, {200, 249}}},
        {0, 50, 4, {{200, 250}, {194, 245}}},
    };
    for (const auto &c : cases) {
        SEFCLOAD r = layer(1, 1, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        r.efcc.set16(16 + 2 * 3, 2);
        r.efcc.set16(16 + 2 * 4, c.P4);
        r.efcc.set16(16 + 2 * 6, c.P6);
        records[1] = r;
        EXPECT_EQ(copiesat(target(), c.frame), c.copies) << c.P4 << " " << c.P6 << " " << c.frame;
    }
}

// Two copies drifting as above, at frame 5: copy 1 takes v = (1 + (sinscaled(1) mod 31) / 60) x 30
// = 32.5 (1540302 mod 31 = 5), A = 20 x (2 x (sinscaled(3) mod 360) - 359) / 720 = 5.97 degrees
// (10007 mod 360 = 287) and starts from sinscaled(2 + 2) = 346356 across and sinscaled(2 + 3) =
// 1283662 down; copy 0 as before, with sinscaled(2) = 583853 for its angle and start. A side of -1
// mirrors the drift across: trunc(r cos A) is taken off instead of added. A turn P1 = 4 adds
// P1 x f x 0.5 = 10 degrees to both angles.
TEST_F(EFFECTS, DriftingCopiesTakeTheirOwnSpeedAngleAndStart)
{
    driftlayer(30, 2);
    const struct {
        uint8_t side;
        int16_t P1;
        std::vector<std::pair<int32_t, int32_t>> copies;
    } cases[] = {
        {1, 0, {{209, 244}, {214, 250}}},
        {255, 0, {{195, 244}, {196, 250}}},
        {1, 4, {{203, 245}, {209, 250}}},
    };
    for (const auto &c : cases) {
        records[1].efcc.set16(16 + 2 * 1, c.P1);
        SEFCTARGET t = target();
        t.elements[0].side = c.side;
        EXPECT_EQ(copiesat(t, 5), c.copies) << int(c.side) << " " << c.P1;
    }
}

// Particles are emitted one after another and none outlives the layer: with a life of 4 (P8) in
// a layer of 10 frames, particle p of P3 has age posmod(f + p x 3 / P3, 4) and shows only when
// that age is not above f and the 3 - age frames it has left fit in the 9 - f left of the layer.
TEST_F(EFFECTS, ParticlesShowFromTheirEmissionUntilTheLayerEnds)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    const struct {
        int16_t P3;
        std::vector<size_t> shown;
    } cases[] = {
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}}, // age f mod 4
        {2, {1, 1, 1, 2, 2, 2, 2, 1, 0, 0}}, // ages f and f + 1
        {3, {1, 1, 2, 3, 3, 3, 3, 2, 1, 1}}, // ages f, f + 1 and f + 2
    };
    for (const auto &c : cases) {
        SEFCLOAD r = layer(1, 2, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        r.efcc.set16(16 + 2 * 3, c.P3);
        r.efcc.set16(16 + 2 * 4, 1);
        r.efcc.set16(16 + 2 * 5, 30);
        r.efcc.set16(16 + 2 * 8, 4);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        EXPECT_EQ(picturesperframe(e, 10), c.shown) << c.P3;
    }
}

// A drift takes each copy's speed from sinscaled(i) mod (P6 + 1): a P6 of -1 leaves nothing to
// take it modulo, so the layer draws nothing; any other P6 draws every copy.
TEST_F(EFFECTS, ADriftOfNoSpeedRangeDrawsNothing)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    const struct {
        int16_t P6;
        size_t copies;
    } cases[] = {{-2, 3}, {-1, 0}, {0, 3}, {1, 3}};
    for (const auto &c : cases) {
        SEFCLOAD r = layer(1, 4, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(16 + 2 * 2, 3);
        r.efcc.set16(16 + 2 * 3, 3);
        r.efcc.set16(16 + 2 * 6, c.P6);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        recorder.calls.clear();
        e.draw(0, 0, style);
        EXPECT_EQ(recorder.count(EFCCALL::PICTURE), c.copies) << c.P6;
    }
}

// Two particles of two copies each, with a life of 5 (P8) in a layer of 10 frames, at frame 4:
// particle 0 has age 4 and particle 1 age posmod(4 + 4 / 2, 5) = 1, so with P2 >= 0 their
// progress is t = M - age = 0 and 3 (M = 4). Each copy takes its own scatter values by particle
// and copy: a burst (P2 = 2, P5 = 60, spread J = 30, P7 = 360) at radius
// sqrt(3600 - sinscaled(P3 x q + p) mod 1801) x (60 - 2t) / 60 and angle
// 360 x (2 x (sinscaled(P4 x P3 + p) mod 360) - 359) / 720 + q x 180 degrees; a stream along
// 0 degrees (P2 = 7, σ = P5 = 10, J = 40, width P7 = 20) at
// D = (60 - sinscaled(P3 x q + p) mod 41) / 60 x 7 x (4 / 2 - t) + sinscaled((P4 + q) x P3 + p)
// mod 11 - 5 across and G = 20q - 10 down. Copies in particle order, then copy order.
TEST_F(EFFECTS, EachParticleAndCopyTakesItsOwnScatter)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    const struct {
        int mode;
        int16_t P2, P5, P6, P7;
        std::vector<std::pair<int32_t, int32_t>> copies;
    } cases[] = {
        {2, 2, 60, 30, 360, {{158, 280}, {245, 215}, {206, 199}, {194, 295}}},
        {3, 7, 10, 40, 20, {{214, 260}, {208, 240}, {195, 260}, {195, 240}}},
    };
    for (const auto &c : cases) {
        SEFCLOAD r = layer(1, c.mode, 10);
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 1);
        r.efcc.set16(16 + 2 * 2, c.P2);
        r.efcc.set16(16 + 2 * 3, 2);
        r.efcc.set16(16 + 2 * 4, 2);
        r.efcc.set16(16 + 2 * 5, c.P5);
        r.efcc.set16(16 + 2 * 6, c.P6);
        r.efcc.set16(16 + 2 * 7, c.P7);
        r.efcc.set16(16 + 2 * 8, 5);
        records[1] = r;
        EXPECT_EQ(copiesat(target(), 4), c.copies) << c.mode;
    }
}

// Tiles scroll by P3 / 16 pixels a frame across (mirrored for a side of -1) and P4 / 16 down,
// each quotient truncated: one tile (no bits) of 16 x 10 over the element at (200, 250), P3 = 24
// and P4 = 40, drawn at its centre (X0 + 8, Y0 + 5).
TEST_F(EFFECTS, TilesScrollByTheirSpeedsAcrossAndDown)
{
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 16, .height = 10, .duration = 10})});
    SEFCLOAD r = tilelayer();
    r.efcc.set16(16 + 2 * 3, 24);
    r.efcc.set16(16 + 2 * 4, 40);
    records[1] = r;
    const struct {
        uint8_t side;
        int frame;
        int32_t x, y;
    } cases[] = {
        {1, 0, 200, 250}, {1, 1, 201, 252}, {1, 3, 204, 257}, {255, 1, 199, 252}, {255, 3, 196, 257},
        {1, 5, 207, 262}, {255, 5, 193, 262},
    };
    for (const auto &c : cases) {
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = target();
        e.targets[0].elements[0].side = c.side;
        for (int f = 0; f < c.frame; f++)
            e.step();
        recorder.calls.clear();
        e.draw(0, 0, style);
        ASSERT_EQ(recorder.count(EFCCALL::FRAME), 1u) << int(c.side) << " " << c.frame;
        EXPECT_EQ(recorder.find(EFCCALL::FRAME)->a, c.x) << int(c.side) << " " << c.frame;
        EXPECT_EQ(recorder.find(EFCCALL::FRAME)->b, c.y) << int(c.side) << " " << c.frame;
    }
}

// Placement bit 2 draws the layer once over the target's area, bit 0 once over the whole screen
// (bit 2 first), each only when the target has elements and without the view's offset; otherwise
// each element is drawn where the view puts it. Inversions of at least 32 x 32 show the rectangles:
// the area is 60 x 80 at (300, 200), the elements 40 x 40 at (200, 250) and 50 x 36 at (150, 300),
// the view at (10, 20), the screen {96, 136, 416, 376}.
TEST_F(EFFECTS, PlacementBitsDrawOnceOverTheAreaOrTheScreen)
{
    const SRECT first{170, 210, 210, 250}, second{115, 262, 165, 298}, area{270, 160, 330, 240},
        screen{96, 136, 416, 376};
    const struct {
        uint8_t place;
        bool elements;
        std::vector<SRECT> rects;
    } cases[] = {
        {0x00, true, {first, second}}, {0x04, true, {area}},  {0x01, true, {screen}}, {0x05, true, {area}},
        {0x08, true, {first, second}}, {0x04, false, {}},     {0x01, false, {}},
    };
    auto aimed = [](bool elements) {
        SEFCTARGET t;
        t.area = SEFCRECT{300, 200, 60, 80};
        if (elements) {
            t.elements.push_back(SEFCELEMENT{SEFCRECT{200, 250, 40, 40}, 255});
            t.elements.push_back(SEFCELEMENT{SEFCRECT{150, 300, 50, 36}, 1});
        }
        return t;
    };
    for (const auto &c : cases) {
        SEFCLOAD r = layer(3, 0, 4);
        r.efcc.set8(6, c.place);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = aimed(c.elements);
        recorder.calls.clear();
        e.draw(10, 20, style);
        std::vector<SRECT> got;
        for (const EFCCALL &k : recorder.calls)
            if (k.kind == EFCCALL::NEGATE)
                got.push_back(k.rect);
        EXPECT_EQ(got, c.rects) << int(c.place) << " " << c.elements;
    }
    // A picture drawn once faces the way of the target's first element: left for a side of -1.
    piccategories[PIC_EFFECT].setpictures({oneframe({.width = 8, .height = 8, .duration = 10})});
    const struct {
        uint8_t place;
        int32_t x, y;
    } pictures[] = {{0x04, 300, 200}, {0x01, 256, 256}};
    for (auto p : pictures) {
        SEFCLOAD r = layer(1, 0, 10);
        r.efcc.set16(0, 0);
        r.efcc.set8(6, p.place);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        e.targets[0] = aimed(true);
        recorder.calls.clear();
        e.draw(10, 20, style);
        ASSERT_EQ(recorder.calls.size(), 1u) << int(p.place);
        EXPECT_EQ(recorder.calls[0].a, p.x) << int(p.place);
        EXPECT_EQ(recorder.calls[0].b, p.y) << int(p.place);
        EXPECT_EQ(recorder.calls[0].direction, 24) << int(p.place);
    }
}

// The layer's shake: its amplitudes as stored, its phases the frame times the steps per frame,
// each product taken to 16 bits, for the frames below its length (a negative one: every frame,
// 0: none).
TEST_F(EFFECTS, ShakePhasesStepWithTheFrameInSixteenBits)
{
    const struct {
        int16_t length, stepx, stepy;
        std::vector<std::pair<int32_t, int32_t>> phases; // per frame 0 to 3; (-1, -1) none
    } cases[] = {
        {-1, 3, 5, {{0, 0}, {3, 5}, {6, 10}, {9, 15}}},
        {2, 3, 5, {{0, 0}, {3, 5}, {-1, -1}, {-1, -1}}},
        {0, 3, 5, {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
        {-1, 20000, -20000, {{0, 0}, {20000, -20000}, {-25536, 25536}, {-5536, 5536}}},
    };
    for (const auto &c : cases) {
        SEFCLOAD r = layer(0, 0, 10);
        r.efcc.set16(56, 4);
        r.efcc.set16(58, 7);
        r.efcc.set16(60, c.stepx);
        r.efcc.set16(62, c.stepy);
        r.efcc.set16(64, c.length);
        records[1] = r;
        CEFFECT e(SEFCREF{1, 1}, 1);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (int f = 0; f < 4; f++) {
            recorder.calls.clear();
            e.draw(0, 0, style);
            const EFCCALL *s = recorder.find(EFCCALL::SHAKE);
            got.emplace_back(s ? s->a : -1, s ? s->b : -1);
            if (s) {
                EXPECT_EQ(s->ampx, 4) << c.length << " " << f;
                EXPECT_EQ(s->ampy, 7) << c.length << " " << f;
            }
            e.step();
        }
        EXPECT_EQ(got, c.phases) << c.length << " " << c.stepx;
    }
}
