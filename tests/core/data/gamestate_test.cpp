/*
 * Checks the saved form of SEVVARIA and the id sets that gamestate keeps for data types. A call
 * names a type, gamedb.datatypes gives that type's dictslot, and the slot picks the entry of
 * gamestate.idsets to read or change. Both objects are global, so the fixture empties them before
 * and after each test. Tests of the id sets call slots first to say where each type keeps its set.
 */
#include "core/data/gamestate.h"

#include "core/data/gamedb.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> bytesof(const SBUFFER &b)
{
    return b.len() ? std::vector<uint8_t>(b.data(), b.data() + b.len()) : std::vector<uint8_t>();
}

// A database whose data types keep dictionary sets at the given slots (-1 none).
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamedb.clear();
        gamestate.reset();
    }
    void TearDown() override
    {
        gamedb.clear();
        gamestate.reset();
    }
    // The position in the list is the data type: slots({-1, 0, 2}) gives type 0 no set, type 1 set
    // 0 and type 2 set 2.
    void slots(std::initializer_list<int> s)
    {
        int i = 0;
        for (int slot : s)
            gamedb.datatypes.atgrow(i++)->dictslot = (int16_t)slot;
    }
};

TEST_F(GameStateTest, SaveFormRoundTrips)
{
    SEVVARIA s;
    s.playtime = 123456;
    s.party = -1;
    s.flags.set(0, 7);
    s.flags.set(4, -2);
    s.strings.add("name");
    s.strings.add("");
    s.idsets.atgrow(2)->add(9);
    s.globalids = {3, 1};
    s.bags.at(1)->set(5, 6);
    s.items.set(10, 99);

    SBUFFER b;
    s.write(b);
    // 123456 is 0x0001E240, hence 40 E2 01 00 with the low byte first; party -1 is FF FF.
    std::vector<uint8_t> v = bytesof(b);
    // The head: play time, party, two spare bytes.
    EXPECT_EQ(std::vector<uint8_t>(v.begin(), v.begin() + 8),
              (std::vector<uint8_t>{0x40, 0xE2, 0x01, 0x00, 0xFF, 0xFF, 0, 0}));

    SEVVARIA back;
    // This item must be gone after read, which has to replace the old contents, not add to them.
    back.items.set(1, 1);
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    EXPECT_EQ(back.playtime, 123456u);
    EXPECT_EQ(back.party, -1);
    EXPECT_TRUE(back.flags == s.flags);
    EXPECT_EQ(back.strings.count(), 2);
    EXPECT_EQ(back.strings.getat(0), "name");
    EXPECT_EQ(back.idsets.count(), 3);
    EXPECT_TRUE(back.globalids == s.globalids);
    EXPECT_EQ(back.bags.count(), 2);
    EXPECT_TRUE(back.items == s.items);

    SBUFFER again;
    back.write(again);
    EXPECT_EQ(bytesof(again), v);
}

TEST_F(GameStateTest, NewStateIsEmpty)
{
    SBUFFER b;
    SEVVARIA().write(b);
    // 8-byte head and six empty containers.
    EXPECT_EQ(bytesof(b), std::vector<uint8_t>(8 + 6 * 2, 0));
}

TEST_F(GameStateTest, AddzukKeepsOneOccurrence)
{
    slots({-1, 0, 2});
    ASSERT_NE(gamestate.addzuk(2, 7), nullptr);
    gamestate.addzuk(2, 7);
    gamestate.addzuk(2, 3);
    EXPECT_EQ(gamestate.idsets.at(2)->ids(), (std::vector<int16_t>{7, 3}));
    EXPECT_TRUE(gamestate.inzuk(2, 3));
    EXPECT_FALSE(gamestate.inzuk(2, 4));
}

