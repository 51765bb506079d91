// Whether members may use items and skills, and whether an item is offered for use: knocked-out
// users, point costs, usable-when rules and the lists that grey what cannot be used now.
#include <gtest/gtest.h>

#include <string>

#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/dialogs/actiontests.h"
#include "runtime/dialogs/fielduse.h"
#include "runtime/members/itemlist.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/effect.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/slclist.h"
#include "tests/runtime/rules/effectgame.h"

namespace {

using namespace effectgame;

class UseTests : public EFFECTGAME {
protected:
    void SetUp() override { installactiontests(); }
    void TearDown() override
    {
        dialogseams.canuse = nullptr;
        itemlisttests = SITEMLISTTESTS();
        parties.clear();
        members.clear();
        EFFECTGAME::TearDown();
    }
    // The game with the test's items and skills, a rule that refuses everywhere but in battle,
    // and a party of n members with 100 hit points at most and 10 magic points.
    void start(const std::string &items, const std::string &skills, int n)
    {
        convert(skills, items, "inbattle,戦闘中,0,戦闘中しか使えません。,1\n");
        members.resize(n);
        parties.clear();
        SPARTY *party = parties.atgrow(0);
        for (int16_t i = 0; i < n; ++i) {
            CMEMBER *m = members.at(i);
            m->current.main.set(maxhp, 100);
            m->points.set(hp, 50);
            m->points.set(mp, 10);
            SFORMSLOT slot;
            slot.member = i;
            party->formation.add(slot);
        }
        gamestate.party = 0;
        dead = (int16_t)findrecord(gamedb.conds, "戦闘不能");
        ASSERT_GE(dead, 0);
    }
    int16_t itemid(const char *key) { return (int16_t)findrecord(gamedb.items, key); }
    const SSKILLINFO0 &itemeffect(const char *key) { return *gamedb.items.at(itemid(key))->effect; }
    CMEMBER *member(int i) { return members.at(i); }
    // The flags of the use list's cell for the item.
    int cellflags(int16_t item)
    {
        SSLCLIST list;
        filllist(currentpartyrecord()->bag, list, nullptr, currentpartyrecord(), 0, 1, -1, 100);
        for (int i = 0; i < list.count(); ++i)
            if (list.at(i)->id == item)
                return list.at(i)->flags;
        return -1;
    }
    int16_t dead = -1;
};

SPEC herb()
{
    SPEC s;
    s.kind = "recv";
    s.basic = "((hp:-30),0,1,0,inf,1,1)";
    s.set = "flat";
    s.rates = "";
    return s;
}

} // namespace

TEST_F(UseTests, AKnockedOutMemberCannotUseAHerb)
{
    start(itemline("herb", spec(herb())), "", 2);
    gamedb.systexts[33] = "動けない";
    const SSKILLINFO0 &effect = itemeffect("herb");
    EXPECT_TRUE(canuse(*member(0), effect, nullptr));
    member(0)->conds.set(dead, 1);
    SSTR why;
    EXPECT_FALSE(canuse(*member(0), effect, &why));
    EXPECT_EQ(std::string(why.c_str()), "動けない");
    EXPECT_FALSE(dialogseams.canuse(member(0), effect, itemid("herb"), nullptr));
    // The other member still may, so the party may; with both down nobody may.
    EXPECT_TRUE(anymembercanuse(nullptr, effect, itemid("herb"), nullptr));
    EXPECT_FALSE(anymembercanuse(member(0), effect, itemid("herb"), nullptr));
    member(1)->conds.set(dead, 1);
    EXPECT_FALSE(anymembercanuse(nullptr, effect, itemid("herb"), nullptr));
    currentpartyrecord()->bag.additem(itemid("herb"), 1);
    EXPECT_FALSE(itemusablenow(itemid("herb")));
    EXPECT_EQ(cellflags(itemid("herb")) & 2, 0);
    EXPECT_FALSE(SFLDKOUKA::usewith(effect, nullptr, gamedb.items.at(itemid("herb")), itemid("herb"), nullptr,
                                    nullptr, nullptr, member(1), 0));
}

// With no user chosen the party may use it while one member may, and tells nothing; when nobody
// may, every member's refusal is told, in formation order.
TEST_F(UseTests, NobodyMayUseItAndEachMembersRefusalIsTold)
{
    start(itemline("herb", spec(herb())), "", 2);
    gamedb.systexts[33] = "%[mn]は動けない";
    member(0)->names.add("Ann");
    member(1)->names.add("Bob");
    const SSKILLINFO0 &effect = itemeffect("herb");
    member(0)->conds.set(dead, 1);
    SSTR why;
    EXPECT_TRUE(anymembercanuse(nullptr, effect, itemid("herb"), &why));
    EXPECT_FALSE(why.notempty()) << why.c_str();
    member(1)->conds.set(dead, 1);
    EXPECT_FALSE(anymembercanuse(nullptr, effect, itemid("herb"), &why));
    EXPECT_EQ(std::string(why.c_str()), "Annは動けない\nBobは動けない");
}

TEST_F(UseTests, ASkillWithoutThePointsIsRefused)
{
    SPEC mend = herb();
    mend.costs = "(mp:12)";
    start("", skillline("mend", spec(mend)), 1);
    // The refusal names the point value that is short.
    gamedb.systexts[34] = "%[s]が　足りない！";
    const SSKILLINFO0 &def = skill("mend");
    SSTR why;
    EXPECT_FALSE(canuse(*member(0), def, &why));
    EXPECT_EQ(std::string(why.c_str()), "ＭＰが　足りない！");
    EXPECT_FALSE(canuseaction(*member(0), def, nullptr, nullptr, nullptr));
    member(0)->points.set(mp, 12);
    EXPECT_TRUE(canuse(*member(0), def, nullptr));
    EXPECT_TRUE(canuseaction(*member(0), def, nullptr, nullptr, nullptr));
    // The field use refuses it too and says why.
    member(0)->points.set(mp, 3);
    EXPECT_FALSE(SFLDKOUKA::usewith(def, member(0), nullptr, 0, nullptr, nullptr, nullptr, member(0), 0));
}

