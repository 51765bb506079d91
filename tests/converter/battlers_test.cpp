// Enemy and member lines: the records they write, compared with bytes composed from the record
// layouts, and read back through the record classes.
#include <gtest/gtest.h>

#include <string>

#include "battlerdefsfixture.h"
#include "core/base/sfgets.h"
#include "converter/members.h"
#include "core/data/battler.h"
#include "tests/support/goldbytes.h"

namespace {

// Every field of a battler part and its stat block given once.
const char *const ENEMYLINE =
    "slime, Slime, , ic, (conc|atenctr, 40, 2), (walk=w1, stand=*none), 4, (stand=b0), *reset, (stand=f1), burst, "
    "(ev0), , (ev1), ((10,20),(poison:2),(flame:50),,(sleep)), (1.5, 3, 1, 2), (main=dsp|enab), (weapon=chab), "
    "(fire), (first(ice)), ((fire(pri=2), 5); ice), 100+20, 50+5, (potion:2(60); ether(6)), high, A slime.";

// A skill-use entry with the defaults but for the skill, priority and level.
void skilluse(GOLD &g, int skill, int pri1, int level)
{
    g.i16(skill).u8(pri1).u8(0).u8(1).u8(1).u8(0).u8(3);
    g.i32(1).i32(0).i32(0).i32(12252240);
    g.i16(1).zeros(2).i16(-1).zeros(2).i32(0).i32(0).i16(level).zeros(2);
}

// The battler bytes of ENEMYLINE after the named part.
void enemybattler(GOLD &g)
{
    // Rewards and action pattern.
    g.i64(100).i64(20).i64(50).i64(5).u8(5).u8(0).i16(40).u8(2).zeros(3);
    // Stat block: level influence and down effect.
    g.i16(3).i16(1).i16(2).zeros(2).real(1.5).i16(1).zeros(6);
    g.longs({10, 20});
    g.pairs({{0, 2}});  // conditions
    g.pairs({{0, 50}}); // elements
    g.pairs({});        // elements 2
    g.pairs({{1, 1}});  // conditions held
    g.i16(2);
    skilluse(g, 0, 2, 5);
    skilluse(g, 1, 1, 0);
    g.ids({0});                // skills
    g.keyvalues({{0, 3}});     // job-type flags
    g.keyvalues({{0, 4}});     // equipment-type flags
    g.pairs({{0, 1}});         // skill pairs
    g.i16(4).i16(-2);          // picture speeds
    g.pairs({{1, 1}, {0, -1}}); // walking pictures
    g.pairs({{0, 0}});         // battle pictures
    g.pairs({{0, 1}});         // face pictures
    g.ids({0}).ids({}).ids({1});
    // Drops.
    g.i16(2).i16(0).i16(2).i16(60).i16(1).i16(1).i16(6);
}

// An enemy line with the given battler fields (20 of them; missing ones empty).
std::string enemyfields(std::vector<std::string> fields)
{
    fields.resize(20);
    std::string text = "slime, Slime, , ";
    for (const std::string &f : fields)
        text += ", " + f;
    return text + ", low, text";
}

class Enemies : public BATTLERGAME {};

TEST_F(Enemies, FullLineWritesTheEnemyRecord)
{
    REPORTCAPTURE capture;
    SBCHLOAD enemy;
    char *cursor = line(ENEMYLINE);
    EXPECT_TRUE(parseenemy(enemy, cursor));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];

    GOLD g;
    g.named({"Slime"}, 1, "A slime.", "1");
    enemybattler(g);
    SBUFFER written;
    enemy.write(written);
    EXPECT_EQ(bufferbytes(written), g.bytes) << hexof(bufferbytes(written)) << "\n--\n" << hexof(g.bytes);

