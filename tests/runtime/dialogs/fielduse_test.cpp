// Items and skills used outside battle on the members of the current party, with effects
// converted from item and skill lines: healing with its cost, a skill that costs points, a
// recovery that changes nothing, a random target, an event item, refusals, and test mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/dialogs/dialog.h"
#include "runtime/dialogs/fielduse.h"
#include "runtime/dialogs/itemmemdialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/host/eventchain.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/effectuse.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "tests/runtime/battle/battlefixture.h"
#include "tests/runtime/rules/effectgame.h"

namespace {

using namespace effectgame;

class CPARENT : public CESSENCE {
public:
    int step() override { return 1; }
    void draw() override {}
};

class FieldUse : public EFFECTGAME {
protected:
    void TearDown() override
    {
        root.deletechildren();
        eventinterpreter = SEVENTINTERPRETER();
        parties.clear();
        members.clear();
        EFFECTGAME::TearDown();
    }

    // The game with the test's items and skills; a party of n members with 100 hit points at
    // most, and a bag of potions.
    void start(const std::string &items, const std::string &skills, int n)
    {
        convert(skills, items,
                "never,無理,0,まだ使えません。,1\n");
        members.resize(n);
        parties.clear();
        SPARTY *party = parties.atgrow(0);
        for (int16_t i = 0; i < n; ++i) {
            CMEMBER *m = members.at(i);
            m->current.main.set(maxhp, 100);
            m->points.set(hp, 100);
            m->points.set(mp, 10);
            SFORMSLOT slot;
            slot.member = i;
            party->formation.add(slot);
        }
        gamestate.party = 0;
        owner = root.attachchild(std::make_unique<CSELECTBASE>(&root, nullptr, nullptr, CDIALOG::DEFAULTBYTE,
                                                               CDIALOG::DEFAULTBYTE, CDIALOG::DEFAULTFRAMES),
                                 1);
    }
    int16_t itemid(const char *key) { return (int16_t)findrecord(gamedb.items, key); }
    const SSKILLINFO0 &itemeffect(const char *key)
    {
        const SITEMINFO *item = gamedb.items.at(itemid(key));
        EXPECT_TRUE(item && item->effect) << key << "\n" << game->reporttext();
        return *item->effect;
    }
    SITEMBAG &bag() { return currentpartyrecord()->bag; }
    CBCHARA *member(int i) { return members.at(i); }
    // The text of the message box over the owner; empty when none is open.
    std::string boxtext()
    {
        const CMESSAGEBOX *box = dynamic_cast<const CMESSAGEBOX *>(owner->child.get());
        return box ? box->text.c_str() : "";
    }
    bool useitem(const char *key, CBCHARA *user, CBCHARA *target, int mode)
    {
        const SITEMINFO *item = gamedb.items.at(itemid(key));
        return SFLDKOUKA::usewith(itemeffect(key), user, item, itemid(key), owner, nullptr, nullptr, target, mode);
    }

    CPARENT root;
    CSELECTBASE *owner = nullptr;
};

SPEC healing(const char *costitems)
{
    SPEC s;
    s.kind = "recv";
    s.basic = "((hp:-30),0,1,0,inf,1,1)";
    s.set = "flat";
    s.rates = "";
    s.costitems = costitems;
    return s;
}

} // namespace

TEST_F(FieldUse, HealingItemHealsAndIsConsumed)
{
    start(itemline("potion", spec(healing("(potion:1)"))), "", 2);
    bag().additem(itemid("potion"), 2);
    member(1)->points.set(hp, 50);
    // The test says it would heal, and changes nothing.
    EXPECT_TRUE(useitem("potion", nullptr, member(1), 0));
    EXPECT_EQ(member(1)->points.get(hp), 50);
    EXPECT_EQ(bag().get(itemid("potion")), 2);
    // The use heals 30 and takes one potion; nothing to say.
    EXPECT_TRUE(useitem("potion", nullptr, member(1), 1));
    EXPECT_EQ(member(1)->points.get(hp), 80);
    EXPECT_EQ(bag().get(itemid("potion")), 1);
    EXPECT_EQ(boxtext(), "");
    // Again: only up to the maximum.
    EXPECT_TRUE(useitem("potion", nullptr, member(1), 1));
    EXPECT_EQ(member(1)->points.get(hp), 100);
    EXPECT_EQ(bag().get(itemid("potion")), 0);
}

