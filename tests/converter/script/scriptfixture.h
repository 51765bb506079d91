#pragma once
// Shared pieces of the script compiler tests: a constant table with small key lists, short
// names for pieces of expected code (over tests/support's builder), and compile shortcuts that
// capture reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/script/eventfile.h"
#include "converter/script/expr.h"
#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "tests/support/goldbytes.h"

inline BYTES u8(uint64_t v) { return le(v, 1); }
inline BYTES u16(uint64_t v) { return le(v, 2); }
inline BYTES u32(uint64_t v) { return le(v, 4); }
inline BYTES u64(uint64_t v) { return le(v, 8); }
inline BYTES blk(const BYTES &b) { return u32(b.size()) + b; }
inline BYTES lit(int64_t v) { return u16(0) + u64(uint64_t(v)); }
inline BYTES kind(uint16_t k) { return u16(k); }
inline const BYTES NOTHING;

// A constant table of 40 types with the lists the script operands consult.
class SCRIPTTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedtable = consttable.entries;
        savedbtl = keybtlflag;
        savedsw = keyevflagsw;
        consttable.entries.assign(40, SCONSTENTRY());
        consttable.entries[0].keys = "dtp,sysm,nams,mem,pty,ene,eng,it,sk,job,cond,elem,stat,cdp,eqt,jbt,music,"
                                     "sound,icon,face,fcp,bcp,efp,cur,frame,pict,efc,btf,map,act,t30,blrgn,warp,"
                                     "cev,evf,str,t36,t37,t38,val,";
        consttable.entries[3].keys = "Alice,Bob,Carol,";
        consttable.entries[4].keys = "Main,Reserve,";
        consttable.entries[5].keys = "Slime,Bat,";
        consttable.entries[7].keys = "Herb,Potion,";
        consttable.entries[14].keys = "Weapon,Armor,";
        consttable.entries[15].keys = "Class,Rank,";
        consttable.entries[16].keys = "Field,Battle,Town,";
        consttable.entries[33].keys = "Open,Close,Shop,";
        consttable.entries[34].keys = "f0,f1,f2,gold,";
        consttable.entries[36].keys = "seen,met,";
        consttable.entries[37].keys = "hero,guard,door,";
        keybtlflag = "b0,b1,";
        keyevflagsw = "sw1(*inmap:m1,3),sw2(gold,31),big(gold,32),neg(gold,-1),wide(gold,256),zero(gold,0),"
                      "loop(*sw:loop,1),";
    }
    void TearDown() override
    {
        consttable.entries = savedtable;
        keybtlflag = savedbtl;
        keyevflagsw = savedsw;
    }

    // One event's code under the context "EV".
    SBUFFER ev(const char *script, const char *mapevents = nullptr, const char *mapflags = nullptr)
    {
        SBUFFER code;
        compileevent(code, script, mapevents, mapflags, "EV");
        return code;
    }
    // One expression under the context "C".
    SBUFFER ex(const char *text, const char *mapflags = nullptr, const char *evargs = nullptr)
    {
        SBUFFER out;
        compileexpr(out, text, mapflags, evargs, "C");
        return out;
    }

    REPORTCAPTURE capture;

private:
    std::vector<SCONSTENTRY> savedtable;
    KEYLIST savedbtl, savedsw;
};
