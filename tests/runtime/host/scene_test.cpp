#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "core/data/gamedb.h"
#include "runtime/host/fades.h"
#include "runtime/host/keys.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/texture.h"
#include "runtime/host/scrpictures.h"
#include "runtime/host/task.h"

namespace {

class CSCENE : public CFLBTBASE {
public:
    int step() override { return 1; }
    void draw() override {}
};

class SCENETEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        keystate.clear();
        SGAMEDB_C &base = gamedb.base;
        base.reset();
        base.transition = fade(1, 0x112233, 255, 20);
    }
    static SFADES0 fade(int kind, int32_t colour, int16_t strength, int16_t duration)
    {
        SFADES0 f;
        f.kind = static_cast<uint8_t>(kind);
        f.colour = colour;
        f.strength = strength;
        f.duration = duration;
        return f;
    }
    CSCENE scene;
};

TEST_F(SCENETEST, ScrollOf24Over10StepsMovesExactly15Pixels)
{
    scene.counter = 10;
    scene.view.scrollx = 24;
    scene.view.scrolly = -24;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(scene.stepfade(nullptr), i < 9 ? 1 : 0);
    EXPECT_EQ(scene.view.viewx, 15);
    EXPECT_EQ(scene.view.viewy, -15);
    EXPECT_EQ(scene.view.scrollx, 0);
}

TEST_F(SCENETEST, NegativeCounterWaitsForTheAdvanceKey)
{
    scene.counter = -1;
    EXPECT_EQ(scene.stepfade(nullptr), 1);
    EXPECT_EQ(scene.stepfade(nullptr), 1);
    keystate[KEY_EXTRA1] = 0x80;
    EXPECT_EQ(scene.stepfade(nullptr), 0);
    EXPECT_EQ(scene.counter, 0);
}

TEST_F(SCENETEST, AdvanceKey)
{
    struct CASE {
        int button;
        bool firstpress, advances;
    };
    const CASE cases[] = {
        {KEY_EXTRA1, false, true}, {KEY_DECIDE, true, true},  {KEY_CANCEL, true, true},
        {KEY_DECIDE, false, false}, {KEY_RIGHT, true, false},
    };
    for (const auto &c : cases) {
        keystate.clear();
        keystate[c.button] = 0x80;
        keystate[KEY_FIRSTPRESS] = c.firstpress;
        EXPECT_EQ(advancekey(), c.advances) << c.button;
    }
}

TEST_F(SCENETEST, EndOfCounterHoldsAFadeOutAndEndsAFadeIn)
{
    scene.start(false);
    EXPECT_EQ(scene.counter, 20);
    for (int i = 0; i < 20; ++i)
        scene.stepfade(nullptr);
    EXPECT_EQ(scene.fadestate, FADE_HELD);
    scene.fadein();
    EXPECT_EQ(scene.fadestate, FADE_IN);
    EXPECT_EQ(scene.counter, 20);
    for (int i = 0; i < 20; ++i)
        scene.stepfade(nullptr);
    EXPECT_EQ(scene.fadestate, FADE_NONE);
}

TEST_F(SCENETEST, ShakeUntilCounterEndsStopsWithIt)
{
    scene.view.shake.mode = 1;
    scene.view.shake.ampx = 4;
    scene.view.shake.speedx = 3;
    scene.counter = 2;
    scene.animate();
    EXPECT_EQ(scene.view.shake.phasex, 3);
    scene.stepfade(nullptr);
    scene.stepfade(nullptr);
    EXPECT_EQ(scene.view.shake.mode, 0);
    EXPECT_EQ(scene.view.shake.phasex, 0);
}

TEST(SHAKE, PhaseWrapsAndOffsetIsATriangle)
{
    SSHAKE s;
    s.mode = 2;
    s.ampx = 2;
    s.speedx = -3;
    s.ampy = 0;
    s.speedy = 5;
    s.step();
    EXPECT_EQ(s.phasex, 5); // -3 mod 8
    EXPECT_EQ(s.phasey, 0); // amplitude 0: no movement
    std::vector<int> offsets;
    for (int p = 0; p < 8; ++p)
        offsets.push_back(SSHAKE::offset(p, 2));
    EXPECT_EQ(offsets, (std::vector<int>{0, -1, -2, -1, 0, 1, 2, 1}));
    EXPECT_EQ(SSHAKE::offset(123, 0), 0);
    s.mode = 0;
    s.step();
    EXPECT_EQ(s.phasex, 0);
}

