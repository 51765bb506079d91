// The shared operand forms: flag and variable references, character references, member
// selectors, music settings, operator words, event calls and short integers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstring>

#include "core/code/cmdparams.h"
#include "core/data/timers.h"
#include "converter/script/operands.h"
#include "core/code/oplayout.h"
#include "scriptfixture.h"

namespace {

struct FORMCASE {
    const char *text;
    const char *mapflags;
    const char *evargs;
    BYTES code;
    std::vector<std::string> reports;
};

class FLAGREF : public SCRIPTTEST, public ::testing::WithParamInterface<FORMCASE> {};

TEST_P(FLAGREF, Bytes)
{
    const FORMCASE &c = GetParam();
    SBUFFER code;
    SCOMPILEENV env;
    // A null list stands for an environment without map flags or event arguments, which is a case
    // of its own and not the same as an empty row.
    env.mapflags = c.mapflags;
    env.evargs = c.evargs;
    // The last argument is the context put in front of the reports, which is why the expected
    // texts begin with "C".
    compileflagref(code, c.text, env, "C");
    EXPECT_EQ(hex(code), hex(c.code)) << c.text;
    EXPECT_EQ(capture.texts(), c.reports) << c.text;
    // Walks the bytes as a reader would. The position has to equal the length: stopping early
    // means surplus bytes, and a failed walk means the operand is cut short or has a wrong kind
    // byte.
    SOPCURSOR w(code);
    EXPECT_TRUE(walkoperand(w, {OPF_FLAGREF}) && w.pos() == code.len()) << w.why();
}

const char *const MAPFLAGS = "m0,m1,";

// The first byte is the kind, and what follows depends on it: a u16 position for named flags,
// nothing for words such as "*phase", one byte for "*config:". A switch is kind 11, then a
// complete nested reference, then a bit number: "*sw:sw1" gives 11, the nested 2 and 1, and bit 3.
// Bits 0 and 31 are accepted; a number outside that range is reported and written as 0.
// Expressions are stored operator first, so "1+2" is 4, then 1, then 2. An unknown name keeps its
// kind and gets position 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FLAGREF,
    ::testing::Values(
        FORMCASE{"gold", nullptr, nullptr, u8(0) + u16(3), {}},
        FORMCASE{"*64:f1", nullptr, nullptr, u8(1) + u16(1), {}},
        FORMCASE{"*inmap:m1", MAPFLAGS, nullptr, u8(2) + u16(1), {}},
        // Common events have no map flags: the event flag names stand in.
        FORMCASE{"*inmap:f2", nullptr, nullptr, u8(2) + u16(2), {}},
        FORMCASE{"*inmap64:m0", MAPFLAGS, nullptr, u8(3) + u16(0), {}},
        FORMCASE{"*inbtl:b1", nullptr, nullptr, u8(4) + u16(1), {}},
        FORMCASE{"*evarg:y", nullptr, "x,y", u8(5) + u16(1), {}},
        FORMCASE{"*evarg:f1", nullptr, nullptr, u8(5) + u16(1), {}},
        FORMCASE{"*dgtype", nullptr, nullptr, u8(6), {}}, FORMCASE{"*phase", nullptr, nullptr, u8(7), {}},
        FORMCASE{"*riding", nullptr, nullptr, u8(8), {}}, FORMCASE{"*sysflag", nullptr, nullptr, u8(9), {}},
        FORMCASE{"*saveable", nullptr, nullptr, u8(10), {}},
        FORMCASE{"*sw:sw1", MAPFLAGS, nullptr, u8(11) + u8(2) + u16(1) + u8(3), {}},
        FORMCASE{"*sw:sw2", nullptr, nullptr, u8(11) + u8(0) + u16(3) + u8(31), {}},
        FORMCASE{"*sw:zero", nullptr, nullptr, u8(11) + u8(0) + u16(3) + u8(0), {}},
        FORMCASE{"*sw:big", nullptr, nullptr, u8(11) + u8(0) + u16(3) + u8(0),
                 {"C：t_info/evflagsw.txtの指定：ビット番号には0～31を外れる値は指定できません。"}},
        FORMCASE{"*sw:neg", nullptr, nullptr, u8(11) + u8(0) + u16(3) + u8(0),
                 {"C：t_info/evflagsw.txtの指定：ビット番号には0～31を外れる値は指定できません。"}},
        FORMCASE{"*sw:wide", nullptr, nullptr, u8(11) + u8(0) + u16(3) + u8(0),
                 {"C：t_info/evflagsw.txtの指定：ビット番号には0～31を外れる値は指定できません。"}},
        FORMCASE{"*selected", nullptr, nullptr, u8(12), {}}, FORMCASE{"*slcmem", nullptr, nullptr, u8(13), {}},
        FORMCASE{"*btres", nullptr, nullptr, u8(14), {}},
        FORMCASE{"*reset:f2", nullptr, nullptr, u8(15) + u16(2), {}},
        // Without its colon "*reset" is a plain name.
        FORMCASE{"*reset", nullptr, nullptr, u8(0) + u16(0xFFFF), {"C：キー「*reset」が見つかりません。"}},
        FORMCASE{"*config:musicvol", nullptr, nullptr, u8(16) + u8(4), {}},
        FORMCASE{"*config:winmode", nullptr, nullptr, u8(16) + u8(14), {}},
        FORMCASE{"*config:loud", nullptr, nullptr, u8(16) + u8(0xFF), {"C：キー「loud」は定義されていません。"}},
        FORMCASE{"*redrawiadlg", nullptr, nullptr, u8(17), {}},
        FORMCASE{"*src:1+2", nullptr, nullptr, u8(18) + blk(u16(4) + lit(1) + lit(2)), {}},
        FORMCASE{"", nullptr, nullptr, u8(0) + u16(0xFFFF), {"C：イベントフラグ指定が空です。"}},
        FORMCASE{"*64:", nullptr, nullptr, u8(1) + u16(0xFFFF), {"C：イベントフラグ指定が空です。"}},
        FORMCASE{"nosuch", nullptr, nullptr, u8(0) + u16(0xFFFF), {"C：キー「nosuch」が見つかりません。"}}));

