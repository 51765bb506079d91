// The member and party tables behind the field on the demo game converted by the converter: a
// new game's party with its stats, and a save that loads back and writes the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/savestate.h"
#include "runtime/field/field.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/host.h"
#include "runtime/host/picturesource.h"
#include "runtime/members/memberhooks.h"
#include "runtime/rules/recalc.h"
#include "tests/support/fixturegame.h"

namespace {

bool samebytes(const SBUFFER &a, const SBUFFER &b)
{
    return a.len() == b.len() && (a.len() == 0 || std::memcmp(a.data(), b.data(), a.len()) == 0);
}

int startnothing(SEVRUNNER **, const SEVSCENE &, const SEVREF &, int16_t, int16_t, const SCOST *) { return 0; }

class CHOOKROOT : public CFLBTBASE {
public:
    int step() override { return 1; }
    void draw() override {}
};

class MemberHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(demogamepath() + "/image", "image", std::filesystem::copy_options::recursive);
        ASSERT_TRUE(demo.convert()) << demo.reporttext();
        usegamedatapictures();
        eventinterpreter = SEVENTINTERPRETER();
        eventinterpreter.startevent = startnothing;
        setrandseed(1);
        installmemberhooks();
        root = new CHOOKROOT();
        game = root;
        field = root->attachchild(std::make_unique<CFIELD>(root, nullptr), CHILD_FIELD);
    }
    void TearDown() override
    {
        resetruntime();
        fieldhooks = SFIELDHOOKS();
        setjobmixtest(nullptr);
        members.clear();
        parties.clear();
    }
    static std::string filebytes(const char *name)
    {
        std::ifstream f(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), {});
    }

    FIXTUREGAME demo;
    CHOOKROOT *root = nullptr;
    CFIELD *field = nullptr;
};

TEST_F(MemberHooks, NewGamePartyHasItsStatsAndFullPoints)
{
    // The hero, Mina and Sora, who joins later.
    ASSERT_EQ(members.count(), 3);
    ASSERT_GE(parties.count(), 1);
    const CMEMBER &hero = *members.at(0);
    // The hero's own stats (40, 5, 8, 6, 2, 5), the fighter's (30, 0, 4, 3, 0, 2), the sword's
    // attack 5 and the robe's defence 3: the demo's job and equipment slots are enabled.
    EXPECT_EQ(hero.current.main.values(), (std::vector<int32_t>{70, 5, 17, 12, 2, 7}));
    EXPECT_EQ(hero.points.get(0), 70);
    EXPECT_EQ(hero.points.get(1), 5);
    EXPECT_EQ(hero.present, 1);
    EXPECT_EQ(parties.at(0)->partyc.get16(SPARTY_C::LEADER), 0);
    EXPECT_EQ(fieldhooks.walker(1), 1);
    EXPECT_TRUE(fieldhooks.partycanact());
    const char *name = nullptr;
    int16_t level = 0;
    ASSERT_TRUE(fieldhooks.leader(name, level));
    EXPECT_STREQ(name, "ユウ");
    EXPECT_EQ(level, 1);
}

TEST_F(MemberHooks, SaveLoadsBackWithTheSameMembersAndParties)
{
    members.at(0)->memc.set16(SMEMVARIA_C::SKILL, 0);
    setexp(*members.at(1), 77, '=');
    members.at(1)->points.set(0, 3);
    const int64_t money = parties.at(0)->addmoney(1234);
    parties.at(0)->bag.additem(1, 5);
    // The standing position and the battle group go into the save as the two member values
    // (the formation slot giving none of its own).
    for (SPARTY *p : {parties.at(0), parties.at(gamestate.party)})
        for (SFORMSLOT &slot : p->formation.items)
            if (slot.member == 1)
                slot.placea = slot.placeb = -1;
    members.at(1)->standpos = 1;
    members.at(1)->group = 2;
    SSAVESTATE before;
    field->makestate(before);
    ASSERT_TRUE(field->savegame("game01.dat"));

    root->deletechildren();
    members.clear();
    parties.clear();
    field = root->attachchild(std::make_unique<CFIELD>(root, "game01.dat"), CHILD_FIELD);
    EXPECT_EQ(members.at(1)->memc.get64(SMEMVARIA_C::EXP), 77);
    EXPECT_EQ(members.at(1)->points.get(0), 3);
    EXPECT_EQ(parties.at(0)->money(), money);
    EXPECT_EQ(parties.at(0)->bag.get(1), 5);
    EXPECT_EQ(members.at(1)->standpos, 1);
    EXPECT_EQ(members.at(1)->group, 2);
    SSAVESTATE after;
    field->makestate(after);
    ASSERT_EQ(after.members.size(), before.members.size());
    for (size_t i = 0; i < before.members.size(); i++)
        EXPECT_TRUE(samebytes(after.members[i], before.members[i])) << "member " << i;
    ASSERT_EQ(after.parties.size(), before.parties.size());
    for (size_t i = 0; i < before.parties.size(); i++)
        EXPECT_TRUE(samebytes(after.parties[i], before.parties[i])) << "party " << i;

    ASSERT_TRUE(field->savegame("game02.dat"));
    std::string s1 = filebytes("game01.dat"), s2 = filebytes("game02.dat");
    // The header holds the time of saving; the state matches byte for byte.
    ASSERT_EQ(s1.size(), s2.size());
    EXPECT_TRUE(s1.substr(8 + 64) == s2.substr(8 + 64));
}