TEST_F(FieldUse, RecoveryThatChangesNothingSaysSoAndCostsNothing)
{
    start(itemline("potion", spec(healing("(potion:1)"))), "", 2);
    bag().additem(itemid("potion"), 1);
    gamedb.systexts[38] = "効果がなかった。";
    EXPECT_FALSE(useitem("potion", nullptr, member(0), 0));
    EXPECT_FALSE(useitem("potion", nullptr, member(0), 1));
    EXPECT_EQ(member(0)->points.get(hp), 100);
    EXPECT_EQ(bag().get(itemid("potion")), 1);
    EXPECT_EQ(boxtext(), "効果がなかった。");
}

TEST_F(FieldUse, SkillPaysItsPointCost)
{
    SPEC mend = healing("");
    mend.costs = "(mp:3)";
    start("", skillline("mend", spec(mend)), 2);
    member(1)->points.set(hp, 40);
    const SSKILLINFO0 &def = skill("mend");
    EXPECT_EQ(cdpcost(def, *member(0), mp), 3);
    EXPECT_EQ(cdpcost(def, *member(0), hp), 0);
    EXPECT_TRUE(SFLDKOUKA::usewith(def, member(0), nullptr, 0, owner, nullptr, nullptr, member(1), 1));
    EXPECT_EQ(member(1)->points.get(hp), 70);
    EXPECT_EQ(member(0)->points.get(mp), 7);
}

TEST_F(FieldUse, RandomTargetFindsTheOneItChanges)
{
    SPEC tonic = healing("");
    tonic.scope = "rd1";
    start(itemline("tonic", spec(tonic)), "", 3);
    member(2)->points.set(hp, 10);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        setrandseed(seed);
        member(2)->points.set(hp, 10);
        EXPECT_TRUE(useitem("tonic", nullptr, member(0), 1)) << seed;
        EXPECT_EQ(member(2)->points.get(hp), 40) << seed;
        EXPECT_EQ(member(0)->points.get(hp), 100);
        EXPECT_EQ(member(1)->points.get(hp), 100);
    }
}

TEST_F(FieldUse, RandomTargetHealsOneMemberOfTheRow)
{
    SPEC tonic = healing("");
    tonic.scope = "rd1";
    start(itemline("tonic", spec(tonic)), "", 3);
    // All three stand in one row and all are hurt: one of them, whichever, is healed.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        setrandseed(seed);
        for (int i = 0; i < 3; ++i)
            member(i)->points.set(hp, 10);
        EXPECT_TRUE(useitem("tonic", nullptr, member(0), 1)) << seed;
        int healed = 0, untouched = 0;
        for (int i = 0; i < 3; ++i) {
            healed += member(i)->points.get(hp) == 40;
            untouched += member(i)->points.get(hp) == 10;
        }
        EXPECT_EQ(healed, 1) << seed;
        EXPECT_EQ(untouched, 2) << seed;
    }
}

