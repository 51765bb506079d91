#pragma once
// The count-and-parse loop of the definition lists: one record per logical line, so that
// record k is always the record of line k and record indexes match the key lists.
#include <cstdint>

#include "converter/cvreport.h"
#include "converter/tokenizer.h"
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
