// Description pages of an item, a skill, a job, a condition and an enemy of the converted demo
// game, and the cost section.
#include "runtime/members/recorddesc.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/partyrecords.h"
#include "runtime/rules/condpictures.h"
#include "runtime/text/descrates.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"
#include "tests/support/fixturegame.h"

namespace {

class RECORDDESC : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.convert()) << game.reporttext();
        gamestate.reset();
        parties.clear();
        parties.atgrow(0)->bag.additem(0, 3);
        gamestate.party = 0;
    }
    void TearDown() override
    {
        parties.clear();
        gamestate.reset();
    }
    static std::string show(const SSTR &s) { return std::string(s.c_str()); }
    FIXTUREGAME game;
};

// Parts of the texts, built from the records themselves.
SSTR heading(int msg) { return SSTR("%ct3《") + displayname(*getsysmsg(msg)) + "》%ct1"; }
SSTR labelline(const SSTR &label, const SSTR &value) { return SSTR("%ct3") + label + "%ct1 " + value; }
bool has(const SSTR &text, const SSTR &part) { return std::string(text.c_str()).find(part.c_str()) != std::string::npos; }

TEST_F(RECORDDESC, ItemPriceStackAndText)
{
    const SITEMINFO &herb = *gamedb.items.at(0);
    SSTR d, t;
    describeitem(herb, 0, &d, &t);
    EXPECT_EQ(t, SSTR("［") + displayname(herb) + "］\n(所持:3)");
    int64_t price = herb.itemc.get64(SITEMINFO_C::PRICE);
    EXPECT_TRUE(has(d, heading(65) + "\n" + groupednumber(price, 0) + getsysmsg(55)->getname())) << d.c_str();
    EXPECT_TRUE(has(d, heading(66) + "\n" + SSTR(int32_t(herb.itemc.get16(SITEMINFO_C::STACKLIMIT)))));
    EXPECT_TRUE(has(d, heading(69) + "\n－"));
    // A herb is used up by its use: the cost names the item itself by the base text for it.
    EXPECT_TRUE(has(d, heading(73) + "\n" + basetext(823))) << d.c_str();
    EXPECT_TRUE(has(d, herb.text));
}

TEST_F(RECORDDESC, AnItemNotForSaleShowsTheFixedWord)
{
    SITEMINFO &herb = *gamedb.items.at(0);
    herb.itemc.set64(SITEMINFO_C::PRICE, -1);
    SSTR d;
    describeitem(herb, 0, &d, nullptr);
    EXPECT_TRUE(has(d, heading(65) + "\n" + basetext(898))) << d.c_str();
}

TEST_F(RECORDDESC, EquipmentShowsItsStatChanges)
{
    const SITEMINFO &sword = *gamedb.items.at(2);
    ASSERT_NE(sword.equip, nullptr);
    SSTR d;
    describeitem(sword, 2, &d, nullptr);
    int lines = 0;
    for (int i = 0; i < gamedb.stats.count(); i++) {
        int32_t v = sword.equip->stats.main.get(i);
        if (v == 0)
            continue;
        lines++;
        EXPECT_TRUE(has(d, labelline(displayname(*gamedb.stats.at(i)), colourdelta(v, (SSTR("+") + SSTR(v)).c_str()))))
            << d.c_str();
    }
    EXPECT_GT(lines, 0);
    EXPECT_TRUE(has(d, SSTR("%ct3《") + displayname(*gamedb.datatype(12)) + "》%ct1"));
}

TEST_F(RECORDDESC, SkillAndJob)
{
    const SSKILLINFO &skill = *gamedb.skills.at(0);
    SSTR d, t;
    describeskill(skill, &d, &t);
    EXPECT_EQ(t, SSTR("［") + displayname(skill) + "］");
    EXPECT_TRUE(has(d, heading(69)));
    EXPECT_TRUE(has(d, heading(73)));
    EXPECT_TRUE(has(d, skill.text));
    const SJOBINFO &job = *gamedb.jobs.at(0);
    d = t = SSTR();
    describejob(job, &d, &t);
    EXPECT_EQ(t, SSTR("［") + displayname(job) + "］");
    for (int i = 0; i < gamedb.stats.count(); i++) {
        int32_t v = job.stats.main.get(i);
        if (v > 0) {
            EXPECT_TRUE(has(d, labelline(displayname(*gamedb.stats.at(i)), colourdelta(v, (SSTR("+") + SSTR(v)).c_str()))));
        }
    }
}