TEST_F(FieldUse, EventItemsStartTheirEventAndAreNotConsumed)
{
    start("scroll,scroll,,,(dlgev,,,,,,opening,,,(scroll:1),0),no_eq,99,0,10,,scroll\n"
          "charm,charm,,,(event,,,,,,opening,,,(charm:1),0),no_eq,99,0,10,,charm\n",
          "", 1);
    bag().additem(itemid("scroll"), 1);
    bag().additem(itemid("charm"), 1);
    static std::vector<SEVREF> started;
    static std::vector<int16_t> actors;
    static std::vector<CESSENCE *> tasks;
    started.clear();
    actors.clear();
    tasks.clear();
    eventinterpreter.startevent = [](SEVRUNNER **, const SEVSCENE &scene, const SEVREF &ref, int16_t, int16_t actor,
                                     const SCOST *cost) {
        started.push_back(ref);
        actors.push_back(actor);
        tasks.push_back(scene.task);
        EXPECT_NE(cost, nullptr);
        return 1;
    };
    EXPECT_TRUE(useitem("scroll", nullptr, nullptr, 0));
    EXPECT_TRUE(started.empty());
    // A dialog event runs on the owner's own chain; the owner stays open.
    EXPECT_TRUE(useitem("scroll", member(0), nullptr, 1));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].kind, 0);
    EXPECT_EQ(actors[0], 0);
    EXPECT_EQ(tasks[0], owner);
    EXPECT_EQ(owner->closeflag, 0);
    EXPECT_EQ(bag().get(itemid("scroll")), 1);
    // A field event closes the owner with the result 0 (without a field nothing starts).
    EXPECT_TRUE(useitem("charm", nullptr, nullptr, 1));
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(owner->closeflag, 1);
    EXPECT_EQ(owner->result, 0);
    EXPECT_EQ(bag().get(itemid("charm")), 1);
}

// The event of a use starts for no field character, with the user's member as its actor, else
// the member in the current party's leader slot.
TEST_F(FieldUse, TheEventOfAUseIsTheUsersOrTheLeaders)
{
    start("scroll,scroll,,,(dlgev,,,,,,opening,,,(scroll:1),0),no_eq,99,0,10,,scroll\n", "", 3);
    SPARTY *party = currentpartyrecord();
    party->formation[0].member = 2;
    party->formation[2].member = 0;
    party->partyc.set16(SPARTY_C::LEADER, 2);
    bag().additem(itemid("scroll"), 5);
    static std::vector<std::pair<int16_t, int16_t>> calls;
    calls.clear();
    eventinterpreter.startevent = [](SEVRUNNER **, const SEVSCENE &, const SEVREF &, int16_t character, int16_t actor,
                                     const SCOST *) {
        calls.push_back({character, actor});
        return 1;
    };
    EXPECT_TRUE(useitem("scroll", member(1), nullptr, 1));
    EXPECT_TRUE(useitem("scroll", nullptr, nullptr, 1));
    EXPECT_EQ(calls, (std::vector<std::pair<int16_t, int16_t>>{{-1, 1}, {-1, 0}}));
}

// Every usable-when rule that the list names counts, rule 0 among them, and its message is the
// refusal's line; ids outside the table are skipped.
TEST_F(FieldUse, EveryUsableWhenRuleCountsRuleZeroToo)
{
    start("", "", 1);
    ASSERT_GE(gamedb.ustimes.count(), 3);
    const int16_t never = int16_t(gamedb.ustimes.count() - 1), last = never;
    gamedb.ustimes.records[0] = gamedb.ustimes.records[size_t(never)]; // rule 0 refuses too
    const std::string refusal = gamedb.ustimes.records[size_t(never)].message.c_str();
    const struct {
        SINDEXARRAY ids;
        bool ok;
    } rows[] = {{{0}, false}, {{1}, true}, {{last}, false}, {{-1, int16_t(last + 1)}, true}, {{}, true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.ids.count() << " " << (r.ids.count() ? r.ids.ids()[0] : 0));
        SSTR text;
        EXPECT_EQ(checklist(nullptr, nullptr, r.ids, nullptr), r.ok);
        EXPECT_EQ(checklist(nullptr, nullptr, r.ids, &text), r.ok);
        EXPECT_EQ(std::string(text.c_str()), r.ok ? "" : refusal);
    }
}

