// Description pages of an item, a skill, a job, a condition and an enemy of the converted demo
// game, and the cost section.
#include "runtime/members/recorddesc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "converter/equation.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/equipment.h"
#include "runtime/rules/numbertext.h"
#include "runtime/rules/statmerge.h"
#include "runtime/text/descrates.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"
#include "tests/support/fixturegame.h"
#include "tests/support/membergame.h"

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
    // Only a negative price is not for sale; a price of 0 is shown as a price.
    for (auto [price, shown] : {std::pair{int64_t(-1), basetext(898)}, std::pair{int64_t(0), SSTR("0")},
                                std::pair{int64_t(1), SSTR("1")}}) {
        herb.itemc.set64(SITEMINFO_C::PRICE, price);
        SSTR d;
        describeitem(herb, 0, &d, nullptr);
        SSTR expected = heading(65) + "\n" + shown;
        if (price >= 0)
            expected += getsysmsg(55)->getname();
        EXPECT_TRUE(has(d, expected)) << price << " " << d.c_str();
    }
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

// A job's page lists the conditions its block grants by name, even one the dictionary would hide.
TEST_F(RECORDDESC, JobListsItsConditionsEvenHiddenOnes)
{
    SJOBINFO &job = *gamedb.jobs.at(0);
    job.stats.conds.set(0, 1);
    const SSTR granted = colourdelta(1, (SSTR("+") + displayname(*gamedb.conds.at(0))).c_str());
    SSTR shown;
    describejob(job, &shown, nullptr);
    EXPECT_TRUE(has(shown, granted)) << shown.c_str();
    gamedb.conds.at(0)->equation.clear();
    SSTR hidden;
    describejob(job, &hidden, nullptr);
    EXPECT_TRUE(has(hidden, granted)) << hidden.c_str();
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
    // A rate of 0 is shown, a negative one left out, on either side; no point kind, no line.
    const struct {
        int16_t cdp;
        int32_t lower, upper;
        const char *rates; // null: no line
    } rows[] = {{0, -1, 1800, "～50.0%"}, {0, 0, 0, "0.0%～0.0%"}, {0, -1, -1, "～"}, {-1, 360, 1800, nullptr}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.cdp << " " << r.lower << " " << r.upper);
        cond.condc.set16(SCONDINFO::REQCDP, r.cdp);
        cond.condc.set32(SCONDINFO::REQLOWER, r.lower);
        cond.condc.set32(SCONDINFO::REQUPPER, r.upper);
        d = SSTR();
        describecond(cond, &d, nullptr);
        EXPECT_EQ(has(d, SSTR("%ct3") + basetext(1923) + "%ct1"), r.rates != nullptr) << d.c_str();
        if (r.rates) {
            EXPECT_TRUE(has(d, labelline(basetext(1923), point + r.rates))) << d.c_str();
        }
    }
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

// Puts a marker word into the base text at the offset, so that a line shows which text it took.
void setbasetext(int offset, const char *word)
{
    ASSERT_EQ((offset - 548) % 25, 0);
    std::snprintf(gamedb.base.labels[(offset - 548) / 25], 25, "%s", word);
}

// A condition that shows no header line and has no effect entry.
void plaincond(SCONDINFO &c)
{
    c.condc.set32(SCONDINFO::FLAGS, 0);
    c.condc.set16(SCONDINFO::COSTCDP, -1);
    c.condc.set16(SCONDINFO::CONTROLLOSS, -1);
    c.condc.set16(SCONDINFO::EXPFACTOR, 60);
    c.condc.set16(SCONDINFO::MONEYFACTOR, 60);
    c.condc.set16(SCONDINFO::DROPFACTOR, 60);
    c.condc.set16(SCONDINFO::ENCOUNTER, 3600);
    c.condc.set16(SCONDINFO::REQCDP, -1);
    c.passives.entries.clear();
    c.statmult = SMAINSTATUS();
    c.text = SSTR("");
}

SPASSIVE plainentry()
{
    SPASSIVE e;
    e.passc.set16(SPASSIVE::TRIGGER, 0);
    e.passc.set16(SPASSIVE::SKILL, -1);
    e.passc.set16(SPASSIVE::CHANCE, 0);
    e.passc.set8(SPASSIVE::SCOPE, 0);
    e.passc.set8(SPASSIVE::REPEAT, 0);
    return e;
}

SSTR entryheading(int i) { return SSTR("%ct3《") + displayname(*getsysmsg(81)) + "(" + SSTR(int32_t(i)) + ")》%ct1"; }

// Each bit of the condition's flag byte and of an effect entry's flag byte names its own base
// text; the header words end with the keyword of a control loss.
TEST_F(RECORDDESC, ConditionFlagWordsByBit)
{
    const int header[8] = {1223, 1248, 1273, 1298, 1323, 1348, 1573, 1598};
    const int entry[8] = {1373, 1548, 1398, 1423, 1448, 1473, 1498, 1523};
    auto word = [](int offset) { return SSTR("@") + SSTR(int32_t(offset)); };
    for (int o : header)
        setbasetext(o, word(o).c_str());
    for (int o : entry)
        setbasetext(o, word(o).c_str());
    setbasetext(1623, "@1623");
    SCONDINFO &cond = *gamedb.conds.at(0);
    for (int bit = 0; bit < 8; bit++) {
        SCOPED_TRACE(bit);
        plaincond(cond);
        cond.condc.set8(SCONDINFO::FLAGS, uint8_t(1 << bit));
        SSTR d;
        describecond(cond, &d, nullptr);
        EXPECT_TRUE(has(d, heading(80) + "\n" + word(header[bit]))) << d.c_str();
        for (int o : header)
            EXPECT_EQ(has(d, word(o)), o == header[bit]) << o << d.c_str();
        EXPECT_FALSE(has(d, "@1623")) << d.c_str();

        plaincond(cond);
        SPASSIVE e = plainentry();
        e.passc.set16(SPASSIVE::TRIGGER, int16_t(1 << bit));
        cond.passives.entries.push_back(e);
        d = SSTR();
        describecond(cond, &d, nullptr);
        EXPECT_FALSE(has(d, heading(80))) << d.c_str();
        EXPECT_TRUE(has(d, entryheading(1) + "\n" + word(entry[bit]))) << d.c_str();
        for (int o : entry)
            EXPECT_EQ(has(d, word(o)), o == entry[bit]) << o << d.c_str();
    }
    // All bits and a control loss: the words in bit order, the control keyword last.
    plaincond(cond);
    cond.condc.set8(SCONDINFO::FLAGS, 0x81);
    cond.condc.set16(SCONDINFO::CONTROLLOSS, 0);
    SSTR d;
    describecond(cond, &d, nullptr);
    EXPECT_TRUE(has(d, heading(80) + "\n@1223 @1598 @1623")) << d.c_str();
}

