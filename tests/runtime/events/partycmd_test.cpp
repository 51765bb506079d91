// The party and member commands on two parties of three members.
#include "core/data/dbrecords.h"
#include "fieldcmdfixture.h"
#include "runtime/dialogs/textinput.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/recalc.h"
#include "runtime/text/msgexpand.h"
#include "tests/support/membergame.h"

TEST_F(PARTYCMDTEST, FormationChanges)
{
    EXPECT_EQ(once("party(P0, check, B);"), 1);
    EXPECT_EQ(once("party(P0, check, C);"), 0);
    once("party(P0, off, B);");
    EXPECT_EQ(party(0).formation.slotbyid(1), -1);
    // The last member stays.
    once("party(P0, off, A);");
    EXPECT_EQ(party(0).formation.slotbyid(0), 0);
    once("party(P0, on, hard, B);");
    EXPECT_GE(party(0).formation.slotbyid(1), 0);
    once("party(P0, change, hard, B, C);");
    EXPECT_EQ(party(0).formation.slotbyid(1), -1);
    EXPECT_GE(party(0).formation.slotbyid(2), 0);
    // Without a second member the slot is given up and stays empty.
    int16_t slot = party(0).formation.slotbyid(2);
    once("party(P0, change, , C, );");
    EXPECT_EQ(party(0).formation.slotbyid(2), -1);
    EXPECT_EQ(party(0).formation[slot].member, -1);
}

// A change that empties the leader's slot settles the party: the leader becomes the first slot
// that holds a member.
TEST_F(PARTYCMDTEST, ALeaderTakenOutOfTheFormationIsReplaced)
{
    const struct {
        const char *script;
        int16_t leader;
    } rows[] = {
        {"party(P0, off, A);", 1},
        {"party(P0, change, , A, );", 1},
        {"party(P0, headset, B); party(P0, off, B);", 0},
    };
    for (const auto &r : rows) {
        party(0).formation[0].member = 0;
        party(0).formation[1].member = 1;
        party(0).formation[2].member = -1;
        party(0).partyc.set16(SPARTY_C::LEADER, 0);
        run(r.script);
        EXPECT_EQ(party(0).partyc.get16(SPARTY_C::LEADER), r.leader) << r.script;
    }
}

TEST_F(PARTYCMDTEST, AnUnknownModeReadsOverItsMember)
{
    // The event goes on behind the command, and the party stays as it was.
    runcode(unknownmode("party(P0, off, A); evflag(w2, =, 5);", "party(P0, check, A); evflag(w2, =, 5);"));
    EXPECT_EQ(flag(2), 5);
    EXPECT_EQ(party(0).formation.slotbyid(0), 0);
    EXPECT_EQ(party(0).formation.slotbyid(1), 1);
}

TEST_F(PARTYCMDTEST, LeaderCommands)
{
    EXPECT_EQ(once("party(P0, headis, A);"), 1);
    once("party(P0, headset, B);");
    EXPECT_EQ(party(0).partyc.get16(SPARTY_C::LEADER), 1);
    EXPECT_EQ(once("party(P0, headis, B);"), 1);
    once("party(P0, headinc);");
    EXPECT_EQ(party(0).partyc.get16(SPARTY_C::LEADER), 0);
}

TEST_F(PARTYCMDTEST, Counts)
{
    EXPECT_EQ(once("party(P0, count, ==, 2);"), 1);
    EXPECT_EQ(flag(1), 2);
    EXPECT_EQ(once("party(P0, mxcount, ==, max);"), 1);
    EXPECT_EQ(flag(1), 3);
    // The current party stands for a missing id.
    gamestate.party = 1;
    EXPECT_EQ(once("party(*none, count, >, 0);"), 1);
    EXPECT_EQ(flag(1), 1);
}

// The counts judged at, under and over the value; "max" (a negative value) is the slot count; the
// count goes into the result register either way.
TEST_F(PARTYCMDTEST, CountsAtTheirBounds)
{
    const struct {
        const char *script;
        int8_t judged;
        int32_t count;
    } rows[] = {
        {"party(P0, count, ==, 2);", 1, 2},   {"party(P0, count, ==, 1);", 0, 2},
        {"party(P0, count, ==, 3);", 0, 2},   {"party(P0, count, >=, 2);", 1, 2},
        {"party(P0, count, >=, 3);", 0, 2},   {"party(P0, count, <, max);", 1, 2},
        {"party(P0, count, ==, max);", 0, 2},
        {"party(P0, mxcount, ==, 3);", 1, 3}, {"party(P0, mxcount, <, 3);", 0, 3},
        {"party(P1, count, ==, 1);", 1, 1},
        {"party(P1, mxcount, ==, max);", 1, 1}, {"party(P1, count, <, max);", 0, 1},
    };
    for (const auto &r : rows) {
        gamestate.flags.set(1, -1);
        EXPECT_EQ(once(r.script), r.judged) << r.script;
        EXPECT_EQ(flag(1), r.count) << r.script;
    }
    EXPECT_EQ(party(0).formation.count(), 3);
}

TEST_F(PARTYCMDTEST, MoneyStaysWithinItsLimits)
{
    once("party(P0, gold, =, 50);");
    EXPECT_EQ(party(0).money(), 50);
    once("party(P0, gold, -=, 80);");
    EXPECT_EQ(party(0).money(), 0);
    once("party(P0, gold, +=, 9999999999999999);");
    once("party(P0, gold, +=, 5);");
    EXPECT_EQ(party(0).money(), SPARTY::MAXMONEY);
    EXPECT_EQ(once("party(P0, gold, >=, 1);"), 1);
}

