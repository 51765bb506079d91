// Behaviour of the record classes beyond their bytes: defaults, copies, the readers' checks
// against the loaded data and the presence of optional parts.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/datafile.h"
#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/recordlimits.h"
#include "tests/support/goldbytes.h"
#include "tests/core/data/recordfill.h"

namespace {

// Runs records through their write and read methods and checks the results against other records,
// known values or the loaded limits. writeof serialises into a new buffer, and readfrom reads such
// a buffer back and checks that it was used up exactly. Several tests read into a record that
// already has content, which shows that reading replaces old values instead of adding to them.
// Tests that change the shared limits or data file path put them back.
template <class T>
SBUFFER writeof(const T& r)
{
    SBUFFER b;
    r.write(b);
    return b;
}

template <class T>
void readfrom(T& r, const SBUFFER& b)
{
    uint32_t cursor = 0;
    r.read(b, cursor);
    // A reader that skips a field or takes one too many fails here, even if the values compared
    // afterwards look right.
    EXPECT_EQ(cursor, b.len());
}

TEST(NamedRecord, CopiesWithConstructorNotWithCopy)
{
    SNMICEX a;
    recordfill::fill(a);
    SNMICEX b(a);
    EXPECT_EQ(bytesof(writeof(b)), bytesof(writeof(a)));
    *b.names.at(0) = "other";
    // The new name went into b's own string; shared storage would have changed a too.
    EXPECT_TRUE(a.names.getat(0) == "名前");
    SNMICEX c;
    c.copy(a);  // the inherited copy does nothing
    EXPECT_EQ(c.names.count(), 0);
    c.assign(a);
    EXPECT_EQ(bytesof(writeof(c)), bytesof(writeof(a)));
    EXPECT_TRUE(a.getname() == "名前");
}

TEST(EventReference, IsSet)
{
    EXPECT_FALSE(SEVREF(0, -1).isset());
    EXPECT_FALSE(SEVREF(-1, 2).isset());
    EXPECT_TRUE(SEVREF(0, 0).isset());
}

TEST(EquationList, ReadCountZeroAndFind)
{
    SEQLIST l;
    recordfill::fill(l);
    EXPECT_EQ(l.find(3), &l.entries[0]);
    EXPECT_EQ(l.find(7), nullptr);
    // Two zero bytes are a complete stored list with count 0, so the two filled entries must go.
    SBUFFER b = bufferof({0, 0});
    readfrom(l, b);
    EXPECT_EQ(l.count(), 0);
}

TEST(BattleParams, ResetKeepsConditionsAndFlags)
{
    SBTLPARAM p;
    recordfill::fill(p);
    // The filler left group 4, back layers {1, 2} and no front layers, so each -5 below comes from
    // the reset, while 6 and 8 are the filler's own values.
    p.reset();
    EXPECT_EQ(p.block.get16(SBTLPARAM_C::GROUP), -5);
    EXPECT_EQ(p.backlayers.ids(), (std::vector<int16_t>{-5}));
    EXPECT_EQ(p.frontlayers.ids(), (std::vector<int16_t>{-5}));
    EXPECT_EQ(p.condlist.ids(), (std::vector<int16_t>{6}));
    EXPECT_EQ(p.battleflags.get(1), 8);
}

TEST(BattleParams, CommandParameterDefaults)
{
    uint8_t block[16];
    // The 0xAA pattern reveals bytes the reset leaves alone: offsets 3 and 11 still hold it
    // afterwards.
    std::memset(block, 0xAA, sizeof block);
    resetcmdparams(block);
    const BYTES expected{0xFF, 0x00, 0x00, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF,
                         0xFF, 0xFF, 0xFF, 0xAA, 0x00, 0x00, 0xFF, 0xFF};
    EXPECT_EQ(BYTES(block, block + 16), expected);
}

TEST(StatBlock, SkillUseListTakesStoredCountAndIdSet)
{
    SJSKSTAT two, three;
    SSKILLUSE u;
    for (int16_t id : {4, -1, 4, 2}) {
        u.skill = id;
        three.skilluse.add(u);
    }
    // From 4, -1, 4, 2 the set drops the -1 and the repeated 4 and keeps the order of first
    // appearance.
    EXPECT_EQ(three.skilluse.idset().ids(), (std::vector<int16_t>{4, 2}));
    two.skilluse.add(u);
    two.skilluse.add(u);
    // three holds four entries and the stored list two, so a reader that appended would end with
    // six.
    readfrom(three, writeof(two));
    EXPECT_EQ(three.skilluse.count(), 2);
    three.clear();
    EXPECT_EQ(bytesof(writeof(three)), bytesof(writeof(SJSKSTAT())));
}

TEST(Effect, PresenceByteAndDeepCopy)
{
    SKOUKA0 with;
    recordfill::fill(with);
    SKOUKA0 copy(with);
    ASSERT_TRUE(copy.doping);
    EXPECT_NE(copy.doping.get(), with.doping.get());
    copy.doping->main.set(0, 77);
    EXPECT_EQ(with.doping->main.get(0), 10);

    // The stored presence byte is 0, so the reader must drop the stat block that with still owns.
    readfrom(with, writeof(SKOUKA0()));
    EXPECT_FALSE(with.doping);
}

TEST(Party, EmptyFormationReadsAsOneSlot)
{
    SPARTY p;
    readfrom(p, writeof(SPARTY()));
    ASSERT_EQ(p.formation.count(), 1);
    EXPECT_EQ(p.formation[0], (SFORMSLOT{0, 0, 0, 0, 0}));
    EXPECT_EQ(p.partyc.get16(SPARTY_C::MAP), -1);
}

TEST(Party, ResetLeader)
{
    SPARTY p;
    p.formation.add({0, 0, 0, 0, -1});
    p.formation.add({0, 0, 0, 0, 4});
    // The leader becomes the index of the first slot with a member: slot 0 holds -1 and slot 1
    // holds 4, giving 1. With no member left it falls back to 0.
    p.resetleader();
    EXPECT_EQ(p.partyc.get16(SPARTY_C::LEADER), 1);
    p.formation[1].member = -1;
    p.resetleader();
    EXPECT_EQ(p.partyc.get16(SPARTY_C::LEADER), 0);
}

// recordlimits() hands out shared state, so each test saves it first and restores it afterwards;
// otherwise lowered limits would reach later tests.
class MemberLimits : public ::testing::Test {
protected:
    void SetUp() override { saved = recordlimits(); }
    void TearDown() override { recordlimits() = saved; }
    SRECORDLIMITS saved;
};

TEST_F(MemberLimits, IdsTheDataNoLongerHasBecomeNone)
{
    CMEMBER m;
    m.jobs.add({0, 2});
    m.jobs.add({3, 1});
    m.equipment.add({1, 9});
    m.equipment.add({-1, -1});
    m.conds.set(1, 3);
    m.conds.set(5, 1);
    // Written before the limits drop, so the buffer still holds the larger ids and the reader has
    // to do the checking.
    SBUFFER b = writeof(m);
    recordlimits() = SRECORDLIMITS{3, 2, 2, 2, 5};  // conds, job types, jobs, eq types, items
    CMEMBER r;
    readfrom(r, b);
    // An id must be below its limit. Job 2 of 2 becomes -1 while its type 0 stays; each half of a
    // pair is checked separately. An unknown condition is removed altogether, hence the count of 1
    // below.
    EXPECT_EQ(r.jobs[0], (SSRCIND{0, -1}));
    EXPECT_EQ(r.jobs[1], (SSRCIND{-1, 1}));
    EXPECT_EQ(r.equipment[0], (SSRCIND{1, -1}));
    EXPECT_EQ(r.equipment[1], (SSRCIND{-1, -1}));
    EXPECT_EQ(r.conds.get(1), 3);
    EXPECT_EQ(r.conds.indexof(5), -1);
    EXPECT_EQ(r.conds.count(), 1);
}

TEST(Member, ConstructionDefaults)
{
    CMEMBER m;
    EXPECT_EQ(m.owner, &m);
    EXPECT_EQ(m.ismember, 1);
    EXPECT_EQ(CBCHARA().ismember, 0);
    EXPECT_EQ(CBCHARA().owner, nullptr);
    // A bare stat block starts with speed -1; the battler's constructor state has 1.
    EXPECT_EQ(m.stats.pictures.walkspeed, 1);
    EXPECT_EQ(m.bchc.get16(SBCHLOAD_C::PATTERNVALUE), 75);
    EXPECT_EQ(m.bchc.getu8(SBCHLOAD_C::PATTERNVALUE2), 3);
}

TEST(Item, PresenceWords)
{
    SITEMINFO plain;
    SBUFFER b = writeof(plain);
    // 9 bytes of empty named record, then a 16-byte block and two 4-byte presence words.
    EXPECT_EQ(b.len(), 9u + 24u);
    SITEMINFO full;
    recordfill::fill(full);
    readfrom(full, b);
    EXPECT_FALSE(full.effect);
    EXPECT_FALSE(full.equip);

    // Any non-zero presence word announces its part.
    GOLD w;
    w.emptynamed().zeros(16).i32(0x12345678).i32(0);
    SBUFFER effect = writeof(SSKILLINFO0());
    BYTES e = bytesof(effect);
    w.raw(e);
    SITEMINFO r;
    readfrom(r, bufferof(w.list()));
    EXPECT_TRUE(r.effect);
    EXPECT_FALSE(r.equip);
}

TEST(DamageEquationSet, RolesSurviveAndNameIsCut)
{
    SDMGEQSET s;
    recordfill::fill(s);
    s.setname("0123456789012345678901234567");  // 28 bytes
    EXPECT_STREQ(s.name, "012345678901234567890123");
    SBUFFER b;
    b.addstring("abcdefghijklmnopqrstuvwxyz0");
    BYTES rest = bytesof(writeof(s));
    // Removes the 24 name characters and their terminator, leaving the equations to follow the
    // 27-character name. The reader must consume that whole name yet keep only 24 characters, or
    // the equations would be read from the wrong place.
    rest.erase(rest.begin(), rest.begin() + 25);
    b.addbytes(rest.data(), uint32_t(rest.size()));
    SDMGEQSET r;
    readfrom(r, b);
    EXPECT_STREQ(r.name, "abcdefghijklmnopqrstuvwx");
    EXPECT_TRUE(r.attack[1] == s.attack[1]);
    EXPECT_TRUE(r.antipenetration[1] == s.antipenetration[1]);
    EXPECT_TRUE(r.conddefence == s.conddefence);
    EXPECT_EQ(r.antiattack[0].len(), 0u);
}

TEST(Enemy, LoadByIdWithoutDataFileReports)
{
    REPORTCAPTURE capture;
    std::string saved = getdatafilepath();
    setdatafilepath("no/such/b_info.dat");
    SBCHLOAD e(3);
    // The path is shared, so it is restored as soon as the constructor has tried to load.
    setdatafilepath(saved.c_str());
    EXPECT_EQ(bytesof(writeof(e)), bytesof(writeof(SBCHLOAD())));
    EXPECT_FALSE(capture.reports.empty());
}

TEST(SaturatingTable, RandomKeyDrawsOnlyPositiveValues)
{
    SSRCSHORTARRAY none{{1, 0}, {2, -5}};
    EXPECT_EQ(none.randomkey(), -1);
    setrandseed(7);
    // Only 2 and 6 count, a total of 8, so about 100 of the 400 draws give key 3 and 300 give key
    // 4.
    SSRCSHORTARRAY t{{1, 0}, {2, -5}, {3, 2}, {4, 6}};
    int seen3 = 0, seen4 = 0;
    for (int i = 0; i < 400; i++) {
        int16_t k = t.randomkey();
        ASSERT_TRUE(k == 3 || k == 4);
        (k == 3 ? seen3 : seen4)++;
    }
    EXPECT_GT(seen4, seen3);
    EXPECT_GT(seen3, 0);
}

// With two slots of value 1 the draw modulo 2 is the lowest bit of a 31-bit number, that is of
// the third of its three draws: 0 takes the first slot, 1 the second. From seed 1 the draws are
// 41 18467 6334, 26500 19169 15724, 11478 29358 26962, 24464 5705 28145, 23281 16827 9961,
// 491 2995 11942.
TEST(SaturatingTable, RandomKeyTakesTheSlotWhoseRunningSumPassesTheDraw)
{
    const std::vector<int16_t> expected = {1, 1, 1, 2, 2, 1};
    // The second table adds slots of 0 and -2, which must be skipped: summing the -2 would bring
    // the total to 0.
    for (const SSRCSHORTARRAY &t : {SSRCSHORTARRAY{{1, 1}, {2, 1}}, SSRCSHORTARRAY{{5, 0}, {1, 1}, {6, -2}, {2, 1}}}) {
        // Seeding again for each table gives both the same draws, so one expected list serves
        // both.
        setrandseed(1);
        std::vector<int16_t> keys;
        for (size_t i = 0; i < expected.size(); i++)
            keys.push_back(t.randomkey());
        EXPECT_EQ(keys, expected);
    }
}

}  // namespace
