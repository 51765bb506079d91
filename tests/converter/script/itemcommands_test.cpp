// Battle, item, collection, shop, party and member-dialog commands: golden bytes of every edge
// case with the reports each script gives, the usage marks, and one event file that uses every
// command of these families.
#include <gtest/gtest.h>

#include <algorithm>

#include "../cvfixture.h"
#include "cmdfixture.h"
#include "converter/script/eventfile.h"
#include "converter/script/expr.h"

namespace {

// The expression block of a text, as the expression compiler writes it.
BYTES exb(const char *text)
{
    // An expected block comes from the same compileexpr() that the commands rely on, so these
    // cases pin where an expression lands in the command, not how the expression itself is
    // encoded. The tables call this while GoogleTest collects its parameters, before any fixture
    // is set up, so the text must not need names that a fixture defines; the rows pass plain
    // numbers.
    SBUFFER out;
    compileexpr(out, text, nullptr, nullptr, "X");
    return blk(bytesof(out));
}

// The 60 fixed bytes of the battle parameters, spelled out field by field.
struct BLOCK60 {
    // Negative values are markers, zero and up are group indexes. -5 is what battle() writes when
    // no group is named, and "*def" brings it back. The cases below also use -8 for an expression
    // and -9 for a weighted table.
    int16_t group = -5;
    // These are 20 bytes, mostly -3 in the width of the field (0xFD, 0xFFFD) where nothing was
    // given. A "fade=" option replaces single fields and leaves the others at these values, as the
    // Fade case shows.
    BYTES transition = u8(0xFD) + u8(0) + u8(0) + u8(0) + u32(uint32_t(-3)) + u16(0xFFFD) + u8(0xFD) + u8(0) + u16(0) +
                       u16(0xFFFD) + u32(0);
    // -10 is what the word "def" gives in "mfade", for the depth and for the colour alike. An
    // empty part gives -5 instead, so the two must not be merged.
    int16_t fadevalue = -10;
    int32_t fadecolour = -10;
    // -2 stands for an option that was not given. An unknown word is written as -1, which keeps
    // the two apart in the bytes.
    int16_t downefc = -2;

    BYTES bytes() const
    {
        // The sum must stay 60: group and padding 4, transition 20, three copies of this 8-byte
        // record 24, then fade value, colour and downefc with their padding 12.
        // BattleFlagsStartFromTheInitialFlags counts on that length for its offset.
        BYTES m = u16(0xFFFB) + u16(0) + u32(2);
        return u16(uint16_t(group)) + u16(0) + transition + m + m + m + u16(uint16_t(fadevalue)) + u16(0) +
               u32(uint32_t(fadecolour)) + u16(uint16_t(downefc)) + u16(0);
    }
};

// Holds every part of a battle command with the value that a plain "battle();" gives it. A case
// changes the parts its options touch, so an option that disturbs a neighbouring part makes the
// comparison fail.
struct BATTLE {
    BLOCK60 block;
    // Each id list is a 16-bit count followed by 16-bit ids, so a list holding just the -5 marker
    // takes 4 bytes and an empty one takes 2. The flags start with a count too, but their values
    // are 32 bits wide.
    BYTES back = ids({-5}), front = ids({-5}), conds = ids({}), flags = u16(0);
    // 1 when the given conditions are added to the ones in force, as with "+Poison", and also when
    // "chdmg" is absent or "*def". A list without the plus sign writes 0.
    uint8_t keep = 1;
    // Stays without a single byte, not even a count, unless the group is -9. Then it holds a count
    // and one pair of group index and weight for each entry.
    BYTES table;
    // These three blocks are written in every command, empty or not, so a block is known by its
    // position alone.
    BYTES groupexpr = EMPTYBLOCK, backexpr = EMPTYBLOCK, frontexpr = EMPTYBLOCK;
    // Inside the struct the member hides the function of the same name, so the "::" is needed to
    // reach the function. The three records are for bgm, winbgm and losebgm, in that order.
    BYTES music = BYTES(::music(-5, 5)) + ::music(-5, 5) + ::music(-5, 5);
    BYTES stm = exb("-1");

