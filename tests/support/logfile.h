#pragma once
// Reading "log.txt" back: its lines end in CR LF.
#include <string>
#include <vector>

// The lines of a log text without their endings; a lone LF also ends a line, so a test sees a
// missing CR as a line that ends in nothing rather than as a merged line.
inline std::vector<std::string> loglines(const std::string &log)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < log.size()) {
        size_t end = log.find('\n', pos);
        if (end == std::string::npos)
            end = log.size();
        size_t stop = end > pos && log[end - 1] == '\r' ? end - 1 : end;
        out.push_back(log.substr(pos, stop - pos));
        pos = end + 1;
    }
    return out;
}

// The text of each log line behind its time stamp ("m/d h:m:s text").
inline std::vector<std::string> logmessages(const std::string &log)
{
    std::vector<std::string> out;
    for (const std::string &line : loglines(log)) {
        size_t first = line.find(' ');
        size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        out.push_back(second == std::string::npos ? line : line.substr(second + 1));
    }
    return out;
}
