/*
 * Checks the raw block of the game's base settings against a table of offsets written out by hand.
 * Each table row knows its offset, its kind and how to store a value derived from that offset into
 * the settings object; the main test fills an object through the rows, dumps it with toraw() and
 * compares the bytes without using the class again. Bytes that belong to no row must be 0, and the
 * block must survive a round trip through fromraw(). Further tests cover the defaults after
 * reset(), text without a terminator and the default codes of a transition.
 */
#include "core/data/basesettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using B = SGAMEDB_C;

// The kind decides three things together: how many bytes a row owns, which test value it gets and
// how expectrow() compares it. A new kind has to be added to each of those switches.
enum class K { U8, I16, I32, I64, REAL, TEXT24, TEXT40 };

// One field of the block. The setter gets the offset as an argument because the stored value is
// computed from it, and expectrow() computes the same value again from the same offset.
struct Row {
    size_t off;
    K kind;
    std::function<void(B &, size_t off)> set;
};

// Text widths include the terminating NUL: 24 characters take 25 bytes and 40 take 41. textvalue()
// takes that byte off again.
size_t widthof(K k)
{
    switch (k) {
    case K::U8: return 1;
    case K::I16: return 2;
    case K::I32: return 4;
    case K::I64: return 8;
    case K::REAL: return 8;
    case K::TEXT24: return 25;
    case K::TEXT40: return 41;
    }
    return 0;
}

// A value per field that is different for every offset, so a field stored at the wrong
// place cannot pass by accident.
int64_t intvalue(K k, size_t off)
{
    switch (k) {
    // The result lies between 1 and 120, so it is never mistaken for a zeroed byte and fits signed
    // and unsigned bytes alike. Offset 508 gives 508 % 120 + 1 = 29.
    case K::U8: return (int64_t)(off % 120) + 1;
    // Negative values put bits in the high byte too. The highest 16-bit offset, 3194, gives -3195,
    // well within range.
    case K::I16: return -(int64_t)off - 1;
    // The fixed upper half makes a field that was stored with only 16 bits fail; offset 24 gives
    // 0x01020018.
    case K::I32: return 0x01020000 + (int64_t)off;
    case K::I64: return 0x0102030400000000LL + (int64_t)off;
    default: return 0;
    }
}
// A quarter is exact in binary, so the values can be compared with == and need no tolerance.
double realvalue(size_t off) { return (double)off + 0.25; }
// The text fills the field up to its last character, which shows a field cut one short or a lost
// terminator. Offset 28 gives 28 % 26 = 2, so forty times 'c'.
std::string textvalue(K k, size_t off)
{
    size_t n = widthof(k) - 1;
    return std::string(n, (char)('a' + off % 26));
}

// The accessor returns a reference of the field's exact type, so binding it fails to compile if
// the member's type changes. T must be given by the caller, since it cannot be deduced from a
// lambda.
template <class T> Row introw(size_t off, K k, std::function<T &(B &)> f)
{
    return {off, k, [f, k](B &b, size_t o) { f(b) = (T)intvalue(k, o); }};
}
Row realrow(size_t off, std::function<double &(B &)> f)
{
    return {off, K::REAL, [f](B &b, size_t o) { f(b) = realvalue(o); }};
}
Row textrow(size_t off, K k, std::function<char *(B &)> f)
{
    return {off, k, [f, k](B &b, size_t o) {
                std::string t = textvalue(k, o);
                // The copy takes the NUL along, so exactly the 25 or 41 bytes of the field are
                // written.
                std::memcpy(f(b), t.c_str(), t.size() + 1);
            }};
}

// The expression e is written in terms of b, the lambda's parameter. These lambdas capture
// nothing, so rows that depend on a loop index cannot use the macros and are spelled out further
// down.
#define U8(off, e) introw<uint8_t>(off, K::U8, [](B &b) -> uint8_t & { return e; })
// A signed byte shares K::U8 because its raw form is the same single byte; only the reference type
// differs.
#define S8(off, e) introw<int8_t>(off, K::U8, [](B &b) -> int8_t & { return e; })
#define I16(off, e) introw<int16_t>(off, K::I16, [](B &b) -> int16_t & { return e; })
#define I32(off, e) introw<int32_t>(off, K::I32, [](B &b) -> int32_t & { return e; })
#define I64(off, e) introw<int64_t>(off, K::I64, [](B &b) -> int64_t & { return e; })
#define REAL(off, e) realrow(off, [](B &b) -> double & { return e; })
#define T24(off, e) textrow(off, K::TEXT24, [](B &b) -> char * { return e; })
#define T40(off, e) textrow(off, K::TEXT40, [](B &b) -> char * { return e; })

