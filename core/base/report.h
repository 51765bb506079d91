#pragma once
// Reports: the one way every program tells the user about a problem. The first five reports of a
// run show a message box, the sixth shows a notice that boxes stop, later ones show nothing; every
// report is appended to the log file with the local time. A report never stops the program.
//
// Captions: "エラー" failures, "警告" doubtful data, "本体の不具合" self-checks of the library,
// "通知" the notice; null stands for the default title.
#include <string>
#include <vector>

#include "core/base/sstr.h"

void report(const char *text, const char *caption);
// The three texts joined (a null text adds nothing).
void report3(const char *first, const char *second, const char *third, const char *caption);
// Reports the string's text; the string is consumed.
void reportstr(SSTR text, const char *caption);
// Appends one line to the log: "month/day hour:minute:second", the note of failed opens, " text".
void writelog(const char *text);

// How a box is shown. The platform layer installs one that shows a real message box; with none,
// or when the environment variable OMRA_NO_BOXES is set, the caption and text go to standard
// error as UTF-8. A null caption stands for the default title.
using REPORTBOX = void (*)(const char *text, const char *caption);
void setreportbox(REPORTBOX box); // null restores the default
REPORTBOX getreportbox();

// Reports shown in a box so far, the notice included (stops at 6), and failed log opens since
// the last written line.
int getreportcount();
void resetreportcount();
int getlogfailcount();

// The log file, "log.txt" in the current directory unless set otherwise.
void setlogpath(const char *path);
const char *getlogpath();

// Test support: while a capture lives, every report is recorded in it and a box is recorded
// instead of shown. It starts the box count from 0 and puts back the count, the outer capture
// and the box when it ends. Texts are the Shift-JIS bytes as reported.
struct REPORTENTRY {
    std::string text;
    std::string caption; // empty for a null caption
};

class REPORTCAPTURE {
public:
    REPORTCAPTURE();
    ~REPORTCAPTURE();
    REPORTCAPTURE(const REPORTCAPTURE &) = delete;
    REPORTCAPTURE &operator=(const REPORTCAPTURE &) = delete;

    std::vector<REPORTENTRY> reports; // every report, with its own text
    std::vector<REPORTENTRY> boxes;   // what the boxes showed

    // The texts of every report, in order.
    std::vector<std::string> texts() const;
    // Forgets what was recorded and starts the box count from 0 again.
    void clear();

private:
    REPORTCAPTURE *outer;
    int savedcount;
};
