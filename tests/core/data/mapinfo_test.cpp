/*
 * Checks the stored form of a map record, its cells and its field characters, byte by byte and by
 * round trip. Expected images are built by hand in a zeroed byte block and compared with what the
 * raw and write functions produce. One filled sample map feeds the tests for the round trip, for
 * repeated reading and for cut input. Reading moves a cursor that the caller owns, so it has to be
 * set back to 0 before another buffer is read.
 */
#include "core/data/mapinfo.h"

#include "core/base/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// An empty buffer gives an empty vector without its data pointer being used.
std::vector<uint8_t> bytesof(const SBUFFER &b)
{
    return b.len() ? std::vector<uint8_t>(b.data(), b.data() + b.len()) : std::vector<uint8_t>();
}

std::vector<uint8_t> rawof(const CFLDMAPINFO_C &c)
{
    std::vector<uint8_t> v(CFLDMAPINFO_C::size);
    c.toraw(v.data());
    return v;
}

// An expected image: it starts as zeros, so bytes no test sets, such as the gaps between fields,
// are expected to be zero. Numbers are stored low byte first, and i32 is two i16 halves, so -2
// becomes FE FF FF FF. Offsets are not checked against the size.
struct BYTES {
    std::vector<uint8_t> v;
    explicit BYTES(size_t n) : v(n, 0) {}
    void i8(size_t o, int x) { v[o] = (uint8_t)x; }
    void i16(size_t o, int x) { v[o] = (uint8_t)x; v[o + 1] = (uint8_t)(x >> 8); }
    void i32(size_t o, int x) { i16(o, x); i16(o + 2, x >> 16); }
};

TEST(MapSettings, DefaultsInsideAMapAndStandingAlone)
{
    // Four entries of 8 bytes open the block, each with a 16-bit -2 at its start and a 32-bit 2 at
    // +4.
    BYTES inmap(116);
    for (size_t o : {0, 8, 16, 24})
        inmap.i16(o, -2);
    for (size_t o : {4, 12, 20, 28})
        inmap.i32(o, 2);
    // Inside a map, the group at 32 is filled with -2 (254 is its low byte) and the group at 48
    // with -3 (253), so the two differ. Settings standing alone have -1 in both.
    inmap.i16(32, 254);
    inmap.i32(36, -2);
    inmap.i16(40, -2);
    inmap.i8(42, 254);
    inmap.i16(46, -2);
    inmap.i16(48, 253);
    inmap.i32(52, -3);
    inmap.i16(56, -3);
    inmap.i8(58, 253);
    inmap.i16(62, -3);
    // This is holcircleradius: -1 inside a map, but 0 in settings standing alone, where the image
    // leaves it unset.
    inmap.i16(80, -1);
    CFLDMAPINFO map;
    EXPECT_EQ(rawof(map.settings), inmap.v);

    BYTES alone(116);
    for (size_t o : {0, 8, 16, 24})
        alone.i16(o, -2);
    for (size_t o : {4, 12, 20, 28})
        alone.i32(o, 2);
    for (size_t g : {32, 48}) {
        alone.i16(g, 255);
        alone.i32(g + 4, -1);
        alone.i16(g + 8, -1);
        alone.i8(g + 10, 255);
        alone.i16(g + 14, -1);
    }
    EXPECT_EQ(rawof(CFLDMAPINFO_C()), alone.v);
}