TEST_F(FieldUse, RefusalsAreLinesOfTheMessage)
{
    SPEC locked = healing("(potion:1)");
    locked.ustime = "(never)";
    start(itemline("potion", spec(healing("(potion:1)"))) + itemline("locked", spec(locked)), "", 1);
    bag().additem(itemid("locked"), 1);
    member(0)->points.set(hp, 10);
    EXPECT_FALSE(useitem("locked", nullptr, member(0), 0));
    EXPECT_FALSE(useitem("locked", nullptr, member(0), 1));
    EXPECT_EQ(member(0)->points.get(hp), 10);
    // The rule's message, then the shortage of the potion it needs.
    std::string text = boxtext();
    EXPECT_EQ(text.rfind("まだ使えません。", 0), 0u) << text;
    EXPECT_NE(text.find('\n'), std::string::npos) << text;
}

TEST_F(FieldUse, TestModeDrawsNothingAndOpensNothing)
{
    SPEC tonic = healing("");
    tonic.scope = "rd1";
    start(itemline("tonic", spec(tonic)), "", 3);
    member(1)->points.set(hp, 10);
    const uint64_t draws = randdrawcount();
    const uint32_t seed = getrandseed();
    EXPECT_TRUE(useitem("tonic", nullptr, member(1), 0));
    EXPECT_FALSE(useitem("tonic", nullptr, member(0), 0));
    EXPECT_EQ(randdrawcount(), draws);
    EXPECT_EQ(getrandseed(), seed);
    EXPECT_EQ(owner->child, nullptr);
    // Without targets the test only says the item may be used, and opens no selection.
    EXPECT_TRUE(useitem("tonic", nullptr, nullptr, 0));
    EXPECT_EQ(owner->child, nullptr);
}

TEST_F(FieldUse, WithoutTargetsTheMemberSelectionOpensOnce)
{
    start(itemline("potion", spec(healing(""))), "", 1);
    REPORTCAPTURE capture;
    EXPECT_TRUE(useitem("potion", nullptr, nullptr, 1));
    auto *select = dynamic_cast<CITEMMEMDIALOG *>(owner->child.get());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->value, itemid("potion"));
    EXPECT_TRUE(useitem("potion", nullptr, nullptr, 1));
    EXPECT_EQ(owner->child.get(), select);
    ASSERT_EQ(capture.texts().size(), 1u);
    EXPECT_EQ(capture.texts()[0].find("SFLDKOUKAでgameを上書きしようとしました。"), 0u) << capture.texts()[0];
    EXPECT_EQ(capture.reports[0].caption, "本体の不具合");
}

TEST_F(FieldUse, TheItemMemberSelectionUsesTheEffectOnItsSlots)
{
    start(itemline("potion", spec(healing("(potion:1)"))), "", 2);
    installfielduse();
    bag().additem(itemid("potion"), 3);
    member(1)->points.set(hp, 10);
    const SITEMINFO *item = gamedb.items.at(itemid("potion"));
    auto *select = owner->attachchild(
        std::make_unique<CITEMMEMDIALOG>(owner, item->effect.get(), *item, itemid("potion"), nullptr, nullptr), 1);
    // A test on the full member says nothing would change; on the hurt one it would.
    EXPECT_FALSE(dialogseams.fielduse(select, {0}, true));
    EXPECT_TRUE(dialogseams.fielduse(select, {1}, true));
    EXPECT_EQ(member(1)->points.get(hp), 10);
    // Two repetitions on the hurt member heal twice; the use costs one potion.
    EXPECT_TRUE(dialogseams.fielduse(select, {1, 1}, false));
    EXPECT_EQ(member(1)->points.get(hp), 70);
    EXPECT_EQ(bag().get(itemid("potion")), 2);
    // The scope as prepared for a user; an effect with cost items counts as depending on its user.
    EXPECT_EQ(dialogseams.preparedscope(*item->effect, member(0)), SCOPEAL1);
    EXPECT_TRUE(dialogseams.dependsonuser(*item->effect));
    dialogseams = SDIALOGSEAMS();
}