    SBCHLOAD back;
    uint32_t at = 0;
    back.read(written, at);
    EXPECT_EQ(at, written.len());
    EXPECT_EQ(back.bchc, enemy.bchc);
    EXPECT_EQ(back.stats.statc.getreal(SJSKSTAT_C::LEVELRATE), 1.5);
    EXPECT_EQ(back.stats.skilluse, enemy.stats.skilluse);
    EXPECT_EQ(back.stats.pictures, enemy.stats.pictures);
    EXPECT_EQ(back.drops, enemy.drops);
    SBUFFER again;
    back.write(again);
    EXPECT_EQ(bufferbytes(again), g.bytes);
}

// The fields that end at "," or ")" may be closed by the bracket instead: the same record.
TEST_F(Enemies, FieldsClosedByABracketReadAsWithAComma)
{
    const char *closed =
        "slime, Slime, , ic, (conc|atenctr, 40, 2))(walk=w1, stand=*none))4)(stand=b0))*reset)(stand=f1))burst, "
        "(ev0), , (ev1), ((10,20),(poison:2),(flame:50),,(sleep)))(1.5, 3, 1, 2))(main=dsp|enab), (weapon=chab), "
        "(fire))(first(ice)))((fire(pri=2), 5); ice))100+20)50+5)(potion:2(60); ether(6)))high, A slime.";
    REPORTCAPTURE capture;
    SBCHLOAD comma, bracket;
    char *cursor = line(ENEMYLINE);
    parseenemy(comma, cursor);
    cursor = line(closed);
    parseenemy(bracket, cursor);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    SBUFFER a, b;
    comma.write(a);
    bracket.write(b);
    EXPECT_EQ(bufferbytes(b), bufferbytes(a)) << hexof(bufferbytes(b)) << "\n--\n" << hexof(bufferbytes(a));
}

TEST_F(Enemies, TrackersMarkWhatTheLineNames)
{
    REPORTCAPTURE capture;
    SBCHLOAD enemy;
    char *cursor = line(ENEMYLINE);
    parseenemy(enemy, cursor);
    // Skills of the use list and the pair values count; the plain skill list does not
    // (fire is named there but counted through the use list).
    EXPECT_EQ(usedskills.ids(), (IDLIST{2}));
    EXPECT_EQ(useditems.ids(), (IDLIST{2}));
    EXPECT_EQ(usedevents.ids(), IDLIST{});
    EXPECT_EQ(usedenemies.ids(), (IDLIST{0, 1}));
}

// Each of the three event lists of the stat block fills its own list and marks its events used.
TEST_F(Enemies, EveryEventListMarksItsEventsUsed)
{
    for (int list = 0; list < 3; list++) {
        usedevents.clear();
        inittracker(usedevents, 33);
        REPORTCAPTURE capture;
        SBCHLOAD enemy;
        std::vector<std::string> fields(20);
        fields[size_t(7 + list)] = "(ev1)";
        char *cursor = line(enemyfields(fields).c_str());
        parseenemy(enemy, cursor);
        const SINDEXCOMBI *lists[] = {&enemy.stats.events1, &enemy.stats.events2, &enemy.stats.events3};
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(lists[k]->ids(), k == list ? IDLIST{1} : IDLIST{}) << "event list " << list + 1 << ", list " << k + 1;
        EXPECT_EQ(usedevents.ids(), (IDLIST{0})) << "event list " << list + 1;
    }
}

// An unknown name in any of the three event lists is reported under the common-event file.
TEST_F(Enemies, UnknownEventIsReportedUnderTheEventFile)
{
    for (int list = 0; list < 3; list++) {
        REPORTCAPTURE capture;
        SBCHLOAD enemy;
        std::vector<std::string> fields(20);
        fields[size_t(7 + list)] = "(zz)";
        char *cursor = line(enemyfields(fields).c_str());
        parseenemy(enemy, cursor);
        EXPECT_EQ(capture.texts(),
                  (std::vector<std::string>{"敵キャラ「slime」：技＆ステータス指定t_info/cmnev.txt：キー「zz」が見つかりません。"}))
            << "event list " << list + 1;
    }
}