TEST(MapSettings, FieldsAtTheirOffsets)
{
    CFLDMAPINFO_C c;
    c.music[3].music = 7;
    // Two different bytes show the order: 0x22 is expected at 64 and 0x11 at 65.
    c.mainfadedepth = 0x1122;
    c.mainfadecolour = 0x00334455;
    c.btlmainfadedepth = 3;
    c.btlmainfadecolour = 4;
    c.holcircleradius = 5;
    c.holcirclecolour = 6;
    c.scrollbend[3] = -7;
    c.displayout[2] = 8;
    c.picturecolour = 9;
    c.picturenumber = 10;
    std::vector<uint8_t> v = rawof(c);
    EXPECT_EQ(v[24], 7);
    EXPECT_EQ(v[64], 0x22);
    EXPECT_EQ(v[65], 0x11);
    EXPECT_EQ(v[68], 0x55);
    EXPECT_EQ(v[72], 3);
    EXPECT_EQ(v[76], 4);
    EXPECT_EQ(v[80], 5);
    EXPECT_EQ(v[84], 6);
    // The low byte of -7. The other bytes of most fields are covered only by the comparison after
    // fromraw.
    EXPECT_EQ(v[100], 0xF9);
    EXPECT_EQ(v[106], 8);
    EXPECT_EQ(v[108], 9);
    EXPECT_EQ(v[112], 10);
    CFLDMAPINFO_C back;
    back.fromraw(v.data());
    EXPECT_TRUE(back == c);
}

// Gives nearly every list and reference some content, so that a part skipped or read out of order
// changes the result of a round trip.
CFLDMAPINFO samplemap()
{
    CFLDMAPINFO m;
    m.names.add("Village");
    m.icon = 4;
    m.text = "a quiet place";
    m.settings.mainfadedepth = 100;
    m.initevent = SEVREF(1, 0);
    m.keyevents[6] = SEVREF(0, 9);
    m.keyevents[6].args.set(1, -5);
    m.edgeevents[3] = SEVREF(1, 2);
    m.gridfile = "village.map";
    m.picturefile = "chips.png";
    m.backlayers = {1, 2};
    m.frontlayers = {3};
    m.flags.set(0, 0x21);
    // Word 1 stays zero between two used words. It has to survive storing, since only zero words
    // at the end may be dropped.
    m.flags.set(2, 9);
    m.damageconds = {5};
    m.edges = {-1, -2, -3, 0, 7};

    SMAPCELL cell;
    cell.pos.flags = POSFLAG_TK | POSFLAG_OV;
    cell.pos.height = -2;
    cell.regions = {1};
    cell.event = SEVREF(1, 3);
    cell.cell.encount = 30;
    cell.cell.bdtype = 2;
    cell.cell.blh = 1;
    cell.pictures = {2, 3};
    cell.conds = {4};
    cell.enemygroups.set(6, 10);
    cell.groupref = {1};
    cell.bdmodes = {2};
    cell.battlefields = {7};
    cell.battlefieldref = {8};
    // A default cell stands before the filled one, so the filled cell reads back correctly only if
    // the default one was consumed to its exact length.
    m.cells.cells.push_back(SMAPCELL());
    m.cells.cells.push_back(cell);

    CFCHARA ch;
    ch.chara.x = 5;
    ch.chara.y = 6;
    ch.chara.dir = 12;
    ch.chara.id = 3;
    ch.chara.flags = CHARAFLAG_AH | CHARAFLAG_NOMVZ;
    ch.chara.music.music = 2;
    ch.moveregions = {1, 2};
    ch.pictures.walkspeed = 4;
    ch.event = SEVREF(1, 1);
    m.charas.charas.push_back(ch);

    SBUFFER code;
    code.adddata(0x1234, 2);
    m.events.add(code);
    // An event without code still counts as an event, and the round trip has to keep it as the
    // second of two.
    m.events.add(SBUFFER());
    return m;
}

// Equal bytes alone would not show a field that both write and read leave out, so several fields
// are also compared directly with the sample.
TEST(MapInfo, WrittenReadAndWrittenAgainGivesTheSameBytes)
{
    CFLDMAPINFO m = samplemap();
    SBUFFER first;
    m.write(first);

    CFLDMAPINFO back;
    uint32_t cursor = 0;
    back.read(first, cursor);
    // The reader must stop exactly at the end, or a record stored behind this one would start at
    // the wrong place.
    EXPECT_EQ(cursor, first.len());
    EXPECT_EQ(back.names.getat(0), "Village");
    EXPECT_EQ(back.settings.mainfadedepth, 100);
    EXPECT_EQ(back.keyevents[6].args.get(1), -5);
    EXPECT_EQ(back.edgeevents[3].index, 2);
    EXPECT_EQ(back.gridfile, "village.map");
    EXPECT_EQ(back.edges.ids(), (std::vector<int16_t>{-1, -2, -3, 0, 7}));
    ASSERT_EQ(back.cells.count(), 2);
    EXPECT_TRUE(back.cells.cells[1] == m.cells.cells[1]);
    ASSERT_EQ(back.charas.count(), 1);
    EXPECT_TRUE(back.charas.charas[0] == m.charas.charas[0]);
    ASSERT_EQ(back.events.count(), 2);
    EXPECT_TRUE(back.events == m.events);

    SBUFFER second;
    back.write(second);
    EXPECT_EQ(bytesof(second), bytesof(first));
}

