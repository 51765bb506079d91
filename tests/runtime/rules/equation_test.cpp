#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/base/numeric.h"
#include "core/base/sstr.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/gamenumber.h"
#include "rulesfixture.h"

namespace {

class Equation : public RULESGAME {};

double evaltext(const char *text, const CBCHARA *b = nullptr)
{
    SEQUATION code;
    {
        REPORTCAPTURE capture;
        compileequation(code, text, "test");
    }
    return evalequation(code, b);
}

} // namespace

TEST_F(Equation, ArithmeticAndPrecedence)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"2+3*4^2", 50},
        {"(2+3)*4", 20},
        {"2^3^2", 64},
        {"7%0", 7},
        {"7%4", 3},
        {"5/0", GAMEINF},
        {"2^(0-1)", 0.5},
        {"2^-1", 2}, // the compiler keeps no minus behind an operator
        {"(-2)^0.5", 0},
        {"99999999+1", GAMEMAX},
        {"-1*(5/0)", -GAMEINF},
        {"10-2-3", 5},
        {"100/4/5", 5},
        {"1+2*3-4/2", 5},
        {"((1))", 1},
        {"", 0},
        {"-99999999-5", GAMELOW},
    };
    for (const auto &c : cases)
        EXPECT_EQ(evaltext(c.text), c.value) << c.text;
}

TEST_F(Equation, BattlerOperands)
{
    CBCHARA b;
    setstats(b, {10, 20, 30, 40, 50});
    b.points.set(2, 77);
    b.conds.set(5, 3);
    gamestate.flags.set(1, 9);
    EXPECT_EQ(evaltext("atk*2+10", &b), 90);
    EXPECT_EQ(evaltext("hp+mp", &b), 77);
    EXPECT_EQ(evaltext("@cond[poison]*100", &b), 300);
    EXPECT_EQ(evaltext("@evf[boss]+1", &b), 10);
    // Without a battler only the event variables are read.
    EXPECT_EQ(evaltext("atk+hp+@cond[poison]+@evf[boss]"), 9);
    // A stat under a condition's rate.
    cond(0).statmult.set(3, 1800);
    cond(0).statmult.set(4, 3600);
    b.conds.set(0, 1);
    EXPECT_EQ(evaltext("atk", &b), 20);
    // A stat beyond a non-empty rate vector is multiplied by 0.
    EXPECT_EQ(evaltext("def", &b), 50);
    cond(0).statmult.set(4, 0);
    cond(0).statmult.trim();
    EXPECT_EQ(evaltext("def", &b), 0);
    // The stat record's bounds hold.
    b.conds.clear();
    gamedb.stats.at(2)->statinfoc.setreal(SSTATINFO::UPPER, 25);
    EXPECT_EQ(evaltext("agi", &b), 25);
}

// Outside a battle the own side is the current party's formation, through the view the members
// give the rules at start-up: members out of the formation and empty slots do not count.
TEST_F(Equation, AggregatesOutsideBattle)
{
    installpartyview();
    members.resize(4);
    CMEMBER &a = *members.at(0), &b = *members.at(1), &c = *members.at(2), &d = *members.at(3);
    setstats(a, {5});
    setstats(b, {7});
    setstats(c, {100});
    setstats(d, {1000});
    c.conds.set(0, 1);
    cond(0).condc.set32(SCONDINFO::FLAGS, 0x1); // knocked out
    a.points.set(2, 40);
    b.points.set(2, 2);
    d.points.set(2, 1000);
    SPARTY &party = *parties.atgrow(0);
    for (int16_t m : {0, -1, 1, 2})
        party.formation.add(SFORMSLOT{0, 0, 0, 0, m});
    gamestate.party = 0;
    EXPECT_EQ(evaltext("@mem:ns:str", &a), 12);
    EXPECT_EQ(evaltext("@mem:sf:str", &a), 100);
    EXPECT_EQ(evaltext("@mem:sf:count", &a), 1);
    EXPECT_EQ(evaltext("@mem:count", &a), 3);
    EXPECT_EQ(evaltext("@mem:ns:hp", &a), 42);
    EXPECT_EQ(evaltext("@ene:count", &a), 0);
    EXPECT_EQ(evaltext("@all:count", &a), 3);
    EXPECT_EQ(evaltext("@mem:count"), 0);
    // Another party is counted as soon as it is the current one; no party, nobody.
    parties.atgrow(1)->formation.add(SFORMSLOT{0, 0, 0, 0, 3});
    gamestate.party = 1;
    EXPECT_EQ(evaltext("@mem:ns:str", &a), 1000);
    gamestate.party = -1;
    EXPECT_EQ(evaltext("@mem:count", &a), 0);
    parties.clear();
    members.clear();
}