TEST_F(FieldUse, RowScopeReachesTheMembersOfTheSameGroup)
{
    start(itemline("potion", spec(healing(""))), "", 3);
    for (int i = 0; i < 3; ++i)
        member(i)->points.set(hp, 10);
    member(2)->group = 1;
    EXPECT_TRUE(useitem("potion", nullptr, member(0), 1));
    EXPECT_EQ(member(0)->points.get(hp), 40);
    EXPECT_EQ(member(1)->points.get(hp), 40);
    EXPECT_EQ(member(2)->points.get(hp), 10);
}

TEST_F(FieldUse, RefusalsShowOverTheWindowOfTheSelectionAndOfTheCampMenu)
{
    SPEC locked = healing("");
    locked.ustime = "(never)";
    start(itemline("potion", spec(healing(""))), skillline("locked", spec(locked)), 1);
    installfielduse();
    gamedb.systexts[38] = "効果がなかった。";
    // The item member selection: the potion changes no one at full health.
    const SITEMINFO *item = gamedb.items.at(itemid("potion"));
    auto *select = owner->attachchild(
        std::make_unique<CITEMMEMDIALOG>(owner, item->effect.get(), *item, itemid("potion"), member(0), nullptr), 1);
    select->rect = SRECT{10, 20, 110, 60};
    EXPECT_FALSE(dialogseams.fielduse(select, {0}, false));
    auto *box = dynamic_cast<CMESSAGEBOX *>(select->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect.left + box->rect.right, 10 + 110); // centred on the selection
    EXPECT_NEAR(box->rect.top + box->rect.bottom, 20 + 60, 1);
    owner->deletechildren();
    // The camp menu's skill: its rule refuses, over the menu.
    owner->rect = SRECT{300, 200, 420, 260};
    dialogseams.useskill(owner, int16_t(findrecord(gamedb.skills, "locked")));
    box = dynamic_cast<CMESSAGEBOX *>(owner->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::string(box->text.c_str()).rfind("まだ使えません。", 0), 0u) << box->text.c_str();
    EXPECT_EQ(box->rect.left + box->rect.right, 300 + 420);
    EXPECT_NEAR(box->rect.top + box->rect.bottom, 200 + 260, 1);
    dialogseams = SDIALOGSEAMS();
}

// The escape rule of the use test holds only in a battle, and reads flag word 1 of its flags.
TEST_F(FieldUse, AnEscapeIsRefusedOnlyInABattleThatForbidsIt)
{
    const SEVWORLD saved = evworld;
    {
        std::unique_ptr<CBATTLE> battle = emptybattle();
        gamedb.systexts[32] = "逃げられない！";
        const struct {
            uint8_t kind;
            bool inbattle;
            std::vector<int32_t> words;
            bool ok;
        } cases[] = {
            {EFFECTESCP, false, {}, true},
            {EFFECTESCP, true, {0, 0}, true},
            {EFFECTESCP, true, {0, 0x08}, false},
            {EFFECTESCP, true, {0, 0x18}, false},
            {EFFECTESCP, true, {0, 0x10}, true},
            {EFFECTESCP, true, {0x08}, true},  // fewer than two words: none
            {EFFECTATTK, true, {0, 0x08}, true},
        };
        for (const auto &c : cases) {
            battle->flags = SLONGVECTOR();
            for (size_t i = 0; i < c.words.size(); ++i)
                battle->flags.set(int(i), c.words[i]);
            SSKILLINFO0 d;
            SKOUKA1::HEAD h = d.head();
            h.kind = c.kind;
            d.sethead(h);
            CBATTLE *b = c.inbattle ? battle.get() : nullptr;
            EXPECT_EQ(canuseat(d, nullptr, b, nullptr, nullptr), c.ok) << int(c.kind) << " " << c.inbattle;
            SSTR text;
            EXPECT_EQ(canuseat(d, nullptr, b, nullptr, &text), c.ok);
            EXPECT_STREQ(text.c_str(), c.ok ? "" : "逃げられない！");
        }
    }
    evworld = saved;
}

