#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "core/base/numeric.h"
#include "core/base/sstr.h"
#include "core/data/basesettings.h"
#include "core/data/battletables.h"
#include "core/data/partyrecords.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/numbertext.h"

namespace {

const double INF = GAMEINF;
const double IEEEINF = std::numeric_limits<double>::infinity();

struct BINCASE {
    double a, b, lower, expected; // lower: the limit for satpow
};

} // namespace

TEST(GameNumber, Satadd)
{
    const BINCASE cases[] = {
        {INF, -INF, GAMELOW, 0},
        {99999990, 20, GAMELOW, GAMEMAX},
        {-5, -10, 0, 0},
        {INF, 5, GAMELOW, INF},
        {5, -INF, GAMELOW, -INF},
        {-INF, -INF, GAMELOW, -INF},
        {-99999990, -20, GAMELOW, GAMELOW},
        {99999999, 0, GAMELOW, 99999999},
        {1.5, 2.25, GAMELOW, 3.75},
        {IEEEINF, 1, GAMELOW, INF},
        {std::nan(""), 4, GAMELOW, 4},
        // An infinity on the right side as on the left; opposite infinities give 0 in either order.
        {5, INF, GAMELOW, INF},
        {INF, INF, GAMELOW, INF},
        {-INF, INF, GAMELOW, 0},
        {-INF, 5, GAMELOW, -INF},
        {-5, -INF, 0, -INF},
    };
    for (const BINCASE &c : cases)
        EXPECT_EQ(satadd(c.a, c.b, c.lower), c.expected) << c.a << " + " << c.b;
}

TEST(GameNumber, SatmulAndSatdiv)
{
    const BINCASE mul[] = {
        {INF, 0, GAMELOW, 1},
        {-INF, 3, GAMELOW, -INF},
        {-INF, 0, GAMELOW, -1},
        {-INF, -2, 0, INF},
        {-1, INF, GAMELOW, -INF},
        {10000, 10000, GAMELOW, GAMEMAX},
        {-10000, 10000, GAMELOW, GAMELOW},
        {-10000, 10000, 0, 0},
        {-3, 2, 0, 0},
        {-3, 2, GAMELOW, -6},
        {-IEEEINF, 2, GAMELOW, -INF},
        // Zero on the left of an infinity counts as positive too.
        {0, INF, GAMELOW, 1},
        {0, -INF, GAMELOW, -1},
        {2, -INF, GAMELOW, -INF},
    };
    for (const BINCASE &c : mul)
        EXPECT_EQ(satmul(c.a, c.b, c.lower), c.expected) << c.a << " * " << c.b;
    const BINCASE div[] = {
        {5, 0, GAMELOW, INF},
        {-5, 0, GAMELOW, -INF},
        {0, 0, GAMELOW, 1},
        {INF, INF, GAMELOW, 1},
        {7, INF, GAMELOW, 0},
        {7, -INF, GAMELOW, 0},
        {9, 2, GAMELOW, 4.5},
        {99999999, 0.5, GAMELOW, GAMEMAX},
    };
    for (const BINCASE &c : div)
        EXPECT_EQ(satdiv(c.a, c.b, c.lower), c.expected) << c.a << " / " << c.b;
}

TEST(GameNumber, Satpow)
{
    const BINCASE cases[] = {
        {-2, 3, INF, 0},
        {0.5, -INF, INF, INF},
        {0.5, INF, INF, 0},
        {2, INF, 500, 500},
        {2, -INF, INF, 0},
        {1, INF, INF, 1},
        {1, -INF, INF, 1},
        {INF, 2, 77, 77},
        {7, 0, INF, 1},
        {INF, 0, INF, 1},
        {2, 3, INF, 8},
        {10, 9, INF, GAMEMAX},
        {10, 9, 1000, 1000},
        {-2, 0.5, INF, 0},
        {2, -1, INF, 0.5},
        // Either infinity as the exponent sorts the base by 1 itself, close to it on both sides.
        {1.5, INF, 500, 500},
        {0.75, INF, 500, 0},
        {1.5, -INF, 500, 0},
        {0.75, -INF, 500, 500},
        {0, INF, 500, 0},
        {0, -INF, 500, 500},
        {-2, INF, 500, 0},
    };
    for (const BINCASE &c : cases)
        EXPECT_EQ(satpow(c.a, c.b, c.lower), c.expected) << c.a << " ^ " << c.b;
}

