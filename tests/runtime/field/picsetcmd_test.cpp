// The picture-set command on field characters and on members' battler parts, each command
// compiled by the script compiler and read to exactly its end.
#include "tests/runtime/events/fieldcmdfixture.h"

#include <string>

#include "core/data/memberlist.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/dialogseams.h"

namespace {

class PICSETTEST : public PARTYCMDTEST {
protected:
    void SetUp() override
    {
        PARTYCMDTEST::SetUp();
        consttable.entries[19].keys = "F0,F1,F2,";
        consttable.entries[20].keys = "P0,P1,P2,P3,";
        consttable.entries[21].keys = "B0,B1,B2,";
        consttable.entries[29].keys = "walk,run,jump,";
        // The picture types keep dictionaries in id sets 7 to 9.
        for (int type = 19; type <= 21; type++)
            gamedb.datatypes.atgrow(type)->dictslot = int16_t(type - 12);
        // The member hooks go back to what they were: other tests run without them.
        savedhooks = fieldhooks;
        savedseams = dialogseams;
        installmembers();
    }
    void TearDown() override
    {
        fieldhooks = savedhooks;
        dialogseams = savedseams;
        PARTYCMDTEST::TearDown();
    }
    SSRCINDARRAY &walkpics(int i) { return c(i).pictures.walkpics; }
    SFIELDHOOKS savedhooks;
    SDIALOGSEAMS savedseams;
    CMEMBER &m(int i) { return *members.at(i); }
    static SSRCINDARRAY table(std::initializer_list<SSRCIND> pairs)
    {
        SSRCINDARRAY t;
        for (const SSRCIND &p : pairs)
            t.add(p);
        return t;
    }
};

} // namespace

TEST_F(PICSETTEST, OneActionAssignedJudgedAndCopied)
{
    once("fc(npc, picset, fch, org:run, =, P2);");
    EXPECT_EQ(walkpics(1).findvalue(1), 2);
    EXPECT_EQ(once("fc(npc, picset, fch, org:run, ==, P2);"), 1);
    EXPECT_EQ(once("fc(npc, picset, fch, org:run, >, P2);"), 0);
    once("fc(npc, picset, fch, org:run, +=, P1);");
    EXPECT_EQ(walkpics(1).findvalue(1), 3);
    // An empty operator copies the entry into the result register.
    once("fc(npc, picset, fch, org:run, );");
    EXPECT_EQ(flag(1), 3);
    // Other characters keep their own tables; a missing one judges nothing.
    EXPECT_EQ(walkpics(2).findvalue(1), -1);
    EXPECT_EQ(once("fc(ghost, picset, fch, org:run, ==, P2);"), -1);
    once("fc(ghost, picset, fch, org:run, =, P1);");
}

TEST_F(PICSETTEST, AccompanyingPictureAndSelectedValue)
{
    once("fc(npc, picset, fch, org:*ans, =, 3);");
    EXPECT_EQ(c(1).pictures.walkspeed, 3);
    EXPECT_EQ(once("fc(npc, picset, fch, org:*ans, ==, 3);"), 1);
    // Copied into the result register, the accompanying picture is the one judged.
    once("fc(npc, picset, fch, org:*ans, );");
    EXPECT_EQ(flag(1), 3);
    // The battle table's picture is the second one; faces have none.
    once("fc(npc, picset, bch, org:*ans, =, 2);");
    EXPECT_EQ(c(1).pictures.battlespeed, 2);
    EXPECT_EQ(c(1).pictures.walkspeed, 3);
    once("fc(npc, picset, face, org:*ans, =, 2);");
    EXPECT_EQ(once("fc(npc, picset, face, org:*ans, ==, 0);"), 1);
    // *selected takes the event's selected value.
    onceselected("fc(npc, picset, fch, org:walk, =, *selected);", 2);
    EXPECT_EQ(walkpics(1).findvalue(0), 2);
}

