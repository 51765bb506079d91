// The parsers inside a battler part: action pattern, rewards, level influence, picture sets,
// status part, skill-use rules, drops, pairs, and the small readers of the event compiler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlerdefsfixture.h"
#include "converter/battlerdef.h"
#include "converter/skilluse.h"
#include "core/data/battler.h"
#include "core/data/statblock.h"

namespace {

// The parsers put their own words directly behind this context, so an expected report is CTX
// followed by the rest of the text.
const char *const CTX = "敵キャラ「slime」";

// A battler part with the given fields (by position, the others empty).
std::string battlertext(std::initializer_list<std::pair<int, const char *>> fields)
{
    // Positions must lie between 0 and 19, because they index this vector unchecked. If a position
    // is given twice, the later text wins.
    std::vector<std::string> f(20);
    for (auto &p : fields)
        f[size_t(p.first)] = p.second;
    std::string text;
    // The separator goes before every field but the first, so {0, "(conc)"} gives "(conc), , , "
    // and so on. There are no header columns here, since parsebattler starts directly at the
    // action pattern.
    for (size_t i = 0; i < f.size(); i++)
        text += (i ? ", " : "") + f[i];
    return text;
}

// Calls the inner parsers directly, without the line header that parseenemy reads first. Both
// helpers start from a fresh record and pass CTX as the context.
class BattlerParts : public BATTLERGAME {
protected:
    SBCHLOAD parse(std::initializer_list<std::pair<int, const char *>> fields)
    {
        SBCHLOAD b;
        // The joined text is a temporary, but line() copies it into the fixture's buffer before it
        // goes away. The parser moves the cursor, so it needs a variable of its own.
        char *cursor = line(battlertext(fields).c_str());
        parsebattler(b, cursor, CTX);
        return b;
    }
    SSKILLUSE use(const char *text)
    {
        SSKILLUSE e;
        char *cursor = line(text);
        parseskilluse(e, cursor, CTX);
        return e;
    }
};

TEST_F(BattlerParts, ActionPatternFlagsAndValues)
{
    REPORTCAPTURE capture;
    SBCHLOAD b = parse({{0, "(conc|atenctr)"}});
    // conc is 1 and atenctr is 4, which makes 5. Both values are missing and read as 0, yet the
    // shortage is reported once and not once for each value.
    EXPECT_EQ(b.bchc.getu8(SBCHLOAD_C::PATTERNFLAGS), 5);
    EXPECT_EQ(b.bchc.get16(SBCHLOAD_C::PATTERNVALUE), 0);
    EXPECT_EQ(b.bchc.getu8(SBCHLOAD_C::PATTERNVALUE2), 0);
    // The two values were asked for after the list ended.
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, std::string(CTX) + "行動パターン設定のデータが不足しています。");

