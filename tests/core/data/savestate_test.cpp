// The save file's byte form on its own: a state round trip, the block layout, refusals of
// damaged states and the header.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/readoverruns.h"
#include "core/base/report.h"
#include "core/data/savestate.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/tempfolder.h"

namespace {

SSAVESTATE sample()
{
    SSAVESTATE s;
    s.state.playtime = 4321;
    s.state.flags.set(2, 9);
    SBUFFER member;
    member.adddata(0xABCD, 2);
    s.members.push_back(member);
    s.charas.resize(2);
    s.charas[1].chara.x = 7;
    s.field.map = 3;
    s.field.playerkey = 1;
    s.scene.adddata(0x11223344, 4);
    s.style[0] = 5;
    s.map.gridfile = "a.dat";
    s.mapcharas.resize(1);
    s.cells.resize(3);
    s.cells[2].cell.blh = 2;
    s.grid = CMAP(3, 2, 2, 1);
    s.grid.setcell(2, 1, 1, 40);
    return s;
}

std::vector<uint8_t> bytes(const SBUFFER &b) { return std::vector<uint8_t>(b.data(), b.data() + b.len()); }

} // namespace

TEST(SaveState, RoundTripGivesTheSameBytes)
{
    SBUFFER first;
    sample().write(first);
    SSAVESTATE back;
    uint32_t cursor = 0;
    ASSERT_TRUE(back.read(first, cursor));
    EXPECT_EQ(cursor, first.len());
    EXPECT_EQ(back.state.playtime, 4321u);
    ASSERT_EQ(back.members.size(), 1u);
    EXPECT_EQ(back.members[0].len(), 2u);
    ASSERT_EQ(back.charas.size(), 2u);
    EXPECT_EQ(back.charas[1].chara.x, 7);
    EXPECT_EQ(back.field.map, 3);
    EXPECT_EQ(back.scene.len(), 4u);
    EXPECT_EQ(back.style[0], 5);
    EXPECT_STREQ(back.map.gridfile.c_str(), "a.dat");
    ASSERT_EQ(back.cells.size(), 3u);
    EXPECT_EQ(back.cells[2].cell.blh, 2);
    EXPECT_EQ(back.grid.getcell(2, 1, 1), 40);
    SBUFFER second;
    back.write(second);
    EXPECT_EQ(bytes(first), bytes(second));
    // The state ends with the grid header, its cells and the end mark.
    uint32_t n = first.len();
    EXPECT_EQ(std::vector<uint8_t>(first.data() + n - 4, first.data() + n), (std::vector<uint8_t>{0x15, 0xCD, 0x5B, 0x07}));
}

TEST(SaveState, EveryCutIsRefused)
{
    SBUFFER whole;
    sample().write(whole);
    REPORTCAPTURE reports;
    for (uint32_t cut = 0; cut < whole.len(); ++cut) {
        SBUFFER part;
        part.addbytes(whole.data(), cut);
        SSAVESTATE s;
        uint32_t cursor = 0;
        EXPECT_FALSE(s.read(part, cursor)) << cut;
    }
}

TEST(SaveState, GridLargerThanTheBlockIsRefused)
{
    SBUFFER whole;
    sample().write(whole);
    uint32_t gridat = whole.len() - 4 - 2 * 3 * 2 * 2 - 10;
    REPORTCAPTURE reports;
    for (int field : {2, 4}) { // width, height
        SBUFFER bad;
        bad.addbytes(whole.data(), whole.len());
        bad.data()[gridat + field] = 0x7F;
        SSAVESTATE s;
        uint32_t cursor = 0;
        EXPECT_FALSE(s.read(bad, cursor)) << field;
    }
    SBUFFER negative;
    negative.addbytes(whole.data(), whole.len());
    negative.data()[gridat + 3] = 0xFF; // width below 0
    SSAVESTATE s;
    uint32_t cursor = 0;
    EXPECT_FALSE(s.read(negative, cursor));
    ASSERT_FALSE(reports.reports.empty());
    EXPECT_EQ(reports.reports.back().text, "セーブデータが正常にロードされなかったようです。");
    EXPECT_EQ(reports.reports.back().caption, "警告");
}

// Whatever byte of a state is wrong, the damage is one warning: nothing inside the state's lists
// reports on its own, element by element.
TEST(SaveState, ADamagedStateIsOneWarning)
{
    SSAVESTATE rich = sample();
    rich.state.strings.add("one");
    rich.state.strings.add("two");
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k <= i; ++k)
            rich.state.idsets.atgrow(i)->add(int16_t(k));
    for (int i = 0; i < 3; ++i)
        rich.state.bags.at(i)->set(int16_t(i), 5);
    SBUFFER whole;
    rich.write(whole);
    for (uint32_t at = 0; at < whole.len(); ++at)
        for (uint8_t value : {0x7F, 0xFF}) {
            SBUFFER bad;
            bad.addbytes(whole.data(), whole.len());
            bad.data()[at] = value;
            REPORTCAPTURE reports;
            SSAVESTATE s;
            uint32_t cursor = 0;
            // A reader around the load (an event's run over its data file) is not given the
            // save's damage: the warning says it.
            READOVERRUNS outer;
            if (s.read(bad, cursor)) {
                EXPECT_TRUE(reports.reports.empty()) << at << " " << int(value);
                continue;
            }
            ASSERT_EQ(reports.reports.size(), 1u) << at << " " << int(value);
            EXPECT_EQ(reports.reports[0].text, "セーブデータが正常にロードされなかったようです。");
            EXPECT_FALSE(outer.damaged()) << at << " " << int(value);
        }
}

