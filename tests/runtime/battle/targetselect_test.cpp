// The target cursor: its order by direction, picking and cancelling, the side switch, and the
// preview lines of an action on the battler under it.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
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
    // Nobody able on the other side: the first of it in any state; nobody at all: -1, then 0.
    scene.battlers[1]->present = 0;
    scene.battlers[2]->present = 0;
    press(*t, KEY_EXTRA1);
    EXPECT_EQ(t->cursor, -1);
    t->step();
    EXPECT_EQ(t->cursor, 0);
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
    // A condition defence of 0 leaves the success line out; a single hit has no count.
    scene.defence = 0;
    scene.previewhits = 1;
    gamestate.flags.set(4, 0x03);
    EXPECT_STREQ(previewtext(scene, 0).c_str(), (SSTR("命中率：") + hit).c_str());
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