// The chance of losing control at 28, when not negative: the keyword of base text 1623 leads the
// header words (no flag byte keywords here), and the chance line gives it in tenths of 600.
TEST_F(RECORDDESC, ConditionChanceLines)
{
    SCONDINFO &cond = *gamedb.conds.at(0);
    cond.condc.set8(SCONDINFO::FLAGS, 0);
    const SSTR chancelabel = basetext(1748), keyword = basetext(1623);
    ASSERT_TRUE(keyword.notempty());
    SSTR d, t;
    describecond(cond, &d, &t);
    EXPECT_EQ(t, SSTR("［") + displayname(cond) + "］");
    EXPECT_TRUE(has(d, cond.text));
    const struct {
        int16_t chance;
        const char *shown; // null: neither the keyword nor the line
    } cases[] = {{-1, nullptr}, {0, "0.0%"}, {60, "10.0%"}, {600, "100.0%"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chance);
        cond.condc.set16(SCONDINFO::CONTROLLOSS, c.chance);
        d = SSTR();
        describecond(cond, &d, nullptr);
        EXPECT_EQ(has(d, heading(80) + "\n" + keyword), c.shown != nullptr) << d.c_str();
        EXPECT_EQ(has(d, SSTR("%ct3") + chancelabel + "%ct1"), c.shown != nullptr) << d.c_str();
        if (c.shown) {
            EXPECT_TRUE(has(d, labelline(chancelabel, c.shown))) << d.c_str();
        }
    }
}

// The requirement on a point value: its name, directly followed by the lower and the upper rate.
TEST_F(RECORDDESC, ConditionRequirementLineJoinsNameAndRates)
{
    SCONDINFO &cond = *gamedb.conds.at(0);
    cond.condc.set16(SCONDINFO::REQCDP, 0);
    cond.condc.set32(48, 360);  // lower rate: 10 %
    cond.condc.set32(44, 1800); // upper rate: 50 %
    SSTR d;
    describecond(cond, &d, nullptr);
    SSTR point = gamedb.cdps.at(0)->getname();
    EXPECT_TRUE(has(d, labelline(basetext(1923), point + "10.0%～50.0%"))) << d.c_str();
    cond.condc.set32(44, -1);
    d = SSTR();
    describecond(cond, &d, nullptr);
    EXPECT_TRUE(has(d, labelline(basetext(1923), point + "10.0%～"))) << d.c_str();
}

// The per-stat rates of a condition: every stat whose rate is not 3600, in tenths of a percent
// of 3600, under the heading of the stat type; a stat beyond a rate vector is cut to 0. A
// condition without a vector changes no stat, so its page has no such section: the demo's
// conditions have none.
TEST_F(RECORDDESC, ConditionStatRates)
{
    ASSERT_EQ(gamedb.stats.count(), 6);
    const SSTR statheading = SSTR("%ct3《") + displayname(*gamedb.datatype(12)) + "》%ct1";
    auto statname = [](int i) { return displayname(*gamedb.stats.at(i)); };
    for (int i = 0; i < gamedb.conds.count(); i++) {
        SCOPED_TRACE(i);
        ASSERT_EQ(gamedb.conds.at(i)->statmult.count(), 0);
        SSTR d;
        describecond(*gamedb.conds.at(i), &d, nullptr);
        EXPECT_FALSE(has(d, statheading)) << d.c_str();
    }
    const char *const none = nullptr;
    const struct {
        const char *name;
        std::vector<int32_t> rates;
        const char *shown[6]; // per stat: the rate shown, or none
    } rows[] = {
        {"empty", {}, {none, none, none, none, none, none}},
        {"one rate", {1800}, {"50.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%"}},
        {"shorter", {3600, 3600, 7200}, {none, none, "200.0%", "0.0%", "0.0%", "0.0%"}},
        {"full", {3600, 7200, 3600, 3600, 900, 3600}, {none, "200.0%", none, none, "25.0%", none}},
    };
    SCONDINFO &cond = *gamedb.conds.at(1);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        cond.statmult = SMAINSTATUS();
        for (size_t i = 0; i < r.rates.size(); i++)
            cond.statmult.set(int16_t(i), r.rates[i]);
        ASSERT_EQ(cond.statmult.count(), int(r.rates.size()));
        SSTR d;
        describecond(cond, &d, nullptr);
        SSTR section;
        for (int i = 0; i < 6; i++) {
            if (r.shown[i]) {
                section += "\n";
                section += labelline(statname(i), r.shown[i]);
            } else {
                EXPECT_FALSE(has(d, SSTR("%ct3") + statname(i) + "%ct1")) << i << d.c_str();
            }
        }
        EXPECT_EQ(has(d, statheading), section.notempty()) << d.c_str();
        if (section.notempty()) {
            EXPECT_TRUE(has(d, statheading + section)) << d.c_str();
        }
    }
}