// An operator byte with bit 7 set (other than the reset byte) copies the money into the result
// register, reads no value and changes nothing; the copy of a party without money is 0. No word
// writes such a byte for the money, so the reset's byte is replaced.
TEST_F(PARTYCMDTEST, MoneyCopiedIntoTheResultRegister)
{
    const SBUFFER reset = ev("party(P0, gold, reset); evflag(w2, =, 1);");
    uint32_t at = 0;
    for (uint32_t i = 0; i + 1 < reset.len() && !at; i++)
        if (reset.data()[i] == 14 && reset.data()[i + 1] == 0xFE)
            at = i + 1;
    ASSERT_NE(at, 0u);
    for (uint8_t op : {0x80, 0xFF})
        for (int64_t money : {50, 0, 1}) {
            party(0).addmoney(money - party(0).money());
            gamestate.flags.set(1, -1);
            gamestate.flags.set(2, 0);
            SBUFFER code = reset;
            code.data()[at] = op;
            runcode(code);
            EXPECT_EQ(flag(1), money) << int(op) << " " << money;
            EXPECT_EQ(party(0).money(), money) << int(op) << " " << money;
            EXPECT_EQ(flag(2), 1) << int(op) << " " << money; // the next command is read whole
        }
}

// Taking in another party: its members fill this party's free slots and leave the other.
TEST_F(PARTYCMDTEST, AnotherPartysMembersMoveIntoTheFreeSlots)
{
    once("party(P0, addparty, P1);");
    EXPECT_EQ(party(0).formation[0].member, 0);
    EXPECT_EQ(party(0).formation[1].member, 1);
    EXPECT_EQ(party(0).formation[2].member, 2);
    EXPECT_EQ(party(1).formation.slotbyid(2), -1);
    EXPECT_EQ(party(1).formation.count(), 1);
}

TEST_F(PARTYCMDTEST, PartyNames)
{
    party(1).names.atgrow(0);
    once("party(P1, icon, =, 12);");
    EXPECT_EQ(party(1).icon, 12);
}

TEST_F(PARTYCMDTEST, AllMembersAndResize)
{
    // Member 0 belongs to the other party: not taken without the flag.
    once("party(P1, all, (A), 0);");
    EXPECT_EQ(party(1).formation[0].member, 2);
    once("party(P0, all, (C, A), 0);");
    // C belongs to the other party and is not taken without the flag.
    EXPECT_EQ(party(0).formation[0].member, 0);
    // A in a second slot is a duplicate, which the check empties.
    EXPECT_EQ(party(0).formation[1].member, -1);
    once("party(P0, all, (C, A), 1);");
    EXPECT_EQ(party(0).formation[0].member, 2);
    EXPECT_EQ(party(1).formation.slotbyid(2), -1);
    once("party(P0, resize, ((0, 0, -1, -1), (1, 0, -1, -1)));");
    EXPECT_EQ(party(0).formation.count(), 2);
}

TEST_F(PARTYCMDTEST, MemberLevelsAndFlags)
{
    once("member(*B, level, =, 7);");
    EXPECT_EQ(members.at(1)->memc.get16(SMEMVARIA_C::LEVEL), 7);
    EXPECT_EQ(flag(1), 7);
    once("member(*B, level, -=, 20);");
    EXPECT_EQ(members.at(1)->memc.get16(SMEMVARIA_C::LEVEL), 0);
    EXPECT_EQ(once("member(*B, level, ==, 0);"), 1);
    once("member(*C, subflg, =, 5);");
    EXPECT_EQ(members.at(2)->memc.getu8(SMEMVARIA_C::DEFVALUE), 5);
    EXPECT_EQ(once("member(*A, is, *A);"), 1);
    EXPECT_EQ(once("member(*A, is, *B);"), 0);
}

TEST_F(PARTYCMDTEST, ResetpicTakesTheMixIconWithFlag32)
{
    // A mix without requirements: every member satisfies it.
    SJOBMIX mix;
    mix.mixvalue = 6;
    gamedb.jobmixer.entries.push_back(mix);
    members.at(0)->icon = 2;
    once("member(*A, resetpic, 1);");
    EXPECT_EQ(members.at(0)->icon, 2);
    once("member(*A, resetpic, 32);");
    EXPECT_EQ(members.at(0)->icon, 6);
    EXPECT_EQ(once("member(_7, resetpic, 32);"), -1);
    gamedb.jobmixer.entries.clear();
}

TEST_F(PARTYCMDTEST, ExperienceSharedAmongThree)
{
    party(0).formation[2].member = 2;
    party(1).formation[0].member = -1;
    once("member(*A, exp, +=, 100, 60);");
    EXPECT_EQ(members.at(0)->memc.get64(SMEMVARIA_C::EXP), 34);
    once("member(*A, exp, =, 10);");
    EXPECT_EQ(members.at(0)->memc.get64(SMEMVARIA_C::EXP), 10);
    EXPECT_EQ(once("member(*A, exp, ==, *A);"), 1);
    EXPECT_EQ(once("member(*A, exp, >, 10);"), 0);
}

TEST_F(PARTYCMDTEST, NoMemberReadsEverything)
{
    EXPECT_EQ(once("member(_7, level, ==, 7);"), -1);
    once("member(_7, exp, +=, 100, 60);");
    once("member(_7, subflg, =, 5);");
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(members.at(i)->memc.get64(SMEMVARIA_C::EXP), 0);
}