// Every field of the block with its offset, written out from the layout of the base
// settings; nothing here is computed from the code under test.
std::vector<Row> layout()
{
    // Gaps between rows are deliberate. The byte at 6 is followed by a 16-bit field at 8, so 7 has
    // no row, and the main test then demands that it is 0. Leaving out a real field is noticed the
    // same way, because its setter never runs and a nonzero default would fail.
    std::vector<Row> r = {
        I16(0, b.screenwidth), I16(2, b.screenheight), I16(4, b.soundloadmode), U8(6, b.soundloadvalue),
        I16(8, b.systemsounds[0]), I16(10, b.systemsounds[1]), I16(12, b.systemsounds[2]),
        I16(14, b.systemsounds[3]), I16(16, b.systemsounds[4]),
        I16(20, b.systemmusic.music), I32(24, b.systemmusic.mode),
        I16(480, b.picturecachekeep), I16(482, b.glyphcachekeep),
        I32(484, b.winstyle.colours[0]), I32(488, b.winstyle.colours[1]), I32(492, b.winstyle.colours[2]),
        I32(496, b.winstyle.colours[3]), I32(500, b.winstyle.colours[4]), I32(504, b.winstyle.colours[5]),
        S8(508, b.winstyle.greyalpha), S8(509, b.winstyle.tiling),
        I16(510, b.winstyle.cursors[0]), I16(512, b.winstyle.cursors[1]), I16(514, b.winstyle.cursors[2]),
        I16(516, b.winstyle.frame), I16(518, b.winstyle.background),
        U8(520, b.margins[0]), U8(521, b.margins[1]), U8(522, b.margins[2]), U8(523, b.margins[3]),
        I16(524, b.margin5),
        U8(528, b.transition.kind), U8(529, b.transition.param1), U8(530, b.transition.param2),
        I32(532, b.transition.colour), I16(536, b.transition.strength), U8(538, b.transition.rotcode),
        I16(540, b.transition.rotation), I16(542, b.transition.duration),
        U8(544, b.playtimemode), I16(546, b.playtimeicon),
        I16(1948, b.boxheights[0]), I16(1950, b.boxheights[1]),
        U8(1952, b.expshare[0]), U8(1953, b.expshare[1]),
        I16(1954, b.expgain.rate), I16(1956, b.expgain.rate2), U8(1958, b.expgain.flags),
        I16(1960, b.moneygain.rate), I16(1962, b.moneygain.rate2), U8(1964, b.moneygain.flags),
        REAL(1968, b.expE), REAL(1976, b.expF), REAL(1984, b.expA), REAL(1992, b.expB), REAL(2000, b.expC),
        REAL(2008, b.expP), I16(2016, b.expD), I64(2024, b.expscale),
        I16(2032, b.keyskills[0]), I16(2034, b.keyskills[1]), I16(2036, b.keyskills[2]),
        I16(2038, b.keyskills[3]), I16(2040, b.keyskills[4]),
        I32(2044, b.terraindamage), I16(2048, b.condiconmax), I16(2050, b.condicons[0]),
        I16(2052, b.condicons[1]), I16(2054, b.gaugepicture),
        I16(2120, b.revivedowns[0]), I16(2122, b.revivedowns[1]), I16(2124, b.revivedowns[2]),
        I16(2126, b.damageaction[0]), I16(2128, b.damageaction[1]), I16(2130, b.damageaction[2]),
        I16(2132, b.recoveraction[0]), I16(2134, b.recoveraction[1]),
        I16(2136, b.startaction[0]), I16(2138, b.startaction[1]),
        I16(2140, b.damagedisplay), U8(2216, b.damagebyte),
        I16(2468, b.namedisplay[0]), I16(2470, b.namedisplay[1]), U8(2472, b.namedisplay3),
        I16(2474, b.strikechance), I16(2476, b.gaugecdp), I16(2478, b.turncdp), I16(2480, b.mindamage),
        I16(2482, b.minhitrate), U8(2484, b.hitscaling), U8(2485, b.hitswitch),
        I16(2984, b.condresinfluence), I16(2986, b.resistlimit),
        I16(3184, b.mapnametimes[0]), I16(3186, b.mapnametimes[1]), S8(3188, b.encounterstability),
        I16(3190, b.costcdp), U8(3192, b.debugmode), I16(3194, b.debugvalue),
    };
    // The screen transitions at battle start, one 16-byte block each.
    const size_t fades[4] = {2056, 2072, 2088, 2104};
    for (int k = 0; k < 4; ++k) {
        size_t o = fades[k];
        // Everything is captured by value, here and in the loops below. The rows are called after
        // layout() has returned, when a reference to k or to this lambda would dangle.
        auto t = [k](B &b) -> STRANSITION & { return b.battlefades[k]; };
        r.push_back(introw<uint8_t>(o + 0, K::U8, [t](B &b) -> uint8_t & { return t(b).kind; }));
        r.push_back(introw<uint8_t>(o + 1, K::U8, [t](B &b) -> uint8_t & { return t(b).param1; }));
        r.push_back(introw<uint8_t>(o + 2, K::U8, [t](B &b) -> uint8_t & { return t(b).param2; }));
        r.push_back(introw<int32_t>(o + 4, K::I32, [t](B &b) -> int32_t & { return t(b).colour; }));
        r.push_back(introw<int16_t>(o + 8, K::I16, [t](B &b) -> int16_t & { return t(b).strength; }));
        r.push_back(introw<uint8_t>(o + 10, K::U8, [t](B &b) -> uint8_t & { return t(b).rotcode; }));
        r.push_back(introw<int16_t>(o + 12, K::I16, [t](B &b) -> int16_t & { return t(b).rotation; }));
        r.push_back(introw<int16_t>(o + 14, K::I16, [t](B &b) -> int16_t & { return t(b).duration; }));
    }
    // Eleven folders of 41 bytes run from 28 up to 479, leaving one unlisted byte before the field
    // at 480.
    for (int k = 0; k < 11; ++k)
        r.push_back(textrow(28 + 41 * k, K::TEXT40, [k](B &b) -> char * { return b.picturefolders[k]; }));
    // 548 + 56 * 25 = 1948, so the labels end exactly where the box heights begin.
    for (int k = 0; k < 56; ++k)
        r.push_back(textrow(548 + 25 * k, K::TEXT24, [k](B &b) -> char * { return b.labels[k]; }));
    for (int k = 0; k < 9; ++k)
        r.push_back(realrow(2144 + 8 * k, [k](B &b) -> double & { return b.damageparams[k]; }));
    // Text needs no alignment, so this array starts at the odd offset 2217, directly after the
    // single byte at 2216.
    for (int k = 0; k < 10; ++k)
        r.push_back(textrow(2217 + 25 * k, K::TEXT24, [k](B &b) -> char * { return b.damagetexts[k]; }));
    for (int k = 0; k < 7; ++k)
        r.push_back(textrow(2486 + 25 * k, K::TEXT24, [k](B &b) -> char * { return b.navtexts[k]; }));
    // Attack-or-hit settings at 2664 and 2744.
    for (int k = 0; k < 2; ++k) {
        // The blocks are 80 bytes apart. The two names end at +50 and the 32-bit value starts at
        // +52; after the rate at +64 the next field is the double at +72. The bytes between must
        // come out as 0.
        size_t o = 2664 + 80 * k;
        auto a = [k](B &b) -> SATKRATE & { return b.atkrates[k]; };
        r.push_back(textrow(o + 0, K::TEXT24, [a](B &b) -> char * { return a(b).name1; }));
        r.push_back(textrow(o + 25, K::TEXT24, [a](B &b) -> char * { return a(b).name2; }));
        r.push_back(introw<int32_t>(o + 52, K::I32, [a](B &b) -> int32_t & { return a(b).value; }));
        r.push_back(introw<int16_t>(o + 56, K::I16, [a](B &b) -> int16_t & { return a(b).opts.first; }));
        r.push_back(introw<int16_t>(o + 58, K::I16, [a](B &b) -> int16_t & { return a(b).opts.second; }));
        r.push_back(introw<int32_t>(o + 60, K::I32, [a](B &b) -> int32_t & { return a(b).opts.limit; }));
        r.push_back(introw<int16_t>(o + 64, K::I16, [a](B &b) -> int16_t & { return a(b).opts.rate; }));
        r.push_back(realrow(o + 72, [a](B &b) -> double & { return a(b).multiplier; }));
    }
    // Penetration-or-hit settings at 2824 and 2904.
    for (int k = 0; k < 2; ++k) {
        size_t o = 2824 + 80 * k;
        auto p = [k](B &b) -> SPENRATE & { return b.penrates[k]; };
        r.push_back(textrow(o + 0, K::TEXT24, [p](B &b) -> char * { return p(b).name; }));
        r.push_back(introw<uint8_t>(o + 25, K::U8, [p](B &b) -> uint8_t & { return p(b).mode; }));
        r.push_back(realrow(o + 32, [p](B &b) -> double & { return p(b).p; }));
        r.push_back(realrow(o + 40, [p](B &b) -> double & { return p(b).q; }));
        r.push_back(introw<uint8_t>(o + 48, K::U8, [p](B &b) -> uint8_t & { return p(b).selector; }));
        r.push_back(realrow(o + 56, [p](B &b) -> double & { return p(b).scale; }));
        // The opts group has the same inner spacing as in the attack settings (0, 2, 4 and 8 from
        // its start), only it starts at +64 instead of +56.
        r.push_back(introw<int16_t>(o + 64, K::I16, [p](B &b) -> int16_t & { return p(b).opts.first; }));
        r.push_back(introw<int16_t>(o + 66, K::I16, [p](B &b) -> int16_t & { return p(b).opts.second; }));
        r.push_back(introw<int32_t>(o + 68, K::I32, [p](B &b) -> int32_t & { return p(b).opts.limit; }));
        r.push_back(introw<int16_t>(o + 72, K::I16, [p](B &b) -> int16_t & { return p(b).opts.rate; }));
    }
    // Escape rate at 2992 and money-keeping rate at 3088.
    for (int k = 0; k < 2; ++k) {
        size_t o = 2992 + 96 * k;
        // The two rates are separate members and not an array, so the index picks one of them.
        // Their blocks lie 96 bytes apart.
        auto e = [k](B &b) -> SESCRATE & { return k == 0 ? b.escaperate : b.moneykeeprate; };
        r.push_back(textrow(o + 0, K::TEXT24, [e](B &b) -> char * { return e(b).name; }));
        r.push_back(realrow(o + 32, [e](B &b) -> double & { return e(b).combine; }));
        // The names do not follow the byte order: value3 is the last double of the block, at +88,
        // behind value9 at +80. For the second block that is 3176, and its end meets the field at
        // 3184.
        r.push_back(realrow(o + 88, [e](B &b) -> double & { return e(b).value3; }));
        r.push_back(realrow(o + 40, [e](B &b) -> double & { return e(b).value4; }));
        r.push_back(realrow(o + 48, [e](B &b) -> double & { return e(b).value5; }));
        r.push_back(realrow(o + 56, [e](B &b) -> double & { return e(b).cap; }));
        r.push_back(realrow(o + 64, [e](B &b) -> double & { return e(b).value7; }));
        r.push_back(realrow(o + 72, [e](B &b) -> double & { return e(b).value8; }));
        r.push_back(realrow(o + 80, [e](B &b) -> double & { return e(b).value9; }));
    }
    return r;
}