TEST_F(RECORDDESC, EnemyRewardsAndTheBriefForm)
{
    SBCHLOAD enemy(0);
    enemy.bchc.set64(SBCHLOAD_C::EXP, 6);
    enemy.bchc.set64(SBCHLOAD_C::EXPSPREAD, 2);
    enemy.bchc.set64(SBCHLOAD_C::MONEY, 0);
    enemy.bchc.set64(SBCHLOAD_C::MONEYSPREAD, 0);
    enemy.drops.clear();
    SSTR d, t;
    describeenemy(enemy, 0, &d, &t);
    EXPECT_EQ(t, SSTR("［") + displayname(enemy) + "］");
    EXPECT_TRUE(has(d, heading(67) + "\n" + labelline(displayname(*getsysmsg(53)), "6±2"))) << d.c_str();
    EXPECT_TRUE(has(d, heading(68) + "\n0"));
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 1 << 18;
    d = t = SSTR();
    describeenemy(enemy, 0, &d, &t);
    EXPECT_STREQ(d.c_str(), (heading(67) + "\n" + labelline(displayname(*getsysmsg(53)), "6±2")).c_str());
    enemy.bchc.set64(SBCHLOAD_C::EXP, 0);
    enemy.bchc.set64(SBCHLOAD_C::EXPSPREAD, 0);
    enemy.bchc.set64(SBCHLOAD_C::MONEY, 0);
    enemy.bchc.set64(SBCHLOAD_C::MONEYSPREAD, 0);
    d = t = SSTR();
    describeenemy(enemy, 0, &d, &t);
    EXPECT_STREQ(d.c_str(), ""); // the title alone
    EXPECT_EQ(t, SSTR("［") + displayname(enemy) + "］");
}

TEST_F(RECORDDESC, EffectDetailsAndConditionsBySwitch)
{
    const SITEMINFO &antidote = *gamedb.items.at(1);
    ASSERT_NE(antidote.effect, nullptr);
    ASSERT_GT(antidote.effect->condchanges.count(), 0);
    SSTR plain;
    describeitem(antidote, 1, &plain, nullptr);
    EXPECT_FALSE(has(plain, heading(71)));
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x200 | 0x80;
    SSTR d;
    describeitem(antidote, 1, &d, nullptr);
    int16_t set = antidote.effect->k0c.get16(SKOUKA0_C::KEY);
    SSTR setname = set >= 0 ? SSTR(gamedb.dmgeqsets.sets[size_t(set)].name) : SSTR("－");
    EXPECT_TRUE(has(d, heading(71) + "\n" + labelline(displayname(*getsysmsg(75)), setname))) << d.c_str();
    SSRCSHORT c = antidote.effect->condchanges[0];
    SSTR level;
    condlisttext(level, c.value);
    EXPECT_TRUE(has(d, SSTR("%ct3《") + displayname(*gamedb.datatype(10)) + "》%ct1\n" +
                           displayname(*gamedb.conds.at(c.key)) + level))
        << d.c_str();
}

// The detailed amounts are labelled by the demo's value-kind label "攻撃" (base offset 2664).
TEST_F(RECORDDESC, DetailedAmountsCarryTheValueKindLabel)
{
    const SITEMINFO &herb = *gamedb.items.at(0);
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x200;
    SSTR d;
    describeitem(herb, 0, &d, nullptr);
    const auto &e = *herb.effect;
    SSTR hp = labelline("攻撃(ＨＰ)", bonustext(e.basicpoints.get(0), e.skillpoints.get(0), e.points1.get(0)));
    EXPECT_TRUE(has(d, hp)) << d.c_str();
    EXPECT_FALSE(has(d, "%ct3(")) << d.c_str();
}

