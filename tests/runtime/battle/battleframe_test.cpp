// Frames of the battle's presentation drawn by the headless renderer and compared with stored
// frames: battlers with their lines, gauge, icon and glow, a pop-up, and one frame of each
// effect drawing kind over a patterned screen. OMRA_WRITE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/startseams.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "platform/gldevice.h"
#include "platform/image.h"
#include "runtime/battle/battlerview.h"
#include "runtime/battle/popups.h"
#include "runtime/battle/visualeffects.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"
#include "runtime/host/glyph.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureskin.h"
#include "runtime/host/task.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"
#include "runtime/battle/presentation.h"
#include "runtime/members/fieldhooks.h"
#include "runtime/rules/conditions.h"
#include "runtime/script/evworld.h"
#include "tests/runtime/battle/battlefixture.h"
#include "tests/support/framedisplay.h"
#include "tests/support/goldenframe.h"
#include "tests/support/pictures.h"

namespace fs = std::filesystem;

namespace {

std::map<int, SEFCLOAD> framerecords;
bool framesource(int id, SEFCLOAD &record)
{
    auto it = framerecords.find(id);
    if (it == framerecords.end())
        return false;
    record = it->second;
    return true;
}

class BATTLEFRAME : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamedb.clear();
        gamestate.reset();
        gamedb.base.screenwidth = 320;
        gamedb.base.screenheight = 240;
        if (!frame.open(320, 240))
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
        frame.pictures("omrat_battleframe");
        SWINSTYLEHEAD &h = style.head;
        h.colours[0] = 0xFFFFFF;
        h.colours[1] = 0x00FF00;
        h.colours[2] = 0x00FFFF;
        h.colours[3] = 0xFF8080;
        h.colours[4] = 0x8080FF;
        h.colours[5] = 0x000000;
        oldsource = effectsource;
        effectsource = framesource;
        setefccanvas(nullptr);
    }
    void TearDown() override
    {
        effectsource = oldsource;
        framerecords.clear();
        gauge = SGAUGE();
        frame.close();
        gamedb.clear();
        gamestate.reset();
    }
    // A picture of one frame of w x h (pivot at its centre) from a file of the given pixels.
    SPICTURE picture(const char *file, int w, int h, const std::vector<uint32_t> &px, int frameh = 0)
    {
        EXPECT_TRUE(omra::savepng((frame.folder / file).string(), w, frameh ? frameh * 3 : h, px.data(), true));
        int fh = frameh ? frameh : h;
        return oneframe({.width = w, .height = fh, .pivotx = w / 2, .pivoty = fh / 2, .duration = 8, .file = file});
    }
    static std::vector<uint32_t> solid(int w, int h, uint32_t argb)
    {
        return std::vector<uint32_t>(size_t(w) * size_t(h), argb);
    }
    // Condition 0 shows icon 0, icon 1 is the infinity marker; the battler stands for the party
    // at (160, 120), with no condition yet.
    void iconholder(CBCHARA &b)
    {
        gamedb.base.condiconmax = 2;
        gamedb.base.condicons[0] = -1;
        gamedb.base.condicons[1] = 1;
        SCONDINFO *c = gamedb.conds.atgrow(0);
        c->names.add("c");
        newcondition(*c);
        c->icon = 0;
        c->condc.set8(SCONDINFO::FLAGS2, CONDSHOW_ICON);
        b.present = 1;
        b.side = 0;
        b.x = 160;
        b.y = 120;
    }
    // The gauge picture 0, 48 wide: full, empty and negative rows of 4 pixels.
    void gaugepicture()
    {
        std::vector<uint32_t> g;
        for (uint32_t c : {0xFF20E020u, 0xFF404040u, 0xFFE02020u})
            for (int i = 0; i < 48 * 4; i++)
                g.push_back(c);
        piccategories[PIC_PICTURE].setpictures({picture("gauge.png", 48, 12, g, 4)});
        gamedb.base.gaugepicture = 0;
        gauge.init();
    }
    // An empty battle with its presentation installed, in the plain window style.
    static std::unique_ptr<CBATTLE> plainbattle()
    {
        std::unique_ptr<CBATTLE> battle = emptybattle();
        installbattlepresentation();
        plainwinstyle(battle->winstyle.head);
        battle->winstyle.loadskin();
        return battle;
    }
    // b joins the battle as a present enemy named "AB" at (x, y), with a view of its own.
    static void standnamed(CBATTLE &battle, CBCHARA &b, int16_t x, int16_t y)
    {
        b.names.add("AB");
        b.side = 1;
        b.present = 1;
        b.battle = &battle;
        b.x = x;
        b.y = y;
        battle.battlers.push_back(&b);
        battle.states.emplace_back();
    }
    // Squares of 8 pixels in four colours over the whole game area.
    static void checkerboard()
    {
        const uint32_t colours[4] = {0x204080, 0x80C040, 0xC04020, 0x40A0A0};
        const SRECT &s = screenrect;
        for (int y = s.top; y < s.bottom; y += 8)
            for (int x = s.left; x < s.right; x += 8)
                fillrect(colours[((x - s.left) / 8 + 2 * ((y - s.top) / 8)) % 4], 255, SRECT{x, y, x + 8, y + 8}, 0);
    }
    void expectframe(const char *name)
    {
        expectgoldenarea(std::string(OMRA_SOURCE_DIR) + "/tests/runtime/battle/golden/" + name, 24);
    }

    HEADLESSFRAME frame;
    SWINSTYLE style;
    EFFECTSOURCE oldsource = nullptr;
};

} // namespace

TEST_F(BATTLEFRAME, BattlersWithLinesGaugeIconAndPopup)
{
    piccategories[PIC_BATTLE].setpictures({picture("party.png", 32, 48, solid(32, 48, 0xFF3050D0u)),
                                          picture("enemy.png", 40, 40, solid(40, 40, 0xFFD03030u))});
    piccategories[PIC_ICON].setpictures({picture("icon.png", 12, 12, solid(12, 12, 0xFFF0E020u))});
    gaugepicture();
    gamedb.base.gaugecdp = 1;
    gamedb.base.condiconmax = 3;
    gamedb.base.condicons[0] = -1;
    gamedb.base.condicons[1] = -1;
    for (const char *n : {"HP", "GA"}) {
        SCDPINFO *c = gamedb.cdps.atgrow(gamedb.cdps.count());
        c->names.add(n);
        c->cdpc.set16(SCDPINFO::MAXSTAT, -1);
        c->cdpc.set16(SCDPINFO::ZEROCOND, -1);
    }
    gamedb.cdps.at(0)->cdpc.set8(SCDPINFO::FLAGS, CDPSHOW_BATTLELINE | CDPSHOW_NUMBERS);
    SCONDINFO *cond = gamedb.conds.atgrow(0);
    cond->names.add("毒");
    cond->icon = 0;
    cond->condc.set8(SCONDINFO::FLAGS2, CONDSHOW_ICON | CONDSHOW_POPUP);
    gamedb.base.damagedisplay = 40;

    checkerboard();
    CBCHARA party, enemy;
    party.x = 240;
    party.y = 150;
    party.points2.set(0, 123);
    party.points2.set(1, 60000000);
    party.conds2.set(0, 1);
    enemy.x = 80;
    enemy.y = 110;
    enemy.side = 1;
    SBCHARAVIEW pv, ev;
    pv.sprite.base = 0;
    ev.sprite.base = 1;
    SBATTLERDRAW d;
    d.style = &style;
    drawbattler(enemy, ev, d);
    // The party battler glows while it chooses.
    d.choosing = true;
    d.phase = 200;
    drawbattler(party, pv, d);
    SDMG result;
    result.points.set(0, -57);
    result.conds.set(0, 2);
    result.dmgc.set16(SDMG::FLAGS, DMGFLAG_COMPUTED);
    SDMGOBJ popup(result, enemy.x, enemy.y);
    popup.offsety = -30;
    popup.draw(-screenrect.left, -screenrect.top, style);
    expectframe("battlers.png");
}