    capture.clear();
    b = parse({{0, "(rsttrn|atenctr2|atenelm, -2, 300)"}});
    // The second value is kept in one byte, so 300 is stored as 300 - 256 = 44 and no report is
    // made. The first value has 16 bits with a sign, so -2 survives.
    EXPECT_EQ(b.bchc.getu8(SBCHLOAD_C::PATTERNFLAGS), 2 + 8 + 16);
    EXPECT_EQ(b.bchc.get16(SBCHLOAD_C::PATTERNVALUE), -2);
    EXPECT_EQ(b.bchc.getu8(SBCHLOAD_C::PATTERNVALUE2), 300 & 0xFF);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(BattlerParts, ActionPatternWithoutBracketKeepsItsFirstCharacter)
{
    // The two values are missing here as well. The test looks only at the flag word and leaves the
    // reports unchecked.
    REPORTCAPTURE capture;
    SBCHLOAD b = parse({{0, "conc"}});
    EXPECT_EQ(b.bchc.getu8(SBCHLOAD_C::PATTERNFLAGS), 1);
}

// The values stand in the order experience, its spread, money, its spread. The report count covers
// both fields together, so a row with two bad spreads expects 2.
struct REWARDCASE {
    const char *exp;
    const char *money;
    int64_t values[4];
    size_t reports;
};

class Rewards : public BattlerParts, public ::testing::WithParamInterface<REWARDCASE> {};

TEST_P(Rewards, AmountAndSpread)
{
    REPORTCAPTURE capture;
    // Fields 17 and 18 are the experience and money columns of the battler part.
    SBCHLOAD b = parse({{17, GetParam().exp}, {18, GetParam().money}});
    EXPECT_EQ(b.bchc.get64(SBCHLOAD_C::EXP), GetParam().values[0]);
    EXPECT_EQ(b.bchc.get64(SBCHLOAD_C::EXPSPREAD), GetParam().values[1]);
    EXPECT_EQ(b.bchc.get64(SBCHLOAD_C::MONEY), GetParam().values[2]);
    EXPECT_EQ(b.bchc.get64(SBCHLOAD_C::MONEYSPREAD), GetParam().values[3]);
    EXPECT_EQ(capture.reports.size(), GetParam().reports);
}

// Only the spread is barred from being negative: "100+-5" keeps 100, sets the spread to 0 and
// reports it, while a plain "-3" stays as the amount without a report. 5000000000 does not fit in
// 32 bits, so that row shows that the amounts are read in 64.
INSTANTIATE_TEST_SUITE_P(Table, Rewards,
                         ::testing::Values(REWARDCASE{"100+20", "5", {100, 20, 5, 0}, 0},
                                           REWARDCASE{"100+-5", "7+-1", {100, 0, 7, 0}, 2},
                                           REWARDCASE{"", "", {0, 0, 0, 0}, 0},
                                           REWARDCASE{"5000000000+1", "-3", {5000000000, 1, -3, 0}, 0},
                                           // The spread ends at the next "+": a third piece is left unread.
                                           REWARDCASE{"100+20+3", "7+2+1", {100, 20, 7, 2}, 0}));

TEST_F(BattlerParts, LevelInfluence)
{
    REPORTCAPTURE capture;
    SJSKSTAT_C block;
    // A rate of 0 may stand alone. The remaining values are then filled with 1, 0 and 1, and
    // nothing is reported as missing.
    parselevelinfluence(block, "(0)", "ctx");
    EXPECT_EQ(block.getreal(SJSKSTAT_C::LEVELRATE), 0.0);
    EXPECT_EQ(block.get16(SJSKSTAT_C::LEVELA), 1);
    EXPECT_EQ(block.get16(SJSKSTAT_C::LEVELB), 0);
    EXPECT_EQ(block.get16(SJSKSTAT_C::LEVELC), 1);
    EXPECT_TRUE(capture.reports.empty());

    // With a rate other than 0 the missing values are filled differently: the second becomes 0 and
    // the third -1. The same block is used again, so this also shows that the 1 left in LEVELC by
    // the call before is overwritten.
    parselevelinfluence(block, "(1.5, 3)", "ctx");
    EXPECT_EQ(block.getreal(SJSKSTAT_C::LEVELRATE), 1.5);
    EXPECT_EQ(block.get16(SJSKSTAT_C::LEVELA), 3);
    EXPECT_EQ(block.get16(SJSKSTAT_C::LEVELB), 0);
    EXPECT_EQ(block.get16(SJSKSTAT_C::LEVELC), -1);
    // The down effect shares this block but is not one of the level values, so it still reads -1,
    // its value when no effect is named.
    EXPECT_EQ(block.get16(SJSKSTAT_C::DOWNEFC), -1);

    // The rate may be written as a fraction, and 1/4 gives 0.25.
    parselevelinfluence(block, "(1/4, 2, 3, 4)", "ctx");
    EXPECT_EQ(block.getreal(SJSKSTAT_C::LEVELRATE), 0.25);
    EXPECT_EQ(block.get16(SJSKSTAT_C::LEVELC), 4);

    // The second value may be the last one given: it ends at the closing bracket, and only the
    // missing third value is reported.
    capture.clear();
    parselevelinfluence(block, "(2, 5, 6)", "ctx");
    EXPECT_EQ(block.getreal(SJSKSTAT_C::LEVELRATE), 2.0);
    EXPECT_EQ(block.get16(SJSKSTAT_C::LEVELA), 5);
    EXPECT_EQ(block.get16(SJSKSTAT_C::LEVELB), 6);
    EXPECT_EQ(block.get16(SJSKSTAT_C::LEVELC), -1);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"ctxのデータが不足しています。"});
}

