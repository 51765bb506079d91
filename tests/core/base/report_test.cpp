/*
 * Checks how reports travel to message boxes and to the log file: the cap on boxes, the count
 * behind that cap, the joining of texts, and the handling of lines that could not be logged. A
 * test installs a LogFile to give the log its own path and a REPORTCAPTURE to collect boxes and
 * reports in memory, calls the reporting functions, then compares both sides. The log path, the
 * report count and the installed box outlive a single test, so whatever a test changes is put
 * back, by a destructor or by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/report.h"
#include "tests/support/logfile.h"
#include "tests/support/tempfolder.h"

namespace {

const char *const NOTICE =
    "報告数が多くなりましたので報告を中断します。以後の報告はlog.txtを参照してください。";

// Points the log at a fresh file of its own for one test.
class LogFile {
public:
    // The current path is copied into saved before it is replaced, since the destructor needs it
    // to put the log back.
    LogFile()
    {
        dir = folder.path();
        path = dir + "/log.txt";
        saved = getlogpath();
        setlogpath(path.c_str());
    }
    // This body runs before the members are destroyed, so the log file is removed while folder
    // still exists. If no line was ever logged, the remove fails and the failure is ignored.
    ~LogFile()
    {
        setlogpath(saved.c_str());
        std::remove(path.c_str());
    }
    std::string text() const { return readfile(path); }
    std::vector<std::string> lines() const { return loglines(text()); }
    TEMPFOLDER folder;
    std::string dir, path, saved;
};

// The time stamp: month/day hour:minute:second without leading zeros.
const std::regex STAMP("^(1[0-2]|[1-9])/([1-9][0-9]?) (0|[1-9][0-9]?):(0|[1-9][0-9]?):(0|[1-9][0-9]?)");

// Returns what follows the matched stamp, including the separating space: an ordinary line gives "
// report 1", while a line with a failure note begins directly with "(". A line without a stamp
// comes back inside a marker text, so the failing comparison prints the whole line.
std::string afterstamp(const std::string &line)
{
    std::smatch m;
    if (!std::regex_search(line, m, STAMP))
        return "<no stamp: " + line + ">";
    return line.substr(m.length(0));
}

} // namespace

TEST(Report, FiveBoxesThenTheNoticeThenOnlyTheLog)
{
    LogFile log;
    REPORTCAPTURE capture;
    for (int i = 1; i <= 7; ++i)
        report(("report " + std::to_string(i)).c_str(), i % 2 ? "エラー" : "警告");

    // Seven reports give six boxes: five with their own text, then the notice in place of "report
    // 6". The seventh gives none.
    ASSERT_EQ(capture.boxes.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(capture.boxes[i].text, "report " + std::to_string(i + 1));
        // The captions look swapped against the loop above because this index starts at 0:
        // boxes[0] holds report 1, which is odd and so has the error caption.
        EXPECT_EQ(capture.boxes[i].caption, i % 2 ? "警告" : "エラー");
    }
    EXPECT_EQ(capture.boxes[5].text, NOTICE);
    EXPECT_EQ(capture.boxes[5].caption, "通知");
    // The count stops at 6 although seven reports were made; the capture and the log still receive
    // all seven.
    EXPECT_EQ(getreportcount(), 6);
    ASSERT_EQ(capture.reports.size(), 7u);
    EXPECT_EQ(capture.reports[5].text, "report 6");

    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 7u);
    // Every line ends in CR LF, whatever the platform.
    const std::string text = log.text();
    // Counting all line feeds and, separately, those preceded by a carriage return shows that no
    // bare line feed slips in: both totals must be 7. The i > 0 test keeps the look-back inside
    // the text.
    size_t lf = 0, crlf = 0;
    for (size_t i = 0; i < text.size(); i++)
        if (text[i] == '\n') {
            lf++;
            crlf += i > 0 && text[i - 1] == '\r';
        }
    EXPECT_EQ(lf, 7u);
    EXPECT_EQ(crlf, 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(afterstamp(lines[i]), " report " + std::to_string(i + 1));
}

TEST(Report, CountRestartsWithEachCapture)
{
    {
        REPORTCAPTURE capture;
        // Six reports use up the boxes and the notice. Unless clear() also reset the count,
        // "again" would get no box and the size check below would fail.
        for (int i = 0; i < 6; ++i)
            report("x", "エラー");
        capture.clear();
        EXPECT_EQ(getreportcount(), 0);
        report("again", "エラー");
        ASSERT_EQ(capture.boxes.size(), 1u);
        EXPECT_EQ(capture.boxes[0].text, "again");
    }
    REPORTCAPTURE capture;
    report("fresh", nullptr);
    ASSERT_EQ(capture.boxes.size(), 1u);
    EXPECT_EQ(capture.boxes[0].caption, "");
    resetreportcount();
    EXPECT_EQ(getreportcount(), 0);
}

TEST(Report, JoinedAndConsumedTexts)
{
    REPORTCAPTURE capture;
    // A null part is left out of the joined text, giving "ac". A null text passed to report()
    // still makes an entry, an empty one, which is why four texts are expected.
    report3("a", nullptr, "c", "エラー");
    report3("t_info/base.txt", "：", "指定が不足しています。", "エラー");
    reportstr(SSTR("名前") + "が読み出せません。", "エラー");
    report(nullptr, "警告");
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ac", "t_info/base.txt：指定が不足しています。",
                                                          "名前が読み出せません。", ""}));
}

TEST(Report, FailedLogOpensAreNotedOnTheNextLine)
{
    LogFile log;
    REPORTCAPTURE capture;
    // The parent folders do not exist, so opening this path fails even for a file that would be
    // created.
    std::string missing = log.dir + "/no/such/dir/log.txt";
    setlogpath(missing.c_str());
    writelog("lost 1");
    writelog("lost 2");
    EXPECT_EQ(getlogfailcount(), 2);
    setlogpath(log.path.c_str());
    // The first line that can be written carries the number of lost ones and sets the count back
    // to 0, so "fourth" has no note.
    report("third", "エラー");
    writelog("fourth");
    EXPECT_EQ(getlogfailcount(), 0);

    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(afterstamp(lines[0]), "(log.txtオープン失敗×2) third");
    EXPECT_EQ(afterstamp(lines[1]), " fourth");
}

// A log name that is a link, or a pipe, is not written through: the line is lost as a failed
// open is, and the file the link names stays as it was.
TEST(Report, TheLogIsNeverWrittenThroughALinkOrIntoAPipe)
{
    LogFile log;
    REPORTCAPTURE capture;
    const std::string outside = log.dir + "/outside.txt", pipe = log.dir + "/pipe.txt";
    ASSERT_TRUE(writefile(outside, "kept"));
    ASSERT_EQ(::symlink(outside.c_str(), log.path.c_str()), 0);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A reader on the pipe: a write into it would be taken, not refused.
    int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    report("through the link", "エラー");
    EXPECT_EQ(getlogfailcount(), 1);
    setlogpath(pipe.c_str());
    report("into the pipe", "エラー");
    EXPECT_EQ(getlogfailcount(), 2);
    char byte;
    // With no data in the pipe, read gives 0 when no writer is connected or -1 when one is but has
    // written nothing. Only a written byte would give 1.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the pipe";
    ::close(reader);
    EXPECT_EQ(readfile(outside), "kept");

    // unlink removes the link itself, not the file it names, so the next open can create a regular
    // log there. The note then says 2: the losses at the link and at the pipe add up across the
    // changes of path.
    ASSERT_EQ(::unlink(log.path.c_str()), 0);
    setlogpath(log.path.c_str());
    report("later", "エラー");
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(afterstamp(lines[0]), "(log.txtオープン失敗×2) later");
}

namespace {
std::vector<std::string> hooked;
void recordbox(const char *text, const char *caption)
{
    // A null caption is recorded as empty text. The text itself must not be null, as it is
    // appended to a std::string.
    hooked.push_back(std::string(caption ? caption : "") + ":" + text);
}
} // namespace

TEST(Report, BoxHookIsSkippedWhenBoxesAreOff)
{
    // Without a capture the installed box is used, unless OMRA_NO_BOXES is set.
    LogFile log;
    REPORTBOX saved = getreportbox();
    const char *env = std::getenv("OMRA_NO_BOXES");
    // The value is copied because changing the environment can invalidate the pointer from getenv;
    // afterwards env only tells whether the variable was set.
    std::string savedenv = env ? env : "";
    setreportbox(recordbox);
    hooked.clear();

    unsetenv("OMRA_NO_BOXES");
    // Reports made earlier in the process would count towards the box limit, so the count starts
    // from 0 here.
    resetreportcount();
    report("shown", "警告");
    EXPECT_EQ(hooked, (std::vector<std::string>{"警告:shown"}));

    setenv("OMRA_NO_BOXES", "1", 1);
    testing::internal::CaptureStderr();
    report("hidden", "エラー");
    std::string err = testing::internal::GetCapturedStderr();
    // The size is still 1 from "shown": the hook was not called for "hidden", whose text went to
    // standard error instead.
    EXPECT_EQ(hooked.size(), 1u);
    EXPECT_NE(err.find("hidden"), std::string::npos);
    // The bytes are spelled out because literals in this build become Shift-JIS, while standard
    // error is expected to carry UTF-8.
    EXPECT_NE(err.find("\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC"), std::string::npos) << "caption as UTF-8";

    if (env)
        setenv("OMRA_NO_BOXES", savedenv.c_str(), 1);
    else
        unsetenv("OMRA_NO_BOXES");
    setreportbox(saved);
    resetreportcount();
}