TEST_F(BATTLEFRAME, EachEffectDrawingKind)
{
    std::vector<uint32_t> star(16 * 16, 0);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            if (std::abs(x - 8) + std::abs(y - 8) < 7)
                star[size_t(y * 16 + x)] = 0xFFFFFF80u;
    SPICTURE starpict = picture("star.png", 16, 16, star);
    starpict.colourkey = 0;
    piccategories[PIC_EFFECT].setpictures({starpict});
    auto layer = [](int kind, int mode, std::initializer_list<std::pair<int, int>> params, int32_t a, int32_t b) {
        SEFCLOAD r;
        r.efcc.set16(0, 0);
        r.efcc.set16(2, 8);
        r.efcc.set8(4, kind);
        r.efcc.set8(5, mode);
        r.efcc.set16(8, 20);
        for (auto [i, v] : params)
            r.efcc.set16(size_t(16 + 2 * i), v);
        r.efcc.set32(36, a);
        r.efcc.set32(40, b);
        return r;
    };
    framerecords[1] = layer(1, 1, {{3, 6}, {4, 4}}, 0, 0);             // scattered pictures
    framerecords[2] = layer(2, 0, {{3, 6}}, 0, 0);                      // mosaic
    framerecords[3] = layer(3, 0, {}, 0, 0);                            // inversion
    framerecords[4] = layer(4, 8, {{3, 24}, {6, 60}, {7, 60}}, 0x00FFFF, 0xFF00FF); // chain in an ellipse
    framerecords[5] = layer(5, 7, {{3, 12}, {4, 6}}, 0xFFFFFF, 0xFF0000); // graded vertical band
    framerecords[6] = layer(6, 0, {{2, 1}, {3, 3}, {4, 9}}, 0x00FF00, 0x0000FF); // rings
    checkerboard();
    // Six cells of 106 x 120: kinds 1 to 3 above, 4 to 6 below. The band crosses the whole
    // screen, so it goes first and the mosaic coarsens it too.
    for (int k : {5, 1, 2, 3, 4, 6}) {
        CEFFECT e(SEFCREF{uint16_t(k), 1}, 1);
        SEFCRECT r{53 + 106 * ((k - 1) % 3), 60 + 120 * ((k - 1) / 3), 64, 64};
        e.targets[0].area = r;
        e.targets[0].elements.push_back(SEFCELEMENT{r, 1});
        for (int f = 0; f < 10; f++)
            e.step();
        e.draw(-screenrect.left, -screenrect.top, style);
    }
    expectframe("effects.png");
}

TEST_F(BATTLEFRAME, FlashOverTheScreen)
{
    SEFCLOAD r;
    r.efcc.set8(4, 0);
    r.efcc.set16(8, 20);
    r.efcc.set16(48, -1);
    r.efcc.set16(50, 5);
    r.efcc.set32(44, -1); // cycling: frame 4 is red
    r.efcc.set8(52, 128);
    framerecords[1] = r;
    checkerboard();
    CEFFECT e(SEFCREF{1, 1}, 1);
    for (int f = 0; f < 4; f++)
        e.step();
    e.draw(-screenrect.left, -screenrect.top, style);
    // Frame 4 of a fade of 5: 204 of 255 of alpha 128, red.
    uint32_t p = framepixel(screenrect.left + 1, screenrect.top + 1);
    int alpha = 128 * 204 / 255;
    // The square there is 0x204080 (blue 0x20, red 0x80).
    EXPECT_NEAR(int((p >> 16) & 0xFF), (0xFF * alpha + 0x80 * (255 - alpha)) / 255, 2);
    EXPECT_NEAR(int(p & 0xFF), (0x20 * (255 - alpha)) / 255, 2);
}

// An effect picture is drawn fully opaque: a white copy over black leaves white pixels.
TEST_F(BATTLEFRAME, AnEffectPictureIsDrawnOpaque)
{
    piccategories[PIC_EFFECT].setpictures({picture("white.png", 8, 8, solid(8, 8, 0xFFFFFFFFu))});
    SEFCLOAD r;
    r.efcc.set16(0, 0);
    r.efcc.set16(2, 8);
    r.efcc.set8(4, 1);
    r.efcc.set16(8, 20);
    framerecords[1] = r;
    CEFFECT e(SEFCREF{1, 1}, 1);
    e.targets[0].elements.push_back(SEFCELEMENT{SEFCRECT{160, 120, 8, 8}, 1});
    displaydevice()->clear(0xFF000000u, true);
    e.draw(-screenrect.left, -screenrect.top, style);
    EXPECT_EQ(countcolour(screenrect.left + 156, screenrect.top + 116, 8, 8, 0xFFFFFF), 64);
}

// The display's own canvas draws a copy and a frame of a picture in the picture's colours, not
// in the vertex colour, each where it was asked.
TEST_F(BATTLEFRAME, TheDisplayCanvasDrawsPicturesInTheirOwnColours)
{
    piccategories[PIC_EFFECT].setpictures({picture("red.png", 8, 8, solid(8, 8, 0xFFFF0000u))});
    const SPICTURE *p = piccategories[PIC_EFFECT].getpict(0);
    ASSERT_NE(p, nullptr);
    const SPICTUREFRAME *fr = p->frameat(0, 0);
    ASSERT_NE(fr, nullptr);
    displaydevice()->clear(0xFF000000u, true);
    const int32_t x = screenrect.left, y = screenrect.top;
    efccanvas().picture(*p, 0, 0, x + 160, y + 120, 1);
    efccanvas().frame(*fr, x + 100, y + 60, 8, 8, 255);
    EXPECT_EQ(countcolour(x + 156, y + 116, 8, 8, 0xFF0000), 64);
    EXPECT_EQ(countcolour(x + 96, y + 56, 8, 8, 0xFF0000), 64);
    EXPECT_EQ(countcolour(x, y, 320, 240, 0xFF0000), 128);
}

#include "runtime/battle/targetselect.h"
#include "tests/runtime/battle/testscene.h"

