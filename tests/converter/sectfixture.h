#pragma once
// A game folder with a "t_info/dtype.txt" for the section parsers' tests: inline key lists for
// the types the parsers look names up in; a test may replace or add lines before load().
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/recordline.h"
#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "cvdtype.h"
#include "cvfixture.h"
#include "tests/support/goldbytes.h"

using STRINGS = std::vector<std::string>;

class SECTIONTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = recordexprcompiler;
        // Value codes stay empty, so expected bytes are composed from the layouts alone.
        recordexprcompiler = nullptr;
        lines = {{0, {TYPENAMES, ""}},
                 {2, {"*(main,alias)", ""}},
                 {4, {"*(heroes,rogues)", ""}},
                 {6, {"*(pack,swarm)", ""}},
                 {7, {"*(Potion,Ether,Sword)", ""}},
                 {10, {"*(poison,sleep)", ""}},
                 {16, {"*(theme,battle)", ""}},
                 {17, {"*(ding,boom)", ""}},
                 {18, {"*(iconA,iconB)", ""}},
                 {22, {"*(spark,smoke)", ""}},
                 {26, {"*(fire,ice,spark)", ""}},
                 {27, {"*(sky,ground,sea)", ""}},
                 {28, {"*(town,forest)", ""}},
                 {31, {"*(land,water,forest)", ""}},
                 {33, {"*(opening,ending)", ""}},
                 {37, {"*(hero,guard)", ""}}};
    }
    void TearDown() override
    {
        consttable.clear();
        recordexprcompiler = saved;
    }
    // Writes dtype.txt from lines and loads the constant table.
    void load()
    {
        writedtype(game, lines);
        REPORTCAPTURE quiet;
        loadconsttable();
        initkeylists();
    }
    // A modifiable copy of a definition line and a cursor at its start.
    char *line(const std::string &text)
    {
        buf = text;
        cursor = buf.data();
        return cursor;
    }
    template <class T> BYTES written(const T &record)
    {
        SBUFFER b;
        record.write(b);
        return bytesof(b);
    }

    // The named part of a record whose line gave a main name, no icon, no value and the text.
    static GOLD named(const char *name, const char *text, int16_t icon = -1)
    {
        GOLD w;
        w.i16(1).text(name).i16(icon).text(text).i32(0);
        return w;
    }

    TEMPGAME game;
    std::map<int, DTYPELINE> lines;
    std::string buf;
    char *cursor = nullptr;
    RECORDEXPRCOMPILER saved = nullptr;
};
