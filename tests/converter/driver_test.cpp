// The conversion driver: section order, progress texts, unused-name reports, switch checks and
// writing "b_info.dat" safely.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <vector>

#include "converter/bufferops.h"
#include "converter/gamedbsection.h"
#include "converter/consttable.h"
#include "converter/driver.h"
#include "converter/progress.h"
#include "converter/usage.h"
#include "core/base/report.h"
#include "cvdtype.h"
#include "cvfixture.h"
#include "tests/support/logfile.h"
#include "tests/support/limitedchild.h"

namespace {

using V = std::vector<std::string>;

// Takes the place of the screen during a conversion. Driver::SetUp registers one with
// setprogresssink, so the calls convert() makes on the sink end up in these lists and counters,
// and a test compares them once convert() has returned.
class RECORDINGSINK : public SPROGRESSSINK {
public:
    void show(const char *text) override
    {
        texts.push_back(text);
        // The flag has to be sampled here, during the call: by the time convert() returns it is 0
        // again, and a test could no longer tell what it was while a text was on show.
        convertingseen.push_back(converting);
    }
    void pumpone() override { pumps++; }
    void droppending() override { drops++; }
    V texts;
    std::vector<uint8_t> convertingseen;
    int pumps = 0, drops = 0;
};

V loglines(const TEMPGAME &game) { return logmessages(game.read("log.txt")); }

// The driver keeps its state in globals: the sink, the warning level, the constant table, the
// switch keys and the table of section builders. SetUp puts the ones a conversion starts from into
// a known state and TearDown resets them, so a test may plug in its own builders or raise
// warnlevel without changing the next test. The files are found by relative names because the test
// runs inside the folder of game.
class Driver : public ::testing::Test {
protected:
    void SetUp() override
    {
        setprogresssink(&sink);
        warnlevel = 0;
        // The driver is judged alone: every section shows its text and stays empty.
        for (int s = 0; s < SECTIONCOUNT; s++)
            setsectionbuilder(s, buildplaceholder);
    }
    void TearDown() override
    {
        // sink is a member of the fixture and is destroyed after TearDown, so the global pointer
        // to it must be dropped first.
        setprogresssink(nullptr);
        warnlevel = 0;
        consttable.clear();
        keyevflagsw = KEYLIST();
        for (int s = 0; s < SECTIONCOUNT; s++)
            setsectionbuilder(s, nullptr);
        // Has to follow the loop, which has just cleared the builder of section 0 together with
        // the others.
        setsectionbuilder(0, buildgamedb);
    }
    TEMPGAME game;
    RECORDINGSINK sink;
};

// The index is the section number: enemies are 5, maps 9, shops 20 and move points 22. Tests rely
// on this order, so a new section needs its text at the matching place.
const V SECTIONTEXTS = {"基本情報を解読中…", "メンバー情報を解読中…", "パーティ情報を解読中…",
                        "フィールド固定キャラ情報を解読中…", "初期化情報を解読中…", "敵情報を解読中…",
                        "敵グループ情報を解読中…", "エフェクト情報を解読中…", "バトルフィールド情報を解読中…",
                        "マップ情報を解読中…", "音楽情報を解読中…", "サウンド情報を解読中…", "アイコン情報を解読中…",
                        "顔絵情報を解読中…", "歩行画像情報を解読中…", "戦闘画像情報を解読中…",
                        "効果画像情報を解読中…", "カーソル情報を解読中…", "フレーム情報を解読中…",
                        "ピクチャ情報を解読中…", "ショップ情報を解読中…", "入力画面情報を解読中…",
                        "移動地点情報を解読中…"};

TEST_F(Driver, ProgressTextsInOrderAndTheFileIsWritten)
{
    writedtype(game, {{0, {TYPENAMES, ""}}});
    REPORTCAPTURE capture;
    EXPECT_TRUE(convert());
    V expected = {"準備中…"};
    expected.insert(expected.end(), SECTIONTEXTS.begin(), SECTIONTEXTS.end());
    expected.push_back("ファイル出力中…");
    expected.push_back("完了！\n（左クリックで終了）");
    EXPECT_EQ(sink.texts, expected);
    // With 23 sections the list holds 26 texts: one before the sections, 23 for them and two
    // after, so 26 pumps are expected.
    EXPECT_EQ(sink.pumps, int(expected.size())); // one pending event per progress step
    EXPECT_EQ(sink.drops, 1);
    // Even the closing text is shown while the flag is still 1; it drops to 0 only afterwards.
    for (uint8_t c : sink.convertingseen)
        EXPECT_EQ(c, 1);
    EXPECT_EQ(converting, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file("b_info.dat"));
    EXPECT_FALSE(std::filesystem::exists("b_info.dat.tmp"));
}

// How each section is finished: records lists for enemies, groups, effects, battlefields, maps,
// shops and move points; every other section scrambled whole.
TEST_F(Driver, EachSectionIsFinishedInItsForm)
{
    const std::vector<int> records = {5, 6, 7, 8, 9, 20, 22};
    for (int s = 0; s < SECTIONCOUNT; s++) {
        bool list = std::find(records.begin(), records.end(), s) != records.end();
        EXPECT_EQ(sectiondef(s).form, list ? SECTIONRECORDS : SECTIONWHOLE) << s;
    }
}

// A number outside the table stands for section 0; setting the builder of one changes no section.
TEST_F(Driver, ANumberOutsideTheTableIsSectionZero)
{
    // Addresses are compared, not contents: the numbers -1, 23 and 24 must give the very entry of
    // section 0, not an equal copy.
    for (int s : {-1, SECTIONCOUNT, SECTIONCOUNT + 1})
        EXPECT_EQ(&sectiondef(s), &sectiondef(0)) << s;
    // Without this check a table that answered with section 0 for any number would pass the loop
    // above.
    EXPECT_NE(&sectiondef(SECTIONCOUNT - 1), &sectiondef(0));
    EXPECT_STREQ(sectiondef(SECTIONCOUNT - 1).progress, "移動地点情報を解読中…");
    std::vector<SECTIONBUILDER> before;
    for (int s = 0; s < SECTIONCOUNT; s++)
        before.push_back(sectiondef(s).builder);
    setsectionbuilder(-1, buildplaceholder);
    setsectionbuilder(SECTIONCOUNT, buildplaceholder);
    for (int s = 0; s < SECTIONCOUNT; s++)
        EXPECT_EQ(sectiondef(s).builder, before[size_t(s)]) << s;
}

TEST_F(Driver, ContainerReadsBackWithAMissingBaseFile)
{
    writedtype(game, {{0, {TYPENAMES, ""}}});
    // A section parser plugged into the table: three records for section 5, bytes for 10.
    setsectionbuilder(5, [](SBUFFER &section, int32_t) {
        // The records differ only in their number, 0x11111111, 0x22222222 and 0x33333333, so
        // reading back record k also proves that the order was kept.
        for (uint32_t k = 0; k < 3; k++) {
            SBUFFER record;
            record.adddata(0x11111111u * (k + 1), 4);
            record.addstring("enemy");
            appendscrambled(record, section);
        }
    });
    setsectionbuilder(10, [](SBUFFER &section, int32_t) { section.addstring("music"); });
    ASSERT_TRUE(convert());

    std::string file = game.read("b_info.dat");
    ASSERT_GE(file.size(), 100u);
    // Puts four bytes together with the lowest first: 5C 00 00 00 gives 92. The cast to uint8_t is
    // needed because char may be signed, and a byte from 0x80 up would then fill the higher bits
    // with ones.
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 |
               uint32_t(uint8_t(file[at + 2])) << 16 | uint32_t(uint8_t(file[at + 3])) << 24;
    };
    EXPECT_EQ(u32(0), file.size() - 4);
    // Four bytes for each of the 23 sections make 92. The zero expected further down at 8 + 92 =
    // 100 belongs to the empty section 0.
    EXPECT_EQ(u32(4), 92u);
    // Section 0 is empty: the base settings could not be read.
    SBUFFER s0;
    // The last argument picks the part to load: -1 is used here for a section taken whole, while
    // the record list of section 5 is read below with the record numbers 0 to 2.
    s0.loadsection("b_info.dat", 0, -1);
    EXPECT_EQ(s0.len(), 0u);
    EXPECT_EQ(u32(8 + 92), 0u);
    // All 22 others are there: whole sections load, record lists walk.
    for (int s = 1; s < SECTIONCOUNT; s++) {
        SBUFFER section;
        uint32_t cursor = 0;
        REPORTCAPTURE capture;
        section.loadrawsection("b_info.dat", s, cursor);
        EXPECT_TRUE(capture.reports.empty()) << s;
        if (sectiondef(s).form == SECTIONRECORDS) {
            // The cursor stands at 4 after an empty record list and moves four bytes more for each
            // record, so the three records of section 5 give 4 + 3 * 4 = 16.
            EXPECT_EQ(cursor, s == 5 ? 16u : 4u) << s;
        }
    }
    SBUFFER music;
    music.loadsection("b_info.dat", 10, -1);
    EXPECT_STREQ(reinterpret_cast<const char *>(music.data()), "music");
    for (int k = 0; k < 3; k++) {
        SBUFFER record;
        record.loadsection("b_info.dat", 5, k);
        // One cursor runs through both reads: readdata moves it past the four bytes of the number,
        // and readstring goes on from there. The reads must keep the order in which the builder
        // added the values.
        uint32_t cursor = 0;
        EXPECT_EQ(record.readdata(4, cursor), 0x11111111u * uint32_t(k + 1));
        EXPECT_STREQ(record.readstring(cursor), "enemy");
    }
}