// Looks only at raw bytes and at the value derived from the offset, so an error made alike in
// toraw() and fromraw() is still found.
void expectrow(const uint8_t *raw, const Row &r)
{
    SCOPED_TRACE("offset " + std::to_string(r.off));
    const uint8_t *p = raw + r.off;
    switch (r.kind) {
    case K::REAL: {
        double v;
        uint64_t bits = 0;
        // Going from the highest byte down leaves p[0] in the lowest bits, which reads the stored
        // double as little-endian on any host. The bits are then copied into a double, since a
        // pointer cast could break alignment and aliasing rules.
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | p[i];
        std::memcpy(&v, &bits, 8);
        EXPECT_EQ(v, realvalue(r.off));
        break;
    }
    case K::TEXT24:
    case K::TEXT40: {
        std::string t = textvalue(r.kind, r.off);
        EXPECT_EQ(std::string((const char *)p, t.size()), t);
        EXPECT_EQ(p[t.size()], 0);
        break;
    }
    default: {
        // The conversion keeps the two's complement pattern of negative values: offset 20 holds
        // -21, so the bytes expected are 0xEB and 0xFF.
        uint64_t v = (uint64_t)intvalue(r.kind, r.off);
        for (size_t i = 0; i < widthof(r.kind); ++i)
            EXPECT_EQ(p[i], (uint8_t)(v >> (8 * i))) << "byte " << i;
    }
    }
}