TEST_F(SCRIPTTEST, SwitchLoopEnds)
{
    // A switch that names itself must not recurse for ever; every byte is still written.
    SBUFFER code;
    // The exact bytes are left open here; the walk shows that the nesting was closed properly, and
    // the single report shows that the loop is noticed once and not on each level.
    compileflagref(code, "*sw:loop", SCOMPILEENV(), "C");
    SOPCURSOR w(code);
    EXPECT_TRUE(walkoperand(w, {OPF_FLAGREF}) && w.pos() == code.len()) << w.why();
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"C：*sw:の参照が循環しています。"});
}

TEST_F(SCRIPTTEST, MissingSwitch)
{
    SBUFFER code;
    compileflagref(code, "*sw:none", SCOMPILEENV(), "C");
    // A switch name that is not found still yields a whole switch operand: kind 11, a plain
    // reference to position 0xFFFF and bit 0. This test looks at the bytes alone and says nothing
    // about reports.
    EXPECT_EQ(hex(code), hex(u8(11) + u8(0) + u16(0xFFFF) + u8(0)));
}

// Row type of the three suites that compile in an empty environment, so it needs no flag or
// argument lists. The meaning of the text depends on the suite using it.
struct CHARCASE {
    const char *text;
    BYTES code;
    std::vector<std::string> reports;
};

class CHARFLAG : public SCRIPTTEST, public ::testing::WithParamInterface<CHARCASE> {};

TEST_P(CHARFLAG, Bytes)
{
    SBUFFER code;
    compilecharflag(code, GetParam().text, SCOMPILEENV(), "C");
    EXPECT_EQ(hex(code), hex(GetParam().code)) << GetParam().text;
    EXPECT_EQ(capture.texts(), GetParam().reports);
}