// The header's rate lines: each shown only when it differs from its neutral value (3600 for the
// encounter rate, 60 for the reward factors), in percent with one decimal.
TEST_F(RECORDDESC, ConditionHeaderRateLines)
{
    setbasetext(1648, "@enc");
    const struct {
        size_t at;
        int16_t value;
        SSTR label;
        const char *shown; // null: no header at all
    } rows[] = {
        {SCONDINFO::ENCOUNTER, 3600, "@enc", nullptr},
        {SCONDINFO::ENCOUNTER, 3599, "@enc", "100.0%"},
        {SCONDINFO::ENCOUNTER, 3601, "@enc", "100.0%"},
        {SCONDINFO::ENCOUNTER, 1800, "@enc", "50.0%"},
        {SCONDINFO::ENCOUNTER, 0, "@enc", "0.0%"},
        {SCONDINFO::EXPFACTOR, 60, displayname(*getsysmsg(53)), nullptr},
        {SCONDINFO::EXPFACTOR, 59, displayname(*getsysmsg(53)), "98.3%"},
        {SCONDINFO::EXPFACTOR, 61, displayname(*getsysmsg(53)), "101.7%"},
        {SCONDINFO::EXPFACTOR, 0, displayname(*getsysmsg(53)), "0.0%"},
        {SCONDINFO::MONEYFACTOR, 60, displayname(*getsysmsg(55)), nullptr},
        {SCONDINFO::MONEYFACTOR, 120, displayname(*getsysmsg(55)), "200.0%"},
        {SCONDINFO::DROPFACTOR, 60, displayname(*getsysmsg(67)), nullptr},
        {SCONDINFO::DROPFACTOR, 30, displayname(*getsysmsg(67)), "50.0%"},
    };
    SCONDINFO &cond = *gamedb.conds.at(0);
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.at << " " << r.value);
        plaincond(cond);
        cond.condc.set16(r.at, r.value);
        SSTR d;
        describecond(cond, &d, nullptr);
        EXPECT_EQ(has(d, heading(80)), r.shown != nullptr) << d.c_str();
        if (r.shown) {
            EXPECT_TRUE(has(d, heading(80) + "\n" + labelline(r.label, r.shown))) << d.c_str();
        }
    }
    // The limited point value: its name, "＞" and the limit.
    setbasetext(1673, "@cost");
    plaincond(cond);
    cond.condc.set16(SCONDINFO::COSTCDP, 0);
    cond.condc.set32(SCONDINFO::COSTLIMIT, 5);
    SSTR d;
    describecond(cond, &d, nullptr);
    EXPECT_TRUE(has(d, heading(80) + "\n" + labelline("@cost", gamedb.cdps.at(0)->getname() + "＞5"))) << d.c_str();
}

// The lines of an effect entry: each shown only when its field is set; the element values are
// clamped at 10000 (plus infinity) and below -9999 (minus infinity).
TEST_F(RECORDDESC, ConditionEntryLines)
{
    setbasetext(1698, "@skill");
    setbasetext(1723, "@chance");
    setbasetext(1773, "@range");
    setbasetext(1798, "@count");
    ASSERT_NE(gamedb.skills.at(0), nullptr);
    const SSTR element = displayname(*gamedb.elements.at(0));
    const SSTR elementlabel = labelline(displayname(*getsysmsg(82)), "");
    const struct {
        const char *name;
        size_t at;
        int width; // 8 or 16 bits; 0: an element value
        int32_t value;
        SSTR line; // empty: the entry has no line
    } rows[] = {
        {"no skill", SPASSIVE::SKILL, 16, -1, ""},
        {"skill 0", SPASSIVE::SKILL, 16, 0, labelline("@skill", displayname(*gamedb.skills.at(0)))},
        {"chance 0", SPASSIVE::CHANCE, 16, 0, ""},
        {"chance 1", SPASSIVE::CHANCE, 16, 1, labelline("@chance", "0.2%")},
        {"chance 600", SPASSIVE::CHANCE, 16, 600, labelline("@chance", "100.0%")},
        {"range 0", SPASSIVE::SCOPE, 8, 0, ""},
        {"range 1", SPASSIVE::SCOPE, 8, 1, labelline("@range", targettext(1))},
        {"count 0", SPASSIVE::REPEAT, 8, 0, ""},
        {"count 1", SPASSIVE::REPEAT, 8, 1, labelline("@count", "1")},
        {"count 3", SPASSIVE::REPEAT, 8, 3, labelline("@count", "3")},
        {"element 9999", 0, 0, 9999, elementlabel + "\n" + element + "(" + numbertext(9999) + ")"},
        {"element 10000", 0, 0, 10000, elementlabel + "\n" + element + "(" + numbertext(INFINITEPOINTS) + ")"},
        {"element -9999", 0, 0, -9999, elementlabel + "\n" + element + "(" + numbertext(-9999) + ")"},
        {"element -10000", 0, 0, -10000, elementlabel + "\n" + element + "(" + numbertext(-INFINITEPOINTS) + ")"},
        {"element 0", 0, 0, 0, elementlabel + "\n" + element + "(" + numbertext(0) + ")"},
    };
    SCONDINFO &cond = *gamedb.conds.at(0);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        plaincond(cond);
        SPASSIVE e = plainentry();
        if (r.width == 16)
            e.passc.set16(r.at, int16_t(r.value));
        else if (r.width == 8)
            e.passc.set8(r.at, uint8_t(r.value));
        else
            e.elements.set(0, int16_t(r.value));
        cond.passives.entries.push_back(e);
        SSTR d;
        describecond(cond, &d, nullptr);
        ASSERT_TRUE(has(d, entryheading(1))) << d.c_str();
        if (r.line.notempty()) {
            EXPECT_TRUE(has(d, entryheading(1) + "\n" + r.line)) << d.c_str();
        } else {
            // Nothing but the next section's heading may follow the entry's own.
            std::string rest = std::string(d.c_str()).substr(std::string(d.c_str()).find(entryheading(1).c_str()) +
                                                             std::string(entryheading(1).c_str()).size());
            EXPECT_TRUE(rest.empty() || rest.rfind("\n%ct3《", 0) == 0) << d.c_str();
        }
    }
    // Several entries are numbered from 1.
    plaincond(cond);
    cond.passives.entries = {plainentry(), plainentry()};
    cond.passives.entries[1].passc.set8(SPASSIVE::REPEAT, 2);
    SSTR d;
    describecond(cond, &d, nullptr);
    EXPECT_TRUE(has(d, entryheading(1) + "\n" + entryheading(2) + "\n" + labelline("@count", "2"))) << d.c_str();
}

// The keywords of an effect's flag word, bit by bit, under the detailed amounts.
TEST_F(RECORDDESC, EffectFlagKeywordsByBit)
{
    std::snprintf(gamedb.base.atkrates[0].name2, 25, "%s", "@b0");
    std::snprintf(gamedb.base.atkrates[1].name2, 25, "%s", "@b1");
    std::snprintf(gamedb.critical.name2, 25, "%s", "@b2");
    std::snprintf(gamedb.block.name2, 25, "%s", "@b3");
    const int texts[5] = {698, 723, 748, 773, 798};
    for (int i = 0; i < 5; i++)
        setbasetext(texts[i], (SSTR("@b") + SSTR(int32_t(i + 4))).c_str());
    SITEMINFO &herb = *gamedb.items.at(0);
    ASSERT_NE(herb.effect, nullptr);
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x200;
    for (int bit = 0; bit < 9; bit++) {
        SCOPED_TRACE(bit);
        herb.effect->k0c.set16(SKOUKA0_C::FLAGS, uint16_t(1 << bit));
        SSTR d;
        describeitem(herb, 0, &d, nullptr);
        for (int b = 0; b < 9; b++)
            EXPECT_EQ(has(d, SSTR("\n@b") + SSTR(int32_t(b))), b == bit) << b << d.c_str();
    }
    herb.effect->k0c.set16(SKOUKA0_C::FLAGS, 0x101);
    SSTR d;
    describeitem(herb, 0, &d, nullptr);
    EXPECT_TRUE(has(d, "\n@b0 @b8")) << d.c_str();
}