TEST_F(BattlerParts, PictureSetSpeedsAndActions)
{
    REPORTCAPTURE capture;
    SPICSET set;
    // The walking list starts with an entry for walk, so the line has to replace that entry in
    // place and not add a second one for the same action.
    set.walkpics.add(SSRCIND{1, 0});
    char *cursor = line("(walk=w1, stand=*reset, walk=*nochange, stand=), 12, (stand=*none), *nochange, (walk=f0)");
    parsepictureset(set, cursor, "ctx");
    // walk=w1 turns {1,0} into {1,1} and stand=*reset adds {0,-2}. The later walk=*nochange and
    // the empty stand= leave those two entries as they are.
    EXPECT_EQ(set.walkpics.items, (std::vector<SSRCIND>{{1, 1}, {0, -2}}));
    EXPECT_EQ(set.walkspeed, 12);
    EXPECT_EQ(set.battlepics.items, (std::vector<SSRCIND>{{0, -1}}));
    // For a speed, *nochange is stored as -3, whereas in a picture list it stores nothing at all.
    EXPECT_EQ(set.battlespeed, -3);
    EXPECT_EQ(set.facepics.items, (std::vector<SSRCIND>{{1, 0}}));
    // The streamed message is evaluated only when the check fails, and then there is at least one
    // report, so texts()[0] exists.
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];

    int16_t speed = 0;
    parsespeed("*reset", speed, "ctx");
    EXPECT_EQ(speed, -2);
    // A null text counts as an empty field and gives the same -3 as *nochange. Text that is no
    // number gives -1.
    parsespeed(nullptr, speed, "ctx");
    EXPECT_EQ(speed, -3);
    parsespeed("x", speed, "ctx");
    EXPECT_EQ(speed, -1);
}

// Each of the five picture-set fields reports under its own name.
TEST_F(BattlerParts, PictureSetFieldsReportUnderTheirNames)
{
    REPORTCAPTURE capture;
    SPICSET set;
    char *cursor = line("(walk=z1), x, (walk=z2), y, (walk=z3)");
    parsepictureset(set, cursor, "ctx");
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctx：移動画像：キー「z1」が見つかりません。",
                                                          "ctx：移動画像速度：非数値「x」が指定されています。",
                                                          "ctx：戦闘画像：キー「z2」が見つかりません。",
                                                          "ctx：戦闘画像速度：非数値「y」が指定されています。",
                                                          "ctx：顔画像：キー「z3」が見つかりません。"}));
}

TEST_F(BattlerParts, StatusPartFillsEveryTable)
{
    REPORTCAPTURE capture;
    SEXSTATUS status;
    // The five sections go, in this order, to the status values, the condition table, the two
    // element tables and the conditions held. A name without a number gets 1, so sleep in the
    // second section becomes {1,1}.
    parsestatuspart(status, "((10,-20),(poison:2,sleep),(flame:-50),(water:7),(sleep:3))", "ctx");
    EXPECT_EQ(status.main.values(), (std::vector<int32_t>{10, -20}));
    EXPECT_EQ(status.condtable.slots(), (std::vector<SSRCSHORT>{{0, 2}, {1, 1}}));
    EXPECT_EQ(status.elemtable.slots(), (std::vector<SSRCSHORT>{{0, -50}}));
    EXPECT_EQ(status.elemtable2.slots(), (std::vector<SSRCSHORT>{{1, 7}}));
    EXPECT_EQ(status.conds.slots(), (std::vector<SSRCSHORT>{{1, 3}}));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
}

