// Damage pop-ups (their lines per result and their path) and the battle's top display.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/startseams.h"
#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/battle/battleseams.h"
#include "runtime/battle/popups.h"
#include "runtime/battle/presentation.h"
#include "runtime/members/fieldhooks.h"
#include "runtime/script/evworld.h"
#include "runtime/host/sceneobjects.h"
#include "runtime/host/winstyle.h"

namespace {

class POPUPS : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamedb.clear();
        gamestate.reset();
        const char *texts[8] = {"変化なし", "回復", "ダメージ", "行動不能", "即死", "無効", "反射", "吸収"};
        for (int i = 0; i < 8; i++)
            std::strcpy(gamedb.base.damagetexts[i], texts[i]);
        gamedb.base.damagedisplay = 30;
        for (const char *n : {"HP", "MP", "SP"}) {
            SCDPINFO *c = gamedb.cdps.atgrow(gamedb.cdps.count());
            c->names.add(n);
        }
        // HP and MP show numbers, MP after its own label.
        gamedb.cdps.at(0)->cdpc.set8(SCDPINFO::FLAGS, CDPSHOW_NUMBERS);
        gamedb.cdps.at(1)->cdpc.set8(SCDPINFO::FLAGS, CDPSHOW_NUMBERS | CDPSHOW_OWNLABEL);
        std::strcpy(reinterpret_cast<char *>(gamedb.cdps.at(1)->cdpc.bytes), "MP");
        for (const char *n : {"毒", "眠り", "麻痺", "隠れ"}) {
            SCONDINFO *c = gamedb.conds.atgrow(gamedb.conds.count());
            c->names.add(n);
            c->condc.set8(SCONDINFO::FLAGS2, std::strcmp(n, "隠れ") ? CONDSHOW_POPUP : 0);
            c->condc.set8(SCONDINFO::POLARITY, -1);
        }
        SDMGLABELROW crit;
        std::strcpy(crit.label, "会心");
        crit.life = 50;
        gamedb.critical.rows = {crit};
        SDMGLABELROW blk;
        std::strcpy(blk.label, "防御");
        blk.life = -1;
        gamedb.block.rows = {blk};
    }
    void TearDown() override
    {
        gamedb.clear();
        gamestate.reset();
    }
    static std::vector<std::string> texts(const SDMG &r)
    {
        std::vector<std::string> out;
        for (const SPOPUPLINE &l : popuplines(r))
            out.push_back(std::string(l.text.c_str()) + "|" + std::to_string(l.sign));
        return out;
    }
    static SDMG result(std::initializer_list<int32_t> points, uint16_t flags)
    {
        SDMG r;
        int i = 0;
        for (int32_t p : points)
            r.points.set(i++, p);
        r.dmgc.set16(SDMG::FLAGS, flags);
        return r;
    }
};

} // namespace

TEST_F(POPUPS, LinesPerResult)
{
    using V = std::vector<std::string>;
    // A loss of 1234 HP and a gain of 5 MP after its label, then SP as a gain text.
    EXPECT_EQ(texts(result({-1234, 5, 7}, DMGFLAG_COMPUTED)), (V{"-1234|-1", "MP+5|1", "回復|1"}));
    // Digit groups of 3 from event flag 7.
    gamestate.flags.set(7, 3);
    EXPECT_EQ(texts(result({-1234}, DMGFLAG_COMPUTED)), (V{"-1,234|-1"}));
    gamestate.flags.set(7, 0);
    // Amounts computed that came out 0.
    EXPECT_EQ(texts(result({0}, DMGFLAG_COMPUTED)), (V{"0|0"}));
    // Nothing computed and nothing changed.
    EXPECT_EQ(texts(result({}, 0)), (V{"変化なし|0"}));
    // Hits counted, none landed: the hit line only.
    SDMG hits = result({}, DMGFLAG_HITS | DMGFLAG_SCALED);
    hits.dmgc.set16(SDMG::TRIES, 3);
    EXPECT_EQ(texts(hits), (V{"0(-)/3Hit|0"}));
    hits.dmgc.set16(SDMG::HITS, 2);
    hits.dmgc.set16(SDMG::FLAGS, DMGFLAG_HITS);
    EXPECT_EQ(texts(hits), (V{"2/3Hit|0", "変化なし|0"}));
    // Flag texts: 0x1000 before 0x400, 0x2000 before 0x800; no action at the end.
    EXPECT_EQ(texts(result({-3}, 0x1000 | 0x400 | 0x800 | DMGFLAG_NOACTION)),
              (V{"即死|-1", "吸収|1", "-3|-1", "行動不能|0"}));
    // A flag whose text is empty gives way to the other.
    gamedb.base.damagetexts[4][0] = 0;
    EXPECT_EQ(texts(result({}, 0x1000 | 0x400)), (V{"無効|-1", "変化なし|0"}));
}

