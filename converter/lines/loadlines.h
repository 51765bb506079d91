#pragma once
// The count-and-parse loop of the definition lists: one record per logical line, so that
// record k is always the record of line k and record indexes match the key lists.
#include <cstdint>
#include <string>

#include "converter/cvreport.h"
#include "converter/lines/linereader.h"
#include "core/base/sfgets.h"
#include "core/data/serial.h"

// The most records a list holds: its count is written in 16 bits.
inline constexpr int32_t MAXRECORDS = int32_t(omra::ser::MAXCOUNT);

// Counts the logical lines of the open reader and keeps at most `most` of them (reporting
// toomany, when given, if there were more); records (cleared first) gets one default record per
// line kept, and line k is parsed by parse(k, cursor). Returns the lines parsed: fewer than the
// records only when the file ended before its counted lines.
template <class RECORDS, class PARSE>
int32_t loadlines(SFGETSTK &reader, RECORDS &records, int32_t most, const char *toomany, PARSE parse)
{
    int32_t lines = countlines(reader);
    if (lines > most) {
        if (toomany)
            cvreport(toomany, CAPTION_ERROR);
        lines = most;
    }
    records.clear();
    records.resize(lines);
    int32_t k = 0;
    for (; k < lines && reader.nextline(); k++) {
        char *cursor = reader.cursor;
        parse(k, cursor);
    }
    return k;
}

// A whole file of records: opened (reported when it cannot be), one record per line by
// loadlines, and reported when it ended before its counted lines. True when every line was read.
template <class RECORDS, class PARSE> bool loadlinefile(const char *file, RECORDS &records, PARSE parse)
{
    SFGETSTK reader;
    if (!openreport(reader, file))
        return false;
    int32_t parsed = loadlines(reader, records, MAXRECORDS, nullptr, parse);
    if (size_t(parsed) == size_t(records.size()))
        return true;
    cvreport(std::string(file) + "の読出しがなぜか正常に行われませんでした。", CAPTION_ERROR);
    return false;
}
