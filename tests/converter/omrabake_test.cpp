// The omrabake program in batch mode: progress on standard output, exit status, the data file.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/sbuffer.h"
#include "cvdtype.h"
#include "platform/codec/textcodec.h"
#include "cvfixture.h"

namespace {

std::string utf8(const char *sjis)
{
    return omra::sjistoutf8(sjis);
}

struct RUN {
    int status = -1;
    std::string out;
};

// Runs omrabake in the current folder; limit > 0 caps the size of files it writes.
RUN runbake(const char *arg, long limit = 0)
{
    int pipefd[2];
    RUN run;
    if (pipe(pipefd) != 0)
        return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        close(pipefd[0]);
        close(pipefd[1]);
        if (limit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit l = {rlim_t(limit), rlim_t(limit)};
            setrlimit(RLIMIT_FSIZE, &l);
        }
        std::string exe = std::string(OMRA_BINARY_DIR) + "/omrabake";
        if (arg)
            execl(exe.c_str(), exe.c_str(), arg, static_cast<char *>(nullptr));
        else
            execl(exe.c_str(), exe.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipefd[1]);
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(pipefd[0], buf.data(), buf.size())) > 0)
        run.out.append(buf.data(), size_t(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
    return run;
}

TEST(Omrabake, BatchWritesTheFileAndPrintsProgress)
{
    TEMPGAME game;
    writedtype(game, {{0, {TYPENAMES, ""}}});
    RUN run = runbake("--batch");
    EXPECT_EQ(run.status, 0);
    // Progress texts as UTF-8 lines, from the first to the last.
    EXPECT_EQ(run.out.rfind(utf8("準備中…\n基本情報を解読中…\n"), 0), 0u) << run.out;
    EXPECT_NE(run.out.find(utf8("移動地点情報を解読中…\nファイル出力中…\n完了！\n")), std::string::npos);
    EXPECT_EQ(run.out.find(utf8("左クリック")), std::string::npos) << "no click is waited for";
    ASSERT_TRUE(std::filesystem::is_regular_file("b_info.dat"));
    std::string file = game.read("b_info.dat");
    ASSERT_GE(file.size(), 8u);
    EXPECT_EQ(uint8_t(file[4]), 92);
    // The base library reads the container back: an empty record list in section 5.
    SBUFFER section;
    uint32_t cursor = 0;
    section.loadrawsection("b_info.dat", 5, cursor);
    EXPECT_EQ(section.len(), 4u);
    EXPECT_EQ(cursor, 4u);
    EXPECT_TRUE(std::filesystem::exists("log.txt")); // t_info/btlflag.txt and others are missing
}

TEST(Omrabake, NoDisplayMeansBatch)
{
    TEMPGAME game;
    writedtype(game, {{0, {TYPENAMES, ""}}});
    // The tests run with the offscreen video driver: nobody could click a window.
    RUN run = runbake(nullptr);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(utf8("完了！")), std::string::npos);
}

TEST(Omrabake, FailuresGiveANonZeroExit)
{
    TEMPGAME game;
    writedtype(game, {{0, {TYPENAMES, ""}}});
    std::filesystem::create_directory("b_info.dat");
    RUN run = runbake("--batch");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out.find(utf8("完了！")), std::string::npos);
    EXPECT_NE(game.read("log.txt").find("b_info.dat作成orオープン失敗"), std::string::npos);
    std::filesystem::remove("b_info.dat");

    // A file-size limit stands in for a full disk: the write fails, the old file stays.
    game.write("b_info.dat", "old");
    run = runbake("--batch", 150);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(game.read("b_info.dat"), "old");
    EXPECT_FALSE(std::filesystem::exists("b_info.dat.tmp"));
}

TEST(Omrabake, UnknownOptionIsRefused)
{
    TEMPGAME game;
    EXPECT_EQ(runbake("--nonsense").status, 2);
    EXPECT_FALSE(std::filesystem::exists("b_info.dat"));
}

TEST(Omrabake, WithoutAnInfoFolderNothingIsWritten)
{
    TEMPGAME game;
    std::filesystem::remove_all("t_info");
    game.write("b_info.dat", "old");
    RUN run = runbake("--batch");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(game.read("b_info.dat"), "old");
    EXPECT_FALSE(std::filesystem::exists("b_info.dat.tmp"));
    EXPECT_EQ(run.out.find(utf8("完了！")), std::string::npos);
    // One report, not one per missing file.
    std::string log = game.read("log.txt");
    EXPECT_NE(log.find("t_infoフォルダを開けません。"), std::string::npos) << log;
    EXPECT_EQ(log.find("dtype.txt"), std::string::npos) << log;

    // A file in its place is no better.
    game.write("t_info", "");
    run = runbake("--batch");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(game.read("b_info.dat"), "old");
}

} // namespace
