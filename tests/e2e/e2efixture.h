#pragma once
// What the end-to-end tests share (beside tests/support): a line count and a
// data file written by the converter's own writer from a game database filled by the test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "converter/bufferops.h"
#include "converter/driver.h"
#include "core/data/gamedb.h"
#include "tests/support/tempfolder.h"

inline int countlines(const std::string &text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// "b_info.dat" with section 0 holding the database as SGAMEDB::write gives it (cut to `keep`
// bytes when keep >= 0) and every other section empty, written through the converter's writer.
inline bool writegamefile(const SGAMEDB &db, long keep = -1)
{
    SBUFFER file;
    for (int s = 0; s < SECTIONCOUNT; ++s) {
        SBUFFER section;
        if (s == 0) {
            db.write(section);
            if (keep >= 0 && keep < long(section.len()))
                section.resize(uint32_t(keep));
        }
        if (sectiondef(s).form == SECTIONWHOLE)
            section.scramble();
        else
            wrapoffsets(section);
        section.write(file);
    }
    return writedatafile(file, "b_info.dat");
}