TEST(GameNumber, StoringForms)
{
    double v = 0;
    EXPECT_EQ(satmulto(&v, INF, GAMELOW), 1);
    v = 0;
    EXPECT_EQ(satmulzeroto(&v, INF, GAMELOW), 0);
    EXPECT_EQ(v, 0);
    v = 5;
    EXPECT_EQ(satmulzeroto(&v, 0, 2), 2);
    // A zero factor on either side stores the larger of 0 and the lower bound.
    const struct {
        double lower, stored;
    } zeros[] = {{2, 2}, {1, 1}, {0.5, 0.5}, {0, 0}, {-5, 0}, {GAMELOW, 0}};
    for (const auto &z : zeros) {
        for (auto [start, factor] : {std::pair{5.0, 0.0}, std::pair{0.0, 3.0}, std::pair{0.0, 0.0}}) {
            v = start;
            EXPECT_EQ(satmulzeroto(&v, factor, z.lower), z.stored) << z.lower << " " << start << " " << factor;
            EXPECT_EQ(v, z.stored);
        }
    }
    v = 5;
    EXPECT_EQ(sataddto(&v, 3, GAMELOW), 8);
    EXPECT_EQ(satdivto(&v, 0, GAMELOW), INF);
    EXPECT_EQ(v, INF);
}

TEST(GameNumber, RateAndRounding)
{
    EXPECT_EQ(rate3600(200, 1800), 100);
    EXPECT_EQ(rate3600(0, INF), 0);
    EXPECT_EQ(rate3600(INF, 0), 0);
    EXPECT_EQ(rate3600(INF, 1800), INF);
    // A value that is no number is 0, so against an infinity it gives 0 as well, not the 1 of an
    // infinity times 0.
    EXPECT_EQ(rate3600(INF, std::nan("")), 0);
    EXPECT_EQ(rate3600(std::nan(""), INF), 0);
    // A real infinity is the game's infinity, which stays whole.
    const double in[] = {0, 0.25, 1, 1.5, 7.99, -0.25, -1, -1.5, -7.99, IEEEINF, -IEEEINF, INF, -INF};
    const double out[] = {0, 1, 1, 1, 7, -1, -1, -1, -7, INF, -INF, INF, -INF};
    for (size_t i = 0; i < sizeof in / sizeof in[0]; ++i)
        EXPECT_EQ(roundnonzero(in[i]), out[i]) << in[i];
}

TEST(GameNumber, SuccessLevels)
{
    // Chances 3 and 1.5 always succeed; 0.75 is the one roll by chance and ends the roll.
    int seen2 = 0, seen3 = 0;
    setrandseed(1);
    for (int i = 0; i < 200; ++i) {
        int32_t n = successlevels(4, 1, 0.5, 3);
        ASSERT_TRUE(n == 2 || n == 3) << n;
        seen2 += n == 2;
        seen3 += n == 3;
    }
    EXPECT_GT(seen2, 0);
    EXPECT_GT(seen3, 0);
    uint64_t before = randdrawcount();
    EXPECT_EQ(successlevels(4, 0, 0.5, 3), 0);
    EXPECT_EQ(successlevels(0, 3, 0.5, 3), 0);
    EXPECT_EQ(randdrawcount(), before);
    // Under seed 1 the first draw is 41 / 32768: a chance of 0.5 succeeds, then 18467 / 32768
    // fails it.
    setrandseed(1);
    EXPECT_EQ(successlevels(5, 5, 1, 0.5), 1);
    EXPECT_EQ(randdrawcount() - before, 2u);
    // A sure chance stops at the level limit; a chance of exactly 1 is sure too and is no
    // chance level, so it does not use up the one chance level either.
    EXPECT_EQ(successlevels(3, 1, 2, INF), 3);
    EXPECT_EQ(successlevels(3, 1, 2, 1), 3);
    EXPECT_EQ(successlevels(3, 1, 2, 1.5), 3);
    // A maximum of one level gives that one level to a sure chance; a maximum below 1 gives none.
    EXPECT_EQ(successlevels(1, 1, 2, INF), 1);
    EXPECT_EQ(successlevels(1, 3, 0.5, 3), 1);
    EXPECT_EQ(successlevels(-1, 3, 0.5, 3), 0);
    // The setting of a critical table: the row count is the level limit.
    SDMGLABELS labels;
    labels.rows.resize(2);
    labels.levelbyte = 1;
    labels.values[0] = 0.5;
    EXPECT_EQ(successlevels(labels, 8), 2);
}

