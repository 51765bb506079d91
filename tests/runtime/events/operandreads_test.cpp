// The member, party, collection, field-character and battle commands take exactly the operand
// bytes the compiler wrote, in every form the compiler writes: each runs in an event with an
// assignment after it, and the assignment still happens. Every event runs twice: without an
// owner (nothing opens, nothing waits) and on a task whose dialogs are closed as they open.
#include <gtest/gtest.h>

#include <string>

#include "cmdfamily.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/members/fieldhooks.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "runtime/text/msgexpand.h"

namespace {

// The flag the assignment after each command sets, and its value.
constexpr int PROBE = 5;
constexpr int32_t MARK = 7;

class OPERANDREADS : public CMDFAMILYTEST {
protected:
    void SetUp() override
    {
        CMDFAMILYTEST::SetUp();
        savedhooks = fieldhooks;
        savedseams = dialogseams;
        savedcondflag = keycondflag;
        installfieldcommands();
        std::vector<SCONSTENTRY> &e = consttable.entries;
        e[2].keys = "short,long,";
        e[3].keys = "Alice,Bob,Carol,";
        e[4].keys = "Main,Reserve,";
        e[5].keys = "Slime,Bat,";
        e[14].keys = "Weapon,Armor,";
        e[15].keys = "Class,Rank,";
        e[18].keys = "star,moon,";
        e[26].keys = "Boom,Spark,";
        e[27].keys = "plain,cave,sea,";
        e[28].keys = "Home,Cave,";
        e[37].keys = "hero,guard,door,";
        keycondflag = "bad(Poison,Stun),";
        // Three members, two of them in the current party, and a second party: the member and
        // party paths find what they name.
        members.resize(3);
        for (int i = 0; i < 3; i++)
            members.at(i)->names.add(i == 0 ? "Ann" : i == 1 ? "Bo" : "Cy");
        for (int p = 0; p < 2; p++) {
            SPARTY *party = parties.atgrow(p);
            for (int16_t m : {int16_t(p == 0 ? 2 : 1), int16_t(p == 0 ? 0 : -1)}) {
                SFORMSLOT s;
                s.member = m;
                party->formation.add(s);
            }
        }
        gamestate.party = 0;
        installmembers();
    }
    void TearDown() override
    {
        fieldhooks = savedhooks;
        dialogseams = savedseams;
        keycondflag = savedcondflag;
        expandsources = SEXPANDSOURCES();
        members.clear();
        parties.clear();
        CMDFAMILYTEST::TearDown();
    }

    // The event runs without an owner until it ends; whether the assignment after the command ran.
    bool runsalone(int n)
    {
        gamestate.flags.set(PROBE, 0);
        SEVRUNNER context(SEVSCENE{}, SEVREF(0, int16_t(n)), nullptr, false, -1, nullptr);
        for (int i = 0; i < 10; i++) {
            SJUDGE judge;
            if (!context.run(judge))
                break;
        }
        return flag(PROBE) == MARK;
    }
    // The same on the task; each dialog that opens is closed without a choice.
    bool runsonthetask(int n)
    {
        gamestate.flags.set(PROBE, 0);
        startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(n)), -1, -1, nullptr);
        for (int i = 0; i < 10 && task.evchain; i++) {
            stepevent(&task.evchain);
            if (task.child)
                closechild(-1);
        }
        bool ended = task.evchain == nullptr;
        hostdeleteevents(task.evchain);
        task.evchain = nullptr;
        return ended && flag(PROBE) == MARK;
    }

private:
    SFIELDHOOKS savedhooks;
    SDIALOGSEAMS savedseams;
    KEYLIST savedcondflag;
};

} // namespace