// The labels of the detailed amounts A to D of an attack or recovery, and of the two amounts of
// an escape effect (kind 4).
TEST_F(RECORDDESC, EffectDetailedAmountLabels)
{
    std::snprintf(gamedb.base.atkrates[1].name1, 25, "%s", "@B");
    std::snprintf(gamedb.base.penrates[0].name, 25, "%s", "@C");
    std::snprintf(gamedb.base.penrates[1].name, 25, "%s", "@D");
    std::snprintf(gamedb.base.escaperate.name, 25, "%s", "@escape");
    std::snprintf(gamedb.base.moneykeeprate.name, 25, "%s", "@money");
    SITEMINFO &herb = *gamedb.items.at(0);
    ASSERT_NE(herb.effect, nullptr);
    SSKILLINFO0 &e = *herb.effect;
    for (int i = 0; i < 6; i++) {
        e.basic[i] = 11 + i;
        e.sk0body.set32(size_t(4 * i), 0);
    }
    e.k0c.set32(SKOUKA0_C::AMOUNT1, 0);
    const SSTR a = basetext(2664) + "(" + gamedb.datatype(10)->getname() + ")";
    const struct {
        uint8_t kind;
        int32_t switches;
        std::vector<SSTR> lines; // empty: no detail section
    } rows[] = {
        {1, 0x200, {labelline(a, numbertext(11)), labelline("@B", numbertext(12)), labelline("@C", numbertext(13)),
                    labelline("@D", numbertext(14))}},
        {3, 0x200, {labelline("@B", numbertext(12))}},
        {4, 0x200, {labelline("@escape", numbertext(11)), labelline("@money", numbertext(12))}},
        {4, 0, {}},
        {1, 0, {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.kind) << " " << r.switches);
        SKOUKA1::HEAD h = e.head();
        h.kind = r.kind;
        e.sethead(h);
        gamestate.flags.resize(5);
        gamestate.flags.at(4) = r.switches;
        SSTR d;
        describeitem(herb, 0, &d, nullptr);
        EXPECT_EQ(has(d, heading(71)), !r.lines.empty()) << d.c_str();
        for (const SSTR &l : r.lines)
            EXPECT_TRUE(has(d, l)) << l.c_str() << d.c_str();
        if (r.kind == 4) {
            EXPECT_FALSE(has(d, "%ct3@B%ct1")) << d.c_str();
        }
    }
    // Each amount with its own rate 1: the rates block holds them at bytes 0, 4, 8 and 12.
    for (int i = 0; i < 6; i++)
        e.sk0body.set32(size_t(4 * i), 360 * (i + 1));
    SKOUKA1::HEAD h = e.head();
    h.kind = 1;
    e.sethead(h);
    gamestate.flags.at(4) = 0x200;
    SSTR d;
    describeitem(herb, 0, &d, nullptr);
    EXPECT_TRUE(has(d, labelline(a, bonustext(11, 360, 0)))) << d.c_str();
    EXPECT_TRUE(has(d, labelline("@B", bonustext(12, 720, 0)))) << d.c_str();
    EXPECT_TRUE(has(d, labelline("@C", bonustext(13, 1080, 0)))) << d.c_str();
    EXPECT_TRUE(has(d, labelline("@D", bonustext(14, 1440, 0)))) << d.c_str();
}

// The target line belongs to effect kinds 1 to 3, with "×" and the repeat count from 2 on.
TEST_F(RECORDDESC, EffectTargetLineByKindAndRepeatCount)
{
    SITEMINFO &herb = *gamedb.items.at(0);
    ASSERT_NE(herb.effect, nullptr);
    const struct {
        uint8_t kind, count;
        const char *suffix; // null: no target section
    } rows[] = {{0, 1, nullptr}, {1, 1, ""},  {2, 1, ""},      {3, 1, ""},      {4, 1, nullptr},
                {5, 1, nullptr}, {1, 0, ""},  {1, 2, " ×2"},   {1, 3, " ×3"},   {3, 2, " ×2"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.kind) << " " << int(r.count));
        SKOUKA1::HEAD h = herb.effect->head();
        h.kind = r.kind;
        h.count = r.count;
        h.targets = 1;
        herb.effect->sethead(h);
        SSTR d;
        describeitem(herb, 0, &d, nullptr);
        EXPECT_EQ(has(d, heading(70)), r.suffix != nullptr) << d.c_str();
        if (r.suffix) {
            EXPECT_TRUE(has(d, heading(70) + "\n" + targettext(1) + r.suffix + "\n%ct3《")) << d.c_str();
        }
    }
}

// The count of system message 79 follows the condition list from 1 on.
TEST_F(RECORDDESC, EffectConditionCountFromOne)
{
    SITEMINFO &antidote = *gamedb.items.at(1);
    ASSERT_NE(antidote.effect, nullptr);
    ASSERT_GT(antidote.effect->condchanges.count(), 0);
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x80;
    const SSTR label = SSTR("%ct3") + displayname(*getsysmsg(79)) + "%ct1";
    const struct {
        int16_t count;
        const char *shown;
    } rows[] = {{-1, nullptr}, {0, nullptr}, {1, "1"}, {2, "2"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.count);
        antidote.effect->k0c.set16(SKOUKA0_C::STACKING, r.count);
        SSTR d;
        describeitem(antidote, 1, &d, nullptr);
        EXPECT_EQ(has(d, label), r.shown != nullptr) << d.c_str();
        if (r.shown) {
            EXPECT_TRUE(has(d, labelline(displayname(*getsysmsg(79)), r.shown))) << d.c_str();
        }
    }
}

// The chance lines of a condition: each of the three chances with its own count under its own
// label, and the levels lost at each limit refresh, under one heading when any exists.
TEST_F(RECORDDESC, ConditionChanceSection)
{
    setbasetext(1823, "@turn");
    setbasetext(1848, "@hit");
    setbasetext(1873, "@step");
    setbasetext(1898, "@decay");
    SSTR decay;
    condlisttext(decay, 1);
    const struct {
        size_t at;
        int16_t value;
        SSTR line; // empty: no section
    } rows[] = {
        {SCONDINFO::TICKCHANCE, 0, ""},
        {SCONDINFO::TICKCHANCE, 60, labelline("@turn", chancetext(60, 2))},
        {SCONDINFO::TICKCHANCE + 2, 60, labelline("@hit", chancetext(60, 3))},
        {SCONDINFO::TICKCHANCE + 4, 600, labelline("@step", chancetext(600, 4))},
        {SCONDINFO::DECAY, 0, ""},
        {SCONDINFO::DECAY, 1, labelline("@decay", decay)},
    };
    SCONDINFO &cond = *gamedb.conds.at(0);
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.at << " " << r.value);
        plaincond(cond);
        for (size_t i = 0; i < 3; i++) {
            cond.condc.set16(SCONDINFO::TICKCHANCE + 2 * i, 0);
            cond.condc.set16(SCONDINFO::TICKROLLS + 2 * i, int16_t(2 + i));
        }
        cond.condc.set16(SCONDINFO::DECAY, 0);
        cond.condc.set16(r.at, r.value);
        SSTR d;
        describecond(cond, &d, nullptr);
        EXPECT_EQ(has(d, heading(85)), r.line.notempty()) << d.c_str();
        if (r.line.notempty()) {
            EXPECT_TRUE(has(d, heading(85) + "\n" + r.line)) << d.c_str();
        }
    }
}