TEST_F(PICSETTEST, ACopyTakesThePlainEntry)
{
    // With the lookup byte a judgement looks through the action's fallbacks; a copy does not.
    walkpics(1) = table({{0, 1}, {1, 2}});
    once("fc(npc, picset, fch, org:jump:alt, );");
    EXPECT_EQ(flag(1), -1);
    once("fc(npc, picset, fch, org:run:alt, );");
    EXPECT_EQ(flag(1), 2);
    // Action 0 the same: its plain entry, missing here, and the action not recorded as seen.
    walkpics(1) = table({{1, 2}});
    once("fc(npc, picset, fch, org:walk:alt, );");
    EXPECT_EQ(flag(1), -1);
    EXPECT_FALSE(gamestate.inzuk(29, 0));
}

TEST_F(PICSETTEST, DictionaryOfPictures)
{
    walkpics(1) = table({{0, 1}, {1, 2}});
    // An empty table holds nothing that is not in the dictionary.
    EXPECT_EQ(once("fc(box, picset, fch, org, inzuk);"), 1);
    EXPECT_EQ(once("fc(npc, picset, fch, org, inzuk);"), 0);
    EXPECT_EQ(once("fc(npc, picset, fch, org:walk, inzuk);"), 0);
    once("fc(npc, picset, fch, org:walk, addzuk);");
    EXPECT_TRUE(gamestate.inzuk(20, 1));
    EXPECT_FALSE(gamestate.inzuk(20, 2));
    EXPECT_EQ(once("fc(npc, picset, fch, org:walk, inzuk);"), 1);
    once("fc(npc, picset, fch, org, addzuk);");
    EXPECT_EQ(once("fc(npc, picset, fch, org, inzuk);"), 1);
    once("fc(npc, picset, fch, org:run, subzuk);");
    EXPECT_FALSE(gamestate.inzuk(20, 2));
    once("fc(npc, picset, fch, org, subzuk);");
    EXPECT_FALSE(gamestate.inzuk(20, 1));
    // The whole table needs its first entry too.
    once("fc(npc, picset, fch, org:run, addzuk);");
    EXPECT_EQ(once("fc(npc, picset, fch, org, inzuk);"), 0);
    EXPECT_EQ(once("fc(npc, picset, fch, org:run, inzuk);"), 1);
    // Without a character the judgement stays undefined, for the whole table and for one entry.
    EXPECT_EQ(once("fc(ghost, picset, fch, org, inzuk);"), -1);
    EXPECT_EQ(once("fc(ghost, picset, fch, org:walk, inzuk);"), -1);
}

// Picture 0 is a picture like any other: one entry of it, or the whole table, goes into the
// dictionary, is found there and comes out again.
TEST_F(PICSETTEST, PictureZeroIsKeptInTheDictionary)
{
    walkpics(1) = table({{0, 0}});
    EXPECT_EQ(once("fc(npc, picset, fch, org:walk, inzuk);"), 0);
    once("fc(npc, picset, fch, org:walk, addzuk);");
    EXPECT_TRUE(gamestate.inzuk(20, 0));
    EXPECT_EQ(once("fc(npc, picset, fch, org:walk, inzuk);"), 1);
    once("fc(npc, picset, fch, org:walk, subzuk);");
    EXPECT_FALSE(gamestate.inzuk(20, 0));
    once("fc(npc, picset, fch, org, addzuk);");
    EXPECT_TRUE(gamestate.inzuk(20, 0));
    once("fc(npc, picset, fch, org, subzuk);");
    EXPECT_FALSE(gamestate.inzuk(20, 0));
}

TEST_F(PICSETTEST, WholeTableReplacedOrMerged)
{
    walkpics(1) = table({{0, 1}, {2, 3}});
    once("fc(npc, picset, fch, org, =, (walk=P2,run=P0));");
    EXPECT_EQ(walkpics(1).findvalue(0), 2);
    EXPECT_EQ(walkpics(1).findvalue(1), 0);
    EXPECT_EQ(walkpics(1).findvalue(2), -1);
    once("fc(npc, picset, fch, org, +=, (jump=P3));");
    EXPECT_EQ(walkpics(1).findvalue(0), 2);
    EXPECT_EQ(walkpics(1).findvalue(2), 3);
    // A merge takes the first action's pair as any other.
    once("fc(npc, picset, fch, org, +=, (walk=P1));");
    EXPECT_EQ(walkpics(1).findvalue(0), 1);
    EXPECT_EQ(walkpics(1).findvalue(2), 3);
}