// Status values are bounded from -99999999 to 99999999; one past either end passes.
TEST_F(BattlerParts, StatusValueBounds)
{
    REPORTCAPTURE capture;
    SEXSTATUS status;
    parsestatuspart(status, "((99999999,-99999999),,,,)", "ctx");
    EXPECT_EQ(status.main.values(), (std::vector<int32_t>{99999999, -99999999}));
    // The parser lets the first number beyond each bound through unchanged, so 100000000 is
    // neither cut nor reported.
    parsestatuspart(status, "((100000000,-100000000),,,,)", "ctx");
    EXPECT_EQ(status.main.values(), (std::vector<int32_t>{100000000, -100000000}));
    parsestatuspart(status, "((,5),,,,)", "ctx"); // an empty value is 0
    EXPECT_EQ(status.main.values(), (std::vector<int32_t>{0, 5}));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    // From two past the bound the value is cut back to the bound itself, so 100000001 becomes
    // 99999999 and not 100000000. Each end has its own report text.
    parsestatuspart(status, "((100000001,-100000001),,,,)", "ctx");
    EXPECT_EQ(status.main.values(), (std::vector<int32_t>{99999999, -99999999}));
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{"ctxステータス情報：上限「99999999」を超える値「100000001」が指定されています。",
                                        "ctxステータス情報：下限「-99999999」に満たない値「-100000001」が指定されています。"}));
}

TEST_F(BattlerParts, StatusValueCountIsChecked)
{
    REPORTCAPTURE capture;
    SEXSTATUS status;
    // The fixture has two status kinds, so the third value is surplus. At level 0 this passes
    // without a report.
    parsestatuspart(status, "((1,2,3),,,,)", "ctx");
    EXPECT_TRUE(capture.reports.empty());
    warnlevel = 1;
    parsestatuspart(status, "((1,2,3),,,,)", "ctx");
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctxステータス情報：ステータスデータが過剰です"}));
    capture.clear();
    // Back to level 0, to show that too few values are reported even where too many are not.
    warnlevel = 0;
    parsestatuspart(status, "((1),,,,)", "ctx");
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctxステータス情報：ステータスデータが不足しています"}));
}

TEST_F(BattlerParts, StatBlockTypeFlagsTakeOneSlotPerType)
{
    REPORTCAPTURE capture;
    SBCHLOAD b = parse({{12, "(main=dsp|noblank, sub=unbcab, main=enab, zz=dsp)"}, {13, "(armor=undsp|unenab|unchab)"}});
    // The second main= replaces the first: dsp|noblank would be 257, but enab leaves 2, and the
    // entry keeps its place at the front. The unknown type zz adds no entry and makes the single
    // report.
    EXPECT_EQ(b.stats.jbtflags.items, (std::vector<SSRCVAL>{{0, 2}, {1, 128}}));
    EXPECT_EQ(b.stats.eqtflags.items, (std::vector<SSRCVAL>{{1, 16 + 32 + 64}}));
    EXPECT_EQ(capture.reports.size(), 1u);
}

// Each flag word of the battler part alone: the action pattern, the job-type and equipment-type
// flags of the stat block, and the skill-use flags.
TEST_F(BattlerParts, EveryFlagWordGivesItsOwnBit)
{
    // The word and the bit it must set when it stands alone. Testing words one at a time catches
    // two swapped bits, which a sum of several flags would hide.
    struct CASE {
        const char *word;
        int32_t bit;
    };
    for (const CASE &c : {CASE{"conc", 1}, CASE{"rsttrn", 2}, CASE{"atenctr", 4}, CASE{"atenctr2", 8},
                          CASE{"atenelm", 16}}) {
        REPORTCAPTURE capture;
        // The two zeros fill the values that follow the flags, so the pattern list is complete.
        std::string field = std::string("(") + c.word + ", 0, 0)";
        SBCHLOAD b = parse({{0, field.c_str()}});
        EXPECT_EQ(b.bchc.getu8(SBCHLOAD_C::PATTERNFLAGS), c.bit) << c.word;
    }
    // Job types and equipment types take the same nine words. noblank is 256, so these flags need
    // more room than the single byte that holds the pattern flags.
    for (const CASE &c : {CASE{"dsp", 1}, CASE{"enab", 2}, CASE{"chab", 4}, CASE{"bcab", 8}, CASE{"undsp", 16},
                          CASE{"unenab", 32}, CASE{"unchab", 64}, CASE{"unbcab", 128}, CASE{"noblank", 256}}) {
        REPORTCAPTURE capture;
        std::string jobtypes = std::string("(sub=") + c.word + ")";
        std::string eqtypes = std::string("(armor=") + c.word + ")";
        SBCHLOAD b = parse({{12, jobtypes.c_str()}, {13, eqtypes.c_str()}});
        EXPECT_EQ(b.stats.jbtflags.items, (std::vector<SSRCVAL>{{1, c.bit}})) << c.word;
        EXPECT_EQ(b.stats.eqtflags.items, (std::vector<SSRCVAL>{{1, c.bit}})) << c.word;
        EXPECT_TRUE(capture.reports.empty()) << c.word;
    }
    // The flags of an entry without flag= are 3, which is alone and group together. A given flag=
    // replaces them and does not add to them, so flag=alone leaves 1.
    for (const CASE &c : {CASE{"alone", 1}, CASE{"group", 2}, CASE{"atenctr", 4}, CASE{"noatenctr", 8},
                          CASE{"nusatenctr", 16}}) {
        REPORTCAPTURE capture;
        SSKILLUSE e = use((std::string("fire(flag=") + c.word + ")").c_str());
        EXPECT_EQ(e.flags, c.bit) << c.word;
        EXPECT_TRUE(capture.reports.empty()) << c.word;
    }
}