// The layout is a u16 target, an expression block for "*evf" alone, a ride byte and a member byte.
// Named characters use their position, the star words negative numbers. "*next:ride:1" gives -7,
// 1, 1; without "ride" that byte is 0, as in "*target:3" with -1, 0, 3. In "*evf:evf(*inmap:f0):1"
// the colon inside the brackets belongs to the inner reference, so the final 1 is still read as
// the member. Empty and unknown texts both fall back to the bytes of "*target" and differ in their
// report.
INSTANTIATE_TEST_SUITE_P(
    Targets, CHARFLAG,
    ::testing::Values(CHARCASE{"guard", u16(1) + u8(0) + u8(0), {}},
                      CHARCASE{"*target:3", u16(-1) + u8(0) + u8(3), {}},
                      CHARCASE{"*actor", u16(-2) + u8(0) + u8(0), {}}, CHARCASE{"*null", u16(-3) + u8(0) + u8(0), {}},
                      CHARCASE{"*select", u16(-4) + u8(0) + u8(0), {}},
                      CHARCASE{"*nextlabel", u16(-5) + u8(0) + u8(0), {}},
                      CHARCASE{"*all:ride", u16(-6) + u8(1) + u8(0), {}},
                      CHARCASE{"*next:ride:1", u16(-7) + u8(1) + u8(1), {}},
                      CHARCASE{"*slcmem", u16(-9) + u8(0) + u8(0), {}},
                      CHARCASE{"*evf:1+1:ride:2", u16(-10) + blk(u16(4) + lit(1) + lit(1)) + u8(1) + u8(2), {}},
                      CHARCASE{"*evf:evf(*inmap:f0):1", u16(-10) + blk(u16(25) + u8(2) + u16(0)) + u8(0) + u8(1), {}},
                      CHARCASE{"", u16(-1) + u8(0) + u8(0), {"Cキャラフラグの指定がされていません。"}},
                      CHARCASE{"ghost", u16(-1) + u8(0) + u8(0), {"C：キー「ghost」が見つかりません。"}}));

class MEMBERSELECT : public SCRIPTTEST, public ::testing::WithParamInterface<CHARCASE> {};

TEST_P(MEMBERSELECT, Bytes)
{
    SBUFFER code;
    // This compiler takes its text through an operand reader, unlike the flag, character and music
    // forms, which are handed the string itself.
    SOPREADER ops(GetParam().text);
    compilememberselect(code, ops, SCOMPILEENV(), "C");
    EXPECT_EQ(hex(code), hex(GetParam().code)) << GetParam().text;
    EXPECT_EQ(capture.texts(), GetParam().reports);
    SOPCURSOR w(code);
    EXPECT_TRUE(walkoperand(w, {OPF_MEMSEL}) && w.pos() == code.len());
}

// The mode byte decides whether anything follows. "_3" is mode 1 with the number 3, and a bare "_"
// counts as 0; "*Carol" is mode 2 with her position 2; "%" is mode 3 with an expression block. The
// remaining words are a single byte. Words are matched with their case, so "Head" is unknown and
// becomes 0xFF, which the walker must still accept as a complete operand.
INSTANTIATE_TEST_SUITE_P(
    Modes, MEMBERSELECT,
    ::testing::Values(CHARCASE{"head", u8(0), {}}, CHARCASE{"_", u8(1) + u16(0), {}},
                      CHARCASE{"_3", u8(1) + u16(3), {}}, CHARCASE{"*Carol", u8(2) + u16(2), {}},
                      CHARCASE{"*Zed", u8(2) + u16(0xFFFF), {"C：メンバー指定：キー「Zed」が見つかりません。"}},
                      CHARCASE{"%1+1", u8(3) + blk(u16(4) + lit(1) + lit(1)), {}},
                      CHARCASE{"bcslc", u8(4), {}}, CHARCASE{"rand", u8(5), {}}, CHARCASE{"select", u8(6), {}},
                      CHARCASE{"fstpt", u8(7), {}}, CHARCASE{"fstall", u8(8), {}}, CHARCASE{"nxtpt", u8(9), {}},
                      CHARCASE{"nxtall", u8(10), {}}, CHARCASE{"all", u8(11), {}},
                      CHARCASE{"Head", u8(0xFF), {"C：メンバー指定：モード「Head」は定義されていません。"}}));