TEST(MapInfo, EmptyListsWriteThreeZeroCounts)
{
    CFLDMAPINFO m;
    SBUFFER head, whole;
    m.writehead(head);
    m.write(whole);
    // What follows the head is cut out by its length: three 16-bit counts, for the cells, the
    // characters and the events.
    std::vector<uint8_t> tail(whole.data() + head.len(), whole.data() + whole.len());
    EXPECT_EQ(tail, std::vector<uint8_t>(6, 0));
}

TEST(MapInfo, HeadOrderAndNineteenEvents)
{
    CFLDMAPINFO m;
    // Setting word 1 makes the table two words long, 0 and 5, stored as a 2-byte count and 8
    // bytes.
    m.flags.set(1, 5);
    SBUFFER b;
    m.writehead(b);
    // Named part (9 bytes), 116, two empty texts, two empty lists, flags (2 words),
    // an empty list, an empty edge list, then 19 x (4 + 2) event bytes.
    size_t want = 9 + 116 + 1 + 1 + 2 + 2 + (2 + 8) + 2 + 2 + 19 * 6;
    // The sum is 259 bytes, 114 of them for the events.
    EXPECT_EQ(b.len(), want);
    // The last event reference is an edge event: FF FF FF FF 00 00.
    std::vector<uint8_t> v = bytesof(b);
    std::vector<uint8_t> last(v.end() - 6, v.end());
    EXPECT_EQ(last, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    for (int i = 0; i < CFLDMAPINFO::eventcount; ++i)
        ASSERT_NE(m.eventref(i), nullptr);
    // The index follows a fixed order: 5 is flstevent, the key events end at 12 with keyevents[6],
    // and the edge events end at 18. An index outside 0 to 18 gives null.
    EXPECT_EQ(m.eventref(0), &m.initevent);
    EXPECT_EQ(m.eventref(5), &m.flstevent);
    EXPECT_EQ(m.eventref(12), &m.keyevents[6]);
    EXPECT_EQ(m.eventref(13), &m.loadevent);
    EXPECT_EQ(m.eventref(14), &m.frameevent);
    EXPECT_EQ(m.eventref(18), &m.edgeevents[3]);
    EXPECT_EQ(m.eventref(19), nullptr);
    EXPECT_EQ(m.eventref(-1), nullptr);
}

TEST(MapInfo, FlagsDropTrailingZeroWordsWhenWritten)
{
    CFLDMAPINFO m;
    m.flags.resize(5); // five zero words, as a reader may leave them
    m.flags.at(1) = 3;
    SBUFFER b;
    m.writehead(b);
    CFLDMAPINFO back;
    uint32_t cursor = 0;
    back.readhead(b, cursor);
    // The words 0, 3, 0, 0, 0 come back as 0, 3: the zero before the last used word is kept.
    EXPECT_EQ(back.flags.values(), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(m.flags.count(), 5); // the record itself is not changed by writing
}

TEST(MapInfo, ReadingTwiceKeepsOnlyTheSecondMapsLists)
{
    SBUFFER a, b;
    samplemap().write(a);
    CFLDMAPINFO small;
    // One cell differs from the sample's two and from the three that appending would give.
    small.cells.resize(1);
    small.write(b);

    CFLDMAPINFO m;
    uint32_t cursor = 0;
    m.read(a, cursor);
    // The first read left the cursor at the end of a, which means nothing in b.
    cursor = 0;
    m.read(b, cursor);
    EXPECT_EQ(m.cells.count(), 1);
    EXPECT_EQ(m.charas.count(), 0);
    EXPECT_EQ(m.events.count(), 0);
}

TEST(MapInfo, CutRecordNeverReadsPastTheBuffer)
{
    SBUFFER whole;
    samplemap().write(whole);
    // The lengths go from nothing at all to one byte short of complete. The u suffixes matter: a
    // braced list in a range loop needs elements of one type, and len() is unsigned.
    for (uint32_t n : {0u, 5u, 140u, whole.len() / 2, whole.len() - 1}) {
        SBUFFER cut;
        if (n)
            cut.addbytes(whole.data(), n);
        REPORTCAPTURE capture;
        CFLDMAPINFO m;
        uint32_t cursor = 0;
        m.read(cut, cursor);
        EXPECT_LE(cursor, cut.len()) << n;
    }
}

TEST(MapCell, StoredOrderOfTheLists)
{
    // Each list gets a value of its own, so its place in the stored bytes can be told. The stored
    // order is not the order of assignment here: conds, for one, comes after groupref, and bdmodes
    // comes last.
    SMAPCELL c;
    c.pictures = {1};
    c.conds = {2};
    c.enemygroups.set(3, 4);
    c.groupref = {5};
    c.bdmodes = {6};
    c.battlefields = {7};
    c.battlefieldref = {8};
    SBUFFER b;
    c.write(b);
    std::vector<uint8_t> v = bytesof(b);
    // Position part: 4 raw, empty regions, FF FF FF FF, no arguments; then raw 12.
    size_t o = 4 + 2 + 4 + 2 + 12;
    std::vector<uint8_t> lists(v.begin() + o, v.end());
    EXPECT_EQ(lists, (std::vector<uint8_t>{1, 0, 1, 0,        // A
                                           1, 0, 3, 0, 4, 0,  // table
                                           1, 0, 5, 0,        // C
                                           1, 0, 2, 0,        // B
                                           1, 0, 7, 0,        // E
                                           1, 0, 8, 0,        // F
                                           1, 0, 6, 0}));     // D
}

TEST(FieldChara, DefaultBlock)
{
    SFCHLOAD_C c;
    std::vector<uint8_t> v(SFCHLOAD_C::size);
    c.toraw(v.data());
    BYTES want(112);
    // These are map, picture, action, id, partypos, member, leader and carrier, which all start as
    // -1. The oneshot picture at 10 starts as -2 instead.
    for (size_t o : {6, 8, 28, 48, 52, 54, 60, 62})
        want.i16(o, -1);
    want.i16(10, -2);
    // 1.0 as a little-endian double at 40.
    want.v[46] = 0xF0;
    want.v[47] = 0x3F;
    EXPECT_EQ(v, want.v);

    SFCHLOAD ch;
    SBUFFER b;
    ch.write(b);
    // Position part 12, block 112, empty regions, picture set: speeds -1 and three empty lists.
    ASSERT_EQ(b.len(), 12u + 112 + 2 + 4 + 6);
    // 126 is 12 + 112 + 2, the start of the picture set: two speeds of -1, then three zero counts.
    std::vector<uint8_t> tail(b.data() + 126, b.data() + b.len());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}));
}