// A shake phase stays within 0 to 4a - 1 of its amplitude a: a step that lands on a whole
// number of rounds, either way, is phase 0.
TEST(SHAKE, APhaseThatLandsOnAWholeRoundIsZero)
{
    struct ROW {
        int16_t amp, speed, from, to;
    };
    const ROW rows[] = {{2, 3, 5, 0},  {2, 1, 7, 0},  {2, 8, 0, 0},   {2, -8, 3, 3}, {2, -5, 5, 0},
                        {2, -3, 0, 5}, {1, 4, 0, 0},  {-2, 3, 5, 0},  {3, 12, 0, 0}, {3, 13, 11, 0}};
    for (const ROW &r : rows) {
        SSHAKE s;
        s.mode = 2;
        s.ampx = r.amp;
        s.speedx = r.speed;
        s.phasex = r.from;
        s.ampy = r.amp;
        s.speedy = r.speed;
        s.phasey = r.from;
        s.step();
        EXPECT_EQ(s.phasex, r.to) << r.amp << " " << r.speed << " " << r.from;
        EXPECT_EQ(s.phasey, r.to) << r.amp << " " << r.speed << " " << r.from;
    }
}

TEST_F(SCENETEST, SetFadeTakesMarkedValuesFromTheFadeOutSettings)
{
    SGAMEDB_C &base = gamedb.base;
    base.battlefades[0] = fade(5, 0x0000FF, 128, 30); // fade-out overrides
    base.battlefades[0].param1 = 3;
    base.battlefades[1] = fade(7, 0x00FF00, 64, 40); // fade-in overrides
    SFADES f;
    f.setfade(-2, -2, static_cast<int32_t>(0xFFFFFFFE), static_cast<int32_t>(0xFFFE0000), FADE_OUT);
    EXPECT_EQ(f.fadeset.kind, 5);
    EXPECT_EQ(f.fadeset.param1, 3);
    EXPECT_EQ(f.fadeset.colour, 0x0000FF);
    EXPECT_EQ(f.fadeset.strength, 128);
    EXPECT_EQ(f.fadeset.duration, 30);
    EXPECT_EQ(f.counter, 30);
    EXPECT_EQ(f.fadestate, FADE_OUT);
    f.setfade(-3, -3, -3, static_cast<int32_t>(0xFFFD0000), FADE_IN);
    EXPECT_EQ(f.fadeset.kind, 7);
    EXPECT_EQ(f.fadeset.colour, 0x00FF00);
    EXPECT_EQ(f.fadeset.duration, 40);
}

TEST_F(SCENETEST, SetFadeWithExplicitValuesAndAMapOfItsOwn)
{
    SFADEMAP map;
    map.fadeout.setdefault(-1); // a map without own settings leaves the base in force
    map.fadein.setdefault(-1);
    SFADES f;
    // kind 4, sub-parameter -3, parameter 6; mode 2 and turn 90; duration 12.
    f.setfade(0x06FD04, 0x445566, 0x020000 | 200, (12 << 16) | 90, FADE_OUT, &map);
    EXPECT_EQ(f.fadeset.kind, 4);
    EXPECT_EQ(static_cast<int8_t>(f.fadeset.param1), -3);
    EXPECT_EQ(f.fadeset.param2, 6);
    EXPECT_EQ(f.fadeset.colour, 0x445566);
    EXPECT_EQ(f.fadeset.strength, 200);
    EXPECT_EQ(f.fadeset.rotcode, 2);
    EXPECT_EQ(f.fadeset.rotation, 90);
    EXPECT_EQ(f.counter, 12);
    // A held-out state does not start the counter.
    SFADES h;
    h.setfade(1, 0, 255, 5 << 16, FADE_HELD);
    EXPECT_EQ(h.counter, 0);
    EXPECT_EQ(h.fadestate, FADE_HELD);
    // Negative chosen values keep the default transition's.
    SFADES d;
    d.setfade(0xFF, -1, 0xFF0000 | 0xFFFF, static_cast<int32_t>(0xFFFF0000), FADE_OUT);
    EXPECT_EQ(d.fadeset, defaulttransition());
}

TEST_F(SCENETEST, MapSettingsApplyLastAndTheAlternateBlockOnlyWhenAsked)
{
    SGAMEDB_C &base = gamedb.base;
    base.battlefades[2] = fade(8, 0x0A0B0C, 256, 50); // alternate fade-out
    SFADEMAP map;
    map.fadeout.setdefault(-1);
    map.fadein.setdefault(-1);
    map.fadeout.duration = 9;
    EXPECT_EQ(fadeoutsettings(&map).kind, 1);
    EXPECT_EQ(fadeoutsettings(&map).duration, 9);
    map.alternate = true;
    EXPECT_EQ(fadeoutsettings(&map).kind, 8);
    EXPECT_EQ(fadeoutsettings(&map).colour, 0x0A0B0C);
    EXPECT_EQ(fadeoutsettings(&map).duration, 9);
}