class MUSICSETTING : public SCRIPTTEST, public ::testing::WithParamInterface<CHARCASE> {};

TEST_P(MUSICSETTING, Bytes)
{
    SBUFFER code;
    compilemusicsetting(code, GetParam().text, SCOMPILEENV(), "C");
    EXPECT_EQ(hex(code), hex(GetParam().code)) << GetParam().text;
    EXPECT_EQ(capture.texts(), GetParam().reports);
    SOPCURSOR w(code);
    EXPECT_TRUE(walkoperand(w, {OPF_MUSIC}) && w.pos() == code.len());
}

// Two empty expression blocks, each no more than a zero u32. Settings without "*sv/" expressions
// still carry both.
const BYTES NOBLOCKS = u32(0) + u32(0);

// A setting has two halves split by the colon. Words give a negative number in the first half and
// the same number without its sign in the second: "*win:lose" is -12 and 13, "*lose:nochange" is
// -13 and 2. An empty text means no change in both halves, -2 and 2. The blocks belong to the
// halves in order, so "Field:*sv/..." leaves the first block empty and fills the second. An
// unknown name is reported and written as -1, the same value as "*silent".
INSTANTIATE_TEST_SUITE_P(
    Forms, MUSICSETTING,
    ::testing::Values(CHARCASE{"Town:def", u16(2) + u16(0) + u32(5) + NOBLOCKS, {}},
                      CHARCASE{"*silent:3", u16(-1) + u16(0) + u32(3) + NOBLOCKS, {}},
                      CHARCASE{"*def:win", u16(-5) + u16(0) + u32(12) + NOBLOCKS, {}},
                      CHARCASE{"*win:lose", u16(-12) + u16(0) + u32(13) + NOBLOCKS, {}},
                      CHARCASE{"*lose:nochange", u16(-13) + u16(0) + u32(2) + NOBLOCKS, {}},
                      CHARCASE{"*nochange:lose", u16(-2) + u16(0) + u32(13) + NOBLOCKS, {}},
                      CHARCASE{"*silent:win", u16(-1) + u16(0) + u32(12) + NOBLOCKS, {}},
                      CHARCASE{"", u16(-2) + u16(0) + u32(2) + NOBLOCKS, {}},
                      CHARCASE{"*sv/1:*sv/2", u16(-8) + u16(0) + u32(8) + blk(lit(1)) + blk(lit(2)), {}},
                      CHARCASE{"Field:*sv/evf(*inmap:f1)", u16(0) + u16(0) + u32(8) + u32(0) +
                                                                blk(u16(25) + u8(2) + u16(1)), {}},
                      CHARCASE{"Jazz:0", u16(-1) + u16(0) + u32(0) + NOBLOCKS, {"C：キー「Jazz」が見つかりません。"}}));

struct OPCASE {
    const char *word;
    uint8_t code;
};

class OPMODE : public SCRIPTTEST, public ::testing::WithParamInterface<OPCASE> {};

TEST_P(OPMODE, Code)
{
    EXPECT_EQ(parseopmode(GetParam().word, "C"), GetParam().code) << GetParam().word;
    EXPECT_TRUE(capture.reports.empty());
}

