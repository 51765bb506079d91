// Field-character and map commands: golden bytes of every sub-command and edge case, with the
// reports each script gives.
#include <gtest/gtest.h>

#include "cmdfixture.h"

namespace {

// Start of the report for an unknown word of moved. The MovedUnknown row wraps it in std::string
// before joining the rest, because two character pointers cannot be added with +.
const char *const SUBMOVED = "EVfcコマンド：サブコマンド「moved」";

// Frame shared by the fc rows: command number 32, the reference that "hero" compiles to, then the
// bytes of the sub-command. "fc(hero, exis);" is thus expected as 32, hero, 0. The hero is fixed
// here, so a row for another character has to compose its own frame. A script with two calls joins
// two results, as YAndSpeeds does.
BYTES fc(const BYTES &sub) { return u16(32) + cref(0) + sub; }

// A row holds the test name, the script, the bytes it must compile to and its reports; an empty
// last list means that none may appear. Unknown words become 0xFF and compiling goes on: after
// "fly", UnknownSub still expects the u16(0) of "end;". A position is a prefix byte, an edge byte
// and a signed 16-bit number, so "+^3" gives 1, 1, 3 and "^^-2" gives 0, 2, 0xFFFE. A "wp:" prefix
// adds two operands: "wp:2, 9, hero" gives 6, 0, 2, then the expression 9 and the character 0.
std::vector<CMDCASE> fccases()
{
    // Layout of the picset rows: type, scope byte, 16-bit action, a byte for "alt", operator,
    // value. The alt byte follows named actions only: "org:walk:alt" gives 0, 0, 1, while a
    // missing action (0xFFFF), *ans (0xFFFE) and *cd (0xFFFD) are followed directly by the
    // operator. A list of pairs is written as 0xFF, a count and the pairs; *nochange drops its
    // pair, so the three entries of PicsetTable count as 2, whereas *none stays as picture 0xFFFF.
    // A rejected assignment, as with "all:walk", is reported but its bytes are written in full.
    return {
        {"Fcslc", "fcslc(hero);", u16(31) + cref(0), {}},
        {"FcslcWholeEvf", "fcslc(*evf:max(1,2):3);", u16(31) + u16(0xFFF6) + blk(u16(21) + lit(1) + lit(2)) + u8(0) + u8(3), {}},
        {"Fcactor", "fcactor(*actor);", u16(33) + cref(-2), {}},
        {"Fcwait", "fcwait(guard:2);", u16(34) + cref(1, 0, 2), {}},
        {"FcscrollRide", "fcscroll(*evf:3:ride:1);", u16(35) + u16(0xFFF6) + blk(lit(3)) + u8(1) + u8(1), {}},
        {"Exis", "fc(hero, exis);", fc(u8(0)), {}},
        {"Apr", "fc(hero, apr, =, 3);", fc(u8(1) + u8(20) + u8(3)), {}},
        {"X", "fc(hero, x, +=, 5);", fc(u8(2) + u8(21) + blk(lit(5))), {}},
        {"YAndSpeeds", "fc(hero, y, =, 1); fc(hero, anw, -=, 2);",
         fc(u8(3) + u8(20) + blk(lit(1))) + fc(u8(12) + u8(22) + blk(lit(2))), {}},
        {"DirWaypoint", "fc(hero, dir, =, wp:u, 7, *actor);",
         fc(u8(4) + u8(20) + u8(6) + u8(36) + blk(lit(7)) + u16(0xFFFE)), {}},
        {"DirRelative", "fc(hero, dir, =, +l);", fc(u8(4) + u8(20) + u8(1) + u8(24)), {}},
        {"Map", "fc(hero, map, =, Dungeon);", fc(u8(5) + u8(20) + u16(1)), {}},
        {"Moveflag", "fc(hero, moveflag, |=, ns|nomvz);", fc(u8(13) + u8(32) + u16(130)), {}},
        {"Mvrgn", "fc(hero, mvrgn, =, (R0,R1));", fc(u8(14) + u8(20) + ids({0, 1})), {}},
        {"PicMember", "fc(hero, pic, =, *Bob:run);", fc(u8(15) + u8(20) + u8(1) + u16(1) + u16(1)), {}},
        {"PicHead", "fc(hero, pic, =, +head:jump);", fc(u8(15) + u8(20) + u8(2) + u16(2)), {}},
        {"PicSelect", "fc(hero, pic, =, +select:walk);", fc(u8(15) + u8(20) + u8(3) + u16(0)), {}},
        {"PicReset", "fc(hero, pic, =, +reset);", fc(u8(15) + u8(20) + u8(4)), {}},
        {"PicName", "fc(hero, pic, =, P2);", fc(u8(15) + u8(20) + u8(0) + u16(2)), {}},
        {"MovedY", "fc(hero, moved, y);", fc(u8(17) + u8(12)), {}},
        {"MovedUnknown", "fc(hero, moved, z);", fc(u8(17) + u8(0xFF)),
         {{std::string(SUBMOVED) + "：モード「z」は定義されていません。"}}},
        {"Walk", "fc(hero, walk, 1, 2, 3, -4, u);", fc(u8(18) + u8(1) + u16(2) + u16(3) + u16(0xFFFC) + u8(36)), {}},
        {"WalktoPoint", "fc(hero, walkto, 1, 2, (5,7));", fc(u8(19) + u8(1) + u16(2) + u8(0) + u16(5) + u16(7)), {}},
        {"WalktoCharacter", "fc(hero, walkto, 0, 0, guard);", fc(u8(19) + u8(0) + u16(0) + u8(1) + cref(1)), {}},
        {"MoveEdges", "fc(hero, move, +^3, ~~3, slide);",
         fc(u8(20) + u8(1) + u8(1) + u16(3) + u8(2) + u8(3) + u16(3) + u8(1)), {}},
        {"MvableDoubleCaret", "fc(hero, mvable, ^^-2, ^~4);",
         fc(u8(21) + u8(0) + u8(2) + u16(0xFFFE) + u8(0) + u8(3) + u16(4)), {}},
        // After "^^" a "~" is no edge word: it stays in front of the number.
        {"MvableCaretsThenTilde", "fc(hero, mvable, ^^~5, 0);",
         fc(u8(21) + u8(0) + u8(2) + u16(0) + u8(0) + u8(0) + u16(0)),
         {{"EVfcコマンド：サブコマンド「mvable」非数値の位置「~5」が指定されてます。"}}},
        {"MovePrefixes", "fc(hero, move, *1, ret:2, );", fc(u8(20) + u8(3) + u8(0) + u16(1) + u8(4) + u8(0) + u16(2) + u8(0)),
         {}},
        {"MoveWaypoint", "fc(hero, move, wp:2, 9, hero, i5, center);",
         fc(u8(20) + u8(6) + u8(0) + u16(2) + blk(lit(9)) + u16(0) + u8(5) + u8(0) + u16(5) + u8(2)), {}},
        {"MoveNotANumber", "fc(hero, move, abc, 1, spin);",
         fc(u8(20) + u8(0) + u8(0) + u16(0) + u8(0) + u8(0) + u16(1) + u8(0xFF)),
         {{"EVfcコマンド：サブコマンド「move」非数値の位置「abc」が指定されてます。"},
          {"EVfcコマンド：サブコマンド「move」：モード「spin」は定義されていません。"}}},
        {"Mvpat", "fc(hero, mvpat, 1, patrol, 100000);", fc(u8(22) + u8(1) + u16(1) + u32(100000)), {}},
        {"Chain", "fc(hero, chain, door:1);", fc(u8(23) + cref(2, 0, 1)), {}},
        {"Ride", "fc(hero, ride, check, guard);", fc(u8(24) + u8(1) + cref(1)), {}},
        {"RideUnknown", "fc(hero, ride, bad, guard);", fc(u8(24) + u8(0xFF) + cref(1)),
         {{"EVfcコマンド：サブコマンド「ride」：モード「bad」は定義されていません。"}}},
        {"Label", "fc(hero, label, =, door);", fc(u8(25) + u8(20) + cref(2)), {}},
        {"Blrgn", "fc(hero, blrgn, =, (R1));", fc(u8(26) + u8(0) + u8(20) + ids({1})), {}},
        {"Event", "fc(hero, event, Close(1,2));", fc(u8(26) + u8(1) + u16(0) + u16(1) + u16(2) + u64(1) + u64(2)), {}},
        {"Evtime", "fc(hero, evtime, tk|vc);", fc(u8(26) + u8(2) + u8(65)), {}},
        {"Height", "fc(hero, height, +=, 2);", fc(u8(26) + u8(3) + u8(21) + u16(2)), {}},
        {"Wait", "fc(hero, wait, =, 10);", fc(u8(27) + u8(20) + u16(10)), {}},
        {"Bgm", "fc(hero, bgm, =, Town:def);", fc(u8(28) + u8(20) + music(2, 5)), {}},
        {"Resets", "fc(hero, reset); fc(hero, resetchain);", fc(u8(29)) + fc(u8(30)), {}},
        {"StartanName", "fc(hero, startan, run, 3);", fc(u8(31) + u8(0) + blk(lit(1)) + u16(3)), {}},
        {"StartanExpression", "fc(hero, startan, *5, );", fc(u8(31) + u8(0) + blk(lit(5)) + u16(0xFFFF)), {}},
        {"Setdown", "fc(hero, setdown, fade, );", fc(u8(31) + u8(4) + blk(lit(1)) + u8(1)), {}},
        {"AnimWithoutData", "fc(hero, waitstan); fc(hero, endan); fc(hero, waitedan); fc(hero, waitdown);",
         fc(u8(31) + u8(1)) + fc(u8(31) + u8(2)) + fc(u8(31) + u8(3)) + fc(u8(31) + u8(5)), {}},
        {"Blink", "fc(hero, blink, );", fc(u8(31) + u8(6) + u16(1)), {}},
        {"UnknownSub", "fc(hero, fly); end;", fc(u8(0xFF)) + u16(0), {{"EVfcコマンド：サブコマンド「fly」は定義されていません。"}}},
        {"UnknownOperator", "fc(hero, x, ~=, 1);", fc(u8(2) + u8(0xFF) + blk(lit(1))),
         {{"EVfcコマンド：サブコマンド「x」：演算モード「~=」は定義されていません。"}}},
        {"MissingField", "fc(hero, wait, =);", fc(u8(27) + u8(20) + u16(0)), {{"EVfcコマンドのデータが不足しています。"}}},
        // Picture sets.
        {"PicsetPicture", "fc(hero, picset, fch, org:walk:alt, =, P1);",
         fc(u8(16) + u16(20) + u8(0) + u16(0) + u8(1) + u8(20) + u16(1)), {}},
        {"PicsetEmptyOperator", "fc(hero, picset, face, all, );", fc(u8(16) + u16(19) + u8(1) + u16(0xFFFF) + u8(0xFF)), {}},
        {"PicsetZukan", "fc(hero, picset, bch, org:run, inzuk);", fc(u8(16) + u16(21) + u8(0) + u16(1) + u8(0) + u8(0xFE)),
         {}},
        {"PicsetMember", "fc(hero, picset, bch, org, =, *mem:Carol:all);",
         fc(u8(16) + u16(21) + u8(0) + u16(0xFFFF) + u8(20) + u8(0xFA) + u16(2) + u8(1)), {}},
        {"PicsetHeadMember", "fc(hero, picset, bch, org, =, *headmem:org);",
         fc(u8(16) + u16(21) + u8(0) + u16(0xFFFF) + u8(20) + u8(0xF9) + u8(0)), {}},
        {"PicsetTable", "fc(hero, picset, fch, org, =, (walk=P1,run=*none,jump=*nochange));",
         fc(u8(16) + u16(20) + u8(0) + u16(0xFFFF) + u8(20) + u8(0xFF) + u16(2) + u16(0) + u16(1) + u16(1) + u16(0xFFFF)),
         {}},
        {"PicsetUnknownStarMode", "fc(hero, picset, fch, org, =, *foo);",
         fc(u8(16) + u16(20) + u8(0) + u16(0xFFFF) + u8(20) + u8(0xFF) + u16(0)),
         {{"EVfcコマンド：サブコマンド「picset」：モード「*foo」は定義されていません。"}}},
        {"PicsetAssignNeedsOrg", "fc(hero, picset, fch, all:walk, =, P0);",
         fc(u8(16) + u16(20) + u8(1) + u16(0) + u8(0) + u8(20) + u16(0)),
         {{"EVfcコマンド：サブコマンド「picset」代入系演算はorgの場合のみ可能です。"}}},
        {"PicsetAnsNumber", "fc(hero, picset, fch, org:*ans, ==, 5);",
         fc(u8(16) + u16(20) + u8(0) + u16(0xFFFE) + u8(0) + u16(5)), {}},
        {"PicsetResetWithSource", "fc(hero, picset, fch, org:walk, =, *reset:run:alt);",
         fc(u8(16) + u16(20) + u8(0) + u16(0) + u8(0) + u8(20) + u16(0xFFFB) + u16(1) + u8(1)), {}},
        {"PicsetMemWithCdSource", "fc(hero, picset, fch, org:*cd, =, *mem:Bob:all:*cd);",
         fc(u8(16) + u16(20) + u8(0) + u16(0xFFFD) + u8(20) + u16(0xFFFA) + u16(1) + u8(1) + u16(0xFFFD)), {}},
        {"PicsetUnknownType", "fc(hero, picset, pict, org:walk, =, P0);",
         fc(u8(16) + u16(0xFFFF) + u8(0) + u16(0) + u8(0) + u8(20) + u16(0xFFFF)),
         {{"EVfcコマンド：サブコマンド「picset」：タイプ「pict」は定義されていません。"},
          {"EVfcコマンド：サブコマンド「picset」：キー「P0」が見つかりません。"}}},
    };
}

// Rows for changemap (40) and mc (42). A map name gives its index and the star words take negative
// values, from *this as -2 to *reset as -6; -1 remains for a name that is not found, which is also
// reported. Operands follow only the forms that need them: an expression for "/anything", an
// expression and a character for *wp. In mc the cell number comes before the sub-command, and
// *self in a list resolves to that cell: "mc(3, pic, (1,*self));" gives the ids 1 and 3.
std::vector<CMDCASE> mapcases()
{
    // Lists keep order and duplicates: in McDmgGroups the group "bad" expands to 0 and 1, and
    // Poison adds a second 0. A group without a number in enegr counts once, so "G1:3,G2" becomes
    // the pairs (0,3) and (1,1). The two eneselect rows show named options against defaults: x is
    // 10 when given and 64 otherwise, initid is 1 for G2 and 0xFFFF otherwise. An unknown option
    // such as "bogus" is reported and the options after it still count. A cell that is no number
    // gives 0xFFFF without a report.
    return {
        {"ChangemapThis", "changemap(*this);", u16(40) + u16(0xFFFE), {}},
        {"ChangemapWords", "changemap(*ret); changemap(*reset); changemap(Dungeon);",
         u16(40) + u16(0xFFFD) + u16(40) + u16(0xFFFA) + u16(40) + u16(1), {}},
        {"ChangemapExpression", "changemap(/anything, 5);", u16(40) + u16(0xFFFC) + blk(lit(5)), {}},
        {"ChangemapWaypoint", "changemap(*wp, 7, *actor);", u16(40) + u16(0xFFFB) + blk(lit(7)) + u16(0xFFFE), {}},
        {"ChangemapUnknown", "changemap(Nowhere);", u16(40) + u16(0xFFFF), {{"EVchangemapコマンド：キー「Nowhere」が見つかりません。"}}},
        {"McPicSelf", "mc(3, pic, (1,*self));", u16(42) + u16(3) + u8(0) + ids({1, 3}), {}},
        {"McBtfDef", "mc(3, btf, *def);", u16(42) + u16(3) + u8(5) + ids({-5}), {}},
        {"McBtfSelected", "mc(3, btfrefc, *selected);", u16(42) + u16(3) + u8(6) + ids({-3}), {}},
        {"McBtfNames", "mc(3, btf, (Cave,Plain));", u16(42) + u16(3) + u8(5) + ids({1, 0}), {}},
        {"McEneexis", "mc(3, eneexis);", u16(42) + u16(3) + u8(10), {}},
        {"McAnimation", "mc(1, ani, =, 4); mc(1, ans, +=, 1); mc(1, anw, =, );",
         u16(42) + u16(1) + u8(1) + u8(20) + u16(4) + u16(42) + u16(1) + u8(2) + u8(21) + u16(1) + u16(42) + u16(1) +
             u8(3) + u8(20) + u16(0),
         {}},
        {"McDmgGroups", "mc(1, dmg, =, (bad,Poison));", u16(42) + u16(1) + u8(4) + u8(20) + ids({0, 1, 0}), {}},
        {"McEncount", "mc(1, encount, -=, 2);", u16(42) + u16(1) + u8(7) + u8(22) + u16(2), {}},
        {"McEnegr", "mc(2, enegr, =, (G1:3,G2));", u16(42) + u16(2) + u8(8) + u8(20) + u16(2) + u16(0) + u16(3) + u16(1) + u16(1),
         {}},
        {"McEnegref", "mc(2, enegref, =, (*self,5));", u16(42) + u16(2) + u8(9) + u8(20) + ids({2, 5}), {}},
        {"McEneselect", "mc(2, eneselect, Pick, (x=10,comminw=def,initid=G2,mode=only|dspall));",
         u16(42) + u16(2) + u8(11) + str("Pick") + u16(10) + u16(48) + u16(0) + u16(0) + u16(0) + u16(0) + u16(32) +
             u16(32) + u32(64) + u32(64) + u16(1) + u8(1) + EMPTYBLOCK + EMPTYBLOCK + blk(lit(5)),
         {}},
        {"McEneselectEvents", "mc(2, eneselect, , (udev=Open, dnev=Shop(4), mode=*7, bogus=1, maxcolw=def, commaxc=9));",
         u16(42) + u16(2) + u8(11) + str("") + u16(64) + u16(48) + u16(0) + u16(0) + u16(0) + u16(0) + u16(32) + u16(32) +
             u32(9) + u32(0) + u16(0xFFFF) + u8(1) + blk(u16(0) + u16(0) + u16(0) + u32(0)) +
             blk(u16(0) + u16(2) + u16(1) + blk(blk(lit(4)))) + blk(lit(7)),
         {{"EVmcコマンド：サブコマンド「eneselect」：指定子「bogus」は定義されていません。"}}},
        {"McRegion", "mc(2, height, =, 1); mc(2, evtime, ht);",
         u16(42) + u16(2) + u8(12) + u8(3) + u8(20) + u16(1) + u16(42) + u16(2) + u8(12) + u8(2) + u8(2), {}},
        {"McReset", "mc(2, reset);", u16(42) + u16(2) + u8(13), {}},
        {"McUnknown", "mc(2, foo); end;", u16(42) + u16(2) + u8(0xFF) + u16(0), {{"EVmcコマンド：サブコマンド「foo」は定義されていません。"}}},
        {"McCellNotANumber", "mc(x, reset);", u16(42) + u16(0xFFFF) + u8(13), {}},
    };
}

// Every row of the word tables of fc: each word with the value it stands for.
std::vector<CMDCASE> fcwordcases()
{
    // Collects the rows of the word tables and the single rows at the end in one list. They form
    // one gtest instantiation, where a test name may occur only once, so a new table needs a
    // prefix that leads to names not used here. Repeating a name of fccases, such as "Moveflag",
    // does no harm, since that list is instantiated under another prefix.
    std::vector<CMDCASE> all;
    // Expands one table into cases: "@" in the pattern marks the place of the word, and the row
    // beside the word holds the expected bytes. The lambda appends to "all" through a reference,
    // so it may only be used while that list is alive.
    auto add = [&all](const char *prefix, const char *pattern, const std::vector<WORDROW> &rows) {
        for (CMDCASE &c : wordcases(prefix, pattern, rows))
            all.push_back(c);
    };
    // The values are bits: 1 and 2 for the two ways along x, 4 and 8 for those along y. A bare
    // axis is the union of its two signs, so "x" is 1|2 = 3 and "y" is 4|8 = 12.
    add("Moved", "fc(hero, moved, @);",
        {{"x+", fc(u8(17) + u8(1))}, {"x-", fc(u8(17) + u8(2))}, {"x", fc(u8(17) + u8(3))},
         {"y+", fc(u8(17) + u8(4))}, {"y-", fc(u8(17) + u8(8))}, {"y", fc(u8(17) + u8(12))}});
    // Directions in 48ths of a turn, without a position prefix.
    add("Direction", "fc(hero, dir, =, @);",
        {{"r", fc(u8(4) + u8(20) + u8(0) + u8(0))}, {"rd", fc(u8(4) + u8(20) + u8(0) + u8(6))},
         {"d", fc(u8(4) + u8(20) + u8(0) + u8(12))}, {"ld", fc(u8(4) + u8(20) + u8(0) + u8(18))},
         {"l", fc(u8(4) + u8(20) + u8(0) + u8(24))}, {"lu", fc(u8(4) + u8(20) + u8(0) + u8(30))},
         {"u", fc(u8(4) + u8(20) + u8(0) + u8(36))}, {"ru", fc(u8(4) + u8(20) + u8(0) + u8(42))},
         {"7", fc(u8(4) + u8(20) + u8(0) + u8(7))}, {"", fc(u8(4) + u8(20) + u8(0) + u8(0xFF))}});
    // Position prefixes, at most one removed.
    add("PositionPrefix", "fc(hero, dir, =, @);",
        {{"+d", fc(u8(4) + u8(20) + u8(1) + u8(12))}, {"~r", fc(u8(4) + u8(20) + u8(2) + u8(0))},
         {"*l", fc(u8(4) + u8(20) + u8(3) + u8(24))}, {"ret:u", fc(u8(4) + u8(20) + u8(4) + u8(36))},
         {"iru", fc(u8(4) + u8(20) + u8(5) + u8(42))}});
    // The sub-commands of an operator and an expression.
    add("ExpressionSub", "fc(hero, @, =, 1);",
        {{"float", fc(u8(6) + u8(20) + blk(lit(1)))}, {"jump", fc(u8(7) + u8(20) + blk(lit(1)))},
         {"g", fc(u8(8) + u8(20) + blk(lit(1)))}, {"spd", fc(u8(9) + u8(20) + blk(lit(1)))},
         {"ans", fc(u8(10) + u8(20) + blk(lit(1)))}, {"ani", fc(u8(11) + u8(20) + blk(lit(1)))}});
    // Each word is one bit of a 16-bit value, and words joined with "|" are combined: the Moveflag
    // row of fccases expects "ns|nomvz" as 2|128 = 130.
    add("Moveflag", "fc(hero, moveflag, =, @);",
        {{"ah", fc(u8(13) + u8(20) + u16(1))}, {"ns", fc(u8(13) + u8(20) + u16(2))},
         {"dg", fc(u8(13) + u8(20) + u16(4))}, {"am", fc(u8(13) + u8(20) + u16(8))},
         {"nd", fc(u8(13) + u8(20) + u16(16))}, {"sd", fc(u8(13) + u8(20) + u16(32))},
         {"hs", fc(u8(13) + u8(20) + u16(64))}, {"nomvz", fc(u8(13) + u8(20) + u16(128))}});
    // One bit per word as well, but held in a single byte: "tk|vc" is expected as 1|64 = 65.
    // Evtime has no sub-command number of its own; it shares 26 with blrgn, event and height, and
    // the second byte, here 2, tells them apart.
    add("Evtime", "fc(hero, evtime, @);",
        {{"tk", fc(u8(26) + u8(2) + u8(1))}, {"ht", fc(u8(26) + u8(2) + u8(2))},
         {"sr", fc(u8(26) + u8(2) + u8(4))}, {"ov", fc(u8(26) + u8(2) + u8(8))},
         {"hl", fc(u8(26) + u8(2) + u8(16))}, {"av", fc(u8(26) + u8(2) + u8(32))},
         {"vc", fc(u8(26) + u8(2) + u8(64))}});
    // Only the last byte differs between these rows. The two plain positions before it each take
    // prefix 0, edge 0 and their number. An empty style equals 0 and gives no report, unlike an
    // unknown one, which becomes 0xFF.
    add("MoveStyle", "fc(hero, move, 1, 2, @);",
        {{"", fc(u8(20) + u8(0) + u8(0) + u16(1) + u8(0) + u8(0) + u16(2) + u8(0))},
         {"slide", fc(u8(20) + u8(0) + u8(0) + u16(1) + u8(0) + u8(0) + u16(2) + u8(1))},
         {"center", fc(u8(20) + u8(0) + u8(0) + u16(1) + u8(0) + u8(0) + u16(2) + u8(2))}});
    // The mode byte comes before the character, so an unknown mode still leaves the reference in
    // its place, as the RideUnknown row expects.
    add("RideMode", "fc(hero, ride, @, guard);",
        {{"set", fc(u8(24) + u8(0) + cref(1))}, {"check", fc(u8(24) + u8(1) + cref(1))},
         {"offable", fc(u8(24) + u8(2) + cref(1))}});
    // Picture sets: the types, the operator words of the collection and the scope words.
    const BYTES walk = u8(0) + u16(0) + u8(0);
    // The empty field after the target stands for a missing operator. It is written as 0xFF and no
    // value follows, so these instructions end there. The type is 16 bits wide, and an unknown one
    // becomes 0xFFFF instead of 0xFF.
    add("PicsetType", "fc(hero, picset, @, org:walk, );",
        {{"fch", fc(u8(16) + u16(20) + walk + u8(0xFF))}, {"bch", fc(u8(16) + u16(21) + walk + u8(0xFF))},
         {"face", fc(u8(16) + u16(19) + walk + u8(0xFF))}});
    // These words take the place of an operator and need no value; they count down from 0xFE, just
    // below the 0xFF of a missing operator.
    add("PicsetOperator", "fc(hero, picset, fch, org:walk, @);",
        {{"inzuk", fc(u8(16) + u16(20) + walk + u8(0xFE))}, {"addzuk", fc(u8(16) + u16(20) + walk + u8(0xFD))},
         {"subzuk", fc(u8(16) + u16(20) + walk + u8(0xFC))}});
    // The scope is written before the action. An operator that assigns is accepted for "org" only,
    // so the table leaves the operator empty to try both scopes without a report.
    add("PicsetScope", "fc(hero, picset, fch, @:walk, );",
        {{"org", fc(u8(16) + u16(20) + u8(0) + u16(0) + u8(0) + u8(0xFF))},
         {"all", fc(u8(16) + u16(20) + u8(1) + u16(0) + u8(0) + u8(0xFF))}});
    // Without an action: the star modes of the whole table.
    const BYTES noaction = u8(16) + u16(20) + u8(0) + u16(0xFFFF) + u8(20);
    // With no action the mode is a single byte, 0xFB for *reset, where the same word after an
    // action is the 16-bit 0xFFFB. Operands follow the mode: *mem writes a member and a scope,
    // *headmem and *slcmem only a scope, *reset nothing. "*mem:Bob:org" is thus 0xFA, 1, 0.
    add("PicsetStarMode", "fc(hero, picset, fch, org, =, @);",
        {{"*reset", fc(noaction + u8(0xFB))}, {"*mem:Bob:org", fc(noaction + u8(0xFA) + u16(1) + u8(0))},
         {"*headmem:all", fc(noaction + u8(0xF9) + u8(1))}, {"*slcmem:all", fc(noaction + u8(0xF8) + u8(1))}});
    // With an action: the picture words, their member, scope and source action.
    const BYTES walking = u8(16) + u16(20) + u8(0) + u16(0) + u8(0) + u8(20);
    // Here the value is a 16-bit picture index or a negative mode. The source action after it
    // follows the rule of the target: a named one carries an alt byte, *cd does not.
    // "*mem:Carol:org:jump:alt" is 0xFFFA, member 2, scope 0, action 2, alt 1, while
    // "*headmem:all:*cd" ends with 0xFFFD.
    add("PicsetPicture", "fc(hero, picset, fch, org:walk, =, @);",
        {{"*selected", fc(walking + u16(0xFFFC))},
         {"*reset:run", fc(walking + u16(0xFFFB) + u16(1) + u8(0))},
         {"*mem:Carol:org:jump:alt", fc(walking + u16(0xFFFA) + u16(2) + u8(0) + u16(2) + u8(1))},
         {"*headmem:all:*cd", fc(walking + u16(0xFFF9) + u8(1) + u16(0xFFFD))},
         {"*slcmem:org:walk", fc(walking + u16(0xFFF8) + u8(0) + u16(0) + u8(0))},
         {"*none", fc(walking + u16(0xFFFF))}, {"P2", fc(walking + u16(2))}});
    // Integer fields left empty take their defaults.
    all.push_back({"EmptyApr", "fc(hero, apr, =, );", fc(u8(1) + u8(20) + u8(0)), {}});
    // The numbers become 0, but the empty direction becomes 0xFF, because 0 already means "r".
    all.push_back({"EmptyWalk", "fc(hero, walk, , , , , );", fc(u8(18) + u8(0) + u16(0) + u16(0) + u16(0) + u8(0xFF)), {}});
    // The parentheses alone select the point form, so the target is form 0 with the coordinates 0
    // and 0, not form 1 with a character.
    all.push_back({"EmptyWalkto", "fc(hero, walkto, , , (,));", fc(u8(19) + u8(0) + u16(0) + u8(0) + u16(0) + u16(0)), {}});
    // Only the outer numbers are empty; "patrol" still resolves to its index 1, and the last
    // number keeps its 32-bit width.
    all.push_back({"EmptyMvpat", "fc(hero, mvpat, , patrol, );", fc(u8(22) + u8(0) + u16(1) + u32(0)), {}});
    // An empty operand gives 0 without a report because the field itself is there. The
    // MissingField row shows the contrast: a field that is absent altogether also gives 0, but is
    // reported.
    all.push_back({"EmptyHeight", "fc(hero, height, +=, );", fc(u8(26) + u8(3) + u8(21) + u16(0)), {}});
    return all;
}

// Joins the compiling fixture with a CMDCASE parameter, so that the three lists of this file run
// through one test body. Plain TEST_F tests can go on using CMDTEST, which takes no parameter.
class FCTEST : public CMDTEST, public ::testing::WithParamInterface<CMDCASE> {};

// The sole body for the table rows. A new case needs just a row in one of the lists, not a new
// test.
TEST_P(FCTEST, BytesAndReports) { check(GetParam()); }

// The lambda turns the name of the row into the test name, so a failure points to its row. gtest
// accepts only letters, digits and underscores there and no repeats within one instantiation.
INSTANTIATE_TEST_SUITE_P(Field, FCTEST, ::testing::ValuesIn(fccases()),
                         [](const auto &info) { return std::string(info.param.name); });
// The prefix must differ from those of the other two instantiations of FCTEST; it keeps word cases
// apart from rows of the same name in fccases.
INSTANTIATE_TEST_SUITE_P(FieldWords, FCTEST, ::testing::ValuesIn(fcwordcases()),
                         [](const auto &info) { return std::string(info.param.name); });
// The map rows reuse FCTEST since their check is the same; only the prefix sets them apart in the
// test output.
INSTANTIATE_TEST_SUITE_P(Map, FCTEST, ::testing::ValuesIn(mapcases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Stands apart from the tables because the script has to be compiled with a list of event names,
// which a table row has no place for.
TEST_F(CMDTEST, RegionEventNamesMapEvents)
{
    // A map's events are named with "@" and found among the event names of its file.
    SBUFFER code;
    // "gate" is the second name in the list and must therefore resolve to index 1; with the name
    // in first place a result that is always 0 would go unnoticed.
    compileevent(code, "fc(hero, event, @gate);", "door,gate,", nullptr, "EV");
    // After the sub-command bytes 26 and 1 come 1 for a map event, index 1 and an argument count
    // of 0. A common event such as Close in fccases has 0 in the first of these places. Comparing
    // hex text makes a mismatch readable.
    EXPECT_EQ(hex(code), hex(u16(32) + cref(0) + u8(26) + u8(1) + u16(1) + u16(1) + u16(0)));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
}

// What is left unused after each table: the first group (id 0) is a group like any other.
TEST_F(CMDTEST, EnemyGroupsOfCellsAreMarkedUsed)
{
    // G1 has id 0 and G2 has id 1. The first two rows use one group each and expect the other as
    // unused; the last uses both and expects an empty list. The row with G1 is the one that would
    // fail if id 0 were taken for "no group".
    const struct {
        const char *script;
        std::vector<int16_t> unused;
    } rows[] = {
        {"mc(1, enegr, =, (G2:2));", {0}},
        {"mc(1, enegr, =, (G1:2));", {1}},
        {"mc(1, enegr, =, (G1,G2:3));", {}},
    };
    for (const auto &r : rows) {
        // The tracker has to start afresh for each row. Without this the mark that the first row
        // sets on G2 would remain, and the second row could no longer find id 1 unused.
        inittracker(usedgroups, 6);
        // The compiled bytes do not matter here; the script is run for the marks it leaves in
        // usedgroups.
        ev(r.script);
        // The script is added to the message because the rows share one test and a failure would
        // not otherwise name its row.
        EXPECT_EQ(usedgroups.ids(), r.unused) << r.script;
    }
}

} // namespace
