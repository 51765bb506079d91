// The target cursor: its order by direction, picking and cancelling, the side switch, and the
// preview lines of an action on the battler under it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/rules/conditions.h"
#include "runtime/battle/popups.h"
#include "runtime/battle/targetselect.h"
#include "runtime/host/keys.h"
#include "runtime/host/sound.h"
#include "runtime/rules/numbertext.h"
#include "tests/runtime/battle/testscene.h"

namespace {

class TARGETS : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamedb.clear();
        gamestate.reset();
        keystate.clear();
        soundqueue = SINDEXCOMBI();
        gamedb.base.systemsounds[0] = 1; // cursor
        gamedb.base.systemsounds[1] = 2; // decide
    }
    void TearDown() override
    {
        keystate.clear();
        soundqueue = SINDEXCOMBI();
        gamedb.clear();
        gamestate.reset();
    }
    // One step with a button pressed for the first time.
    static void press(CSELECTTARGET &t, int button)
    {
        keystate.clear();
        keystate[button] = 0x80;
        keystate[KEY_FIRSTPRESS] = 1;
        keystate[KEY_FIRE] = 1;
        t.step();
        keystate.clear();
    }
    std::unique_ptr<CSELECTTARGET> select(int16_t start, uint8_t flags, int8_t count, uint8_t keys,
                                          uint8_t filter = 1)
    {
        return std::make_unique<CSELECTTARGET>(scene, task, start, filter, flags, count, keys, 0);
    }

    TESTSCENE scene;
    TESTBATTLETASK task;
};

} // namespace

TEST_F(TARGETS, RightGoesAlongTheRowAndWraps)
{
    scene.add(300, 100, 1);
    scene.add(100, 100, 1);
    scene.add(200, 100, 1);
    EXPECT_EQ(nextindirection(scene, 1, 2, 1, -1, 1), 2);
    EXPECT_EQ(nextindirection(scene, 2, 2, 1, -1, 1), 0);
    EXPECT_EQ(nextindirection(scene, 0, 2, 1, -1, 1), 1);
    EXPECT_EQ(nextindirection(scene, 1, -2, 1, -1, 1), 0);
    // Up and down on one row order by x, then index.
    EXPECT_EQ(nextindirection(scene, 1, 1, 1, -1, 1), 2);
    // No start (or one that does not pass): the extreme.
    EXPECT_EQ(nextindirection(scene, -1, 2, 1, -1, 1), 1);
    EXPECT_EQ(nextindirection(scene, -1, -2, 1, -1, 1), 0);
    EXPECT_EQ(nextindirection(scene, 0, 2, 0, -1, 1), -1);
}

TEST_F(TARGETS, EachDirectionKeyOnAGrid)
{
    // Down and up order by (y, x, index), right and left by (x, y, index); past the end the
    // cursor wraps to the other extreme.
    scene.add(100, 100, 1);
    scene.add(200, 100, 1);
    scene.add(100, 200, 1);
    scene.add(200, 200, 1);
    const struct {
        int16_t start;
        int key;
        int16_t next;
    } cases[] = {
        {0, KEY_DOWN, 1},  {1, KEY_DOWN, 2},  {2, KEY_DOWN, 3},  {3, KEY_DOWN, 0},
        {0, KEY_UP, 3},    {2, KEY_UP, 1},    {1, KEY_UP, 0},
        {0, KEY_RIGHT, 2}, {2, KEY_RIGHT, 1}, {1, KEY_RIGHT, 3}, {3, KEY_RIGHT, 0},
        {0, KEY_LEFT, 3},  {1, KEY_LEFT, 2},  {2, KEY_LEFT, 0},
    };
    for (const auto &c : cases) {
        auto t = select(c.start, 0, 1, 0);
        t->cursor = c.start;
        press(*t, c.key);
        EXPECT_EQ(t->cursor, c.next) << "from " << c.start << " key " << c.key;
    }
}