// Slot 7 of the party and party P2 name nothing: the name sub-commands read their operands, change
// nothing and open nothing. After a true judgement, a comparison or an entry leaves the judgement
// undefined; a print makes none.
TEST_F(PARTYCMDTEST, NameSubCommandsOnAMissingMemberOrPartyChangeNothing)
{
    installtextinput();
    twoslots();
    *parties.at(0)->names.atgrow(0) = "Crew";
    const struct {
        const char *script;
        int judgement;
    } cases[] = {
        {"member(_7, name, ==, *);", -1},
        {"member(_7, name, !=, *Bob);", -1},
        {"member(_7, comment, ==, *);", -1},
        {"party(P2, name, ==, *);", -1},
        {"party(P2, comment, !=, *x);", -1},
        {"party(P2, name, ==, reset);", -1},
        {"member(_7, name, input, (title=Who?));", -1},
        {"party(P2, name, input, ());", -1},
        {"member(_7, name, print);", 1},
        {"party(P2, name, print);", 1},
        {"member(_7, equip, weapon, print);", 1},
    };
    for (const auto &c : cases) {
        *gamestate.firststr() = "kept";
        once(c.script);
        EXPECT_EQ(run((std::string("true; ") + c.script).c_str()), c.judgement) << c.script;
        EXPECT_EQ(fieldtask.child, nullptr) << c.script;
        fieldtask.deletechildren();
        EXPECT_STREQ(gamestate.strings.getat(0).c_str(), "kept") << c.script;
        EXPECT_EQ(parties.at(0)->getname(), "Crew") << c.script;
        EXPECT_EQ(parties.count(), 2) << c.script;
    }
    gamedb.eqtypes.clear();
}

TEST_F(PARTYCMDTEST, ChangeDialogOpensAndTakesItsResult)
{
    SEVRUNNER *context = nullptr;
    once("party(P0, changedlg, 0);", &context);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->pc, 0u);
    ASSERT_NE(fieldtask.child, nullptr);
    EXPECT_EQ(fieldtask.childkind, CHILD_ASK);
    // The dialog ended with a result: the command runs again and takes it.
    fieldtask.child.reset();
    fieldtask.resultpending = 1;
    fieldtask.childresult = 0;
    SJUDGE judge;
    EXPECT_EQ(context->command(judge), 0);
    EXPECT_EQ(judge.value, 1);
    EXPECT_EQ(fieldtask.resultpending, 0);
    delete context;
}

TEST_F(PARTYCMDTEST, ExperienceOfALevelBeyondTheLast)
{
    // Without a level curve there is no level 200: the needed experience is -1, so no
    // judgement holds.
    EXPECT_EQ(once("member(*A, exp, >=, L200);"), 0);
    EXPECT_EQ(once("member(*A, exp, <, L200);"), 0);
}

TEST_F(PARTYCMDTEST, SlotPrintNamesTheTypesWordForAnEmptySlot)
{
    twoslots();
    *gamedb.eqtypes.at(0)->second.names.atgrow(0) = "bare hands";
    *gamedb.items.at(2)->names.atgrow(0) = "Key";
    gamedb.items.at(2)->equip = std::make_unique<SITEMEQUIP>();
    once("member(*A, equip, armor, =, Key);");
    once("member(*A, equip, armor, print);");
    EXPECT_STREQ(gamestate.firststr()->c_str(), "Key");
    // An empty slot shows what its type calls nothing, as the status page does.
    once("member(*A, equip, weapon, print);");
    EXPECT_STREQ(gamestate.firststr()->c_str(), "bare hands");
    gamedb.eqtypes.clear();
}

// The job-type and equipment-type values of a member, in the base block ("org") or the current one
// ("all"): judged, put into the result register, and assigned; a key the table lacks reads 0.
TEST_F(PARTYCMDTEST, JobAndEquipmentTypeValuesOfEitherBlock)
{
    consttable.entries[15].keys = "Rank,Class,";
    consttable.entries[14].keys = "weapon,armor,";
    const struct {
        const char *script;
        int8_t judged;
        int32_t value;
    } rows[] = {
        {"member(*A, jbbase, org, Rank, ==, 7);", 1, 7},   {"member(*A, jbbase, all, Rank, ==, 7);", 0, 9},
        {"member(*A, jbbase, all, Rank, ==, 9);", 1, 9},   {"member(*A, jbbase, org, Class, ==, 0);", 1, 0},
        {"member(*A, eqbase, org, weapon, ==, 3);", 1, 3}, {"member(*A, eqbase, all, weapon, >, 3);", 1, 4},
        {"member(*A, eqbase, org, armor, ==, 0);", 1, 0},
    };
    for (const auto &r : rows) {
        CMEMBER &m = *members.at(0);
        m.stats.jbtflags.setvalue(0, 7);
        m.current.jbtflags.setvalue(0, 9);
        m.stats.eqtflags.setvalue(0, 3);
        m.current.eqtflags.setvalue(0, 4);
        gamestate.flags.set(1, -1);
        EXPECT_EQ(once(r.script), r.judged) << r.script;
        EXPECT_EQ(flag(1), r.value) << r.script;
    }
    CMEMBER &m = *members.at(0);
    once("member(*A, eqbase, org, weapon, +=, 2);");
    EXPECT_EQ(m.stats.eqtflags.valueof(0), 5);
    EXPECT_EQ(flag(1), 5);
    EXPECT_EQ(m.stats.jbtflags.valueof(0), 7);
    once("member(*A, jbbase, org, Class, =, 6);");
    EXPECT_EQ(m.stats.jbtflags.valueof(1), 6);
    EXPECT_EQ(m.stats.eqtflags.valueof(1), 0);
    EXPECT_EQ(flag(1), 6);
}