TEST_F(SCENETEST, AnOverrideOfZeroAppliesAndOnlyANegativeOneKeepsTheDefault)
{
    // Default transition: kind 1, colour 0x112233, strength 255, duration 20.
    const struct {
        const char *field;
        void (*set)(SFADES0 &, int);
        int (*get)(const SFADES0 &);
        int given;
        int expected;
    } rows[] = {
        {"kind", [](SFADES0 &f, int v) { f.kind = uint8_t(v); }, [](const SFADES0 &f) { return int(f.kind); }, 0, 0},
        {"kind", [](SFADES0 &f, int v) { f.kind = uint8_t(v); }, [](const SFADES0 &f) { return int(f.kind); }, -1, 1},
        {"colour", [](SFADES0 &f, int v) { f.colour = v; }, [](const SFADES0 &f) { return int(f.colour); }, 0, 0},
        {"colour", [](SFADES0 &f, int v) { f.colour = v; }, [](const SFADES0 &f) { return int(f.colour); }, -1,
         0x112233},
        {"strength", [](SFADES0 &f, int v) { f.strength = int16_t(v); },
         [](const SFADES0 &f) { return int(f.strength); }, 0, 0},
        {"strength", [](SFADES0 &f, int v) { f.strength = int16_t(v); },
         [](const SFADES0 &f) { return int(f.strength); }, -1, 255},
        {"duration", [](SFADES0 &f, int v) { f.duration = int16_t(v); },
         [](const SFADES0 &f) { return int(f.duration); }, 0, 0},
        {"duration", [](SFADES0 &f, int v) { f.duration = int16_t(v); },
         [](const SFADES0 &f) { return int(f.duration); }, -1, 20},
    };
    SGAMEDB_C &base = gamedb.base;
    for (const auto &r : rows) {
        // The base settings' fade-out and fade-in overrides.
        for (int in = 0; in < 2; ++in) {
            base.battlefades[0].setdefault(-1);
            base.battlefades[1].setdefault(-1);
            r.set(base.battlefades[in], r.given);
            const SFADES0 f = in ? fadeinsettings(nullptr) : fadeoutsettings(nullptr);
            EXPECT_EQ(r.get(f), r.expected) << r.field << " " << r.given << (in ? " fade-in" : " fade-out");
        }
        // A map's own fade-out and fade-in settings.
        base.battlefades[0].setdefault(-1);
        base.battlefades[1].setdefault(-1);
        for (int in = 0; in < 2; ++in) {
            SFADEMAP map;
            map.fadeout.setdefault(-1);
            map.fadein.setdefault(-1);
            r.set(in ? map.fadein : map.fadeout, r.given);
            const SFADES0 f = in ? fadeinsettings(&map) : fadeoutsettings(&map);
            EXPECT_EQ(r.get(f), r.expected) << r.field << " " << r.given << (in ? " map fade-in" : " map fade-out");
        }
    }
}

TEST(SCRPICTURES, StepMovesWrapsFadesZoomsTurnsAndAnimatesPicturesInUse)
{
    REPORTCAPTURE reports; // the image file is not there: reported once, the steps go on
    SPICTURE pict;
    pict.file = "none.png";
    pict.framesperdir = 2;
    pict.directions = 1;
    for (int i = 0; i < 2; ++i) {
        SPICTUREFRAME f;
        f.width = 64;
        f.height = 32;
        f.duration = 10;
        pict.frames.push_back(f);
    }
    piccategories[PIC_PICTURE].setpictures({pict});
    SSCRPICTURES list;
    SSCRPICTURE *p = list.create(0);
    p->category = PIC_PICTURE;
    p->setbasepicture(0);
    p->vx = 30;
    p->vy = -5;
    p->wrapx = 1;
    p->dalpha = -100;
    p->dzoomx = 500;
    p->dangle = 7;
    p->timeunits = 4;
    SSCRPICTURE *unused = list.create(1); // category -1: left alone
    unused->vx = 30;
    SSCRPICTURE *missing = list.create(2); // no such picture: left alone
    missing->category = PIC_PICTURE;
    missing->setbasepicture(3);
    missing->vx = 30;
    for (int i = 0; i < 3; ++i)
        list.step();
    // The wrap takes the frame width as it stands, in 1/16 pixel.
    EXPECT_EQ(p->x, 90 % 64);
    EXPECT_EQ(p->y, -15);
    EXPECT_EQ(p->alpha, 0);
    EXPECT_EQ(p->zoomx, 2500);
    EXPECT_EQ(p->zoomy, 1000);
    EXPECT_EQ(p->angle, 21);
    // Its animation ran 12 time units: one frame of 10 passed.
    uint8_t raw[SSCRPICTURE::SIZE];
    p->tobytes(raw);
    EXPECT_EQ(raw[40 + 10], 1); // base frame
    EXPECT_EQ(raw[40 + 4], 2);  // base time
    EXPECT_EQ(unused->x, 0);
    EXPECT_EQ(missing->x, 0);
    EXPECT_LE(reports.reports.size(), 1u);
    for (const std::string &t : reports.texts())
        EXPECT_NE(t.find("none.pngロード失敗"), std::string::npos) << t;
    piccategories.clear();
    picturecache.clear();
}