TEST(SaveState, FileLayoutAndHeader)
{
    TEMPFOLDER folder;
    SSAVEHEAD head;
    SSAVEHEAD::settext(head.location, "洞窟");
    head.level = 12;
    head.playtime = 99;
    head.savedat = 1700000000;
    ASSERT_TRUE(writesavefile("game05.dat", head, sample()));
    std::string file = folder.read("game05.dat");
    ASSERT_GT(file.size(), 72u);
    EXPECT_EQ(file.substr(0, 8), std::string("\x26\0\0\0\x40\0\0\0", 8));
    // The header is scrambled: byte i XOR i.
    EXPECT_EQ(uint8_t(file[8 + 50]), uint8_t(12 ^ 50));
    SSAVEHEAD back;
    EXPECT_EQ(back.readfile("game05.dat"), 1);
    EXPECT_STREQ(back.location, "洞窟");
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.savedat, 1700000000);
    SSAVESTATE s;
    EXPECT_EQ(readsavefile("game05.dat", s), 1);
    EXPECT_EQ(s.field.map, 3);
    EXPECT_EQ(readsavefile("nothing.dat", s), 0);
}

// A named pipe at a save's name is a file that cannot be opened: the slot shows nothing and a
// load starts a new game, at once.
TEST(SaveState, APipeIsNotOpened)
{
    TEMPFOLDER folder;
    ASSERT_TRUE(makehostilefile("game00.dat", HOSTILEFILE::PIPE));
    EXPECT_EQ(tryhostilefile([] {
                  SSAVEHEAD head;
                  SSAVESTATE state;
                  return head.readfile("game00.dat") != 0 || readsavefile("game00.dat", state) != 0;
              }),
              0);
}

// Every fixed-size part of the file, byte by byte as a reader of the file finds it: the header
// (unscrambled from the file), the game-state head at the front of the state, the field's own
// values and the grid header near the end.
TEST(SaveState, FixedPartsPutEachFieldAtItsOffset)
{
    TEMPFOLDER folder;
    SSAVEHEAD head;
    SSAVEHEAD::settext(head.location, "AB");
    SSAVEHEAD::settext(head.leader, "CD");
    head.level = 0x1234;
    head.playtime = 0x89ABCDEF;
    head.savedat = 0x0102030405060708;
    SSAVESTATE state = sample();
    state.state.playtime = 0x11223344;
    state.state.party = 0x5566;
    state.grid.originx = 1;
    state.grid.originy = 2;
    ASSERT_TRUE(writesavefile("game06.dat", head, state));
    std::string file = folder.read("game06.dat");
    ASSERT_GT(file.size(), 8u + 64u + 4u + 8u);
    auto unscrambled = [&file](size_t blockstart, size_t i) { return uint8_t(uint8_t(file[blockstart + i]) ^ (i & 0xFF)); };

    struct CASE {
        size_t at;
        uint8_t byte;
    };
    const CASE header[] = {
        {0, 'A'},   {1, 'B'},   {2, 0},     {24, 0},    {25, 'C'},  {26, 'D'},  {27, 0},    {49, 0},
        {50, 0x34}, {51, 0x12}, {52, 0xEF}, {53, 0xCD}, {54, 0xAB}, {55, 0x89}, {56, 0x08}, {57, 0x07},
        {58, 0x06}, {59, 0x05}, {60, 0x04}, {61, 0x03}, {62, 0x02}, {63, 0x01},
    };
    for (const auto &c : header)
        EXPECT_EQ(unscrambled(8, c.at), c.byte) << "header byte " << c.at;

    const size_t stateat = 8 + 64 + 4;
    const CASE gamehead[] = {{0, 0x44}, {1, 0x33}, {2, 0x22}, {3, 0x11}, {4, 0x66}, {5, 0x55}, {6, 0}, {7, 0}};
    for (const auto &c : gamehead)
        EXPECT_EQ(unscrambled(stateat, c.at), c.byte) << "game-state byte " << c.at;

    // 3 x 2 cells on 2 layers, then the end mark.
    const size_t statelen = file.size() - stateat;
    const size_t gridat = statelen - 4 - 2 * 3 * 2 * 2 - 10;
    const CASE gridhead[] = {{0, 2}, {1, 2}, {2, 3}, {3, 0}, {4, 2}, {5, 0}, {6, 1}, {7, 0}, {8, 2}, {9, 0}};
    for (const auto &c : gridhead)
        EXPECT_EQ(unscrambled(stateat, gridat + c.at), c.byte) << "grid header byte " << c.at;

    SSAVEFIELD field;
    field.map = 0x0102;
    field.playerkey = 0x0304;
    field.camerakey = 0x0506;
    field.balloon = 0x0708;
    field.music = 0x090A;
    field.volume = 0x0D0E0F10;
    uint8_t raw[SSAVEFIELD::SIZE];
    std::memset(raw, 0xEE, sizeof raw);
    field.toraw(raw);
    const uint8_t expected[SSAVEFIELD::SIZE] = {0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07,
                                                0x0A, 0x09, 0,    0,    0x10, 0x0F, 0x0E, 0x0D};
    for (size_t i = 0; i < SSAVEFIELD::SIZE; ++i)
        EXPECT_EQ(raw[i], expected[i]) << "field byte " << i;
}