TEST_F(Driver, UnusedNamesAreReportedInOrder)
{
    game.write("t_info/skill.txt", "Cure\nFire\n");
    game.write("t_info/item.txt", "Potion\n");
    game.write("t_info/enemy.txt", "Slime\n");
    game.write("t_info/group.txt", "Pack\n");
    game.write("t_info/ev.txt", "<opening>\nx;\n");
    // The numbers are places in TYPENAMES: "ene" is 5, "eng" 6, "it" 7, "sk" 8 and "cev" 33. The
    // reports expected below don't follow them; they come as skills, items, enemies, groups and
    // events.
    writedtype(game, {{0, {TYPENAMES, ""}},
                      {5, {"t_info/enemy.txt", ""}},
                      {6, {"t_info/group.txt", ""}},
                      {7, {"t_info/item.txt", ""}},
                      {8, {"t_info/skill.txt", ""}},
                      {33, {"/t_info/ev.txt", ""}}});
    // A builder that names the first skill: only Fire stays unused.
    setsectionbuilder(1, [](SBUFFER &, int32_t) { markused(8, 0); });
    REPORTCAPTURE capture;
    ASSERT_TRUE(convert());
    // A type gives one report however many of its names are unused, and the report names none of
    // them. The names themselves are found only in the log.
    EXPECT_EQ(capture.texts(), (V{"未使用スキルを検出しました。", "未使用アイテムを検出しました。",
                                  "未使用敵を検出しました。", "未使用敵グループを検出しました。",
                                  "未使用イベントを検出しました。"}));
    for (const auto &r : capture.reports)
        EXPECT_EQ(r.caption, "警告");
    V log = loglines(game);
    // Each type writes its report text, a heading between dashes and then its unused names. Cure
    // is missing because it is entry 0 of the skills, which the builder of section 1 marked as
    // used.
    V expected = {"未使用スキルを検出しました。",     "----未使用スキル----",
                  "Fire",                            "未使用アイテムを検出しました。",
                  "----未使用アイテム----",         "Potion",
                  "未使用敵を検出しました。",       "----未使用敵----",
                  "Slime",                           "未使用敵グループを検出しました。",
                  "----未使用敵グループ----",       "Pack",
                  "未使用イベントを検出しました。", "----未使用イベント----",
                  "opening"};
    EXPECT_EQ(log, expected);
}

