// Battler selectors and battler sub-commands: golden bytes of every selector form and every
// sub-command code, through bcslc and bc.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "battlercmdfixture.h"
#include "converter/effectspec.h"
#include "converter/skilluse.h"
#include "core/data/skillrecords.h"
#include "core/data/statblock.h"

namespace {

using BATTLERSUBS = BATTLERTEST;

// The expected bytes are built up from the ids: a 16-bit statement id, then the selector, and for
// bc a one-byte sub-command code followed by its operands. The ids stand here as plain numbers and
// are not taken from the compiler, so renumbering a command makes these cases fail.
const BYTES BCSLC = u16(100);
const BYTES BC = u16(102);
// The selector *auto is the single byte -2 with no condition byte behind it. The bc cases below
// start with it, which puts their sub-command code at offset 3: two bytes of id and one of
// selector.
const BYTES AUTO = s8(-2);
// A described battler: kind -1, prefix, reference, next byte, number.
BYTES described(int a, int b, int c, int refkind, int refindex, int next, int number)
{
    // Eleven bytes in all: four of one byte, two 16-bit reference fields, the next byte and a
    // 16-bit number. The condition byte is not part of them, so a case adds it after the call. A
    // bare number such as 3 has -1 in both reference fields.
    return s8(-1) + s8(a) + s8(b) + s8(c) + u16(refkind) + u16(refindex) + u8(next) + u16(number);
}

TEST_F(BATTLERSUBS, Selectors)
{
    // The three prefix bytes tell the forms apart: a bare number gives -2,0,0, "<" gives 0,0,0 and
    // ">" gives 1,0,0. Signs give -1 first, then 1 for a minus, then 1 if the sign stands alone,
    // so "--1" is -1,1,0 and "-1" is -1,1,1. A minus before a condition word negates its code, as
    // in -alv, which is 2 turned into -2. The unknown word "odd" writes -1, the same byte as -exi,
    // and differs from it just by its report.
    runcases({
        {"bcslc(*auto);", BCSLC + AUTO, {}},
        {"bcslc(*self,alv);", BCSLC + s8(-3) + u8(2), {}},
        {"bcslc(*select,);", BCSLC + s8(-4) + u8(0), {}},
        {"bcslc(*slcmem,-exi);", BCSLC + s8(-5) + s8(-1), {}},
        {"bcslc(*target,mca);", BCSLC + s8(-6) + u8(6), {}},
        {"bcslc(<*Alice:next:2,);", BCSLC + described(0, 0, 0, 1, 0, 1, 2) + u8(0), {}},
        {"bcslc(3,-alv);", BCSLC + described(-2, 0, 0, -1, -1, 0, 3) + s8(-2), {}},
        {"bcslc(>*Bat:4,cta);", BCSLC + described(1, 0, 0, 0, 1, 0, 4) + u8(5), {}},
        {"bcslc(++1,);", BCSLC + described(-1, 0, 0, -1, -1, 0, 1) + u8(0), {}},
        {"bcslc(--1,);", BCSLC + described(-1, 1, 0, -1, -1, 0, 1) + u8(0), {}},
        {"bcslc(+1,);", BCSLC + described(-1, 0, 1, -1, -1, 0, 1) + u8(0), {}},
        {"bcslc(-1,);", BCSLC + described(-1, 1, 1, -1, -1, 0, 1) + u8(0), {}},
        {"bcslc(next:7,al2);", BCSLC + described(-2, 0, 0, -1, -1, 1, 7) + u8(3), {}},
        {"bcslc(*Nobody:1,);", BCSLC + described(-2, 0, 0, -1, -1, 0, 1) + u8(0),
         {"EVbcslcコマンド敵or味方指定：キー「Nobody」が見つかりません。"}},
        {"bcslc(1,mva);", BCSLC + described(-2, 0, 0, -1, -1, 0, 1) + u8(4), {}},
        {"bcslc(1,odd);", BCSLC + described(-2, 0, 0, -1, -1, 0, 1) + s8(-1),
         {"EVbcslcコマンド：キー「odd」が見つかりません。"}},
        // Only *auto goes without its condition field.
        {"bcslc(*self);", BCSLC + s8(-3) + u8(0), {"EVbcslcコマンドのデータが不足しています。"}},
    });
}

// Operators share one set of codes across the sub-commands: == is 0, != is 1, > is 2, >= is 4 and
// & is 7, while the assignments begin at 20 with =, then += at 21 and -= at 22. The byte 0xFF
// stands for an empty or unknown operator. A refused operator can still be written: "def,all,=,1"
// makes a report and yet keeps 20 and its value.
TEST_F(BATTLERSUBS, StatusResistanceAndAmplification)
{
    // Reports raised inside a sub-command name it twice, once from the context of bc and once from
    // the sub-command's own message. The cases append the rest of the text to this shared start,
    // beginning with the first name.
    const std::string sub = "EVbcコマンド：サブコマンド「";
    // In cutcond, cutelem and ampelem the name field decides the shape of the value. With a name a
    // single 16-bit value follows, where inf is 10000. With the name left empty the index is -1
    // and a table follows: (poison:5,stun:3) becomes count 2, then the pairs 0,5 and 2,3. The
    // sub-command autcond has no name field and goes straight to the table. There the group "bad"
    // unfolds to poison and stun, each with the default value 1.
    runcases({
        {"bc(*auto,exis);", BC + AUTO + u8(0), {}},
        {"bc(*auto,status,atk,org,+=,5);", BC + AUTO + u8(2) + u16(0) + u8(0) + u8(21) + blk(lit(5)), {}},
        {"bc(*auto,status,def,all,=,1);", BC + AUTO + u8(2) + u16(1) + u8(1) + u8(20) + blk(lit(1)),
         {sub + "status」：サブコマンド「status」代入系演算はorgの場合のみ可能です。"}},
        {"bc(*auto,status,atk,reset);", BC + AUTO + u8(2) + u16(0) + u8(3), {}},
        {"bc(*auto,status,atk,capture);", BC + AUTO + u8(2) + u16(0) + u8(4), {}},
        {"bc(*auto,status,atk,encd,);", BC + AUTO + u8(2) + u16(0) + u8(5) + u8(0xFF), {}},
        {"bc(*auto,status,atk,now,>,1);", BC + AUTO + u8(2) + u16(0) + u8(0xFF) + u8(2) + blk(lit(1)),
         {sub + "status」：サブコマンド「status」：モード「now」は定義されていません。"}},
        // Without a status there is no value to read.
        {"bc(*auto,status,,org,>);", BC + AUTO + u8(2) + u16(-1) + u8(0) + u8(2), {}},
        {"bc(*auto,cutcond,sleep,org,+=,inf);", BC + AUTO + u8(3) + u16(1) + u8(0) + u8(21) + u16(10000), {}},
        {"bc(*auto,cutcond,,org,=,(poison:5,stun:3));",
         BC + AUTO + u8(3) + u16(-1) + u8(0) + u8(20) + u16(2) + u16(0) + u16(5) + u16(2) + u16(3), {}},
        {"bc(*auto,cutelem,fire,org,-=,5);", BC + AUTO + u8(4) + u16(0) + u8(0) + u8(22) + u16(5),
         {sub + "cutelem」：サブコマンド「cutelem」condおよびelemでは、代入系操作は+と+=しかできません。"}},
        {"bc(*auto,ampelem,,all,==,(water:-max));",
         BC + AUTO + u8(5) + u16(-1) + u8(1) + u8(0) + u16(1) + u16(1) + u16(-9999), {}},
        {"bc(*auto,ampelem,water,org,);", BC + AUTO + u8(5) + u16(1) + u8(0) + u8(0xFF), {}},
        {"bc(*auto,autcond,org,+=,(bad));",
         BC + AUTO + u8(6) + u8(0) + u8(21) + u16(2) + u16(0) + u16(1) + u16(2) + u16(1), {}},
        {"bc(*auto,autcond,reset);", BC + AUTO + u8(6) + u8(3), {}},
    });
}

// The mode byte of skill decides whether a skill index follows: lost, checkadd and checkall carry
// one, reset, clear, capture and select end at the mode. An unknown mode writes 0xFF and still
// takes the index, so the walk has to read an index behind 0xFF too.
TEST_F(BATTLERSUBS, SkillsDownEffectsAndPoints)
{
    const std::string sub = "EVbcコマンド：サブコマンド「";
    // A pcond on hp or mp takes an expression block, but one on a condition takes a plain 16-bit
    // value or a table. Its refused "-=" also differs from that of cutelem: the operator becomes
    // 0xFF and no value is read, so the 3 is left over and brings the second report about surplus
    // data.
    runcases({
        {"bc(*auto,skill,lost,Ice);", BC + AUTO + u8(7) + u8(1) + u16(1), {}},
        {"bc(*auto,skill,checkadd,*none);", BC + AUTO + u8(7) + u8(2) + u16(-1), {}},
        {"bc(*auto,skill,checkall,Heal);", BC + AUTO + u8(7) + u8(3) + u16(2), {}},
        {"bc(*auto,skill,reset);", BC + AUTO + u8(7) + u8(4), {}},
        {"bc(*auto,skill,clear);", BC + AUTO + u8(7) + u8(5), {}},
        {"bc(*auto,skill,capture);", BC + AUTO + u8(7) + u8(6), {}},
        {"bc(*auto,skill,select);", BC + AUTO + u8(7) + u8(7), {}},
        {"bc(*auto,skill,drop,Fire);", BC + AUTO + u8(7) + u8(0xFF) + u16(0),
         {sub + "skill」：サブコマンド「skill」：モード「drop」は定義されていません。"}},
        {"bc(*auto,downefc,=,fade);", BC + AUTO + u8(9) + u8(20) + u16(1), {}},
        {"bc(*auto,downefc,=,*nochange);", BC + AUTO + u8(9) + u8(20) + u16(-2), {}},
        {"bc(*auto,downefc,);", BC + AUTO + u8(9) + u8(0xFF), {}},
        {"bc(*auto,pcond,mp,+=,3);", BC + AUTO + u8(12) + u16(1) + u8(21) + blk(lit(3)), {}},
        {"bc(*auto,pcond,hp,>=,1);", BC + AUTO + u8(12) + u16(0) + u8(4) + blk(lit(1)), {}},
        {"bc(*auto,pcond,hp,);", BC + AUTO + u8(12) + u16(0) + u8(0xFF), {}},
        {"bc(*auto,pcond,mp,-=,3);", BC + AUTO + u8(12) + u16(1) + u8(0xFF),
         {sub + "pcond」：サブコマンド「pcond」代入系は、=と+=のみ使用できます。", "EVbcコマンドのデータが過剰です。"}},
        // "cond" stands one past the last point value.
        {"bc(*auto,pcond,cond,sleep,=,max);", BC + AUTO + u8(12) + u16(2) + u16(1) + u8(20) + u16(9999), {}},
        // The first condition (key 0) still takes a limit value, not a table.
        {"bc(*auto,pcond,cond,poison,+=,5);", BC + AUTO + u8(12) + u16(2) + u16(0) + u8(21) + u16(5), {}},
        // An empty limit value of a condition is 0.
        {"bc(*auto,pcond,cond,sleep,=,);", BC + AUTO + u8(12) + u16(2) + u16(1) + u8(20) + u16(0), {}},
        {"bc(*auto,pcond,cond,,+=,(stun:2));",
         BC + AUTO + u8(12) + u16(2) + u16(-1) + u8(21) + u16(1) + u16(2) + u16(2), {}},
        // An unknown point writes -1 and no operator, so the code stays readable.
        {"bc(*auto,pcond,zz);", BC + AUTO + u8(12) + u16(-1) + u8(0xFF),
         {sub + "pcond」：サブコマンド「pcond」：状態ポイント名「zz」は定義されていません。"}},
    });
}

// The kind is written as a pair, 0 and the index for Bat or Slime, 1 and the index for Alice, the
// same pair a described selector uses for its reference. The down effect follows on = and += but
// not on a comparison, so "==,Alice" ends after the pair.
TEST_F(BATTLERSUBS, KindsAppearanceMoveAndAction)
{
    const std::string sub = "EVbcコマンド：サブコマンド「";
    // In move the first two fields are a mode byte and a 16-bit number each, the third a number
    // alone. "=5" is mode 0 and 5, "~3" is mode 2 and 3, "+-2" is mode 1 and -2. A bare "5" loses
    // its one digit to the mode, which becomes 1, and leaves an empty number, 0. The selector that
    // closes action follows the rules of bcslc: *auto needs no condition, while "2," writes an
    // empty one as 0.
    runcases({
        {"bc(*auto,enekind,=,Bat,fall);", BC + AUTO + u8(13) + u8(0) + u8(20) + u16(0) + u16(1) + u16(0), {}},
        {"bc(*auto,enekind,==,Alice);", BC + AUTO + u8(13) + u8(0) + u8(0) + u16(1) + u16(0), {}},
        {"bc(*auto,enekind,!=,*reset);", BC + AUTO + u8(13) + u8(0) + u8(1) + u16(-2) + u16(-1),
         {sub + "enekind」：サブコマンド「enekind」：演算子は==,=,+=のみ対応です"}},
        {"bc(*auto,enekind,+=,Slime,*none);", BC + AUTO + u8(13) + u8(0) + u8(21) + u16(0) + u16(0) + u16(-1), {}},
        // An unknown down effect is looked up under the context and the down effects' type name.
        {"bc(*auto,enekind,=,Bat,rise);", BC + AUTO + u8(13) + u8(0) + u8(20) + u16(0) + u16(1) + u16(-1),
         {sub + "enekind」：サブコマンド「enekind」t30：キー「rise」が見つかりません。"}},
        {"bc(*auto,enekind:src,==,mem);", BC + AUTO + u8(13) + u8(1) + u8(0) + u16(1), {}},
        {"bc(*auto,enekind:src,=,ene);", BC + AUTO + u8(13) + u8(1) + u8(20) + u16(0),
         {sub + "enekind:src」：サブコマンド「enekind:src」代入系操作はできません。"}},
        {"bc(*auto,enekind:src,!=,both);", BC + AUTO + u8(13) + u8(1) + u8(1) + u16(-1),
         {sub + "enekind:src」：サブコマンド「enekind:src」：キー「both」は定義されていません。"}},
        {"bc(*auto,bchind,=,2);", BC + AUTO + u8(14) + u8(20) + blk(lit(2)), {}},
        {"bc(*auto,bchind,);", BC + AUTO + u8(14) + u8(0xFF), {}},
        {"bc(*auto,apr,=,1,2);", BC + AUTO + u8(16) + u8(20) + u8(1) + u8(2), {}},
        {"bc(*auto,apr,=,1,);", BC + AUTO + u8(16) + u8(20) + u8(1) + s8(-1), {}},
        {"bc(*auto,apr,==,1);", BC + AUTO + u8(16) + u8(0) + u8(1), {}},
        // Empty integers take their defaults: 0, and -1 for the second value of apr.
        {"bc(*auto,apr,=,,);", BC + AUTO + u8(16) + u8(20) + u8(0) + s8(-1), {}},
        // Where no empty operator is allowed, an empty one is an unknown word and ends the operands.
        {"bc(*auto,apr,);", BC + AUTO + u8(16) + u8(0xFF), {sub + "apr」：サブコマンド「apr」：演算モード「」は定義されていません。"}},
        {"bc(*auto,fmt,);", BC + AUTO + u8(20) + u8(0xFF), {sub + "fmt」：サブコマンド「fmt」：演算モード「」は定義されていません。"}},
        {"bc(*auto,enekind,);", BC + AUTO + u8(13) + u8(0) + u8(0xFF),
         {sub + "enekind」：サブコマンド「enekind」：演算モード「」は定義されていません。",
          sub + "enekind」：サブコマンド「enekind」：演算子は==,=,+=のみ対応です"}},
        {"bc(*auto,enekind:src,);", BC + AUTO + u8(13) + u8(1) + u8(0xFF),
         {sub + "enekind:src」：サブコマンド「enekind:src」：演算モード「」は定義されていません。"}},
        {"bc(*auto,action,Heal,,,*auto);", BC + AUTO + u8(18) + u16(2) + u8(0) + u8(0) + AUTO, {}},
        // The first character is always the mode, also a digit.
        {"bc(*auto,move,5,3,0);", BC + AUTO + u8(17) + u8(1) + u16(0) + u8(1) + u16(0) + u16(0), {}},
        {"bc(*auto,move,=5,~3,2);", BC + AUTO + u8(17) + u8(0) + u16(5) + u8(2) + u16(3) + u16(2), {}},
        {"bc(*auto,move,+-2,,);", BC + AUTO + u8(17) + u8(1) + u16(-2) + u8(1) + u16(0) + u16(0), {}},
        {"bc(*auto,action,Heal,1,2,*auto);", BC + AUTO + u8(18) + u16(2) + u8(1) + u8(2) + AUTO, {}},
        {"bc(*auto,action,Fire,0,0,2,);",
         BC + AUTO + u8(18) + u16(0) + u8(0) + u8(0) + described(-2, 0, 0, -1, -1, 0, 2) + u8(0), {}},
    });
}

TEST_F(BATTLERSUBS, FormationLevelsFlagsAndTables)
{
    const std::string sub = "EVbcコマンド：サブコマンド「";
    // Flag words combine by bit: mah is the third word, bit 2, and stp the seventh, bit 6, so
    // mah|stp is 4 + 64 = 68. The three bytes of checkfmt are the sign prefix of a described
    // selector without the rest, so "--" gives -1,1,0 and an empty field -2,0,0. In sealelem an
    // entry without a number gets 1, as water does here.
    runcases({
        {"bc(*auto,fmt,=,<);", BC + AUTO + u8(20) + u8(20) + u8(0), {}},
        {"bc(*auto,fmt,=,>);", BC + AUTO + u8(20) + u8(20) + u8(1), {}},
        {"bc(*auto,fmt,==,+);", BC + AUTO + u8(20) + u8(0) + s8(-1), {}},
        {"bc(*auto,fmt,=,x);", BC + AUTO + u8(20) + u8(20) + s8(-2),
         {sub + "fmt」：サブコマンド「fmt」：モード「x」は定義されていません。"}},
        {"bc(*auto,exilev,cta);", BC + AUTO + u8(21) + u8(5), {}},
        {"bc(*auto,exilev,);", BC + AUTO + u8(21) + s8(-1), {sub + "exilev」：サブコマンド「exilev」：exilevが指定されていません"}},
        {"bc(*auto,exilev,abc);", BC + AUTO + u8(21) + s8(-1), {sub + "exilev」：サブコマンド「exilev」：exilevが指定されていません"}},
        {"bc(*auto,cdtp2,&,mah|stp);", BC + AUTO + u8(22) + u8(7) + u32(68), {}},
        {"bc(*auto,cdtp2,=,mah);", BC + AUTO + u8(22) + u8(20) + u32(4),
         {sub + "cdtp2」：サブコマンド「cdtp2」代入系操作はできません。"}},
        {"bc(*auto,rannrate,>,50);", BC + AUTO + u8(23) + u8(2) + u16(50), {}},
        {"bc(*auto,rannrate,>,);", BC + AUTO + u8(23) + u8(2) + u16(0), {}},
        {"bc(*auto,sealelem,(fire:1,water));", BC + AUTO + u8(24) + u16(2) + u16(0) + u16(1) + u16(1) + u16(1), {}},
        {"bc(*auto,checkfmt,--);", BC + AUTO + u8(25) + s8(-1) + u8(1) + u8(0), {}},
        {"bc(*auto,checkfmt,);", BC + AUTO + u8(25) + s8(-2) + u8(0) + u8(0), {}},
        // An unknown word writes the code 0xFF alone.
        {"bc(*auto,jump);", BC + AUTO + u8(0xFF), {sub + "jump」：サブコマンド「jump」は定義されていません。"}},
    });
}

TEST_F(BATTLERSUBS, EveryWordOfTheFlagAndLevelLists)
{
    // The cases hold bare pointers into these strings, so the strings must not move while more are
    // added. A deque leaves its elements in place on push_back. A vector could reallocate and
    // leave the earlier c_str() pointers dangling, above all for short strings kept inside the
    // object.
    std::deque<std::string> scripts;
    std::vector<BSCASE> cases;
    // Condition flag words, bit n for the n-th word.
    const char *const flags[] = {"snf1", "snf2", "mah", "nra", "dst", "nds", "stp", "tpk", "nsav"};
    // The ninth word, nsav, is bit 8, value 256. It no longer fits in one byte, so this loop also
    // shows that the field is wider than that.
    for (int i = 0; i < 9; i++) {
        scripts.push_back(std::string("bc(*auto,cdtp2,&,") + flags[i] + ");");
        cases.push_back({scripts.back().c_str(), BC + AUTO + u8(22) + u8(7) + u32(1u << i), {}});
    }
    // Existence levels, exi 1 to mca 6.
    const char *const levels[] = {"exi", "alv", "al2", "mva", "cta", "mca"};
    // The codes start at 1 because 0 is what an empty condition writes in a selector. The order of
    // the words in the array is therefore part of the expectation, and a word put in the middle
    // shifts the codes behind it.
    for (int i = 0; i < 6; i++) {
        scripts.push_back(std::string("bc(*auto,exilev,") + levels[i] + ");");
        cases.push_back({scripts.back().c_str(), BC + AUTO + u8(21) + u8(i + 1), {}});
    }
    // The name operation's words, each with its own code after the sub-command's code 1.
    cases.push_back({"bc(*auto,name,print);", BC + AUTO + u8(1) + u8(0) + u8(0xFF), {}});
    // Unlike name and comment, subnames says which extra name is meant, so a 16-bit index stands
    // between its code and the 0xFF of print. "long" is the second key of the list "short,long,",
    // hence 1.
    cases.push_back({"bc(*auto,subnames,long,print);", BC + AUTO + u8(1) + u8(1) + u16(1) + u8(0xFF), {}});
    cases.push_back({"bc(*auto,icon,=,3);", BC + AUTO + u8(1) + u8(2) + u8(20) + blk(lit(3)), {}});
    cases.push_back({"bc(*auto,comment,print);", BC + AUTO + u8(1) + u8(3) + u8(0xFF), {}});
    runcases(cases);
}

TEST_F(BATTLERSUBS, RecordsFromTheBattlerParsers)
{
    const std::string sub = "EVbcコマンド：サブコマンド「";
    // Both lists of recover begin with a count that is written even when it is 0, so the fields
    // behind them keep their place. In the first case hp:50 becomes count 1 and the 32-bit amount
    // 50, and sleep becomes count 1, index 1 and the default value 1. The drops of dropit are
    // separated by semicolons: Potion:2(60) is index 1, then 2 and 60, while Herb(6) leaves its
    // amount out and gets 1.
    runcases({
        {"bc(*auto,recover,3,(hp:50),(sleep));",
         BC + AUTO + u8(10) + u8(3) + u16(1) + u32(50) + u16(1) + u16(1) + u16(1), {}},
        {"bc(*auto,recover,-1,,);", BC + AUTO + u8(10) + s8(-1) + u16(0) + u16(0), {}},
        {"bc(*auto,recover,,,);", BC + AUTO + u8(10) + u8(0) + u16(0) + u16(0), {}},
        {"bc(*auto,dropit,+=,(Potion:2(60);Herb(6)));",
         BC + AUTO + u8(15) + u8(21) + u16(2) + u16(1) + u16(2) + u16(60) + u16(0) + u16(1) + u16(6), {}},
        {"bc(*auto,dropit,==,);", BC + AUTO + u8(15) + u8(0) + u16(0),
         {sub + "dropit」：サブコマンド「dropit」演算子は=と+=のみ指定できます。"}},
        // Unlike bchind's, an empty operator of the drops is an unknown word.
        {"bc(*auto,dropit,,);", BC + AUTO + u8(15) + u8(0xFF) + u16(0),
         {sub + "dropit」：サブコマンド「dropit」：演算モード「」は定義されていません。",
          sub + "dropit」：サブコマンド「dropit」演算子は=と+=のみ指定できます。"}},
    });
}

TEST_F(BATTLERSUBS, NamesPicturesAndAnimations)
{
    // Three words share the sub-command code 19 and are told apart by the byte behind it: waitstan
    // 1, setdown 4, blink 6. The effect name in setdown is wrapped as an expression literal, so
    // fade is a block holding 1, where downefc writes the same name as a plain 16-bit index.
    runcases({
        // The name operation writes its own code byte after the sub-command's.
        {"bc(*auto,icon,=,3);", BC + AUTO + u8(1) + u8(2) + u8(20) + blk(lit(3)), {}},
        {"bc(*auto,name,print);", BC + AUTO + u8(1) + u8(0) + u8(0xFF), {}},
        {"bc(*auto,picset,fch,org:walk,);", BC + AUTO + u8(8) + u16(20) + u8(0) + u16(1) + u8(0) + u8(0xFF), {}},
        {"bc(*auto,waitstan);", BC + AUTO + u8(19) + u8(1), {}},
        {"bc(*auto,blink,2);", BC + AUTO + u8(19) + u8(6) + u16(2), {}},
        {"bc(*auto,setdown,fade,0);", BC + AUTO + u8(19) + u8(4) + blk(lit(1)) + u8(0), {}},
    });
}

TEST_F(BATTLERSUBS, AttackEffect)
{
    // The effect part exactly as the effect specification parser fills and writes it; an empty
    // byte before it is 0.
    const struct {
        const char *number;
        uint8_t value;
        const char *spec;
    } rows[] = {{"2", 2, "(((hp:10),1,2,3,4,5,6),(mp:5),1,,,,1,,,,,,)"}, {"2", 2, "(,,,,,,1,,,,,,)"}, {"", 0, "(,,,,,,1,,,,,,)"}};
    // Three rows cover a full specification, one that is nearly empty, and that same one with the
    // number in front left out, which must change the single byte before the effect and nothing
    // behind it.
    for (const auto &row : rows) {
        const char *spec = row.spec;
        capture.clear();
        std::string script = std::string("bc(*auto,attack,") + row.number + "," + spec + ");";
        SKOUKA0 effect;
        // The same text goes straight through the effect parser and its writer to get the expected
        // bytes. The test thus holds the sub-command to handing the text on whole and putting the
        // number byte in front. A change of the effect layout alters both sides alike and has to
        // be caught by other tests.
        parseeffectspec(effect, spec, "x");
        SBUFFER expected;
        effect.write(expected);
        BSCASE c{script.c_str(), BC + AUTO + u8(11) + u8(row.value) + bytesof(expected), {}};
        capture.clear();
        runcases({c});
    }
}

TEST_F(BATTLERSUBS, SkillUseEntryWithItsLevel)
{
    // The entry is the 44 bytes of the skill-use record; the level sits at 40.
    for (const char *script : {"bc(*auto,skill,get,(Ice(pri=2),5));", "bc(*auto,skill,get,Ice(pri=2));"}) {
        capture.clear();
        SBUFFER code = ev(script);
        EXPECT_TRUE(capture.reports.empty()) << script << ::testing::PrintToString(capture.texts());
        // The length is 2 for the id, 1 for the selector, 1 for the sub-command, 1 for the mode
        // and 44 for the entry, 49 in all. It must be an ASSERT, because the record is read from
        // offset 5 next and a shorter buffer would be read past its end.
        ASSERT_EQ(code.len(), 2u + 1 + 1 + 1 + 44) << script;
        SSKILLUSE entry;
        entry.get(code.data() + 5);
        EXPECT_EQ(entry.skill, 1) << script;
        EXPECT_EQ(entry.priority1, 2) << script;
        // The digit 5 occurs in the scripts just as the level, so finding it tells the two forms
        // apart. Another 5 in the second script, say as its priority, would make the test expect a
        // level that is not there.
        EXPECT_EQ(entry.level, std::strchr(script, '5') ? 5 : 0) << script;
        // The parser is given a char pointer that is not const, so the text is held in a string
        // with a buffer of its own and not passed as a literal.
        std::string text("Ice(pri=2),5");
        char *cursor = text.data();
        SSKILLUSE expected;
        parseskillusewithvalue(expected, cursor, "x");
        // The expected entry is parsed from the text with its level in both rounds. For the script
        // without one the level is set back to 0, so the comparison of the whole records below
        // still covers the remaining fields.
        if (!std::strchr(script, '5'))
            expected.level = 0;
        EXPECT_TRUE(entry == expected) << script;
        std::string why;
        EXPECT_TRUE(walkevent(code, &why)) << why;
    }
}

} // namespace
