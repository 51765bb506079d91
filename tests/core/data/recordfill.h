// Populated instances of every record class, for the round-trip and truncation tests and the
// fuzz corpus. Every member gets a value that differs from its default.
#pragma once

#include "core/data/battlefieldrecord.h"
#include "core/data/battler.h"
#include "core/data/dbrecords.h"
#include "core/data/infoclasses.h"
#include "core/data/partyrecords.h"
#include "core/data/skillrecords.h"

namespace recordfill {

// Fills records with sample content: each overload sets one type, and larger records reach the
// smaller fillers for their names, equations, lists and stat blocks. A derived record fills its
// base part through a cast, then its own blocks, lists and owned parts. Many fillers append with
// add, so they expect a newly constructed object; a second call on the same one would lengthen its
// lists.
inline void fill(SEQUATION& e, uint8_t seed)
{
    // Seed 0x10 gives the bytes 10 11 FF. Different seeds give different equations, so tests can
    // tell which one landed where.
    uint8_t b[3] = {seed, uint8_t(seed + 1), 0xFF};
    e.addbytes(b, 3);
}
inline void fill(SSTRARRAY& a) { a.add("名前"); a.add(""); a.add("abc"); }
inline void fill(SINDEXARRAY& a) { a = SINDEXARRAY{3, -1, 300}; }
// Growing to index 2 also creates slot 1, so an empty set lies between two filled ones.
inline void fill(SINDEXCOMBIARRAY& a) { a.atgrow(0)->add(5); a.atgrow(2)->add(-2); }
inline void fill(SLONGVECTOR& v) { v = SLONGVECTOR{1, 0, -70000}; }
// 1 << 40 needs more than 32 bits, so losing the upper half shows. The cast comes first because
// shifting a 32-bit int that far is undefined.
inline void fill(SINT64VECTOR& v) { v = SINT64VECTOR{7, -1, int64_t(1) << 40}; }
inline void fill(SSRCINDARRAY& a) { a.add({1, 2}); a.add({-1, 300}); }
inline void fill(SSRCVALARRAY& a) { a.add({4, 100000}); a.add({-1, -5}); }
inline void fill(SSRCSHORTARRAY& t) { t = SSRCSHORTARRAY{{2, 5}, {-1, 0}, {9, -10000}}; }
inline void fill(SSRCSHORTARRAYARRAY& a) { a.at(0)->set(1, 2); a.at(2)->set(3, 4); }
inline void fill(SNMIC& n) { fill(n.names); n.icon = 12; }
inline void fill(SNMICEX& n)
{
    // The cast selects the overload for the base. Passing n itself would match this same function
    // again and recurse without end.
    fill(static_cast<SNMIC&>(n));
    n.text = "説明の文";
    fill(n.equation, 0x10);
}
inline void fill(SNMICEXARRAY& a)
{
    SNMICEX e;
    fill(e);
    a.addcopy(&e);  // copy does nothing: the element stays empty
    // The list already holds the element from addcopy, so this adds index 1. The result is an
    // empty record ahead of a full one.
    a.resize(2);
    fill(*a.at(1));
}
inline void fill(SMSCINFO& m) { fill(static_cast<SNMICEX&>(m)); m.file = "bgm\\battle.mid"; }
inline void fill(SEVREF& r) { r.kind = 1; r.index = 3; r.args = SINT64VECTOR{7, -1}; }
inline void fill(SEQLIST& l)
{
    l.entries.resize(2);
    // The EquationList test looks up kind 3 and expects this entry, and expects nothing for kind
    // 7.
    l.entries[0].kind = 3;
    fill(l.entries[0].equation, 0x20);
    l.entries[1].kind = -1;
}
inline void fill(SBTLPARAM& p)
{
    p.block.set16(SBTLPARAM_C::GROUP, 4);
    p.block.set32(SBTLPARAM_C::MUSIC2 + 4, 7);
    p.backlayers = SINDEXCOMBI{1, 2};
    // A reset puts the single id -5 here, so clearing gives the other case, a stored count of
    // zero.
    p.frontlayers.clear();
    p.condlist = SINDEXCOMBI{6};
    p.battleflags = SLONGVECTOR{0, 8};
}
inline void fill(SPICSET& p)
{
    p.walkspeed = 3;
    p.battlespeed = 4;
    p.walkpics.add({0, 5});
    p.battlepics.add({1, 6});
    p.facepics.add({2, 7});
}
inline void fill(SJSKSTAT& s)
{
    s.statc.set16(SJSKSTAT_C::LEVELA, 1);
    s.statc.set16(SJSKSTAT_C::LEVELC, -3);
    s.statc.setreal(SJSKSTAT_C::LEVELRATE, 1.25);
    s.statc.set16(SJSKSTAT_C::DOWNEFC, 4);
    s.main = SMAINSTATUS{10, 20};
    s.condtable.set(1, 100);
    s.elemtable.set(2, -50);
    s.elemtable2.set(3, 10000);
    s.conds.set(0, 2);
    SSKILLUSE u;
    u.skill = 7;
    u.priority1 = 2;
    u.flags = 0x81;
    u.turn2 = -1;
    u.pointkind = 1;
    u.pointbound2 = 500;
    u.level = 9;
    s.skilluse.add(u);
    // add stores a copy, so the local can be changed and added again: the two entries differ only
    // in skill, 7 and then -1.
    u.skill = -1;
    s.skilluse.add(u);
    s.skills = SINDEXCOMBI{4, 5};
    s.jbtflags.add({0, 0x100});
    s.eqtflags.add({1, 2});
    s.skillpairs.add({3, 8});
    fill(s.pictures);
    s.events1 = SINDEXCOMBI{1};
    s.events3 = SINDEXCOMBI{2, 3};
}
inline void fill(SBCHLOAD& b)
{
    fill(static_cast<SNMICEX&>(b));
    b.bchc.set64(SBCHLOAD_C::EXP, 123456789012LL);
    b.bchc.set64(SBCHLOAD_C::MONEY, 50);
    b.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, 5);
    b.drops.add({3, 1, 600});
    fill(b.stats);
}
inline void fill(SPCOND& p) { p.points = SCDPOINT{100, 0, 7}; p.conds.set(1, 3); }
inline void fill(SMEMVARIA& m)
{
    m.memc.set64(SMEMVARIA_C::EXP, 99999);
    m.memc.set16(SMEMVARIA_C::LEVEL, 12);
    m.memc.set16(SMEMVARIA_C::SKILL, -1);
    m.jobs.add({0, 2});
    m.equipment.add({1, 5});
    m.equipment.add({2, -1});
}
inline void fill(CMEMBER& m)
{
    fill(static_cast<SPCOND&>(m));
    fill(static_cast<SBCHLOAD&>(m));
    fill(static_cast<SMEMVARIA&>(m));
    m.membervalue1 = 3;
    m.membervalue2 = -4;
}
inline void fill(SKOUKA0& k)
{
    k.k0c.set16(SKOUKA0_C::KEY, 2);
    k.k0c.set32(SKOUKA0_C::AMOUNT1, -300);
    // The top bit is set, so the field is 0x8001 unsigned but -32767 when read as a signed 16-bit
    // value.
    k.k0c.set16(SKOUKA0_C::FLAGS, 0x8001);
    k.basic[0] = 1;
    // Index 5 is the last of the six basic values, so a loop that stops early loses it.
    k.basic[5] = -6;
    k.basicpoints = SCDPOINT{5};
    k.points1 = SCDPOINT{0, 9};
    k.condchanges.set(3, 1);
    k.elements.set(1, 150);
    k.points2 = SCDPOINT{-2};
    // The stat block is optional and owned by the effect. When present it is stored after a byte
    // of 1; when absent a single 0 byte stands in its place.
    k.doping.reset(new SJSKSTAT);
    fill(*k.doping);
    k.value1 = 4;
    k.args = SINT64VECTOR{12};
}
inline void fill(SKOUKA1& k)
{
    fill(static_cast<SKOUKA0&>(k));
    k.k1a = 11;
    k.k1b = -12;
    k.pairs.add({1, 2});
}
inline void fill(SSKILLINFO0& s)
{
    fill(static_cast<SKOUKA1&>(s));
    s.costitems.set(4, 2);
    fill(s.costs);
    s.sk0head.set16(0, 3);
    // Offset 20 is the last 32-bit slot of the 24-byte body. A block ignores writes that run past
    // its end, so a larger offset would set nothing.
    s.sk0body.set32(20, -1);
    s.skillpoints = SCDPOINT{0, 1};
    s.skillids = SINDEXCOMBI{8};
    fill(s.skillsets);
}
inline void fill(SSKILLINFO& s) { fill(static_cast<SNMICEX&>(s)); fill(s.skill); }
inline void fill(SPARTY& p)
{
    fill(static_cast<SNMICEX&>(p));
    // This is odd and above 2^53, so a trip through a double would turn it into 10000000000000000.
    p.partyc.set64(SPARTY_C::MONEY, 9999999999999999LL);
    p.partyc.set16(SPARTY_C::ENCOUNTER, 30);
    p.formation.add({1, 2, 3, -1, 0});
    p.formation.add({0, 0, 0, 0, -1});
    p.bag.set(1, 99);
}
inline void fill(SENEMYGROUP& g)
{
    fill(static_cast<SNMICEX&>(g));
    g.enemies.add({10, 20, 1, 2, 0, 5, 7, -1});
    // The seventh value is stored in one byte: 255 is the largest that fits, and a signed read
    // would return -1.
    g.enemies.add({-1, -2, 0, 0, 1, 0, 255, 3});
    fill(g.event1);
    // Kind 0 with index 0 is the lowest reference that still counts as set; a new one holds -1 in
    // both.
    g.event2.kind = 0;
    g.event2.index = 0;
}
inline void fill(SEFCLOAD& e)
{
    fill(static_cast<SNMICEX&>(e));
    e.efcc.set8(SEFCLOAD_C::KIND, 1);
    e.efcc.set16(SEFCLOAD_C::LENGTH, 40);
    e.efcc.set16(SEFCLOAD_C::SHAKE1, 2);
    e.subeffects.add({3, 0, 10, 0});
    e.subeffects.add({-1, 5, 20, 40});
}
inline void fill(SACTINFO& a) { fill(static_cast<SNMICEX&>(a)); a.ids = SINDEXCOMBI{1, 2}; }
inline void fill(SCDPINFO& c) { fill(static_cast<SNMICEX&>(c)); c.cdpc.set32(40, -1); }
inline void fill(SDOWNEFC& d) { fill(static_cast<SNMICEX&>(d)); d.downc.set16(38, 5); }
inline void fill(SDTPINFO& d) { fill(static_cast<SNMICEX&>(d)); d.dictslot = 40; }
inline void fill(SELEMINFO& e) { fill(static_cast<SNMICEX&>(e)); e.elemc.set8(0, 3); }
inline void fill(SSTATINFO& s) { fill(static_cast<SNMICEX&>(s)); s.statinfoc.setreal(8, -2.5); }
inline void fill(SJTYPE& j)
{
    fill(static_cast<SNMICEX&>(j));
    j.jtypec.set16(0, 0x101);
    j.second.names.add("second");
}
inline void fill(SJOBINFO& j) { fill(static_cast<SNMICEX&>(j)); fill(j.stats); j.ids = SINDEXCOMBI{9}; }
inline void fill(SITEMINFO& i)
{
    fill(static_cast<SNMICEX&>(i));
    i.itemc.set16(SITEMINFO_C::STACKLIMIT, 99);
    // Both owned parts are allocated so that their presence words are non-zero. The item test
    // later reads a plain item over this one and expects both to be gone.
    i.effect.reset(new SSKILLINFO0);
    fill(*i.effect);
    i.equip.reset(new SITEMEQUIP);
    fill(i.equip->jobsets);
    i.equip->slots = SINDEXCOMBI{0, 2};
    fill(i.equip->stats);
}
inline void fill(SPASSIVELIST& l)
{
    l.resize(2);
    l.entries[0].passc.set16(0, 4);
    l.entries[0].elements.set(1, 1);
    l.entries[0].recoil1.add({0, -1, 3600});
    l.entries[1].recoil2.add({1, 2, -5});
}
inline void fill(SCONDINFO& c)
{
    fill(static_cast<SNMICEX&>(c));
    c.condc.set32(68, 77);
    c.ida = SINDEXCOMBI{1};
    c.condtable.set(2, 3);
    fill(c.passives);
    c.t1.set(0, 1);
    c.t2.set(1, 2);
    c.t3.set(2, 3);
    c.idb = SINDEXCOMBI{4};
    c.statmult = SMAINSTATUS{100};
    c.pairs.add({5, 6});
    fill(c.event);
}
inline void fill(SJOBMIX& j)
{
    fill(static_cast<SJSKSTAT&>(j));
    j.mixvalue = 5;
    fill(j.sets1);
    // One set here against three in sets1, so exchanging the two arrays shows.
    j.sets2.atgrow(0)->add(1);
    fill(j.condition, 0x30);
}
inline void fill(CJOBMIXER& m) { m.entries.resize(2); fill(m.entries[1]); }
inline void fill(SDMGEQSET& s)
{
    s.setname("標準");
    // Four of the thirteen equations are filled, each from its own seed, so a value read into the
    // wrong role shows. The edge test also relies on antiattack[0] staying empty.
    fill(s.attack[0], 1);
    fill(s.attack[1], 2);
    fill(s.antipenetration[1], 3);
    fill(s.conddefence, 4);
}
inline void fill(SDMGEQSETARRAY& a) { a.sets.resize(2); fill(a.sets[0]); }
inline void fill(SUSTIME& u)
{
    u.flags = 3;
    u.name = "戦闘中";
    fill(u.condition, 0x40);
    u.message = "今は使えません";
}
inline void fill(SUSTIMEARRAY& a) { a.records.resize(2); fill(a.records[1]); }
inline void fill(CBTFLOAD& b)
{
    fill(static_cast<SNMICEX&>(b));
    b.btfc.set8(CBTFLOAD_C::MODE, 2);
    b.btfc.setreal(CBTFLOAD_C::REAL, 0.5);
    b.btfc.set16(CBTFLOAD_C::TILESPERROW, 8);
    b.picture = "image\\back.png";
    b.mapfile = "";
    b.tiles = SINDEXVECTOR{0, 1, 2};
    b.children = SINDEXCOMBI{4};
}
// Fills element 0 and leaves element 1 at its defaults. The inner fill is looked up among the
// overloads declared above this template, because argument-dependent lookup does not search this
// namespace for the record types. A new element overload must therefore be placed above it.
template <class T>
void fillarray(T& a)
{
    a.resize(2);
    fill(*a.at(0));
}
inline void fill(SITEMINFOARRAY& a) { fillarray(a); }
inline void fill(SCONDINFOARRAY& a) { fillarray(a); }
inline void fill(SSKILLINFOARRAY& a) { fillarray(a); }
inline void fill(SJTYPEARRAY& a) { fillarray(a); }
inline void fill(SDTPINFOARRAY& a) { fillarray(a); }

}  // namespace recordfill
