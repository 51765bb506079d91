// The rules on the demo game's database as the converter makes it: hit points with their
// maximum in a stat and the knock-out condition at zero, and the gauge's speed equation.
#include <gtest/gtest.h>

#include "core/base/sstr.h"
#include "core/data/battler.h"
#include "core/data/gamestate.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/pointvalues.h"
#include "tests/support/fixturegame.h"

namespace {

int findrecord(const SNMICEXARRAY &list, const char *name)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i)->getname() == name)
            return i;
    return -1;
}

} // namespace

TEST(RulesDemoGame, KnockOutAtZeroHitPoints)
{
    FIXTUREGAME game;
    ASSERT_TRUE(game.convert()) << game.reporttext();
    gamestate.reset();
    const int hp = findrecord(gamedb.cdps, "ＨＰ");
    const int maxhp = findrecord(gamedb.stats, "最大ＨＰ");
    const int dead = findrecord(gamedb.conds, "戦闘不能");
    ASSERT_GE(hp, 0);
    ASSERT_GE(maxhp, 0);
    ASSERT_GE(dead, 0);

    CBCHARA b;
    b.current.main.set(maxhp, 120);
    EXPECT_EQ(cdpmax(b, (int16_t)hp), 120);
    b.points.set(hp, 30);
    SDMG hit;
    hit.points.set(hp, -50);
    EXPECT_TRUE(applyresult(b, hit, 1));
    EXPECT_EQ(b.points.get(hp), 0);
    EXPECT_EQ(b.conds.get((int16_t)dead), 1);
    EXPECT_FALSE(teststate(b, 2));
    EXPECT_TRUE(teststate(b, -2));
    // Removing the knock-out brings the value back to 1, then the healing fills it to the top.
    SDMG heal;
    heal.points.set(hp, 500);
    heal.conds.set((int16_t)dead, -1);
    EXPECT_TRUE(applyresult(b, heal, 1));
    EXPECT_EQ(b.points.get(hp), 120);
    EXPECT_EQ(b.conds.get((int16_t)dead), 0);
    EXPECT_TRUE(teststate(b, 2));
}

TEST(RulesDemoGame, SpeedEquationEvaluatesForABattler)
{
    FIXTUREGAME game;
    ASSERT_TRUE(game.convert()) << game.reporttext();
    SSTR text;
    equationtext(gamedb.gaugeequation, text);
    CBCHARA slow, fast;
    const int spd = findrecord(gamedb.stats, "素早さ");
    ASSERT_GE(spd, 0);
    slow.current.main.set(spd, 5);
    fast.current.main.set(spd, 50);
    // The demo game's gauge fills at the speed stat.
    EXPECT_STREQ(text.c_str(), "素早さ");
    EXPECT_EQ(battlerspeed(fast), 50);
    EXPECT_EQ(battlerspeed(slow), 5);
}