// The member sub-commands name members of the member table: D (member 3) lies outside the
// table of three, so none of them changes the formation or the leader, whether D is the member
// or the one to take its place, and the judgements make no judgement.
TEST_F(PARTYCMDTEST, AMemberOutsideTheTableChangesNothing)
{
    consttable.entries[3].keys = "A,B,C,D,";
    const char *scripts[] = {
        "party(P0, off, D);",        "party(P0, on, , D);",    "party(P0, on, hard, D);", "party(P0, check, D);",
        "party(P0, change, , D, C);", "party(P0, headis, D);", "party(P0, headset, D);",
        "party(P0, change, , A, D);",
    };
    for (const char *script : scripts) {
        EXPECT_EQ(once(script), -1) << script;
        ASSERT_EQ(party(0).formation.count(), 3) << script;
        EXPECT_EQ(party(0).formation[0].member, 0) << script;
        EXPECT_EQ(party(0).formation[1].member, 1) << script;
        EXPECT_EQ(party(0).formation[2].member, -1) << script;
        EXPECT_EQ(party(0).partyc.get16(SPARTY_C::LEADER), 0) << script;
    }
}

// A member can be added while someone of the party can still act, or while a free member waits:
// joined and available (flags 1 and 2), able to fight and, unless the flag says otherwise, in no
// party but this one. C stands in party P1; A, the first member, in this one.
TEST_F(PARTYCMDTEST, AddableWhileSomeoneCanActOrAFreeMemberWaits)
{
    const struct {
        bool down;         // A and B, the party's members, can no longer act
        int member;        // the member given the flags
        uint8_t flags;     // its joined and available flags
        bool cinparty;     // C stands in party P1
        const char *script;
        int8_t judged;
    } rows[] = {
        {false, 2, 0, true, "party(P0, addable, 0);", 1},
        {true, 2, 0, true, "party(P0, addable, 0);", 0},
        {true, 2, 3, false, "party(P0, addable, 0);", 1},
        {true, 2, 3, true, "party(P0, addable, 0);", 0},
        {true, 2, 3, true, "party(P0, addable, 1);", 1},
        {true, 2, 1, false, "party(P0, addable, 1);", 0},
        {true, 2, 2, false, "party(P0, addable, 1);", 0},
        {false, 2, 3, false, "party(P0, addable, 0);", 1},
        {true, 0, 3, true, "party(P0, addable, 0);", 1},
    };
    for (const auto &r : rows) {
        members.at(0)->present = members.at(1)->present = r.down ? 0 : 1;
        for (int m = 0; m < 3; m++)
            members.at(m)->memc.set8(SMEMVARIA_C::DEFVALUE, m == r.member ? r.flags : 0);
        party(1).formation[0].member = r.cinparty ? 2 : -1;
        EXPECT_EQ(once(r.script), r.judged)
            << r.down << " " << r.member << " " << int(r.flags) << " " << r.cinparty << " " << r.script;
    }
}

// The three level values of a member, each under its own word: an assignment keeps the value at
// 0 or more, and the value goes into the result register after a judgement as after an
// assignment.
TEST_F(PARTYCMDTEST, EachLevelValueOfAMember)
{
    const size_t fields[] = {SMEMVARIA_C::LEVEL, SMEMVARIA_C::MAXLEVEL, SMEMVARIA_C::REFLEVEL};
    const char *words[] = {"level", "lvm", "lvs"};
    CMEMBER &m = *members.at(1);
    for (int w = 0; w < 3; w++) {
        const std::string word = words[w];
        for (size_t f : fields)
            m.memc.set16(f, 5);
        once(("member(*B, " + word + ", =, 7);").c_str());
        for (int f = 0; f < 3; f++)
            EXPECT_EQ(m.memc.get16(fields[f]), f == w ? 7 : 5) << word << " " << f;
        EXPECT_EQ(flag(1), 7) << word;
        EXPECT_EQ(once(("member(*B, " + word + ", ==, 7);").c_str()), 1) << word;
        EXPECT_EQ(once(("member(*B, " + word + ", ==, 5);").c_str()), 0) << word;
        once(("member(*B, " + word + ", -=, 20);").c_str());
        EXPECT_EQ(m.memc.get16(fields[w]), 0) << word;
        EXPECT_EQ(flag(1), 0) << word;
        gamestate.flags.set(1, -1);
        EXPECT_EQ(once(("member(*B, " + word + ", >, 0);").c_str()), 0) << word;
        EXPECT_EQ(flag(1), 0) << word;
    }
}