TEST(BaseSettings, EveryFieldStaysAtItsOffset)
{
    std::vector<Row> rows = layout();
    B b;
    for (const Row &r : rows)
        r.set(b, r.off);

    // The filler 0xCC makes a byte that toraw() skips visible; with a buffer of zeros the padding
    // check below would pass by itself.
    std::vector<uint8_t> raw(B::size, 0xCC);
    b.toraw(raw.data());

    // Maps each byte to the row that owns it, -1 for none. It proves that the hand-written rows do
    // not overlap and tells afterwards which bytes must be 0.
    std::vector<int> owner(B::size, -1);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < widthof(rows[i].kind); ++j) {
            // The checks in this loop are fatal ones because the offset is used as an index right
            // after.
            ASSERT_LT(rows[i].off + j, B::size);
            ASSERT_EQ(owner[rows[i].off + j], -1) << "layout rows overlap at " << rows[i].off + j;
            owner[rows[i].off + j] = (int)i;
        }
        expectrow(raw.data(), rows[i]);
    }
    // Padding, reserved bytes and the tail after 3196 are written as 0.
    for (size_t i = 0; i < B::size; ++i) {
        if (owner[i] < 0) {
            EXPECT_EQ(raw[i], 0) << "unlisted byte " << i;
        }
    }

    // The first half proves the writing side; this proves the reading side. Writing the copy once
    // more also compares bytes that operator== might not look at.
    B back;
    back.fromraw(raw.data());
    EXPECT_TRUE(back == b);
    std::vector<uint8_t> again(B::size);
    back.toraw(again.data());
    EXPECT_EQ(again, raw);
}

