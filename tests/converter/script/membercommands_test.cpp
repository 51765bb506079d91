// Member commands: member with every member sub-command, enedf, consume and retpos.
#include <gtest/gtest.h>

#include "battlercmdfixture.h"
#include "converter/usage.h"

namespace {

using MEMBERCMDS = BATTLERTEST;

// Expected records are built up from these two prefixes: 51 as a 16-bit command number, then the
// target. The head target is the single byte 0; _1 writes 1 and a 16-bit 1, so its row spells the
// target out.
const BYTES MEMBER = u16(51);
const BYTES HEAD = u8(0);

// Behind sub-command 0 and the operator, a kind byte tells how the value is read: 0 an expression
// block, 1 a member key, 2 the form L7, 3 the form L+5. A bare L is kind 2 with 0. For L+x a 0
// takes the number's place and the distribution behind it is still read.
TEST_F(MEMBERCMDS, Experience)
{
    const std::string sub = "EVmemberコマンド：サブコマンド「exp」";
    runcases({
        {"member(head,exp,==,L+5);", MEMBER + HEAD + u8(0) + u8(0) + u8(3) + u16(5), {}},
        {"member(head,exp,>,L7);", MEMBER + HEAD + u8(0) + u8(2) + u8(2) + u16(7), {}},
        {"member(head,exp,>,L);", MEMBER + HEAD + u8(0) + u8(2) + u8(2) + u16(0), {}},
        {"member(head,exp,<,*Bob);", MEMBER + HEAD + u8(0) + u8(3) + u8(1) + u16(1), {}},
        {"member(head,exp,<=,2*3);", MEMBER + HEAD + u8(0) + u8(5) + u8(0) + blk(kind(6) + lit(2) + lit(3)), {}},
        // An assignment carries the experience distribution: the second number first.
        {"member(_1,exp,+=,10,3,4);", MEMBER + u8(1) + u16(1) + u8(0) + u8(21) + u8(0) + blk(lit(10)) + u8(4) + u8(3),
         {}},
        {"member(head,exp,=,L+x,2,5);", MEMBER + HEAD + u8(0) + u8(20) + u8(3) + u16(0) + u8(5) + u8(2),
         {sub + "：非数値「x」が指定されています。"}},
    });
}

// A type key and a mode byte follow sub-command 1 (job) or 2 (equip). Empty values, *none and
// *some give -1. In the *each swap row the two job types take a pair apiece: 1, 0 and then -1, 1.
// The exis mode writes flags, a 16-bit count and that many keys; an unknown mode writes 0xFF and
// ends the record.
TEST_F(MEMBERCMDS, JobsAndEquipment)
{
    const std::string sub = "EVmemberコマンド：サブコマンド「";
    runcases({
        {"member(head,job,Rank,=,Mage);", MEMBER + HEAD + u8(1) + u16(1) + u8(0) + u16(1), {}},
        // "*all" and "*each" read one value (two for swap) per job type of the database.
        {"member(head,job,*all,=,Mage,Knight);", MEMBER + HEAD + u8(1) + u16(-2) + u8(0) + u16(1) + u16(0), {}},
        {"member(head,job,*each,swap,Mage,Knight,*none,Mage);",
         MEMBER + HEAD + u8(1) + u16(-3) + u8(5) + u16(1) + u16(0) + u16(-1) + u16(1), {}},
        {"member(head,job,Class,release,*some);", MEMBER + HEAD + u8(1) + u16(0) + u8(2) + u16(-1), {}},
        {"member(head,job,Class,==,);", MEMBER + HEAD + u8(1) + u16(0) + u8(3) + u16(-1), {}},
        {"member(head,job,Class,exis,slc|chab,(fighters,Mage));",
         MEMBER + HEAD + u8(1) + u16(0) + u8(9) + u8(3) + u16(2) + u16(0) + u16(1), {}},
        {"member(head,job,Class,reset);", MEMBER + HEAD + u8(1) + u16(0) + u8(6), {}},
        {"member(head,job,Class,print);", MEMBER + HEAD + u8(1) + u16(0) + u8(7), {}},
        {"member(head,job,Class,manual);", MEMBER + HEAD + u8(1) + u16(0) + u8(8), {}},
        {"member(head,job,Class,wear);", MEMBER + HEAD + u8(1) + u16(0) + u8(0xFF),
         {sub + "job」：モード「wear」は定義されていません。"}},
        {"member(head,equip,Armor,change,Potion);", MEMBER + HEAD + u8(2) + u16(1) + u8(1) + u16(1), {}},
        {"member(head,equip,Weapon,lost,);", MEMBER + HEAD + u8(2) + u16(0) + u8(4) + u16(-1), {}},
        {"member(head,equip,*all,=,Herb,);", MEMBER + HEAD + u8(2) + u16(-2) + u8(0) + u16(0) + u16(-1), {}},
        {"member(head,equip,Weapon,exis,,(Herb));", MEMBER + HEAD + u8(2) + u16(0) + u8(9) + u8(0) + u16(1) + u16(0),
         {}},
        // Each flag word of exis on its own: slc bit 0, chab bit 1.
        {"member(head,equip,Weapon,exis,slc,(Herb));", MEMBER + HEAD + u8(2) + u16(0) + u8(9) + u8(1) + u16(1) + u16(0),
         {}},
        {"member(head,equip,Weapon,exis,chab,(Herb));", MEMBER + HEAD + u8(2) + u16(0) + u8(9) + u8(2) + u16(1) + u16(0),
         {}},
    });
}

TEST_F(MEMBERCMDS, EquipmentMarksItemsUsed)
{
    // The tracker outlives this test, so its state is kept here and put back at the end. EXPECT_EQ
    // does not leave the test on a mismatch, so the restore still runs.
    SUSAGETRACKER saved = useditems;
    inittracker(useditems, 7);
    ev("member(head,equip,Armor,=,Potion);member(head,equip,Armor,lost,Herb);");
    // Herb encodes as 0 and Potion as 1: the item named by lost is expected in the list, the one
    // named by the assignment is not.
    EXPECT_EQ(useditems.ids(), std::vector<int16_t>{0});
    useditems = saved;
}

// The mode word of jbbase and eqbase stands before the type key: empty gives 0, all gives 1, and
// an unknown word gives 0xFF with the remaining fields still written. In the last row the first 11
// is the target all, the second the sub-command reset.
TEST_F(MEMBERCMDS, LevelsBasesAndFlags)
{
    const std::string sub = "EVmemberコマンド：サブコマンド「";
    runcases({
        {"member(head,level,+=,2);", MEMBER + HEAD + u8(3) + u8(21) + blk(lit(2)), {}},
        {"member(head,lvm,=,9);", MEMBER + HEAD + u8(4) + u8(20) + blk(lit(9)), {}},
        {"member(head,lvs,>,1);", MEMBER + HEAD + u8(5) + u8(2) + blk(lit(1)), {}},
        {"member(head,jbbase,,Rank,=,3);", MEMBER + HEAD + u8(6) + u8(0) + u16(1) + u8(20) + blk(lit(3)), {}},
        {"member(head,eqbase,all,Weapon,+=,1);", MEMBER + HEAD + u8(7) + u8(1) + u16(0) + u8(21) + blk(lit(1)), {}},
        {"member(head,eqbase,some,Weapon,+=,1);", MEMBER + HEAD + u8(7) + u8(0xFF) + u16(0) + u8(21) + blk(lit(1)),
         {sub + "eqbase」：モード「some」は定義されていません。"}},
        {"member(head,subflg,|=,4);", MEMBER + HEAD + u8(8) + u8(32) + u8(4), {}},
        {"member(head,resetpic,1);", MEMBER + HEAD + u8(9) + u8(1), {}},
        {"member(head,subflg,|=,);", MEMBER + HEAD + u8(8) + u8(32) + u8(0), {}},
        {"member(head,resetpic,);", MEMBER + HEAD + u8(9) + u8(0), {}},
        {"member(head,is,*Carol);", MEMBER + HEAD + u8(10) + u8(2) + u16(2), {}},
        {"member(all,reset);", MEMBER + u8(11) + u8(11), {}},
    });
}

// Byte 12 marks a battler sub-command, and the byte behind it picks which: 0 exis, 2 status, 0xFF
// unknown. That is why the report names fly twice, once for each level.
TEST_F(MEMBERCMDS, OtherWordsAreBattlerSubCommands)
{
    const std::string sub = "EVmemberコマンド：サブコマンド「";
    runcases({
        {"member(head,exis);", MEMBER + HEAD + u8(12) + u8(0), {}},
        {"member(head,status,atk,org,=,5);", MEMBER + HEAD + u8(12) + u8(2) + u16(0) + u8(0) + u8(20) + blk(lit(5)),
         {}},
        {"member(head,fly);", MEMBER + HEAD + u8(12) + u8(0xFF),
         {sub + "fly」：サブコマンド「fly」は定義されていません。"}},
    });
}

// For enedf two 16-bit fields name the subject: Bat gives 0, 1 and Alice 1, 0. For retpos, check
// writes 1 and stops, while set or an empty word writes 0 and goes on with a place key and two
// coordinates.
TEST_F(MEMBERCMDS, TalliesConsumeAndReturn)
{
    runcases({
        {"enedf(Bat,+=,3);", u16(52) + u16(0) + u16(1) + u8(21) + u16(3), {}},
        // An unknown operator (bit 7 set) still has its value behind it.
        {"enedf(Slime,so,-4);", u16(52) + u16(0) + u16(0) + u8(0xFF) + u16(-4),
         {"EVenedfコマンド：演算モード「so」は定義されていません。"}},
        {"enedf(Alice,=,);", u16(52) + u16(1) + u16(0) + u8(20) + u16(0), {}},
        // A reset reference has nothing behind it; a surplus operator is reported.
        {"enedf(*reset);", u16(52) + u16(-2) + u16(-1), {}},
        {"enedf(*reset,=);", u16(52) + u16(-2) + u16(-1), {"EVenedfコマンドのデータが過剰です。"}},
        {"consume;", u16(53), {}},
        {"retpos(check);", u16(54) + u8(1), {}},
        {"retpos(set,Cave,3,4);", u16(54) + u8(0) + u16(1) + u16(3) + u16(4), {}},
        {"retpos(,Home,,);", u16(54) + u8(0) + u16(0) + u16(0) + u16(0), {}},
    });
}

} // namespace