TEST_F(TARGETS, EqualPositionsGoByIndex)
{
    scene.add(100, 100, 1);
    scene.add(100, 100, 1);
    scene.add(100, 50, 1);
    EXPECT_EQ(nextindirection(scene, 0, 2, 1, -1, 1), 1);
    EXPECT_EQ(nextindirection(scene, 1, 2, 1, -1, 1), 2); // the last wraps to the least (x, y)
    EXPECT_EQ(nextindirection(scene, 0, 1, 1, -1, 1), 1);
    EXPECT_EQ(nextindirection(scene, 2, 1, 1, -1, 1), 0);
    EXPECT_EQ(nextindirection(scene, 0, -1, 1, -1, 1), 2);
}

TEST_F(TARGETS, StateFilterAndGroup)
{
    scene.add(100, 100, 1, 0);
    scene.add(200, 100, 1, 1);
    scene.add(300, 100, 1, 0).present = 0;
    EXPECT_EQ(nextindirection(scene, 0, 2, 1, 0, 1), 0);
    EXPECT_EQ(nextindirection(scene, 0, 2, 1, -1, 1), 1);
    EXPECT_EQ(nextindirection(scene, 1, 2, 1, -1, 1), 0);
}

TEST_F(TARGETS, PickTwoWithACancelBetween)
{
    scene.add(100, 100, 1);
    scene.add(200, 100, 1);
    scene.add(300, 100, 1);
    scene.chosen = SINDEXCOMBI{7};
    auto t = select(0, 0, 2, TARGETKEY_PICK | TARGETKEY_CANCEL);
    EXPECT_EQ(scene.chosen.count(), 0);
    press(*t, KEY_DECIDE);
    EXPECT_EQ(scene.chosen.ids(), (std::vector<int16_t>{0}));
    EXPECT_TRUE(soundqueue.contains(2));
    EXPECT_TRUE(soundqueue.contains(1));
    EXPECT_FALSE(t->isdone());
    soundqueue = SINDEXCOMBI();
    press(*t, KEY_CANCEL);
    EXPECT_EQ(scene.chosen.count(), 0);
    EXPECT_TRUE(soundqueue.contains(1));
    press(*t, KEY_RIGHT);
    EXPECT_EQ(t->cursor, 1);
    press(*t, KEY_DECIDE);
    press(*t, KEY_RIGHT);
    soundqueue = SINDEXCOMBI();
    press(*t, KEY_DECIDE);
    EXPECT_TRUE(t->isdone());
    EXPECT_EQ(t->result, 2);
    EXPECT_EQ(scene.chosen.ids(), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(soundqueue.count(), 0); // the finishing pick is silent
}

TEST_F(TARGETS, CancelWithNothingPickedEnds)
{
    scene.add(100, 100, 1);
    auto t = select(0, 0, 1, TARGETKEY_PICK | TARGETKEY_CANCEL);
    press(*t, KEY_CANCEL);
    EXPECT_TRUE(t->isdone());
    EXPECT_EQ(t->result, -1);
}

TEST_F(TARGETS, InactiveKeysDoNothing)
{
    scene.add(100, 100, 1);
    auto t = select(0, 0, 1, 0);
    press(*t, KEY_CANCEL);
    press(*t, KEY_DECIDE);
    press(*t, KEY_EXTRA1);
    EXPECT_FALSE(t->isdone());
    EXPECT_EQ(soundqueue.count(), 0);
    // Keys count only on steps with the repeat fire flag.
    keystate[KEY_RIGHT] = 0x80;
    t->step();
    EXPECT_EQ(soundqueue.count(), 0);
}

TEST_F(TARGETS, CountOfZeroFinishesAtTheFirstPick)
{
    scene.add(100, 100, 1);
    auto t = select(0, 0, 0, TARGETKEY_PICK);
    press(*t, KEY_DECIDE);
    EXPECT_TRUE(t->isdone());
    EXPECT_EQ(t->result, 0);
    auto negative = select(0, 0, -3, TARGETKEY_PICK);
    press(*negative, KEY_DECIDE);
    EXPECT_TRUE(negative->isdone());
}

TEST_F(TARGETS, SideSwitch)
{
    scene.add(100, 300, 0);
    scene.add(100, 100, 1);
    scene.add(200, 50, 1);
    auto t = select(0, 0, 1, TARGETKEY_SWITCH);
    press(*t, KEY_EXTRA1);
    EXPECT_EQ(t->cursor, 2); // the first of the other side by y
    press(*t, KEY_EXTRA1);
    EXPECT_EQ(t->cursor, 0);
    // Able battlers first: one knocked out but still on the screen (no down effect) is passed over.
    flagcond(0, CONDKNOCKOUT);
    scene.battlers[2]->conds.set(0, 1);
    scene.battlers[2]->current.statc.set16(SJSKSTAT_C::DOWNEFC, -1);
    press(*t, KEY_EXTRA1);
    EXPECT_EQ(t->cursor, 1);
    press(*t, KEY_EXTRA1);
    EXPECT_EQ(t->cursor, 0);
    // Nobody able on the other side: the first of it in any state, here the knocked-out one.
    scene.battlers[1]->present = 0;
    press(*t, KEY_EXTRA1);
    EXPECT_EQ(t->cursor, 2);
    press(*t, KEY_EXTRA1);
    EXPECT_EQ(t->cursor, 0);
    // Nobody at all on the other side: -1, then 0.
    scene.battlers[2]->present = 0;
    press(*t, KEY_EXTRA1);
    EXPECT_EQ(t->cursor, -1);
    t->step();
    EXPECT_EQ(t->cursor, 0);
}

// With nobody able on the other side, the switch takes the first of that side in any state
// whatever its group: here a knocked-out enemy of group 1 before one of group 0.
TEST_F(TARGETS, SideSwitchFallsBackToAnyGroup)
{
    flagcond(0, CONDKNOCKOUT);
    scene.add(100, 300, 0, 0);
    for (int16_t group : {1, 0}) {
        CBCHARA &e = scene.add(200, 100, 1, group);
        e.conds.set(0, 1);
        e.current.statc.set16(SJSKSTAT_C::DOWNEFC, -1);
    }
    auto t = select(0, 0, 1, TARGETKEY_SWITCH);
    press(*t, KEY_EXTRA1);
    EXPECT_EQ(t->cursor, 1);
}

TEST_F(TARGETS, InspectionMovesTheView)
{
    scene.add(400, 300, 1);
    auto t = std::make_unique<CSELECTTARGET>(scene, task, 0, 7, 0, 1, 0, 1);
    gamedb.base.screenwidth = 640;
    gamedb.base.screenheight = 480;
    t->step();
    EXPECT_EQ(scene.targetx, 0);
    gamestate.flags.set(4, 0x20000);
    t->step();
    EXPECT_EQ(scene.targetx, 400 - 320);
    EXPECT_EQ(scene.targety, 300 - 240);
}

TEST_F(TARGETS, InspectionShowsTheNameText)
{
    // Hit points up to stat 0; a condition that is listed, one that hides the party's values and
    // one that shows an enemy's; two standing positions.
    SSTATINFO *mhp = gamedb.stats.atgrow(0);
    mhp->names.add("MHP");
    mhp->statinfoc.setreal(SSTATINFO::LOWER, 0);
    mhp->statinfoc.setreal(SSTATINFO::UPPER, 99999999);
    SCDPINFO *hp = gamedb.cdps.atgrow(0);
    hp->names.add("HP");
    hp->cdpc.set16(SCDPINFO::MAXSTAT, 0);
    hp->cdpc.set16(SCDPINFO::ZEROCOND, -1);
    hp->cdpc.set8(SCDPINFO::FLAGS, 0x02); // named in the name text
    const int32_t flags[3] = {0, CONDHIDEPARTY, CONDSHOWENEMY};
    const char *names[3] = {"毒", "霧", "看破"};
    for (int i = 0; i < 3; i++) {
        SCONDINFO *c = gamedb.conds.atgrow(i);
        c->names.add(names[i]);
        c->condc.set32(SCONDINFO::FLAGS, flags[i]);
        c->condc.set8(SCONDINFO::FLAGS2, i == 0 ? 0x10 : 0); // poison is listed
        c->condc.set16(SCONDINFO::REQCDP, -1);
        c->condc.set32(SCONDINFO::REQUPPER, -1);
        c->condc.set32(SCONDINFO::REQLOWER, -1);
        c->condc.set16(SCONDINFO::COSTCDP, -1);
        c->condc.set16(SCONDINFO::CONTROLLOSS, -1);
    }
    static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(54))->names.add("位置");
    static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(42))->names.add("異常なし");
    gamedb.positions.setname(0, "前衛");
    gamedb.positions.setname(1, "後衛");
    gamedb.systexts[43] = "決定：調べる";
    CBCHARA &enemy = scene.add(100, 100, 1);
    enemy.names.add("スライム");
    enemy.current.main.set(0, 30);
    enemy.points.set(0, 12);
    CBCHARA &hero = scene.add(200, 100, 0);
    hero.names.add("勇者");
    hero.standpos = 1;
    hero.current.main.set(0, 40);
    hero.points.set(0, 25);
    hero.conds.set(0, 3);
    const std::string hint = "\n%ct3決定：調べる%cd";
    const std::string withpoints = "勇者\n%ct3HP%ct1 25/40\n%ct3位置%ct1 後衛\n毒 3" + hint;
    const std::string without = "勇者\n%ct3位置%ct1 後衛\n毒 3" + hint;
    const std::string enemyplain = "スライム\n%ct3位置%ct1 前衛\n異常なし" + hint;
    const std::string enemypoints = "スライム\n%ct3HP%ct1 12/30\n%ct3位置%ct1 前衛\n異常なし" + hint;
    struct CASE {
        int16_t cursor;
        int16_t extra; // a further condition of the battler, -1 none
        bool mapshows;
        std::string expected;
    };
    const CASE cases[] = {
        {1, -1, false, withpoints},  // the party shows its values
        {1, 1, false, without},      // unless a condition hides them
        {1, 1, true, withpoints},    // a map that shows every battler's values
        {0, -1, false, enemyplain},  // an enemy hides its values
        {0, 2, false, enemypoints},  // unless a condition shows them
        {0, -1, true, enemypoints},
    };
    for (const CASE &c : cases) {
        CBCHARA &b = *scene.battlers[size_t(c.cursor)];
        SCOND kept = b.conds;
        if (c.extra >= 0)
            b.conds.set(c.extra, 1);
        scene.mapshows = c.mapshows;
        CSELECTTARGET t(scene, task, c.cursor, 7, 0, 1, TARGETKEY_CANCEL, 1);
        EXPECT_EQ(std::string(t.windowtext().c_str()), c.expected) << c.cursor << " " << c.extra << " " << c.mapshows;
        b.conds = kept;
    }
    // Without inspection: the action's name.
    scene.action = "ファイア";
    CSELECTTARGET pick(scene, task, 0, 1, 0, 1, TARGETKEY_PICK, 0);
    EXPECT_EQ(std::string(pick.windowtext().c_str()), "ファイア" + hint);
    // A cursor battler that has left the battle: the hint alone.
    enemy.present = 0;
    CSELECTTARGET gone(scene, task, 0, 7, 0, 1, TARGETKEY_CANCEL, 1);
    EXPECT_EQ(std::string(gone.windowtext().c_str()), hint);
}

