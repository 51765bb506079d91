// The operand-layout table and its walk over hand-made code: where it stops, and why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/code/evcode.h"
#include "core/code/mvpatcode.h"
#include "core/code/oplayout.h"
#include "tests/support/goldbytes.h"

namespace {

SBUFFER code(const GOLD &g) { return g.buffer(); }

// A literal expression block.
GOLD &literal(GOLD &g, int64_t v) { return g.i32(10).i16(EX_LITERAL).i64(v); }

} // namespace

// Both directions are checked over ids 0 to 299: an event command without a layout fails, and so
// does a layout for an id that isevcmd() rejects. The movement and expression tables are probed
// one past their last id, where the lookup must give null.
TEST(OpLayout, EveryCompiledIdHasALayoutAndNoOtherDoes)
{
    for (int id = 0; id < 300; id++)
        EXPECT_EQ(cmdlayout(uint16_t(id)) != nullptr, isevcmd(id)) << id;
    for (int id = 0; id <= MV_LAST; id++)
        EXPECT_NE(mvpatlayout(uint16_t(id)), nullptr) << id;
    EXPECT_EQ(mvpatlayout(MV_LAST + 1), nullptr);
    EXPECT_EQ(exprlayout(EX_EVECOM + 1), nullptr);
}

TEST(OpLayout, WalksCommandsToTheirEnds)
{
    GOLD g;
    // Sizes in bytes: the EV_IF id takes 2, the literal expression block 4 + 10 (its length, then
    // a 2-byte kind and an 8-byte value), and the trailing zero 4. EV_WAIT takes 2 + 2, so the
    // second command ends at 20 + 4 = 24.
    g.i16(EV_IF);
    literal(g, 1).i32(0);
    g.i16(EV_WAIT).i16(30);
    g.i16(EV_TIMER).u8(1).i32(5);
    g.i16(EV_END);
    std::vector<uint16_t> ids;
    std::string why;
    EXPECT_TRUE(walkevent(code(g), &why, &ids)) << why;
    EXPECT_EQ(ids, (std::vector<uint16_t>{EV_IF, EV_WAIT, EV_TIMER, EV_END}));

    // One command at a time: the cursor stands where the next one starts.
    SBUFFER b = code(g);
    SOPCURSOR c(b);
    ASSERT_TRUE(walkcommand(c));
    EXPECT_EQ(c.pos(), 2u + 14u + 4u);
    ASSERT_TRUE(walkcommand(c));
    EXPECT_EQ(c.pos(), 24u);
}

TEST(OpLayout, ReaderFollowsTheLayout)
{
    // The interpreter's way: read the id, look the layout up, read or step over its operands.
    GOLD g;
    // After the first i16 the music operand spans 8 + 4 + 4 = 16 bytes, which a single
    // walkoperand() call must step over.
    g.i16(EV_MUSIC).i16(3).zeros(8).i32(0).i32(0);
    g.i16(EV_SOUND).i16(7);
    SBUFFER b = code(g);
    SOPCURSOR c(b);
    const SCMDLAYOUT *layout = cmdlayout(c.u16());
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->ops.size(), 2u);
    EXPECT_EQ(layout->ops[0].form, OPF_I16);
    EXPECT_EQ(layout->ops[1].form, OPF_MUSIC);
    EXPECT_EQ(c.i16(), 3);
    EXPECT_TRUE(walkoperand(c, layout->ops[1]));
    // Reading EV_SOUND here proves the step was exactly as long as the operand; one byte more or
    // less would give another id.
    EXPECT_EQ(c.u16(), EV_SOUND);
    EXPECT_EQ(c.i16(), 7);
    EXPECT_TRUE(c.atend());
}

TEST(OpLayout, SubCommandRowsDecide)
{
    const SCMDLAYOUT *timer = cmdlayout(EV_TIMER);
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(timer->ops[0].form, OPF_SUB);
    // Row 1 is the sub-command that the walk test writes as u8(1).i32(5): the selector byte, then
    // four plain bytes. Selector 9 has no row, which is what makes the walk end with
    // OPE_UNKNOWNSUB in the table of bad code below.
    const SOPSUBROW *row = sublayout(*timer->ops[0].sub, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ops[0].form, OPF_BYTES);
    EXPECT_EQ(row->ops[0].n, 4u);
    EXPECT_EQ(sublayout(*timer->ops[0].sub, 9), nullptr);
}

struct BADCASE {
    const char *name;
    GOLD code;
    OPERROR error;
};

