// omrarun as a program: started in a folder of its own, headless, with a key script.
#include <gtest/gtest.h>
#include <filesystem>
#include <memory>

#include "e2efixture.h"
#include "tests/support/xdisplay.h"

namespace {

// A small game: a title and a base size, the rest of the database new.
std::unique_ptr<SGAMEDB> smallgame(const char *title = "小さな冒険")
{
    auto db = std::make_unique<SGAMEDB>();
    db->settitle(title);
    db->base.screenwidth = 640;
    db->base.screenheight = 480;
    return db;
}

// Variables under which the window opens but the drawing device cannot be made.
const char *const NODEVICE = "SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so";

class OMRARUNTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = std::string(OMRA_BINARY_DIR) + "/omrarun";
        if (!readfile(program).size())
            GTEST_SKIP() << "omrarun is not built";
    }
    // Runs omrarun in the test's folder; the exit code, with standard output and error kept.
    // env: further variables, set after (and so over) the headless ones.
    int run(const std::string &args, const std::string &env = "")
    {
        // A run that never ends is cut off, and fails.
        std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy OMRA_NO_BOXES=1 " + env + " timeout 300 '" +
                          program + "' " + args + " > out.txt 2> err.txt";
        int status = std::system(cmd.c_str());
        out = readfile("out.txt");
        err = readfile("err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    TEMPFOLDER folder;
    std::string program, out, err;
};

TEST_F(OMRARUNTEST, HelpNamesTheFlags)
{
    EXPECT_EQ(run("--help"), 0);
    for (const char *flag : {"--keys", "--steps", "--seed"})
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
    EXPECT_EQ(run("--bogus"), 2);
    EXPECT_NE(err.find("usage"), std::string::npos);
}

TEST_F(OMRARUNTEST, BadKeyScriptIsRefused)
{
    EXPECT_TRUE(writefile("keys.txt", "10 decide\n5 jump\n"));
    EXPECT_EQ(run("--keys keys.txt"), 2);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    // A folder or a script without a step is no script.
    ASSERT_TRUE(writegamefile(*smallgame()));
    EXPECT_TRUE(writefile("empty.txt", ""));
    std::filesystem::create_directory("folder");
    for (const char *name : {"empty.txt", "folder"}) {
        EXPECT_EQ(run(std::string("--keys ") + name), 2) << name;
        EXPECT_NE(err.find(name), std::string::npos) << err;
        EXPECT_EQ(out.find("steps"), std::string::npos) << "nothing was played";
    }
}

TEST_F(OMRARUNTEST, MissingDataFileIsReportedOnceAndStops)
{
    EXPECT_NE(run("--steps 5"), 0);
    std::string log = readfile("log.txt");
    EXPECT_EQ(countlines(log), 1);
    EXPECT_NE(log.find("b_info.datが読み出せません。"), std::string::npos);
    EXPECT_EQ(readfile("config.ini"), "");
}

TEST_F(OMRARUNTEST, TruncatedDataFileIsReportedOnceAndStops)
{
    ASSERT_TRUE(writegamefile(*smallgame()));
    const std::string whole = readfile("b_info.dat");
    // Files cut inside the head, inside the table, inside the sections, and a file whose
    // container is whole but whose first section ends early.
    const std::string cuts[] = {"", "\x05", whole.substr(0, 8), whole.substr(0, 60), whole.substr(0, 200),
                                whole.substr(0, whole.size() - 1), std::string(200, '\0')};
    for (const auto &data : cuts) {
        EXPECT_TRUE(writefile("b_info.dat", data));
        std::remove("log.txt");
        EXPECT_NE(run("--steps 5"), 0) << data.size();
        std::string log = readfile("log.txt");
        EXPECT_EQ(countlines(log), 1) << log;
        EXPECT_NE(log.find("b_info.dat"), std::string::npos) << log;
        EXPECT_EQ(readfile("config.ini"), "");
    }
    ASSERT_TRUE(writegamefile(*smallgame(), 150));
    std::remove("log.txt");
    EXPECT_NE(run("--steps 5"), 0);
    EXPECT_EQ(countlines(readfile("log.txt")), 1) << readfile("log.txt");
    EXPECT_NE(readfile("log.txt").find("b_info.datが読み出せません。"), std::string::npos) << readfile("log.txt");
    // The whole file runs.
    ASSERT_TRUE(writegamefile(*smallgame()));
    EXPECT_EQ(run("--steps 5"), 0) << err;
}

TEST_F(OMRARUNTEST, DataFileWithEmptySectionsOrOffsetsPastTheEndIsReportedOnce)
{
    // A whole container whose 23 sections all have length 0.
    std::string empty;
    std::string table, blocks;
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    for (int k = 0; k < 23; ++k) {
        table += u32(uint32_t(blocks.size()));
        blocks += u32(0);
    }
    std::string list = u32(uint32_t(table.size())) + table + blocks;
    empty = u32(uint32_t(list.size())) + list;
    // The real file with every section offset moved past its end.
    ASSERT_TRUE(writegamefile(*smallgame()));
    std::string far = readfile("b_info.dat");
    for (int k = 0; k < 23; ++k)
        far.replace(8 + 4 * k, 4, u32(uint32_t(far.size()) + 64));
    for (const std::string &data : {empty, far}) {
        writefile("b_info.dat", data);
        std::remove("log.txt");
        EXPECT_EQ(run("--steps 5"), 1) << data.size();
        std::string log = readfile("log.txt");
        EXPECT_EQ(countlines(log), 1) << log;
        EXPECT_NE(log.find("b_info.datが読み出せません。"), std::string::npos) << log;
        EXPECT_EQ(readfile("config.ini"), "");
    }
}

TEST_F(OMRARUNTEST, EverySectionIsCheckedAtStart)
{
    // The real file with one section's offset moved past its end, for each section in turn: the
    // run stops at once with one report naming the file, whether or not the section is read at
    // start.
    ASSERT_TRUE(writegamefile(*smallgame()));
    const std::string whole = readfile("b_info.dat");
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    for (int k = 0; k < 23; ++k) {
        SCOPED_TRACE(k);
        std::string damaged = whole;
        damaged.replace(8 + 4 * k, 4, u32(uint32_t(whole.size())));
        writefile("b_info.dat", damaged);
        std::remove("log.txt");
        EXPECT_EQ(run("--steps 5"), 1);
        std::string log = readfile("log.txt");
        EXPECT_EQ(countlines(log), 1) << log;
        EXPECT_NE(log.find("b_info.datが読み出せません。"), std::string::npos) << log;
    }
}

TEST_F(OMRARUNTEST, ScriptedRunEndsByItsCloseRequestAndWritesOnlyChanges)
{
    ASSERT_TRUE(writegamefile(*smallgame()));
    EXPECT_TRUE(writefile("keys.txt", "# wait, open the test screen, close it, then Esc\n5 -\n1 decide\n3 -\n1 cancel\n2 -\n1 esc\n"));
    ASSERT_EQ(run("--keys keys.txt --seed 7"), 0) << err;
    EXPECT_NE(out.find("13 steps"), std::string::npos) << out;
    // The window was never placed before: its place is new, so the file is written.
    std::string first = readfile("config.ini");
    ASSERT_NE(first, "");
    EXPECT_EQ(first.find("winposx=-2147483648"), std::string::npos);
    // The same run again changes nothing: the file stays as it is, even hand-edited.
    EXPECT_TRUE(writefile("config.ini", "# mine\n" + first));
    ASSERT_EQ(run("--keys keys.txt"), 0) << err;
    EXPECT_EQ(readfile("config.ini"), "# mine\n" + first);
    // F7 changes a setting: the file is written again, whole.
    EXPECT_TRUE(writefile("keys.txt", "2 -\n1 f7\n"));
    ASSERT_EQ(run("--keys keys.txt"), 0) << err;
    std::string third = readfile("config.ini");
    EXPECT_EQ(third.find("# mine"), std::string::npos);
    EXPECT_NE(third.find("soundmute=1"), std::string::npos);
    EXPECT_EQ(readfile("log.txt"), "");
}

// Under a real X server: the window is found by its size, its title read back from the window
// system, and a close request (the signal a session manager sends) ends the run in order.
class OMRARUNXTEST : public OMRARUNTEST {
protected:
    void SetUp() override
    {
        OMRARUNTEST::SetUp();
        if (IsSkipped())
            return;
        if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1 && "
                        "command -v xprop >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run, xwininfo or xprop missing";
        // Wait (bounded, generously: a loaded machine may take long to start a sanitized build)
        // for the window and its name, read the name, then ask the program to close.
        EXPECT_TRUE(writefile("play.sh", "'" + program + "' & pid=$!\n"
                        "n=0\n"
                        "while :; do\n"
                        "  id=$(xwininfo -root -tree | grep 1280x960 | head -n 1 | awk '{print $1}')\n"
                        "  [ -n \"$id\" ] && xprop -id \"$id\" -notype _NET_WM_NAME > title.txt 2>/dev/null && "
                        "grep -q '\"' title.txt && break\n"
                        "  kill -0 $pid 2>/dev/null || { echo 'the program ended before its window was seen' >&2; break; }\n"
                        "  n=$((n+1)); [ $n -gt 3000 ] && { echo 'no window of 1280x960 after 300 s:' >&2; "
                        "xwininfo -root -tree >&2; break; }\n"
                        "  sleep 0.1\n"
                        "done\n"
                        "kill -TERM $pid\n"
                        "wait $pid\n"
                        "echo $? > rc.txt\n"));
    }
    // One run under its own X server, looked for from the test's own display number; false when
    // the server could not be started.
    bool play(int display)
    {
        std::remove("title.txt");
        std::remove("rc.txt");
        // Each X test looks for a free display from its own number: two "xvfb-run -a" started at
        // once from the same number can both take it, and the tests may run in parallel shards.
        std::string cmd = "env -u SDL_VIDEODRIVER LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy OMRA_NO_BOXES=1 "
                          "xvfb-run -a -n " + std::to_string(firstxdisplay(display)) +
                          " -s '-screen 0 1920x1080x24' sh play.sh > out.txt 2> err.txt";
        return std::system(cmd.c_str()) == 0;
    }
};

TEST_F(OMRARUNXTEST, TheWindowShowsTheGameTitleAndACloseRequestEndsIt)
{
    ASSERT_TRUE(writegamefile(*smallgame()));
    ASSERT_TRUE(play(151)) << readfile("err.txt");
    // The title is Shift-JIS in the data; the window system gets it as UTF-8.
    const std::string utf8title = reinterpret_cast<const char *>(u8"小さな冒険");
    EXPECT_EQ(readfile("title.txt"), "_NET_WM_NAME = \"" + utf8title + "\"\n") << readfile("err.txt");
    EXPECT_EQ(readfile("rc.txt"), "0\n") << readfile("err.txt");
    // The window was placed for the first time, so the settings were written with its size.
    std::string config = readfile("config.ini");
    EXPECT_NE(config.find("windoww=1280\nwindowh=960\n"), std::string::npos) << config;
    EXPECT_EQ(readfile("log.txt"), "");
}

TEST_F(OMRARUNXTEST, ACloseThatChangesNothingLeavesTheSettingsFileAlone)
{
    ASSERT_TRUE(writegamefile(*smallgame()));
    ASSERT_TRUE(play(161)) << readfile("err.txt");
    std::string first = readfile("config.ini");
    ASSERT_NE(first, "");
    // The window opens where it was closed, with the same size: nothing differs, so a
    // hand-edited file keeps its own lines.
    EXPECT_TRUE(writefile("config.ini", "# kept\n" + first));
    ASSERT_TRUE(play(161)) << readfile("err.txt");
    EXPECT_EQ(readfile("rc.txt"), "0\n") << readfile("err.txt");
    EXPECT_EQ(readfile("config.ini"), "# kept\n" + first);
    EXPECT_EQ(readfile("log.txt"), "");
}

TEST_F(OMRARUNTEST, FramesAloneMakeAScriptedRunThatEndsAfterTheLastFrame)
{
    ASSERT_TRUE(writegamefile(*smallgame()));
    ASSERT_EQ(run("--frames 3,7"), 0) << err;
    EXPECT_NE(out.find("7 steps, 2 frames"), std::string::npos) << out;
    EXPECT_FALSE(readfile("frame000003.png").empty());
    EXPECT_FALSE(readfile("frame000007.png").empty());
}

TEST_F(OMRARUNTEST, AFrameNotWrittenFailsTheRun)
{
    ASSERT_TRUE(writegamefile(*smallgame()));
    // The folder for the frames does not exist.
    EXPECT_EQ(run("--steps 5 --frames 2 --framedir nowhere"), 1);
    EXPECT_NE(err.find("frame 2 not written: cannot write a picture file in nowhere"), std::string::npos) << err;
    // The run ends before the frame's step.
    EXPECT_EQ(run("--steps 5 --frames 3,9"), 1);
    EXPECT_NE(err.find("frame 9 not written: the run ended before that step"), std::string::npos) << err;
    EXPECT_EQ(err.find("frame 3 not written"), std::string::npos) << err;
}

TEST_F(OMRARUNTEST, ScriptedRunWritesEveryFrameWhateverTheSleepSetting)
{
    ASSERT_TRUE(writegamefile(*smallgame()));
    EXPECT_TRUE(writefile("config.ini", "usesleep=1\n"));
    std::string list;
    for (int i = 1; i <= 20; ++i)
        list += (i > 1 ? "," : "") + std::to_string(i);
    ASSERT_EQ(run("--steps 20 --frames " + list), 0) << err;
    EXPECT_NE(out.find("20 steps, 20 frames"), std::string::npos) << out;
    char name[32];
    for (int i = 1; i <= 20; ++i) {
        std::snprintf(name, sizeof name, "frame%06d.png", i);
        EXPECT_FALSE(readfile(name).empty()) << name;
    }
}

// A run whose window cannot be made says so and fails at once; a run whose drawing device
// cannot be made says so, plays on blind, and fails at its end.
TEST_F(OMRARUNTEST, NoWindowOrNoDrawingDeviceFailsTheRun)
{
    ASSERT_TRUE(writegamefile(*smallgame()));
    EXPECT_EQ(run("--steps 5", "SDL_VIDEODRIVER=nosuchvideo"), 1);
    EXPECT_NE(readfile("log.txt").find("ウインドウ作成失敗"), std::string::npos) << readfile("log.txt");
    EXPECT_EQ(out.find("steps"), std::string::npos) << "nothing was played";
    std::remove("log.txt");
    EXPECT_EQ(run("--steps 5", NODEVICE), 1);
    EXPECT_NE(readfile("log.txt").find("D3D初期化失敗"), std::string::npos) << readfile("log.txt");
    EXPECT_NE(out.find("5 steps"), std::string::npos) << out;
}

TEST_F(OMRARUNTEST, StepCountEndsTheRun)
{
    ASSERT_TRUE(writegamefile(*smallgame()));
    ASSERT_EQ(run("--steps 250"), 0) << err;
    EXPECT_NE(out.find("250 steps"), std::string::npos) << out;
}

} // namespace