TEST_F(Driver, EverythingNamedGivesNoUnusedReport)
{
    game.write("t_info/skill.txt", "Fire\n");
    writedtype(game, {{0, {TYPENAMES, ""}}, {8, {"t_info/skill.txt", ""}}});
    // The mark is set while section 1 is being built, so this passes only if the driver looks for
    // unused names after the sections are done.
    setsectionbuilder(1, [](SBUFFER &, int32_t) { markused(8, 0); });
    REPORTCAPTURE capture;
    ASSERT_TRUE(convert());
    EXPECT_TRUE(capture.reports.empty());
    // The log is checked as well as the reports, since the headings with dashes are written there
    // only.
    for (const auto &line : loglines(game))
        EXPECT_EQ(line.find("----"), std::string::npos);
}

TEST_F(Driver, SwitchDuplicatesInOrder)
{
    writedtype(game, {{0, {TYPENAMES, ""}}});
    // sw1, sw2 and sw3 have the same content although sw3 has more spaces and a closing comma;
    // "other" differs by its number. Three equal entries make three pairs, and each later one is
    // reported against each earlier one.
    game.write("t_info/evflagsw.txt", "sw1, door, 3\nsw2,door,3\nother,door,4\nsw3,  door,3,\n");
    // The check is called here without convert(), so the test loads the key lists itself, and only
    // after the file has been written.
    initkeylists();
    REPORTCAPTURE capture;
    checkevflagsw();
    EXPECT_EQ(capture.texts(), (V{"evflagsw.txt：識別子「sw2」の内容が「sw1」と被っています。",
                                  "evflagsw.txt：識別子「sw3」の内容が「sw1」と被っています。",
                                  "evflagsw.txt：識別子「sw3」の内容が「sw2」と被っています。"}));
    for (const auto &r : capture.reports)
        EXPECT_EQ(r.caption, "警告");
}