// Every field of the character block at its byte offset, each with a value of its own.
TEST(FieldChara, EveryFieldAtItsOffset)
{
    // No value is used twice, so two fields stored in each other's place would both fail.
    SFCHLOAD_C c;
    c.x = 0x1001;
    c.y = 0x1002;
    c.dir = 0x2F;
    c.map = 0x1003;
    c.picture = 0x1004;
    c.oneshot = 0x1005;
    c.basetime = 0x1006;
    c.oneshottime = 0x1007;
    c.loopcount = 0x1008;
    c.baseframe = 0x1009;
    c.oneshotframe = 0x100A;
    c.actionmode = 0x100B;
    c.actioncounter = 0x100C;
    c.actionlength = 0x100D;
    c.action = 0x100E;
    c.blinkphase = 0x100F;
    c.phasespeed = 0x1010;
    c.zoom = 2.0;
    c.id = 0x1011;
    c.width = 0x21;
    c.height = 0x22;
    c.partypos = 0x1012;
    c.member = 0x1013;
    c.flags = 0x1014;
    c.mvpat = 0x1015;
    c.leader = 0x1016;
    c.carrier = 0x1017;
    c.visible = 0x23;
    c.pc = 0x30313233;
    c.wait = 0x1018;
    c.subx = 0x1019;
    c.suby = 0x101A;
    c.z = 0x101B;
    c.stepspeed = 0x101C;
    c.vspeed = 0x101D;
    c.tmpmvpat = 0x101E;
    c.tmppc = 0x40414243;
    c.lastmove = 0x24;
    c.hurried = 0x25;
    c.speed = 0x101F;
    c.gravity = 0x1020;
    c.noencounter = 0x26;
    c.nostepeffects = 0x27;
    c.music.music = 0x1021;
    c.music.mode = 0x50515253;
    std::vector<uint8_t> v(SFCHLOAD_C::size);
    c.toraw(v.data());
    struct CASE {
        size_t at, bytes;
        uint64_t value;
    };
    // Offset, width in bytes and expected value for each field. The 8-byte entry at 40 is the bit
    // pattern of the double 2.0. Jumps such as 32 to 40 or 64 to 68 are gaps that nothing here
    // checks.
    const CASE cases[] = {
        {0, 2, 0x1001},   {2, 2, 0x1002},   {4, 1, 0x2F},     {6, 2, 0x1003},   {8, 2, 0x1004},
        {10, 2, 0x1005},  {12, 2, 0x1006},  {14, 2, 0x1007},  {16, 2, 0x1008},  {18, 2, 0x1009},
        {20, 2, 0x100A},  {22, 2, 0x100B},  {24, 2, 0x100C},  {26, 2, 0x100D},  {28, 2, 0x100E},
        {30, 2, 0x100F},  {32, 2, 0x1010},  {40, 8, 0x4000000000000000}, {48, 2, 0x1011},
        {50, 1, 0x21},    {51, 1, 0x22},    {52, 2, 0x1012},  {54, 2, 0x1013},  {56, 2, 0x1014},
        {58, 2, 0x1015},  {60, 2, 0x1016},  {62, 2, 0x1017},  {64, 1, 0x23},    {68, 4, 0x30313233},
        {72, 2, 0x1018},  {74, 2, 0x1019},  {76, 2, 0x101A},  {78, 2, 0x101B},  {80, 2, 0x101C},
        {82, 2, 0x101D},  {84, 2, 0x101E},  {88, 4, 0x40414243}, {92, 1, 0x24}, {93, 1, 0x25},
        {94, 2, 0x101F},  {96, 2, 0x1020},  {98, 1, 0x26},    {99, 1, 0x27},    {100, 2, 0x1021},
        {104, 4, 0x50515253},
    };
    for (const auto &k : cases) {
        // Rebuilds the number low byte first. The cast has to come before the shift, because a
        // byte is promoted only to int and the 8-byte zoom needs shifts of up to 56.
        uint64_t got = 0;
        for (size_t i = 0; i < k.bytes; ++i)
            got |= uint64_t(v[k.at + i]) << (8 * i);
        EXPECT_EQ(got, k.value) << "offset " << k.at;
    }
    SFCHLOAD_C back;
    back.fromraw(v.data());
    EXPECT_EQ(back, c);
}

TEST(FieldChara, ListReadReplacesTheCharacters)
{
    SFCHARALIST list;
    list.resize(3);
    list.charas[1].chara.x = 9;
    SBUFFER b;
    list.write(b);
    SFCHARALIST back;
    // Five characters are there beforehand, so a read that appended or kept old ones would not end
    // with three.
    back.resize(5);
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    ASSERT_EQ(back.count(), 3);
    EXPECT_EQ(back.charas[1].chara.x, 9);
    EXPECT_EQ(back.charas[1].index, -1);
}

} // namespace