TEST_F(BattlerParts, SkillUseOptionsWithEmptyValuesTakeTheirDefaults)
{
    REPORTCAPTURE capture;
    SSKILLUSE e = use("fire(pri=, freq=, tgn=, turn=, turnrg=, count=)");
    // Fields not assigned below must keep the value a new entry has, because the whole entry is
    // compared at the end. This also catches an option that writes into a field it does not own.
    SSKILLUSE expected;
    expected.skill = 0;
    expected.priority1 = 1;
    expected.frequency = 1;
    expected.target1 = 1;
    expected.flags = 3;
    expected.turn1 = 1;
    expected.turnrange2 = 12252240;
    expected.count = 1;
    expected.pointkind = -1;
    // "pri=" reads its first number with the default 0, unlike the entry's own default 1.
    expected.priority1 = 0;
    EXPECT_EQ(e, expected);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
}

TEST_F(BattlerParts, DropChanceOfZeroOrLessBecomesOne)
{
    // The chance that must be stored, and whether the text is reported. Only a chance below 1 is
    // raised to 1, and a drop without brackets counts as having chance 0.
    struct CASE {
        const char *text;
        int16_t chance;
        bool reported;
    };
    for (const CASE &c : {CASE{"potion(-1)", 1, true}, CASE{"potion(0)", 1, true}, CASE{"potion(1)", 1, false},
                          CASE{"potion(2)", 2, false}, CASE{"potion", 1, true}}) {
        REPORTCAPTURE capture;
        SDROPLIST drops;
        char *cursor = line(c.text);
        parsedroplist(drops, cursor, CTX);
        ASSERT_EQ(drops.count(), 1) << c.text;
        // The item is potion with id 0, and the amount is 1 because the text gives none.
        EXPECT_EQ(drops.items[0], (SDROP{0, 1, c.chance})) << c.text;
        EXPECT_EQ(capture.reports.size(), c.reported ? 1u : 0u) << c.text;
    }
}

TEST_F(BattlerParts, SkillUseDefaults)
{
    REPORTCAPTURE capture;
    SSKILLUSE e = use("fire");
    SSKILLUSE expected;
    expected.skill = 0;
    expected.priority1 = 1;
    expected.frequency = 1;
    expected.target1 = 1;
    expected.flags = 3;
    expected.turn1 = 1;
    expected.turnrange2 = 12252240;
    expected.count = 1;
    expected.pointkind = -1;
    EXPECT_EQ(e, expected);
    EXPECT_TRUE(capture.reports.empty());
    // A tracker's ids() lists what has not been used yet. fire is 0, so ice and bolt are left.
    EXPECT_EQ(usedskills.ids(), (IDLIST{1, 2}));
}

