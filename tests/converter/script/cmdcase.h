#pragma once
// Golden cases of the message, flow, variable, setting and screen commands (CMDCASE of
// cmdfixture.h): the key lists these tests look names up in, compiled as map events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfixture.h"
#include "converter/consttable.h"
#include "core/code/oplayout.h"
#include "scriptfixture.h"

inline std::string casename(const ::testing::TestParamInfo<CMDCASE> &info)
{
    return info.param.name;
}

// The window options with every field kept (-2).
inline BYTES winkeep()
{
    BYTES b;
    for (int i = 0; i < 6; i++)
        b = b + u32(uint32_t(-2));
    b = b + u8(0xFE) + u8(0xFE);
    for (int i = 0; i < 5; i++)
        b = b + u16(uint16_t(-2));
    return b;
}

// The expression block of text, as the expression compiler writes it. Case tables are built
// before the fixture sets its key lists up, so only texts without names belong here.
inline BYTES exblk(const char *text)
{
    SBUFFER out;
    compileexpr(out, text, nullptr, nullptr, "");
    return blk(bytesof(out));
}

inline BYTES s16(int v) { return u16(uint16_t(v)); }
inline BYTES s32(int v) { return u32(uint32_t(v)); }

class SHOWTEST : public SCRIPTTEST, public ::testing::WithParamInterface<CMDCASE> {
protected:
    void SetUp() override
    {
        SCRIPTTEST::SetUp();
        savedcond = keycondflag;
        savedtimer = keytimerflag;
        consttable.entries[10].keys = "Poison,Sleep,Stun,";
        consttable.entries[17].keys = "Ding,Dong,";
        consttable.entries[18].keys = "I0,I1,";
        consttable.entries[19].keys = "Smile,Frown,";
        consttable.entries[23].keys = "C0,C1,";
        consttable.entries[24].keys = "F0,F1,";
        consttable.entries[25].keys = "P0,P1,";
        consttable.entries[26].keys = "Spark,Smoke,";
        consttable.entries[29].keys = "stand,walk,";
        consttable.entries[35].keys = "s0,s1,s2,";
        keycondflag = "bad(Poison,Sleep),";
        keytimerflag = "T0,T1,";
    }
    void TearDown() override
    {
        keycondflag = savedcond;
        keytimerflag = savedtimer;
        SCRIPTTEST::TearDown();
    }

    // Compiles the case as a map event (events door, gate; flags m0, m1) and checks bytes,
    // reports and the walk.
    void check(const CMDCASE &c)
    {
        SBUFFER code = ev(c.script, "door,gate,", "m0,m1,");
        EXPECT_EQ(hex(code), hex(c.code)) << c.script;
        std::vector<std::string> texts = capture.texts();
        ASSERT_EQ(capture.reports.size(), c.reports.size()) << c.script << "\n" << ::testing::PrintToString(texts);
        for (size_t i = 0; i < c.reports.size(); i++) {
            EXPECT_EQ(capture.reports[i].text, c.reports[i].text);
            EXPECT_EQ(capture.reports[i].caption, c.reports[i].caption);
        }
        std::string why;
        EXPECT_TRUE(walkevent(code, &why)) << c.script << ": " << why;
    }

private:
    KEYLIST savedcond, savedtimer;
};