// The operator byte ends the command from 0x80 on: no operand follows and nothing changes.
// Below that bound an operand follows, and an operator that names no assignment stores the
// operand as "=" does (one entry) or merges the table as "+=" does (the whole table).
TEST_F(PICSETTEST, OperatorBytesFromHexEightyEndTheCommand)
{
    const struct {
        const char *script, *twin;
        uint8_t op;
        int16_t walk, run;
    } rows[] = {
        {"fc(npc, picset, fch, org:run, =, P2);", "fc(npc, picset, fch, org:run, +=, P2);", 0x7F, 1, 2},
        {"fc(npc, picset, fch, org:run, );", "fc(npc, picset, fch, org:run, inzuk);", 0x80, 1, 3},
        {"fc(npc, picset, fch, org:run, );", "fc(npc, picset, fch, org:run, inzuk);", 0x81, 1, 3},
        {"fc(npc, picset, fch, org, =, (run=P2));", "fc(npc, picset, fch, org, +=, (run=P2));", 0x7F, 1, 2},
        {"fc(npc, picset, fch, org, );", "fc(npc, picset, fch, org, inzuk);", 0x80, 1, 3},
        {"fc(npc, picset, fch, org, );", "fc(npc, picset, fch, org, inzuk);", 0x81, 1, 3},
    };
    for (const auto &r : rows) {
        walkpics(1) = table({{0, 1}, {1, 3}});
        gamestate.flags.set(1, 9);
        // A command follows, so that an operand read past the operator shows in where it stops.
        std::string script = std::string(r.script) + " evflag(w2, =, 5);";
        std::string twin = std::string(r.twin) + " evflag(w2, =, 5);";
        SBUFFER code = unknownmode(script.c_str(), twin.c_str(), r.op);
        EXPECT_EQ(oncecode(code, nullptr, r.script), -1) << r.script << " " << int(r.op);
        EXPECT_EQ(walkpics(1).findvalue(0), r.walk) << r.script << " " << int(r.op);
        EXPECT_EQ(walkpics(1).findvalue(1), r.run) << r.script << " " << int(r.op);
        EXPECT_EQ(flag(1), 9) << r.script << " " << int(r.op);
    }
}

// An operator below 20 that names no comparison still judges (false) and leaves the entry.
TEST_F(PICSETTEST, AnUnknownOperatorBelowTwentyJudges)
{
    walkpics(1) = table({{0, 1}, {1, 3}});
    const SBUFFER code = unknownmode("fc(npc, picset, fch, org:run, ==, P3);", "fc(npc, picset, fch, org:run, !=, P3);", 19);
    EXPECT_EQ(oncecode(code), 0);
    EXPECT_EQ(walkpics(1).findvalue(1), 3);
    EXPECT_EQ(walkpics(1).findvalue(0), 1);
}