TEST_F(Driver, SwitchesThatReferToThemselvesResolveToNothing)
{
    // a names itself, and b and c name each other. d only leads into the loop of b and c without
    // being part of it, so it gets no report, yet it counts as looping and its text is empty too.
    // f refers to e, which ends in a plain flag.
    game.write("t_info/evflagsw.txt",
               "a, *sw:a, 3\nb, *sw:c, 1\nc, *sw:b, 2\nd, *sw:b, 0\ne, flag, 1\nf, *sw:e, 4\n");
    initkeylists();
    REPORTCAPTURE capture;
    checkevflagsw();
    EXPECT_EQ(capture.texts(), (V{"evflagsw.txt：識別子「a」が*sw:で自分自身を参照しています。",
                                  "evflagsw.txt：識別子「b」が*sw:で自分自身を参照しています。",
                                  "evflagsw.txt：識別子「c」が*sw:で自分自身を参照しています。"}));
    for (const char *name : {"a", "b", "c", "d"}) {
        EXPECT_TRUE(switchloops(name)) << name;
        EXPECT_STREQ(switchentrytext(name, "ctx").c_str(), "") << name;
    }
    EXPECT_FALSE(switchloops("e"));
    EXPECT_FALSE(switchloops("f"));
    // The text is what follows the comma after the name, with its space kept and a ")" added. For
    // f the reference stays as written and is not replaced by the content of e.
    EXPECT_STREQ(switchentrytext("e", "ctx").c_str(), " flag, 1)");
    EXPECT_STREQ(switchentrytext("f", "ctx").c_str(), " *sw:e, 4)");
    // Asking for the texts of looping switches must not report them again: the count is still the
    // three of checkevflagsw().
    EXPECT_EQ(capture.reports.size(), 3u);
}