TEST_F(BattlerParts, SkillUseOptions)
{
    REPORTCAPTURE capture;
    // Every option is given once. A "+" joins the pairs of pri and turn, while a "-" separates the
    // ends of tgn, turnrg and cdp.
    SSKILLUSE e = use("bolt(pri=5, freq=3, tgn=2-4, turn=2+3, turnrg=1-9, flag=atenctr|nusatenctr, count=7, cdp=hp:0.25-0.5)");
    EXPECT_EQ(e.skill, 2);
    EXPECT_EQ(e.priority1, 5);
    EXPECT_EQ(e.priority2, 0);
    EXPECT_EQ(e.frequency, 3);
    EXPECT_EQ(e.target1, 2);
    EXPECT_EQ(e.target2, 4);
    EXPECT_EQ(e.turn1, 2);
    EXPECT_EQ(e.turn2, 3);
    EXPECT_EQ(e.turnrange1, 1);
    EXPECT_EQ(e.turnrange2, 9);
    EXPECT_EQ(e.flags, 4 + 16);
    EXPECT_EQ(e.count, 7);
    EXPECT_EQ(e.pointkind, 0);
    // The bounds are stored in steps of 1/3600: 0.25 * 3600 = 900 and 0.5 * 3600 = 1800.
    EXPECT_EQ(e.pointbound2, 900);  // offset 36: the first bound
    EXPECT_EQ(e.pointbound1, 1800); // offset 32: the second bound
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];

    e = use("fire(pri=1+2, flag=group, turnrg=4, cdp=mp:inf)");
    EXPECT_EQ(e.priority1, 1);
    EXPECT_EQ(e.priority2, 2);
    EXPECT_EQ(e.flags, 2);
    EXPECT_EQ(e.turnrange1, 4);
    // When only the lower end of turnrg is given, the upper end keeps the value it has without the
    // option.
    EXPECT_EQ(e.turnrange2, 12252240);
    EXPECT_EQ(e.pointkind, 1);
    // inf is stored as 3601, one step above the full rate of 3600. The second bound is not given
    // and becomes -1.
    EXPECT_EQ(e.pointbound2, 3601);
    EXPECT_EQ(e.pointbound1, -1);

    // Each of the two numbers ends at the next separator: a third piece is left over unread.
    e = use("fire(pri=5+6+1, tgn=2-4-1, turn=2+3+1, turnrg=1-9-1)");
    EXPECT_EQ(e.priority1, 5);
    EXPECT_EQ(e.priority2, 6);
    EXPECT_EQ(e.target1, 2);
    EXPECT_EQ(e.target2, 4);
    EXPECT_EQ(e.turn1, 2);
    EXPECT_EQ(e.turn2, 3);
    EXPECT_EQ(e.turnrange1, 1);
    EXPECT_EQ(e.turnrange2, 9);

    // Empty brackets are allowed and read like a skill without options.
    e = use("fire()");
    EXPECT_EQ(e.skill, 0);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
}

TEST_F(BattlerParts, CdpRangeStoresTwelveBytes)
{
    REPORTCAPTURE capture;
    SCDPRANGE range;
    parsecdprange(range, "mp:0.5-max", "ctx");
    omra::ser::SRAWBLOCK<16> block;
    // A marker in front of the target area: it must still be there afterwards, which shows that
    // store() writes nothing before the offset it is given.
    block.bytes[2] = 0x55;
    range.store(block, 4);
    EXPECT_EQ(block.get16(4), 1);
    EXPECT_EQ(block.get16(6), 0);
    // The second bound is stored in front of the first: max is 3600 at offset 8, and 0.5 is 1800
    // at offset 12. With offset 4 the twelve bytes end exactly at the end of the block.
    EXPECT_EQ(block.get32(8), 3600);
    EXPECT_EQ(block.get32(12), 1800);
    EXPECT_EQ(block.getu8(2), 0x55);
}