// The three modifier tables of a condition each go under their own heading.
TEST_F(RECORDDESC, ConditionResistTablesByHeading)
{
    const int headings[3] = {59, 60, 61};
    SCONDINFO &cond = *gamedb.conds.at(0);
    for (int which = 0; which < 3; which++) {
        SCOPED_TRACE(which);
        plaincond(cond);
        cond.t1.clear();
        cond.t2.clear();
        cond.t3.clear();
        (which == 0 ? cond.t1 : which == 1 ? cond.t2 : cond.t3).set(0, 10);
        SSTR d;
        describecond(cond, &d, nullptr);
        for (int h = 0; h < 3; h++)
            EXPECT_EQ(has(d, heading(headings[h])), h == which) << h << d.c_str();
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

// The reward lines of an enemy: experience and money when the amount or its spread is not 0;
// each drop with an item and a count, named when the item is in the dictionary.
TEST_F(RECORDDESC, EnemyRewardLines)
{
    const SSTR exp = displayname(*getsysmsg(53)), money = displayname(*getsysmsg(55));
    const SSTR known = displayname(*gamedb.items.at(0)), unknown = displayname(*getsysmsg(43));
    const struct {
        const char *name;
        int64_t exp, expspread, money, moneyspread;
        SDROP drop;
        bool inzuk;
        SSTR lines; // empty: no reward section
    } rows[] = {
        {"nothing", 0, 0, 0, 0, {-1, 0, 0}, false, ""},
        {"exp spread only", 0, 3, 0, 0, {-1, 0, 0}, false, labelline(exp, "0±3")},
        {"exp only", 6, 0, 0, 0, {-1, 0, 0}, false, labelline(exp, "6±0")},
        {"money", 0, 0, 5, 1, {-1, 0, 0}, false, labelline(money, "5±1")},
        {"money spread only", 0, 0, 0, 2, {-1, 0, 0}, false, labelline(money, "0±2")},
        {"both", 6, 2, 5, 1, {-1, 0, 0}, false, labelline(exp, "6±2") + "\n" + labelline(money, "5±1")},
        {"known drop", 0, 0, 0, 0, {0, 2, 60}, true, labelline(known, "2×10.0%")},
        {"unknown drop", 0, 0, 0, 0, {0, 1, 600}, false, labelline(unknown, "1×100.0%")},
        {"drop of no count", 0, 0, 0, 0, {0, 0, 60}, true, ""},
        {"drop of no item", 0, 0, 0, 0, {-1, 2, 60}, true, ""},
    };
    // The demo keeps no dictionary of items; give them one.
    if (gamedb.datatypes.at(7)->dictslot < 0)
        gamedb.datatypes.at(7)->dictslot = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        gamestate.reset();
        if (r.inzuk)
            gamestate.addzuk(7, 0);
        SBCHLOAD enemy(0);
        enemy.bchc.set64(SBCHLOAD_C::EXP, r.exp);
        enemy.bchc.set64(SBCHLOAD_C::EXPSPREAD, r.expspread);
        enemy.bchc.set64(SBCHLOAD_C::MONEY, r.money);
        enemy.bchc.set64(SBCHLOAD_C::MONEYSPREAD, r.moneyspread);
        enemy.drops.clear();
        enemy.drops.add(r.drop);
        SSTR d;
        describeenemy(enemy, 0, &d, nullptr);
        EXPECT_EQ(has(d, heading(67)), r.lines.notempty()) << d.c_str();
        if (r.lines.notempty()) {
            EXPECT_TRUE(has(d, heading(67) + "\n" + r.lines + "\n" + heading(68))) << d.c_str();
        }
    }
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

// The items part lists the live pairs of the bag only: a pair whose count is 0 has no line.
TEST_F(RECORDDESC, PartyItemsSkipACountOfZero)
{
    ASSERT_GE(gamedb.items.count(), 2);
    SPARTY &p = *parties.at(0);
    p.bag.additem(1, 2);
    const SSTR held0 = labelline(displayname(*gamedb.items.at(0)), "3");
    const struct {
        int16_t count1;
        bool shown1;
    } rows[] = {{2, true}, {1, true}, {0, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.count1);
        for (int i = 0; i < p.bag.count(); i++)
            if (p.bag[i].key == 1)
                p.bag[i].value = r.count1;
        SSTR d;
        describeparty(p, &d, nullptr);
        EXPECT_TRUE(has(d, held0)) << d.c_str();
        EXPECT_EQ(has(d, labelline(displayname(*gamedb.items.at(1)), SSTR(int32_t(r.count1)))), r.shown1)
            << d.c_str();
        if (!r.shown1) {
            EXPECT_FALSE(has(d, SSTR("%ct3") + displayname(*gamedb.items.at(1)) + "%ct1")) << d.c_str();
        }
    }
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

// The cost lists a point kind's equation only when the point record's flag byte holds 4; the other
// flags of that byte (1, 2, 8 and the bits above) do not list it.
TEST_F(RECORDDESC, CostListsPointKindsByTheirCostFlag)
{
    const uint8_t flags[] = {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x0B, 0x0F, 0xF0, 0xFF};
    const int n = int(sizeof flags);
    gamedb.cdps.resize(n);
    SKOUKA2 cost;
    SSTR expect;
    for (int k = 0; k < n; k++) {
        SCDPINFO *p = gamedb.cdps.at(k);
        p->names.clear();
        p->names.add(("P" + std::to_string(k)).c_str());
        p->cdpc.set8(SCDPINFO::FLAGS, flags[k]);
        SEQENTRY e;
        e.kind = int16_t(k);
        compileequation(e.equation, "5", "test");
        cost.costs.entries.push_back(e);
        if (flags[k] & 4)
            expect.addwithsep("\n", ("P" + std::to_string(k) + " 5").c_str());
    }
    ASSERT_EQ(costeqtext(cost, 3), SSTR("5"));
    SSTR d;
    costtext(cost, nullptr, d);
    EXPECT_STREQ(d.c_str(), (heading(73) + "\n" + expect).c_str());
    // A kind without an equation in the cost shows no line, whatever its flags.
    cost.costs.entries.erase(cost.costs.entries.begin() + 3);
    d = SSTR();
    costtext(cost, nullptr, d);
    EXPECT_FALSE(has(d, "P3 ")) << d.c_str();
    EXPECT_TRUE(has(d, "P7 5")) << d.c_str();
}

// The stat blocks of equipment and of a use effect are shown without a level, as a job's is: the
// conditions they grant are named even when the dictionary would hide them.
TEST_F(RECORDDESC, EquipmentAndEffectBlocksListTheirConditionsEvenHiddenOnes)
{
    const SSTR granted = colourdelta(1, (SSTR("+") + displayname(*gamedb.conds.at(0))).c_str());
    gamedb.conds.at(0)->equation.clear();
    SITEMINFO &sword = *gamedb.items.at(2);
    ASSERT_NE(sword.equip, nullptr);
    sword.equip->stats.conds.set(0, 1);
    SSTR item;
    describeitem(sword, 2, &item, nullptr);
    EXPECT_TRUE(has(item, granted)) << item.c_str();
    SSKILLINFO0 effect;
    effect.doping = std::make_unique<SJSKSTAT>();
    effect.doping->conds.set(0, 1);
    SSTR used;
    describeeffect(effect, nullptr, used);
    EXPECT_TRUE(has(used, granted)) << used.c_str();
}

// The pages of equipment, jobs and use effects show their blocks without a level: a block that
// grows with the level is shown at its base level, and the stat heading says which.
TEST_F(RECORDDESC, PagesShowAGrowingBlockAtItsBaseLevel)
{
    const SSTR note = SSTR("(at ") + basetext(573) + "10)";
    SITEMINFO &sword = *gamedb.items.at(2);
    ASSERT_NE(sword.equip, nullptr);
    SJOBINFO &job = *gamedb.jobs.at(0);
    for (SJSKSTAT *block : {&sword.equip->stats, &job.stats}) {
        block->main.resize(1);
        block->main.at(0) = 7;
        block->statc.setreal(SJSKSTAT_C::LEVELRATE, 1.5);
        block->statc.set16(SJSKSTAT_C::LEVELA, 10);
    }
    SSTR item, jobpage;
    describeitem(sword, 2, &item, nullptr);
    describejob(job, &jobpage, nullptr);
    EXPECT_TRUE(has(item, note)) << item.c_str();
    EXPECT_TRUE(has(jobpage, note)) << jobpage.c_str();
    // A use effect's block too, without the heading: its stored value, not one grown to a level.
    gamedb.stats.at(0)->statinfoc.setreal(SSTATINFO::GROWTH, 1);
    SSKILLINFO0 effect;
    effect.doping = std::make_unique<SJSKSTAT>(job.stats);
    SSTR used;
    describeeffect(effect, nullptr, used);
    EXPECT_TRUE(has(used, labelline(displayname(*gamedb.stats.at(0)), colourdelta(7, "+7")))) << used.c_str();
}

// The usable-when line: the messages of the named rules whose flag byte is set, in the order of the
// ids, joined as words; "－" when none shows.
TEST_F(RECORDDESC, UsableWhenLineNamesTheRulesThatShowTheirMessage)
{
    gamedb.ustimes.records.resize(3);
    const struct {
        uint8_t flags;
        const char *message;
    } rules[] = {{1, "A"}, {0, "B"}, {2, "C"}};
    for (int i = 0; i < 3; i++) {
        gamedb.ustimes.records[size_t(i)].flags = rules[i].flags;
        gamedb.ustimes.records[size_t(i)].message = rules[i].message;
    }
    const struct {
        std::vector<int16_t> ids;
        const char *words;
    } rows[] = {
        {{}, "－"},  {{1}, "－"},          {{3}, "－"},          {{5}, "－"},
        {{-1}, "－"}, {{0}, "A"},          {{0, 1, 2}, "A C"},   {{2, 0}, "C A"},
    };
    for (const auto &r : rows) {
        SSKILLINFO0 effect;
        for (int16_t id : r.ids)
            effect.skillids.add(id);
        SSTR d;
        describeeffect(effect, nullptr, d);
        EXPECT_STREQ(d.c_str(), (heading(69) + "\n" + r.words + "\n" + heading(73) + "\n－").c_str()) << r.words;
    }
}

// A party's page lists every member of its formation, the first slot's too, in slot order.
TEST_F(RECORDDESC, PartyListsEveryMemberOfItsFormation)
{
    ASSERT_TRUE(members.load());
    ASSERT_GE(members.count(), 2);
    SPARTY &p = *parties.at(0);
    p.formation.clear();
    for (int16_t m : {1, 0}) {
        SFORMSLOT slot;
        slot.member = m;
        p.formation.add(slot);
    }
    SSTR d;
    describeparty(p, &d, nullptr);
    EXPECT_TRUE(has(d, heading(86) + "\n" + displayname(*members.at(1)) + "\n" + displayname(*members.at(0)) + "\n" +
                           heading(87)))
        << d.c_str();
    members.clear();
}

// A group may hold party members beside enemies: they come from the member table, after the
// enemies, and count into the totals like them.
TEST_F(RECORDDESC, EnemyGroupCountsMembersAfterEnemies)
{
    ASSERT_TRUE(members.load());
    ASSERT_GE(members.count(), 2);
    SENEMYGROUP group;
    group.names.add("Mixed");
    SENEMYENTRY e;
    e.kind = 1;
    e.id = 1;
    group.enemies.add(e);
    e.kind = 0;
    e.id = 0;
    group.enemies.add(e);
    e.kind = 1;
    group.enemies.add(e);
    group.enemies.add(e);
    e.kind = 2;  // no such kind
    group.enemies.add(e);
    SBCHLOAD enemy(0);
    const CMEMBER &first = *members.at(0), &second = *members.at(1);
    SSTR d, t;
    describeenemygroup(group, &d, &t, nullptr, 0);
    const int64_t exp = enemy.bchc.get64(SBCHLOAD_C::EXP) + 2 * first.bchc.get64(SBCHLOAD_C::EXP) +
                        second.bchc.get64(SBCHLOAD_C::EXP);
    const int64_t money = enemy.bchc.get64(SBCHLOAD_C::MONEY) + 2 * first.bchc.get64(SBCHLOAD_C::MONEY) +
                          second.bchc.get64(SBCHLOAD_C::MONEY);
    SSTR expect = displayname(enemy) + " 1\n" + displayname(first) + " 2\n" + displayname(second) + " 1\nex: " +
                  SSTR(exp) + "\ngd: " + SSTR(money);
    EXPECT_STREQ(d.c_str(), expect.c_str());
    members.clear();
}

// The detailed amounts list every transfer entry of the effect, the first one included, with
// both point kinds and the rate as the entry holds them.
TEST_F(RECORDDESC, DetailedAmountsListEveryTransferEntry)
{
    SITEMINFO &herb = *gamedb.items.at(0);
    ASSERT_NE(herb.effect, nullptr);
    SSKILLINFO0 &e = *herb.effect;
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x200;
    const SRECOIL entries[2] = {{0, 1, 1800}, {1, 0, 900}};
    for (int n = 1; n <= 2; n++) {
        SCOPED_TRACE(n);
        e.pairs = SVALPAIRLIST();
        SFLATARRAY<SRECOIL> list;
        for (int i = 0; i < n; i++) {
            e.pairs.add(entries[i].topair());
            list.add(entries[i]);
        }
        SSTR expect;
        transfertext(list, expect, 0);
        ASSERT_TRUE(expect.notempty());
        SSTR d;
        describeitem(herb, 0, &d, nullptr);
        EXPECT_TRUE(has(d, expect)) << expect.c_str() << "\n" << d.c_str();
    }
}

// Each detailed amount line ends with its own amount and rates: only the condition line carries a
// second rate (the condition rate), the lines B to F and the two of an escape effect none. Every
// line's rate 1 comes from the rates block: kinds 1 to 3 read A to F at bytes 0, 4, 8, 12, 16 and
// 20 (the last two under the two bonus tables), kind 4 its two lines at bytes 0 and 4.
TEST_F(RECORDDESC, DetailedAmountLinesEndWithTheirOwnRates)
{
    std::snprintf(gamedb.base.atkrates[1].name1, 25, "%s", "@B");
    std::snprintf(gamedb.base.penrates[0].name, 25, "%s", "@C");
    std::snprintf(gamedb.base.penrates[1].name, 25, "%s", "@D");
    std::snprintf(gamedb.critical.name1, 25, "%s", "@E");
    std::snprintf(gamedb.block.name1, 25, "%s", "@F");
    std::snprintf(gamedb.base.escaperate.name, 25, "%s", "@escape");
    std::snprintf(gamedb.base.moneykeeprate.name, 25, "%s", "@money");
    if (gamedb.critical.rows.empty())
        gamedb.critical.rows.resize(1);
    if (gamedb.block.rows.empty())
        gamedb.block.rows.resize(1);
    SITEMINFO &herb = *gamedb.items.at(0);
    ASSERT_NE(herb.effect, nullptr);
    SSKILLINFO0 &e = *herb.effect;
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x200;
    const SSTR a = basetext(2664) + "(" + gamedb.datatype(10)->getname() + ")";
    const struct {
        const char *what;
        int32_t ratestep, amount1;
        uint8_t kind;
        std::vector<SSTR> lines;
    } rows[] = {
        {"condition rate only", 0, 720, 1,
         {labelline(a, bonustext(11, 0, 720)), labelline("@B", numbertext(12)), labelline("@C", numbertext(13)),
          labelline("@D", numbertext(14)), labelline("@E", numbertext(15)), labelline("@F", numbertext(16))}},
        {"condition rate only", 0, 720, 4, {labelline("@escape", numbertext(11)), labelline("@money", numbertext(12))}},
        {"rates by bytes", 360, 0, 1,
         {labelline(a, bonustext(11, 360, 0)), labelline("@B", bonustext(12, 720, 0)),
          labelline("@C", bonustext(13, 1080, 0)), labelline("@D", bonustext(14, 1440, 0)),
          labelline("@E", bonustext(15, 1800, 0)), labelline("@F", bonustext(16, 2160, 0))}},
        {"rates by bytes", 360, 0, 4,
         {labelline("@escape", bonustext(11, 360, 0)), labelline("@money", bonustext(12, 720, 0))}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.what << " kind " << int(r.kind));
        for (int i = 0; i < 6; i++) {
            e.basic[i] = 11 + i;
            e.sk0body.set32(size_t(4 * i), r.ratestep * (i + 1));
        }
        e.k0c.set32(SKOUKA0_C::AMOUNT1, r.amount1);
        SKOUKA1::HEAD h = e.head();
        h.kind = r.kind;
        e.sethead(h);
        SSTR d;
        describeitem(herb, 0, &d, nullptr);
        for (const SSTR &l : r.lines)
            EXPECT_TRUE(has(d, l + "\n")) << l.c_str() << "\n" << d.c_str();
    }
}

// Under the detailed amounts: the rate of bytes 12-13 under system message 77, the count of byte
// 14 under 78, and, only while the game has standing positions, the position rate of bytes 8-9
// under 76.
TEST_F(RECORDDESC, DetailedAmountsShowTheRateCountAndPositionRate)
{
    SITEMINFO &herb = *gamedb.items.at(0);
    ASSERT_NE(herb.effect, nullptr);
    SSKILLINFO0 &e = *herb.effect;
    e.k0c.set16(SKOUKA0_C::VALUE12, 1800);
    e.k0c.set8(SKOUKA0_C::VALUE14, 3);
    e.k0c.set32(SKOUKA0_C::AMOUNT2, 900);
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x200;
    // The demo names messages 78 and 79 alike; the count's own label must be the one shown.
    for (int n : {76, 77, 78, 79}) {
        getsysmsg(n)->names.clear();
        getsysmsg(n)->names.add((SSTR("@m") + SSTR(int32_t(n))).c_str());
    }
    const SSTR rate = labelline(displayname(*getsysmsg(77)), "50%");
    const SSTR count = labelline(displayname(*getsysmsg(78)), "3");
    const SSTR position = labelline(displayname(*getsysmsg(76)), "25%");
    for (int positions : {0, 1, 3}) {
        SCOPED_TRACE(positions);
        gamedb.positions.resize(positions);
        SSTR d;
        describeitem(herb, 0, &d, nullptr);
        EXPECT_TRUE(has(d, rate + "\n" + count)) << d.c_str();
        EXPECT_EQ(has(d, count + "\n" + position), positions > 0) << d.c_str();
        EXPECT_EQ(has(d, position), positions > 0) << d.c_str();
    }
}

// Records shown only once met need their entry in the dictionary of their own data type: the
// conditions and elements of an effect (10 and 11), the elements of a condition's effect entry
// (11) and the stats of its rates (12), not another type's.
TEST_F(RECORDDESC, ListsNeedTheirOwnTypesDictionary)
{
    SITEMINFO &herb = *gamedb.items.at(0);
    ASSERT_NE(herb.effect, nullptr);
    herb.effect->condchanges = SCOND{{0, 1}};
    herb.effect->elements = SSRCSHORTARRAY{{0, 100}};
    SCONDINFO &cond = *gamedb.conds.at(1);
    cond.passives.entries.resize(1);
    cond.passives.entries[0].elements = SSRCSHORTARRAY{{0, 5}};
    cond.statmult = SMAINSTATUS();
    cond.statmult.set(0, 1800);
    const SSTR condline = SSTR("\n") + displayname(*gamedb.conds.at(0)) + " 1";
    const SSTR elemline = SSTR("\n") + displayname(*gamedb.elements.at(0)) + " 100";
    const SSTR piece = displayname(*gamedb.elements.at(0)) + "(" + numbertext(5) + ")";
    const SSTR statline = labelline(displayname(*gamedb.stats.at(0)), "50.0%");
    auto savedcondition = displaycondition;
    displaycondition = [](const SNMICEX &) -> int32_t { return 1; };
    int16_t kept[4];
    for (int t : {9, 10, 11, 12}) {
        ASSERT_NE(gamedb.datatypes.at(t), nullptr) << t;
        kept[t - 9] = gamedb.datatypes.at(t)->dictslot;
        gamedb.datatypes.at(t)->dictslot = int16_t(30 + t);
    }
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x80 | 0x100;
    for (int type : {-1, 9, 10, 11, 12}) {
        SCOPED_TRACE(type);
        for (int t : {9, 10, 11, 12})
            gamestate.subzuk(t, 0);
        if (type >= 0)
            gamestate.addzuk(type, 0);
        SSTR item;
        describeitem(herb, 0, &item, nullptr);
        EXPECT_EQ(has(item, condline), type == 10) << item.c_str();
        EXPECT_EQ(has(item, elemline), type == 11) << item.c_str();
        SSTR c;
        describecond(cond, &c, nullptr);
        EXPECT_EQ(has(c, piece), type == 11) << c.c_str();
        EXPECT_EQ(has(c, statline), type == 12) << c.c_str();
    }
    for (int t : {9, 10, 11, 12})
        gamedb.datatypes.at(t)->dictslot = kept[t - 9];
    displaycondition = savedcondition;
}

// The title notes what the current party holds; without a current party it is the names alone.
TEST_F(RECORDDESC, ItemTitleWithoutACurrentParty)
{
    const SITEMINFO &herb = *gamedb.items.at(0);
    for (int16_t party : {int16_t(-1), int16_t(5)}) {
        gamestate.party = party;
        SSTR d, t;
        describeitem(herb, 0, &d, &t);
        EXPECT_EQ(t, SSTR("［") + displayname(herb) + "］") << party;
    }
}

// The condition and element lists of an effect have their headings only when they hold
// entries.
TEST_F(RECORDDESC, EmptyEffectListsHaveNoHeading)
{
    SITEMINFO &herb = *gamedb.items.at(0);
    ASSERT_NE(herb.effect, nullptr);
    const SSTR conds = SSTR("%ct3《") + displayname(*gamedb.datatype(10)) + "》%ct1";
    const SSTR elems = SSTR("%ct3《") + displayname(*gamedb.datatype(11)) + "》%ct1";
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x80 | 0x100;
    for (int filled : {0, 1}) {
        herb.effect->condchanges = filled ? SCOND{{0, 1}} : SCOND();
        herb.effect->elements = filled ? SSRCSHORTARRAY{{0, 100}} : SSRCSHORTARRAY();
        SSTR d;
        describeitem(herb, 0, &d, nullptr);
        EXPECT_EQ(has(d, conds), filled == 1) << d.c_str();
        EXPECT_EQ(has(d, elems), filled == 1) << d.c_str();
    }
}

} // namespace

// Item 0 is an item like any other: as equipment it names the equipped label too.
TEST_F(RECORDDESC, HeldTextOfItemZeroAsEquipment)
{
    gamedb.items.at(0)->equip = std::make_unique<SITEMEQUIP>();
    EXPECT_STREQ(helditemtext(*parties.at(0), 0).c_str(), "所持:3 装備中:0");
}

// Switch 0x200 shows the detailed amounts, 0x80 the condition list and 0x100 the element list,
// each by its own bit whatever the other bits of the word.
TEST_F(RECORDDESC, EachEffectSectionFollowsItsOwnSwitch)
{
    SITEMINFO &antidote = *gamedb.items.at(1);
    ASSERT_NE(antidote.effect, nullptr);
    ASSERT_GT(antidote.effect->condchanges.count(), 0);
    antidote.effect->elements.set(0, 1);
    const SSTR details = heading(71);
    const SSTR conds = SSTR("%ct3《") + displayname(*gamedb.datatype(10)) + "》%ct1";
    const SSTR elements = SSTR("%ct3《") + displayname(*gamedb.datatype(11)) + "》%ct1";
    gamestate.flags.resize(5);
    for (int32_t s : {0, 0x80, 0x100, 0x200, 0x380, ~0x80, ~0x100, ~0x200, ~0x380}) {
        gamestate.flags.at(4) = s;
        SSTR d;
        describeitem(antidote, 1, &d, nullptr);
        EXPECT_EQ(has(d, details), (s & 0x200) != 0) << std::hex << s << " " << d.c_str();
        EXPECT_EQ(has(d, conds), (s & 0x80) != 0) << std::hex << s << " " << d.c_str();
        EXPECT_EQ(has(d, elements), (s & 0x100) != 0) << std::hex << s << " " << d.c_str();
    }
}

namespace {

class RECORDDESCNOTES : public MEMBERGAME {};

} // namespace

// A member who wears the equipment and may change more than one slot gets the notes of its
// changes first, then "," and "E".
TEST_F(RECORDDESCNOTES, WornEquipmentNotesItsChangesThenItsMark)
{
    for (int t = 0; t < 2; t++)
        gamedb.eqtypes.at(t)->jtypec.set16(0, 7); // shown, enabled, may be changed
    recalc(*hero);
    const SITEMINFO &sword = *gamedb.items.at(SWORD);
    ASSERT_TRUE(sword.equip && gamedb.items.at(ROBE)->equip);
    const int16_t k = sword.equip->stats.main.maxindex();
    ASSERT_GE(k, 0);
    const int level = hero->memc.get16(SMEMVARIA_C::LEVEL);
    // The weapon slot holds the sword itself, the armour slot the robe.
    const int32_t change = mainstatus(sword.equip->stats, level).get(k) -
                           mainstatus(gamedb.items.at(ROBE)->equip->stats, level).get(k);
    ASSERT_NE(change, 0);
    SSTR notes;
    signeddelta(notes, std::min(0, change));
    notes += "～";
    signeddelta(notes, std::max(0, change));
    SSTR d;
    describeitem(sword, SWORD, &d, nullptr);
    EXPECT_TRUE(std::string(d.c_str()).find((hero->getname() + "(" + notes + ",E)").c_str()) != std::string::npos)
        << d.c_str();
}

// The notes compare over the slots the member may change now: a slot type counts when its flags
// hold "may be changed" (4) and "enabled" (2) and neither "never changed" (64) nor "disabled"
// (32); "shown" (1) plays no part. One slot gives one delta, two slots the smallest and the
// largest with "～", a change of 0 no delta, and no slot no delta.
TEST_F(RECORDDESCNOTES, NotesCountTheSlotsTheMemberMayChange)
{
    const SITEMINFO &sword = *gamedb.items.at(SWORD);
    ASSERT_TRUE(sword.equip && gamedb.items.at(ROBE)->equip);
    const int16_t k = sword.equip->stats.main.maxindex();
    ASSERT_GE(k, 0);
    const int level = hero->memc.get16(SMEMVARIA_C::LEVEL);
    // The weapon slot holds the sword itself (no change), the armour slot the robe.
    const int32_t change = mainstatus(sword.equip->stats, level).get(k) -
                           mainstatus(gamedb.items.at(ROBE)->equip->stats, level).get(k);
    ASSERT_NE(change, 0);
    SSTR armouronly, both;
    signeddelta(armouronly, change);
    signeddelta(both, std::min(0, change));
    both += "～";
    signeddelta(both, std::max(0, change));
    enum { NONE, ARMOUR, BOTH };
    const struct {
        int16_t weapon, armour;
        int notes;
    } rows[] = {
        {0x07, 0x07, BOTH},   {0x06, 0x06, BOTH},   {0x07, 0x02, NONE},   {0x02, 0x07, ARMOUR},
        {0x47, 0x07, ARMOUR}, {0x07, 0x27, NONE},   {0x05, 0x07, ARMOUR}, {0x07, 0x03, NONE},
        {0x03, 0x03, NONE},   {0x00, 0x00, NONE},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.weapon << " " << r.armour);
        gamedb.eqtypes.at(0)->jtypec.set16(0, r.weapon);
        gamedb.eqtypes.at(1)->jtypec.set16(0, r.armour);
        recalc(*hero);
        const SSTR notes = r.notes == NONE ? SSTR("E") : (r.notes == ARMOUR ? armouronly : both) + ",E";
        SSTR d;
        describeitem(sword, SWORD, &d, nullptr);
        EXPECT_TRUE(has(d, hero->getname() + "(" + notes + ")")) << notes.c_str() << "\n" << d.c_str();
    }
}

// Item 0 in a slot is compared like any other item: worn in the armour slot with the same main
// stat as the sword, it leaves the sword no change to note.
TEST_F(RECORDDESCNOTES, ItemZeroInASlotIsComparedLikeAnyOther)
{
    for (int t = 0; t < 2; t++)
        gamedb.eqtypes.at(t)->jtypec.set16(0, 7); // shown, enabled, may be changed
    const SITEMINFO &sword = *gamedb.items.at(SWORD);
    ASSERT_TRUE(sword.equip);
    SITEMINFO &first = *gamedb.items.at(0);
    first.equip = std::make_unique<SITEMEQUIP>();
    first.equip->stats = sword.equip->stats;
    ASSERT_TRUE(equip(*hero, 1, 0, 0x00, SLOTITEM));
    recalc(*hero);
    ASSERT_EQ(hero->equipment.findvalue(1), 0);
    SSTR d;
    describeitem(sword, SWORD, &d, nullptr);
    EXPECT_TRUE(std::string(d.c_str()).find((hero->getname() + "(E)").c_str()) != std::string::npos) << d.c_str();
}

// Each section of a condition's page takes the name of its own system message: 80 the header
// lines, 81 each effect entry, 82 the entry's element label, 85 the chances.
TEST_F(RECORDDESC, ConditionSectionsNameTheirOwnMessages)
{
    for (int n : {79, 80, 81, 82, 83, 84, 85, 86})
        if (SNMICEX *m = getsysmsg(n)) {
            m->names.clear();
            m->names.add(("見出し" + std::to_string(n)).c_str());
        }
    SCONDINFO &cond = *gamedb.conds.at(0);
    plaincond(cond);
    cond.condc.set16(SCONDINFO::CONTROLLOSS, 60);
    SPASSIVE e = plainentry();
    e.elements.set(0, 1);
    cond.passives.entries.push_back(e);
    cond.condc.set16(SCONDINFO::TICKCHANCE, 60);
    SSTR d;
    describecond(cond, &d, nullptr);
    for (int n : {80, 81, 82, 85})
        ASSERT_TRUE(has(displayname(*getsysmsg(n)), ("見出し" + std::to_string(n)).c_str())) << n;
    EXPECT_TRUE(has(d, heading(80) + "\n")) << d.c_str();
    EXPECT_TRUE(has(d, entryheading(1) + "\n")) << d.c_str();
    EXPECT_TRUE(has(d, labelline(displayname(*getsysmsg(82)), ""))) << d.c_str();
    EXPECT_TRUE(has(d, heading(85) + "\n")) << d.c_str();
}

// The names and keywords of the two bonus tables are texts of at most 24 bytes: a stored field
// without its closing NUL still shows its first 24 bytes only.
TEST_F(RECORDDESC, BonusTableNamesAndKeywordsShowAtMost24Bytes)
{
    std::memset(gamedb.critical.name1, 'c', sizeof gamedb.critical.name1);
    std::memset(gamedb.block.name1, 'b', sizeof gamedb.block.name1);
    std::memset(gamedb.critical.name2, 'k', sizeof gamedb.critical.name2);
    std::memset(gamedb.block.name2, 'l', sizeof gamedb.block.name2);
    if (gamedb.critical.rows.empty())
        gamedb.critical.rows.resize(1);
    if (gamedb.block.rows.empty())
        gamedb.block.rows.resize(1);
    SITEMINFO &herb = *gamedb.items.at(0);
    ASSERT_NE(herb.effect, nullptr);
    SSKILLINFO0 &e = *herb.effect;
    e.basic[4] = 15;
    e.basic[5] = 16;
    e.sk0body.set32(16, 0);
    e.sk0body.set32(20, 0);
    e.k0c.set16(SKOUKA0_C::FLAGS, 0x0C);
    SKOUKA1::HEAD h = e.head();
    h.kind = 1;
    e.sethead(h);
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 0x200;
    SSTR d;
    describeitem(herb, 0, &d, nullptr);
    const SSTR c(std::string(24, 'c').c_str()), b(std::string(24, 'b').c_str());
    const SSTR k(std::string(24, 'k').c_str()), l(std::string(24, 'l').c_str());
    EXPECT_TRUE(has(d, labelline(c, numbertext(15)))) << d.c_str();
    EXPECT_TRUE(has(d, labelline(b, numbertext(16)))) << d.c_str();
    for (const SSTR &word : {k, l}) {
        EXPECT_TRUE(has(d, word)) << d.c_str();
        EXPECT_FALSE(has(d, word + SSTR(word.c_str(), 1))) << d.c_str();
    }
}

// An effect entry lists its user-side transfers under system message 83 and its target-side
// transfers under system message 84, in that order.
TEST_F(RECORDDESC, ConditionEntryTransfersOfBothSides)
{
    for (int n : {83, 84})
        if (SNMICEX *m = getsysmsg(n)) {
            m->names.clear();
            m->names.add(("移す" + std::to_string(n)).c_str());
        }
    SCONDINFO &cond = *gamedb.conds.at(0);
    plaincond(cond);
    SPASSIVE e = plainentry();
    e.recoil1.add(SRECOIL{0, 1, 1800});
    e.recoil2.add(SRECOIL{1, 0, 900});
    cond.passives.entries.push_back(e);
    SSTR user, target;
    transfertext(e.recoil1, user, 0);
    transfertext(e.recoil2, target, 1);
    ASSERT_TRUE(has(user, "移す83")) << user.c_str();
    ASSERT_TRUE(has(target, "移す84")) << target.c_str();
    SSTR d;
    describecond(cond, &d, nullptr);
    EXPECT_TRUE(has(d, entryheading(1) + "\n" + user + "\n" + target)) << d.c_str();
}

// Every record page ends with the record's own text under the heading of system message 56; a
// record without a text has no such section.
TEST_F(RECORDDESC, EveryPageEndsWithItsOwnText)
{
    const SSTR own = "説明の文";
    const SSTR section = heading(56) + "\n" + own;
    const struct {
        const char *name;
        SNMICEX *record;
        void (*describe)(SNMICEX &, SSTR &);
    } rows[] = {
        {"item", gamedb.items.at(0),
         [](SNMICEX &r, SSTR &d) { describeitem(static_cast<SITEMINFO &>(r), 0, &d, nullptr); }},
        {"skill", gamedb.skills.at(0),
         [](SNMICEX &r, SSTR &d) { describeskill(static_cast<SSKILLINFO &>(r), &d, nullptr); }},
        {"job", gamedb.jobs.at(0), [](SNMICEX &r, SSTR &d) { describejob(static_cast<SJOBINFO &>(r), &d, nullptr); }},
        {"condition", gamedb.conds.at(1),
         [](SNMICEX &r, SSTR &d) { describecond(static_cast<SCONDINFO &>(r), &d, nullptr); }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.record, nullptr);
        r.record->text = own;
        SSTR d;
        r.describe(*r.record, d);
        const std::string page = show(d), tail = show(section);
        ASSERT_GE(page.size(), tail.size()) << page;
        EXPECT_EQ(page.substr(page.size() - tail.size()), tail) << page;
        r.record->text = SSTR("");
        SSTR bare;
        r.describe(*r.record, bare);
        EXPECT_FALSE(has(bare, heading(56))) << bare.c_str();
    }
}