TEST_F(Driver, WarnLevelLogsEveryProgressText)
{
    writedtype(game, {{0, {TYPENAMES, ""}}});
    // The level rises only after this builder has shown its own text. The texts up to that point
    // are therefore not logged, and the expected log starts with section 1.
    setsectionbuilder(0, [](SBUFFER &, int32_t) {
        setprogress("基本情報を解読中…");
        warnlevel = 4; // as the base settings would set it
    });
    ASSERT_TRUE(convert());
    V log = loglines(game);
    V expected(SECTIONTEXTS.begin() + 1, SECTIONTEXTS.end());
    expected.push_back("ファイル出力中…");
    // The closing text contains a line break and arrives in the log as two messages.
    expected.push_back("完了！");
    expected.push_back("（左クリックで終了）");
    EXPECT_EQ(log, expected);
}

TEST_F(Driver, LongProgressTextIsCutOnAWholeCharacter)
{
    std::string text = "a" + std::string();
    for (int i = 0; i < 150; i++)
        text += "表";
    setprogress(text.c_str());
    EXPECT_EQ(std::string(progresstext).size(), 199u); // "a" and 99 two-byte characters
    EXPECT_EQ(std::string(progresstext), text.substr(0, 199));
    // Single-byte characters are cut at the same 199 bytes, which shows that this is the limit
    // itself and not an effect of the character width.
    std::string even(300, 'x');
    setprogress(even.c_str());
    EXPECT_EQ(std::string(progresstext), std::string(199, 'x'));
    // A null text empties the buffer instead of leaving the previous text in it.
    setprogress(nullptr);
    EXPECT_STREQ(progresstext, "");
}