TEST_F(BATTLEFRAME, TargetMarksWithAPreview)
{
    piccategories[PIC_BATTLE].setpictures({picture("enemy.png", 40, 40, solid(40, 40, 0xFFD03030u))});
    std::vector<uint32_t> arrow(8 * 8, 0);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x <= y && x < 8 - y; x++)
            arrow[size_t(y * 8 + x)] = 0xFFFFFFFFu;
    SPICTURE a = picture("arrow.png", 8, 8, arrow);
    a.colourkey = 0;
    piccategories[PIC_CURSOR].setpictures({a});
    style.cursors[0].base = 0;
    std::strcpy(gamedb.base.navtexts[0], "命中率");
    gamedb.systexts[43] = "決定：選択";
    gamedb.base.margins[0] = 4;
    SCDPINFO *hp = gamedb.cdps.atgrow(0);
    hp->names.add("HP");
    hp->cdpc.set8(SCDPINFO::VALUE42, 1);
    std::strcpy(gamedb.base.damagetexts[8], "変化");
    gamestate.flags.set(4, 0x41);
    checkerboard();
    TESTSCENE scene;
    for (int i = 0; i < 3; i++) {
        CBCHARA &e = scene.add(i == 0 ? 30 : i == 1 ? 160 : 270, i < 2 ? 50 : 150, 1, i < 2 ? 0 : 1);
        e.names.add(i == 0 ? "スライムA" : i == 1 ? "スライムB" : "コウモリ");
        scene.views[size_t(i)].sprite.base = 0;
    }
    scene.add(260, 180, 0).names.add("勇者");
    scene.acting = 3;
    scene.action = "ファイア";
    scene.haspreview = true;
    scene.preview.points.set(0, -25);
    scene.preview.dmgc.set32(SDMG::HITCHANCE, 9000);
    for (int i = 0; i < 4; i++) {
        SBATTLERDRAW d;
        d.style = &style;
        drawbattler(*scene.battlers[size_t(i)], scene.views[size_t(i)], d);
    }
    // A random pick of two in the cursor's group: both slimes marked with the count.
    TESTBATTLETASK task;
    task.winstyle.copy(style);
    CSELECTTARGET select(scene, task, 1, 1, 0x08, 2, TARGETKEY_PICK | TARGETKEY_CANCEL, 0);
    select.blink = 2; // the count shows
    select.winstyle = style;
    select.draw();
    expectframe("targets.png");
}

// The name line over a marked battler: its first name, or with the system switch for names with
// icons its display name, whose icon takes room in the window.
TEST_F(BATTLEFRAME, TheTargetMarkNamesItsBattlerWithItsIconUnderTheSwitch)
{
    SWINSTYLE plain;
    plainwinstyle(plain.head);
    plain.loadskin();
    TESTSCENE scene;
    CBCHARA &e = scene.add(100, 80, 1);
    e.names.add("AB");
    gamestate.flags.resize(5);
    auto lit = [&](int16_t icon, bool withicon) {
        e.icon = icon;
        gamestate.flags.set(4, withicon ? 0x200000 : 0);
        displaydevice()->clear(0xFF000000u, true);
        drawmark(scene, 0, 1, 0, plain);
        return 320 * 240 - countcolour(screenrect.left, screenrect.top, 320, 240, 0);
    };
    const int name = lit(-1, false);
    EXPECT_GT(name, 0);
    EXPECT_EQ(lit(3, false), name); // the first name alone
    EXPECT_EQ(lit(-1, true), name); // no icon to make room for
    EXPECT_GT(lit(3, true), name);  // the icon's room widens the window

    // The window hangs below the battler's anchor but stays 16 pixels plus its lines above the
    // screen's bottom edge: the top of a window of n lines is at most 240 - 16 - 16 n. Mode 1
    // adds the action's preview (one line of HP change here) under the name.
    SCDPINFO *hp = gamedb.cdps.atgrow(0);
    hp->names.add("HP");
    hp->cdpc.set8(SCDPINFO::VALUE42, 1);
    scene.haspreview = true;
    scene.preview.points.set(0, -25);
    e.icon = -1;
    auto top = [&](int32_t y, int mode) {
        e.y = y;
        gamestate.flags.set(4, mode ? 0x40 : 0);
        displaydevice()->clear(0xFF000000u, true);
        drawmark(scene, 0, 1, mode, plain);
        for (int row = 0; row < 240; row++)
            if (countcolour(screenrect.left, screenrect.top + row, 320, 1, 0) < 320)
                return row;
        return -1;
    };
    const struct {
        int mode;
        int32_t y, top;
    } rows[] = {{0, 80, 80},  {0, 207, 207}, {0, 208, 208}, {0, 209, 208}, {0, 230, 208},
                {1, 80, 80},  {1, 191, 191}, {1, 192, 192}, {1, 193, 192}, {1, 230, 192}};
    for (auto r : rows)
        EXPECT_EQ(top(r.y, r.mode), r.top) << "mode " << r.mode << ", battler at " << r.y;
}

namespace {
class SCENETASK : public CFLBTBASE {
public:
    int step() override { return 1; }
    void draw() override {}
};
} // namespace

TEST_F(BATTLEFRAME, TopDisplayBalloons)
{
    SGAMEDB_C &b = gamedb.base;
    b.namedisplay[0] = 100;
    b.namedisplay[1] = 10;
    b.namedisplay3 = 4;
    b.margins[0] = 4;
    checkerboard();
    SCENETASK scene;
    scene.winstyle.copy(style);
    STOPDSP top;
    SNMIC fire, heal;
    fire.names.add("ファイア");
    heal.names.add("ヒール");
    top.addtopdsp(fire);
    for (int i = 0; i < 20; i++)
        top.ticktopdsp();
    top.addtopdsp(heal);
    // The second line is still opening.
    for (int i = 0; i < 5; i++)
        top.ticktopdsp();
    top.drawtopdsp(scene);
    expectframe("topdisplay.png");
}

// The name balloons that the runtime draws over the battle: only for a battler that is present
// and not knocked out, or whose sprite still shows after it left.
TEST_F(BATTLEFRAME, NameBalloonsOfStandingOrStillShownBattlers)
{
    const PRESENTATIONSEAMS keep;
    gamedb.base.namedisplay[0] = 100; // the balloon's length
    gamedb.base.namedisplay[1] = 10;  // its opening length
    flagcond(0, CONDKNOCKOUT);
    {
        std::unique_ptr<CBATTLE> battle = plainbattle();
        const struct {
            const char *name;
            uint8_t present, knockedout, stillshown;
            bool balloon;
        } cases[] = {
            {"standing", 1, 0, 0, true},
            {"knocked out", 1, 1, 0, false},
            {"left, still shown", 0, 1, 1, true},
            {"left", 0, 0, 0, false},
        };
        std::vector<std::unique_ptr<CBCHARA>> own;
        for (auto c : cases) {
            own.push_back(std::make_unique<CBCHARA>());
            CBCHARA &b = *own.back();
            standnamed(*battle, b, int16_t(40 + 80 * (own.size() - 1)), 100);
            b.present = c.present;
            if (c.knockedout)
                b.conds.set(0, 1);
            battle->states.back().view.stillshown = c.stillshown;
            // Half-way through its life: fully open.
            battle->states.back().view.balloontime = 50;
        }
        displaydevice()->clear(0xFF000000u, true);
        battleseams.drawballoons(*battle);
        for (size_t i = 0; i < own.size(); ++i) {
            const int x = screenrect.left + own[i]->x, y = screenrect.top + own[i]->y;
            const int unlit = countcolour(x - 32, y - 8, 64, 40, 0);
            EXPECT_EQ(unlit < 64 * 40, cases[i].balloon) << cases[i].name;
        }

        // One standing battler: its balloon lives while 0 < time < the length, opening and closing
        // over its first and last 10 steps; with the system switch for names with icons its icon
        // takes room in the balloon, else the name is alone.
        battle->battlers.clear();
        battle->states.clear();
        CBCHARA &one = *own[0];
        one.x = 160;
        battle->battlers.push_back(&one);
        battle->states.emplace_back();
        const int x = screenrect.left + one.x, y = screenrect.top + one.y;
        auto lit = [&](int16_t time, int16_t icon, int32_t switches) {
            battle->states[0].view.balloontime = time;
            one.icon = icon;
            gamestate.flags.resize(5);
            gamestate.flags.set(4, switches);
            displaydevice()->clear(0xFF000000u, true);
            battleseams.drawballoons(*battle);
            return 96 * 40 - countcolour(x - 48, y - 8, 96, 40, 0);
        };
        const struct {
            int16_t time;
            bool balloon;
        } times[] = {{0, false}, {3, true}, {50, true}, {97, true}, {100, false}, {101, false}, {-1, false}};
        for (auto t : times)
            EXPECT_EQ(lit(t.time, -1, 0) > 0, t.balloon) << "time " << t.time;
        const int plain = lit(50, -1, 0);
        EXPECT_EQ(lit(50, 3, 0), plain); // the switch is off: no room for the icon
        EXPECT_EQ(lit(50, 3, ~0x200000), plain); // nor with every other bit of the word
        EXPECT_EQ(lit(50, -1, 0x200000), plain); // no icon to show
        EXPECT_GT(lit(50, 3, 0x200000), plain); // the icon widens the balloon
    }
}