// The two bounds of a point condition: a rate from 0 to 1 in 1/3600 with the words of a bounded
// value, -1 when empty.
TEST_F(BattlerParts, CdpRangeBoundWords)
{
    struct CASE {
        const char *text;
        int16_t kind;
        int32_t first, second;
        size_t reports;
    };
    // The bounds are kept in the order written and are not sorted, so 1-0.5 stays 3600 and 1800. A
    // rate of 2 is cut to 3600 and reported, and an empty point name gives kind -1 without a
    // report.
    for (const CASE &c :
         {CASE{"hp:max-min", 0, 3600, 0, 0}, CASE{"hp:min-max", 0, 0, 3600, 0}, CASE{"mp:inf-", 1, 3601, -1, 0},
          CASE{"mp:-", 1, -1, -1, 0}, CASE{"mp:0.25-0.5", 1, 900, 1800, 0}, CASE{"mp:0-1", 1, 0, 3600, 0}, CASE{"mp:1-0.5", 1, 3600, 1800, 0},
          CASE{"mp:2-0", 1, 3600, 0, 1}, CASE{":0-0", -1, 0, 0, 0},
          CASE{"mp:0.25-0.5-1", 1, 900, 1800, 0}}) {
        REPORTCAPTURE capture;
        SCDPRANGE range;
        parsecdprange(range, c.text, "ctx");
        EXPECT_EQ(range.kind, c.kind) << c.text;
        EXPECT_EQ(range.first, c.first) << c.text;
        EXPECT_EQ(range.second, c.second) << c.text;
        EXPECT_EQ(capture.reports.size(), c.reports) << c.text;
    }
}

TEST_F(BattlerParts, SkillListAppendsWithLevels)
{
    REPORTCAPTURE capture;
    SJSKILLLIST list;
    // An entry that is already in the list, to show that parsing appends behind it.
    list.add(SSKILLUSE{});
    char *cursor = line("(fire(pri=2), 5); ice, (bolt, 2)");
    parseskilllist(list, cursor, CTX);
    // The entry from before plus three parsed ones. Both ";" and "," separate entries, and a level
    // is given by putting the entry and its number in brackets; without one the level is 0.
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list[1].skill, 0);
    EXPECT_EQ(list[1].priority1, 2);
    EXPECT_EQ(list[1].level, 5);
    EXPECT_EQ(list[2].skill, 1);
    EXPECT_EQ(list[2].level, 0);
    EXPECT_EQ(list[3].skill, 2);
    EXPECT_EQ(list[3].level, 2);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];

    SSKILLUSE e;
    cursor = line("ice(freq=4), 9, rest");
    // Used alone, the entry and its level need no brackets around them. The parser stops right
    // behind the comma after the level, so the blank before "rest" is still there for the next
    // reader.
    parseskillusewithvalue(e, cursor, CTX);
    EXPECT_EQ(e.skill, 1);
    EXPECT_EQ(e.frequency, 4);
    EXPECT_EQ(e.level, 9);
    EXPECT_STREQ(cursor, " rest");
}

TEST_F(BattlerParts, DropsAppendWithAmountAndChance)
{
    REPORTCAPTURE capture;
    SDROPLIST drops;
    drops.add(SDROP{2, 1, 1});
    char *cursor = line("potion:2(60); ether(6), sword:inf(600), potion");
    parsedroplist(drops, cursor, CTX);
    // The entry added beforehand stays in front. An amount of inf is stored as 10000, a missing
    // amount is 1, and the last potion has no chance, so it gets 1 and the only report.
    EXPECT_EQ(drops.items, (std::vector<SDROP>{{2, 1, 1}, {0, 2, 60}, {1, 1, 6}, {2, 10000, 600}, {0, 1, 1}}));
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{std::string(CTX) + "ドロップアイテム情報道具「potion」入手率に負の値は指定できません。"}));
    // All three items are named on the line, so no unused id is left.
    EXPECT_EQ(useditems.ids(), IDLIST{});
}

// The amount ends at the next ":", and a picture name at the next "=": a third piece is left unread.
TEST_F(BattlerParts, AmountAndPictureEndAtTheirSeparator)
{
    REPORTCAPTURE capture;
    SDROPLIST drops;
    char *cursor = line("potion:2:5(60)");
    parsedroplist(drops, cursor, CTX);
    // The ":5" is skipped, but the bracket behind it is still read, so the chance is 60.
    EXPECT_EQ(drops.items, (std::vector<SDROP>{{0, 2, 60}}));
    SPICSET set;
    cursor = line("(walk=w1=f0)");
    parsepictureset(set, cursor, "ctx");
    EXPECT_EQ(set.walkpics.items, (std::vector<SSRCIND>{{1, 1}}));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
}