TEST_F(PICSETTEST, TakenFromAMember)
{
    m(1).stats.pictures.walkpics = table({{0, 3}, {1, 1}});
    m(1).stats.pictures.walkspeed = 2;
    m(1).current.pictures.walkpics = table({{0, 2}});
    // Member B's current set, whole.
    once("fc(npc, picset, fch, org, =, *mem:B:all);");
    EXPECT_EQ(walkpics(1).findvalue(0), 2);
    EXPECT_EQ(walkpics(1).findvalue(1), -1);
    // One entry of B's base set, under another action.
    once("fc(npc, picset, fch, org:jump, =, *mem:B:org:run);");
    EXPECT_EQ(walkpics(1).findvalue(2), 1);
    // Key 0 of B's base set, its walking picture, under the run action.
    once("fc(npc, picset, fch, org:run, =, *mem:B:org:walk);");
    EXPECT_EQ(walkpics(1).findvalue(1), 3);
    // The accompanying picture of B's base set.
    once("fc(npc, picset, fch, org:*ans, =, *mem:B:org);");
    EXPECT_EQ(c(1).pictures.walkspeed, 2);
    // The leader of the current party is A; an unknown member changes nothing.
    party(0).partyc.set16(SPARTY_C::LEADER, 0);
    m(0).stats.pictures.walkpics = table({{1, 3}});
    once("fc(box, picset, fch, org:walk, =, *headmem:org:run);");
    EXPECT_EQ(walkpics(2).findvalue(0), 3);
    // No member selected: the whole table is not emptied; one entry becomes -1.
    once("fc(box, picset, fch, org, =, *slcmem:org);");
    EXPECT_EQ(walkpics(2).findvalue(0), 3);
    once("fc(box, picset, fch, org:walk, =, *slcmem:org:run);");
    EXPECT_EQ(walkpics(2).findvalue(0), -1);
    // By its conditions: B's picture; no member's is -1, not picture 0.
    once("fc(box, picset, fch, org:walk, =, *mem:B:org:*cd);");
    EXPECT_EQ(walkpics(2).findvalue(0), 2);
    once("fc(box, picset, fch, org:walk, =, *slcmem:org:*cd);");
    EXPECT_EQ(walkpics(2).findvalue(0), -1);
}

// A member's picture of an action it has no picture for comes from the action's fallbacks.
TEST_F(PICSETTEST, WalkingPictureOfAMemberTakesTheActionsFallback)
{
    gamedb.actions.atgrow(2)->ids.add(1); // jump falls back to run
    m(1).current.pictures.walkpics = table({{0, 3}, {1, 1}});
    once("fc(npc, pic, =, *B:jump);");
    EXPECT_EQ(walkpics(1).findvalue(0), 1);
    EXPECT_EQ(once("fc(npc, pic, ==, *B:jump);"), 1);
    gamedb.actions.clear();
}

// Without an action the member's walking picture follows its conditions, from its walking table
// and not from its face or battle tables.
TEST_F(PICSETTEST, WalkingPictureOfAMemberByConditionsComesFromItsWalkingTable)
{
    m(1).current.pictures.walkpics = table({{0, 3}, {1, 1}});
    m(1).current.pictures.facepics = table({{0, 2}});
    m(1).current.pictures.battlepics = table({{0, 1}});
    once("fc(npc, pic, =, *B);");
    EXPECT_EQ(walkpics(1).findvalue(0), 3);
}

TEST_F(PICSETTEST, MembersOwnPictureSets)
{
    // Assignments go to the base set, the recalculation carries them on.
    once("member(*A, picset, bch, org:run, =, B2);");
    EXPECT_EQ(m(0).stats.pictures.battlepics.findvalue(1), 2);
    EXPECT_EQ(once("member(*A, picset, bch, org:run, ==, B2);"), 1);
    EXPECT_EQ(once("member(*A, picset, face, org:run, ==, F2);"), 0);
    m(0).current.pictures.facepics = table({{1, 1}});
    EXPECT_EQ(once("member(*A, picset, face, all:run, ==, F1);"), 1);
    EXPECT_EQ(once("member(_7, picset, face, all:run, ==, F1);"), -1);
    // A reset takes the battler's base record.
    once("member(*A, picset, face, org, =, *reset);");
    // The record's stat block is the base set, not the current one that the conditions and
    // equipment build: a reset of the base set from its own record keeps it.
    m(0).stats.pictures.battlepics = table({{0, 1}});
    m(0).current.pictures.battlepics = table({{0, 2}});
    once("member(*A, picset, bch, org, =, *reset);");
    EXPECT_EQ(m(0).stats.pictures.battlepics.findvalue(0), 1);
    // One entry from the record: its picture of another action.
    m(0).stats.pictures.battlepics = table({{0, 1}, {1, 2}});
    once("member(*A, picset, bch, org:walk, =, *reset:run);");
    EXPECT_EQ(m(0).stats.pictures.battlepics.findvalue(0), 2);
}