// A save whose member records are cut inside their blocks reads whole; the damage is the one
// warning of a damaged save, not a report for every field of every member.
TEST_F(MemberHooks, MembersCutInsideTheirBlocksAreOneWarning)
{
    SSAVESTATE state;
    field->makestate(state);
    ASSERT_FALSE(state.members.empty());
    for (SBUFFER &b : state.members) {
        SBUFFER half;
        half.addbytes(b.data(), b.len() / 2);
        b = half;
    }
    ASSERT_TRUE(writesavefile("game01.dat", SSAVEHEAD(), state));
    root->deletechildren();
    members.clear();
    parties.clear();
    REPORTCAPTURE reports;
    field = root->attachchild(std::make_unique<CFIELD>(root, "game01.dat"), CHILD_FIELD);
    ASSERT_EQ(reports.reports.size(), 1u) << reports.reports.size() << " reports";
    EXPECT_EQ(reports.reports[0].text, "セーブデータが正常にロードされなかったようです。");
    EXPECT_EQ(reports.reports[0].caption, "警告");
}

// The field takes the member and party tables with it; a save whose current party is outside
// the party table loads with party 0.
TEST_F(MemberHooks, FieldTakesItsTablesAlongAndALoadClampsTheParty)
{
    gamestate.party = 7;
    ASSERT_TRUE(field->savegame("game01.dat"));
    root->deletechildren();
    EXPECT_EQ(members.count(), 0);
    EXPECT_EQ(parties.count(), 0);
    field = root->attachchild(std::make_unique<CFIELD>(root, "game01.dat"), CHILD_FIELD);
    EXPECT_EQ(members.count(), 3);
    EXPECT_EQ(gamestate.party, 0);
}

// A loaded party index outside the party table, just past its end or below 0 included, becomes
// party 0.
TEST_F(MemberHooks, ALoadedPartyOutsideTheTableBecomesPartyZero)
{
    const int n = parties.count();
    ASSERT_GE(n, 1);
    for (int party : {-1, n, n + 1}) {
        gamestate.party = int16_t(party);
        ASSERT_TRUE(field->savegame("game01.dat"));
        root->deletechildren();
        field = root->attachchild(std::make_unique<CFIELD>(root, "game01.dat"), CHILD_FIELD);
        EXPECT_EQ(parties.count(), n);
        EXPECT_EQ(gamestate.party, 0) << party;
    }
}

// Gives a party the formation of these members (-1 an empty slot) and this leader slot.
static void setformation(SPARTY &p, const std::vector<int16_t> &members, int16_t leader)
{
    p.formation.clear();
    for (int16_t m : members) {
        SFORMSLOT slot;
        slot.member = m;
        p.formation.add(slot);
    }
    p.partyc.set16(SPARTY_C::LEADER, leader);
}

// The members of a party's formation slots, in order.
static std::vector<int16_t> formationof(const SPARTY &p)
{
    std::vector<int16_t> after;
    for (const SFORMSLOT &slot : p.formation.items)
        after.push_back(slot.member);
    return after;
}

