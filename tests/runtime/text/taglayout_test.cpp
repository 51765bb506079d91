// Layout of marked-up text, asserted exactly: the results of a layout-only walk for every tag,
// and the positions and colours a drawing walk hands to its canvas.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/base/sstr.h"
#include "runtime/host/winstyle.h"
#include "runtime/text/layout/taglayout.h"
#include "runtime/text/tagtext.h"

namespace {

// Rows fill these fields by position, so a field added or moved here shifts the values of every
// row, and neighbouring integers let that pass without a compile error.
struct LAYOUTCASE {
    const char *name;
    const char *text;
    // Counts shown items, not bytes or tags: "%s3abc" with limit 2 is expected to show a and b and
    // to report the tag's speed. An icon takes one of the count as well.
    uint32_t limit;
    // wrap is in cells and 0 turns it off; pagelines 0 means no page end. firstline is the number
    // of lines skipped, so 3 starts at the fourth line.
    int32_t wrap, pagelines, firstline;
    int flags;
    // speed 0 means finished. Otherwise it is 1, or two to the power of the digit for %s1 to %s7:
    // 3 gives 8 and 7 gives 128. shown counts items and widest counts cells, so one two-byte
    // character adds 1 to the first and 2 to the second.
    int speed, shown, widest, lines;
    const char *wrapped; // null: the text unchanged
};

// The largest 32-bit count, which none of these texts reaches, so the walk ends by the text or the
// page and not by the limit.
const uint32_t all = 0xFFFFFFFFu;

const LAYOUTCASE cases[] = {
    {"empty text is finished", "", all, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"plain line", "abc", all, 0, 0, 0, 0, 0, 3, 3, 1, nullptr},
    {"two-byte characters are two cells", "あいa", all, 0, 0, 0, 0, 0, 3, 5, 1, nullptr},
    {"line break", "ab\ncde", all, 0, 0, 0, 0, 0, 5, 3, 2, nullptr},
    {"trailing line break counts its line", "ab\n", all, 0, 0, 0, 0, 0, 2, 2, 2, nullptr},
    {"page break without pages is a line break", "a\rb", all, 0, 0, 0, 0, 0, 2, 1, 2, nullptr},
    {"colour of three channels", "%c700abc", all, 0, 0, 0, 0, 0, 3, 3, 1, nullptr},
    {"default, style and faded colours", "%cdx%ct3wy%ctuz%crt1w", all, 0, 0, 0, 0, 0, 3, 3, 1, nullptr},
    {"colour channel as a two-byte character", "%cあ00x", all, 0, 0, 0, 0, 0, 1, 1, 1, nullptr},
    {"speed of the last tag while typing", "%s3abc", 2, 0, 0, 0, 0, 8, 2, 2, 1, nullptr},
    {"speed outside 0 to 7 is 1", "%s9abc", 2, 0, 0, 0, 0, 1, 2, 2, 1, nullptr},
    {"speed 8 is 1", "%s8abc", 2, 0, 0, 0, 0, 1, 2, 2, 1, nullptr},
    {"speed 0 is 1", "%s0abc", 2, 0, 0, 0, 0, 1, 2, 2, 1, nullptr},
    {"speed 1 is 2", "%s1abc", 2, 0, 0, 0, 0, 2, 2, 2, 1, nullptr},
    {"speed 7 is 128", "%s7abc", 1, 0, 0, 0, 0, 128, 1, 1, 1, nullptr},
    {"limit at the end of the text is finished", "%s3ab", 2, 0, 0, 0, 0, 0, 2, 2, 1, nullptr},
    {"limit 0 lays out nothing", "abc", 0, 0, 0, 0, 0, 1, 0, 0, 0, nullptr},
    {"limit 0 on an empty text is finished", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"tags before the limit are applied", "%s2%c777", 0, 0, 0, 0, 0, 1, 0, 0, 0, nullptr},
    {"two-byte character over the wrap wraps", "123456789あ", all, 10, 0, 0, 0, 0, 10, 9, 2, "123456789\nあ"},
    {"one-byte character at the last cell stays", "123456789a", all, 10, 0, 0, 0, 0, 10, 10, 1, nullptr},
    {"wrapped copy keeps the tags", "%c700abcd%o[3]ef", all, 3, 0, 0, 0, 0, 7, 3, 3, "%c700abc\nd%o[3]\nef"},
    {"wrapped copy after an earlier wrap", "abcdefg", all, 3, 0, 0, 0, 0, 7, 3, 3, "abc\ndef\ng"},
    {"page break from line 1 of 3", "a\nb\rc", all, 0, 3, 0, 0, 0, 2, 1, 2, nullptr},
    {"page break from line 2 of 3", "a\nb\nc\rd", all, 0, 3, 0, 0, 0, 3, 1, 3, nullptr},
    {"line break past the page", "a\nb\nc\nd", all, 0, 3, 0, 0, 0, 3, 1, 3, nullptr},
    {"wrap past the page stops before the item", "abcdefg", all, 2, 2, 0, 0, 0, 4, 2, 2, "ab\ncd\nefg"},
    {"second page: earlier lines count for the widest", "abcd\nb\nc\rd\ne", all, 0, 3, 3, 0, 0, 8, 4, 2, nullptr},
    {"first line beyond the text", "ab", all, 0, 0, 3, 0, 0, 2, 2, 0, nullptr},
    {"ruby disabled shows base then reading in brackets", "%rsあい%rcかきく%re", all, 0, 0, 0, 0, 0, 8, 12, 1,
     nullptr},
    {"ruby enabled counts the base only", "%rsあい%rcかきく%re", all, 0, 0, 0, TAG_RUBY, 0, 2, 4, 1, nullptr},
    {"ruby shows with the next counted item", "%rsあ%rcかな%reい", 1, 0, 0, 0, TAG_RUBY, 1, 1, 2, 1, nullptr},
    {"icon tag inside ruby text is ruby", "%rsa%rc%o[1]%rex", all, 0, 0, 0, TAG_RUBY, 0, 2, 2, 1, nullptr},
    {"percent inside ruby text is ruby", "%rsa%rc%%%re", all, 0, 0, 0, TAG_RUBY, 0, 1, 1, 1, nullptr},
    {"ruby end by any other character", "%rsa%rcb%rxc", all, 0, 0, 0, TAG_RUBY, 0, 2, 2, 1, nullptr},
    {"icon takes two cells", "%o[12]a", all, 0, 0, 0, 0, 0, 2, 3, 1, nullptr},
    {"icon without a number counts but shows nothing", "%o[]a", all, 0, 0, 0, 0, 0, 2, 1, 1, nullptr},
    {"icon without a number alone", "%o[]", all, 0, 0, 0, 0, 0, 1, 0, 0, nullptr},
    {"non-digits in an icon tag are skipped", "%o[1x2]", all, 0, 0, 0, 0, 0, 1, 2, 1, nullptr},
    {"icon counts for the typewriter", "%o[5]ab", 1, 0, 0, 0, 0, 1, 1, 2, 1, nullptr},
    {"double percent", "%%a", all, 0, 0, 0, 0, 0, 2, 2, 1, nullptr},
    {"percent starting no tag is a character", "%z%o", all, 0, 0, 0, 0, 0, 4, 4, 1, nullptr},
    {"colour tag cut by the end ends the text", "ab%c7", all, 0, 0, 0, 0, 0, 2, 2, 1, nullptr},
    {"style colour cut by the end", "ab%ct", all, 0, 0, 0, 0, 0, 2, 2, 1, nullptr},
    {"colour cut after the r", "ab%cr", all, 0, 0, 0, 0, 0, 2, 2, 1, nullptr},
    {"speed tag cut by the end", "ab%s", all, 0, 0, 0, 0, 0, 2, 2, 1, nullptr},
    {"ruby tag cut by the end", "ab%r", all, 0, 0, 0, 0, 0, 2, 2, 1, nullptr},
    {"icon tag without its bracket", "ab%o[12", all, 0, 0, 0, 0, 0, 2, 2, 1, nullptr},
    {"lone percent at the end is a character", "ab%", all, 0, 0, 0, 0, 0, 3, 3, 1, nullptr},
    {"lead byte without trail byte ends the text", "ab\x82", all, 0, 0, 0, 0, 0, 2, 2, 1, nullptr},
    {"lead byte cut inside a colour tag", "%c7\x82", all, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"lead byte cut inside an icon tag", "%o[1\x82", all, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LAYOUTCASE;
// without it a failing row is printed as raw bytes.
void PrintTo(const LAYOUTCASE &c, std::ostream *os) { *os << c.name; }

class LAYOUTTABLE : public ::testing::TestWithParam<LAYOUTCASE> {};

} // namespace

// Runs once for each row. The checks are EXPECT and not ASSERT, so one run shows each value of a
// row that differs.
TEST_P(LAYOUTTABLE, ResultsAndWrappedCopy)
{
    const LAYOUTCASE &c = GetParam();
    // The old content proves that the walk replaces the string, even when it lays out nothing: the
    // row with limit 0 still expects the whole "abc".
    SSTR wrapped("stale");
    TAGPARAMS p;
    p.limit = c.limit;
    p.wrap = c.wrap;
    p.pagelines = c.pagelines;
    p.firstline = c.firstline;
    p.flags = c.flags;
    p.wrapped = &wrapped;
    // The null canvas makes this a measuring walk, with nothing drawn.
    TAGLAYOUT r = tagtextlayout(c.text, p, nullptr);
    EXPECT_EQ(r.speed, c.speed) << c.name;
    EXPECT_EQ(r.shown, c.shown) << c.name;
    EXPECT_EQ(r.widest, c.widest) << c.name;
    EXPECT_EQ(r.lines, c.lines) << c.name;
    // The copy must hold the whole text even where the walk stops early. With wrap 2 and a page of
    // 2 lines, "abcdefg" becomes "ab\ncd\nefg": the tail is kept after the last break, without
    // further wrapping.
    EXPECT_STREQ(wrapped.c_str(), c.wrapped ? c.wrapped : c.text) << c.name;
}

// Takes each row of the table, so a new row needs no other change. The generated test names end in
// the row's index, which is why the checks print the row's name too.
INSTANTIATE_TEST_SUITE_P(TAGTEXT, LAYOUTTABLE, ::testing::ValuesIn(cases));

// A null text differs from an empty one: it reports speed 1, not finished, where "" reports 0. The
// wrapped copy is emptied in both cases.
TEST(TAGTEXT, AbsentTextGivesSpeedOneOnly)
{
    SSTR wrapped("stale");
    TAGPARAMS p;
    p.wrapped = &wrapped;
    TAGLAYOUT r = tagtextlayout(nullptr, p, nullptr);
    EXPECT_EQ(r.speed, 1);
    EXPECT_EQ(r.shown, 0);
    EXPECT_EQ(r.widest, 0);
    EXPECT_EQ(r.lines, 0);
    EXPECT_STREQ(wrapped.c_str(), "");
}

TEST(TAGTEXT, WidthsAndLineCounts)
{
    EXPECT_EQ(textwidth("ab\ncdef", 0, 0, 0), 8);
    EXPECT_EQ(textwidth("abcdef", 3, 0, 0), 12);
    // Four units a cell: without TAG_RUBY the base, two brackets and the reading take 2 + 1 + 4 +
    // 1 = 8 cells, giving 32; with the flag the base alone counts, 2 cells, giving 8.
    EXPECT_EQ(textwidth("%rsあ%rcかな%re", 0, 0, 0), 4 * 8);
    EXPECT_EQ(textwidth("%rsあ%rcかな%re", 0, TAG_RUBY, 0), 8);
    EXPECT_EQ(textwidth(nullptr, 0, 0, 0), 0);
    TAGLAYOUT r = layouttext("a\nb\nc", all, 0, 2, 0, 0);
    EXPECT_EQ(r.lines, 2);
    // A full page counts as finished although "c" was not reached.
    EXPECT_EQ(r.speed, 0);
    // A trailing break opens one more line, hence 3. Empty and null texts count as 1 here, while
    // the layout walk reports 0 lines for both.
    EXPECT_EQ(linecount("a\nb\n"), 3);
    EXPECT_EQ(linecount(""), 1);
    EXPECT_EQ(linecount(nullptr), 1);
}

namespace {

// Writes down every call of a drawing walk.
class SRECORDCANVAS : public STAGCANVAS {
public:
    // Kept in call order and compared as a whole list, so a missing, extra or reordered call fails
    // a test.
    std::vector<std::string> calls;
    void glyph(int32_t x, int32_t y, const char *ch, int bytes, uint32_t colour, int32_t shadow, int cellwidth,
               int cellheight) override
    {
        char b[128];
        // ch comes with a byte count, so it is copied to that length first and no terminator is
        // relied on. The temporary string lives until snprintf returns. The shadow is printed in
        // decimal, the colour in hexadecimal.
        std::snprintf(b, sizeof b, "%s %d,%d %06X %d %dx%d", std::string(ch, size_t(bytes)).c_str(), x, y, colour,
                      shadow, cellwidth, cellheight);
        calls.push_back(b);
    }
    void icon(int32_t number, int32_t x, int32_t y) override
    {
        calls.push_back("icon " + std::to_string(number) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void endcursor(int32_t x, int32_t y, int animate) override
    {
        calls.push_back("end " + std::to_string(x) + "," + std::to_string(y) + (animate ? " animated" : ""));
    }
    // t1 to td are 0x10 to 0x14, colour 5 is 0x15; faded marks the colour with 0x800000.
    uint32_t stylecolour(int i) const override { return uint32_t(0x10 + i); }
    uint32_t faded(uint32_t colour) const override { return colour | 0x800000u; }
};

// p is taken by value and the canvas is new for each call, so a test can change its parameters and
// draw again without records of an earlier walk. result may be null when the layout values don't
// matter.
std::vector<std::string> drawn(const char *text, TAGPARAMS p, TAGLAYOUT *result = nullptr)
{
    SRECORDCANVAS canvas;
    TAGLAYOUT r = tagtextlayout(text, p, &canvas);
    if (result)
        *result = r;
    return canvas.calls;
}

using LIST = std::vector<std::string>;

} // namespace

TEST(TAGTEXT, ColourChannelsAreDigitTimes32Else255)
{
    TAGPARAMS p;
    p.colour = 0x123456;
    // The first digit lands in the lowest byte: 7 times 32 is 224, so %c700 gives 0000E0. Anything
    // but 0 to 7 gives 255, as in "%c16 ", where 1, 6 and the space give 20, C0 and FF, written
    // FFC020.
    EXPECT_EQ(drawn("a%c700b%c7x0c%c777d%c080e%c16 f", p),
              (LIST{"a 0,0 123456 -1 8x16", "b 8,0 0000E0 -1 8x16", "c 16,0 00FFE0 -1 8x16", "d 24,0 E0E0E0 -1 8x16",
                    "e 32,0 00FF00 -1 8x16", "f 40,0 FFC020 -1 8x16"}));
}

TEST(TAGTEXT, StyleDefaultAndFadedColours)
{
    TAGPARAMS p;
    p.colour = 0x0000FF;
    // A w after a style or default colour belongs to the tag and fades the colour: %ct3w gives 12
    // with the faded mark, 800012. tu and td pick 13 and 14, and the unknown q falls back to the
    // first style colour, 10. An r before the colour leaves the value the same.
    EXPECT_EQ(drawn("%ct3wa%cdwb%ct2c%ctud%ctde%ctqf%cdg%crt3h%cr700i%ct1j", p),
              (LIST{"a 0,0 800012 -1 8x16", "b 8,0 8000FF -1 8x16", "c 16,0 000011 -1 8x16", "d 24,0 000013 -1 8x16",
                    "e 32,0 000014 -1 8x16", "f 40,0 000010 -1 8x16", "g 48,0 0000FF -1 8x16",
                    "h 56,0 000012 -1 8x16", "i 64,0 0000E0 -1 8x16", "j 72,0 000010 -1 8x16"}));
}

TEST(TAGTEXT, ShadowFlagUsesColourFive)
{
    TAGPARAMS p;
    p.flags = TAG_SHADOW;
    // 21 is the decimal form of 0x15, the canvas's colour 5. Without the flag the shadow is -1, as
    // in the other tests.
    EXPECT_EQ(drawn("a", p), (LIST{"a 0,0 000000 21 8x16"}));
}

TEST(TAGTEXT, PositionsWithLineGap)
{
    TAGPARAMS p;
    p.x = 100;
    p.y = 50;
    p.gap = 2;
    // A line advances 16 plus the gap: 50 + 16 + 2 = 68. A two-byte character is handed the same
    // 8x16 cell size as a one-byte one, though it takes 16 pixels of the line.
    EXPECT_EQ(drawn("aあ\nc", p), (LIST{"a 100,50 000000 -1 8x16", "あ 108,50 000000 -1 8x16", "c 100,68 000000 -1 8x16"}));
    p.gap = -4;
    EXPECT_EQ(drawn("a\nc", p), (LIST{"a 100,50 000000 -1 8x16", "c 100,62 000000 -1 8x16"}));
}

TEST(TAGTEXT, CentredAndRightAlignedLines)
{
    TAGPARAMS p;
    p.x = 100;
    p.align = 0;
    // Each line starts at x + (align - 1) times half its width. With align 0, "ab" is 16 wide and
    // starts at 100 - 8 = 92, and "abcd" at 100 - 16 = 84.
    EXPECT_EQ(drawn("ab\nabcd", p),
              (LIST{"a 92,0 000000 -1 8x16", "b 100,0 000000 -1 8x16", "a 84,16 000000 -1 8x16", "b 92,16 000000 -1 8x16",
                    "c 100,16 000000 -1 8x16", "d 108,16 000000 -1 8x16"}));
    // At -1 the shift is the whole width, so lines end at x: three cells start at 100 - 24 = 76,
    // and the wrapped "d" at 92.
    p.align = -1;
    p.wrap = 3;
    // The wrapped line is measured from its first item.
    EXPECT_EQ(drawn("abcd", p), (LIST{"a 76,0 000000 -1 8x16", "b 84,0 000000 -1 8x16", "c 92,0 000000 -1 8x16",
                                      "d 92,16 000000 -1 8x16"}));
    // Any other alignment moves each line by (alignment - 1) times half its own width.
    p.align = 2;
    p.wrap = 0;
    EXPECT_EQ(drawn("ab\nabcd", p),
              (LIST{"a 108,0 000000 -1 8x16", "b 116,0 000000 -1 8x16", "a 116,16 000000 -1 8x16",
                    "b 124,16 000000 -1 8x16", "c 132,16 000000 -1 8x16", "d 140,16 000000 -1 8x16"}));
}

TEST(TAGTEXT, LinesBeforeTheFirstLineAreNotDrawn)
{
    TAGPARAMS p;
    p.pagelines = 3;
    p.firstline = 3;
    TAGLAYOUT r;
    // Drawing starts again at the top: "d" is the fourth line of the text but stands at y 0. The
    // widest line is still the undrawn "abcd".
    EXPECT_EQ(drawn("abcd\nb\nc\rd\ne", p, &r), (LIST{"d 0,0 000000 -1 8x16", "e 0,16 000000 -1 8x16"}));
    EXPECT_EQ(r.widest, 4);
    EXPECT_EQ(r.lines, 2);
}

TEST(TAGTEXT, RubyOverItsBaseInSmallCells)
{
    TAGPARAMS p;
    p.y = 32;
    p.flags = TAG_RUBY;
    // The reading uses half-size cells, so each of its two-byte characters takes 8 pixels. It
    // starts at the base's left edge, x 8, without centring, and one small cell above the line: 32
    // - 8 = 24.
    EXPECT_EQ(drawn("x%rsあい%rcかきく%re", p),
              (LIST{"x 0,32 000000 -1 8x16", "あ 8,32 000000 -1 8x16", "い 24,32 000000 -1 8x16",
                    "か 8,24 000000 -1 4x8", "き 16,24 000000 -1 4x8", "く 24,24 000000 -1 4x8"}));
    p.flags = 0;
    EXPECT_EQ(drawn("%rsあ%rcか%re", p),
              (LIST{"あ 0,32 000000 -1 8x16", "( 16,32 000000 -1 8x16", "か 24,32 000000 -1 8x16",
                    ") 40,32 000000 -1 8x16"}));
}

TEST(TAGTEXT, RubyWrapsOnItsOwnLineAtTwiceTheWidth)
{
    TAGPARAMS p;
    p.y = 32;
    p.wrap = 2;
    p.flags = TAG_RUBY;
    // Two cells of text are four small cells, which the first two reading characters fill. The
    // third goes back to the base's x, a full line height lower: 24 + 16 = 40.
    EXPECT_EQ(drawn("%rsあ%rcかきく%re", p),
              (LIST{"あ 0,32 000000 -1 8x16", "か 0,24 000000 -1 4x8", "き 8,24 000000 -1 4x8",
                    "く 0,40 000000 -1 4x8"}));
}

// A "%%" in ruby text is one ruby cell wide, like any one-byte ruby character.
TEST(TAGTEXT, PercentInRubyIsOneSmallCell)
{
    TAGPARAMS p;
    p.flags = TAG_RUBY;
    EXPECT_EQ(drawn("%rsab%rc%%x%re", p), (LIST{"a 0,0 000000 -1 8x16", "b 8,0 000000 -1 8x16",
                                                 "% 0,-8 000000 -1 4x8", "x 4,-8 000000 -1 4x8"}));
}

TEST(TAGTEXT, RubyWithoutStartSitsAtTheCurrentColumn)
{
    TAGPARAMS p;
    p.flags = TAG_RUBY;
    // With no %rs to mark a base, the reading starts where the next character would go, x 16 after
    // two cells.
    EXPECT_EQ(drawn("ab%rcか%rec", p),
              (LIST{"a 0,0 000000 -1 8x16", "b 8,0 000000 -1 8x16", "か 16,-8 000000 -1 4x8", "c 16,0 000000 -1 8x16"}));
    // ... also after an earlier ruby has ended.
    EXPECT_EQ(drawn("%rsa%rcx%reb%rcy%re", p), (LIST{"a 0,0 000000 -1 8x16", "x 0,-8 000000 -1 4x8",
                                                      "b 8,0 000000 -1 8x16", "y 16,-8 000000 -1 4x8"}));
}

TEST(TAGTEXT, IconsAfterAllGlyphsAtTheirCells)
{
    TAGPARAMS p;
    p.x = 10;
    // Icons are handed over after the glyphs but keep the cells they were met at: the first stands
    // at 10 and pushes "a" to 26. The one without a number takes no room and makes no call, so "b"
    // follows at 34.
    EXPECT_EQ(drawn("%o[12]a%o[]b%o[3]", p),
              (LIST{"a 26,0 000000 -1 8x16", "b 34,0 000000 -1 8x16", "icon 12 10,0", "icon 3 42,0"}));
}

TEST(TAGTEXT, EndCursorAfterTheEnd)
{
    TAGPARAMS p;
    p.flags = TAG_ENDCURSOR;
    // The cursor point lies 8 right and 8 below its place. With no wrap width it goes to the start
    // of the next line, so even an empty text gives 0 + 8 and 16 + 8.
    EXPECT_EQ(drawn("", p), (LIST{"end 8,24"}));
    p.wrap = 10;
    p.flags = TAG_ENDCURSOR | TAG_ANIMATE;
    // With a wrap width the cursor stays on the line while it fits: "ab" ends at 16, so it stands
    // at 24,8.
    EXPECT_EQ(drawn("ab", p), (LIST{"a 0,0 000000 -1 8x16", "b 8,0 000000 -1 8x16", "end 24,8 animated"}));
    // At the last cell the cursor takes the next line.
    EXPECT_EQ(drawn("123456789", p).back(), "end 8,24 animated");
    // Not finished: no cursor.
    p.limit = 1;
    EXPECT_EQ(drawn("ab", p), (LIST{"a 0,0 000000 -1 8x16"}));
    // A full page is finished.
    p.limit = all;
    p.wrap = 0;
    p.pagelines = 1;
    p.flags = TAG_ENDCURSOR;
    EXPECT_EQ(drawn("a\nb", p), (LIST{"a 0,0 000000 -1 8x16", "end 8,24"}));
}

// On a later page the end cursor and the ruby stand from the first line drawn; the ruby of an
// earlier line is not drawn.
TEST(TAGTEXT, EndCursorAndRubyOfALaterPage)
{
    TAGPARAMS p;
    p.pagelines = 1;
    p.firstline = 1;
    p.flags = TAG_ENDCURSOR;
    EXPECT_EQ(drawn("a\nb", p), (LIST{"b 0,0 000000 -1 8x16", "end 8,24"}));
    p.wrap = 10;
    EXPECT_EQ(drawn("a\nb", p), (LIST{"b 0,0 000000 -1 8x16", "end 16,8"}));
    p.wrap = 0;
    p.pagelines = 0;
    p.flags = TAG_RUBY;
    // The skipped line's reading is left out as well. The second one sits 8 above the first line
    // drawn, at -8.
    EXPECT_EQ(drawn("%rsあ%rcか%re\n%rsい%rcき%re", p), (LIST{"い 0,0 000000 -1 8x16", "き 0,-8 000000 -1 4x8"}));
}

// A ruby character that would end exactly at twice the wrap width takes the next ruby line.
TEST(TAGTEXT, RubyCharacterAtTheWrapBoundWraps)
{
    TAGPARAMS p;
    p.y = 32;
    p.wrap = 2;
    p.flags = TAG_RUBY;
    // The two kana fill the four small cells that wrap 2 allows, so the one-byte "a" would be the
    // fifth and starts the next ruby line at y 40.
    EXPECT_EQ(drawn("%rsあ%rcかきa%re", p), (LIST{"あ 0,32 000000 -1 8x16", "か 0,24 000000 -1 4x8",
                                                   "き 8,24 000000 -1 4x8", "a 0,40 000000 -1 4x8"}));
}

// The end cursor of a centred or right-aligned text follows its line; on the next line it
// stands at x.
TEST(TAGTEXT, EndCursorOfAlignedLines)
{
    TAGPARAMS p;
    p.x = 100;
    p.wrap = 10;
    p.flags = TAG_ENDCURSOR;
    p.align = 0;
    EXPECT_EQ(drawn("ab", p), (LIST{"a 92,0 000000 -1 8x16", "b 100,0 000000 -1 8x16", "end 116,8"}));
    // Nine of ten cells are taken, so the cursor moves down and ignores the centring: 100 + 8 and
    // 16 + 8.
    EXPECT_EQ(drawn("123456789", p).back(), "end 108,24");
    p.align = -1;
    EXPECT_EQ(drawn("ab", p), (LIST{"a 84,0 000000 -1 8x16", "b 92,0 000000 -1 8x16", "end 108,8"}));
}

// The text window's rectangle: the anchors move the content by the margin, the border and its
// size; the title gains the margin only above a body; at least the given cells and body lines.
TEST(TAGTEXT, TextWindowRectangleByAnchorsAndMinimums)
{
    SWINSTYLE style;
    // The border shows in the results for anchors 0 and 4 alone: 200 + 3 = 203 as a left edge, and
    // 200 - 3 = 197 as a right edge.
    style.skin.border = 3;
    // This local table hides the layout table of the same name within the test.
    struct {
        const char *title, *body;
        uint8_t hanchor, vanchor;
        int8_t gap;
        // Lower bounds on the content: "a" with 5 cells, 3 lines and 10 extra gives 40 + 10 + 8 =
        // 58 wide and 48 + 8 = 56 high, the 8 being the margin on both sides.
        int32_t mincells, minlines;
        uint16_t extra;
        // The opening stage scales the height, rounded down: the full 62 is a title of 16, a
        // margin of 4, two body lines with their gap, 34, and the outer margins, 8. Step 1 of 3
        // gives 20 and step 0 gives none. A negative step, or steps 0, gives the full height.
        int16_t step, steps;
        // Left, top, right and bottom, the last two being the first two plus width and height.
        SRECT rect;
    } cases[] = {
        {"T", "", 1, 1, 0, 0, 0, 0, 0, 0, {196, 96, 212, 120}},
        {"T", "", 0, 1, 0, 0, 0, 0, 0, 0, {203, 96, 219, 120}},
        {"T", "", 2, 2, 0, 0, 0, 0, 0, 0, {192, 88, 208, 112}},
        {"T", "", 3, 3, 0, 0, 0, 0, 0, 0, {188, 80, 204, 104}},
        {"T", "", 4, 4, 0, 0, 0, 0, 0, 0, {181, 73, 197, 97}},
        {"T", "ab\ncd", 1, 1, 2, 0, 0, 0, 0, 0, {196, 96, 220, 158}},
        {"T", "ab\ncd", 1, 1, 2, 0, 0, 0, 1, 3, {196, 96, 220, 116}},
        {"T", "ab\ncd", 1, 1, 2, 0, 0, 0, 3, 3, {196, 96, 220, 158}},
        {"T", "ab\ncd", 1, 1, 2, 0, 0, 0, 0, 3, {196, 96, 220, 96}},
        {"T", "ab\ncd", 1, 1, 2, 0, 0, 0, -1, 3, {196, 96, 220, 158}},
        {nullptr, "a", 1, 1, 0, 5, 3, 10, 0, 0, {196, 96, 254, 152}},
        {"", "abc", 1, 1, 0, 0, 0, 0, 0, 0, {196, 96, 228, 120}},
    };
    for (const auto &c : cases) {
        // Made anew for each row, so no setting carries over from the row before.
        TEXTWINDOWPARAMS w;
        w.x = 200;
        w.y = 100;
        w.margin = 4;
        w.title = c.title;
        w.body = c.body;
        w.hanchor = c.hanchor;
        w.vanchor = c.vanchor;
        w.gap = c.gap;
        w.mincells = c.mincells;
        w.minlines = c.minlines;
        w.extrawidth = c.extra;
        w.step = c.step;
        w.steps = c.steps;
        // The anchors are cast to int because a uint8_t would be streamed as a character. A dash
        // marks an absent title, to tell it from an empty one.
        EXPECT_EQ(drawtextwindow(w, style, 0), c.rect) << (c.title ? c.title : "-") << "|" << c.body << " "
                                                       << int(c.hanchor) << int(c.vanchor);
    }
}