// Comparisons take 0 to 13 and assignments start at 20; parsecompareop depends on this split. The
// two-byte spellings give the same codes as the symbols ⊇ and ⊆, so both forms must stay in the
// word table.
INSTANTIATE_TEST_SUITE_P(
    Words, OPMODE,
    ::testing::Values(OPCASE{"==", 0}, OPCASE{"!=", 1}, OPCASE{">", 2}, OPCASE{"<", 3}, OPCASE{">=", 4},
                      OPCASE{"<=", 5}, OPCASE{"%", 6}, OPCASE{"&", 7}, OPCASE{"|", 8}, OPCASE{"!&", 9},
                      OPCASE{"!|", 10}, OPCASE{"^", 11}, OPCASE{"\x81\xbb", 12}, OPCASE{"\x81\xba", 13},
                      OPCASE{"⊇", 12}, OPCASE{"⊆", 13}, OPCASE{"=", 20}, OPCASE{"+=", 21}, OPCASE{"-=", 22},
                      OPCASE{"max=", 23}, OPCASE{"min=", 24}, OPCASE{"%=", 25}, OPCASE{"*=", 26},
                      OPCASE{"*f=", 27}, OPCASE{"*c=", 28}, OPCASE{"/=", 29}, OPCASE{"`=", 30}, OPCASE{"&=", 31},
                      OPCASE{"|=", 32}, OPCASE{"&=~", 33}, OPCASE{"|=~", 34}, OPCASE{"^=", 35},
                      OPCASE{"pow=", 36}));

TEST_F(SCRIPTTEST, OpModeUnknownWords)
{
    // The whole word has to match: "|=~x" is not accepted for its known beginning "|=~", and
    // "MAX=" fails because case counts.
    EXPECT_EQ(parseopmode("|=~x", "C"), 0xFF);
    EXPECT_EQ(parseopmode("", "C"), 0xFF);
    EXPECT_EQ(parseopmode("MAX=", "C"), 0xFF);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"C：演算モード「|=~x」は定義されていません。",
                                                         "C：演算モード「」は定義されていません。",
                                                         "C：演算モード「MAX=」は定義されていません。"}));
    // From here on no report may appear: a null word is not worth one, and a null context turns
    // reporting off. The result is 0xFF in both cases.
    capture.clear();
    EXPECT_EQ(parseopmode(nullptr, "C"), 0xFF);
    EXPECT_EQ(parseopmode("??", nullptr), 0xFF);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(SCRIPTTEST, CompareOperator)
{
    EXPECT_EQ(parsecompareop(">=", "C"), 4);
    EXPECT_TRUE(capture.reports.empty());
    // A refused assignment is reported but its code is returned all the same, so a caller cannot
    // tell the refusal from the return value.
    EXPECT_EQ(parsecompareop("+=", "C"), 21);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"C代入系操作はできません。"});
    // The last comparison passes; the first assignment is refused.
    capture.clear();
    EXPECT_EQ(parsecompareop("⊆", "C"), 13);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(parsecompareop("=", "C"), 20);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"C代入系操作はできません。"});
}

class EVENTCALL : public SCRIPTTEST, public ::testing::WithParamInterface<FORMCASE> {};

TEST_P(EVENTCALL, Bytes)
{
    const FORMCASE &c = GetParam();
    SBUFFER code;
    SCOMPILEENV env;
    env.mapevents = c.mapflags; // the map's event names in this table
    compileeventcall(code, c.text, env, "C");
    EXPECT_EQ(hex(code), hex(c.code)) << c.text;
    EXPECT_EQ(capture.texts(), c.reports);
    SOPCURSOR w(code);
    EXPECT_TRUE(walkoperand(w, {OPF_EVCALL}) && w.pos() == code.len()) << w.why();
}

// The order is u16 list (0 common, 1 map), u16 position, u16 argument count, then one block around
// the arguments, each of them a block again. " Shop(1, 2+3)" shows that a leading blank is skipped
// and that arguments may be expressions. Without arguments the count and the outer block's u32 are
// 0. A map event without a list of map events sets both list and position to 0xFFFF and raises two
// reports, whereas "*none" keeps list 0 and is no error.
INSTANTIATE_TEST_SUITE_P(
    Forms, EVENTCALL,
    ::testing::Values(
        FORMCASE{"Close", nullptr, nullptr, u16(0) + u16(1) + u16(0) + u32(0), {}},
        FORMCASE{" Shop(1, 2+3)", nullptr, nullptr,
                 u16(0) + u16(2) + u16(2) + blk(blk(lit(1)) + blk(u16(4) + lit(2) + lit(3))), {}},
        FORMCASE{"@door(evf(gold))", "gate,door,", nullptr, u16(1) + u16(1) + u16(1) + blk(blk(u16(25) + u8(0) + u16(3))),
                 {}},
        FORMCASE{"@door", nullptr, nullptr, u16(0xFFFF) + u16(0xFFFF) + u16(0) + u32(0),
                 {"Cマップイベントは指定できません", "C：イベント：キー「door」が見つかりません。"}},
        FORMCASE{"*none", nullptr, nullptr, u16(0) + u16(0xFFFF) + u16(0) + u32(0), {}}));