    BYTES bytes() const
    {
        // The order here is the order of the format. Apart from the group table, each part is
        // present in every command, and each list and block carries its own size, which is how the
        // parts after it are found.
        return u16(25) + block.bytes() + back + front + conds + flags + u8(keep) + table + groupexpr + backexpr +
               frontexpr + music + stm;
    }
};

// Takes the change as a lambda over a fresh set of defaults, so cases cannot affect each other and
// each one states just its difference from "battle();".
template <typename F> BYTES battle(F change)
{
    BATTLE b;
    change(b);
    return b.bytes();
}

// The dialog that zukan writes when it is given no options; just the title varies. The last of the
// three blocks is the one "mode=" fills, and the 0xFFFF before the single byte is the place of
// "initid".
BYTES defaultdialog(const char *title)
{
    return str(title) + u16(64) + u16(48) + u16(0) + u16(0) + u16(0) + u16(0) + u16(32) + u16(32) + u32(64) + u32(0) +
           u16(0xFFFF) + u8(1) + EMPTYBLOCK + EMPTYBLOCK + EMPTYBLOCK;
}

std::vector<CMDCASE> battlecases()
{
    // A row is the name, the script, the expected bytes and the expected reports. In the short
    // rows, "dg=" with an empty value writes flag 0 as -1, and "btm=ie|ns" writes two flags, 0 and
    // then 4 + 64 = 68. An unknown option such as "foo" is reported and skipped, and the options
    // after it still take effect.
    return {
        {"Defaults", "battle();", battle([](BATTLE &) {}), {}},
        {"EmptyBrackets", "battle(());", battle([](BATTLE &) {}), {}},
        {"GroupTable", "battle((enegr=(G1:2,G2:1)));", battle([](BATTLE &b) {
             // "G1:2,G2:1" becomes the count 2 and the pairs (0,2) and (1,1), index first and
             // weight second. The group field itself then says just that a table follows.
             b.block.group = -9;
             b.table = u16(2) + u16(0) + u16(2) + u16(1) + u16(1);
         }),
         {}},
        {"GroupName", "battle((enegr=G2));", battle([](BATTLE &b) { b.block.group = 1; }), {}},
        {"GroupSpecial", "battle((enegr=*selected));", battle([](BATTLE &b) { b.block.group = -3; }), {}},
        {"GroupDefault", "battle((enegr=G1, enegr=*def));", battle([](BATTLE &) {}), {}},
        {"LaterGroupKeepsEarlierExpression", "battle((enegr=*3, enegr=G1));", battle([](BATTLE &b) {
             // A later plain name replaces the group number but does not clear the expression
             // block, so the 3 is still written although the group is now 0.
             b.block.group = 0;
             b.groupexpr = exb("3");
         }),
         {}},
        {"LaterExpressionReplaces", "battle((enegr=*3, enegr=*4));", battle([](BATTLE &b) {
             // The group field holds the -8 marker and the value sits in the group's own block. A
             // second expression overwrites that block, so nothing of the 3 is left.
             b.block.group = -8;
             b.groupexpr = exb("4");
         }),
         {}},
        {"FrontExpressionInThirdBlock", "battle((back=*1, front=*2));", battle([](BATTLE &b) {
             // Layers mark an expression with a list holding -8. The block of the group stays
             // empty here, which puts the back expression in the second block and the front
             // expression in the third.
             b.back = ids({-8});
             b.front = ids({-8});
             b.backexpr = exb("1");
             b.frontexpr = exb("2");
         }),
         {}},
        {"FrontExpressionAlone", "battle((front=*2));", battle([](BATTLE &b) {
             // Without a back expression the front one does not move up: the second block stays
             // empty and the 2 is still found in the third.
             b.front = ids({-8});
             b.frontexpr = exb("2");
         }),
         {}},
        {"LayerNames", "battle((back=(Plain,Cave), front=*def));", battle([](BATTLE &b) { b.back = ids({0, 1}); }), {}},
        {"ChdmgPlus", "battle((chdmg=+Poison));", battle([](BATTLE &b) { b.conds = ids({0}); }), {}},
        {"ChdmgReplaces", "battle((chdmg=bad));", battle([](BATTLE &b) {
             // "bad" names a set of conditions and is expanded to its members 0 and 1 in the list.
             // With no plus sign before it, the list replaces the current conditions.
             b.conds = ids({0, 1});
             b.keep = 0;
         }),
         {}},
        {"ChdmgDef", "battle((chdmg=*def));", battle([](BATTLE &) {}), {}},
        {"DgEmpty", "battle((dg=));", battle([](BATTLE &b) { b.flags = u16(1) + u32(0xFFFFFFFF); }), {}},
        {"Btm", "battle((btm=ie|ns));", battle([](BATTLE &b) { b.flags = u16(2) + u32(0) + u32(68); }), {}},
        {"Mfade", "battle((mfade=FF0000:def));", battle([](BATTLE &b) { b.block.fadecolour = 0xFF; }), {}},
        {"MfadeEmptyParts", "battle((mfade=:));", battle([](BATTLE &b) {
             // The colon separates two empty parts, and each is written as -5. That differs from
             // "def", which would write -10, and from leaving the option out.
             b.block.fadecolour = -5;
             b.block.fadevalue = -5;
         }),
         {}},
        {"MfadeNumber", "battle((mfade=def:12));", battle([](BATTLE &b) { b.block.fadevalue = 12; }), {}},
        {"Downefc", "battle((downefc=fade));", battle([](BATTLE &b) { b.block.downefc = 1; }), {}},
        {"DownefcUnknown", "battle((downefc=boom));", battle([](BATTLE &b) { b.block.downefc = -1; }),
         {{"EVbattleコマンドt_info/downefc.txt：キー「boom」が見つかりません。"}}},
        {"Music", "battle((bgm=Battle:def, winbgm=*win, losebgm=*silent:3));", battle([](BATTLE &b) {
             // "Battle" is index 1 and "def" is mode 5. The special names are negative, -12 for
             // "*win" and -1 for "*silent", and "*win" with no mode after it gets mode 2 rather
             // than the 5 of an absent option.
             b.music = music(1, 5) + music(-12, 2) + music(-1, 3);
         }),
         {}},
        {"Stm", "battle((stm=5));", battle([](BATTLE &b) { b.stm = exb("5"); }), {}},
        {"Fade", "battle((fade=(type=zoom,wait=3)));", battle([](BATTLE &b) {
             // "type=zoom" changes the first byte to 2 and "wait=3" changes the second to last
             // 16-bit field. The -3 markers between them show that the other fields are still not
             // given.
             b.block.transition = u8(2) + u8(0) + u8(0) + u8(0) + u32(uint32_t(-3)) + u16(0xFFFD) + u8(0xFD) + u8(0) +
                                  u16(0) + u16(3) + u32(0);
         }),
         {}},
        {"UnknownOption", "battle((foo=1, dg=2));", battle([](BATTLE &b) { b.flags = u16(1) + u32(2); }),
         {{"EVbattleコマンド：キー「foo」は定義されていません。"}}},
    };
}

// Each battle-mode word sets its own bit of battle flag 1, bit n for the n-th word.
std::vector<CMDCASE> battlemodecases()
{
    // The order matters: a word's position is its bit number, so sorting or inserting here would
    // make the expected masks wrong.
    const char *const words[] = {"iw", "if", "ie", "ne", "ae", "np", "ns"};
    std::vector<CMDCASE> cases;
    for (uint32_t i = 0; i < 7; i++) {
        // Setting flag 1 forces flag 0 to be written as well, hence the count 2 and the leading 0.
        // For "ns", i is 6 and the mask is 64.
        BYTES code = battle([i](BATTLE &b) { b.flags = u16(2) + u32(0) + u32(1u << i); });
        // The name and script are put together at run time, so they go through keep(), while the
        // literal rows of the other tables need no such step.
        cases.push_back({keep("BtmWord" + std::to_string(i)), keep(std::string("battle((btm=") + words[i] + "));"), code, {}});
    }
    return cases;
}

// The detail kinds of memslcbox and the mode words of the selection dialog, every row.
std::vector<CMDCASE> dialogwordcases()
{
    std::vector<CMDCASE> all;
    // wordcases() puts each word of the rows in place of the "@" in the pattern. The prefix keeps
    // the generated names apart, since the groups all end up in one instantiation and GoogleTest
    // needs unique names there.
    auto add = [&all](const char *prefix, const char *pattern, const std::vector<WORDROW> &rows) {
        for (CMDCASE &c : wordcases(prefix, pattern, rows))
            all.push_back(c);
    };
    auto box = [](int kind) { return u16(50) + u8(0) + u16(kind) + str("") + u16(0xFFFF) + u16(0xFFFF) + u8(0); };
    // The empty word is the plain box, kind 0. Kinds 1 to 3 (equip, job, names) are missing here
    // because they take one more name after them, which changes the layout; membercases() has
    // them.
    add("MemslcboxKind", "memslcbox(party:@, , , , );",
        {{"", box(0)}, {"autlvup", box(4)}, {"autbtl", box(5)}, {"exp", box(6)}});
    // The scope goes into the byte after the command code, 0 for "party" and 1 for "all", and the
    // rest of the command is the same.
    add("MemslcboxScope", "memslcbox(@, , , , );",
        {{"party", box(0)}, {"all", u16(50) + u8(1) + u16(0) + str("") + u16(0xFFFF) + u16(0xFFFF) + u8(0)}});
    BYTES dialog = defaultdialog("T");
    // Cuts off the last empty block, which is 4 bytes long, so that the mode block can take its
    // place. If the dialog ever gets a field after the mode, this cut no longer hits the right
    // bytes.
    dialog.resize(dialog.size() - 4);
    auto mode = [&dialog](int mask) { return u16(44) + u16(7) + u16(0xFFFC) + dialog + blk(lit(mask)); };
    // Each word has its own bit, from 1 for "only" up to 16 for "nosound", and the mask is written
    // as a literal expression, not as a plain number.
    add("DialogMode", "zukan(it, T, (mode=@));",
        {{"only", mode(1)}, {"slcable", mode(2)}, {"dspall", mode(4)}, {"dspunk", mode(8)}, {"nosound", mode(16)}});
    // Every special name stays a group name, not an expression behind its "*".
    auto group = [](int16_t g) { return battle([g](BATTLE &b) { b.block.group = g; }); };
    // The numbers skip -5 because that is the default group, which "*def" gives. Were a special
    // name taken for an expression, the group would be -8 and the first block would not be empty.
    add("BattleGroupSpecial", "battle((enegr=@));",
        {{"*none", group(-1)}, {"*nochange", group(-2)}, {"*selected", group(-3)}, {"*reset", group(-4)},
         {"*field", group(-6)}, {"*nowval", group(-7)}});
    // Options given with an empty value take the option's default, not the dialog's.
    all.push_back({"DialogEmptyOptionValues",
                   "zukan(it, T, (x=, y=, rows=, cols=, minrows=, mincols=, maxcolw=, mincolw=, commaxc=, comminw=, "
                   "initid=, dspdetail=));",
                   u16(44) + u16(7) + u16(0xFFFC) + str("T") + u16(0xFFFF) + u16(0xFFFF) + u16(0) + u16(0) + u16(0) +
                       u16(0) + u16(0) + u16(0) + u32(0) + u32(0) + u16(0xFFFF) + u8(0) + EMPTYBLOCK + EMPTYBLOCK +
                       EMPTYBLOCK,
                   {}});
    // "def" is not the same as leaving an option out: the last 32-bit value is 64 here but 0 in
    // defaultdialog(). An empty value is a third case and gives 0 for all four of these options.
    all.push_back({"DialogDefWords", "zukan(it, T, (maxcolw=def, mincolw=def, commaxc=def, comminw=def));",
                   u16(44) + u16(7) + u16(0xFFFC) + str("T") + u16(64) + u16(48) + u16(0) + u16(0) + u16(0) + u16(0) +
                       u16(32) + u16(32) + u32(64) + u32(64) + u16(0xFFFF) + u8(1) + EMPTYBLOCK + EMPTYBLOCK + EMPTYBLOCK,
                   {}});
    return all;
}

// After the code 43 comes a mode byte, and for "get", "lost", "check", "print" and "change" an
// option byte and the item ids, Herb 0 and Potion 1. Options add up, so "eq|bank" is 5. The count
// "full" is 0xFFFF, and an empty count is 0.
std::vector<CMDCASE> itemcases()
{
    // In UnknownModeEndsEvent the code stops right after the 43 of the bad command: "end", "goto"
    // and "label" leave no bytes. An unknown zukan type is milder, as both the type and the entry
    // become 0xFFFF, "Bob" causes no second report and the rest is still written. A missing "sell"
    // rate is reported and taken as 100, while an empty "buy" rate becomes 100 without a report.
    return {
        {"GetOptions", "item(get:eq|bank, Herb, 3);", u16(43) + u8(0) + u8(5) + u16(0) + u16(3), {}},
        {"GetFull", "item(get, Potion, full);", u16(43) + u8(0) + u8(0) + u16(1) + u16(0xFFFF), {}},
        {"LostAndCheck", "item(lost:alpt, *none, ); item(check:aleq, Herb, 1);",
         u16(43) + u8(1) + u8(8) + u16(0xFFFF) + u16(0) + u16(43) + u8(2) + u8(2) + u16(0) + u16(1), {}},
        {"Print", "item(print, Potion);", u16(43) + u8(3) + u8(0) + u16(1), {}},
        {"Change", "item(change:alpt, Herb, Potion, 2);", u16(43) + u8(4) + u8(8) + u16(0) + u16(1) + u16(2), {}},
        {"SellDefault", "item(sell);", u16(43) + u8(10) + u16(100), {{"EVitemコマンドのデータが不足しています。"}}},
        {"SellRate", "item(sell, 80);", u16(43) + u8(10) + u16(80), {}},
        {"Mix", "item(mixotherpt, Reserve); item(mixableotherpt, *selected);",
         u16(43) + u8(8) + u16(1) + u16(43) + u8(9) + u16(0xFFFD), {}},
        {"ModesWithoutData", "item(clear); item(reset); item(clearbk); item(use); item(slc); item(slc2); item(slc3); "
                             "item(bankput); item(bankputonly); item(bankget); item(bankgetonly); item(bankwatch);",
         u16(43) + u8(5) + u16(43) + u8(6) + u16(43) + u8(7) + u16(43) + u8(11) + u16(43) + u8(12) + u16(43) + u8(13) +
             u16(43) + u8(14) + u16(43) + u8(15) + u16(43) + u8(16) + u16(43) + u8(17) + u16(43) + u8(18) + u16(43) +
             u8(19),
         {}},
        {"UnknownModeEndsEvent", "true; item(bogus, Herb); end; goto(1); label(1);", u16(8) + u8(1) + u16(43),
         {{"EVitemコマンド：モード「bogus」は定義されていません。"}}},
        {"ZukanDialogDefaults", "zukan(it);", u16(44) + u16(7) + u16(0xFFFC) + defaultdialog(""),
         {{"EVzukanコマンドのデータが不足しています。"}}},
        {"ZukanSelect", "zukan(it:*select, Items, );", u16(44) + u16(7) + u16(0xFFFC) + defaultdialog("Items"), {}},
        {"ZukanClear", "zukan(it:*clear);", u16(44) + u16(7) + u16(0xFFFA), {}},
        {"ZukanAll", "zukan(it:*all, =, (Herb,Potion));", u16(44) + u16(7) + u16(0xFFF9) + u8(20) + ids({0, 1}), {}},
        {"ZukanEntry", "zukan(mem:Bob, =, 1);", u16(44) + u16(3) + u16(1) + u8(20) + u8(1), {}},
        {"ZukanSpecials", "zukan(ene:*slcbcheneid, ==, ); zukan(ene:*slcselected, ==, 2);",
         u16(44) + u16(5) + u16(0xFFF8) + u8(0) + u8(0) + u16(44) + u16(5) + u16(0xFFF7) + u8(0) + u8(2), {}},
        // Data type 0 (the data types themselves) is a type like any other.
        {"ZukanDataTypeZero", "zukan(dtp:mem, =, 1); zukan(dtp:*all, =, (mem,ene));",
         u16(44) + u16(0) + u16(3) + u8(20) + u8(1) + u16(44) + u16(0) + u16(0xFFF9) + u8(20) + ids({3, 5}), {}},
        {"ZukanDataTypeZeroDialog", "zukan(dtp:*select, T, (initid=mem));",
         u16(44) + u16(0) + u16(0xFFFC) + str("T") + u16(64) + u16(48) + u16(0) + u16(0) + u16(0) + u16(0) + u16(32) +
             u16(32) + u32(64) + u32(0) + u16(3) + u8(1) + EMPTYBLOCK + EMPTYBLOCK + EMPTYBLOCK,
         {}},
        {"ZukanUnknownType", "zukan(xx:Bob, =, 1);", u16(44) + u16(0xFFFF) + u16(0xFFFF) + u8(20) + u8(1),
         {{"EVzukanコマンド：キー「xx」が見つかりません。"}}},
        {"BuyOnly", "buy(Smith, only);", u16(45) + u16(1) + u16(0xFFFF), {}},
        {"BuyDefaultRate", "buy(Inn, );", u16(45) + u16(0) + u16(100), {}},
        {"Enparty", "enparty(=, Reserve);", u16(47) + u8(20) + u16(1), {}},
    };
}

// Code 46 and party 0, which is "Main". Cases for another party, such as "*selected", spell out
// these four bytes themselves.
BYTES party(const BYTES &rest) { return u16(46) + u16(0) + rest; }

// Bad input is reported but mostly still written: "fly" becomes mode 0xFF with its member, "xx"
// keeps its place in the list as -1, and the "=" after "count" is written as operator 20. A count
// without an operator writes 0xFF and no value, which differs from an empty value, written as 0.
std::vector<CMDCASE> partycases()
{
    // The text commands share mode 13 and tell the target by the next byte: 0 name, 1 subnames, 2
    // icon, 3 comment. Where an operator would stand, 0xFF means print and 0xFE input. In
    // CommentInput "maxlen=-5" comes out as 24, and the unknown "other=3" leaves neither bytes nor
    // a report. In ResizeShortGroup the missing fourth number is filled with 0.
    std::vector<CMDCASE> cases = {
        {"Off", "party(Main, off, Bob);", party(u8(0) + u16(1)), {}},
        {"OnHard", "party(Main, on, hard, Bob);", party(u8(1) + u8(1) + u16(1)), {}},
        {"CheckHeads", "party(Main, check, Alice); party(Main, headis, Bob); party(Main, headset, Carol);",
         party(u8(2) + u16(0)) + party(u8(8) + u16(1)) + party(u8(9) + u16(2)), {}},
        {"ChangeSecondEmpty", "party(Main, change, , Alice, );", party(u8(3) + u8(0) + u16(0) + u16(0xFFFF)), {}},
        {"AllByPosition", "party(Main, all, (Alice,xx,Carol), 1);", party(u8(4) + ids({0, -1, 2}) + u8(1)),
         {{"EVpartyコマンド：サブコマンド「all」：キー「xx」が見つかりません。"}}},
        {"CountWithoutOperator", "party(Main, count, );", party(u8(5) + u8(0xFF)), {}},
        {"AllEmptyNumber", "party(Main, all, (Alice), );", party(u8(4) + ids({0}) + u8(0)), {}},
        {"CountEmptyValue", "party(Main, count, ==, );", party(u8(5) + u8(0) + u16(0)), {}},
        {"CountMax", "party(Main, alvcount, >=, max); party(Main, mxcount, <, 3);",
         party(u8(6) + u8(4) + u16(0xFFFF)) + party(u8(7) + u8(3) + u16(3)), {}},
        {"CountAssignment", "party(Main, count, =, 2);", party(u8(5) + u8(20) + u16(2)),
         {{"EVpartyコマンド：サブコマンド「count」代入系操作はできません。"}}},
        {"ResizeTwoGroups", "party(Main, resize, ((1,2,3,4),(5,6,7,8)));",
         party(u8(11) + u16(2) + u16(1) + u16(2) + u16(3) + u16(4) + u16(0xFFFF) + u16(5) + u16(6) + u16(7) + u16(8) +
               u16(0xFFFF)),
         {}},
        {"ResizeShortGroup", "party(Main, resize, ((1,2,3)));",
         party(u8(11) + u16(1) + u16(1) + u16(2) + u16(3) + u16(0) + u16(0xFFFF)),
         {{"EVpartyコマンド：サブコマンド「resize」：セル指定のデータが不足しています。"}}},
        {"NoData", "party(Main, headinc); party(Main, resetpos); party(Main, iszenmetsu); party(Main, stcd);",
         party(u8(10)) + party(u8(12)) + party(u8(15)) + party(u8(19)), {}},
        {"NameLiteral", "party(Main, name, =, *Hero);", party(u8(13) + u8(0) + u8(20) + u16(0xFFF2) + str("Hero")), {}},
        {"NamePrint", "party(Main, name, print);", party(u8(13) + u8(0) + u8(0xFF)), {}},
        {"SubnamesVariable", "party(Main, subnames, title, =, msg);",
         party(u8(13) + u8(1) + u16(1) + u8(20) + u16(1)), {}},
        {"CommentReset", "party(Main, comment, =, reset); party(Main, comment, =, );",
         party(u8(13) + u8(3) + u8(20) + u16(0xFFFC)) + party(u8(13) + u8(3) + u8(20) + u16(0)), {}},
        {"CommentInput", "party(Main, comment, input, (title=T,maxlen=-5,pageset=(1,2),initpage=1,cable=0,other=3));",
         party(u8(13) + u8(3) + u8(0xFE) + str("T") + str("") + ids({1, 2}) + u8(1) + u16(24) + u8(0)), {}},
        {"Icon", "party(Main, icon, =, 3);", party(u8(13) + u8(2) + u8(20) + exb("3")), {}},
        {"GoldReset", "party(Main, gold, reset);", party(u8(14) + u8(0xFE)), {}},
        {"GoldAdd", "party(Main, gold, +=, 50);", party(u8(14) + u8(21) + exb("50")), {}},
        {"Bytes", "party(Main, changedlg, 2); party(Main, addable, );", party(u8(16) + u8(2)) + party(u8(17) + u8(0)), {}},
        {"Addparty", "party(*selected, addparty, Reserve);", u16(46) + u16(0xFFFD) + u8(18) + u16(1), {}},
        {"UnknownMode", "party(Main, fly, Bob);", party(u8(0xFF) + u16(1)),
         {{"EVpartyコマンド：モード「fly」は定義されていません。"}}},
    };
    // A cell list holds at most 32767 groups, as its signed 16-bit count does; groups beyond them
    // are left out.
    for (int groups : {32766, 32767, 32768}) {
        // Builds the script with one group more than fits in the last round. A comma goes before
        // each group but the first, because an empty list entry would be a different case.
        std::string script = "party(Main, resize, (";
        for (int i = 0; i < groups; i++)
            script += i ? ",(1,2,3,4)" : "(1,2,3,4)";
        script += "));";
        // For 32766 and 32767 nothing is cut. For 32768 the count written is 32767, as one more
        // would turn negative in a signed 16-bit field.
        const int kept = groups < 0x7FFF ? groups : 0x7FFF;
        BYTES code = u16(46) + u16(0) + u8(11) + u16(uint16_t(kept));
        // Four cell numbers and a closing 0xFFFF, ten bytes for a group, which the loop below
        // repeats once for each group kept.
        const BYTES group = u16(1) + u16(2) + u16(3) + u16(4) + u16(0xFFFF);
        for (int i = 0; i < kept; i++)
            code.insert(code.end(), group.begin(), group.end());
        // The report list is empty for 32768 too, so the dropped group is left out without a
        // message.
        cases.push_back({keep("ResizeGroups" + std::to_string(groups)), keep(script), code, {}});
    }
    return cases;
}

std::vector<CMDCASE> membercases()
{
    // In getdlg the two single bytes are written in the opposite order of the script: "1, 2"
    // becomes 2 and then 1. The last argument has a block just when there are items; an empty item
    // list is the count 0 and nothing more. An item without a number, such as "(Potion)", counts
    // as 1. In memslcbox the unknown "foo" and "bar" are reported separately and written as 0xFF
    // and 0xFFFF.
    return {
        {"MemslcHead", "memslc(head);", u16(49) + u8(0), {}},
        {"MemslcName", "memslc(*Carol);", u16(49) + u8(2) + u16(2), {}},
        {"GetdlgEmptyItems", "getdlg(Hi, head, 10, 1, 2, 5, );",
         u16(48) + str("Hi") + u8(0) + exb("10") + u8(2) + u8(1) + exb("5") + u16(0), {}},
        {"GetdlgItemsEmptyThird", "getdlg(Hi, _1, 10, 0, 0, 0, (Herb:2), );",
         u16(48) + str("Hi") + u8(1) + u16(1) + exb("10") + u8(0) + u8(0) + exb("0") + u16(1) + u16(0) + u16(2) +
             EMPTYBLOCK,
         {}},
        {"GetdlgItemsThird", "getdlg(Hi, head, 1, 0, 0, 0, (Potion), 9);",
         u16(48) + str("Hi") + u8(0) + exb("1") + u8(0) + u8(0) + exb("0") + u16(1) + u16(1) + u16(1) + exb("9"), {}},
        {"MemslcboxJob", "memslcbox(all:job:Rank, Pick, 1, 2, 3);",
         u16(50) + u8(1) + u16(2) + u16(1) + str("Pick") + u16(1) + u16(2) + u8(3), {}},
        {"MemslcboxDefaults", "memslcbox(party, Pick, , , );",
         u16(50) + u8(0) + u16(0) + str("Pick") + u16(0xFFFF) + u16(0xFFFF) + u8(0), {}},
        {"MemslcboxKinds", "memslcbox(party:equip:Armor, , , , ); memslcbox(party:names:nick, , , , ); "
                           "memslcbox(party:exp, , , , );",
         u16(50) + u8(0) + u16(1) + u16(1) + str("") + u16(0xFFFF) + u16(0xFFFF) + u8(0) + u16(50) + u8(0) + u16(3) +
             u16(0) + str("") + u16(0xFFFF) + u16(0xFFFF) + u8(0) + u16(50) + u8(0) + u16(6) + str("") + u16(0xFFFF) +
             u16(0xFFFF) + u8(0),
         {}},
        {"MemslcboxUnknown", "memslcbox(foo:bar, T, 1, 1, 1);",
         u16(50) + u8(0xFF) + u16(0xFFFF) + str("T") + u16(1) + u16(1) + u8(1),
         {{"EVmemslcboxコマンド：モード「foo」は定義されていません。"},
          {"EVmemslcboxコマンド：モード「bar」は定義されていません。"}}},
    };
}

// Adds a case parameter to the command fixture, so that one test body serves every table and each
// row still runs and is listed as a test of its own.
class ITEMTEST : public CMDTEST, public ::testing::WithParamInterface<CMDCASE> {};

TEST_P(ITEMTEST, BytesAndReports) { check(GetParam()); }

// The last argument turns the case name into the test name. GoogleTest wants such names unique
// within an instantiation and made of letters, digits and underscores, so a new row must keep to
// that.
INSTANTIATE_TEST_SUITE_P(Battle, ITEMTEST, ::testing::ValuesIn(battlecases()),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(BattleModes, ITEMTEST, ::testing::ValuesIn(battlemodecases()),
                         [](const auto &info) { return std::string(info.param.name); });
// These rows are generated from word lists, so a new word needs a row in dialogwordcases(), not a
// new instantiation.
INSTANTIATE_TEST_SUITE_P(DialogWords, ITEMTEST, ::testing::ValuesIn(dialogwordcases()),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Item, ITEMTEST, ::testing::ValuesIn(itemcases()),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Party, ITEMTEST, ::testing::ValuesIn(partycases()),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Member, ITEMTEST, ::testing::ValuesIn(membercases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CMDTEST, BattleFlagsStartFromTheInitialFlags)
{
    // Gives the command a starting list with three different values, so that each flag in the
    // result shows whether it was set by the option or carried over.
    initbtlflags = SLONGVECTOR{7, 8, 9};
    SBUFFER code = ev("battle((dg=2));");
    // After the 60 fixed bytes and the two layer lists and the empty condition list.
    BYTES all = bytesof(code);
    // The flags begin at byte 72: code 2, fixed bytes 60, two layer lists of 4 and the empty
    // condition list of 2. They take 14 bytes, a 16-bit count and three 32-bit values.
    BYTES flags(all.begin() + 2 + 60 + 4 + 4 + 2, all.begin() + 2 + 60 + 4 + 4 + 2 + 14);
    // "dg=2" replaces flag 0, so the 7 becomes 2, and the 8 and 9 follow unchanged. Without
    // starting flags the same option writes a list of length one.
    EXPECT_EQ(hex(flags), hex(u16(3) + u32(2) + u32(8) + u32(9)));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
}

TEST_F(CMDTEST, UsageMarks)
{
    // The trackers start with everything unused, and ids() lists what is still unused, so an id
    // that disappears from it has been marked. The marks add up from one ev() call to the next,
    // which makes the order of the steps below matter.
    inittracker(useditems, 7);
    inittracker(usedgroups, 6);
    // Only "get" marks its item; the second item of "change" always counts.
    ev("item(lost, Herb, 1); item(check, Herb, 1); item(print, Herb);");
    // Both items are still listed, so taking away, checking and printing an item do not mark it.
    EXPECT_EQ(useditems.ids(), (std::vector<int16_t>{0, 1}));
    ev("item(change, Herb, Potion, 1);");
    // Potion, id 1, is gone as the item that is received. Herb, the one given up, stays listed
    // until the "get" below.
    EXPECT_EQ(useditems.ids(), (std::vector<int16_t>{0}));
    ev("item(get, Herb, 1);");
    EXPECT_TRUE(useditems.ids().empty());
    ev("battle((enegr=G2));");
    // G2 is marked through its plain name and leaves 0. The next script marks G1 from a table
    // entry without a weight, so both forms are covered.
    EXPECT_EQ(usedgroups.ids(), (std::vector<int16_t>{0}));
    ev("battle((enegr=(G1)));");
    EXPECT_TRUE(usedgroups.ids().empty());
    // Both items were marked by now, so the tracker is started again; otherwise the check after
    // getdlg would prove nothing.
    inittracker(useditems, 7);
    ev("getdlg(Hi, head, 1, 0, 0, 0, (Potion), );");
    EXPECT_EQ(useditems.ids(), (std::vector<int16_t>{0}));
}

// One event file that uses every command of these families compiles without a report, and each
// event walks to its end.
TEST_F(CMDTEST, EveryCommandInOneFile)
{
    TEMPGAME game;
    // Each tag opens one event, so the five tags give the five events counted below. The battle
    // command runs over a line end inside its brackets, which checks that a command may continue
    // on the next line.
    game.write("t_info/cmds.txt",
               "<field>\n"
               "fcslc(hero); fcactor(*actor); fcwait(guard); fcscroll(door:1);\n"
               "fc(hero, exis); fc(hero, apr, =, 1); fc(hero, x, =, 3); fc(hero, y, +=, 1);\n"
               "fc(hero, dir, =, wp:u, 7, *actor); fc(hero, map, =, *wp, 1, hero); fc(hero, float, =, 2);\n"
               "fc(hero, jump, =, 1); fc(hero, g, =, 1); fc(hero, spd, =, 4); fc(hero, ans, =, 1); fc(hero, ani, =, 0);\n"
               "fc(hero, anw, =, 2); fc(hero, moveflag, =, ah|dg); fc(hero, mvrgn, =, (R0)); fc(hero, pic, =, *Bob:run);\n"
               "fc(hero, picset, fch, org:walk, =, P1); fc(hero, picset, face, org, =, (walk=F0));\n"
               "fc(hero, moved, x+); fc(hero, walk, 1, 0, 1, 2, d); fc(hero, walkto, 0, 0, (1,2));\n"
               "fc(hero, move, +^3, ~~3, center); fc(hero, mvable, wp:1, 2, *actor, 4);\n"
               "fc(hero, mvpat, 0, wander, 5); fc(hero, chain, guard); fc(hero, ride, offable, guard);\n"
               "fc(hero, label, =, door); fc(hero, blrgn, =, (R1)); fc(hero, event, Open(1));\n"
               "fc(hero, evtime, sr|ov); fc(hero, height, =, 2); fc(hero, wait, =, 3); fc(hero, bgm, =, Field:def);\n"
               "fc(hero, reset); fc(hero, resetchain); fc(hero, startan, walk, 2); fc(hero, waitstan);\n"
               "fc(hero, endan); fc(hero, waitedan); fc(hero, setdown, fall, 1); fc(hero, waitdown); fc(hero, blink, 3);\n"
               "<map>\n"
               "changemap(Town); changemap(/x, 2); mc(1, pic, (*self)); mc(1, ani, =, 1); mc(1, ans, =, 1);\n"
               "mc(1, anw, =, 1); mc(1, dmg, =, (bad)); mc(1, btf, *def); mc(1, btfrefc, (Cave));\n"
               "mc(1, encount, =, 5); mc(1, enegr, =, (G1:2)); mc(1, enegref, =, (2)); mc(1, eneexis);\n"
               "mc(1, eneselect, Pick, (x=1,udev=Open,mode=only)); mc(1, blrgn, =, (R0)); mc(1, reset);\n"
               "<battle>\n"
               "battle((enegr=(G1:1,G2:2), back=*1, front=(Plain), mfade=000000:3, chdmg=+Sleep, bgm=Battle:def,\n"
               " winbgm=*win, losebgm=*lose, fade=(type=fade,wait=2), stm=4, dg=1, btm=iw|np, downefc=fall));\n"
               "<items>\n"
               "item(get:eq, Herb, 2); item(change, Herb, Potion, 1); item(sell, 50); item(mixotherpt, Main);\n"
               "zukan(it, Items, (x=1)); zukan(it:*clear); zukan(it:*all, =, (Herb)); zukan(it:Potion, =, 1);\n"
               "buy(Inn, only); enparty(=, Main);\n"
               "party(Main, off, Bob); party(Main, on, hard, Bob); party(Main, change, , Bob, Carol);\n"
               "party(Main, all, (Alice,Bob), 0); party(Main, count, >, 2); party(Main, resize, ((0,0,1,1)));\n"
               "party(Main, name, =, *Team); party(Main, subnames, nick, input, (title=T)); party(Main, icon, =, 1);\n"
               "party(Main, gold, +=, 10); party(Main, addparty, Reserve); party(Main, changedlg, 1);\n"
               "<members>\n"
               "memslc(head); memslcbox(all:equip:Weapon, Pick, 1, 2, 0);\n"
               "getdlg(Got, head, 100, 0, 1, 0, (Herb:1,Potion:2), 1);\n");
    SCODETABLE table;
    compileeventfile("t_info/cmds.txt", table, nullptr, nullptr);
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
    // Has to stop the test on a mismatch, since the loop below would otherwise pass over missing
    // events and still look complete.
    ASSERT_EQ(table.count(), 5);
    for (int i = 0; i < table.count(); i++) {
        std::string why;
        // Walking steps through the written code from command to command, so a command whose
        // length is wrong shows up here even when compiling gave no report. The event number and
        // the reason are printed on failure.
        EXPECT_TRUE(walkevent(*table.get(i), &why)) << i << ": " << why;
    }
}

} // namespace