// An operator byte with bit 7 set only copies, whatever its other bits: with 0x80, a byte no word
// writes, each level value, the flag byte and the two base tables keep their value, which goes
// into the result register, and nothing is judged.
TEST_F(PARTYCMDTEST, AnyCopyByteOfAMemberValueOnlyCopiesIt)
{
    consttable.entries[15].keys = "Rank,Class,";
    consttable.entries[14].keys = "weapon,armor,";
    CMEMBER &m = *members.at(1);
    const struct {
        const char *script, *twin;
        int32_t (*value)(const CMEMBER &);
    } rows[] = {
        {"member(*B, level, =, 9);", "member(*B, level, ==, 9);",
         [](const CMEMBER &b) -> int32_t { return b.memc.get16(SMEMVARIA_C::LEVEL); }},
        {"member(*B, lvm, =, 9);", "member(*B, lvm, ==, 9);",
         [](const CMEMBER &b) -> int32_t { return b.memc.get16(SMEMVARIA_C::MAXLEVEL); }},
        {"member(*B, lvs, =, 9);", "member(*B, lvs, ==, 9);",
         [](const CMEMBER &b) -> int32_t { return b.memc.get16(SMEMVARIA_C::REFLEVEL); }},
        {"member(*B, subflg, =, 9);", "member(*B, subflg, ==, 9);",
         [](const CMEMBER &b) -> int32_t { return b.memc.getu8(SMEMVARIA_C::DEFVALUE); }},
        {"member(*B, jbbase, org, Rank, =, 9);", "member(*B, jbbase, org, Rank, ==, 9);",
         [](const CMEMBER &b) -> int32_t { return b.stats.jbtflags.valueof(0); }},
        {"member(*B, eqbase, org, weapon, =, 9);", "member(*B, eqbase, org, weapon, ==, 9);",
         [](const CMEMBER &b) -> int32_t { return b.stats.eqtflags.valueof(0); }},
    };
    for (const auto &r : rows) {
        for (size_t f : {SMEMVARIA_C::LEVEL, SMEMVARIA_C::MAXLEVEL, SMEMVARIA_C::REFLEVEL})
            m.memc.set16(f, 5);
        m.memc.set8(SMEMVARIA_C::DEFVALUE, 1);
        m.stats.jbtflags.setvalue(0, 5);
        m.stats.eqtflags.setvalue(0, 5);
        const int32_t before = r.value(m);
        gamestate.flags.set(1, -1);
        EXPECT_EQ(runcode(unknownmode(r.script, r.twin, 0x80)), -1) << r.script;
        EXPECT_EQ(r.value(m), before) << r.script;
        EXPECT_EQ(flag(1), before) << r.script;
    }
}

// A party whose members can all no longer act is wiped out; one that still has someone able is
// not.
// A member of party 0 is held by another party as much as a member of any other: for party 1,
// whose only member cannot act, A is free only with the flag.
TEST_F(PARTYCMDTEST, AMemberOfPartyZeroIsNotFreeForAnother)
{
    members.at(2)->present = 0;
    for (int m = 0; m < 3; m++)
        members.at(m)->memc.set8(SMEMVARIA_C::DEFVALUE, m == 0 ? 3 : 0);
    EXPECT_EQ(once("party(P1, addable, 0);"), 0);
    EXPECT_EQ(once("party(P1, addable, 1);"), 1);
}

TEST_F(PARTYCMDTEST, WipedOutWhenNoMemberCanAct)
{
    EXPECT_EQ(once("party(P0, iszenmetsu);"), 0);
    members.at(0)->present = 0;
    EXPECT_EQ(once("party(P0, iszenmetsu);"), 0);
    members.at(1)->present = 0;
    EXPECT_EQ(once("party(P0, iszenmetsu);"), 1);
}

// A count under an assignment operator (which the compiler reports, and writes) judges false;
// the count still goes into the result register.
TEST_F(PARTYCMDTEST, CountsJudgeFalseUnderAnAssignment)
{
    for (const char *script : {"party(P0, count, =, 2);", "party(P0, alvcount, =, 2);", "party(P0, mxcount, =, 3);"}) {
        SBUFFER code;
        {
            REPORTCAPTURE compiling;
            compileevent(code, script, nullptr, nullptr, "EV");
            EXPECT_EQ(compiling.reports.size(), 1u) << script;
        }
        gamestate.flags.set(1, -1);
        EXPECT_EQ(runcode(code), 0) << script;
        EXPECT_GE(flag(1), 2) << script;
    }
}

