#pragma once
// Reports and the line reader as the host uses them.
// TODO(core): switch to the base library's report and SFGETS when they land.
#include <cstdio>
#include <functional>
#include <string>

// One report: shown through the box hook and logged.
void hostreport(const char *text, const char *caption);
// Tests capture reports here instead of boxes.
void sethostreporthook(std::function<void(const char *text, const char *caption)> hook);

// Logical lines of a text file: blank and "#" lines skipped, "!" an empty line, a trailing
// backslash joins the next line, CR before LF dropped.
class SLINEREADER {
public:
    ~SLINEREADER();
    bool tryopen(const char *path);
    const char *nextline();

private:
    bool rawline(std::string &out);
    std::FILE *file = nullptr;
    std::string line;
};