TEST(BaseSettings, ResetGivesTheDatabaseDefaults)
{
    B b;
    // A changed field comes first, so that reset() has something to undo: the expected block has 0
    // at offset 0.
    b.screenwidth = 640;
    b.reset();
    std::vector<uint8_t> raw(B::size);
    b.toraw(raw.data());

    std::vector<uint8_t> want(B::size, 0);
    // These helpers write the expected values lowest byte first, without help from the class.
    auto i16 = [&](size_t o, int v) { want[o] = (uint8_t)v; want[o + 1] = (uint8_t)(v >> 8); };
    auto i32 = [&](size_t o, int v) {
        for (int i = 0; i < 4; ++i)
            want[o + i] = (uint8_t)(v >> (8 * i));
    };
    auto transition = [&](size_t o) {
        // The 16-bit 255 sets two byte fields at once: kind becomes 255 and param1, the byte after
        // it, 0. The result is the pattern that the last test expects for code -1.
        i16(o, 255); want[o + 2] = 0; i32(o + 4, -1); i16(o + 8, -1); want[o + 10] = 255;
        i16(o + 12, 0); i16(o + 14, -1);
    };
    i16(20, -2);
    i32(24, 2);
    for (size_t o : {484, 488, 492, 496, 500, 504})
        i32(o, -2);
    // 254 is -2 in a signed byte, so greyalpha and tiling get the same default as the colours,
    // cursors, frame and background around them.
    want[508] = 254;
    want[509] = 254;
    for (size_t o : {510, 512, 514, 516, 518})
        i16(o, -2);
    transition(528);
    for (size_t o : {2056, 2072, 2088, 2104})
        transition(o);
    // The whole block is compared, so a default other than 0 in a field not named above fails as
    // well.
    EXPECT_EQ(raw, want);
}

TEST(BaseSettings, TextFieldsAreCutAndTerminatedOnRead)
{
    // A field without a NUL inside its 25 bytes must not run into the next one.
    std::vector<uint8_t> raw(B::size, 0);
    // Fills labels[0] completely, terminator included. The next label starts at 548 + 25 = 573 and
    // gets three letters of its own.
    std::memset(raw.data() + 548, 'x', 25);
    std::memset(raw.data() + 573, 'y', 3);
    B b;
    b.fromraw(raw.data());
    // The 25th byte gives way to the NUL, so 24 letters remain and none of the y's are joined on.
    EXPECT_EQ(std::string(b.labels[0]), std::string(24, 'x'));
    EXPECT_EQ(std::string(b.labels[1]), "yyy");
}

TEST(BaseSettings, TransitionDefaultCodes)
{
    struct Case { int code; uint8_t kind; int32_t colour; int16_t wide; };
    // One code goes into fields of different widths: -1 is 255 in the two unsigned bytes and stays
    // -1 in the 32-bit and 16-bit fields.
    const Case cases[] = {{-1, 255, -1, -1}, {-2, 254, -2, -2}, {-3, 253, -3, -3}};
    for (const Case &c : cases) {
        STRANSITION t;
        // The values of 9 show that setdefault() also clears what it does not set to the code.
        t.param1 = 9;
        t.param2 = 9;
        t.rotation = 9;
        t.setdefault(c.code);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.rotcode, c.kind);
        EXPECT_EQ(t.colour, c.colour);
        EXPECT_EQ(t.strength, c.wide);
        EXPECT_EQ(t.duration, c.wide);
        EXPECT_EQ(t.param1, 0);
        EXPECT_EQ(t.param2, 0);
        EXPECT_EQ(t.rotation, 0);
    }
}

} // namespace