// A new game checks every party, the first and the last alike: members beyond the table and a
// member's second slot are emptied, and the leader becomes the first slot holding a member (0
// when none does), even where the old leader slot still held one.
TEST_F(MemberHooks, NewGameChecksEveryPartyAndResetsItsLeader)
{
    ASSERT_EQ(members.count(), 3);
    if (parties.count() < 2)
        parties.atgrow(1);
    const int last = parties.count() - 1;
    const struct {
        std::vector<int16_t> before;
        int16_t leader;
        std::vector<int16_t> after;
        int16_t newleader;
    } rows[] = {
        {{-1, 1, 0, 0}, 2, {-1, 1, 0, -1}, 1},
        {{-1, -1}, 1, {-1, -1}, 0},
        {{2, 1, 9}, 1, {2, 1, -1}, 0},
        {{-1, -1, 0}, 0, {-1, -1, 0}, 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.leader);
        for (int i : {0, last})
            setformation(*parties.at(i), r.before, r.leader);
        newgamemembers();
        for (int i : {0, last}) {
            EXPECT_EQ(formationof(*parties.at(i)), r.after) << "party " << i;
            EXPECT_EQ(parties.at(i)->partyc.get16(SPARTY_C::LEADER), r.newleader) << "party " << i;
        }
    }
}

// A loaded game checks every party of the game, the first and the last, as a new game does, but keeps
// a leader slot that still holds a member: only an empty leader slot moves to the first member.
TEST_F(MemberHooks, ALoadedGameChecksEveryPartyAndKeepsAHeldLeader)
{
    ASSERT_EQ(members.count(), 3);
    // The table holds the game's own parties only: a loaded game reads back as many.
    const int last = parties.count() - 1;
    const struct {
        std::vector<int16_t> before;
        int16_t leader;
        std::vector<int16_t> after;
        int16_t newleader;
    } rows[] = {
        {{-1, 1, 0, 0}, 2, {-1, 1, 0, -1}, 2},
        {{-1, 1, 1}, 2, {-1, 1, -1}, 1},
        {{-1, -1}, 1, {-1, -1}, 0},
        {{2, 1, 9}, 2, {2, 1, -1}, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.leader);
        for (int i : {0, last})
            setformation(*parties.at(i), r.before, r.leader);
        ASSERT_TRUE(field->savegame("game01.dat"));
        root->deletechildren();
        field = root->attachchild(std::make_unique<CFIELD>(root, "game01.dat"), CHILD_FIELD);
        ASSERT_EQ(parties.count(), last + 1);
        for (int i : {0, last}) {
            EXPECT_EQ(formationof(*parties.at(i)), r.after) << "party " << i;
            EXPECT_EQ(parties.at(i)->partyc.get16(SPARTY_C::LEADER), r.newleader) << "party " << i;
        }
    }
}

// A new game recalculates every member once more after entering the first map (whose load event
// has been started then) and before its new-game event.
TEST_F(MemberHooks, NewGameRecalculatesAfterEnteringTheMap)
{
    static std::vector<std::string> order;
    order.clear();
    static void (*recalcall)() = nullptr;
    recalcall = fieldhooks.recalcmembers;
    ASSERT_NE(recalcall, nullptr);
    fieldhooks.recalcmembers = [] {
        order.push_back("recalc");
        recalcall();
    };
    eventinterpreter.startevent = [](SEVRUNNER **, const SEVSCENE &, const SEVREF &ref, int16_t, int16_t,
                                     const SCOST *) {
        order.push_back(ref.kind == 1 ? "map event" : "common event");
        return 0;
    };
    root->deletechildren();
    field = root->attachchild(std::make_unique<CFIELD>(root, nullptr), CHILD_FIELD);
    EXPECT_EQ(order, (std::vector<std::string>{"map event", "recalc", "common event"}));
}

