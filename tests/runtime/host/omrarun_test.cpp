// omrarun as a program: started in a folder of its own, headless, with a key script.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "hostfixture.h"

namespace {

std::string slurp(const std::string &path)
{
    std::string text;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

void spit(const std::string &path, const std::string &text)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

void put32(std::string &s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(v >> (8 * i)));
}

// A data file in the container's form: section 0 as given (scrambled), the record lists empty,
// every other section empty.
std::string makedatafile(std::string section0)
{
    for (size_t i = 0; i < section0.size(); ++i)
        section0[i] = static_cast<char>(section0[i] ^ (i & 0xFF));
    std::string blocks, offsets;
    for (int s = 0; s < 23; ++s) {
        put32(offsets, static_cast<uint32_t>(blocks.size()));
        bool recordlist = (s >= 5 && s <= 9) || s == 20 || s == 22;
        std::string content = s == 0 ? section0 : recordlist ? std::string(4, '\0') : std::string();
        put32(blocks, static_cast<uint32_t>(content.size()));
        blocks += content;
    }
    std::string list;
    put32(list, 92);
    list += offsets + blocks;
    std::string file;
    put32(file, static_cast<uint32_t>(list.size()));
    return file + list;
}

int countlines(const std::string &text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

class OMRARUNTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = std::string(OMRA_BINARY_DIR) + "/omrarun";
        if (!slurp(program).size())
            GTEST_SKIP() << "omrarun is not built";
    }
    // Runs omrarun in the test's folder; the exit code, with standard output and error kept.
    int run(const std::string &args)
    {
        std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy OMRA_NO_BOXES=1 '" + program + "' " +
                          args + " > out.txt 2> err.txt";
        int status = std::system(cmd.c_str());
        out = slurp("out.txt");
        err = slurp("err.txt");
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
    spit("keys.txt", "10 decide\n5 jump\n");
    EXPECT_EQ(run("--keys keys.txt"), 2);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
}

TEST_F(OMRARUNTEST, MissingDataFileIsReportedOnceAndStops)
{
    EXPECT_NE(run("--steps 5"), 0);
    std::string log = slurp("log.txt");
    EXPECT_EQ(countlines(log), 1);
    EXPECT_NE(log.find("b_info.datが読み出せません。"), std::string::npos);
    EXPECT_EQ(slurp("config.ini"), "");
}

TEST_F(OMRARUNTEST, TruncatedDataFileIsReportedOnceAndStops)
{
    const std::string cuts[] = {"", "\x05", std::string("\x60\x00\x00\x00\x5C\x00\x00\x00", 8),
                                std::string(200, '\0')};
    for (const auto &data : cuts) {
        spit("b_info.dat", data);
        std::remove("log.txt");
        EXPECT_NE(run("--steps 5"), 0) << data.size();
        std::string log = slurp("log.txt");
        EXPECT_EQ(countlines(log), 1) << log;
        EXPECT_NE(log.find("b_info.dat"), std::string::npos) << log;
    }
}

TEST_F(OMRARUNTEST, ScriptedRunEndsByItsCloseRequestAndWritesOnlyChanges)
{
    spit("b_info.dat", makedatafile(std::string(3300, '\0')));
    spit("keys.txt", "# wait, open the test screen, close it, then Esc\n5 -\n1 decide\n3 -\n1 cancel\n2 -\n1 esc\n");
    ASSERT_EQ(run("--keys keys.txt --seed 7"), 0) << err;
    EXPECT_NE(out.find("13 steps"), std::string::npos) << out;
    // The window was never placed before: its place is new, so the file is written.
    std::string first = slurp("config.ini");
    ASSERT_NE(first, "");
    EXPECT_EQ(first.find("winposx=-2147483648"), std::string::npos);
    // The same run again changes nothing: the file stays as it is, even hand-edited.
    spit("config.ini", "# mine\n" + first);
    ASSERT_EQ(run("--keys keys.txt"), 0) << err;
    EXPECT_EQ(slurp("config.ini"), "# mine\n" + first);
    // F7 changes a setting: the file is written again, whole.
    spit("keys.txt", "2 -\n1 f7\n");
    ASSERT_EQ(run("--keys keys.txt"), 0) << err;
    std::string third = slurp("config.ini");
    EXPECT_EQ(third.find("# mine"), std::string::npos);
    EXPECT_NE(third.find("soundmute=1"), std::string::npos);
    EXPECT_EQ(slurp("log.txt"), "");
}

TEST_F(OMRARUNTEST, UnderXvfbTheWindowOpensAndACloseRequestEndsIt)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xwininfo missing";
    spit("b_info.dat", makedatafile(std::string(3300, '\0')));
    // Wait (bounded) for the window, list it, then ask the program to close as a desktop would.
    spit("play.sh", "'" + program + "' & pid=$!\n"
                    "n=0\n"
                    "until xwininfo -root -tree | grep -q 1280x960; do\n"
                    "  n=$((n+1)); [ $n -gt 300 ] && break; sleep 0.1\n"
                    "done\n"
                    "xwininfo -root -tree > windows.txt\n"
                    "kill -TERM $pid\n"
                    "wait $pid\n"
                    "echo $? > rc.txt\n");
    // Each X test looks for a free display from its own number: two "xvfb-run -a" started at
    // once from the same number can both take it.
    std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy OMRA_NO_BOXES=1 xvfb-run -a -n 151 -s '-screen 0 1920x1080x24' "
                      "sh play.sh > out.txt 2> err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp("err.txt");
    EXPECT_NE(slurp("windows.txt").find("1280x960"), std::string::npos) << slurp("windows.txt");
    EXPECT_EQ(slurp("rc.txt"), "0\n") << slurp("err.txt");
    // The window was placed for the first time, so the settings were written with its size.
    std::string config = slurp("config.ini");
    EXPECT_NE(config.find("windoww=1280\nwindowh=960\n"), std::string::npos) << config;
    EXPECT_EQ(slurp("log.txt"), "");
}

TEST_F(OMRARUNTEST, StepCountEndsTheRun)
{
    spit("b_info.dat", makedatafile(std::string(3300, '\0')));
    ASSERT_EQ(run("--steps 250"), 0) << err;
    EXPECT_NE(out.find("250 steps"), std::string::npos) << out;
}

} // namespace
