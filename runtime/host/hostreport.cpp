/*
 * Reports go either to an installed hook or to message boxes and log.txt, and text files are read
 * as logical lines. A count kept for the whole run limits the boxes, while the log goes on. In the
 * reader, nextline takes raw lines from rawline and asks endsinbackslash whether to join the next
 * one.
 */
#include "runtime/host/hostreport.h"

#include <cstring>
#include <ctime>

#include "platform/messagebox.h"

static std::function<void(const char *, const char *)> reporthook;
static int shownreports = 0;

void sethostreporthook(std::function<void(const char *, const char *)> hook)
{
    reporthook = std::move(hook);
}

void hostreport(const char *text, const char *caption)
{
    if (reporthook) {
        reporthook(text, caption);
        return;
    }
    // Counts 0 to 4 show the report, 5 shows the notice that boxes stop, and from 6 on only the
    // log is written.
    if (shownreports < 5)
        omra::showmessagebox(text, caption ? caption : "");
    else if (shownreports == 5)
        omra::showmessagebox("報告数が多くなりましたので報告を中断します。以後の報告はlog.txtを参照してください。", "通知");
    if (shownreports < 6)
        ++shownreports;
    if (std::FILE *f = std::fopen("log.txt", "ab")) {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        std::fprintf(f, "%d/%d %d:%d:%d %s\n", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, text);
        std::fclose(f);
    }
}

SLINEREADER::~SLINEREADER()
{
    if (file)
        std::fclose(file);
}

bool SLINEREADER::tryopen(const char *path)
{
    if (file)
        std::fclose(file);
    file = std::fopen(path, "rb");
    return file != nullptr;
}

bool SLINEREADER::rawline(std::string &out)
{
    out.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        out.push_back(static_cast<char>(c));
    }
    if (!out.empty() && out.back() == '\r')
        out.pop_back();
    return any;
}

// Steps by whole Shift-JIS characters, since a trail byte can equal a backslash: 0x83 0x5C is one
// character, so last stays 0 and the answer is false.
static bool endsinbackslash(const std::string &s)
{
    size_t i = 0, last = std::string::npos;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        bool lead = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < s.size();
        last = i;
        i += lead ? 2 : 1;
    }
    return last != std::string::npos && last + 1 == s.size() && s[last] == '\\';
}

// The result points into line, so the next call overwrites it.
const char *SLINEREADER::nextline()
{
    if (!file)
        return nullptr;
    line.clear();
    bool started = false;
    std::string raw;
    while (rawline(raw)) {
        if (raw.empty() || raw[0] == '#')
            continue;
        if (raw[0] == '!')
            raw.clear();
        line += raw;
        started = true;
        if (endsinbackslash(line)) {
            line.pop_back();
            continue;
        }
        return line.c_str();
    }
    // A file that ends after a joining backslash still yields the text gathered so far.
    return started ? line.c_str() : nullptr;
}