TEST_F(Equation, AggregatesInBattle)
{
    CBCHARA a, b, e1, e2;
    setstats(a, {1});
    setstats(b, {2});
    setstats(e1, {10});
    setstats(e2, {20});
    e1.side = e2.side = 1;
    e2.present = 0;
    TESTBATTLERS battle;
    battle.list = {&a, &b, &e1, &e2};
    for (CBCHARA *x : battle.list)
        x->battle = &battle;
    EXPECT_EQ(evaltext("@mem:ns:str", &a), 3);
    EXPECT_EQ(evaltext("@ene:ns:str", &a), 10);
    EXPECT_EQ(evaltext("@all:count", &a), 3);
    EXPECT_EQ(evaltext("@ene:count", &e1), 2);
    // The battle's global conditions count for every battler in it.
    cond(2).condc.set32(SCONDINFO::FLAGS, 0x1);
    battle.globals.add(2);
    EXPECT_EQ(evaltext("@all:sf:count", &a), 3);
    EXPECT_EQ(evaltext("@all:ns:count", &a), 0);
}

TEST_F(Equation, Rendering)
{
    gamestate.flags.set(1, 4);
    const struct {
        const char *text;
        const char *rendered;
    } cases[] = {
        {"atk*2+10", "atk*2+10"},
        {"(str+vit)/2", "(str+vit)/2"},
        {"@evf[boss]*0.125", "EVF[1]*0.12"},
        {"@cond[poison]-hp", "poison-hp"},
        {"@all:count+@mem:ns:str+@ene:sf:hp", "all:count+mem:ns:str+ene:sf:hp"},
        {"-0.5", "-0.5"},
        {"12.5+1.25", "12.5+1.25"}, // three significant digits, two decimals at most
        {"123.45*0.0125", "123*0.01"},
    };
    for (const auto &c : cases) {
        SSTR text("old");
        equationtext(compile(c.text), text);
        EXPECT_STREQ(text.c_str(), c.rendered) << c.text;
        // The end byte of the code is not written into the text.
        EXPECT_EQ(text.length(), std::strlen(c.rendered)) << c.text;
    }
    // A record outside the database renders as an empty name.
    gamedb.stats.resize(3);
    SSTR text;
    equationtext(compile("atk+1"), text);
    EXPECT_STREQ(text.c_str(), "+1");
}

TEST_F(Equation, TruncatedCodeEndsEarly)
{
    SEQUATION whole = compile("2*(atk+5)-def+@all:count");
    CBCHARA b;
    setstats(b, {0, 0, 0, 10, 4});
    // Without a party view the aggregate counts no one.
    EXPECT_EQ(evalequation(whole, &b), 2 * 15 - 4);
    // Every prefix of the code evaluates without reading past it and without a report.
    for (uint32_t n = 0; n < whole.len(); ++n) {
        SEQUATION part;
        part.addbytes(whole.data(), n);
        REPORTCAPTURE capture;
        uint32_t cursor = 0;
        SSTR text;
        double v = evalat(part, &b, cursor, &text);
        EXPECT_TRUE(capture.reports.empty()) << n;
        EXPECT_LE(cursor, n);
        EXPECT_FALSE(std::isnan(v));
    }
    // A literal cut inside its eight bytes reads the missing bytes as 0.
    SEQUATION cut = compile("3");
    SEQUATION shorter;
    shorter.addbytes(cut.data(), 5);
    double three = 3;
    uint8_t raw[8];
    std::memcpy(raw, &three, 8);
    raw[4] = raw[5] = raw[6] = raw[7] = 0;
    double expected;
    std::memcpy(&expected, raw, 8);
    EXPECT_EQ(evalequation(shorter, nullptr), expected);
    // Nesting far deeper than any compiled code ends the code instead of the stack.
    SEQUATION deep;
    for (int i = 0; i < 100000; ++i)
        deep.adddata(254, 1);
    EXPECT_EQ(evalequation(deep, nullptr), 0);
    uint32_t deepcursor = 0;
    EXPECT_EQ(evalat(deep, nullptr, deepcursor, nullptr), 0);
    EXPECT_EQ(deepcursor, deep.len()); // the whole code is read to its end
    // A cursor at the end gives 0; evalat leaves the cursor behind the end byte.
    SEQUATION two = compile("(1+2)*3");
    uint32_t cursor = 1;
    EXPECT_EQ(evalat(two, nullptr, cursor, nullptr), 3);
    EXPECT_EQ(cursor, 21u); // behind the nested expression's end byte
    cursor = two.len();
    EXPECT_EQ(evalat(two, nullptr, cursor, nullptr), 0);
}