TEST_F(TARGETS, PreviewLinesByFlags)
{
    scene.add(100, 100, 1);
    std::strcpy(gamedb.base.damagetexts[8], "変化");
    std::strcpy(gamedb.base.navtexts[0], "命中率");
    std::strcpy(gamedb.base.navtexts[1], "成功率");
    std::strcpy(gamedb.base.navtexts[2], "会心率");
    std::strcpy(gamedb.base.navtexts[3], "貫通率");
    SCDPINFO *hp = gamedb.cdps.atgrow(0);
    hp->names.add("HP");
    hp->cdpc.set8(SCDPINFO::VALUE42, 1);
    scene.haspreview = true;
    scene.preview.points.set(0, -12345);
    scene.preview.dmgc.set32(SDMG::HITCHANCE, 7500);
    scene.preview.dmgc.set32(SDMG::CRITCHANCE, 500);
    scene.preview.dmgc.set32(SDMG::NONBLOCK, 10000);
    scene.preview.dmgc.set32(SDMG::CONDPOWER, 3);
    scene.preview.dmgc.set16(SDMG::FLAGS, DMGFLAG_CONDPART);
    scene.previewhits = 3;
    scene.defence = 4;
    EXPECT_STREQ(previewtext(scene, 0).c_str(), "");
    gamestate.flags.set(4, 0x4F);
    gamestate.flags.set(7, 3);
    SSTR hit, cond, crit, pen;
    valuetext(hit, 7500);
    valuetext(cond, ratepermyriad(0.75));
    valuetext(crit, 500);
    valuetext(pen, 10000);
    SSTR text = SSTR("HP変化：-12,345\n命中率：") + hit + "×3\n成功率：" + cond + "\n会心率：" + crit + "\n貫通率：" + pen;
    EXPECT_STREQ(previewtext(scene, 0).c_str(), text.c_str());
    // Each flag alone gives its own line only.
    const struct {
        int32_t flags;
        SSTR text;
    } alone[] = {
        {0x40, "HP変化：-12,345"},           {0x01, SSTR("命中率：") + hit + "×3"}, {0x02, SSTR("成功率：") + cond},
        {0x04, SSTR("会心率：") + crit}, {0x08, SSTR("貫通率：") + pen},
    };
    for (const auto &a : alone) {
        gamestate.flags.set(4, a.flags);
        EXPECT_STREQ(previewtext(scene, 0).c_str(), a.text.c_str()) << a.flags;
    }
    // A condition defence of 0 makes every condition try succeed: the power over it is
    // infinite, shown as such; a single hit has no count.
    scene.defence = 0;
    scene.previewhits = 1;
    gamestate.flags.set(4, 0x03);
    EXPECT_STREQ(previewtext(scene, 0).c_str(), (SSTR("命中率：") + hit + "\n成功率：∞%").c_str());
    // No power over no defence is no chance at all.
    scene.preview.dmgc.set32(SDMG::CONDPOWER, 0);
    gamestate.flags.set(4, 0x02);
    SSTR none;
    valuetext(none, 0);
    EXPECT_STREQ(previewtext(scene, 0).c_str(), (SSTR("成功率：") + none).c_str());
    scene.preview.dmgc.set32(SDMG::CONDPOWER, 3);
    // Two hits are several: the count shows; no hit count, none.
    scene.previewhits = 2;
    gamestate.flags.set(4, 0x01);
    EXPECT_STREQ(previewtext(scene, 0).c_str(), (SSTR("命中率：") + hit + "×2").c_str());
    scene.previewhits = 0;
    EXPECT_STREQ(previewtext(scene, 0).c_str(), (SSTR("命中率：") + hit).c_str());
    // Only point values with the preview flag and a change are listed, in index order: MP has no
    // flag, SP no change.
    const char *more[3] = {"MP", "SP", "TP"};
    for (int i = 0; i < 3; i++) {
        SCDPINFO *c = gamedb.cdps.atgrow(1 + i);
        c->names.add(more[i]);
        c->cdpc.set8(SCDPINFO::VALUE42, i == 0 ? 0 : 1);
    }
    scene.preview.points.set(1, -5);
    scene.preview.points.set(3, -8);
    gamestate.flags.set(4, 0x40);
    EXPECT_STREQ(previewtext(scene, 0).c_str(), "HP変化：-12,345\nTP変化：-8");
    // The change label and the rate labels hold all 24 bytes.
    std::strcpy(gamedb.base.damagetexts[8], "ABCDEFGHIJKLMNOPQRSTUVWX");
    std::strcpy(gamedb.base.navtexts[3], "abcdefghijklmnopqrstuvwx");
    gamestate.flags.set(4, 0x48);
    EXPECT_STREQ(previewtext(scene, 0).c_str(),
                 (SSTR("HPABCDEFGHIJKLMNOPQRSTUVWX：-12,345\nTPABCDEFGHIJKLMNOPQRSTUVWX：-8\nabcdefghijklmnopqrstuvwx：") + pen).c_str());
}

