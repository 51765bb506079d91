#pragma once
// What the end-to-end tests share: a fresh folder per test, whole-file reads and writes, and a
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

class TEMPFOLDER {
public:
    TEMPFOLDER()
    {
        char pattern[] = "/tmp/omrae2eXXXXXX";
        path = mkdtemp(pattern);
        char cwd[4096];
        old = getcwd(cwd, sizeof cwd) ? cwd : "/tmp";
        if (chdir(path.c_str()) != 0)
            ADD_FAILURE() << "cannot enter " << path;
    }
    ~TEMPFOLDER()
    {
        if (chdir(old.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << old;
        std::string cmd = "rm -rf '" + path + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << path;
    }
    std::string path, old;
};

inline std::string slurp(const std::string &path)
{
    std::string text;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

inline void spit(const std::string &path, const std::string &text)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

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
