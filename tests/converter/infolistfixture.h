#pragma once
// A small game for the tests of the info-list loaders (conditions, skills, items, jobs): the
// key lists of the types they name, the fixed flag and group files, fresh usage trackers and
// a value-code compiler that keeps the expression text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/usage.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/namedrecords.h"
#include "cvdtype.h"
#include "cvfixture.h"
#include "tests/support/goldbytes.h"

// The form of a named record with one name, an icon, a text and a value code of text.
inline GOLD &named(GOLD &w, const char *name, int16_t icon, const char *text, const char *code)
{
    w.i16(1).text(name).i16(icon).text(text).i32(int32_t(std::strlen(code)));
    for (const char *p = code; *p; p++)
        w.u8(uint8_t(*p));
    return w;
}

template <class T>
BYTES written(const T &record)
{
    SBUFFER b;
    record.write(b);
    return bytesof(b);
}

inline void keeptextcompiler(SEQUATION &code, const char *text, const char *context)
{
    (void)context;
    code.addbytes(text, uint32_t(std::strlen(text)));
}

class INFOLISTTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        writedtype(game, {{0, {TYPENAMES, ""}},
                          {7, {"*(potion,ether,sword)", ""}},
                          {8, {"*(fire,ice,heal,bolt)", ""}},
                          {9, {"*(knight,mage)", ""}},
                          {10, {"*(poison,sleep,stun)", ""}},
                          {11, {"*(flame,frost)", ""}},
                          {12, {"*(str,agi)", ""}},
                          {13, {"*(hp,mp)", ""}},
                          {14, {"*(hand,body)", ""}},
                          {15, {"*(fighter,caster)", ""}},
                          {18, {"*(none,star)", ""}},
                          {26, {"*(burst,glow)", ""}},
                          {29, {"*(idle,cast)", ""}},
                          {33, {"*(ev0,ev1)", ""}}});
        game.write("t_info/dmgeq.txt", "phys\nmagic\n");
        game.write("t_info/dskflag.txt", "first\nsecond\n");
        game.write("t_info/ustime.txt", "field\nbattle\n");
        game.write("t_info/condflag.txt", "bad,poison,stun\n");
        game.write("t_info/elemflag.txt", "both,flame,frost\n");
        game.write("t_info/jobflag.txt", "all,knight,mage\n");
        REPORTCAPTURE quiet;
        loadconsttable();
        initkeylists();
        usedskills = SUSAGETRACKER();
        useditems = SUSAGETRACKER();
        inittracker(usedskills, 8);
        inittracker(useditems, 7);
        gamedb.stats.clear();
        savedcompiler = recordexprcompiler;
        recordexprcompiler = keeptextcompiler;
        savedwarn = warnlevel;
        savedduplicates = warnduplicates;
    }
    void TearDown() override
    {
        recordexprcompiler = savedcompiler;
        warnlevel = savedwarn;
        warnduplicates = savedduplicates;
        usedskills = SUSAGETRACKER();
        useditems = SUSAGETRACKER();
        gamedb.stats.clear();
        consttable.clear();
        keydmgeq = keydskflag = keyustime = keycondflag = keyelemflag = keyjobflag = KEYLIST();
    }
    // Two status values, for the count checks of status vectors.
    void twostats()
    {
        gamedb.stats.atgrow(1);
    }

    TEMPGAME game;
    RECORDEXPRCOMPILER savedcompiler = nullptr;
    uint8_t savedwarn = 0;
    uint8_t savedduplicates = 0;
};
