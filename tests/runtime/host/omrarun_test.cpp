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

} // namespace