// A definition with the flag "j" skips the test whether its user may use it: a knocked-out user
// still heals another member; without the flag the use is refused.
TEST_F(FieldUse, TheAnyoneFlagSkipsTheUsersTest)
{
    start(itemline("potion", spec(healing(""))), "", 2);
    installfielduse();
    const int16_t dead = (int16_t)findrecord(gamedb.conds, "戦闘不能");
    ASSERT_GE(dead, 0);
    member(0)->conds.set(dead, 1);
    member(1)->points.set(hp, 10);
    SSKILLINFO0 def = itemeffect("potion");
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        def.sk0head.set8(0, flag);
        EXPECT_EQ(SFLDKOUKA::usewith(def, member(0), nullptr, itemid("potion"), owner, nullptr, nullptr, member(1), 0),
                  flag == 1);
    }
    // In use mode the refused user applies nothing and says why; with the flag the member heals.
    gamedb.systexts[33] = "動けない";
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        owner->deletechildren();
        member(1)->points.set(hp, 10);
        def.sk0head.set8(0, flag);
        EXPECT_EQ(SFLDKOUKA::usewith(def, member(0), nullptr, itemid("potion"), owner, nullptr, nullptr, member(1), 1),
                  flag == 1);
        EXPECT_EQ(member(1)->points.get(hp), flag == 1 ? 40 : 10);
        EXPECT_EQ(boxtext(), flag == 1 ? "" : "動けない");
    }
    dialogseams = SDIALOGSEAMS();
}

// A self-scope effect aims at its user: in test mode a listed target other than the user is
// out of reach, and the use reaches the user whichever member was listed. Without a user the
// listed member is the centre.
TEST_F(FieldUse, ASelfScopeAimsAtTheUser)
{
    SPEC focus = healing("");
    focus.scope = "slf";
    start(itemline("focus", spec(focus)), "", 2);
    const SSKILLINFO0 &def = itemeffect("focus");
    const int16_t id = itemid("focus");
    const SITEMINFO *item = gamedb.items.at(id);
    member(0)->points.set(hp, 50);
    member(1)->points.set(hp, 50);
    EXPECT_FALSE(SFLDKOUKA::usewith(def, member(0), item, id, owner, nullptr, nullptr, member(1), 0));
    EXPECT_TRUE(SFLDKOUKA::usewith(def, member(0), item, id, owner, nullptr, nullptr, member(0), 0));
    EXPECT_TRUE(SFLDKOUKA::usewith(def, member(0), item, id, owner, nullptr, nullptr, member(1), 1));
    EXPECT_EQ(member(0)->points.get(hp), 80);
    EXPECT_EQ(member(1)->points.get(hp), 50);
    // No user: the listed member.
    EXPECT_TRUE(useitem("focus", nullptr, member(1), 0));
    EXPECT_TRUE(useitem("focus", nullptr, member(1), 1));
    EXPECT_EQ(member(0)->points.get(hp), 80);
    EXPECT_EQ(member(1)->points.get(hp), 80);
    // Without a current party nobody stands in a slot: the user's own target is out of reach.
    gamestate.party = 5;
    ASSERT_EQ(currentpartyrecord(), nullptr);
    EXPECT_FALSE(SFLDKOUKA::usewith(def, member(0), item, id, owner, nullptr, nullptr, member(0), 0));
    gamestate.party = 0;
}

// A skill of the camp menu used with no target chosen opens the member selection for it, the
// skill passed as the negative value -1 - its index.
TEST_F(FieldUse, TheCampMenusSkillOpensTheSelectionWithItsNegativeValue)
{
    start("", skillline("mend", spec(healing(""))), 1);
    installfielduse();
    const int16_t mend = int16_t(findrecord(gamedb.skills, "mend"));
    ASSERT_GE(mend, 0);
    dialogseams.useskill(owner, mend);
    auto *select = dynamic_cast<CITEMMEMDIALOG *>(owner->child.get());
    EXPECT_NE(select, nullptr);
    EXPECT_EQ(select ? select->value : 0, -1 - mend);
    dialogseams = SDIALOGSEAMS();
}