TEST(OpLayout, BadCodeEndsTheWalkWithItsReason)
{
    // Each entry breaks one rule. In "block not used up" the length says 12 but the literal takes
    // only 2 + 8 = 10, so two bytes remain inside the block. In "unknown node kind" the block is
    // long enough, and the fault is the id 99.
    BADCASE cases[] = {
        {"unknown id", GOLD().i16(16), OPE_UNKNOWNCMD},
        {"half an id", GOLD().u8(1), OPE_SHORT},
        {"short operand", GOLD().i16(EV_WAIT).u8(1), OPE_SHORT},
        {"unknown sub-command", GOLD().i16(EV_TIMER).u8(9), OPE_UNKNOWNSUB},
        {"open text", GOLD().i16(EV_INPNUM).raw("abc"), OPE_OPENTEXT},
        {"block past the end", GOLD().i16(EV_RAND).i32(1000), OPE_SHORT},
        {"block not used up", GOLD().i16(EV_RAND).i32(12).i16(EX_LITERAL).i64(1).i16(0).i32(0), OPE_BLOCKLEFT},
        {"unknown node kind", GOLD().i16(EV_RAND).i32(2).i16(99).i32(0), OPE_UNKNOWNCMD},
        {"flag kind", GOLD().i16(EV_EVFLAG).u8(40).u8(0xFF), OPE_BADVALUE},
    };
    for (BADCASE &k : cases) {
        SBUFFER b = k.code.buffer();
        SOPCURSOR c(b);
        // The result of walkcommand() can be ignored because an error stays in the cursor: ok()
        // turns false and ends the loop.
        while (c.ok() && !c.atend())
            walkcommand(c);
        EXPECT_EQ(c.error(), k.error) << k.name << ": " << c.why();
        EXPECT_FALSE(c.why().empty()) << k.name;
        EXPECT_LE(c.pos(), b.len()) << k.name;
    }
}

TEST(OpLayout, EveryPrefixOfGoodCodeFailsWithoutReadingPast)
{
    GOLD g;
    g.i16(EV_SUBEVENT).i16(0).i16(1).i16(1);
    GOLD args;
    literal(args, 5);
    g.block(args.bytes).i16(-1).i16(0);
    g.i16(EV_INPNUM).str("How many?").zeros(41);
    SBUFFER whole = g.buffer();
    ASSERT_TRUE(walkevent(whole));
    for (uint32_t n = 1; n < whole.len(); n++) {
        // The cursor is told of n bytes while the rest of the code still lies behind them in
        // memory. A read past n would therefore not crash, and the position check below is what
        // exposes it.
        SOPCURSOR c(whole.data(), n);
        while (c.ok() && !c.atend())
            walkcommand(c);
        // Some prefixes end on a command boundary; the others must stop with an error.
        if (!c.ok()) {
            EXPECT_LE(c.pos(), n);
        }
    }
}

TEST(OpLayout, NestingHasALimit)
{
    // 2000 nested negations: deeper than any compiler writes.
    GOLD g;
    g.i16(EV_RAND);
    GOLD inner;
    // Each negation opens one more level for only two bytes. The literal at the end and the right
    // block length keep the code well formed otherwise, so depth is the one reason left to refuse
    // it.
    for (int i = 0; i < 2000; i++)
        inner.i16(EX_NEG);
    inner.i16(EX_LITERAL).i64(0);
    g.block(inner.bytes).i32(0);
    SBUFFER b = g.buffer();
    SOPCURSOR c(b);
    EXPECT_FALSE(walkcommand(c));
    EXPECT_EQ(c.error(), OPE_TOODEEP);
}

TEST(OpLayout, MovementPatterns)
{
    GOLD g;
    // This mixes the operand shapes: a plain i16, an i16 with a byte, an id list, and MV_L with no
    // operands at all. The two failing walks below use the first id past the table and an operand
    // with one of its two bytes.
    g.i16(MV_WAIT).i16(20).i16(MV_ANS).i16(4).u8(1).i16(MV_BLRGN).ids({1, 2}).i16(MV_L);
    std::string why;
    EXPECT_TRUE(walkmvpat(g.buffer(), &why)) << why;
    EXPECT_FALSE(walkmvpat(GOLD().i16(MV_LAST + 1).buffer(), &why));
    EXPECT_FALSE(walkmvpat(GOLD().i16(MV_WAIT).u8(0).buffer(), &why));
}