// The walking picture an assignment stores, by its source: the picture itself; the picture of a
// kind of a member named, of the current party's leader or of the selected member (the plain 0
// when there is no such member); an assignment operator counts from the picture shown now.
TEST_F(PICSETTEST, WalkingPictureBySource)
{
    m(0).current.pictures.walkpics = table({{0, 3}, {1, 1}});
    m(1).current.pictures.walkpics = table({{0, 2}});
    m(2).current.pictures.walkpics = table({{0, 1}, {1, 3}});
    party(0).partyc.set16(SPARTY_C::LEADER, 1);
    const struct {
        const char *script;
        int16_t member; // the selected member
        int16_t picture;
    } rows[] = {
        {"fc(npc, pic, =, P2);", -1, 2},          {"fc(npc, pic, =, P0);", -1, 0},
        {"fc(npc, pic, =, *C:run);", -1, 3},      {"fc(npc, pic, =, *A:walk);", -1, 3},
        {"fc(npc, pic, =, +head:walk);", -1, 2},  {"fc(npc, pic, =, +select:run);", 0, 1},
        {"fc(npc, pic, =, +select:walk);", 2, 1}, {"fc(npc, pic, =, +select:walk);", 3, 0},
        {"fc(npc, pic, =, +select:walk);", -1, 0},
    };
    for (const auto &r : rows) {
        walkpics(1) = table({{0, 9}});
        SEVCALLER caller(-1, -1, r.member, -1, -1);
        run(r.script, &caller);
        EXPECT_EQ(walkpics(1).findvalue(0), r.picture) << r.script << " selected " << r.member;
        EXPECT_EQ(c(1).chara.picture, r.picture) << r.script << " selected " << r.member;
    }
    // The leader in slot 0 is member 0: its picture of the kind named.
    party(0).partyc.set16(SPARTY_C::LEADER, 0);
    run("fc(npc, pic, =, +head:run);");
    EXPECT_EQ(walkpics(1).findvalue(0), 1);
    // The leader slot empty: no member, the plain 0.
    party(0).partyc.set16(SPARTY_C::LEADER, 2);
    run("fc(npc, pic, =, +head:walk);");
    EXPECT_EQ(walkpics(1).findvalue(0), 0);
    // No current party at all: no leader, the plain 0, not the picture of member 0.
    party(0).partyc.set16(SPARTY_C::LEADER, 0);
    const int16_t current = gamestate.party;
    gamestate.party = int16_t(parties.count());
    ASSERT_EQ(currentpartyrecord(), nullptr);
    walkpics(1) = table({{0, 9}});
    run("fc(npc, pic, =, +head:walk);");
    EXPECT_EQ(walkpics(1).findvalue(0), 0);
    gamestate.party = current;
    walkpics(1) = table({{0, 2}});
    run("fc(npc, pic, +=, P1);");
    EXPECT_EQ(walkpics(1).findvalue(0), 3);
    EXPECT_EQ(once("fc(npc, pic, ==, P3);"), 1);
    EXPECT_EQ(once("fc(npc, pic, ==, *A:walk);"), 1);
    EXPECT_EQ(once("fc(npc, pic, ==, *B:walk);"), 0);
    // A character without a walking picture gets one.
    walkpics(1) = SSRCINDARRAY();
    run("fc(npc, pic, =, P1);");
    EXPECT_EQ(walkpics(1).findvalue(0), 1);
}

// The picture the conditions choose for a field character is that of the member it shows; a
// character that shows no member has none (-1).
TEST_F(PICSETTEST, ConditionPictureOfACharacterComesFromItsMember)
{
    m(1).current.pictures.walkpics = table({{0, 3}});
    const struct {
        int16_t member;
        int32_t picture;
    } rows[] = {{1, 3}, {-1, -1}, {3, -1}};
    for (const auto &r : rows) {
        c(1).chara.member = r.member;
        gamestate.flags.set(1, 99);
        once("fc(npc, picset, fch, org:*cd, );");
        EXPECT_EQ(flag(1), r.picture) << r.member;
        EXPECT_EQ(once("fc(npc, picset, fch, org:*cd, ==, P0);"), r.picture == 0 ? 1 : 0) << r.member;
        EXPECT_EQ(once("fc(npc, picset, fch, org:*cd, ==, P3);"), r.picture == 3 ? 1 : 0) << r.member;
    }
}