TEST(GameNumber, RateCurve)
{
    SPENRATE curve;
    curve.mode = 0;
    curve.p = 1;    // exponent
    curve.q = 0.5;  // value at ratio 1
    curve.scale = 1;
    EXPECT_DOUBLE_EQ(curve.curve(1), 0.5);
    EXPECT_DOUBLE_EQ(curve.curve(2), 0.75);
    EXPECT_EQ(curve.curve(0.5), 0);
    EXPECT_EQ(curve.curve(INF), 1);
    EXPECT_EQ(curve.curve(IEEEINF), 1);
    EXPECT_EQ(curve.curve(std::nan("")), 0);
    EXPECT_EQ(curve.curve(0), 0);
    curve.mode = 1;
    EXPECT_DOUBLE_EQ(curve.curve(1), 0.5);
    curve.mode = 2;
    EXPECT_DOUBLE_EQ(curve.curve(0.5), 0.25);
    EXPECT_DOUBLE_EQ(curve.curve(2), 0.75);
    curve.mode = 5;
    EXPECT_EQ(curve.curve(0.99), 0);
    EXPECT_EQ(curve.curve(1), 0.5);
    EXPECT_EQ(curve.curve(1.01), 1);
    // The two curves that join a power below to the type-0 form above (1/3 where they meet).
    const struct {
        uint8_t mode;
        double exponent, value, x, p;
    } joined[] = {
        {1, 1, 0.5, 2, 2.0 / 3},
        {3, 1, 0.5, 0.5, 0.25 / 1.6875},      // 0.5^2 / (3 x 0.75^2)
        {3, 1, 0.5, 1, 0.5},                  // past e = 0.75: 1 - 0.5 / 1
        {4, 2, 0.5, 1, 0.5625},               // f = 1: ((1 - 1 - 0.5) / 2 + 1)^2
        {4, 3, 0.5, 0.5, 0.5 * 8.0 / 27},     // f = 0.5: ((0.5 - 1) / 1.5 + 1)^3 x 0.5
        {4, 3, 0.5, 2, 0.75},                 // past e / (1 - f) = 1: 1 - 0.5 / 2
    };
    for (const auto &j : joined) {
        curve.mode = j.mode;
        curve.p = j.exponent;
        curve.q = j.value;
        EXPECT_NEAR(curve.curve(j.x), j.p, 1e-12) << int(j.mode) << " " << j.x;
    }
    curve.p = 1;
    curve.q = 0.5;
    curve.mode = 9;
    EXPECT_EQ(curve.curve(3), 0.5);
    curve.mode = 0;
    curve.scale = 2;
    EXPECT_DOUBLE_EQ(curve.curve(1), 0.75);
}

TEST(GameNumber, Powcombine)
{
    SRATEOPTS o;
    o.first = 8;     // x1^1
    o.second = 16;   // x2^2
    o.limit = 1000;
    o.rate = 1800;   // 1 + x3 / 2
    EXPECT_DOUBLE_EQ(powcombine(o, 2, 3, 2, 2), 2 * 3 * 4 * 2);
    EXPECT_EQ(powcombine(o, 2, 3, 2, -4), 0);
    // The first power stops at its limit.
    EXPECT_EQ(powcombine(o, 1, 5000, 1, 0), 1000);
    // An infinite power stops at the limit of its own step: the first's limit, 99,999,999 for the
    // second.
    EXPECT_EQ(powcombine(o, 1, INF, 1, 0), 1000);
    EXPECT_EQ(powcombine(o, 1, 1, INF, 0), GAMEMAX);
}

TEST(GameNumber, ShareExp)
{
    SFORMATION f;
    f.items.resize(4);
    f.items[0].member = 0;
    f.items[1].member = 3;
    f.items[2].member = 5;
    EXPECT_EQ(shareexp(f, '<', 10), 4);
    EXPECT_EQ(shareexp(f, '<', -10), -4);
    EXPECT_EQ(shareexp(f, '<', 9), 3);
    EXPECT_EQ(shareexp(f, '<', 200), 67);
    EXPECT_EQ(shareexp(f, 0, 10), 10);
    EXPECT_EQ(shareexp(f, -5, 10), 10);
    // 60 is '<'; 120 scales by 3^-2, rounding up.
    EXPECT_EQ(shareexp(f, 120, 10), 2);
    // Every other positive mode m scales by n^(-m/60), rounding up: 1, the two next to '<', 127.
    EXPECT_EQ(shareexp(f, 1, 6000), 5892);
    EXPECT_EQ(shareexp(f, 59, 600), 204);
    EXPECT_EQ(shareexp(f, 61, 600), 197);
    EXPECT_EQ(shareexp(f, 127, 1000), 98);
    // By the number of members: one keeps the amount, two and four share it.
    const struct {
        int members;
        int64_t amount, share;
    } counts[] = {{0, 10, 10}, {1, 10, 10}, {2, 10, 5}, {2, 11, 6}, {4, 10, 3}, {4, 8, 2}, {4, -10, -3}};
    for (const auto &c : counts) {
        SFORMATION g;
        g.items.resize(5);
        for (int i = 0; i < c.members; ++i)
            g.items[size_t(i)].member = int16_t(i + 1);
        EXPECT_EQ(shareexp(g, '<', c.amount), c.share) << c.members << " " << c.amount;
    }
    SFORMATION one;
    one.items.resize(3);
    one.items[1].member = 2;
    EXPECT_EQ(shareexp(one, '<', 10), 10);
    EXPECT_EQ(shareexp(one, 120, 10), 10);
}