TEST_F(GameStateTest, FarSlotGrowsTheIdSetsOnlyWhenAdding)
{
    slots({40});
    for (int i = 0; i < 3; ++i)
        gamestate.idsets.atgrow(i)->add((int16_t)(i + 100));
    // Asking for an id or removing one must not create set 40; addzuk then grows the list from 3
    // to 41 entries.
    EXPECT_FALSE(gamestate.inzuk(0, 5));
    EXPECT_EQ(gamestate.idsets.count(), 3);
    gamestate.subzuk(0, 5);
    EXPECT_EQ(gamestate.idsets.count(), 3);

    gamestate.addzuk(0, 5);
    ASSERT_EQ(gamestate.idsets.count(), 41);
    for (int i = 3; i < 40; ++i)
        EXPECT_EQ(gamestate.idsets.at(i)->count(), 0) << i;
    EXPECT_EQ(gamestate.idsets.at(40)->ids(), (std::vector<int16_t>{5}));
    EXPECT_EQ(gamestate.idsets.at(1)->ids(), (std::vector<int16_t>{101}));
}

// The set is assigned directly, since addzuk would not store the second 4.
TEST_F(GameStateTest, SubzukRemovesTheFirstOccurrence)
{
    slots({0});
    *gamestate.idsets.atgrow(0) = SINDEXCOMBI{4, 6, 4};
    gamestate.subzuk(0, 4);
    EXPECT_EQ(gamestate.idsets.at(0)->ids(), (std::vector<int16_t>{6, 4}));
    gamestate.subzuk(0, 9);
    EXPECT_EQ(gamestate.idsets.at(0)->count(), 2);
}

TEST_F(GameStateTest, AddzuksetAddsWhatIsMissingInOrder)
{
    slots({1});
    gamestate.addzuk(0, 2);
    // 5 is appended, 2 is already there, 1 is appended, and the second 5 is by then present too.
    gamestate.addzukset(0, SINDEXCOMBI{5, 2, 1, 5});
    EXPECT_EQ(gamestate.idsets.at(1)->ids(), (std::vector<int16_t>{2, 5, 1}));
}

TEST_F(GameStateTest, TypesWithoutASet)
{
    slots({-1, 0});
    struct Case { int type; };
    // Type 0 has slot -1, while -1, 2 and 99 lie outside the two types defined. None of the calls
    // may create a set.
    for (int type : {-1, 0, 2, 99}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(gamestate.zukset(type), nullptr);
        EXPECT_EQ(gamestate.addzuk(type, 1), nullptr);
        EXPECT_FALSE(gamestate.inzuk(type, 1));
        gamestate.subzuk(type, 1);
        gamestate.addzukset(type, SINDEXCOMBI{1});
    }
    EXPECT_EQ(gamestate.idsets.count(), 0);
}

TEST_F(GameStateTest, GetsysmsgRecordsEveryNumberGiven)
{
    // Type 1 records its numbers in set 3. A lookup that returns null still adds its number, in
    // the order asked.
    slots({-1, 3});
    gamedb.sysmsgs.resize(2);
    gamedb.sysmsgs.at(1)->names.add("ok");
    EXPECT_EQ(getsysmsg(-1), nullptr);
    EXPECT_EQ(getsysmsg(2), nullptr);
    SNMICEX *m = getsysmsg(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->names.getat(0), "ok");
    getsysmsg(1);
    // Messages that do not exist are recorded too; each number once.
    EXPECT_EQ(gamestate.idsets.at(3)->ids(), (std::vector<int16_t>{-1, 2, 1}));
}

TEST_F(GameStateTest, FirststrMakesStringZero)
{
    EXPECT_EQ(gamestate.strings.count(), 0);
    SSTR *s = gamestate.firststr();
    ASSERT_NE(s, nullptr);
    *s = "typed";
    EXPECT_EQ(gamestate.strings.count(), 1);
    // A second call returns the same string, so the text written through the first pointer is
    // still there.
    EXPECT_EQ(gamestate.firststr()->c_str(), std::string("typed"));
}

} // namespace