TEST_F(POPUPS, EachResultFlagItsText)
{
    using V = std::vector<std::string>;
    const std::string none = "変化なし|0";
    const struct {
        uint16_t flags;
        V lines;
    } cases[] = {
        {0x1000, {"即死|-1", none}},
        {0x0400, {"無効|-1", none}},
        {0x2000, {"反射|1", none}},
        {0x0800, {"吸収|1", none}},
        {0x1000 | 0x0400, {"即死|-1", none}},
        {0x2000 | 0x0800, {"反射|1", none}},
        {0x0400 | 0x0800, {"無効|-1", "吸収|1", none}},
        {DMGFLAG_NOACTION, {"行動不能|0"}},
        {DMGFLAG_COMPUTED, {"0|0"}},
        {0, {none}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(result({}, c.flags)), c.lines) << c.flags;
}

TEST_F(POPUPS, LabelsBySuccessLevel)
{
    SDMG r = result({-10}, DMGFLAG_COMPUTED);
    r.dmgc.set8(SDMG::SUCCESSLEVEL, 1);
    EXPECT_EQ(texts(r)[0], "会心|-1");
    EXPECT_EQ(popuplife(1), 50);
    r.dmgc.set8(SDMG::SUCCESSLEVEL, -1);
    EXPECT_EQ(texts(r)[0], "防御|1");
    EXPECT_EQ(popuplife(-1), 30); // a negative row life takes the default
    // A level beyond its table has no label and the default life.
    r.dmgc.set8(SDMG::SUCCESSLEVEL, 5);
    EXPECT_EQ(texts(r), (std::vector<std::string>{"-10|-1"}));
    EXPECT_EQ(popuplife(5), 30);
    EXPECT_EQ(popuplife(-9), 30);
}

TEST_F(POPUPS, ConditionLinesAndTheirLimit)
{
    using V = std::vector<std::string>;
    SDMG r = result({}, 0);
    r.conds.set(0, 2);
    r.conds.set(3, 1); // no pop-up flag
    r.conds.set(1, -10000);
    // Only conditions change: no "0", no no-change text.
    EXPECT_EQ(texts(r), (V{"毒+2|-1", "-眠り|1"}));
    SDMG computed = r;
    computed.dmgc.set16(SDMG::FLAGS, DMGFLAG_COMPUTED);
    EXPECT_EQ(texts(computed), (V{"0|0", "毒+2|-1", "-眠り|1"}));
    // A maximum of 2 with exactly two shown: both and "(etc)".
    gamedb.base.condiconmax = 2;
    EXPECT_EQ(texts(r), (V{"毒+2|-1", "-眠り|1", "(etc)|0"}));
    r.conds.set(2, 1);
    EXPECT_EQ(texts(r), (V{"毒+2|-1", "-眠り|1", "(etc)|0"}));
    gamedb.base.condiconmax = 1;
    EXPECT_EQ(texts(r), (V{"毒+2|-1", "(etc)|0"}));
    // A maximum below 0 is no limit, as 0 is.
    gamedb.base.condiconmax = -1;
    EXPECT_EQ(texts(r), (V{"毒+2|-1", "-眠り|1", "麻痺+1|-1"}));

    // An amount of 10000 or more either way is an infinite one: the name after its sign alone.
    gamedb.base.condiconmax = 0;
    const struct {
        int16_t amount;
        const char *line;
    } amounts[] = {
        {9999, "毒+9999|-1"}, {10000, "+毒|-1"},   {10001, "+毒|-1"},   {1, "毒+1|-1"},
        {-9999, "毒-9999|1"}, {-10000, "-毒|1"},   {-10001, "-毒|1"},   {-1, "毒-1|1"},
    };
    for (const auto &a : amounts) {
        SDMG one = result({}, 0);
        one.conds.set(0, a.amount);
        EXPECT_EQ(texts(one), (V{a.line})) << a.amount;
    }
}

TEST_F(POPUPS, PathBouncesOnTheFloor)
{
    double *p = gamedb.base.damageparams;
    // Start offset 0, velocity (1.5, -4), no spread, gravity 0.5, floor 0, bounce 0.5.
    p[0] = 0, p[1] = 0, p[2] = 1.5, p[3] = -4, p[4] = 0, p[5] = 0, p[6] = 0.5, p[7] = 0, p[8] = 0.5;
    SDMG r = result({-5}, DMGFLAG_COMPUTED);
    SDMGOBJ o(r, 100, 200);
    EXPECT_EQ(o.life, 30);
    EXPECT_DOUBLE_EQ(o.velocityx, 1.5);
    EXPECT_DOUBLE_EQ(o.velocityy, -4);
    const double ys[18] = {-4, -7.5, -10.5, -13, -15, -16.5, -17.5, -18, -18,
                           -17.5, -16.5, -15, -13, -10.5, -7.5, -4, 0, -2.25};
    for (int k = 0; k < 18; k++) {
        EXPECT_EQ(o.step(), 30 - k - 1);
        EXPECT_DOUBLE_EQ(o.offsety, ys[k]) << k;
        EXPECT_DOUBLE_EQ(o.offsetx, 1.5 * (k + 1));
    }
    EXPECT_DOUBLE_EQ(o.velocityy, -1.75);
}

// The pop-up starts at the start offset of the settings and moves from there by its velocity; a
// floor below 0 bounces it there.
TEST_F(POPUPS, ThePathStartsAtTheStartOffset)
{
    double *p = gamedb.base.damageparams;
    // Start offset (3, -6), velocity (1, 2), no spread, gravity 1, floor -2, bounce 1.
    p[0] = 3, p[1] = -6, p[2] = 1, p[3] = 2, p[4] = 0, p[5] = 0, p[6] = 1, p[7] = -2, p[8] = 1;
    SDMGOBJ o(result({-5}, DMGFLAG_COMPUTED), 100, 200);
    EXPECT_DOUBLE_EQ(o.offsetx, 3);
    EXPECT_DOUBLE_EQ(o.offsety, -6);
    // y: -6 + 2 = -4 (the velocity then 3), -4 + 3 = -1, past the floor of -2: the velocity of 4
    // turns to -4.
    o.step();
    EXPECT_DOUBLE_EQ(o.offsetx, 4);
    EXPECT_DOUBLE_EQ(o.offsety, -4);
    EXPECT_DOUBLE_EQ(o.velocityy, 3);
    o.step();
    EXPECT_DOUBLE_EQ(o.offsetx, 5);
    EXPECT_DOUBLE_EQ(o.offsety, -1);
    EXPECT_DOUBLE_EQ(o.velocityy, -4);
}

TEST_F(POPUPS, SpreadDrawsTwoNumbers)
{
    double *p = gamedb.base.damageparams;
    p[2] = 0, p[3] = 0, p[4] = 2, p[5] = 4;
    setrandseed(1); // 41, 18467
    SDMGOBJ o(result({-1}, 0), 0, 0);
    EXPECT_DOUBLE_EQ(o.velocityx, (41.0 / 32767 - 0.5) * 2);
    EXPECT_DOUBLE_EQ(o.velocityy, (18467.0 / 32767 - 0.5) * 4);
}

TEST_F(POPUPS, MeasuresItsLines)
{
    SDMGOBJ o(result({-1234, 5}, DMGFLAG_COMPUTED), 0, 0);
    int32_t w = 0, n = 0;
    o.drawlines(0, 0, SWINSTYLE(), &w, &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(w, 5 * 8);
    // An empty no-change text is a line of no width.
    gamedb.base.damagetexts[0][0] = 0;
    SDMGOBJ empty(result({}, 0), 0, 0);
    empty.drawlines(0, 0, SWINSTYLE(), &w, &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(w, 0);
}

TEST_F(POPUPS, FinishedObjectsLeaveTheListAtOnce)
{
    // Two pop-ups of life 1 in consecutive slots and one of life 3 after them.
    gamedb.base.damagedisplay = 1;
    SOBJARRAY list;
    list.add(new SDMGOBJ(result({-1}, 0), 0, 0));
    list.add(new SDMGOBJ(result({-2}, 0), 0, 0));
    gamedb.base.damagedisplay = 3;
    SDMGOBJ *last = new SDMGOBJ(result({-3}, 0), 0, 0);
    list.add(last);
    list.stepall();
    // The first finished; the second moved into its slot unstepped; the third was stepped.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(static_cast<SDMGOBJ *>(list.get(0))->life, 1);
    EXPECT_EQ(last->life, 2);
    list.stepall();
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.get(0), last);
}

TEST_F(POPUPS, TopDisplaySlotsAndScrolling)
{
    SGAMEDB_C &b = gamedb.base;
    b.namedisplay[0] = 100; // line length
    b.namedisplay[1] = 10;  // opening
    b.namedisplay3 = 4;     // scroll step
    b.margins[1] = 2;       // line gap
    STOPDSP top;
    SNMIC name;
    name.names.add("ファイア");
    EXPECT_EQ(top.addtopdsp(name), 0);
    EXPECT_EQ(top.slot[0].y, 32);
    EXPECT_EQ(top.slot[0].life, 100);
    for (int i = 0; i < 10; i++)
        top.ticktopdsp();
    EXPECT_EQ(top.addtopdsp(name), 1);
    EXPECT_EQ(top.slot[1].y, 32 + (16 + 2) * 2 + 16);
    EXPECT_EQ(top.addtopdsp(name), 2);
    EXPECT_EQ(top.addtopdsp(name), 3);
    EXPECT_EQ(top.slot[3].y, 32 + 3 * 52);
    // All four live: the least life takes the new name.
    top.ticktopdsp();
    EXPECT_EQ(top.slot[0].life, 89);
    EXPECT_EQ(top.addtopdsp(name), 0);
    EXPECT_EQ(top.slot[0].y, 32 + 4 * 52);
    // Slot 1 now leads at 84: lines move up by the scroll step until it reaches 32.
    top.slot[1].life = 1;
    top.ticktopdsp();
    EXPECT_EQ(top.slot[1].life, 0);
    EXPECT_EQ(top.slot[2].y, 136 - 4);
    for (int i = 0; i < 30; i++)
        top.ticktopdsp();
    EXPECT_EQ(top.slot[2].y, 32);
    EXPECT_EQ(top.slot[1].y, 80); // moved once in its last step, then left where it was
    EXPECT_EQ(top.addtopdsp(name), 1);
    // Four names in one step: every slot then has the full life, and a fifth takes slot 0; among
    // slots of equal least life the first is taken.
    STOPDSP full;
    for (int k : {0, 1, 2, 3, 0})
        EXPECT_EQ(full.addtopdsp(name), k);
    full.ticktopdsp();
    full.slot[2].life = 50;
    full.slot[3].life = 50;
    EXPECT_EQ(full.addtopdsp(name), 2);
}

// A line in its last step (life 1) is still shown: a new name goes below it and it still leads
// the scroll; a line of life 0 counts for neither.
TEST_F(POPUPS, ALineInItsLastStepStillCountsAsShown)
{
    SGAMEDB_C &b = gamedb.base;
    b.namedisplay[0] = 100; // line length
    b.namedisplay3 = 4;     // scroll step
    b.margins[1] = 2;       // line gap
    SNMIC name;
    name.names.add("ファイア");
    const struct {
        int16_t life;
        int slot;
        int16_t y;
    } adds[] = {{0, 0, 32}, {1, 1, 40 + (16 + 2) * 2 + 16}, {2, 1, 40 + (16 + 2) * 2 + 16}};
    for (const auto &c : adds) {
        STOPDSP top;
        top.slot[0].life = c.life;
        top.slot[0].y = 40;
        EXPECT_EQ(top.addtopdsp(name), c.slot) << c.life;
        EXPECT_EQ(top.slot[c.slot].y, c.y) << c.life;
    }
    const struct {
        int16_t life, other;
    } ticks[] = {{0, 100 - 4}, {1, 100 - 1}, {2, 100 - 1}};
    for (const auto &c : ticks) {
        STOPDSP top;
        top.slot[0].life = c.life;
        top.slot[0].y = 33;
        top.slot[1].life = 50;
        top.slot[1].y = 100;
        top.ticktopdsp();
        EXPECT_EQ(top.slot[1].y, c.other) << c.life;
    }
}

// The field shows a damage result with the battle's own pop-up, anchored at the point it gives.
TEST_F(POPUPS, TheFieldsDamagePopUpIsTheBattles)
{
    const PRESENTATIONSEAMS keep;
    installbattlepresentation();
    ASSERT_NE(fieldhooks.damagepopup, nullptr);
    SDMG result;
    result.points.set(0, -12);
    std::unique_ptr<SOBJECT> popup(fieldhooks.damagepopup(result, 100, 120));
    auto *shown = dynamic_cast<SDMGOBJ *>(popup.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->anchorx, 100);
    EXPECT_EQ(shown->anchory, 120);
    EXPECT_EQ(shown->points.get(0), -12);
}

// The lines move up together by the lead line's distance from 32, at most the scroll step: one
// pixel below 32 moves one, and a lead line at 32 moves nothing.
TEST_F(POPUPS, TopDisplayLinesCloseUpOnThirtyTwoByTheScrollStepAtMost)
{
    gamedb.base.namedisplay[0] = 100;
    gamedb.base.namedisplay3 = 4;
    const struct {
        int16_t lead, leadafter;
    } cases[] = {{32, 32}, {33, 32}, {35, 32}, {36, 32}, {37, 33}, {60, 56}};
    for (const auto &c : cases) {
        STOPDSP top;
        top.slot[0].life = 50;
        top.slot[0].y = c.lead;
        top.slot[1].life = 50;
        top.slot[1].y = 100;
        top.ticktopdsp();
        EXPECT_EQ(top.slot[0].y, c.leadafter) << c.lead;
        EXPECT_EQ(top.slot[1].y, 100 - (c.lead - c.leadafter)) << c.lead;
        EXPECT_EQ(top.slot[0].life, 49) << c.lead;
    }
}

// Each text of the settings holds 24 bytes, the last one shown like the others: the eight damage
// texts and a success level's label.
TEST_F(POPUPS, EveryTextHoldsAllTwentyFourBytes)
{
    using V = std::vector<std::string>;
    auto full = [](int k) { return std::string(23, char('a' + k)) + "Z"; };
    for (int k = 0; k < 8; k++)
        std::strcpy(gamedb.base.damagetexts[k], full(k).c_str());
    std::strcpy(gamedb.critical.rows[0].label, full(8).c_str());
    // MP's own label as well, whatever follows its 24 bytes left out.
    uint8_t *own = gamedb.cdps.at(1)->cdpc.bytes;
    std::memcpy(own, full(9).c_str(), 24);
    own[24] = 'Q';
    SDMG critical = result({-10}, DMGFLAG_COMPUTED);
    critical.dmgc.set8(SDMG::SUCCESSLEVEL, 1);
    const struct {
        SDMG r;
        V lines;
    } cases[] = {
        {result({}, 0), {full(0) + "|0"}},
        {result({0, 0, 7}, 0), {full(1) + "|1"}},
        {result({0, 0, -7}, 0), {full(2) + "|-1"}},
        {result({}, DMGFLAG_NOACTION), {full(3) + "|0"}},
        {result({}, 0x1000), {full(4) + "|-1", full(0) + "|0"}},
        {result({}, 0x0400), {full(5) + "|-1", full(0) + "|0"}},
        {result({}, 0x2000), {full(6) + "|1", full(0) + "|0"}},
        {result({}, 0x0800), {full(7) + "|1", full(0) + "|0"}},
        {critical, {full(8) + "|-1", "-10|-1"}},
        {result({0, 5}, 0), {full(9) + "+5|1"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(c.r), c.lines) << c.lines[0];
}