TEST_F(Enemies, PlainSkillListMarksNothing)
{
    REPORTCAPTURE capture;
    SBCHLOAD enemy;
    std::vector<std::string> fields(20);
    fields[14] = "(fire, ice)";
    char *cursor = line(enemyfields(fields).c_str());
    parseenemy(enemy, cursor);
    EXPECT_EQ(enemy.stats.skills.ids(), (IDLIST{0, 1}));
    EXPECT_EQ(usedskills.ids(), (IDLIST{0, 1, 2}));
}

TEST_F(Enemies, HeaderWithoutIdentifierKeepsTheDefaultRecord)
{
    REPORTCAPTURE capture;
    SBCHLOAD enemy;
    char *cursor = line(", Slime, , , (conc, 1, 1)");
    EXPECT_TRUE(parseenemy(enemy, cursor));
    SBUFFER written, fresh;
    enemy.write(written);
    SBCHLOAD().write(fresh);
    EXPECT_EQ(bufferbytes(written), bufferbytes(fresh));
    EXPECT_EQ(enemy.bchc.get16(SBCHLOAD_C::PATTERNVALUE), 75);
    EXPECT_EQ(enemy.bchc.getu8(SBCHLOAD_C::PATTERNVALUE2), 3);
    EXPECT_EQ(enemy.stats.pictures.walkspeed, 1);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(Enemies, EmptyFieldsKeepPatternAndGiveEmptySpeeds)
{
    REPORTCAPTURE capture;
    SBCHLOAD enemy;
    char *cursor = line(enemyfields({}).c_str());
    EXPECT_TRUE(parseenemy(enemy, cursor));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_EQ(enemy.bchc.get16(SBCHLOAD_C::PATTERNVALUE), 75);
    EXPECT_EQ(enemy.bchc.getu8(SBCHLOAD_C::PATTERNVALUE2), 3);
    EXPECT_EQ(enemy.stats.pictures.walkspeed, -3);
    EXPECT_EQ(enemy.stats.pictures.battlespeed, -3);
    EXPECT_EQ(enemy.stats.statc.get16(SJSKSTAT_C::DOWNEFC), -1);
    EXPECT_EQ(enemy.drops.count(), 0);
}

// The default battler bytes of a stat block with empty fields, after the 40-byte block.
void emptystats(GOLD &g, int walkspeed, int battlespeed)
{
    g.zeros(16).i16(-1).zeros(6);
    g.longs({}).pairs({}).pairs({}).pairs({}).pairs({});
    g.i16(0).ids({}).keyvalues({}).keyvalues({}).pairs({});
    g.i16(walkspeed).i16(battlespeed).pairs({}).pairs({}).pairs({});
    g.ids({}).ids({}).ids({});
}

// A file of a good line, a line without identifier and a line with bad fields: each line
// gives one record, in line order.
TEST_F(Enemies, FileOfGoodAndBadLines)
{
    std::vector<std::string> bad(20);
    bad[0] = "(atenelm, 1, 1, 9)";
    bad[6] = "zz";
    bad[17] = "10+-1";
    bad[19] = "(ether)";
    std::string badline = enemyfields(bad);
    badline.replace(0, 12, "boss, Boss");
    game.write("t_info/enemy.txt", std::string(ENEMYLINE) + "\n# a comment\n, Nobody, , , (conc)\n" + badline + "\n");
    REPORTCAPTURE capture;
    SFGETSTK reader;
    ASSERT_TRUE(reader.tryopen("t_info/enemy.txt"));
    SBUFFER written;
    int lines = 0;
    while (reader.nextline()) {
        char *cursor = reader.cursor;
        SBCHLOAD enemy;
        parseenemy(enemy, cursor);
        enemy.write(written);
        lines++;
    }
    EXPECT_EQ(lines, 3);

    GOLD g;
    g.named({"Slime"}, 1, "A slime.", "1");
    enemybattler(g);
    g.named({}, -1, "", "").zeros(34).i16(75).u8(3).zeros(3);
    emptystats(g, 1, 1);
    g.i16(0);
    g.named({"Boss"}, -1, "text", "0");
    g.i64(10).i64(0).i64(0).i64(0).u8(16).u8(0).i16(1).u8(1).zeros(3);
    emptystats(g, -3, -3);
    g.i16(1).i16(1).i16(1).i16(1);
    EXPECT_EQ(bufferbytes(written), g.bytes) << hexof(bufferbytes(written)) << "\n--\n" << hexof(g.bytes);

    std::vector<std::string> expected = {
        "敵キャラ「boss」行動パターン設定のデータが過剰です。不備が有る可能性が有ります。",
        "敵キャラ「boss」：技＆ステータス指定t_info/downefc.txt：キー「zz」が見つかりません。",
        "敵キャラ「boss」：獲得経験値＆ゴールドの分散値に負の値は指定できません。",
        "敵キャラ「boss」ドロップアイテム情報道具「ether」入手率に負の値は指定できません。"};
    EXPECT_EQ(capture.texts(), expected);
}

// Member lines: the header, the three member numbers, jobs, equipment, levels, experience,
// then the battler part of ENEMYLINE and the tail.
std::string memberline(const std::string &levels)
{
    std::string enemy = ENEMYLINE;
    std::string battler = enemy.substr(enemy.find("(conc"));
    return "hero, Hero, , , 7, 3, 4, (main=knight, sub=wizard), (weapon=sword), " + levels + ", " + battler;
}

class Members : public BATTLERGAME {};

// The member's two values end at "," or ")": closed by the bracket they read the same.
TEST_F(Members, ValuesClosedByABracketReadAsWithAComma)
{
    std::string enemy = ENEMYLINE;
    std::string battler = enemy.substr(enemy.find("(conc"));
    REPORTCAPTURE capture;
    CMEMBER a, b;
    char *cursor = line(memberline("10, 99, 1, 250").c_str());
    parsemember(a, cursor);
    cursor = line(("hero, Hero, , , 7, 3)4)(main=knight, sub=wizard), (weapon=sword), 10, 99, 1, 250, " + battler).c_str());
    parsemember(b, cursor);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_EQ(b.membervalue1, 3);
    EXPECT_EQ(b.membervalue2, 4);
    SBUFFER wa, wb;
    a.write(wa);
    b.write(wb);
    EXPECT_EQ(bufferbytes(wb), bufferbytes(wa));
}

// The first member number ends at "," alone: a ")" behind it leaves it no number, and the two
// member values that follow are read as written.
TEST_F(Members, FirstNumberEndsOnlyAtAComma)
{
    std::string enemy = ENEMYLINE;
    std::string battler = enemy.substr(enemy.find("(conc"));
    REPORTCAPTURE capture;
    CMEMBER member;
    char *cursor = line(("hero, Hero, , , 7)9, 3, 4, (main=knight, sub=wizard), (weapon=sword), 10, 99, 1, 250, " + battler).c_str());
    parsemember(member, cursor);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"メンバーデータ「hero」：非数値「7)9」が指定されています。"});
    EXPECT_EQ(member.memc.getu8(SMEMVARIA_C::DEFVALUE), 0);
    EXPECT_EQ(member.membervalue1, 3);
    EXPECT_EQ(member.membervalue2, 4);
    EXPECT_EQ(member.memc.get16(SMEMVARIA_C::LEVEL), 1);
}