TEST_F(Equation, DrawsNothing)
{
    CBCHARA b;
    setstats(b, {1, 2, 3, 4, 5});
    uint64_t before = randdrawcount();
    evaltext("str*vit+agi^2-@all:count", &b);
    EXPECT_EQ(randdrawcount(), before);
}

// A nested expression that ends with its own ")" byte renders that bracket once; one that ends
// with 0 gets its bracket closed all the same.
TEST_F(Equation, NestedExpressionsCloseTheirBracketOnce)
{
    auto literal = [](SEQUATION &code, double v) {
        code.adddata(255, 1);
        code.addbytes(&v, 8);
    };
    for (uint8_t close : {uint8_t(')'), uint8_t(0)}) {
        SEQUATION code;
        code.adddata(254, 1);
        literal(code, 2);
        code.adddata('+', 1);
        literal(code, 3);
        code.adddata(close, 1);
        code.adddata('*', 1);
        literal(code, 4);
        code.adddata(0, 1);
        EXPECT_EQ(evalequation(code, nullptr), 20) << int(close);
        SSTR text;
        equationtext(code, text);
        EXPECT_STREQ(text.c_str(), "(2+3)*4") << int(close);
    }
}

// Operands by their tag byte, written by hand: an id outside its table reads 0, and so does a
// tag the evaluator does not know.
TEST_F(Equation, OperandTagsAndIdsOutsideTheirTables)
{
    CBCHARA b;
    setstats(b, {10, 20, 30, 40, 50});
    b.points.set(2, 77);
    b.conds.set(5, 3);
    gamestate.flags.set(1, 9);
    const struct {
        uint8_t tag;
        int16_t id;
        double value;
    } rows[] = {
        {0, 3, 40}, {0, -1, 0}, {0, 9, 0},  {1, 2, 77}, {1, 9, 0},   {1, -1, 0},  {2, 1, 9},
        {2, 99, 0}, {2, -1, 0}, {4, 5, 3},  {4, 99, 0}, {4, -1, 0},  {5, 1, 0},   {6, 1, 0},
        {100, 1, 0}, {253, 1, 0},
    };
    for (const auto &r : rows) {
        SEQUATION code;
        code.adddata(r.tag, 1);
        code.adddata(uint16_t(r.id), 2);
        code.adddata(0, 1);
        EXPECT_EQ(evalequation(code, &b), r.value) << int(r.tag) << " " << r.id;
    }
}

// The byte that ends the code is rendered as the character it is, save the zero terminator.
TEST_F(Equation, TheEndingByteIsRenderedUnlessZero)
{
    const struct {
        uint8_t end;
        const char *rendered;
    } rows[] = {{')', "2)"}, {1, "2\x01"}, {'!', "2!"}, {0, "2"}};
    for (const auto &r : rows) {
        SEQUATION code;
        double two = 2;
        code.adddata(255, 1);
        code.addbytes(&two, 8);
        code.adddata(r.end, 1);
        EXPECT_EQ(evalequation(code, nullptr), 2) << int(r.end);
        SSTR text;
        equationtext(code, text);
        EXPECT_STREQ(text.c_str(), r.rendered) << int(r.end);
    }
}