// The wrap takes the first frame's width across and its height down (in 1/16 pixel), whichever
// way a picture moves; a rising alpha stops at 255 and a falling one at 0; both zooms and the
// angle add their changes either way.
TEST(SCRPICTURES, WrapTakesTheFirstFramesSizeAndTheAlphaStaysInRange)
{
    REPORTCAPTURE reports; // the image file is not there
    SPICTURE pict;
    pict.file = "none.png";
    pict.framesperdir = 2;
    pict.directions = 1;
    const int16_t sizes[2][2] = {{64, 32}, {10, 12}};
    for (const auto &s : sizes) {
        SPICTUREFRAME f;
        f.width = s[0];
        f.height = s[1];
        f.duration = 10;
        pict.frames.push_back(f);
    }
    piccategories[PIC_PICTURE].setpictures({pict});
    struct ROW {
        int16_t vx, vy, alpha;
        int8_t dalpha;
        int16_t dzoomx, dzoomy, dangle;
        int32_t x[3], y[3];
        int16_t alphas[3], zoomx, zoomy, angle;
    };
    const ROW rows[] = {
        {30, 50, 200, 40, -300, 250, -7, {30, 60, 26}, {18, 4, 22}, {240, 255, 255}, 100, 1750, -21},
        {-30, -50, 60, -40, 300, -250, 7, {34, 4, 38}, {14, 28, 10}, {20, 0, 0}, 1900, 250, 21},
    };
    for (const ROW &r : rows) {
        SSCRPICTURES list;
        SSCRPICTURE *p = list.create(0);
        p->category = PIC_PICTURE;
        p->setbasepicture(0);
        p->vx = r.vx;
        p->vy = r.vy;
        p->wrapx = 1;
        p->wrapy = 1;
        p->alpha = r.alpha;
        p->dalpha = r.dalpha;
        p->dzoomx = r.dzoomx;
        p->dzoomy = r.dzoomy;
        p->dangle = r.dangle;
        for (int i = 0; i < 3; ++i) {
            list.step();
            EXPECT_EQ(p->x, r.x[i]) << r.vx << " step " << i;
            EXPECT_EQ(p->y, r.y[i]) << r.vy << " step " << i;
            EXPECT_EQ(p->alpha, r.alphas[i]) << int(r.dalpha) << " step " << i;
        }
        EXPECT_EQ(p->zoomx, r.zoomx) << r.dzoomx;
        EXPECT_EQ(p->zoomy, r.zoomy) << r.dzoomy;
        EXPECT_EQ(p->angle, r.angle) << r.dangle;
    }
    piccategories.clear();
    picturecache.clear();
}

TEST(SCRPICTURES, CreateTrimAndTheSaveForm)
{
    SSCRPICTURES list;
    SSCRPICTURE *p = list.create(3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(p->alpha, 255);
    EXPECT_EQ(p->zoomx, 1000);
    EXPECT_EQ(p->category, -1);
    EXPECT_EQ(p->basepicture(), -1);
    // Slot 3 is not in use: trim drops everything.
    EXPECT_EQ(list.trim(), 0);

    list.create(1)->category = 2;
    list.get(1)->setbasepicture(5);
    list.get(1)->x = -160;
    list.get(1)->dalpha = -4;
    list.create(4)->category = -1;
    EXPECT_EQ(list.trim(), 2);
    EXPECT_EQ(list.get(0), nullptr);

    SBUFFER buf;
    {
        REPORTCAPTURE reports; // the count and the presence words are written as they are
        list.write(buf);
        EXPECT_TRUE(reports.reports.empty());
    }
    ASSERT_EQ(buf.len(), 4u + 2 + 2 * 4 + 88);
    const uint8_t *d = buf.data();
    EXPECT_EQ(d[4], 2);          // count
    EXPECT_EQ(d[6], 0);          // slot 0 empty
    EXPECT_EQ(d[10], 1);         // slot 1 present
    EXPECT_EQ(d[14 + 4], 0x60);  // x = -160 at offset 4 of the record
    EXPECT_EQ(d[14 + 34], 2);    // category
    EXPECT_EQ(d[14 + 40], 5);    // base picture of the animation

    SSCRPICTURES back;
    back.create(9);
    uint32_t cursor = 0;
    {
        REPORTCAPTURE reports; // a whole block reads without a fault
        back.read(buf, cursor);
        EXPECT_TRUE(reports.reports.empty());
    }
    EXPECT_EQ(cursor, buf.len());
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.get(0), nullptr);
    ASSERT_NE(back.get(1), nullptr);
    uint8_t a[88], b[88];
    list.get(1)->tobytes(a);
    back.get(1)->tobytes(b);
    EXPECT_EQ(0, std::memcmp(a, b, 88));

    // A block cut short keeps only whole records and never reads past it.
    SBUFFER cut;
    cut.adddata(2 + 4 * 2 + 40, 4);
    cut.addbytes(buf.data() + 4, 2 + 4 * 2 + 40);
    cursor = 0;
    back.read(cut, cursor);
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(back.get(1), nullptr);

    // The count is signed 16-bit: 32767 empty slots read, a count past it is no table.
    for (uint32_t n : {32767u, 32768u}) {
        SBUFFER big, inner;
        inner.adddata(n, 2);
        for (uint32_t i = 0; i < n; i++)
            inner.adddata(0, 4);
        inner.write(big);
        SSCRPICTURES many;
        cursor = 0;
        many.read(big, cursor);
        EXPECT_EQ(many.count(), n == 32767u ? 32767 : 0) << n;
        EXPECT_EQ(cursor, big.len()) << n;
    }
}