TEST_F(BattlerParts, PairsInBothForms)
{
    REPORTCAPTURE capture;
    SSRCINDARRAY pairs;
    // A pair may be written key(value) or key:value, and pairs may be separated by ";" or ",".
    parsepairs(pairs, "(first(fire); second:ice, first:bolt, zz(fire), second:nothing)", keydskflag.c_str(),
               consttable.entry(8).keys.c_str(), &usedskills, "ctx");
    // A key given again replaces its value in place: fire gives way to bolt, and ice to the
    // unknown "nothing", which is stored as -1. The unknown key zz adds no pair. These two unknown
    // names are the two reports expected below.
    EXPECT_EQ(pairs.items, (std::vector<SSRCIND>{{0, 2}, {1, -1}}));
    // Values of the pairs left count as used; fire was replaced by bolt.
    EXPECT_EQ(usedskills.ids(), (IDLIST{0, 1}));
    EXPECT_EQ(capture.reports.size(), 2u);
    // Empty text leaves the pairs as they are and does not clear them.
    parsepairs(pairs, "", keydskflag.c_str(), consttable.entry(8).keys.c_str(), &usedskills, "ctx");
    EXPECT_EQ(pairs.count(), 2);
}

TEST_F(BattlerParts, IdsUsedReplaceTheListAndMarkTheTracker)
{
    REPORTCAPTURE capture;
    // Filled beforehand, because this parser replaces the list where parsepairs adds to it.
    SINDEXARRAY list{5, 5, 5};
    parseidsused(list, consttable.entry(33).keys.c_str(), "(ev1, , ev1)", &usedevents, "ctx");
    // The list keeps order, repeats and gaps: an empty entry becomes -1. Only ev1 is marked, so id
    // 0 is left in the tracker.
    EXPECT_EQ(list.ids(), (IDLIST{1, -1, 1}));
    EXPECT_EQ(usedevents.ids(), (IDLIST{0}));
}

TEST_F(BattlerParts, PointConditionsAndExperienceMode)
{
    REPORTCAPTURE capture;
    SPCOND target;
    char *cursor = line("(mp:30, hp:-5), (poison:2)");
    parsepointconds(target, cursor, "ctx");
    // The values are placed by the id of the point and not in the order written, so hp with id 0
    // comes first although mp was named first.
    EXPECT_EQ(target.points.values(), (std::vector<int32_t>{-5, 30}));
    EXPECT_EQ(target.conds.slots(), (std::vector<SSRCSHORT>{{0, 2}}));
    // The point values are bounded by 99999999 either way; one past a bound is its infinite end.
    const struct {
        const char *text;
        int32_t value;
        size_t reports;
    } bounds[] = {
        {"(hp:max)", 99999999, 0},          {"(hp:-max)", -99999999, 0},         {"(hp:100000000)", 100000000, 0},
        {"(hp:100000001)", 99999999, 1},    {"(hp:-100000000)", -100000000, 0}, {"(hp:-100000001)", -99999999, 1},
    };
    for (const auto &b : bounds) {
        // Takes the reports of this one bound, so the outer capture stays empty for the check
        // further down.
        REPORTCAPTURE bound;
        SPCOND values;
        cursor = line(b.text);
        parsepointconds(values, cursor, "ctx");
        EXPECT_EQ(values.points.values(), (std::vector<int32_t>{b.value})) << b.text;
        EXPECT_EQ(bound.reports.size(), b.reports) << b.text;
    }

    // Starts at 9 so that a byte the parser did not write would show.
    uint8_t mode[2] = {9, 9};
    cursor = line("3, 7");
    parseexpmode(mode, cursor, "ctx");
    // The numbers are stored in reverse: the first on the line goes to mode[1], the second to
    // mode[0].
    EXPECT_EQ(mode[0], 7);
    EXPECT_EQ(mode[1], 3);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    // Numbers left empty are 0.
    cursor = line(", , x");
    parseexpmode(mode, cursor, "ctx");
    EXPECT_EQ(mode[0], 0);
    EXPECT_EQ(mode[1], 0);
    // Numbers that are not numbers are reported under the mode's name.
    capture.clear();
    cursor = line("x, y");
    parseexpmode(mode, cursor, "ctx");
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctx：経験値分配モード：非数値「x」が指定されています。",
                                                          "ctx：経験値分配モード：非数値「y」が指定されています。"}));
}

} // namespace