TEST_F(Members, FullLineWritesTheMemberRecord)
{
    REPORTCAPTURE capture;
    CMEMBER member;
    char *cursor = line(memberline("10, 99, 1, 250").c_str());
    EXPECT_TRUE(parsemember(member, cursor));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];

    GOLD g;
    g.longs({}).pairs({}); // points and conditions of the battler in play
    g.named({"Hero"}, -1, "A slime.", "1");
    enemybattler(g);
    g.i64(250).i16(1).i16(99).i16(10).u8(7).u8(0).i16(-1).i16(-1).i16(-1).i16(0);
    g.pairs({{0, 0}, {1, 1}}); // jobs
    g.pairs({{0, 2}});         // equipment
    g.i16(3).i16(4);
    SBUFFER written;
    member.write(written);
    EXPECT_EQ(bufferbytes(written), g.bytes) << hexof(bufferbytes(written)) << "\n--\n" << hexof(g.bytes);

    CMEMBER back;
    uint32_t at = 0;
    back.read(written, at);
    EXPECT_EQ(at, written.len());
    EXPECT_EQ(back.memc, member.memc);
    EXPECT_EQ(back.membervalue1, 3);
    EXPECT_EQ(back.membervalue2, 4);
    EXPECT_EQ(back.jobs, member.jobs);
    EXPECT_EQ(back.equipment, member.equipment);
    // The equipment's item counts as used.
    EXPECT_EQ(useditems.ids(), IDLIST{});
}