// A battler's name balloon hangs at the foot of its picture, the picture's centre on the screen
// moved down by half its height, less the battle's view.
TEST_F(BATTLEFRAME, ANameBalloonHangsAtTheFootOfItsPicture)
{
    const PRESENTATIONSEAMS keep;
    gamedb.base.namedisplay[0] = 100;
    gamedb.base.namedisplay[1] = 10;
    piccategories[PIC_BATTLE].setpictures({picture("tall.png", 20, 40, solid(20, 40, 0xFFD03030u))});
    {
        std::unique_ptr<CBATTLE> battle = plainbattle();
        CBCHARA b;
        standnamed(*battle, b, 160, 80);
        SBCHARAVIEW &v = battle->states[0].view;
        v.balloontime = 50;
        // Where the name's white text begins.
        auto name = [&] {
            displaydevice()->clear(0xFF000000u, true);
            battleseams.drawballoons(*battle);
            return colourcorner(0xFFFFFF);
        };
        const auto bare = name();
        ASSERT_NE(bare.first, INT32_MAX);
        // Centred on the battler's screen point: the balloon of the centred anchor there.
        displaydevice()->clear(0xFF000000u, true);
        b.icon = -1;
        battle->drawballoon(screenrect.left + 160, screenrect.top + 80, b, 50, 100, 10, 1);
        EXPECT_EQ(colourcorner(0xFFFFFF), bare);
        v.sprite.base = 0;
        EXPECT_EQ(name(), std::make_pair(bare.first, bare.second + 20));
        battle->view.viewx = 30;
        battle->view.viewy = 10;
        EXPECT_EQ(name(), std::make_pair(bare.first - 30, bare.second + 20 - 10));
        battle->battlers.clear();
    }
}

// The battle draws each battler less its view's position.
TEST_F(BATTLEFRAME, TheBattleDrawsItsBattlersLessItsView)
{
    const PRESENTATIONSEAMS keep;
    piccategories[PIC_BATTLE].setpictures({picture("body.png", 20, 20, solid(20, 20, 0xFFD03030u))});
    {
        std::unique_ptr<CBATTLE> battle = emptybattle();
        installbattlepresentation();
        CBCHARA b;
        b.side = 1;
        b.present = 1;
        b.battle = battle.get();
        b.x = 160;
        b.y = 120;
        battle->battlers.push_back(&b);
        battle->states.emplace_back();
        battle->states[0].view.sprite.base = 0;
        auto body = [&] {
            displaydevice()->clear(0xFF000000u, true);
            battleseams.drawbattler(*battle, b);
            return colourcorner(0xD03030);
        };
        const auto at = body();
        ASSERT_EQ(at, std::make_pair(screenrect.left + 150, screenrect.top + 110));
        battle->view.viewx = 30;
        battle->view.viewy = 10;
        EXPECT_EQ(body(), std::make_pair(at.first - 30, at.second - 10));
        battle->battlers.clear();
    }
}

namespace {

// Every motion lasts 4 steps and draws its picture unchanged.
const int16_t *plainmotion(int index)
{
    static const int16_t block[20] = {4};
    return index >= 0 ? block : nullptr;
}

} // namespace

TEST_F(BATTLEFRAME, EscapedBattlersShowWhileTheyLeave)
{
    piccategories[PIC_BATTLE].setpictures({picture("enemy.png", 40, 40, solid(40, 40, 0xFFD03030u))});
    struct KEEP {
        ACTIONBLOCK old = actionblock;
        ~KEEP() { actionblock = old; }
    } keep;
    actionblock = plainmotion;
    gamedb.base.revivedowns[2] = 12; // the leave motion
    // The red of the battler's picture at its anchor, or nothing there.
    auto drawnat = [](const CBCHARA &b, const SBCHARAVIEW &v, const SBATTLERDRAW &d) {
        displaydevice()->clear(0xFF000000u, true);
        drawbattler(b, v, d);
        return ((framepixel(screenrect.left + b.x, screenrect.top + b.y) >> 16) & 0xFF) > 0x80;
    };
    CBCHARA enemy, member;
    enemy.side = 1;
    enemy.x = 80;
    member.x = 240;
    enemy.y = member.y = 120;
    SBCHARAVIEW ev, mv;
    SPOSESTATE s;
    SBATTLERDRAW d;
    for (CBCHARA *b : {&enemy, &member})
        b->current.pictures.battlepics.add(SSRCIND{0, 0});
    showatstart(enemy, ev, 1);
    showatstart(member, mv, 1);
    ASSERT_TRUE(drawnat(enemy, ev, d));
    // The enemy escaped: no longer in the battle, it shows while its leave motion plays.
    enemy.present = 0;
    updatepose(enemy, ev, s);
    EXPECT_TRUE(drawnat(enemy, ev, d));
    // The party escaped: its battlers keep their sprites (without details) while they leave.
    s.escape = d.escape = 1;
    updatepose(member, mv, s);
    EXPECT_TRUE(drawnat(member, mv, d));
    for (int i = 0; i < 6; i++) {
        tickdisplay(enemy, ev, s);
        tickdisplay(member, mv, s);
    }
    EXPECT_FALSE(drawnat(enemy, ev, d));
    EXPECT_FALSE(drawnat(member, mv, d));
}

