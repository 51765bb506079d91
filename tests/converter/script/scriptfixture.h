#pragma once
// Shared pieces of the script compiler tests: a constant table with small key lists (over
// tests/support's table fixture), short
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
#include "tests/support/consttablefixture.h"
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
        consts.install({{3, "Alice,Bob,Carol,"},
                        {4, "Main,Reserve,"},
                        {5, "Slime,Bat,"},
                        {7, "Herb,Potion,"},
                        {14, "Weapon,Armor,"},
                        {15, "Class,Rank,"},
                        {16, "Field,Battle,Town,"},
                        {33, "Open,Close,Shop,"},
                        {34, "f0,f1,f2,gold,"},
                        {36, "seen,met,"},
                        {37, "hero,guard,door,"}},
                       "sw1(*inmap:m1,3),sw2(gold,31),big(gold,32),neg(gold,-1),wide(gold,256),zero(gold,0),"
                       "loop(*sw:loop,1),",
                       "b0,b1,");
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
    CONSTTABLEFIXTURE consts;
};
