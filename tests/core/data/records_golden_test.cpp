// Bytes of new records, written by hand from their layouts: the contract between the converter
// that writes "b_info.dat" and the runtime that reads it.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/goldbytes.h"
#include "tests/core/data/recordfill.h"

namespace {

// A new stat block: 24 bytes (down effect -1 at 16), ten empty lists, both picture speeds,
// three empty picture lists, three empty event lists.
GOLD& statblock(GOLD& w, int16_t speed = -1)
{
    w.zeros(16).i16(-1).zeros(6);
    for (int i = 0; i < 10; i++) w.i16(0);
    w.i16(speed).i16(speed);
    for (int i = 0; i < 6; i++) w.i16(0);
    return w;
}

// A new basic effect: 20-byte block, six values, five empty lists, no stat change, -1 and -1,
// no arguments.
GOLD& effect0(GOLD& w) { return w.zeros(44).zeros(10).u8(0).i16(-1).i16(-1).i16(0); }

GOLD& battler(GOLD& w)
{
    w.emptynamed().zeros(34).i16(75).u8(3).zeros(3);
    statblock(w, 1);
    return w.i16(0);
}

struct GOLDEN {
    const char* name;
    std::function<BYTES()> written;
    BYTES expected;
};

template <class T>
std::function<BYTES()> fresh()
{
    return [] {
        SBUFFER b;
        T().write(b);
        return bytesof(b);
    };
}

BYTES build(const std::function<void(GOLD&)>& f)
{
    GOLD w;
    f(w);
    return w.list();
}

void PrintTo(const GOLDEN& g, std::ostream* os) { *os << g.name; }

class NewRecordBytes : public ::testing::TestWithParam<GOLDEN> {};

TEST_P(NewRecordBytes, MatchLayout)
{
    BYTES got = GetParam().written();
    EXPECT_EQ(got.size(), GetParam().expected.size());
    EXPECT_EQ(got, GetParam().expected);
}

const GOLDEN goldens[] = {
    {"SNMICEX", fresh<SNMICEX>(), {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"SMSCINFO", fresh<SMSCINFO>(), build([](GOLD& w) { w.emptynamed().u8(0); })},
    {"SJSKSTAT", fresh<SJSKSTAT>(), build([](GOLD& w) { statblock(w); })},
    {"SKOUKA0", fresh<SKOUKA0>(), build([](GOLD& w) { effect0(w); })},
    {"SBTLPARAM", fresh<SBTLPARAM>(), build([](GOLD& w) {
         w.i16(-5).zeros(2);
         w.i16(253).u8(0).u8(0).i32(-3).i16(-3).u8(253).u8(0).i16(0).i16(-3).i32(0);
         for (int i = 0; i < 3; i++) w.i16(-5).zeros(2).i32(2);
         w.i16(-10).zeros(2).i32(-10).i16(-2).zeros(2);
         w.i16(1).i16(-5).i16(1).i16(-5).i16(0).i16(0);
     })},
    {"SEFCLOAD", fresh<SEFCLOAD>(),
     build([](GOLD& w) { w.emptynamed().i16(-1).zeros(8).i16(-1).zeros(56).i16(0); })},
    {"SENEMYGROUP", fresh<SENEMYGROUP>(), build([](GOLD& w) {
         w.emptynamed().i16(0).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
     })},
    {"SBCHLOAD", fresh<SBCHLOAD>(), build([](GOLD& w) { battler(w); })},
    {"CMEMBER", fresh<CMEMBER>(), build([](GOLD& w) {
         w.i16(0).i16(0);
         battler(w);
         w.zeros(24).i16(0).i16(0).i16(0).i16(0);
     })},
    {"SPARTY", fresh<SPARTY>(), build([](GOLD& w) { w.emptynamed().zeros(22).i16(-1).zeros(8).i16(0).i16(0); })},
    {"CBTFLOAD", fresh<CBTFLOAD>(), build([](GOLD& w) { w.emptynamed().zeros(56).u8(0).u8(0).i16(0).i16(0); })},
    {"SITEMINFO", fresh<SITEMINFO>(), build([](GOLD& w) { w.emptynamed().zeros(16).i32(0).i32(0); })},
    {"SSKILLINFO", fresh<SSKILLINFO>(), build([](GOLD& w) {
         effect0(w.emptynamed());
         w.zeros(8).i16(0);         // SKOUKA1: two values, no pairs
         w.i16(0).i16(0);           // costs, then cost items
         w.zeros(4).zeros(24);      // skill settings
         w.i16(0).i16(0).i16(0);    // points, ids, id sets
     })},
    {"SCONDINFO", fresh<SCONDINFO>(), build([](GOLD& w) {
         w.emptynamed().zeros(72);
         for (int i = 0; i < 9; i++) w.i16(0);
         w.i16(-1).i16(-1).i16(0);
     })},
    {"SPASSIVE", [] {
         SPASSIVELIST l;
         l.resize(1);
         SBUFFER b;
         l.write(b);
         return bytesof(b);
     },
     build([](GOLD& w) { w.i16(1).i16(0).i16(-1).i16(0).i16(-1).zeros(4).i16(0).i16(0).i16(0); })},
    {"SDTPINFO", fresh<SDTPINFO>(), build([](GOLD& w) { w.emptynamed().i16(-1); })},
    {"SJTYPE", fresh<SJTYPE>(), build([](GOLD& w) { w.emptynamed().zeros(2).emptynamed(); })},
    {"SJOBINFO", fresh<SJOBINFO>(), build([](GOLD& w) { statblock(w.emptynamed()).i16(0); })},
    {"SACTINFO", fresh<SACTINFO>(), build([](GOLD& w) { w.emptynamed().i16(0); })},
    {"SUSTIME", fresh<SUSTIME>(), build([](GOLD& w) { w.u8(0).u8(0).i32(0).u8(0); })},
    {"SDMGEQSET", fresh<SDMGEQSET>(), build([](GOLD& w) { w.u8(0).zeros(13 * 4); })},
    {"SJOBMIX", fresh<SJOBMIX>(), build([](GOLD& w) { statblock(w.i16(0)).i16(0).i16(0).i32(0); })},
    {"SEVREF", [] {
         SEVREF r(0, 3);
         r.args = SINT64VECTOR{7, -1};
         SBUFFER b;
         r.write(b);
         return bytesof(b);
     },
     build([](GOLD& w) {
         w.raw({0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x07}).zeros(7);
         for (int i = 0; i < 8; i++) w.u8(0xFF);
     })},
};

INSTANTIATE_TEST_SUITE_P(Records, NewRecordBytes, ::testing::ValuesIn(goldens),
                         [](const auto& info) { return std::string(info.param.name); });

// Populated fields land at their offsets.
TEST(RecordBytes, SkillUseEntryFieldOffsets)
{
    SSKILLUSE u;
    u.skill = 0x0102;
    u.priority1 = 3;
    u.priority2 = 4;
    u.frequency = 5;
    u.target1 = 6;
    u.target2 = 7;
    u.flags = 8;
    u.turn1 = 9;
    u.turn2 = 10;
    u.turnrange1 = 11;
    u.turnrange2 = 12;
    u.count = 13;
    u.pointkind = 14;
    u.pointbound1 = 15;
    u.pointbound2 = 16;
    u.level = 17;
    uint8_t b[44];
    std::memset(b, 0xEE, sizeof b);
    u.put(b);
    GOLD w;
    w.raw({2, 1, 3, 4, 5, 6, 7, 8}).i32(9).i32(10).i32(11).i32(12).i16(13).raw({0xEE, 0xEE});
    w.i16(14).raw({0xEE, 0xEE}).i32(15).i32(16).i16(17).raw({0xEE, 0xEE});
    EXPECT_EQ(BYTES(b, b + 44), w.list());
}

TEST(RecordBytes, EnemyGroupEntryAndFormationSlot)
{
    SENEMYGROUP g;
    g.enemies.add({1, 2, 3, 4, 1, 6, 7, 8});
    SPARTY p;
    p.formation.add({1, 2, 3, 4, 5});
    p.bag.set(9, 2);
    SBUFFER gb, pb;
    g.write(gb);
    p.write(pb);
    EXPECT_EQ(bytesof(gb), build([](GOLD& w) {
                  w.emptynamed().i16(1).i16(1).i16(2).i16(3).i16(4).i16(1).i16(6).u8(7).u8(0).i16(8);
                  w.i16(-1).i16(-1).i16(0).i16(-1).i16(-1).i16(0);
              }));
    EXPECT_EQ(bytesof(pb), build([](GOLD& w) {
                  w.emptynamed().zeros(22).i16(-1).zeros(8);
                  w.i16(1).i16(1).i16(2).i16(3).i16(4).i16(5).i16(1).i16(9).i16(2);
              }));
}

TEST(RecordBytes, PartyLastItemBesideTheLeaderInThePlainBlock)
{
    SPARTY p;
    p.partyc.set16(SPARTY_C::LEADER, 1);
    p.partyc.set16(SPARTY_C::LASTITEM, 7);
    SBUFFER b;
    p.write(b);
    // The plain block keeps its 32 bytes, so saved parties read as before.
    EXPECT_EQ(bytesof(b),
              build([](GOLD &w) { w.emptynamed().i16(1).i16(7).zeros(18).i16(-1).zeros(8).i16(0).i16(0); }));
    SPARTY q;
    uint32_t cursor = 0;
    q.read(b, cursor);
    EXPECT_EQ(q.partyc.get16(SPARTY_C::LASTITEM), 7);
    EXPECT_EQ(cursor, b.len());
}

TEST(RecordBytes, EffectWritesSecondPointsBeforeTables)
{
    SKOUKA0 k;
    k.points2 = SCDPOINT{5};
    k.condchanges.set(1, 2);
    k.doping.reset(new SJSKSTAT);
    SBUFFER b;
    k.write(b);
    GOLD w;
    w.zeros(44).i16(0).i16(0).i16(1).i32(5).i16(1).i16(1).i16(2).i16(0).u8(1);
    statblock(w).i16(-1).i16(-1).i16(0);
    EXPECT_EQ(bytesof(b), w.list());
}

// Records whose stored order differs from their memory order, each list holding its own mark so
// that a swap shows (empty lists, as in the new-record bytes above, all look alike).
TEST(RecordBytes, ListsInTheirStoredOrder)
{
    SCONDINFO c;
    c.ida = SINDEXCOMBI{21};
    c.condtable.set(3, 13);
    c.t1.set(1, 11);
    c.t2.set(2, 12);
    c.t3.set(6, 16);
    c.idb = SINDEXCOMBI{22};
    c.statmult = SMAINSTATUS{7};
    c.pairs.add({4, 14});
    c.event = SEVREF(0, 5);
    SBUFFER cb;
    c.write(cb);
    EXPECT_EQ(bytesof(cb), build([](GOLD &w) {
                  w.emptynamed().zeros(72);
                  w.i16(1).i32(7);                              // status multipliers
                  w.i16(1).i16(1).i16(11);                      // T1
                  w.i16(1).i16(2).i16(12);                      // T2
                  w.i16(1).i16(6).i16(16);                      // T3
                  w.i16(0);                                     // passive effects
                  w.i16(1).i16(21);                             // id set A
                  w.i16(1).i16(3).i16(13);                      // condition table
                  w.i16(1).i16(22);                             // id set B
                  w.i16(1).i16(4).i16(14);                      // pairs
                  w.i16(0).i16(5).i16(0);                       // event reference
              }))
        << "condition";

    // An item: the cost table before the consumed items, the equipment part as id set, id-set
    // array, stat block.
    SITEMINFO item;
    item.effect.reset(new SSKILLINFO0);
    item.effect->costitems.set(4, 2);
    item.equip.reset(new SITEMEQUIP);
    item.equip->slots = SINDEXCOMBI{3};
    item.equip->jobsets.atgrow(0)->add(9);
    SBUFFER ib;
    item.write(ib);
    EXPECT_EQ(bytesof(ib), build([](GOLD &w) {
                  w.emptynamed().zeros(16).i32(1).i32(1);
                  effect0(w).zeros(8).i16(0);       // SKOUKA1: two values, no pairs
                  w.i16(0);                         // costs
                  w.i16(1).i16(4).i16(2);           // consumed items
                  w.zeros(28).i16(0).i16(0).i16(0); // skill settings, points, ids, id sets
                  w.i16(1).i16(3);                  // slots
                  w.i16(1).i16(1).i16(9);           // job sets
                  statblock(w);
              }))
        << "item";

    // A job-mixing entry: its value, the stat block, both id-set arrays, the condition.
    SJOBMIX mix;
    mix.mixvalue = 6;
    mix.sets1.atgrow(0)->add(5);
    mix.sets2.atgrow(1);
    mix.condition.adddata(0x33, 1);
    SBUFFER mb;
    mix.write(mb);
    EXPECT_EQ(bytesof(mb), build([](GOLD &w) {
                  statblock(w.i16(6));
                  w.i16(1).i16(1).i16(5);
                  w.i16(2).i16(0).i16(0);
                  w.i32(1).u8(0x33);
              }))
        << "job mix";
}

TEST(RecordBytes, DamageEquationSetOrder)
{
    SDMGEQSET s;
    s.setname("eq");
    SDMGEQ* roles[] = {&s.attack[0],      &s.attack[1],        &s.antiattack[0],      &s.antiattack[1],
                       &s.penetration[0], &s.penetration[1],   &s.antipenetration[0], &s.antipenetration[1],
                       &s.critical,       &s.anticritical,     &s.antiblock,          &s.block,
                       &s.conddefence};
    for (int i = 0; i < 13; i++) roles[i]->adddata(uint32_t(i + 1), 1);
    SBUFFER b;
    s.write(b);
    // Stored: attack, anti-attack, hit, anti-hit, penetration, anti-penetration, accuracy,
    // anti-accuracy, then the five single equations.
    const int stored[] = {1, 3, 2, 4, 5, 7, 6, 8, 9, 10, 11, 12, 13};
    GOLD w;
    w.text("eq");
    for (int v : stored) w.i32(1).u8(uint32_t(v));
    EXPECT_EQ(bytesof(b), w.list());
}

}  // namespace