TEST_F(BATTLEFRAME, APictureStandsOnItsPivot)
{
    // 40 x 40 pivoted at its top-left: it covers the battle position and 40 pixels right and down,
    // its centre (where icons, lines and pop-ups go) is 20 pixels right and down of it.
    EXPECT_TRUE(omra::savepng((frame.folder / "corner.png").string(), 40, 40, solid(40, 40, 0xFFD03030u).data(), true));
    piccategories[PIC_BATTLE].setpictures(
        {oneframe({.width = 40, .height = 40, .pivotx = 0, .pivoty = 0, .duration = 8, .file = "corner.png"})});
    piccategories[PIC_ICON].setpictures({picture("icon.png", 12, 12, solid(12, 12, 0xFFF0E020u))});
    gamedb.base.condiconmax = 1;
    gamedb.base.condicons[0] = gamedb.base.condicons[1] = -1;
    SCONDINFO *cond = gamedb.conds.atgrow(0);
    cond->icon = 0;
    cond->condc.set8(SCONDINFO::FLAGS2, CONDSHOW_ICON);
    CBCHARA b;
    b.x = 100;
    b.y = 80;
    b.conds2.set(0, 1);
    SBCHARAVIEW v;
    v.sprite.base = 0;
    EXPECT_EQ(scenex(b, v), 120);
    EXPECT_EQ(sceney(b, v), 100);
    displaydevice()->clear(0xFF000000u, true);
    drawbattler(b, v, SBATTLERDRAW());
    const int32_t x = screenrect.left + b.x, y = screenrect.top + b.y;
    EXPECT_EQ(countcolour(x, y, 40, 40, 0xD03030), 40 * 40);
    EXPECT_EQ(countcolour(x + 40, y, 20, 60, 0xD03030), 0);
    EXPECT_EQ(countcolour(x, y + 40, 40, 20, 0xD03030), 0);
    // The first condition icon's pivot sits 16 pixels above the picture's top-left corner.
    EXPECT_EQ(framepixel(x, y - 16), 0xF0E020u);
}

TEST_F(BATTLEFRAME, EnemiesFaceLeftAndThePartyFacesRight)
{
    // A picture with one frame for each of the 48 directions, frame k in its own shade of red:
    // the shade at the anchor tells the direction the sprite was drawn with.
    constexpr int D = 48;
    std::vector<uint32_t> px;
    for (int k = 0; k < D; k++)
        px.insert(px.end(), 16 * 16, 0xFF008040u | uint32_t(0x20 + 4 * k) << 16);
    ASSERT_TRUE(omra::savepng((frame.folder / "turns.png").string(), 16, 16 * D, px.data(), true));
    SPICTURE p;
    p.directions = D;
    p.firstdirection = 1;
    p.framesperdir = 1;
    p.file = "turns.png";
    for (int k = 0; k < D; k++) {
        SPICTUREFRAME f;
        f.y = int16_t(16 * k);
        f.width = f.height = 16;
        f.pivotx = f.pivoty = 8;
        f.duration = 8;
        p.frames.push_back(f);
    }
    piccategories[PIC_BATTLE].setpictures({p});
    const struct {
        uint8_t side;
        int direction;
    } cases[] = {{0, 0}, {1, 24}, {2, 24}, {255, 24}};
    for (auto c : cases) {
        CBCHARA b;
        b.side = c.side;
        b.x = 100;
        b.y = 80;
        SBCHARAVIEW v;
        v.sprite.base = 0;
        displaydevice()->clear(0xFF000000u, true);
        drawbattler(b, v, SBATTLERDRAW());
        const uint32_t shade = (framepixel(screenrect.left + b.x, screenrect.top + b.y) >> 16) & 0xFF;
        EXPECT_EQ((int(shade) - 0x20) / 4, c.direction) << int(c.side);
    }
}

TEST_F(BATTLEFRAME, APopUpShowsOnlyWithAChangeOrAFlag)
{
    for (const char *n : {"HP", "MP"}) {
        SCDPINFO *c = gamedb.cdps.atgrow(gamedb.cdps.count());
        c->names.add(n);
        c->cdpc.set8(SCDPINFO::FLAGS, CDPSHOW_NUMBERS);
    }
    std::strcpy(gamedb.base.damagetexts[0], "none"); // the no-change text
    gamedb.base.damagedisplay = 40;
    const struct {
        std::vector<int32_t> points;
        uint16_t flags;
        bool shown;
    } cases[] = {
        {{1}, 0, true},  {{-1}, 0, true}, {{0, 1}, 0, true}, {{0}, 0, false},
        {{}, 0, false},  {{0}, DMGFLAG_COMPUTED, true},
    };
    for (const auto &c : cases) {
        SDMG result;
        for (size_t i = 0; i < c.points.size(); ++i)
            result.points.set(int(i), c.points[i]);
        result.dmgc.set16(SDMG::FLAGS, c.flags);
        SDMGOBJ popup(result, 160, 120);
        displaydevice()->clear(0xFF000000u, true);
        popup.draw(-screenrect.left, -screenrect.top, style);
        int lit = 0;
        for (uint32_t p : framearea(screenrect.left + 160 - 60, screenrect.top + 120 - 24, 120, 64))
            lit += (p & 0xFFFFFFu) != 0;
        EXPECT_EQ(lit > 0, c.shown) << c.points.size() << " " << c.flags;
    }
    // A pop-up shows while it has life, its last step included; at 0 it is gone.
    SDMG result;
    result.points.set(0, -1);
    SDMGOBJ popup(result, 160, 120);
    for (int16_t life : {int16_t(2), int16_t(1), int16_t(0)}) {
        popup.life = life;
        displaydevice()->clear(0xFF000000u, true);
        popup.draw(-screenrect.left, -screenrect.top, style);
        int lit = 0;
        for (uint32_t p : framearea(screenrect.left + 160 - 60, screenrect.top + 120 - 24, 120, 64))
            lit += (p & 0xFFFFFFu) != 0;
        EXPECT_EQ(lit > 0, life != 0) << life;
    }
}