// Taken from a member, each type takes the member's table of that type: faces, walking and
// battle pictures, whole or as the accompanying picture (the walking table's first, the battle
// table's second).
TEST_F(PICSETTEST, EachTypeTakesTheMembersTableOfThatType)
{
    m(1).stats.pictures.facepics = table({{0, 1}});
    m(1).stats.pictures.walkpics = table({{0, 2}});
    m(1).stats.pictures.battlepics = table({{0, 3}});
    m(1).stats.pictures.walkspeed = 4;
    m(1).stats.pictures.battlespeed = 5;
    once("fc(npc, picset, face, org, =, *mem:B:org);");
    once("fc(npc, picset, fch, org, =, *mem:B:org);");
    once("fc(npc, picset, bch, org, =, *mem:B:org);");
    EXPECT_EQ(c(1).pictures.facepics.findvalue(0), 1);
    EXPECT_EQ(c(1).pictures.walkpics.findvalue(0), 2);
    EXPECT_EQ(c(1).pictures.battlepics.findvalue(0), 3);
    once("fc(npc, picset, fch, org:*ans, =, *mem:B:org);");
    once("fc(npc, picset, bch, org:*ans, =, *mem:B:org);");
    EXPECT_EQ(c(1).pictures.walkspeed, 4);
    EXPECT_EQ(c(1).pictures.battlespeed, 5);
}

// A change of the faces or the walking pictures refreshes the field's characters (the walking
// picture shows at once); a change of the battle pictures does not.
TEST_F(PICSETTEST, OnlyTheBattleTableLeavesTheCharactersAsTheyAre)
{
    const struct {
        const char *script;
        int16_t picture;
    } rows[] = {
        {"fc(npc, picset, fch, org:walk, =, P2);", 2},
        {"fc(npc, picset, face, org:walk, =, F1);", 2},
        {"fc(npc, picset, bch, org:walk, =, B1);", 7},
    };
    for (const auto &r : rows) {
        walkpics(1) = table({{0, 2}});
        c(1).chara.picture = 7;
        run(r.script);
        EXPECT_EQ(c(1).chara.picture, r.picture) << r.script;
    }
}

// No form of the command holds the event: the command after it runs in the same step, on a
// member's pictures as on a character's, and on a character that is not there.
TEST_F(PICSETTEST, NoFormOfTheCommandWaits)
{
    const char *const commands[] = {
        "org:run, =, B2", "org:run, ==, B2", "org:run, ", "org:run, inzuk", "org:run, addzuk", "org:run, subzuk",
        "org:*ans, =, 2", "org, inzuk",    "org, addzuk", "org, subzuk",   "org, =, (run=B1)", "org, +=, (run=B1)",
    };
    for (const char *owner : {"member(*A, picset, bch, ", "fc(npc, picset, bch, ", "fc(ghost, picset, bch, "})
        for (const char *command : commands) {
            gamestate.flags.set(2, 0);
            const std::string script = std::string(owner) + command + "); evflag(w2, =, 5);";
            run(script.c_str());
            EXPECT_EQ(flag(2), 5) << script;
        }
    // Nor on a member that is not there, whose battler part has no tables.
    members.resize(2);
    for (const char *command : commands) {
        gamestate.flags.set(2, 0);
        const std::string script = std::string("member(*C, picset, bch, ") + command + "); evflag(w2, =, 5);";
        run(script.c_str());
        EXPECT_EQ(flag(2), 5) << script;
    }
}

// A member whose picture set cannot be had has no picture of any kind: the walking picture
// becomes none (-1), not the plain operand.
TEST_F(PICSETTEST, AMemberWithoutAPictureSetGivesNoWalkingPicture)
{
    fieldhooks.memberpictures = [](int) -> const SPICSET * { return nullptr; };
    for (const char *script : {"fc(npc, pic, =, *A:walk);", "fc(npc, pic, =, *B:run);"}) {
        walkpics(1) = table({{0, 9}});
        run(script);
        EXPECT_EQ(walkpics(1).findvalue(0), -1) << script;
    }
}