namespace {

// The member commands on the members of a converted game, whose initial records stand in the
// data file: the hero (member 0) and the mage (member 1).
class MEMBERRECORDTEST : public MEMBERGAME {
protected:
    void SetUp() override
    {
        MEMBERGAME::SetUp();
        consts.install({{3, "hero,mage,"}}, "", "");
        installfieldcommands();
    }
    void run(const char *script)
    {
        REPORTCAPTURE compiling;
        SBUFFER code;
        compileevent(code, script, nullptr, nullptr, "EV");
        ASSERT_TRUE(compiling.reports.empty()) << script;
        SEVRUNNER context(SEVSCENE{&task}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        context.run(judge);
        EXPECT_GE(context.pc, code.len()) << script;
    }
    // Experience, level, slots, a base stat, points and conditions all away from the record.
    static void spoil(CMEMBER &m)
    {
        setexp(m, 5000, '=');
        m.equipment.clear();
        m.jobs.clear();
        m.stats.main.set(0, 1);
        recalc(m);
        m.points.set(0, 1);
        m.conds.set(0, 3);
    }

    // A slot table as (slot, record) pairs.
    static std::vector<std::pair<int, int>> slots(const SSRCINDARRAY &table)
    {
        std::vector<std::pair<int, int>> out;
        for (const SSRCIND &e : table.items)
            out.emplace_back(e.key, e.value);
        return out;
    }
    using SLOTS = std::vector<std::pair<int, int>>;

    CEVTESTTASK task;
    CONSTTABLEFIXTURE consts;
};

} // namespace

// A reset reloads the member's own initial record whole: its experience and level, its job and
// equipment slots and its base stats; it is recalculated and recovers fully (points at their
// maximum, no conditions). Each member takes its own record, and the other member stays as it is.
TEST_F(MEMBERRECORDTEST, AResetReloadsTheMembersOwnInitialRecord)
{
    CMEMBER *mage = members.at(1);
    spoil(*hero);
    spoil(*mage);
    run("member(*hero, reset);");
    // Level 1 on the curve of 10 L^2, as the record has it.
    EXPECT_EQ(hero->memc.get64(SMEMVARIA_C::EXP), 10);
    EXPECT_EQ(level(*hero), 1);
    EXPECT_EQ(slots(hero->jobs), (SLOTS{{0, FIGHTER}}));
    EXPECT_EQ(slots(hero->equipment), (SLOTS{{0, SWORD}, {1, ROBE}}));
    EXPECT_EQ(hero->stats.main.get(0), 40);
    EXPECT_EQ(stats(*hero), (std::vector<int32_t>{70, 5, 17, 12, 2, 107}));
    EXPECT_EQ(hero->points.get(0), 70);
    EXPECT_EQ(hero->points.get(1), 5);
    EXPECT_EQ(hero->conds.get(0), 0);
    // The mage is untouched.
    EXPECT_EQ(mage->memc.get64(SMEMVARIA_C::EXP), 5000);
    EXPECT_EQ(mage->points.get(0), 1);
    EXPECT_EQ(mage->conds.get(0), 3);
    run("member(*mage, reset);");
    EXPECT_EQ(slots(mage->jobs), (SLOTS{{0, WIZARD}}));
    EXPECT_EQ(slots(mage->equipment), (SLOTS{{1, ROBE}}));
    EXPECT_EQ(stats(*mage), (std::vector<int32_t>{43, 30, 4, 7, 14, 9}));
    EXPECT_EQ(mage->points.get(0), 43);
    EXPECT_EQ(mage->points.get(1), 30);
    EXPECT_EQ(mage->conds.get(0), 0);
}

// The job sub-command works on the member's job slots: the hero's job slot takes the wizard in
// place of the fighter, or gives the fighter up.
TEST_F(MEMBERRECORDTEST, TheJobSubCommandChangesTheJobSlot)
{
    consttable.entries[9].keys = "fighter,wizard,";
    consttable.entries[14].keys = "weapon,armor,";
    consttable.entries[15].keys = "main,";
    const SSRCINDARRAY jobs = hero->jobs;
    ASSERT_EQ(slots(jobs), (SLOTS{{0, FIGHTER}}));
    const struct {
        const char *script;
        int16_t job;
    } rows[] = {
        {"member(*hero, job, main, =, wizard);", WIZARD},
        {"member(*hero, job, main, change, wizard);", WIZARD},
        {"member(*hero, job, main, release, fighter);", -1},
        {"member(*hero, job, main, lost, fighter);", -1},
    };
    for (const auto &r : rows) {
        hero->jobs = jobs;
        run(r.script);
        EXPECT_EQ(slots(hero->jobs), (SLOTS{{0, r.job}})) << r.script;
    }
}

// Experience by level on the hero's curve of 10 L^2, from level 1: "L n" the experience level n
// needs, "L+n" that of n levels above the member's own.
TEST_F(MEMBERRECORDTEST, ExperienceOfALevelOrOfLevelsAbove)
{
    const struct {
        const char *script;
        int64_t exp;
    } rows[] = {
        {"member(*hero, exp, =, L2);", 40},  {"member(*hero, exp, =, L3);", 90},
        {"member(*hero, exp, =, L+0);", 10}, {"member(*hero, exp, =, L+2);", 90},
        {"member(*hero, exp, =, L+1);", 40},
    };
    for (const auto &r : rows) {
        setexp(*hero, 10, '=');
        ASSERT_EQ(level(*hero), 1);
        run(r.script);
        EXPECT_EQ(hero->memc.get64(SMEMVARIA_C::EXP), r.exp) << r.script;
    }
}

// The money reset gives the party the money of its record in the data file.
TEST_F(MEMBERRECORDTEST, MoneyResetTakesTheMoneyOfThePartysRecord)
{
    SPARTY &party = *parties.at(0);
    const int64_t initial = party.money();
    ASSERT_NE(initial, 0);
    for (int64_t before : {int64_t(0), initial + 1234, int64_t(SPARTY::MAXMONEY)}) {
        party.addmoney(before - party.money());
        ASSERT_EQ(party.money(), before);
        run("party(*none, gold, reset);");
        EXPECT_EQ(party.money(), initial) << before;
    }
}

// The name source ("reset") of a name sub-command is the name of the member or party the command
// works on.
TEST_F(PARTYCMDTEST, TheNameSourceIsTheNameOfTheMemberOrParty)
{
    const SEXPANDSOURCES sources = expandsources;
    installmembertags();
    *members.at(0)->names.atgrow(0) = "Ann";
    *party(1).names.atgrow(0) = "Crew";
    EXPECT_EQ(once("member(*A, name, ==, reset);"), 1);
    EXPECT_EQ(once("member(*A, name, !=, reset);"), 0);
    EXPECT_EQ(once("party(P1, name, ==, reset);"), 1);
    EXPECT_EQ(once("party(P1, name, ==, *Crew);"), 1);
    EXPECT_EQ(once("party(P1, name, ==, *Ann);"), 0);
    once("member(*A, subnames, *none, =, reset);");
    EXPECT_STREQ(members.at(0)->names.getat(0).c_str(), "Ann");
    expandsources = sources;
}

// Each name word works on its own text of a member's or a party's record: "name" the first name,
// "subnames" the name of the number it gives, "comment" the comment; the other texts stay.
TEST_F(PARTYCMDTEST, EachNameWordWorksOnItsOwnText)
{
    const struct {
        const char *script;
        bool party;
        const char *first, *second, *comment;
    } rows[] = {
        {"party(P1, name, =, *N);", true, "N", "Two", "Note"},
        {"party(P1, subnames, *nowval, =, *N);", true, "One", "N", "Note"},
        {"party(P1, comment, =, *N);", true, "One", "Two", "N"},
        {"member(*A, name, =, *N);", false, "N", "Two", "Note"},
        {"member(*A, subnames, *nowval, =, *N);", false, "One", "N", "Note"},
        {"member(*A, comment, =, *N);", false, "One", "Two", "N"},
    };
    for (const auto &r : rows) {
        SNMICEX &record = r.party ? static_cast<SNMICEX &>(party(1)) : static_cast<SNMICEX &>(*members.at(0));
        record.names.clear();
        *record.names.atgrow(0) = "One";
        *record.names.atgrow(1) = "Two";
        record.text = "Note";
        gamestate.flags.set(1, 1);
        once(r.script);
        EXPECT_STREQ(record.names.getat(0).c_str(), r.first) << r.script;
        EXPECT_STREQ(record.names.getat(1).c_str(), r.second) << r.script;
        EXPECT_STREQ(record.text.c_str(), r.comment) << r.script;
    }
}

// The icon of a party's name record: judged, set by "=" (any other assignment leaves it), and
// undefined for a party that is not there.
TEST_F(PARTYCMDTEST, APartysIconJudgedOrSet)
{
    const struct {
        const char *script;
        int8_t judged;
        int16_t icon;
    } rows[] = {
        {"true; party(P1, icon, ==, 5);", 1, 5}, {"true; party(P1, icon, ==, 4);", 0, 5},
        {"true; party(P1, icon, <, 6);", 1, 5},  {"true; party(P1, icon, >, 5);", 0, 5},
        {"true; party(P1, icon, =, 7);", 1, 7},  {"true; party(P1, icon, +=, 3);", 1, 5},
        {"true; party(P1, icon, =, -1);", 1, -1}, {"true; party(P2, icon, ==, 5);", -1, 5},
        {"true; party(P2, icon, =, 9);", 1, 5},
    };
    for (const auto &r : rows) {
        party(1).icon = 5;
        EXPECT_EQ(run(r.script), r.judged) << r.script;
        EXPECT_EQ(party(1).icon, r.icon) << r.script;
    }
}

// A second name of a party by its number: the names grow to hold it; a negative number is the
// first name.
TEST_F(PARTYCMDTEST, APartysSecondNamesByNumber)
{
    party(1).names.clear();
    *party(1).names.atgrow(0) = "Crew";
    gamestate.flags.set(1, 2);
    once("party(P1, subnames, *nowval, =, *Third);");
    ASSERT_EQ(party(1).names.count(), 3);
    EXPECT_STREQ(party(1).names.getat(2).c_str(), "Third");
    EXPECT_STREQ(party(1).names.getat(0).c_str(), "Crew");
    once("party(P1, subnames, *none, =, *First);");
    EXPECT_STREQ(party(1).names.getat(0).c_str(), "First");
    EXPECT_EQ(party(1).names.count(), 3);
}

// The leader may be set to the member in slot 0; party 0 named while another party is the
// current one is party 0.
TEST_F(PARTYCMDTEST, SlotZeroAndPartyZeroAreNamedLikeAnyOther)
{
    party(0).partyc.set16(SPARTY_C::LEADER, 1);
    once("party(P0, headset, A);");
    EXPECT_EQ(party(0).partyc.get16(SPARTY_C::LEADER), 0);
    gamestate.party = 1;
    EXPECT_EQ(once("party(P0, check, A);"), 1);
    EXPECT_EQ(once("party(P0, check, C);"), 0);
    EXPECT_EQ(once("party(*none, check, C);"), 1);
    gamestate.party = 0;
}

// A name sub-command beyond the last one (4 and above) reads nothing more and does nothing: the
// event goes on at once. No word writes one, so the party command "headinc" (10) is made "names"
// (13) and given the sub-command byte.
TEST_F(PARTYCMDTEST, NameSubCommandsBeyondTheLastDoNothingAndGoOn)
{
    const SBUFFER twin = ev("party(P1, headinc);");
    ASSERT_EQ(twin.data()[twin.len() - 1], 10);
    for (uint8_t sub : {4, 5, 255}) {
        SBUFFER code;
        code.addbytes(twin.data(), twin.len() - 1);
        code.adddata(13, 1);
        code.adddata(sub, 1);
        SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        EXPECT_EQ(context.command(judge), 0) << int(sub);
        EXPECT_EQ(context.pc, code.len()) << int(sub);
        EXPECT_EQ(judge.value, -1) << int(sub);
    }
}

// The party and member sub-commands that open no dialog wait for nothing: the command after
// each runs in the same step, also for a party or member that is not there.
TEST_F(PARTYCMDTEST, SubCommandsWithoutADialogGoOnAtOnce)
{
    const char *const scripts[] = {
        "party(P0, off, B);",         "party(P0, on, hard, B);",      "party(P0, check, B);",
        "party(P0, change, hard, B, C);", "party(P1, all, (A), 0);",  "party(P0, count, ==, 2);",
        "party(P0, alvcount, ==, 2);", "party(P0, mxcount, ==, max);", "party(P0, headis, A);",
        "party(P0, headset, B);",     "party(P0, headinc);",          "party(P0, resetpos);",
        "party(P0, resize, ((0, 0, -1, -1), (1, 0, -1, -1)));",      "party(P0, gold, =, 50);",
        "party(P0, iszenmetsu);",     "party(P0, addable, 0);",       "party(P0, addparty, P1);",
        "party(*none, count, >, 0);", "party(*none, gold, reset);",   "party(*none, check, C);",
        "member(*B, level, =, 7);",   "member(*C, subflg, =, 5);",    "member(*A, is, *A);",
        "member(*A, resetpic, 1);",   "member(*A, exp, =, 10);",      "member(_7, resetpic, 32);",
        "member(_7, exp, =, 10);",
    };
    for (const char *script : scripts) {
        gamestate.reset();
        gamestate.party = 0;
        run((std::string(script) + " evflag(w3, =, 1);").c_str());
        EXPECT_EQ(flag(3), 1) << script;
    }
}

// Releasing or losing what a slot holds redraws the field's characters, as any change of
// equipment does (a picture may follow it); a slot that does not hold the item, or a test of the
// slot, leaves them as they are.
TEST_F(PARTYCMDTEST, EmptyingASlotRedrawsTheFieldsCharacters)
{
    twoslots({1, 2});
    const struct {
        const char *script;
        bool redrawn;
    } rows[] = {
        {"member(*A, equip, armor, release, Key);", true},    {"member(*A, equip, armor, lost, Key);", true},
        {"member(*A, equip, armor, release, Potion);", false}, {"member(*A, equip, armor, ==, Key);", false},
    };
    for (const auto &r : rows) {
        members.at(0)->equipment.items.clear();
        wear(0, 1, 2);
        CFCHARA &c = *fieldtask.chara(0);
        c.pictures.walkpics.items.clear();
        SSRCIND e;
        e.key = 0;
        e.value = 7;
        c.pictures.walkpics.add(e);
        c.chara.picture = 5;
        c.chara.visible = 1;
        c.chara.map = fieldtask.mapnumber;
        run(r.script);
        EXPECT_EQ(c.chara.picture, r.redrawn ? 7 : 5) << r.script;
    }
    gamedb.eqtypes.clear();
}

// The slot modes that open no dialog, and the name and icon sub-commands of a party, go on in
// the same step, for a member and for nobody.
TEST_F(PARTYCMDTEST, SlotAndNameSubCommandsGoOnAtOnce)
{
    twoslots({1, 2});
    const char *const scripts[] = {
        "member(*A, equip, armor, =, Key);",        "member(*A, equip, armor, change, Key);",
        "member(*A, equip, armor, release, Key);",  "member(*A, equip, *all, ==, *some);",
        "member(*A, equip, armor, lost, Key);",     "member(*A, equip, armor, swap, Key, Potion);",
        "member(*A, equip, armor, reset);",         "member(*A, equip, armor, print);",
        "member(*A, equip, *all, exis, , (Key));",  "member(_7, equip, armor, =, Key);",
        "member(_7, equip, *all, ==, *some);",      "member(_7, equip, armor, print);",
        "party(P1, icon, ==, 5);",                  "party(P1, icon, =, 5);",
        "party(P2, name, ==, *);",                  "party(P2, comment, !=, *x);",
        "party(P1, name, =, *Crew);",
    };
    for (const char *script : scripts) {
        gamestate.reset();
        gamestate.party = 0;
        run((std::string(script) + " evflag(w3, =, 1);").c_str());
        EXPECT_EQ(flag(3), 1) << script;
    }
}

// An icon operator byte with bit 7 set (0x80 the first, 0xFF what an unknown operator word is
// written as) copies the record's icon into event flag word 1, with no expression behind it, and
// the event goes on at once; for a party that is not there flag word 1 stays.
TEST_F(PARTYCMDTEST, AnIconOperatorWithBitSevenCopiesTheIconAndGoesOn)
{
    const struct {
        const char *party;
        uint8_t op;
        int32_t word1;
    } rows[] = {{"P1", 0x80, 7}, {"P1", 0xFF, 7}, {"P2", 0x80, 4}, {"P2", 0xFF, 4}};
    for (const auto &r : rows) {
        const std::string tail = std::string(r.party) + ", icon, ==, 5); evflag(w3, =, 1);";
        const SBUFFER judged = ev(("party(" + tail).c_str());
        const SBUFFER twin = ev(("party(" + std::string(r.party) + ", icon, !=, 5); evflag(w3, =, 1);").c_str());
        ASSERT_EQ(judged.len(), twin.len());
        uint32_t at = 0;
        while (at < judged.len() && judged.data()[at] == twin.data()[at])
            at++;
        ASSERT_LT(at + 5, judged.len());
        // The operator byte, then the expression block (32-bit length and its bytes) left out.
        uint32_t cursor = at + 1;
        const uint32_t blocklen = judged.data()[cursor] | judged.data()[cursor + 1] << 8 |
                                  judged.data()[cursor + 2] << 16 | uint32_t(judged.data()[cursor + 3]) << 24;
        SBUFFER code;
        code.addbytes(judged.data(), at);
        code.adddata(r.op, 1);
        const uint32_t rest = at + 5 + blocklen;
        code.addbytes(judged.data() + rest, judged.len() - rest);
        gamestate.reset();
        gamestate.party = 0;
        gamestate.flags.set(1, 4);
        party(1).icon = 7;
        runcode(code);
        EXPECT_EQ(flag(1), r.word1) << r.party << " " << int(r.op);
        EXPECT_EQ(flag(3), 1) << r.party << " " << int(r.op);
        EXPECT_EQ(party(1).icon, 7);
    }
}
