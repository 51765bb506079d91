/*
 * Tests the settings file from both sides: which lines and files are read, how values are cut to
 * their field's width, and what is written, down to the exact text. Each test passes a SCONFIG
 * through readconfig, readconfigline or writeconfig, mostly with a config.ini it has just put in
 * the working directory. Casts to SCONFIGDATA compare settings alone, while changed() compares
 * them with what was last read. Where a run could exhaust memory or must hit a file-size limit,
 * the call is made in a child process whose exit status carries the verdict.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostfixture.h"
#include "tests/support/limitedchild.h"
#include "runtime/host/config.h"

namespace {

class CONFIGTEST : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so every test has its own folder and
    // its own report capture.
    TEMPFOLDER folder;
    REPORTCAPTURE reports;
};

TEST_F(CONFIGTEST, MissingFileKeepsTheDefaults)
{
    SCONFIG c;
    readconfig(c);
    EXPECT_EQ(static_cast<const SCONFIGDATA &>(c), SCONFIGDATA());
    // A default changed in SCONFIGDATA would change both sides of the comparison above, so the
    // five that are not 0 are also pinned as literals.
    EXPECT_EQ(c.winmode, 1);
    EXPECT_EQ(c.winposx, INT32_MIN);
    EXPECT_EQ(c.redrawparent, 1);
    EXPECT_EQ(c.autopause, 1);
    EXPECT_EQ(c.svfind, -1);
    EXPECT_FALSE(c.changed());
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(CONFIGTEST, EveryKeyHasItsDefault)
{
    SCONFIG c;
    readconfig(c);
    struct CASE {
        const char *key;
        // Wide enough for 8-bit and 32-bit settings alike, so one table holds them all, INT32_MIN
        // included.
        int64_t value, expected;
    };
    const CASE cases[] = {
        {"winmode", c.winmode, 1},       {"winposx", c.winposx, INT32_MIN},   {"winposy", c.winposy, 0},
        {"windoww", c.windoww, 0},       {"windowh", c.windowh, 0},           {"soundmute", c.soundmute, 0},
        {"musicmute", c.musicmute, 0},   {"automute", c.automute, 0},         {"soundvol", c.soundvol, 0},
        {"musicvol", c.musicvol, 0},     {"soundrev", c.soundrev, 0},         {"musicrev", c.musicrev, 0},
        {"dspdrewtime", c.dspdrewtime, 0}, {"redrawparent", c.redrawparent, 1}, {"autopause", c.autopause, 1},
        {"scshomode", c.scshomode, 0},   {"usesleep", c.usesleep, 0},         {"svfind", c.svfind, -1},
    };
    for (const auto &k : cases)
        EXPECT_EQ(k.value, k.expected) << k.key;
}

TEST_F(CONFIGTEST, EveryKeyIsReadWithCrlfOrLf)
{
    // Each of the 18 values differs from its key's default, so a key that is not read shows up as
    // a failure.
    const char *lines[] = {
        "winmode=0", "winposx=-12", "winposy=34", "windoww=800", "windowh=600", "soundmute=1",
        "soundvol=-1500", "soundrev=2", "musicmute=1", "musicvol=-300", "musicrev=3", "automute=1",
        "redrawparent=0", "autopause=0", "usesleep=1", "scshomode=1", "dspdrewtime=1", "svfind=7",
    };
    for (const char *eol : {"\n", "\r\n"}) {
        std::string text;
        for (const char *l : lines)
            text += std::string(l) + eol;
        writefile("config.ini", text);
        // A new object for each line ending: values left from the LF pass would hide a key lost in
        // the CRLF pass.
        SCONFIG c;
        readconfig(c);
        EXPECT_EQ(c.winmode, 0);
        EXPECT_EQ(c.winposx, -12);
        EXPECT_EQ(c.winposy, 34);
        EXPECT_EQ(c.windoww, 800);
        EXPECT_EQ(c.windowh, 600);
        EXPECT_EQ(c.soundmute, 1);
        EXPECT_EQ(c.soundvol, -1500);
        EXPECT_EQ(c.soundrev, 2);
        EXPECT_EQ(c.musicmute, 1);
        EXPECT_EQ(c.musicvol, -300);
        EXPECT_EQ(c.musicrev, 3);
        EXPECT_EQ(c.automute, 1);
        EXPECT_EQ(c.redrawparent, 0);
        EXPECT_EQ(c.autopause, 0);
        EXPECT_EQ(c.usesleep, 1);
        EXPECT_EQ(c.scshomode, 1);
        EXPECT_EQ(c.dspdrewtime, 1);
        EXPECT_EQ(c.svfind, 7);
        // Reading also sets what changed() compares with, so values far from the defaults still
        // count as unchanged.
        EXPECT_FALSE(c.changed());
    }
}

TEST_F(CONFIGTEST, LinesThatMatchNoPatternAreIgnored)
{
    struct CASE {
        const char *line;
        bool matches;
    };
    // The key must start the line, in lower case, with the equals sign directly after it. The
    // number is looser: blanks and a sign may come before it and junk after it, but without a
    // digit there is no match.
    const CASE cases[] = {
        {"winmode=0", true},      {" winmode=0", false},  {"winmode =0", false}, {"WINMODE=0", false},
        {"winmode= 0", true},     {"winmode=", false},    {"winmode=x", false},  {"winmodex=0", false},
        {"winmode=0junk", true},  {"winmode=-1", true},   {"winmode=+1", true},  {"soundvol=\t-5", true},
    };
    for (const auto &c : cases) {
        SCONFIG cfg;
        EXPECT_EQ(readconfigline(cfg, c.line), c.matches) << c.line;
    }
}

TEST_F(CONFIGTEST, CommentsBlanksAndRepeatsFollowTheLineReader)
{
    // The "\\\n" in the literal is a backslash at the end of a line, which joins the 1 to the 2 on
    // the next line and gives 12.
    writefile("config.ini", "#winmode=0\n\n  \nwinmode=0\n!winposy=5\nwinposy=1\\\n2\nwinmode=1\n");
    SCONFIG c;
    readconfig(c);
    EXPECT_EQ(c.winmode, 1);   // the last of two lines wins; the comment counts for nothing
    EXPECT_EQ(c.winposy, 12);  // continued over two lines
}

TEST_F(CONFIGTEST, OutOfRangeValuesKeepTheirLowBits)
{
    struct CASE {
        const char *line;
        // Each row sets just one of the two member pointers; the null one tells the loop to use
        // the other.
        int32_t SCONFIGDATA::*wide;
        int8_t SCONFIGDATA::*narrow;
        int64_t expected;
    };
    // Only the low bits that fit the field survive, read as signed: 256 is 0x100 and leaves 0, 255
    // leaves 0xFF or -1, and -129 leaves 0x7F or 127. 99999999999 leaves 1215752191 in 32 bits,
    // not a value clamped to INT32_MAX.
    const CASE cases[] = {
        {"winmode=256", nullptr, &SCONFIGDATA::winmode, 0},
        {"winmode=255", nullptr, &SCONFIGDATA::winmode, -1},
        {"soundmute=-129", nullptr, &SCONFIGDATA::soundmute, 127},
        {"winposx=4294967295", &SCONFIGDATA::winposx, nullptr, -1},
        {"winposx=-2147483648", &SCONFIGDATA::winposx, nullptr, INT32_MIN},
        {"windoww=99999999999", &SCONFIGDATA::windoww, nullptr, static_cast<int32_t>(99999999999LL & 0xFFFFFFFF)},
    };
    for (const auto &c : cases) {
        SCONFIG cfg;
        ASSERT_TRUE(readconfigline(cfg, c.line));
        int64_t got = c.wide ? cfg.*c.wide : cfg.*c.narrow;
        EXPECT_EQ(got, c.expected) << c.line;
    }
    SCONFIG cfg;
    // svfind keeps 16 bits: 65535 is 0xFFFF and reads as -1, while 65536 leaves 0. The second line
    // goes into the same object, so it must also replace the -1.
    readconfigline(cfg, "svfind=65535");
    EXPECT_EQ(cfg.svfind, -1);
    readconfigline(cfg, "svfind=65536");
    EXPECT_EQ(cfg.svfind, 0);
}

TEST_F(CONFIGTEST, WrittenFileIsTheGoldenText)
{
    SCONFIG c;
    c.winposx = 100;
    c.winposy = 50;
    c.windoww = 1280;
    c.windowh = 960;
    c.soundvol = -1500;
    c.musicrev = -1;
    writeconfig(c);
    // Compared byte for byte, so the order of keys, the comment lines, the blank lines and the LF
    // endings are all fixed here. Settings not assigned above appear with their defaults: all 18
    // keys are written, changed or not.
    const std::string golden =
        "#ウインドウモード（0:フルスクリーン、1:ウインドウ）\nwinmode=1\n"
        "#ウインドウ位置（ウインドウモード用）\nwinposx=100\nwinposy=50\n"
        "#ウインドウサイズ（ウインドウモード用）\nwindoww=1280\nwindowh=960\n"
        "\n"
        "#効果音\nsoundmute=0\n#効果音音量\nsoundvol=-1500\n#効果音反響\nsoundrev=0\n"
        "#ＢＧＭ\nmusicmute=0\n#ＢＧＭ音量\nmusicvol=0\n#ＢＧＭ反響\nmusicrev=-1\n"
        "#ウインドウ非アクティブ時の自動ミュート\nautomute=0\n"
        "\n"
        "#ウインドウ下の再描画\nredrawparent=1\n#ウインドウ非アクティブ時の自動ポーズ\nautopause=1\n"
        "#ＣＰＵ使用率軽減\nusesleep=0\n#スクショモード\nscshomode=0\n#描画時間の表示\ndspdrewtime=0\n"
        "\n"
        "#初期選択セーブファイル\nsvfind=-1\n";
    EXPECT_EQ(readfile("config.ini"), golden);
    // And it reads back to the same settings.
    SCONFIG back;
    readconfig(back);
    EXPECT_EQ(static_cast<const SCONFIGDATA &>(back), static_cast<const SCONFIGDATA &>(c));
}

TEST_F(CONFIGTEST, ChangedComparesWithWhatWasRead)
{
    writefile("config.ini", "soundvol=-100\n");
    SCONFIG c;
    readconfig(c);
    EXPECT_FALSE(c.changed());
    c.soundvol = -200;
    EXPECT_TRUE(c.changed());
    // Putting back the value that was read undoes the change, since values are compared and no
    // flag is kept of an assignment.
    c.soundvol = -100;
    EXPECT_FALSE(c.changed());
    c.svfind = 3;
    EXPECT_TRUE(c.changed());
}

TEST_F(CONFIGTEST, ResetKeepsPlacementModeAndSaveSlot)
{
    SCONFIG c;
    c.winmode = 0;
    c.winposx = 5;
    c.windoww = 700;
    c.svfind = 4;
    c.soundmute = c.musicmute = c.automute = 1;
    c.soundvol = c.musicvol = -10;
    c.soundrev = c.musicrev = 2;
    c.dspdrewtime = c.scshomode = c.usesleep = 1;
    c.redrawparent = c.autopause = 0;
    c.reset();
    // Starts from the defaults and takes back only the four kept values, so every sound, drawing
    // and pause setting altered above must have returned to its default.
    SCONFIGDATA expected;
    expected.winmode = 0;
    expected.winposx = 5;
    expected.windoww = 700;
    expected.svfind = 4;
    EXPECT_EQ(static_cast<const SCONFIGDATA &>(c), expected);
}

TEST_F(CONFIGTEST, UnwritableFileIsReported)
{
    SCONFIG c;
    // The folders do not exist, so the file cannot be opened. The report names config.ini, not the
    // path that was passed.
    writeconfig(c, "no/such/folder/config.ini");
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "config.iniを開けませんでした。");
    EXPECT_EQ(reports.reports[0].caption, "エラー");
}

TEST_F(CONFIGTEST, AFullDiskKeepsTheOldFile)
{
    const std::string old = "winmode=0\nsoundvol=-1500\n";
    ASSERT_TRUE(writefile("config.ini", old));
    SCONFIG c;
    c.soundvol = -300;
    // A file-size limit in a child process stands in for a full disk.
    int status = runfulldiskchild(
        [&] {
            // The child needs a capture of its own, as reports made there do not reach the fixture
            // in the parent; the answer comes back as the exit status.
            REPORTCAPTURE capture;
            writeconfig(c);
            bool reported = capture.reports.size() == 1 && capture.reports[0].text == "config.iniを開けませんでした。" &&
                            capture.reports[0].caption == "エラー";
            return reported ? 0 : 1;
        },
        16);
    EXPECT_EQ(status, 0) << "the failed write is reported";
    // The old text must survive whole, so a write that fails may not have emptied or partly
    // overwritten config.ini.
    EXPECT_EQ(readfile("config.ini"), old);
    // A link at the name is replaced, not written through.
    ASSERT_TRUE(writefile("elsewhere.txt", "keep"));
    ASSERT_EQ(unlink("config.ini"), 0);
    ASSERT_EQ(symlink("elsewhere.txt", "config.ini"), 0);
    writeconfig(c);
    EXPECT_EQ(readfile("elsewhere.txt"), "keep");
    struct stat st;
    // lstat looks at the name itself; stat would follow a remaining link to elsewhere.txt and see
    // a regular file either way.
    ASSERT_EQ(lstat("config.ini", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(readfile("config.ini").find("soundvol=-300\n"), std::string::npos);
}

TEST_F(CONFIGTEST, OnlyARegularFileOfASettingsFileSizeIsRead)
{
    // Far larger than any settings file: kept out like a missing file.
    std::string big;
    // Each line is 10 bytes, so the loop stops at 65540, the first size past 64 KiB.
    while (big.size() <= 64 * 1024)
        big += "winmode=0\n";
    ASSERT_TRUE(writefile("config.ini", big));
    SCONFIG c;
    readconfig(c);
    // Every line says winmode=0, so the default of 1 shows that not even the first part of the
    // file was used.
    EXPECT_EQ(c.winmode, 1);
    // A device that never ends: read in a child that would run out of memory or time.
    ASSERT_EQ(unlink("config.ini"), 0);
    ASSERT_EQ(symlink("/dev/zero", "config.ini"), 0);
    EXPECT_EQ(runlimitedchild([] {
                  SCONFIG d;
                  readconfig(d);
                  return d.winmode == 1 ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(reports.reports.empty());
}

// A settings file of up to 64 KiB is read; one byte more is not a settings file.
TEST_F(CONFIGTEST, ASettingsFileOfUpTo64KiBIsRead)
{
    for (auto [size, read] : {std::pair{size_t(64 * 1024), true}, std::pair{size_t(64 * 1024 + 1), false}}) {
        std::string text = "winmode=0\n";
        // Pads with comment lines of 100 bytes while more than 100 are missing. The line after the
        // loop fills the rest and needs at least 2 bytes for its # and line end, or the unsigned
        // count would wrap; these sizes leave 26 and 27.
        while (text.size() + 100 < size)
            text += "#" + std::string(98, 'x') + "\n";
        text += "#" + std::string(size - text.size() - 2, 'x') + "\n";
        ASSERT_EQ(text.size(), size);
        ASSERT_TRUE(writefile("config.ini", text));
        SCONFIG c;
        readconfig(c);
        // The setting is on the first line, so a 1 for the larger size means the file was refused
        // whole, not read up to the limit.
        EXPECT_EQ(c.winmode, read ? 0 : 1) << size;
    }
}

} // namespace
