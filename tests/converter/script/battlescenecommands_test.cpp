// Battle-scene commands 100 to 112: golden bytes and the reports of bad words.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "battlercmdfixture.h"

namespace {

using BATTLECMDS = BATTLERTEST;

// The count of beffect says how many selectors belong to the loop, and one more follows them
// outside the count. With count 2, *auto and *self,alv are counted and *target is the one after.
// With -3 the count becomes 0 and *auto itself is taken as that last selector.
TEST_F(BATTLECMDS, SelectionAndEffects)
{
    // When the operands run out, the closing selector is still written, in its described form with
    // -2,0,0, no reference and number 0, then a condition of 0. The three bytes behind it are the
    // defaults that empty fields give as well: no target flags, 1 and 0.
    runcases({
        {"bcmslc(2,-1);", u16(101) + u8(2) + s8(-1), {}},
        {"bc(*self,,exis);", u16(102) + s8(-3) + u8(0) + u8(0), {}},
        // Two selectors in the loop, then the one after it.
        {"beffect(Spark,2,*auto,*self,alv,*target,,al1|slf,3,4);",
         u16(103) + u8(0) + u16(1) + u16(2) + s8(-2) + s8(-3) + u8(2) + s8(-6) + u8(0) + u8(1 | 64) + u8(3) + u8(4), {}},
        {"beffect(*gold,0,*auto,,,);", u16(103) + u8(1) + u16(3) + u16(0) + s8(-2) + u8(0) + u8(1) + u8(0), {}},
        // A count beyond the operands stops at their end; the count says what was written.
        {"beffect(Boom,30000,*auto);", u16(103) + u8(0) + u16(0) + u16(1) + s8(-2) + s8(-1) + s8(-2) + u8(0) + u8(0) +
                                          u16(-1) + u16(-1) + u8(0) + u16(0) + u8(0) + u8(0) + u8(1) + u8(0),
         {"EVbeffectコマンドのデータが不足しています。"}},
        {"beffect(Boom,-3,*auto,,,);", u16(103) + u8(0) + u16(0) + u16(0) + s8(-2) + u8(0) + u8(1) + u8(0), {}},
        {"beffect(Fizz,0,*auto,rd3,,);", u16(103) + u8(0) + u16(-1) + u16(0) + s8(-2) + u8(32) + u8(1) + u8(0),
         {"EVbeffectコマンド：キー「Fizz」が見つかりません。"}},
    });
}

TEST_F(BATTLECMDS, FieldsConditionsAndOutcome)
{
    // Field and condition lists are a count and bare indexes, and special words such as *def count
    // as one entry with a negative value. In btchdmg the group "bad" unfolds in place, so
    // (bad,sleep) gives three entries, 0, 2 and 1, in the order written and not sorted.
    runcases({
        {"btfield(*def);", u16(104) + u16(1) + u16(-5), {}},
        {"btfield(*selected);", u16(104) + u16(1) + u16(-3), {}},
        {"btfield((plain,sea));", u16(104) + u16(2) + u16(0) + u16(2), {}},
        {"frontefc(cave);", u16(105) + u16(1) + u16(1), {}},
        {"frontefc();", u16(105) + u16(0), {}},
        {"btchdmg(=,(bad,sleep));", u16(106) + u8(20) + u16(3) + u16(0) + u16(2) + u16(1), {}},
        {"btchdmg(+=,);", u16(106) + u8(21) + u16(0), {}},
        {"btover(won);", u16(107) + u16(1), {}},
        {"btover(lost);", u16(107) + u16(2), {}},
        {"btover(escaped);", u16(107) + u16(3), {}},
        {"btover(def);", u16(107) + u16(-1), {}},
        {"btover(7);", u16(107) + u16(7), {}},
        {"btover();", u16(107) + u16(0), {}},
        // Empty integer fields take their defaults.
        {"bcmslc(,);", u16(101) + u8(0) + u8(0), {}},
        {"beffect(Spark,,*auto,,,);", u16(103) + u8(0) + u16(1) + u16(0) + s8(-2) + u8(0) + u8(1) + u8(0), {}},
        {"btwaitdown;", u16(109), {}},
        {"btfstevs;", u16(111), {}},
    });
}

TEST_F(BATTLECMDS, TextsAndWarps)
{
    // The names of bttopdsp are counted and then written one after another without their kind. In
    // btres an empty result and an unknown one both write 0xFF, and just the unknown one is
    // reported.
    runcases({
        // Main name, extra names by kind, icon: written as the name record writes itself.
        {"bttopdsp(Top,(long=x),moon);", u16(108) + u16(2) + BYTES{'T', 'o', 'p', 0, 'x', 0} + u16(1), {}},
        {"bttopdsp(Top,,);", u16(108) + u16(1) + BYTES{'T', 'o', 'p', 0} + u16(-1), {}},
        {"btres(Won!,win);", u16(110) + BYTES{'W', 'o', 'n', '!', 0} + u8(1), {}},
        {"btres(Bye,escape);", u16(110) + BYTES{'B', 'y', 'e', 0} + u8(3), {}},
        {"btres(Done,end);", u16(110) + BYTES{'D', 'o', 'n', 'e', 0} + u8(4), {}},
        {"btres(Hm,);", u16(110) + BYTES{'H', 'm', 0} + u8(0xFF), {}},
        {"btres(Hm,draw);", u16(110) + BYTES{'H', 'm', 0} + u8(0xFF), {"EVbtresコマンド：キー「draw」は定義されていません。"}},
        {"exiwarp(1,*all);", u16(112) + blk(lit(1)) + u16(-6), {}},
        {"exiwarp(1,guard);", u16(112) + blk(lit(1)) + u16(1), {}},
        {"exiwarp(1,);", u16(112) + blk(lit(1)) + u16(-1), {"EVexiwarpコマンドキャラフラグの指定がされていません。"}},
    });
}

TEST_F(BATTLECMDS, EveryWordOfTheTargetAndResultLists)
{
    // A deque again, so that the pointers taken by the cases stay valid while the list grows.
    std::deque<std::string> scripts;
    std::vector<BSCASE> cases;
    // Target flag words of beffect, bit n for the n-th word.
    const char *const targets[] = {"al1", "al2", "al3", "rd1", "rd2", "rd3", "slf", "cnc"};
    // Eight words fill the one-byte field completely: cnc is bit 7, value 128. A ninth word would
    // need a wider field.
    for (int i = 0; i < 8; i++) {
        scripts.push_back(std::string("beffect(Spark,0,*auto,") + targets[i] + ",,);");
        cases.push_back({scripts.back().c_str(),
                         u16(103) + u8(0) + u16(1) + u16(0) + s8(-2) + u8(1 << i) + u8(1) + u8(0), {}});
    }
    const char *const results[] = {"win", "lose", "escape", "end"};
    for (int i = 0; i < 4; i++) {
        scripts.push_back(std::string("btres(R,") + results[i] + ");");
        cases.push_back({scripts.back().c_str(), u16(110) + BYTES{'R', 0} + u8(i + 1), {}});
    }
    runcases(cases);
}

// The selector count of beffect is 16 bits: 256 selectors and more keep their high byte.
TEST_F(BATTLECMDS, ManySelectorsKeepTheirWholeCount)
{
    std::deque<std::string> scripts;
    std::vector<BSCASE> cases;
    // 255 is the largest count that fits in one byte. Cut down to a byte, 256 would become 0 and
    // 300 would become 44, and the walk would then take the remaining selectors for other fields.
    for (int n : {255, 256, 300}) {
        std::string script = "beffect(Spark," + std::to_string(n);
        BYTES code = u16(103) + u8(0) + u16(1) + u16(uint16_t(n));
        for (int i = 0; i < n; i++) {
            script += ",*auto";
            code = code + s8(-2);
        }
        // The selector after the loop is *self, -3, and not one more *auto, so a loop that takes
        // one selector too many or too few shows in the bytes.
        scripts.push_back(script + ",*self,,,,);");
        cases.push_back({scripts.back().c_str(), code + s8(-3) + u8(0) + u8(0) + u8(1) + u8(0), {}});
    }
    runcases(cases);
}

} // namespace