TEST_F(SCRIPTTEST, ShortField)
{
    struct {
        const char *text;
        int16_t value;
    } cases[] = {{"12", 12}, {"-3", -3}, {"", -1}, {"x", -1}, {"0x10", 16}};
    for (const auto &c : cases) {
        SBUFFER code;
        SOPREADER ops(c.text);
        // The returned value and the written one must agree, as callers may use either. Empty and
        // non-numeric texts give -1, and "0x10" is read as hexadecimal 16. The negative values are
        // compared as their 16-bit pattern, so -3 is 0xFFFD.
        EXPECT_EQ(compileshort(code, ops, ",)", "C"), c.value) << c.text;
        EXPECT_EQ(hex(code), hex(u16(uint16_t(c.value)))) << c.text;
    }
}

TEST_F(SCRIPTTEST, ValuePair)
{
    SBUFFER code;
    SOPREADER ops("1, 2*3)");
    compilevaluepair(code, ops, SCOMPILEENV(), "C");
    // Each value gets its own block, and 6 is the code of multiplication, written ahead of 2 and
    // 3.
    EXPECT_EQ(hex(code), hex(blk(lit(1)) + blk(u16(6) + lit(2) + lit(3))));
    // The closing bracket has to be used up together with the second value; otherwise the reader
    // would still have text left.
    EXPECT_FALSE(ops.more());
    EXPECT_FALSE(ops.isshort());
}

} // namespace

namespace {

TEST(EVRECORDS, ParameterBlockReservedBytesAreZero)
{
    SCMDPARAMS a;
    // Dirty the block, reset it: bytes 3 and 11 come back as 0 like every other unset byte.
    std::memset(a.bytes, 0xCD, sizeof a.bytes);
    // Resetting has to write all 16 bytes itself, because any byte it skipped would keep 0xCD and
    // show up in the comparison.
    a.reset();
    SBUFFER code;
    a.write(code);
    // Counted from 0, the second single zero is byte 3 and the zero after the lone 255 is byte 11.
    // The other fields do not share one unset value: some are 255, some all ones and one is 0.
    EXPECT_EQ(hex(code), hex(u16(255) + u8(0) + u8(0) + u32(0xFFFFFFFF) + u16(0xFFFF) + u8(255) + u8(0) + u16(0) +
                              u16(0xFFFF)));
}

TEST(EVRECORDS, TimerRecord)
{
    STIMER t;
    t.id = 3;
    t.flags = 5;
    t.time = 1000;
    t.eventkind = 0;
    t.eventindex = 2;
    // Setting argument 1 alone also brings argument 0 into being with the value 0, so the record
    // below has a count of 2 and the values 0 and 9.
    t.args.set(1, 9);
    SBUFFER code;
    t.write(code);
    // A zero byte after the flags puts the time at offset 4. The arguments come last, as a u16
    // count followed by a u64 for each.
    EXPECT_EQ(hex(code), hex(u16(3) + u8(5) + u8(0) + u32(1000) + u16(0) + u16(2) + u16(2) + u64(0) + u64(9)));
    // Reset clears the argument list too: the count goes back to 0 and no values follow. The id
    // and both event fields become 0xFFFF, while flags and time become 0.
    t.reset();
    SBUFFER empty;
    t.write(empty);
    EXPECT_EQ(hex(empty), hex(u16(0xFFFF) + u8(0) + u8(0) + u32(0) + u16(0xFFFF) + u16(0xFFFF) + u16(0)));
}

} // namespace