TEST_F(TARGETS, PreviewLeavesTheRandomSequence)
{
    class DRAWING : public TESTSCENE {
    public:
        bool previewaction(int i, SDMG &r, SACTIONPREVIEW &p) override
        {
            randvalue();
            randvalue();
            return TESTSCENE::previewaction(i, r, p);
        }
    } drawing;
    drawing.add(0, 0, 1);
    drawing.haspreview = true;
    gamestate.flags.set(4, 0x01);
    setrandseed(77);
    int first = randvalue();
    setrandseed(77);
    previewtext(drawing, 0);
    EXPECT_EQ(randvalue(), first);
}

TEST_F(TARGETS, MarkedBattlersByTargetFlags)
{
    // Every marked battler is previewed; the marks follow the action's target flags around the
    // cursor (battler 2) or, with 0x40, the actor (battler 0).
    class MARKS : public TESTSCENE {
    public:
        std::vector<int> previewed;
        bool previewaction(int i, SDMG &r, SACTIONPREVIEW &p) override
        {
            previewed.push_back(i);
            return TESTSCENE::previewaction(i, r, p);
        }
    } marks;
    marks.add(100, 100, 0, 0);
    marks.add(200, 100, 0, 0);
    marks.add(300, 300, 1, 0);
    marks.add(400, 300, 1, 1);
    marks.add(500, 300, 1, 0);
    marks.acting = 0;
    struct CASE {
        uint8_t flags;
        std::vector<int> marked;
    } cases[] = {
        {0x00, {2}},          {0x40, {0}},          {0x01, {2, 4}},       {0x02, {2, 3, 4}},
        {0x04, {0, 1, 2, 3, 4}}, {0x08, {2, 4}},    {0x10, {2, 3, 4}},    {0x20, {0, 1, 2, 3, 4}},
        {0x41, {0, 1}},
    };
    for (const CASE &c : cases) {
        marks.previewed.clear();
        CSELECTTARGET t(marks, task, 2, 1, c.flags, 1, 0x01, 0);
        t.draw();
        EXPECT_EQ(marks.previewed, c.marked) << "flags " << int(c.flags);
    }
    // Inspecting, the cursor battler alone is marked without a preview; marks of several battlers
    // preview each as before.
    marks.previewed.clear();
    CSELECTTARGET look(marks, task, 2, 7, 0x00, 1, TARGETKEY_CANCEL, 1);
    look.draw();
    EXPECT_TRUE(marks.previewed.empty());
    CSELECTTARGET lookgroup(marks, task, 2, 1, 0x08, 1, TARGETKEY_CANCEL, 1);
    lookgroup.draw();
    EXPECT_EQ(marks.previewed, (std::vector<int>{2, 4}));
}

// Sound 0 is a sound like any other: a pick plays the decide sound 0 and then the cursor sound
// 0; a negative sound id is none.
TEST_F(TARGETS, SoundZeroPlaysAndANegativeSoundIsNone)
{
    scene.add(100, 100, 1);
    scene.add(200, 100, 1);
    const struct {
        int16_t cursor, decide;
        std::vector<int16_t> queued;
    } cases[] = {
        {0, 5, {5, 0}},
        {5, 0, {0, 5}},
        {-1, 5, {5}},
        {5, -1, {5}},
        {-1, -1, {}},
    };
    for (const auto &c : cases) {
        gamedb.base.systemsounds[0] = c.cursor;
        gamedb.base.systemsounds[1] = c.decide;
        auto t = select(0, 0, 2, TARGETKEY_PICK);
        soundqueue = SINDEXCOMBI();
        press(*t, KEY_DECIDE);
        EXPECT_EQ(soundqueue.ids(), c.queued) << c.cursor << " " << c.decide;
    }
}