struct EXPCASE {
    const char *levels;
    int64_t expected; // -1: the amount the core's curve gives for (level, 99, 10)
    int16_t level;
};

class MemberExperience : public BATTLERGAME, public ::testing::WithParamInterface<EXPCASE> {};

TEST_P(MemberExperience, Field)
{
    REPORTCAPTURE capture;
    CMEMBER member;
    char *cursor = line(memberline(GetParam().levels).c_str());
    parsemember(member, cursor);
    int64_t expected = GetParam().expected;
    if (expected < 0)
        expected = gamedb.expneeded(GetParam().level, 99, 10);
    EXPECT_EQ(member.memc.get64(SMEMVARIA_C::EXP), expected) << GetParam().levels;
}

// The curve is 1 + level squared with the scale 1000: against reference level 10, level 1
// needs 10 and level 10 needs 991; the scale itself stands in for amounts the curve cannot give.
INSTANTIATE_TEST_SUITE_P(Table, MemberExperience,
                         ::testing::Values(EXPCASE{"10, 99, 1, ", 10, 1}, EXPCASE{"10, 99, 1, ", -1, 1},
                                           EXPCASE{"10, 99, 100, ", 1000, 100},
                                           EXPCASE{"10, 99, 1, L10", 991, 10},
                                           EXPCASE{"10, 99, 1, l10", 991, 10},
                                           EXPCASE{"10, 5, 1, L10", 1000, 10},
                                           EXPCASE{"10, 99, 1, -50", 1000, 1},
                                           // Only a negative amount gives way to the scale: 0 stays.
                                           EXPCASE{"10, 99, 1, -1", 1000, 1}, EXPCASE{"10, 99, 1, 0", 0, 1},
                                           EXPCASE{"10, 99, 1, 77", 77, 1}));

// The member numbers and levels left empty are 0 each.
TEST_F(Members, EmptyNumbersAndLevelsAreZero)
{
    REPORTCAPTURE capture;
    CMEMBER member;
    std::string enemy = ENEMYLINE;
    std::string text = "hero, Hero, , , , , , , , , , , 5, " + enemy.substr(enemy.find("(conc"));
    char *cursor = line(text.c_str());
    parsemember(member, cursor);
    EXPECT_EQ(member.memc.getu8(SMEMVARIA_C::DEFVALUE), 0);
    EXPECT_EQ(member.membervalue1, 0);
    EXPECT_EQ(member.membervalue2, 0);
    EXPECT_EQ(member.memc.get16(SMEMVARIA_C::REFLEVEL), 0);
    EXPECT_EQ(member.memc.get16(SMEMVARIA_C::MAXLEVEL), 0);
    EXPECT_EQ(member.memc.get16(SMEMVARIA_C::LEVEL), 0);
    EXPECT_EQ(member.memc.get64(SMEMVARIA_C::EXP), 5);
    EXPECT_EQ(member.memc.get16(SMEMVARIA_C::SKILL), -1);
    EXPECT_EQ(member.memc.get16(SMEMVARIA_C::VALUE18), -1);
    EXPECT_EQ(member.memc.get16(SMEMVARIA_C::VALUE20), -1);
    EXPECT_EQ(member.memc.get16(SMEMVARIA_C::LASTCOMMAND), 0);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
}