// What the field asks of the current party through the hooks: the leader's name and level (the
// first member when the leader slot is empty or there is no party), the member's picture set, the
// encounter rate of the formation's conditions, and the position it records.
TEST_F(MemberHooks, HooksReadAndWriteTheCurrentParty)
{
    ASSERT_EQ(members.count(), 3);
    SPARTY &party = *parties.at(gamestate.party);
    members.at(1)->memc.set16(SMEMVARIA_C::LEVEL, 4);
    const struct {
        int16_t leader, party;
        const char *name;
        int16_t level;
    } leaders[] = {{0, 0, "ユウ", 1}, {1, 0, "ミナ", 4}, {2, 0, "ユウ", 1}, {1, 7, "ユウ", 1}};
    for (const auto &r : leaders) {
        party.partyc.set16(SPARTY_C::LEADER, r.leader);
        gamestate.party = r.party;
        const char *name = nullptr;
        int16_t level = -1;
        ASSERT_TRUE(fieldhooks.leader(name, level)) << r.leader;
        EXPECT_STREQ(name, r.name) << r.leader << " " << r.party;
        EXPECT_EQ(level, r.level) << r.leader << " " << r.party;
    }
    gamestate.party = 0;
    party.partyc.set16(SPARTY_C::LEADER, 0);

    EXPECT_EQ(fieldhooks.memberpictures(0), &members.at(0)->current.pictures);
    EXPECT_EQ(fieldhooks.memberpictures(2), &members.at(2)->current.pictures);
    EXPECT_EQ(fieldhooks.memberpictures(3), nullptr);
    EXPECT_EQ(fieldhooks.memberpictures(-1), nullptr);

    // The hero doubles the encounters, Mina halves them; Sora, out of the formation, would stop
    // them.
    for (int c = 0; c < gamedb.conds.count(); c++)
        gamedb.conds.at(c)->condc.set16(SCONDINFO::ENCOUNTER, 3600);
    gamedb.conds.at(0)->condc.set16(SCONDINFO::ENCOUNTER, 0);
    gamedb.conds.at(1)->condc.set16(SCONDINFO::ENCOUNTER, 7200);
    gamedb.conds.at(2)->condc.set16(SCONDINFO::ENCOUNTER, 1800);
    members.at(0)->conds.set(1, 1);
    members.at(1)->conds.set(2, 1);
    members.at(2)->conds.set(0, 1);
    EXPECT_EQ(fieldhooks.encounterrate(true, true), 1.0);
    EXPECT_EQ(fieldhooks.encounterrate(true, false), 2.0);
    EXPECT_EQ(fieldhooks.encounterrate(false, true), 0.5);
    EXPECT_EQ(fieldhooks.encounterrate(false, false), 1.0);
    gamestate.party = 7;
    EXPECT_EQ(fieldhooks.encounterrate(false, true), 1.0);
    // Without a current party nobody walks, nobody can act and no encounter comes.
    for (int position : {0, 1})
        EXPECT_EQ(fieldhooks.walker(position), -1) << position;
    EXPECT_FALSE(fieldhooks.partycanact());
    EXPECT_FALSE(fieldhooks.encounterstep(600));
    gamestate.party = 0;

    fieldhooks.recordposition(5, 6, 7, 36);
    EXPECT_EQ(party.partyc.get16(SPARTY_C::MAP), 5);
    EXPECT_EQ(party.partyc.get16(SPARTY_C::CELLX), 6);
    EXPECT_EQ(party.partyc.get16(SPARTY_C::CELLY), 7);
    EXPECT_EQ(party.partyc.get8(SPARTY_C::FACING), 36);
}

// A save that holds fewer members or parties than the game reads the ones it holds; the others
// keep what they have.
TEST_F(MemberHooks, ASaveWithFewerRecordsReadsTheOnesItHolds)
{
    ASSERT_EQ(members.count(), 3);
    std::vector<SBUFFER> memberblocks, partyblocks;
    setexp(*members.at(0), 40, '=');
    fieldhooks.savemembers(memberblocks);
    ASSERT_EQ(memberblocks.size(), 3u);
    memberblocks.resize(2);
    const int64_t money = parties.at(0)->money();
    fieldhooks.saveparties(partyblocks);
    ASSERT_EQ(int(partyblocks.size()), parties.count());
    const int extra = parties.count();
    parties.atgrow(extra)->addmoney(7);
    setexp(*members.at(0), 99, '=');
    setexp(*members.at(2), 55, '=');
    parties.at(0)->addmoney(5);
    fieldhooks.loadmembers(memberblocks);
    fieldhooks.loadparties(partyblocks);
    EXPECT_EQ(members.at(0)->memc.get64(SMEMVARIA_C::EXP), 40);
    EXPECT_EQ(members.at(2)->memc.get64(SMEMVARIA_C::EXP), 55);
    EXPECT_EQ(parties.at(0)->money(), money);
    EXPECT_EQ(parties.at(extra)->money(), 7);
}

} // namespace