// The count is signed 16 bits: slot 32766 is the last that can be made, and neither 32767 nor a
// negative slot makes one.
TEST(SCRPICTURES, CreateMakesSlotsUpTo32766)
{
    const struct {
        int slot;
        bool made;
        int count;
    } rows[] = {{32766, true, 32767}, {32767, false, 0}, {-1, false, 0}, {0, true, 1}};
    for (const auto &r : rows) {
        SSCRPICTURES list;
        EXPECT_EQ(list.create(r.slot) != nullptr, r.made) << r.slot;
        EXPECT_EQ(list.count(), r.count) << r.slot;
    }
}

// The animation player inside a screen picture, field by field at its offset of the 40 bytes:
// eleven 16-bit fields from base picture to action, phase at 22, phase speed at 24, six reserved
// bytes, the zoom as a 64-bit real at 32.
TEST(SCRPICTURES, AnimationPlayerFieldsAtTheirOffsets)
{
    SANIPLAYER a;
    a.base = 0x0102;
    a.oneshot = 0x0304;
    a.basetime = 0x0506;
    a.oneshottime = 0x0708;
    a.loopcount = 0x090A;
    a.baseframe = 0x0B0C;
    a.oneshotframe = 0x0D0E;
    a.actionmode = 0x0F10;
    a.actioncounter = 0x1112;
    a.actionlength = 0x1314;
    a.action = 0x1516;
    a.phase = 0x1718;
    a.phasespeed = 0x191A;
    a.zoom = 2.5;
    uint8_t bytes[40];
    std::memset(bytes, 0xEE, sizeof bytes);
    playerto(a, bytes);
    const struct {
        int offset;
        uint16_t value;
    } rows[] = {{0, 0x0102},  {2, 0x0304},  {4, 0x0506},  {6, 0x0708},  {8, 0x090A},  {10, 0x0B0C}, {12, 0x0D0E},
                {14, 0x0F10}, {16, 0x1112}, {18, 0x1314}, {20, 0x1516}, {22, 0x1718}, {24, 0x191A}};
    for (const auto &r : rows)
        EXPECT_EQ(bytes[r.offset] | bytes[r.offset + 1] << 8, r.value) << r.offset;
    double zoom;
    std::memcpy(&zoom, bytes + 32, 8);
    EXPECT_EQ(zoom, 2.5);
    const SANIPLAYER b = playerfrom(bytes);
    EXPECT_EQ(b.base, a.base);
    EXPECT_EQ(b.action, a.action);
    EXPECT_EQ(b.phase, a.phase);
    EXPECT_EQ(b.phasespeed, a.phasespeed);
    EXPECT_EQ(b.zoom, 2.5);
}

TEST(VIEWBLOCK, RawFormHasItsOffsets)
{
    CFLBTBASE_C v;
    v.viewx = 0x01020304;
    v.shake.mode = 9;
    v.shake.phasey = -2;
    v.spotradius = -1;
    v.spotcolour = 0xAABBCC;
    uint8_t raw[CFLBTBASE_C::SIZE];
    v.tobytes(raw);
    EXPECT_EQ(raw[0], 0x04);
    EXPECT_EQ(raw[20], 9);
    EXPECT_EQ(raw[24], 0xFE);
    EXPECT_EQ(raw[32], 0xFF);
    EXPECT_EQ(raw[36], 0xCC);
    EXPECT_EQ(raw[40], 1);
    CFLBTBASE_C back;
    back.frombytes(raw);
    uint8_t again[CFLBTBASE_C::SIZE];
    back.tobytes(again);
    EXPECT_EQ(0, std::memcmp(raw, again, sizeof raw));
}

} // namespace