// A skill that asks for a job the member does not hold in a job slot is refused, whether or not
// the refusal's text is asked for, and the text says why.
TEST_F(UseTests, ASkillForAnotherJobIsRefusedAndSaysWhy)
{
    start("", skillline("mend", spec(herb())), 1);
    gamedb.systexts[15] = "needs a job";
    SSKILLINFO0 def = skill("mend");
    EXPECT_TRUE(canuse(*member(0), def, nullptr));
    def.skillsets.atgrow(0)->add(0); // job 0 in job slot 0
    EXPECT_FALSE(canuse(*member(0), def, nullptr));
    SSTR why;
    EXPECT_FALSE(canuse(*member(0), def, &why));
    EXPECT_EQ(std::string(why.c_str()), "needs a job");
    EXPECT_FALSE(dialogseams.canuse(member(0), def, -1, &why));
    member(0)->jobs.add(SSRCIND{0, 0});
    SSTR none;
    EXPECT_TRUE(canuse(*member(0), def, &none));
    EXPECT_FALSE(none.notempty()) << none.c_str();
}

TEST_F(UseTests, AnItemUsableOnlyInBattleIsGreyedOnTheField)
{
    SPEC bomb = herb();
    bomb.ustime = "(inbattle)";
    start(itemline("herb", spec(herb())) + itemline("bomb", spec(bomb)), "", 1);
    SITEMBAG &bag = currentpartyrecord()->bag;
    bag.additem(itemid("herb"), 1);
    bag.additem(itemid("bomb"), 1);
    EXPECT_TRUE(itemusablenow(itemid("herb")));
    EXPECT_FALSE(itemusablenow(itemid("bomb")));
    EXPECT_EQ(cellflags(itemid("herb")) & 2, 2);
    EXPECT_EQ(cellflags(itemid("bomb")) & 2, 0);
    // In battle the holder's start test reads the same rule.
    EXPECT_FALSE(canstartuseitem(*member(0), itemid("bomb")));
    EXPECT_TRUE(canstartuseitem(*member(0), itemid("herb")));
}

TEST_F(UseTests, ItemsWithoutAUseEffectAreNeverUsable)
{
    start(itemline("herb", spec(herb())), "", 1);
    const int16_t robe = (int16_t)findrecord(gamedb.items, "旅人の服");
    ASSERT_GE(robe, 0);
    EXPECT_FALSE(itemusablenow(robe));
    EXPECT_FALSE(canstartuseitem(*member(0), robe));
    EXPECT_FALSE(itemusablenow(-1));
    EXPECT_FALSE(itemusablenow(9999));
}

TEST_F(UseTests, AnEscapeDefinitionIsNotOfferedOnTheField)
{
    SPEC run = herb();
    run.kind = "escp";
    start(itemline("smoke", spec(run)), "", 1);
    EXPECT_FALSE(itemusablenow(itemid("smoke")));
    EXPECT_TRUE(canstartuseitem(*member(0), itemid("smoke")));
}

// The refusal names the point value that is short: HP, point value 0, as MP.
TEST_F(UseTests, TheShortPointValueIsNamedHpToo)
{
    SPEC blood = herb(), mend = herb();
    blood.costs = "(hp:60)";
    mend.costs = "(mp:12)";
    start("", skillline("blood", spec(blood)) + skillline("mend", spec(mend)), 1);
    gamedb.systexts[34] = "%[s]が　足りない！";
    const struct {
        const char *skill, *name;
    } rows[] = {{"blood", "ＨＰ"}, {"mend", "ＭＰ"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.skill);
        SSTR why;
        EXPECT_FALSE(canuse(*member(0), skill(r.skill), &why));
        EXPECT_EQ(std::string(why.c_str()), std::string(r.name) + "が　足りない！");
    }
}

// A definition of no kind is never started; the same definition as a recovery is.
TEST_F(UseTests, ADefinitionOfNoKindIsNeverStarted)
{
    start("", "", 1);
    for (uint8_t kind : {uint8_t(EFFECTNONE), uint8_t(EFFECTRECV)}) {
        SCOPED_TRACE(int(kind));
        SSKILLINFO0 d;
        SKOUKA1::HEAD h = d.head();
        h.kind = kind;
        d.sethead(h);
        EXPECT_EQ(canuseaction(*member(0), d, nullptr, nullptr, nullptr), kind != EFFECTNONE);
    }
}

// A member who may not use a skill for two reasons is told both, the job first and then the
// point value that is short.
TEST_F(UseTests, EveryRefusalOfAMemberIsTold)
{
    SPEC mend = herb();
    mend.costs = "(mp:12)";
    start("", skillline("mend", spec(mend)), 1);
    gamedb.systexts[15] = "needs a job";
    gamedb.systexts[34] = "%[s]が　足りない！";
    SSKILLINFO0 def = skill("mend");
    def.skillsets.atgrow(0)->add(0); // job 0 in job slot 0
    SSTR why;
    EXPECT_FALSE(canuse(*member(0), def, &why));
    EXPECT_EQ(std::string(why.c_str()), "needs a job\nＭＰが　足りない！");
    EXPECT_FALSE(canuse(*member(0), def, nullptr));
}
