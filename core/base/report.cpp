/*
 * Takes one report through capture, message box and log under a single process-wide lock. A report
 * first passes the overrun check, which can swallow it; otherwise it is recorded in a live
 * capture, given a box while the count allows one, and appended to the log. Captures and overrun
 * scopes each form a chain: a new one becomes current and puts its predecessor back when it ends,
 * so they must end in reverse order of creation.
 */
#include "core/base/report.h"

#include <cstring>

#include "core/base/filewrite.h"
#include "core/base/readoverruns.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unistd.h>

#include "platform/codec/textcodec.h"

namespace {

// Reports may come from the audio thread of the runtime; one lock keeps the counts whole.
// The lock and the log name are made on first use, so a report made while other files are
// still being initialised finds them ready.
std::recursive_mutex &reportlock()
{
    // Recursive because report still holds it when it calls READOVERRUNS::note and writelog, which
    // lock it again; a plain mutex would deadlock there.
    static std::recursive_mutex lock;
    return lock;
}

std::string &logpath()
{
    static std::string path = "log.txt";
    return path;
}

// Runs from 0 to 6: up to 5 for boxes with their own text, 6 once the notice is out.
int reportcount = 0;
int logfailcount = 0;
REPORTBOX boxhook = nullptr;
REPORTCAPTURE *capture = nullptr;
READOVERRUNS *overruns = nullptr;

const char *const NOTICETEXT = "報告数が多くなりましたので報告を中断します。以後の報告はlog.txtを参照してください。";
const char *const NOTICECAPTION = "通知";

void showonstderr(const char *text, const char *caption)
{
    // Appended piece by piece: gcc 12 warns (wrongly) about a string built as "[" + s + "] ".
    std::string line;
    if (caption) {
        line += '[';
        line += omra::sjistoutf8(caption);
        line += "] ";
    }
    line += omra::sjistoutf8(text ? text : "");
    std::fprintf(stderr, "%s\n", line.c_str());
}

void showbox(const char *text, const char *caption)
{
    // Tested first, so neither the hook nor standard error sees a box while a capture lives.
    if (capture) {
        capture->boxes.push_back({text ? text : "", caption ? caption : ""});
        return;
    }
    // The environment is read for each box, so a change to the variable counts from the next one.
    if (boxhook && !std::getenv("OMRA_NO_BOXES"))
        boxhook(text, caption);
    else
        showonstderr(text, caption);
}

} // namespace

void report(const char *text, const char *caption)
{
    // Held until the log line is written, so other threads' reports wait, even while a box hook is
    // running.
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    if (!text)
        text = "";
    // Eight bytes match both "readdata" and "readdata2" messages. Under a live READOVERRUNS such a
    // report only sets its flag: no capture entry, no count, no log line.
    if (caption && std::strcmp(caption, "本体の不具合") == 0 && std::strncmp(text, "readdata", 8) == 0 &&
        READOVERRUNS::note())
        return;
    // Recorded before the count is tested, so the seventh and later reports are captured too,
    // though they get no box.
    if (capture)
        capture->reports.push_back({text, caption ? caption : ""});
    if (reportcount < 5) {
        // Raised before the box is shown, so a hook that itself reports uses up the count instead
        // of nesting without end.
        ++reportcount;
        showbox(text, caption);
    } else if (reportcount == 5) {
        ++reportcount;
        showbox(NOTICETEXT, NOTICECAPTION);
    }
    writelog(text);
}

void report3(const char *first, const char *second, const char *third, const char *caption)
{
    // Joined first, so the three parts cost one count and make one log entry.
    std::string text;
    for (const char *part : {first, second, third})
        if (part)
            text += part;
    report(text.c_str(), caption);
}

void reportstr(SSTR text, const char *caption) { report(text.c_str(), caption); }

READOVERRUNS::READOVERRUNS()
{
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    outer = overruns;
    overruns = this;
}

bool READOVERRUNS::note()
{
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    if (!overruns)
        return false;
    overruns->seen = true;
    return true;
}

READOVERRUNS::~READOVERRUNS()
{
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    overruns = outer;
    // An overrun inside an inner scope also happened inside the outer one, so the flag is handed
    // on.
    if (outer && seen)
        outer->seen = true;
}

void writelog(const char *text)
{
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    int fd = openappend(logpath().c_str());
    std::FILE *file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (!file) {
        // When fdopen fails the descriptor is still ours to close; after it succeeds, fclose
        // closes both.
        if (fd >= 0)
            ::close(fd);
        // A failed open is only counted, as reporting it would lead back here; the next line
        // written carries the number.
        ++logfailcount;
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon starts at 0, hence the + 1. Nothing is padded: 3 January, 04:05:06 gives "1/3 4:5:6".
    std::fprintf(file, "%d/%d %d:%d:%d", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    if (logfailcount) {
        std::fprintf(file, "(log.txtオープン失敗×%d)", logfailcount);
        logfailcount = 0;
    }
    // The log is a text file of the game's platform: every line ends in CR LF, also the lines
    // inside a report of several lines.
    std::string line = " ";
    for (const char *p = text ? text : ""; *p; p++) {
        if (*p == '\n')
            line += '\r';
        line += *p;
    }
    line += "\r\n";
    std::fputs(line.c_str(), file);
    std::fclose(file);
}

void setreportbox(REPORTBOX box)
{
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    boxhook = box;
}

REPORTBOX getreportbox() { return boxhook; }

int getreportcount() { return reportcount; }

void resetreportcount()
{
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    reportcount = 0;
}

int getlogfailcount() { return logfailcount; }

void setlogpath(const char *path)
{
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    logpath() = path ? path : "log.txt";
}

const char *getlogpath() { return logpath().c_str(); }

REPORTCAPTURE::REPORTCAPTURE()
{
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    outer = capture;
    // Put back by the destructor, so captured reports use up none of the boxes of the surrounding
    // run.
    savedcount = reportcount;
    reportcount = 0;
    capture = this;
}

REPORTCAPTURE::~REPORTCAPTURE()
{
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    capture = outer;
    reportcount = savedcount;
}

std::vector<std::string> REPORTCAPTURE::texts() const
{
    std::vector<std::string> out;
    for (const REPORTENTRY &entry : reports)
        out.push_back(entry.text);
    return out;
}

void REPORTCAPTURE::clear()
{
    std::lock_guard<std::recursive_mutex> hold(reportlock());
    reports.clear();
    boxes.clear();
    reportcount = 0;
}