TEST_F(Driver, AFolderNamedLikeTheDataFileIsReported)
{
    writedtype(game, {{0, {TYPENAMES, ""}}});
    std::filesystem::create_directory("b_info.dat");
    REPORTCAPTURE capture;
    EXPECT_FALSE(convert());
    EXPECT_EQ(capture.texts(), V{"b_info.dat作成orオープン失敗"});
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    // After the failure the last text on show has to name the file, and the closing text must not
    // have followed it.
    EXPECT_NE(sink.texts.back().find("b_info.dat"), std::string::npos);
    EXPECT_EQ(sink.texts.back().find("完了"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory("b_info.dat"));
    EXPECT_FALSE(std::filesystem::exists("b_info.dat.tmp"));
}

TEST_F(Driver, AFailedWriteKeepsTheOldFile)
{
    game.write("b_info.dat", "old");
    // 4096 numbers of four bytes make 16384 bytes, far above the limit of 1000 given to the child,
    // so the write is bound to break off.
    SBUFFER big;
    for (int i = 0; i < 4096; i++)
        big.adddata(uint32_t(i), 4);
    // A file-size limit in a child process stands in for a full disk.
    int status = runfulldiskchild(
        [&] {
            REPORTCAPTURE capture;
            bool ok = writedatafile(big, "b_info.dat");
            bool reported = capture.texts() == V{"b_info.dat書き込み失敗"};
            // A failed expectation inside the child would not reach the test in the parent, so the
            // verdict travels as the exit status: 0 means that the write failed and gave exactly
            // the expected report.
            return !ok && reported ? 0 : 1;
        },
        1000);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(game.read("b_info.dat"), "old");
    EXPECT_FALSE(std::filesystem::exists("b_info.dat.tmp"));

    // The same buffer is written again without the limit. This shows that the limit caused the
    // failure, and that the failed attempt left nothing behind to block a later one. The 4 in the
    // size is the length word at the front of the file.
    REPORTCAPTURE capture;
    EXPECT_TRUE(writedatafile(big, "b_info.dat"));
    EXPECT_EQ(game.read("b_info.dat").size(), 4u + withoffsets(big).len());
}

TEST_F(Driver, TheSectionListWritesTheBytesOfItsBlocks)
{
    // Sections of both forms, empty and not: records for a record list, bytes for a whole one.
    for (int s = 0; s < SECTIONCOUNT; s++)
        setsectionbuilder(s, [](SBUFFER &section, int32_t number) {
            // Leaves sections 0, 3, 6, 9 and so on empty. Among them are record lists, such as 6
            // and 9, and whole sections, such as 0 and 3.
            if (number % 3 == 0)
                return;
            SBUFFER record;
            for (int32_t i = 0; i < number; i++)
                record.adddata(uint32_t(i * 7 + number), 1);
            // A record list gets one to four copies of the record, by number: section 5 gets 5 % 4
            // + 1 = 2 and section 22 gets 3.
            if (sectiondef(number).form == SECTIONRECORDS)
                for (int32_t k = 0; k < number % 4 + 1; k++)
                    appendscrambled(record, section);
            else
                section.addbytes(record.data(), record.len());
        });
    // The builders run once here and again in buildsections(). They depend on nothing but the
    // section number, so both runs give the same content and the two files can be compared.
    const SBUILTSECTIONS list = buildsectionlist();
    ASSERT_TRUE(writedatafile(list, "b_info.dat"));
    const std::string fromlist = game.read("b_info.dat");
    ASSERT_TRUE(writedatafile(buildsections(), "b_info.dat"));
    EXPECT_EQ(fromlist, game.read("b_info.dat"));
    bool bothforms[2] = {false, false};
    // form serves as the index, so the two constants have to be 0 and 1. The check keeps the
    // comparison from passing with sections of one form only.
    for (const SBUILTSECTION &section : list)
        bothforms[section.form] = true;
    EXPECT_TRUE(bothforms[SECTIONWHOLE] && bothforms[SECTIONRECORDS]);
}

TEST_F(Driver, AnUnwritableFolderCannotBeOpened)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    std::filesystem::create_directory("ro");
    // Reading and entering stay allowed and only writing is taken away, so the folder is found but
    // no file can be created in it.
    std::filesystem::permissions("ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    REPORTCAPTURE capture;
    EXPECT_FALSE(writedatafile(SBUFFER(), "ro/b_info.dat"));
    EXPECT_EQ(capture.texts(), V{"ro/b_info.dat作成orオープン失敗"});
}

TEST_F(Driver, AnUnusableInfoFolderIsReportedOnce)
{
    const std::string text = "t_infoフォルダを開けません。\nゲームのフォルダで実行してください。";
    {
        // Each step has a capture in its own block, so the reports of one step are not counted in
        // the next.
        REPORTCAPTURE capture;
        EXPECT_TRUE(infofolderusable());
        EXPECT_TRUE(capture.reports.empty());
    }
    std::filesystem::remove_all("t_info");
    {
        REPORTCAPTURE capture;
        EXPECT_FALSE(infofolderusable());
        EXPECT_EQ(capture.texts(), V{text});
        EXPECT_EQ(capture.reports[0].caption, "エラー");
    }
    // The name exists again but belongs to a plain file, which must give the same report as a
    // missing folder.
    game.write("t_info", "a file, not a folder");
    {
        REPORTCAPTURE capture;
        EXPECT_FALSE(infofolderusable());
        EXPECT_EQ(capture.texts(), V{text});
    }
    std::filesystem::remove("t_info");
    // Found like every other name from the game: regardless of case.
    std::filesystem::create_directory("T_Info");
    REPORTCAPTURE capture;
    EXPECT_TRUE(infofolderusable());
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(Driver, AnUnreadableInfoFolderIsReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads unreadable folders";
    std::filesystem::permissions("t_info", std::filesystem::perms::none);
    REPORTCAPTURE capture;
    EXPECT_FALSE(infofolderusable());
    EXPECT_EQ(capture.reports.size(), 1u);
    // Gives the rights back before the temporary folder is cleared away.
    std::filesystem::permissions("t_info", std::filesystem::perms::owner_all);
}

} // namespace