// The marks of a target selection: the cursors (the remaining count, 4 pixels apart, leftwards for
// enemies), blinking to none for random targets, and the window skin's frame around the battler
// under the cursor only, where the marks widen no further than its group.
TEST_F(BATTLEFRAME, TargetMarksCountBlinkAndFrameTheCursorBattlerAlone)
{
    piccategories[PIC_BATTLE].setpictures({picture("body.png", 40, 40, solid(40, 40, 0xFFD03030u))});
    const uint32_t dot = 0x00FF00, border = 0xFF00FF;
    piccategories[PIC_CURSOR].setpictures({picture("dot.png", 2, 2, solid(2, 2, 0xFF000000u | dot))});
    // A frame picture of corner 4 and edge step 8, all of one colour.
    SPICTURE fp = picture("border.png", 16, 12, solid(16, 12, 0xFF000000u | border));
    fp.corner = 4;
    fp.edge = 8;
    fp.border = 4;
    piccategories[PIC_FRAME].setpictures({fp});
    style.cursors[0].base = 0;
    style.skin.set(0, 0xFFFF);
    TESTSCENE scene;
    // Two enemies of group 0, one of group 1, one party member.
    const int32_t at[4][2] = {{60, 60}, {160, 60}, {260, 60}, {160, 140}};
    for (int i = 0; i < 4; i++) {
        scene.add(at[i][0], at[i][1], i < 3 ? 1 : 0, i == 2 ? 1 : 0).names.add("A");
        scene.views[size_t(i)].sprite.base = 0;
    }
    TESTBATTLETASK task;
    auto sx = [&](int i) { return screenrect.left + at[i][0]; };
    auto sy = [&](int i) { return screenrect.top + at[i][1]; };
    // The cursor dots around a battler's anchor (the frame and the name window lie outside).
    auto dots = [&](int i) { return colourdots(sx(i) - 16, sy(i) - 4, 32, 8, dot); };
    // The frame's top edge: 4 rows over the 40 x 40 picture, a corner wider on either side.
    auto framed = [&](int i) { return countcolour(sx(i) - 24, sy(i) - 24, 48, 4, border) == 48 * 4; };
    // One cursor dot of each battler, as drawn alone.
    std::vector<std::vector<std::pair<int, int>>> one;
    for (int i = 0; i < 4; i++) {
        displaydevice()->clear(0xFF000000u, true);
        drawmark(scene, i, 1, 0, style);
        one.push_back(dots(i));
        ASSERT_EQ(one.back().size(), 4u) << i;
    }
    const struct {
        uint8_t flags;
        int16_t cursor;
        int32_t blink;
        int8_t count;
        int chosen;
        int cursors[4];
        bool frames[4];
    } cases[] = {
        {0x00, 1, 0, 2, 0, {0, 2, 0, 0}, {false, false, false, false}},
        {0x00, 3, 0, 3, 0, {0, 0, 0, 3}, {false, false, false, false}},
        {0x00, 3, 0, 3, 1, {0, 0, 0, 2}, {false, false, false, false}},
        {0x08, 1, 2, 2, 0, {2, 2, 0, 0}, {false, true, false, false}},
        {0x08, 0, 2, 2, 0, {2, 2, 0, 0}, {true, false, false, false}},
        {0x08, 1, 0, 2, 0, {0, 0, 0, 0}, {false, true, false, false}},
        {0x08, 1, 1, 2, 0, {0, 0, 0, 0}, {false, true, false, false}},
        {0x08, 1, 7, 2, 0, {2, 2, 0, 0}, {false, true, false, false}},
        {0x08, 1, 8, 2, 0, {0, 0, 0, 0}, {false, true, false, false}},
        {0x08, 1, 9, 2, 0, {0, 0, 0, 0}, {false, true, false, false}},
        {0x08, 1, 10, 2, 0, {2, 2, 0, 0}, {false, true, false, false}},
        {0x01, 1, 0, 2, 0, {2, 2, 0, 0}, {false, true, false, false}},
        {0x02, 1, 0, 2, 0, {2, 2, 2, 0}, {false, false, false, false}},
        {0x10, 1, 0, 2, 0, {0, 0, 0, 0}, {false, false, false, false}},
        {0x10, 1, 2, 2, 0, {2, 2, 2, 0}, {false, false, false, false}},
        {0x20, 1, 0, 2, 0, {0, 0, 0, 0}, {false, false, false, false}},
        {0x20, 1, 2, 2, 0, {2, 2, 2, 2}, {false, false, false, false}},
        {0x04, 3, 0, 2, 0, {2, 2, 2, 2}, {false, false, false, false}},
    };
    for (const auto &c : cases) {
        CSELECTTARGET select(scene, task, c.cursor, 1, c.flags, c.count, TARGETKEY_PICK, 0);
        for (int k = 0; k < c.chosen; k++)
            scene.chosen.add(int16_t(k));
        select.blink = c.blink;
        select.winstyle = style;
        displaydevice()->clear(0xFF000000u, true);
        select.draw();
        for (int i = 0; i < 4; i++) {
            // Cursor k stands 4k pixels right of the first for the party, left for an enemy.
            std::vector<std::pair<int, int>> want;
            for (int k = 0; k < c.cursors[i]; k++)
                for (auto [x, y] : one[size_t(i)])
                    want.emplace_back(x + 4 * k * (i == 3 ? 1 : -1), y);
            std::sort(want.begin(), want.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
            EXPECT_EQ(dots(i), want) << "flags " << int(c.flags) << " blink " << c.blink << " battler " << i;
            EXPECT_EQ(framed(i), c.frames[i]) << "flags " << int(c.flags) << " blink " << c.blink << " battler " << i;
        }
    }
    // With the battle's view moved, the frame moves with its battler and its cursor, on both axes.
    for (auto [vx, vy] : {std::pair{20, 0}, std::pair{0, 12}, std::pair{20, 12}}) {
        scene.vx = vx;
        scene.vy = vy;
        CSELECTTARGET select(scene, task, 1, 1, 0x08, 2, TARGETKEY_PICK, 0);
        select.winstyle = style;
        displaydevice()->clear(0xFF000000u, true);
        select.draw();
        EXPECT_EQ(countcolour(sx(1) - vx - 24, sy(1) - vy - 24, 48, 4, border), 48 * 4) << vx << "," << vy;
    }
    scene.vx = scene.vy = 0;
}

// What a fallen battler still shows over its picture: an enemy with a down effect shows no icons
// once its turn-start conditions knock it out, or put it in the second out state while no enemy
// is able; an enemy without a down effect, and any party battler, keeps its icons.
TEST_F(BATTLEFRAME, AFallenEnemyWithADownEffectShowsNoIcons)
{
    piccategories[PIC_BATTLE].setpictures({picture("body.png", 40, 40, solid(40, 40, 0xFFD03030u))});
    piccategories[PIC_ICON].setpictures({picture("icon.png", 12, 12, solid(12, 12, 0xFFF0E020u))});
    gamedb.base.condiconmax = 2;
    gamedb.base.condicons[0] = gamedb.base.condicons[1] = -1;
    // Condition 0 knocks out, condition 1 is the second out state, condition 2 neither; each
    // shows an icon.
    for (int32_t f : {int32_t(CONDKNOCKOUT), int32_t(CONDOUT2), 0}) {
        SCONDINFO *c = gamedb.conds.atgrow(gamedb.conds.count());
        newcondition(*c);
        c->condc.set32(SCONDINFO::FLAGS, f);
        c->icon = 0;
        c->condc.set8(SCONDINFO::FLAGS2, CONDSHOW_ICON);
    }
    const struct {
        uint8_t side;
        int16_t down;
        int16_t cond;
        bool enemiesable, icons;
    } cases[] = {
        {1, 0, 0, true, false}, {1, 5, 0, true, false},  {1, -1, 0, true, true},  {0, 0, 0, true, true},
        {1, 0, 1, false, false}, {1, 0, 1, true, true},  {1, -1, 1, false, true}, {0, 0, 1, false, true},
        {1, 0, 2, false, true},  {0, -1, 0, false, true},
    };
    for (const auto &c : cases) {
        CBCHARA b;
        b.side = c.side;
        b.present = 1;
        b.x = 160;
        b.y = 120;
        b.current.statc.set16(SJSKSTAT_C::DOWNEFC, c.down);
        b.conds2.set(c.cond, 1);
        SBCHARAVIEW v;
        v.sprite.base = 0;
        SBATTLERDRAW d;
        d.enemiesable = c.enemiesable;
        displaydevice()->clear(0xFF000000u, true);
        drawbattler(b, v, d);
        // The icons stand in the row above the picture.
        const int32_t x = screenrect.left + b.x, y = screenrect.top + b.y;
        EXPECT_EQ(countcolour(x - 40, y - 20 - 24, 80, 24, 0xF0E020) > 0, c.icons)
            << int(c.side) << " down " << c.down << " cond " << c.cond << " able " << c.enemiesable;
        // The picture itself shows in every case.
        EXPECT_EQ(countcolour(x - 20, y - 20, 40, 40, 0xD03030), 40 * 40);
    }
}

// What shows over a battler's picture: its icons need its details, which a battler has while it
// is present, except a party battler after the party's escape; a battler gone from the battle
// whose sprite still shows draws the sprite alone. With no base picture while its conditions name
// a standing picture (picture 0 as well) nothing goes over it.
TEST_F(BATTLEFRAME, DetailsOverABattlerFollowItsPresenceTheEscapeAndItsBasePicture)
{
    piccategories[PIC_BATTLE].setpictures({picture("body.png", 40, 40, solid(40, 40, 0xFFD03030u))});
    piccategories[PIC_ICON].setpictures({picture("icon.png", 12, 12, solid(12, 12, 0xFFF0E020u))});
    gamedb.base.condiconmax = 2;
    gamedb.base.condicons[0] = gamedb.base.condicons[1] = -1;
    SCONDINFO *c = gamedb.conds.atgrow(0);
    newcondition(*c);
    c->icon = 0;
    c->condc.set8(SCONDINFO::FLAGS2, CONDSHOW_ICON);
    const struct {
        uint8_t side, present, stillshown, escape;
        uint16_t base;
        int16_t standing; // the standing picture of its pose table, -1 none
        bool body, icons;
    } cases[] = {
        {0, 1, 0, 0, 0, -1, true, true},      {0, 1, 0, 1, 0, -1, false, false},
        {0, 1, 0, 2, 0, -1, false, false},    {1, 1, 0, 1, 0, -1, true, true},
        {1, 1, 0, 0, 0, -1, true, true},      {1, 0, 1, 0, 0, -1, true, false},
        {0, 0, 1, 1, 0, -1, true, false},     {1, 0, 0, 0, 0, -1, false, false},
        {0, 1, 0, 1, 0xFFFF, -1, false, false},
        {1, 1, 0, 0, 0xFFFF, -1, false, true}, {1, 1, 0, 0, 0xFFFF, 0, false, false},
        {1, 1, 0, 0, 0xFFFF, 5, false, false}, {1, 1, 0, 0, 0, 0, true, true},
    };
    for (const auto &k : cases) {
        CBCHARA b;
        b.side = k.side;
        b.present = k.present;
        b.x = 160;
        b.y = 120;
        b.conds2.set(0, 1);
        if (k.standing >= 0)
            b.current.pictures.battlepics.add(SSRCIND{0, k.standing});
        SBCHARAVIEW v;
        v.sprite.base = k.base;
        v.stillshown = k.stillshown;
        SBATTLERDRAW d;
        d.escape = k.escape;
        displaydevice()->clear(0xFF000000u, true);
        drawbattler(b, v, d);
        const int32_t x = screenrect.left + b.x, y = screenrect.top + b.y;
        const std::string row = std::to_string(k.side) + " present " + std::to_string(k.present) + " shown " +
                                std::to_string(k.stillshown) + " escape " + std::to_string(k.escape) + " base " +
                                std::to_string(k.base) + " standing " + std::to_string(k.standing);
        EXPECT_EQ(countcolour(x - 20, y - 20, 40, 40, 0xD03030) == 40 * 40, k.body) << row;
        EXPECT_EQ(countcolour(screenrect.left, screenrect.top, 320, 240, 0xF0E020) > 0, k.icons) << row;
    }
}

// Each point value with the battle-line flag takes its own line, 16 pixels below the one before,
// all right-aligned to the picture's left edge.
TEST_F(BATTLEFRAME, TheValueLinesStandSixteenPixelsApart)
{
    piccategories[PIC_BATTLE].setpictures({picture("party.png", 32, 48, solid(32, 48, 0xFF3050D0u))});
    gamedb.base.gaugecdp = -1;
    for (int i = 0; i < 3; i++) {
        SCDPINFO *c = gamedb.cdps.atgrow(i);
        c->names.add("HP");
        c->cdpc.set16(SCDPINFO::MAXSTAT, -1);
        c->cdpc.set16(SCDPINFO::ZEROCOND, -1);
    }
    CBCHARA b;
    b.x = 200;
    b.y = 120;
    for (int i = 0; i < 3; i++)
        b.points2.set(i, 7);
    SBCHARAVIEW v;
    v.sprite.base = 0;
    SBATTLERDRAW d;
    d.style = &style;
    auto text = [&](int lines) {
        for (int i = 0; i < 3; i++)
            gamedb.cdps.at(i)->cdpc.set8(SCDPINFO::FLAGS, i < lines ? CDPSHOW_BATTLELINE : 0);
        displaydevice()->clear(0xFF000000u, true);
        drawbattler(b, v, d);
        return colourbounds(0xFFFFFF);
    };
    const SRECT one = text(1);
    ASSERT_NE(one.left, INT32_MAX);
    EXPECT_LE(one.right, screenrect.left + b.x - 16);
    for (int lines : {2, 3}) {
        const SRECT more = text(lines);
        EXPECT_EQ(more.top, one.top) << lines;
        EXPECT_EQ(more.bottom, one.bottom + 16 * (lines - 1)) << lines;
        EXPECT_EQ(more.left, one.left) << lines;
        EXPECT_EQ(more.right, one.right) << lines;
    }
}

// An infinite condition's icon carries the infinity marker over it, drawn at the icon's own size.
TEST_F(BATTLEFRAME, AnInfiniteConditionShowsTheMarkerOverItsIcon)
{
    piccategories[PIC_BATTLE].setpictures({picture("body.png", 40, 40, solid(40, 40, 0xFFD03030u))});
    piccategories[PIC_ICON].setpictures({picture("icon.png", 12, 12, solid(12, 12, 0xFFF0E020u)),
                                         picture("mark.png", 6, 6, solid(6, 6, 0xFF20E0F0u))});
    CBCHARA b;
    iconholder(b);
    SBCHARAVIEW v;
    v.sprite.base = 0;
    SBATTLERDRAW d;
    d.style = &style;
    for (int16_t value : {9999, 10000}) {
        b.conds2.clear();
        b.conds2.set(0, value);
        displaydevice()->clear(0xFF000000u, true);
        drawbattler(b, v, d);
        EXPECT_GT(countcolour(screenrect.left, screenrect.top, 320, 240, 0xF0E020), 0) << value;
        EXPECT_EQ(countcolour(screenrect.left, screenrect.top, 320, 240, 0x20E0F0), value == 10000 ? 36 : 0) << value;
    }
}

// A condition icon and its infinity marker show the first frame of their pictures, as every
// icon does; a second frame of another colour stays unseen.
TEST_F(BATTLEFRAME, AConditionIconAndItsMarkerShowTheirFirstFrame)
{
    auto twoframes = [&](const char *file, int size, uint32_t first, uint32_t second) {
        std::vector<uint32_t> px = solid(size, size, 0xFF000000u | first);
        const std::vector<uint32_t> more = solid(size, size, 0xFF000000u | second);
        px.insert(px.end(), more.begin(), more.end());
        EXPECT_TRUE(omra::savepng((frame.folder / file).string(), size, 2 * size, px.data(), true));
        SPICTURE p;
        p.directions = 1;
        p.framesperdir = 2;
        p.file = file;
        for (int k = 0; k < 2; k++) {
            SPICTUREFRAME f;
            f.y = int16_t(size * k);
            f.width = f.height = int16_t(size);
            f.pivotx = f.pivoty = int16_t(size / 2);
            f.duration = 8;
            p.frames.push_back(f);
        }
        return p;
    };
    const uint32_t icon0 = 0xF0E020, icon1 = 0x2020F0, mark0 = 0x20E0F0, mark1 = 0xF020F0;
    piccategories[PIC_BATTLE].setpictures({picture("body.png", 40, 40, solid(40, 40, 0xFFD03030u))});
    piccategories[PIC_ICON].setpictures(
        {twoframes("icon2.png", 12, icon0, icon1), twoframes("mark2.png", 6, mark0, mark1)});
    CBCHARA b;
    iconholder(b);
    b.conds2.set(0, 10000);
    SBCHARAVIEW v;
    v.sprite.base = 0;
    SBATTLERDRAW d;
    d.style = &style;
    displaydevice()->clear(0xFF000000u, true);
    drawbattler(b, v, d);
    const SRECT &s = screenrect;
    EXPECT_GT(countcolour(s.left, s.top, 320, 240, icon0), 0);
    EXPECT_EQ(countcolour(s.left, s.top, 320, 240, icon1), 0);
    EXPECT_EQ(countcolour(s.left, s.top, 320, 240, mark0), 36);
    EXPECT_EQ(countcolour(s.left, s.top, 320, 240, mark1), 0);
}

// A name balloon at its full length has not started: with a frame picture in the battle's
// window skin, which a balloon closed to no width still shows, nothing is drawn at the length
// (or past it, or at 0), and the frame shows from one step into its life to its last step.
TEST_F(BATTLEFRAME, ANameBalloonShowsItsFrameOnlyWithinItsLife)
{
    const PRESENTATIONSEAMS keep;
    gamedb.base.namedisplay[0] = 100; // the balloon's length
    gamedb.base.namedisplay[1] = 10;  // its opening length
    const uint32_t border = 0xFF00FF;
    SPICTURE fp = picture("border.png", 16, 12, solid(16, 12, 0xFF000000u | border));
    fp.corner = 4;
    fp.edge = 8;
    fp.border = 4;
    piccategories[PIC_FRAME].setpictures({fp});
    {
        std::unique_ptr<CBATTLE> battle = plainbattle();
        battle->winstyle.skin.set(0, 0xFFFF);
        CBCHARA b;
        standnamed(*battle, b, 160, 100);
        auto framed = [&](int16_t time) {
            battle->states[0].view.balloontime = time;
            displaydevice()->clear(0xFF000000u, true);
            battleseams.drawballoons(*battle);
            return countcolour(screenrect.left + 160 - 48, screenrect.top + 100 - 16, 96, 48, border);
        };
        const struct {
            int16_t time;
            bool shown;
        } times[] = {{101, false}, {100, false}, {99, true}, {50, true}, {1, true}, {0, false}};
        for (auto t : times)
            EXPECT_EQ(framed(t.time) > 0, t.shown) << "time " << t.time;
        battle->battlers.clear();
    }
}

// The action-gauge bar stands left of the picture on the line after the value lines, for any
// point value the settings name as the gauge, the first one included; none for -1.
TEST_F(BATTLEFRAME, TheGaugeBarShowsForAnyGaugePointValue)
{
    piccategories[PIC_BATTLE].setpictures({picture("party.png", 32, 48, solid(32, 48, 0xFF3050D0u))});
    gaugepicture();
    ASSERT_EQ(gauge.width, 48);
    for (int16_t cdp : {-1, 0, 1}) {
        gamedb.base.gaugecdp = cdp;
        CBCHARA b;
        b.x = 200;
        b.y = 120;
        b.points2.set(0, 99999999);
        b.points2.set(1, 99999999);
        SBCHARAVIEW v;
        v.sprite.base = 0;
        SBATTLERDRAW d;
        d.style = &style;
        displaydevice()->clear(0xFF000000u, true);
        drawbattler(b, v, d);
        // No value lines: the bar takes line 0, at y + 24 - 32, ending at the picture's left edge.
        const int32_t left = screenrect.left + b.x - 16, top = screenrect.top + b.y + 24 - 32;
        EXPECT_EQ(countcolour(left - 48, top, 48, 4, 0x20E020) > 0, cdp >= 0) << cdp;
        EXPECT_EQ(countcolour(left, top, 40, 4, 0x20E020), 0) << cdp;
    }
}

// A pop-up's lines stand at its anchor moved by its offset, each part truncated toward 0, less the
// view's position.
TEST_F(BATTLEFRAME, APopUpStandsAtItsAnchorMovedByItsTruncatedOffset)
{
    SCDPINFO *hp = gamedb.cdps.atgrow(0);
    hp->names.add("HP");
    hp->cdpc.set8(SCDPINFO::FLAGS, CDPSHOW_NUMBERS);
    gamedb.base.damagedisplay = 40;
    SDMG result;
    result.points.set(0, -57);
    // The least x and y of what is drawn.
    auto corner = [&](double ox, double oy, int32_t vx, int32_t vy) {
        SDMGOBJ popup(result, 160, 120);
        popup.offsetx = ox;
        popup.offsety = oy;
        displaydevice()->clear(0xFF000000u, true);
        popup.draw(vx - screenrect.left, vy - screenrect.top, style);
        const std::vector<uint32_t> px = framearea(screenrect.left, screenrect.top, 320, 240);
        int32_t x = INT32_MAX, y = INT32_MAX;
        for (int32_t row = 0; row < 240; row++)
            for (int32_t col = 0; col < 320; col++)
                if (px[size_t(row * 320 + col)] & 0xFFFFFFu) {
                    x = std::min(x, col);
                    y = std::min(y, row);
                }
        return std::make_pair(x, y);
    };
    const auto at = corner(0, 0, 0, 0);
    ASSERT_NE(at.first, INT32_MAX);
    const struct {
        double ox, oy;
        int32_t vx, vy, dx, dy;
    } cases[] = {
        {5.7, 0, 0, 0, 5, 0},     {-5.7, 0, 0, 0, -5, 0}, {0, 3.9, 0, 0, 0, 3},
        {0, -3.9, 0, 0, 0, -3},   {0, 0, 20, 10, -20, -10}, {2.5, -2.5, -7, 4, 9, -6},
    };
    for (auto c : cases)
        EXPECT_EQ(corner(c.ox, c.oy, c.vx, c.vy), std::make_pair(at.first + c.dx, at.second + c.dy))
            << c.ox << " " << c.oy << " " << c.vx << " " << c.vy;
}

// The navigation hint is drawn with the battle, in its window at the bottom-left corner of the
// screen; without a hint (no action seen yet) that corner stays dark.
TEST_F(BATTLEFRAME, TheNavigationHintIsDrawnAtTheBottomLeftCorner)
{
    const PRESENTATIONSEAMS keep;
    gamedb.systexts[45] = SSTR("AB");
    {
        std::unique_ptr<CBATTLE> battle = plainbattle();
        battle->hintdelay = 0;
        for (uint8_t seen : {uint8_t(1), uint8_t(0)}) {
            battle->actionseen = seen;
            ASSERT_EQ(battle->navigationhint().notempty(), seen == 1);
            displaydevice()->clear(0xFF000000u, true);
            battle->draw();
            const int lit = 64 * 48 - countcolour(screenrect.left, screenrect.bottom - 48, 64, 48, 0);
            EXPECT_EQ(lit > 0, seen == 1) << int(seen);
            // Nothing else of the empty battle lights the screen.
            EXPECT_EQ(countcolour(screenrect.left, screenrect.top, 320, 240 - 48, 0), 320 * (240 - 48)) << int(seen);
        }
    }
}