TEST_F(OPERANDREADS, EveryFormOfEachCommandLeavesTheNextCommandInPlace)
{
    const char *commands[] = {
        // Collections: the dialog, clearing, a whole list, one entry, the special entries.
        "zukan(it, Items, );",
        "zukan(it:*select, Items, (x=1, y=2, rows=3, initid=Potion, udev=E1, mode=slcable|dspall));",
        "zukan(it:*clear);",
        "zukan(it:*all, =, (Herb,Potion));",
        "zukan(it:*all, ==, (Key));",
        "zukan(it:Potion, =, 1);",
        "zukan(it:Herb, ==, );",
        "zukan(ene:*slcbcheneid, ==, );",
        "zukan(ene:*slcselected, =, 2);",
        // Parties.
        "enparty(=, Reserve);",
        "enparty(==, Main);",
        "enparty(+=, Reserve);",
        // Every member selector.
        "memslc(head);",
        "memslc(_1);",
        "memslc(*Carol);",
        "memslc(%evf(w2) + 1);",
        "memslc(bcslc);",
        "memslc(rand);",
        "memslc(select);",
        "memslc(fstpt);",
        "memslc(fstall);",
        "memslc(nxtpt);",
        "memslc(nxtall);",
        "memslc(all);",
        // The member box with and without a type.
        "memslcbox(all:job:Rank, Pick, 1, 2, 1);",
        "memslcbox(party:equip:Armor, , , , );",
        "memslcbox(party:names:long, Who, 3, 4, 0);",
        "memslcbox(party, Pick, , , );",
        "memslcbox(all:exp, , , , 1);",
        // Rewards without and with items (the items bring their factor).
        "getdlg(Hi, head, 10, 1, 2, 5, );",
        "getdlg(Got, *Bob, 100, 0, 1, 0, (Herb:1,Potion:2), 2);",
        "getdlg(Got, _1, 1, 0, 0, 0, (Potion), );",
        // Tallies: a battler with an operator and value, and the reset without either.
        "enedf(Bat, +=, 3);",
        "enedf(Alice, ==, 2);",
        "enedf(*reset);",
        "consume;",
        "retpos(check);",
        "retpos(set, Cave, 3, 4);",
        // Character references.
        "fcslc(hero);",
        "fcslc(*evf:max(1,2):3);",
        "fcslc(guard:ride:2);",
        "fcactor(*actor);",
        "fcactor(door:1);",
        "fcwait(guard:2);",
        "fcwait(*all);",
        "fcscroll(*evf:3:ride:1);",
        "fcscroll(*slcmem);",
        // A list index below 0 names no move points, so no data file is read.
        "exiwarp(-1, *all);",
        "exiwarp(evf(w2) - 1, guard);",
        // Battler selectors.
        "bcslc(*auto);",
        "bcslc(*self,alv);",
        "bcslc(*select,);",
        "bcslc(*slcmem,-exi);",
        "bcslc(*target,mca);",
        "bcslc(<*Alice:next:2,);",
        "bcslc(3,-alv);",
        "bcslc(>*Bat:4,cta);",
        "bcslc(++1,);",
        "bcslc(-1,);",
        "bcslc(next:7,al2);",
        "bcmslc(2,-1);",
        // Effects with listed battlers, without any, and from a flag.
        "beffect(Spark,2,*auto,*self,alv,*target,,al1|slf,3,4);",
        "beffect(Boom,0,*auto,rd3,,);",
        "beffect(*w2,1,<*Bob:next:1,,*self,,,,);",
        "btfield(*def);",
        "btfield(*selected);",
        "btfield((plain,sea));",
        "frontefc(cave);",
        "frontefc();",
        "btchdmg(=,(bad,Sleep));",
        "btchdmg(==,(Stun));",
        "btchdmg(+=,);",
        "bttopdsp(Top,(long=x),moon);",
        "bttopdsp(Top,,);",
        "btfstevs;",
    };
    for (const char *command : commands) {
        int n = common((std::string(command) + " evflag(w5, =, 7);").c_str());
        capture.clear();
        EXPECT_TRUE(runsalone(n)) << command;
        EXPECT_TRUE(runsonthetask(n)) << command << " on the task";
        EXPECT_TRUE(capture.reports.empty()) << command << ": " << ::testing::PrintToString(capture.texts());
    }
}