TEST_F(Members, HeaderWithoutIdentifierReadsNothingMore)
{
    REPORTCAPTURE capture;
    CMEMBER member;
    char *cursor = line(", Hero, , , 7, 3, 4, (main=knight), (weapon=sword), 10, 99, 1, 250");
    EXPECT_TRUE(parsemember(member, cursor));
    EXPECT_EQ(member.memc.get16(SMEMVARIA_C::LEVEL), 0);
    EXPECT_EQ(member.memc.get64(SMEMVARIA_C::EXP), 0);
    EXPECT_EQ(member.jobs.count(), 0);
    EXPECT_EQ(member.equipment.count(), 0);
    EXPECT_EQ(useditems.ids(), (IDLIST{0, 1, 2}));
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(Members, UnknownJobIsKeptAsMinusOneAndUnknownTypeDropped)
{
    REPORTCAPTURE capture;
    CMEMBER member;
    char *cursor = line("hero, Hero, , , 7, 3, 4, (main=knight, sub=xyz, zz=knight, sub2=*none), (zz=sword)");
    parsemember(member, cursor);
    EXPECT_EQ(member.jobs.items, (std::vector<SSRCIND>{{0, 0}, {1, -1}}));
    // The item of an entry whose type is unknown still counts as used.
    EXPECT_EQ(member.equipment.count(), 0);
    EXPECT_EQ(useditems.ids(), (IDLIST{0, 1}));
    std::vector<std::string> texts = capture.texts();
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[0], "メンバーデータ「hero」：キー「xyz」が見つかりません。");
    EXPECT_EQ(texts[1], "メンバーデータ「hero」：キー「zz」が見つかりません。");
    EXPECT_EQ(texts[2], "メンバーデータ「hero」：キー「sub2」が見つかりません。");
    EXPECT_EQ(texts[3], "メンバーデータ「hero」：キー「*none」が見つかりません。");
    EXPECT_EQ(texts[4], "メンバーデータ「hero」：キー「zz」が見つかりません。");
}

// Every equipped item counts as used, the first item of the list (index 0) as well.
TEST_F(Members, EveryEquippedItemCountsAsUsed)
{
    REPORTCAPTURE capture;
    CMEMBER member;
    char *cursor = line("hero, Hero, , , 7, 3, 4, (main=knight), (weapon=potion, armor=ether)");
    parsemember(member, cursor);
    EXPECT_EQ(member.equipment.items, (std::vector<SSRCIND>{{0, 0}, {1, 1}}));
    EXPECT_EQ(useditems.ids(), (IDLIST{2}));
}

TEST_F(Members, LoadReadsEveryLineOfTheMemberFile)
{
    game.write("t_info/member.txt", "hero, Hero, , , 1\n, Nobody\nmage, Mage, , , 2\n");
    REPORTCAPTURE capture;
    SMEMBERDEFS members;
    EXPECT_TRUE(loadmemberdefs(members));
    ASSERT_EQ(members.count(), 3);
    EXPECT_EQ(members.at(0)->memc.getu8(SMEMVARIA_C::DEFVALUE), 1);
    EXPECT_EQ(members.at(1)->names.count(), 0);
    EXPECT_STREQ(members.at(2)->names.getat(0).c_str(), "Mage");
    EXPECT_EQ(members.at(2)->memc.getu8(SMEMVARIA_C::DEFVALUE), 2);

    SBUFFER written;
    members.write(written);
    SMEMBERDEFS back;
    uint32_t at = 0;
    back.read(written, at);
    EXPECT_EQ(at, written.len());
    EXPECT_EQ(back.count(), 3);
}

TEST_F(Members, LoadWithoutFileReportsAndHoldsNothing)
{
    std::filesystem::remove("t_info/member.txt");
    REPORTCAPTURE capture;
    SMEMBERDEFS members;
    EXPECT_FALSE(loadmemberdefs(members));
    EXPECT_EQ(members.count(), 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "t_info/member.txtが開けません！");
    SBUFFER written;
    members.write(written);
    EXPECT_EQ(bufferbytes(written), std::string(2, '\0'));
}

} // namespace