// Equipment adds the demo's equipped label (base offset 973) and the count worn.
TEST_F(RECORDDESC, HeldTextOfEquipmentNamesTheEquippedLabel)
{
    parties.at(0)->bag.additem(2, 1);
    EXPECT_STREQ(helditemtext(*parties.at(0), 2).c_str(), "所持:1 装備中:0");
    EXPECT_STREQ(helditemtext(*parties.at(0), 0).c_str(), "所持:3");
}

// The element heading stands for a non-empty element list even when no element is shown.
TEST_F(RECORDDESC, ElementHeadingStandsForHiddenElements)
{
    const SSKILLINFO &fire = *gamedb.skills.at(1);
    ASSERT_GT(fire.skill.elements.count(), 0);
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x100;
    SSTR elements = SSTR("%ct3《") + displayname(*gamedb.datatype(11)) + "》%ct1";
    SSTR shown;
    describeskill(fire, &shown, nullptr);
    EXPECT_TRUE(has(shown, elements + "\n" + displayname(*gamedb.elements.at(0)) + " 100")) << shown.c_str();
    gamedb.elements.at(0)->equation.clear();
    SSTR hidden;
    describeskill(fire, &hidden, nullptr);
    EXPECT_TRUE(has(hidden, elements)) << hidden.c_str();
    EXPECT_FALSE(has(hidden, displayname(*gamedb.elements.at(0)) + " 100")) << hidden.c_str();
}

TEST_F(RECORDDESC, EnemyGroupCountsAndTotals)
{
    SENEMYGROUP group;
    group.names.add("Pack");
    SENEMYENTRY e;
    e.kind = 0;
    e.id = 0;
    group.enemies.add(e);
    group.enemies.add(e);
    e.id = -1;
    group.enemies.add(e);
    SBCHLOAD enemy(0);
    SSRCSHORTARRAY weights{{3, 2}, {5, 6}, {7, -1}};
    SSTR d, t;
    describeenemygroup(group, &d, &t, &weights, 5);
    EXPECT_EQ(t, SSTR("［Pack］"));
    SSTR expect = displayname(enemy) + " 2\nex: " + SSTR(2 * enemy.bchc.get64(SBCHLOAD_C::EXP)) +
                  "\ngd: " + SSTR(2 * enemy.bchc.get64(SBCHLOAD_C::MONEY)) + "\nfreq: 6/8";
    EXPECT_STREQ(d.c_str(), expect.c_str());
}

TEST_F(RECORDDESC, PartyMembersMoneyAndItems)
{
    SPARTY &p = *parties.at(0);
    p.names.add("Crew");
    p.partyc.set64(SPARTY_C::MONEY, 1234);
    SSTR d, t;
    describeparty(p, &d, &t);
    EXPECT_EQ(t, SSTR("［Crew］"));
    SSTR expect = heading(86) + "\n" + heading(87) + "\n" + labelline(displayname(*getsysmsg(55)), "1234") + "\n" +
                  labelline(displayname(*gamedb.items.at(0)), "3");
    EXPECT_STREQ(d.c_str(), expect.c_str());
}

TEST_F(RECORDDESC, CostSection)
{
    SKOUKA2 cost;
    SSTR d;
    costtext(cost, nullptr, d);
    EXPECT_STREQ(d.c_str(), (heading(73) + "\n－").c_str());
    const SITEMINFO &herb = *gamedb.items.at(0);
    cost.costitems.additem(0, 1);
    cost.costitems.additem(1, 2);
    d = SSTR();
    costtext(cost, &herb, d);
    EXPECT_STREQ(d.c_str(),
                 (heading(73) + "\n" + basetext(823) + "\n" + displayname(*gamedb.items.at(1)) + " 2").c_str());
    EXPECT_EQ(costeqtext(cost, 0), SSTR(""));
}

TEST_F(RECORDDESC, StatTextNotesTheBaseLevelOfAGrowingBlock)
{
    SJSKSTAT block;
    block.main.resize(1);
    block.main.at(0) = 7;
    block.statc.setreal(SJSKSTAT_C::LEVELRATE, 1.5);
    block.statc.set16(SJSKSTAT_C::LEVELA, 10);
    SSTR d;
    stattext(d, nullptr, &block, -1, nullptr, DESC_HEADING);
    EXPECT_TRUE(has(d, SSTR("(at ") + basetext(573) + "10)")) << d.c_str();
    SJSKSTAT same = block;
    d = SSTR();
    stattext(d, &same, &block, -1, nullptr, 0);
    EXPECT_STREQ(d.c_str(), ""); // nothing differs
}

} // namespace