TEST(NumberText, Numtext)
{
    struct CASE {
        double x;
        int sig, maxdec;
        const char *text;
    } cases[] = {
        {-0.5, 3, 2, "-0.5"},
        {123.45, 3, 2, "123"},
        {12.345, 3, 2, "12.3"},
        {0.0125, 3, 2, "0.01"},
        {0, 3, 2, "0"},
        {5, 3, 2, "5"},
        {1.05, 3, 2, "1.05"},
        {1.001, 3, 2, "1.01"},   // a fraction never ends in 0
        {0.001, 3, 2, "0.01"},
        {99999999, 3, 2, "99999999"},
        {-1234.5, 3, 2, "-1234"},
        {0.125, 3, 3, "0.125"},
        {0.05, 3, 1, "0.1"},     // the only decimal allowed is a 0 with a fraction left
        {10.01, 3, 3, "10.1"},   // the decimal that reaches three digits is the last one
        {std::nan(""), 3, 2, "0"},
        // Zeros before the first digit of a fraction count as no digit; the others do.
        {0.12345, 3, 5, "0.123"},
        {0.012345, 3, 5, "0.0123"},
        {1.2345, 3, 5, "1.23"},
        {0.5, 3, 0, "0"},        // no decimal allowed
        {2.5, 1, 2, "2"},        // one digit: the integer part fills it
        {9.5, 1, 2, "9"},
        {10.5, 1, 2, "10"},
        // The digits are those of the decimal value: none of these doubles is exact.
        {0.3, 3, 2, "0.3"},
        {1.2, 3, 3, "1.2"},
        {0.12, 3, 3, "0.12"},
        {2.675, 3, 3, "2.67"},
        {1.9999999999999998, 3, 2, "2"},
        {5 + 1e-14, 3, 2, "5.01"},   // a fraction too small to show still ends in 1
    };
    for (const CASE &c : cases) {
        SSTR t("junk");
        numtext(t, c.x, c.sig, c.maxdec);
        EXPECT_STREQ(t.c_str(), c.text) << c.x;
    }
}

TEST(NumberText, ValueAndRateTexts)
{
    SSTR t;
    valuetext(t, 100000000);
    EXPECT_STREQ(t.c_str(), "∞%");
    valuetext(t, -100000000);
    EXPECT_STREQ(t.c_str(), "-∞%");
    valuetext(t, 5000);
    EXPECT_STREQ(t.c_str(), "50%");
    valuetext(t, -1234);
    EXPECT_STREQ(t.c_str(), "-12.3%");
    valuetext(t, 1);
    EXPECT_STREQ(t.c_str(), "0.01%");
    // Hundredths of a percent shown as they are written, not as their nearest double is.
    const struct {
        int32_t v;
        const char *text;
    } exact[] = {{120, "1.2%"}, {12, "0.12%"}, {-120, "-1.2%"}, {3330, "33.3%"}, {7, "0.07%"}, {1010, "10.1%"}};
    for (auto e : exact) {
        valuetext(t, e.v);
        EXPECT_STREQ(t.c_str(), e.text) << e.v;
    }
    eqvaluetext(t, 1800);
    EXPECT_STREQ(t.c_str(), "50%");
    eqvaluetext(t, 0);
    EXPECT_STREQ(t.c_str(), "0%");

    const struct {
        double x;
        int32_t v;
    } rates[] = {{1, 10000}, {0.5, 5000}, {0.12345, 1235}, {0.87654, 8765}, {INF, 100000000},
                 {-0.5, -5000}, {0, 0}, {IEEEINF, 100000000},
                 {0.49995, 5000}, {0.50005, 5000}}; // toward 5000 from either side
    for (auto r : rates)
        EXPECT_EQ(ratepermyriad(r.x), r.v) << r.x;
}