// Where each picture category's records come from, and the dictionary type it is noted under.
TEST(PICTURECATEGORIES, EachCategoryHasItsSectionAndDataType)
{
    struct CASE {
        int category, section, datatype;
    };
    const CASE cases[] = {
        {0, 17, 23}, {1, 18, 24}, {2, 19, 25}, {3, 14, 20}, {4, 15, 21}, {5, 16, 22},
        {6, 13, 19}, {7, 12, 18}, {8, 0, -1},  {9, 0, -1},  {10, 0, -1}, {-1, 0, -1}, {11, 0, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(picturesection(c.category), c.section) << c.category;
        EXPECT_EQ(picturedatatype(c.category), c.datatype) << c.category;
    }
}

// The third byte of the strength word gives the mode byte, and with it the turn from the
// duration word's low half, when it is 0 to 127; from 128 on both keep the default
// transition's. Only fading out and fading in start the counter.
TEST_F(SCENETEST, SetFadeModeByteFrom0To127AndTheCounterOnlyWhenFading)
{
    gamedb.base.transition.rotcode = 9;
    gamedb.base.transition.rotation = 33;
    const struct {
        int mode;
        int rotcode, rotation;
    } modes[] = {{0, 0, 45}, {1, 1, 45}, {126, 126, 45}, {127, 127, 45}, {128, 9, 33}, {129, 9, 33}, {255, 9, 33}};
    for (const auto &m : modes) {
        SFADES f;
        f.setfade(1, 0, (m.mode << 16) | 100, (5 << 16) | 45, FADE_OUT);
        EXPECT_EQ(f.fadeset.rotcode, m.rotcode) << m.mode;
        EXPECT_EQ(f.fadeset.rotation, m.rotation) << m.mode;
        EXPECT_EQ(f.fadeset.strength, 100) << m.mode;
        EXPECT_EQ(f.fadeset.duration, 5) << m.mode;
    }
    const struct {
        int state, counter;
    } states[] = {{FADE_NONE, 77}, {FADE_OUT, 5}, {FADE_IN, 5}, {FADE_HELD, 77}};
    for (const auto &s : states) {
        SFADES f;
        f.counter = 77;
        f.setfade(1, 0, 100, 5 << 16, s.state);
        EXPECT_EQ(f.fadestate, s.state);
        EXPECT_EQ(f.counter, s.counter) << s.state;
    }
}

// Merging a block: every field that is not negative is taken, 0 included; the kind brings its
// two parameters and the mode byte its turn. The plain overrides of the base settings and of a
// map never carry the mode byte or the turn.
TEST_F(SCENETEST, MergeTakesEveryFieldFromZeroAndTheModeWithItsTurn)
{
    SFADES0 target = fade(3, 0x445566, 200, 30);
    target.param1 = 1;
    target.param2 = 2;
    target.rotcode = 4;
    target.rotation = 90;
    SFADES0 zero;
    zero.param1 = 7;
    zero.param2 = 8;
    zero.rotation = 11; // kind, colour, strength, mode and duration all 0
    SFADES0 merged = target;
    mergefadesettings(merged, zero);
    EXPECT_EQ(merged.kind, 0);
    EXPECT_EQ(merged.param1, 7);
    EXPECT_EQ(merged.param2, 8);
    EXPECT_EQ(merged.colour, 0);
    EXPECT_EQ(merged.strength, 0);
    EXPECT_EQ(merged.rotcode, 0);
    EXPECT_EQ(merged.rotation, 11);
    EXPECT_EQ(merged.duration, 0);
    SFADES0 none;
    none.setdefault(-1);
    merged = target;
    mergefadesettings(merged, none);
    EXPECT_EQ(merged, target);
    // A mode byte of 127 is still given; 128 and above are not.
    SFADES0 high = none;
    high.rotcode = 127;
    high.rotation = 5;
    merged = target;
    mergefadesettings(merged, high);
    EXPECT_EQ(merged.rotcode, 127);
    EXPECT_EQ(merged.rotation, 5);
    high.rotcode = 128;
    merged = target;
    mergefadesettings(merged, high);
    EXPECT_EQ(merged.rotcode, 4);
    EXPECT_EQ(merged.rotation, 90);

    SGAMEDB_C &base = gamedb.base;
    base.battlefades[0].setdefault(-1);
    base.battlefades[0].rotcode = 5;
    base.battlefades[0].rotation = 60;
    EXPECT_EQ(fadeoutsettings(nullptr).rotcode, 0);
    EXPECT_EQ(fadeoutsettings(nullptr).rotation, 0);
    SFADEMAP map;
    map.fadeout.setdefault(-1);
    map.fadeout.rotcode = 6;
    map.fadeout.rotation = 70;
    EXPECT_EQ(fadeoutsettings(&map).rotcode, 0);
    EXPECT_EQ(fadeoutsettings(&map).rotation, 0);
    // The alternate block is merged: its mode byte and turn count.
    base.battlefades[2].setdefault(-1);
    base.battlefades[2].rotcode = 2;
    base.battlefades[2].rotation = 15;
    map.alternate = true;
    EXPECT_EQ(fadeoutsettings(&map).rotcode, 2);
    EXPECT_EQ(fadeoutsettings(&map).rotation, 15);
}

// Start takes the default transition fading in or out over its whole length; clear ends a
// transition (no state, kind, length or count left); fading in does nothing at rest.
TEST_F(SCENETEST, StartClearAndFadeInAtRest)
{
    gamedb.base.transition.param1 = 3;
    for (auto [in, state] : {std::pair{true, int(FADE_IN)}, std::pair{false, int(FADE_OUT)}}) {
        CSCENE s;
        s.start(in);
        EXPECT_EQ(s.fadestate, state) << in;
        EXPECT_EQ(s.counter, 20) << in;
        EXPECT_EQ(s.fadeset.kind, 1) << in;
        EXPECT_EQ(s.fadeset.param1, 3) << in;
        EXPECT_EQ(s.fadeset.colour, 0x112233) << in;
        EXPECT_EQ(s.fadeset.strength, 255) << in;
        EXPECT_EQ(s.fadeset.duration, 20) << in;
        s.clear();
        EXPECT_EQ(s.fadestate, FADE_NONE) << in;
        EXPECT_EQ(s.fadeset.kind, 0) << in;
        EXPECT_EQ(s.fadeset.duration, 0) << in;
        EXPECT_EQ(s.counter, 0) << in;
        s.fadein();
        EXPECT_EQ(s.fadestate, FADE_NONE) << in;
        EXPECT_EQ(s.counter, 0) << in;
    }
}

// Trim keeps the slots up to the last one whose record has a category and a picture, 0 counting
// for both; a category without a picture, or a picture without a category, is not in use.
TEST(SCRPICTURES, TrimEndsAtTheLastSlotWithACategoryAndAPicture)
{
    struct CASE {
        int16_t category, picture;
        int count;
    };
    for (const CASE &c : {CASE{0, 0, 3}, CASE{7, 3, 3}, CASE{2, -1, 1}, CASE{-1, 4, 1}}) {
        SSCRPICTURES list;
        list.create(0)->category = 2;
        list.get(0)->setbasepicture(5);
        list.create(2)->category = c.category;
        list.get(2)->setbasepicture(c.picture);
        EXPECT_EQ(list.trim(), c.count) << c.category << " " << c.picture;
        EXPECT_EQ(list.count(), c.count) << c.category << " " << c.picture;
    }
}

// A save block cut inside a record keeps none of that record, however much of it is there; the
// record whole is read.
TEST(SCRPICTURES, ABlockCutInsideARecordKeepsNoneOfIt)
{
    SSCRPICTURES list;
    list.create(1)->category = 2;
    list.get(1)->setbasepicture(5);
    SBUFFER buf;
    list.write(buf);
    ASSERT_EQ(buf.len(), 4u + 2 + 2 * 4 + 88);
    for (uint32_t kept : {0u, 1u, 40u, 80u, 87u, 88u}) {
        SBUFFER cut;
        cut.adddata(2 + 4 * 2 + kept, 4);
        cut.addbytes(buf.data() + 4, 2 + 4 * 2 + kept);
        SSCRPICTURES back;
        uint32_t cursor = 0;
        back.read(cut, cursor);
        EXPECT_EQ(back.count(), 2) << kept;
        EXPECT_EQ(back.get(0), nullptr) << kept;
        if (kept < 88) {
            EXPECT_EQ(back.get(1), nullptr) << kept;
        } else {
            ASSERT_NE(back.get(1), nullptr);
            EXPECT_EQ(back.get(1)->category, 2);
            EXPECT_EQ(back.get(1)->basepicture(), 5);
        }
    }
}

// A save block too short to hold its count reads as no pictures, without a word about it.
TEST(SCRPICTURES, ABlockTooShortForItsCountReadsAsNone)
{
    for (uint32_t length : {0u, 1u}) {
        REPORTCAPTURE reports;
        SBUFFER block;
        block.adddata(length, 4);
        for (uint32_t i = 0; i < length; ++i)
            block.adddata(1, 1);
        SSCRPICTURES list;
        list.create(0)->category = 2;
        uint32_t cursor = 0;
        list.read(block, cursor);
        EXPECT_EQ(list.count(), 0) << length;
        EXPECT_EQ(cursor, 4 + length);
        EXPECT_TRUE(reports.reports.empty()) << length;
    }
}

// Each word of setfade marked -2 takes its field from the fade-out settings and -3 from the
// fade-in settings, one field at a time; the words not given keep the default transition's.
TEST_F(SCENETEST, EachMarkedWordTakesItsOwnFieldFromTheFadeOutOrFadeInSettings)
{
    SGAMEDB_C &base = gamedb.base;
    base.battlefades[0] = fade(5, 0x0000FF, 128, 30); // fade-out overrides
    base.battlefades[0].param1 = 3;
    base.battlefades[0].param2 = 4;
    base.battlefades[1] = fade(7, 0x00FF00, 64, 40); // fade-in overrides
    base.battlefades[1].param1 = 6;
    base.battlefades[1].param2 = 9;
    const int32_t nokind = 0xFF, nocolour = -1, nostrength = 0xFF0000 | 0xFFFF,
                  noduration = static_cast<int32_t>(0xFFFF0000);
    struct ROW {
        const char *word;
        int32_t a, b, c, d;
        int kind, param1, param2;
        int32_t colour;
        int strength, duration;
    };
    const ROW rows[] = {
        {"kind -2", static_cast<int32_t>(0xFE), nocolour, nostrength, noduration, 5, 3, 4, 0x112233, 255, 20},
        {"kind -3", static_cast<int32_t>(0xFD), nocolour, nostrength, noduration, 7, 6, 9, 0x112233, 255, 20},
        {"colour -2", nokind, -2, nostrength, noduration, 1, 0, 0, 0x0000FF, 255, 20},
        {"colour -3", nokind, -3, nostrength, noduration, 1, 0, 0, 0x00FF00, 255, 20},
        {"strength -2", nokind, nocolour, 0xFF0000 | 0xFFFE, noduration, 1, 0, 0, 0x112233, 128, 20},
        {"strength -3", nokind, nocolour, 0xFF0000 | 0xFFFD, noduration, 1, 0, 0, 0x112233, 64, 20},
        {"duration -2", nokind, nocolour, nostrength, static_cast<int32_t>(0xFFFE0000), 1, 0, 0, 0x112233, 255, 30},
        {"duration -3", nokind, nocolour, nostrength, static_cast<int32_t>(0xFFFD0000), 1, 0, 0, 0x112233, 255, 40},
    };
    for (const ROW &r : rows) {
        SFADES f;
        f.setfade(r.a, r.b, r.c, r.d, FADE_OUT);
        EXPECT_EQ(f.fadeset.kind, r.kind) << r.word;
        EXPECT_EQ(f.fadeset.param1, r.param1) << r.word;
        EXPECT_EQ(f.fadeset.param2, r.param2) << r.word;
        EXPECT_EQ(f.fadeset.colour, r.colour) << r.word;
        EXPECT_EQ(f.fadeset.strength, r.strength) << r.word;
        EXPECT_EQ(f.fadeset.duration, r.duration) << r.word;
        EXPECT_EQ(f.counter, r.duration) << r.word;
    }
}

// A map that asks for the alternate blocks takes the alternate fade-in block into its fade-in
// settings and the alternate fade-out block into its fade-out settings, each only into its own.
TEST_F(SCENETEST, TheAlternateFadeInBlockGoesIntoTheFadeInSettingsOnly)
{
    SGAMEDB_C &base = gamedb.base;
    base.battlefades[0] = fade(5, 0x0000FF, 128, 30);
    base.battlefades[1] = fade(7, 0x00FF00, 64, 40);
    base.battlefades[2].setdefault(-1); // no alternate fade-out
    base.battlefades[3] = fade(8, 0x0A0B0C, 256, 50); // alternate fade-in
    SFADEMAP map;
    map.fadeout.setdefault(-1);
    map.fadein.setdefault(-1);
    EXPECT_EQ(fadeinsettings(&map).kind, 7);
    map.alternate = true;
    const SFADES0 in = fadeinsettings(&map), out = fadeoutsettings(&map);
    EXPECT_EQ(in.kind, 8);
    EXPECT_EQ(in.colour, 0x0A0B0C);
    EXPECT_EQ(in.strength, 256);
    EXPECT_EQ(in.duration, 50);
    EXPECT_EQ(out.kind, 5);
    EXPECT_EQ(out.colour, 0x0000FF);
    EXPECT_EQ(out.strength, 128);
    EXPECT_EQ(out.duration, 30);
}

namespace {

// A scene standing in for the field: it holds the view at 5 pixels at most on each axis and
// counts how often it was asked to.
class CCLAMPSCENE : public CSCENE {
public:
    void clampview() override
    {
        ++clamps;
        view.viewx = std::min<int32_t>(view.viewx, 5);
        view.viewy = std::min<int32_t>(view.viewy, 5);
    }
    int clamps = 0;
};

} // namespace

// A scroll run through a field has the field clamp the view after each axis that moved, every
// step; without a field nothing clamps it.
TEST_F(SCENETEST, AScrollThroughAFieldIsClampedAfterEachAxisThatMoves)
{
    struct ROW {
        int16_t sx, sy;
        int clampsperstep;
    };
    for (const ROW &r : {ROW{16, 0, 1}, ROW{0, 16, 1}, ROW{16, 16, 2}, ROW{0, 0, 0}}) {
        CCLAMPSCENE s;
        s.view.scrollx = r.sx;
        s.view.scrolly = r.sy;
        s.counter = 10;
        for (int i = 0; i < 10; ++i)
            s.stepfade(&s);
        EXPECT_EQ(s.clamps, 10 * r.clampsperstep) << r.sx << " " << r.sy;
        EXPECT_EQ(s.view.viewx, r.sx ? 5 : 0) << r.sx << " " << r.sy;
        EXPECT_EQ(s.view.viewy, r.sy ? 5 : 0) << r.sx << " " << r.sy;
        CCLAMPSCENE free;
        free.view.scrollx = r.sx;
        free.view.scrolly = r.sy;
        free.counter = 10;
        for (int i = 0; i < 10; ++i)
            free.stepfade(nullptr);
        EXPECT_EQ(free.clamps, 0);
        EXPECT_EQ(free.view.viewx, r.sx * 10 / 16) << r.sx;
        EXPECT_EQ(free.view.viewy, r.sy * 10 / 16) << r.sy;
    }
}
