// The expression compiler: literals, operators and their binding, functions, references and the
// constant functions that fold to literals.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "converter/script/expr.h"
#include "core/code/oplayout.h"
#include "scriptfixture.h"

namespace {

struct EXPRCASE {
    const char *text;
    BYTES code;
    std::vector<std::string> reports;
};

class EXPR : public SCRIPTTEST, public ::testing::WithParamInterface<EXPRCASE> {};

TEST_P(EXPR, Bytes)
{
    const EXPRCASE &c = GetParam();
    SBUFFER code = ex(c.text, "m0,m1,", "x,y");
    EXPECT_EQ(hex(code), hex(c.code)) << c.text;
    EXPECT_EQ(capture.texts(), c.reports) << c.text;
    std::string why;
    EXPECT_TRUE(walkexpr(code, &why)) << c.text << ": " << why;
}

BYTES bin(uint16_t k, const BYTES &a, const BYTES &b) { return u16(k) + a + b; }
void append(BYTES &to, const BYTES &piece) { to.insert(to.end(), piece.begin(), piece.end()); }

INSTANTIATE_TEST_SUITE_P(
    Literals, EXPR,
    ::testing::Values(EXPRCASE{"5", lit(5), {}}, EXPRCASE{"0x10", lit(16), {}}, EXPRCASE{"0b101", lit(5), {}},
                      EXPRCASE{"9000000000", lit(9000000000LL), {}},
                      // Plain numbers of every length, leading blanks and zeros included.
                      EXPRCASE{"007", lit(7), {}}, EXPRCASE{" 12", lit(12), {}},
                      EXPRCASE{"999999999999999999", lit(999999999999999999LL), {}},
                      EXPRCASE{"9223372036854775807", lit(9223372036854775807LL), {}},
                      // A minus sign is an operator, never part of the literal.
                      EXPRCASE{"-5", u16(2) + lit(5), {}}, EXPRCASE{"!0", u16(3) + lit(0), {}},
                      EXPRCASE{"(7)", u16(1) + lit(7), {}}, EXPRCASE{"(1, 2)", u16(1) + lit(1), {}},
                      EXPRCASE{"nowres", u16(34), {}}, EXPRCASE{"map", u16(35), {}}));

INSTANTIATE_TEST_SUITE_P(
    Operators, EXPR,
    ::testing::Values(EXPRCASE{"1 + 2", bin(4, lit(1), lit(2)), {}}, EXPRCASE{"1 - 2", bin(5, lit(1), lit(2)), {}},
                      EXPRCASE{"1 * 2", bin(6, lit(1), lit(2)), {}}, EXPRCASE{"1 / 2", bin(7, lit(1), lit(2)), {}},
                      EXPRCASE{"1 % 2", bin(8, lit(1), lit(2)), {}}, EXPRCASE{"1 && 2", bin(10, lit(1), lit(2)), {}},
                      EXPRCASE{"1 || 2", bin(11, lit(1), lit(2)), {}}, EXPRCASE{"1 & 2", bin(12, lit(1), lit(2)), {}},
                      EXPRCASE{"1 | 2", bin(13, lit(1), lit(2)), {}}, EXPRCASE{"1 ^ 2", bin(14, lit(1), lit(2)), {}},
                      EXPRCASE{"1 == 2", bin(15, lit(1), lit(2)), {}}, EXPRCASE{"1 != 2", bin(16, lit(1), lit(2)), {}},
                      EXPRCASE{"1 > 2", bin(17, lit(1), lit(2)), {}}, EXPRCASE{"1 < 2", bin(18, lit(1), lit(2)), {}},
                      EXPRCASE{"1 >= 2", bin(19, lit(1), lit(2)), {}}, EXPRCASE{"1<=2", bin(20, lit(1), lit(2)), {}}));

INSTANTIATE_TEST_SUITE_P(
    Precedence, EXPR,
    ::testing::Values(
        EXPRCASE{"1 + 2 * 3", bin(4, lit(1), bin(6, lit(2), lit(3))), {}},
        EXPRCASE{"1 * 2 + 3", bin(4, bin(6, lit(1), lit(2)), lit(3)), {}},
        EXPRCASE{"1 - 2 - 3", bin(5, bin(5, lit(1), lit(2)), lit(3)), {}},
        EXPRCASE{"1 && 2 || 3", bin(11, bin(10, lit(1), lit(2)), lit(3)), {}},
        EXPRCASE{"1 || 2 && 3", bin(10, bin(11, lit(1), lit(2)), lit(3)), {}},
        EXPRCASE{"1 & 2 + 3", bin(4, bin(12, lit(1), lit(2)), lit(3)), {}},
        EXPRCASE{"1 == 2 < 3", bin(18, bin(15, lit(1), lit(2)), lit(3)), {}},
        EXPRCASE{"1 < 2 && 3 > 4", bin(10, bin(18, lit(1), lit(2)), bin(17, lit(3), lit(4))), {}},
        EXPRCASE{"(1 + 2) * 3", bin(6, u16(1) + bin(4, lit(1), lit(2)), lit(3)), {}},
        EXPRCASE{"!1 == 2", bin(15, u16(3) + lit(1), lit(2)), {}},
        EXPRCASE{"1 <-2", bin(18, lit(1), u16(2) + lit(2)), {}},
        EXPRCASE{"2 * -3", bin(6, lit(2), u16(2) + lit(3)), {}},
        // c + a * -b: "*" is passed over with the blank behind it, so the "-" splits as a minus.
        EXPRCASE{"3 + 1 * -2", bin(5, bin(4, lit(3), bin(6, lit(1), lit(0))), lit(2)),
                 {"C：計算式：計算式：計算式：演算子の２項目が指定されていません。",
                  "C：計算式：計算式：計算式：計算式：空欄が指定されています。"}},
        EXPRCASE{"+5", bin(4, lit(0), lit(5)), {"C：計算式：計算式：空欄が指定されています。"}},
        EXPRCASE{"1 +", bin(4, lit(1), lit(0)),
                 {"C：計算式：演算子の２項目が指定されていません。", "C：計算式：計算式：空欄が指定されています。"}},
        // Each left part is split one level deeper: "1 + +" finds no term behind its last "+", and so
        // does "1 +" inside it; their empty terms are then compiled in text order.
        EXPRCASE{"1 + + + 2", bin(4, bin(4, bin(4, lit(1), lit(0)), lit(0)), lit(2)),
                 {"C：計算式：計算式：演算子の２項目が指定されていません。",
                  "C：計算式：計算式：計算式：演算子の２項目が指定されていません。",
                  "C：計算式：計算式：計算式：計算式：空欄が指定されています。",
                  "C：計算式：計算式：計算式：空欄が指定されています。"}}));

INSTANTIATE_TEST_SUITE_P(
    Functions, EXPR,
    ::testing::Values(
        EXPRCASE{"max(1, 2)", bin(21, lit(1), lit(2)), {}}, EXPRCASE{"min(1,2)", bin(22, lit(1), lit(2)), {}},
        EXPRCASE{"pow(2, 3)", bin(9, lit(2), lit(3)), {}},
        EXPRCASE{"if(1, 2, 3)", u16(24) + lit(1) + lit(2) + lit(3), {}},
        EXPRCASE{"rand(1, 6)", u16(23) + blk(lit(1)) + blk(lit(6)), {}},
        EXPRCASE{"evf(gold)", u16(25) + u8(0) + u16(3), {}},
        EXPRCASE{"evf(*inmap:m1) + evf(*evarg:y)", bin(4, u16(25) + u8(2) + u16(1), u16(25) + u8(5) + u16(1)), {}},
        EXPRCASE{"evc(met, 4)", u16(26) + u16(1) + lit(4), {}},
        EXPRCASE{"mc(3, height)", u16(27) + u16(3) + u8(12), {}},
        EXPRCASE{"mc(, ani)", u16(27) + u16(0xFFFF) + u8(1), {}},
        // A lone sign is a number: "-" gives minus the default of -1.
        EXPRCASE{"mc(-, ani)", u16(27) + u16(1) + u8(1), {}},
        EXPRCASE{"fc(hero:2, x)", u16(28) + u16(0) + u8(0) + u8(2) + u8(2), {}},
        EXPRCASE{"fc(*evf:1:ride, bgm)", u16(28) + u16(-10) + blk(lit(1)) + u8(1) + u8(0) + u8(28), {}},
        EXPRCASE{"mem(head, ini:job, Rank)", u16(29) + u8(0) + u8(1) + u8(1) + u16(1), {}},
        EXPRCASE{"mem(_2, exp)", u16(29) + u8(1) + u16(2) + u8(0) + u8(0), {}},
        EXPRCASE{"mem(*Bob, equip, Armor)", u16(29) + u8(2) + u16(1) + u8(0) + u8(2) + u16(1), {}},
        EXPRCASE{"mem(%1, icon)", u16(29) + u8(3) + blk(lit(1)) + u8(0) + u8(12), {}},
        EXPRCASE{"party(Reserve, ini:gold)", u16(30) + u16(1) + u8(1) + u8(14), {}},
        EXPRCASE{"party(*selected, count)", u16(30) + u16(-3) + u8(0) + u8(5), {}},
        EXPRCASE{"enedf(Bat)", u16(31) + u16(0) + u16(1), {}},
        EXPRCASE{"enedf(Carol)", u16(31) + u16(1) + u16(2), {}},
        EXPRCASE{"enedf(*reset)", u16(31) + u16(-2) + u16(-1), {}},
        EXPRCASE{"mfade(1, dep)", u16(32) + u8(1) + u8(1), {}},
        EXPRCASE{"holcircle(r)", u16(33) + u8(1), {}},
        EXPRCASE{"event(Shop(5,it:Potion))", u16(36) + u16(0) + u16(2) + u16(2) + u64(5) + u64(1), {}},
        EXPRCASE{"event(Open)", u16(36) + u16(0) + u16(0) + u16(0), {}},
        EXPRCASE{"evecom(true; end)", u16(37) + blk(u16(8) + u8(1) + u16(0)), {}}));

// Every mode word of the functions and every word of the constant functions, with its code.
std::vector<EXPRCASE> modewordcases()
{
    static std::deque<std::string> texts;
    std::vector<EXPRCASE> cases;
    auto add = [&cases](const std::string &text, const BYTES &code) {
        texts.push_back(text);
        cases.push_back({texts.back().c_str(), code, {}});
    };
    const std::pair<const char *, int> mcmodes[] = {{"ani", 1}, {"ans", 2},  {"anw", 3},    {"btf", 5},
                                                    {"btfrefc", 6}, {"enc", 7}, {"height", 12}};
    for (auto [w, v] : mcmodes)
        add(std::string("mc(3, ") + w + ")", u16(27) + u16(3) + u8(v));
    const std::pair<const char *, int> fcmodes[] = {{"apr", 1},  {"x", 2},    {"y", 3},    {"dir", 4},  {"map", 5},
                                                    {"float", 6}, {"jump", 7}, {"g", 8},    {"spd", 9},  {"ans", 10},
                                                    {"ani", 11}, {"anw", 12}, {"height", 26}, {"bgm", 28}};
    for (auto [w, v] : fcmodes)
        add(std::string("fc(hero, ") + w + ")", u16(28) + u16(0) + u8(0) + u8(0) + u8(v));
    add("mem(head, exp)", u16(29) + u8(0) + u8(0) + u8(0));
    add("mem(head, job, Class)", u16(29) + u8(0) + u8(0) + u8(1) + u16(0));
    add("mem(head, equip, Weapon)", u16(29) + u8(0) + u8(0) + u8(2) + u16(0));
    add("mem(head, icon)", u16(29) + u8(0) + u8(0) + u8(12));
    const std::pair<const char *, int> partymodes[] = {{"count", 5}, {"mxcount", 7}, {"icon", 13}, {"gold", 14}};
    for (auto [w, v] : partymodes)
        add(std::string("party(Main, ") + w + ")", u16(30) + u16(0) + u8(0) + u8(v));
    add("mfade(0, col)", u16(32) + u8(0) + u8(0));
    add("mfade(, col)", u16(32) + u8(0) + u8(0));
    add("mfade(0, dep)", u16(32) + u8(0) + u8(1));
    add("holcircle(col)", u16(33) + u8(0));
    add("holcircle(r)", u16(33) + u8(1));
    const char *const special[] = {"*none", "*nochange", "*selected", "*reset", "*def", "*field", "*nowval"};
    for (int i = 0; i < 7; i++)
        add(std::string("spkey(") + special[i] + ")", lit(-1 - i));
    const char *const eqbase[] = {"dsp", "enab", "chab", "bcab", "undsp", "unenab", "unchab", "unbcab", "noblank"};
    for (int i = 0; i < 9; i++)
        add(std::string("eqbase(") + eqbase[i] + ")", lit(1 << i));
    const char *const dlgmode[] = {"only", "slcable", "dspall", "dspunk", "nosound"};
    for (int i = 0; i < 5; i++)
        add(std::string("itdlgmode2(") + dlgmode[i] + ")", lit(1 << i));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ModeWords, EXPR, ::testing::ValuesIn(modewordcases()));

INSTANTIATE_TEST_SUITE_P(
    ConstantFunctions, EXPR,
    ::testing::Values(EXPRCASE{"id(it:Potion)", lit(1), {}}, EXPRCASE{"id(7)", lit(7), {}},
                      EXPRCASE{"id(-it:Potion)", lit(-3), {}}, EXPRCASE{"spkey(*nowval)", lit(-7), {}},
                      EXPRCASE{"spkey(*none)", lit(-1), {}}, EXPRCASE{"col(def)", lit(0xFFFFFFF6LL), {}},
                      EXPRCASE{"col(FF8000)", lit(0x000080FF), {}}, EXPRCASE{"col()", lit(0xFFFFFFFBLL), {}},
                      EXPRCASE{"eqbase(enab|noblank)", lit(0x102), {}},
                      EXPRCASE{"itdlgmode2(slcable|nosound)", lit(0x12), {}},
                      EXPRCASE{"id(it:Potion) + 1", bin(4, lit(1), lit(1)), {}}));

INSTANTIATE_TEST_SUITE_P(
    Reports, EXPR,
    ::testing::Values(
        EXPRCASE{"", NOTHING, {"C：計算式：空欄が指定されています。"}},
        EXPRCASE{"a = b", NOTHING,
                 {"C：計算式：演算子「= 」は定義されていません。",
                  "C：計算式「a = b」：モード「a = b」は定義されていません。"}},
        // A missing operand of a function is written as 0, so the nodes after it stay readable.
        EXPRCASE{"max(1)", bin(21, lit(1), lit(0)),
                 {"C：計算式「max」：計算式：空欄が指定されています。", "C：計算式「max」のデータが不足しています。"}},
        EXPRCASE{"if(1, 2)", u16(24) + lit(1) + lit(2) + lit(0),
                 {"C：計算式「if」：計算式：空欄が指定されています。", "C：計算式「if」のデータが不足しています。"}},
        EXPRCASE{"pow()", bin(9, lit(0), lit(0)),
                 {"C：計算式「pow」：計算式：空欄が指定されています。", "C：計算式「pow」：計算式：空欄が指定されています。",
                  "C：計算式「pow」のデータが不足しています。"}},
        EXPRCASE{"evc(met)", u16(26) + u16(1) + lit(0),
                 {"C：計算式「evc」：計算式：空欄が指定されています。", "C：計算式「evc」のデータが不足しています。"}},
        EXPRCASE{"max(1, 2, 3)", bin(21, lit(1), lit(2)),
                 {"C：計算式「max」のデータが過剰です。不備が有る可能性が有ります。"}},
        EXPRCASE{"foo(1)", NOTHING,
                 {"C：計算式「foo」：モード「foo」は定義されていません。",
                  "C：計算式「foo」のデータが過剰です。不備が有る可能性が有ります。"}},
        EXPRCASE{"1 + foo", bin(4, lit(1), lit(0)),
                 {"C：計算式：計算式「foo」：モード「foo」は定義されていません。"}},
        // The first term is compiled from the innermost left part, "foo + 1".
        EXPRCASE{"foo + 1 + 2", bin(4, bin(4, lit(0), lit(1)), lit(2)),
                 {"C：計算式：計算式：計算式「foo」：モード「foo」は定義されていません。"}},
        EXPRCASE{"mc(1, xyz)", u16(27) + u16(1) + u8(0xFF),
                 {"C：計算式「mc」：mcモード：キー「xyz」は定義されていません。"}},
        EXPRCASE{"mem(head, ini:name)", u16(29) + u8(0) + u8(1) + u8(0xFF),
                 {"C：計算式「mem」：memモード：キー「name」は定義されていません。"}},
        EXPRCASE{"fc(hero, xyz)", u16(28) + u16(0) + u8(0) + u8(0) + u8(0xFF),
                 {"C：計算式「fc」：fcモード：キー「xyz」は定義されていません。"}},
        EXPRCASE{"party(Main, xyz)", u16(30) + u16(0) + u8(0) + u8(0xFF),
                 {"C：計算式「party」：partyモード：キー「xyz」は定義されていません。"}},
        EXPRCASE{"mfade(0, z)", u16(32) + u8(0) + u8(0xFF),
                 {"C：計算式「mfade」：mfadeモード：キー「z」は定義されていません。"}},
        EXPRCASE{"holcircle(z)", u16(33) + u8(0xFF),
                 {"C：計算式「holcircle」：holcircleモード：キー「z」は定義されていません。"}}));

// Every binary operator's kind and binding class (1 binds tightest): against a looser class it
// binds first, and with another operator of its own class the text splits at the later one.
TEST_F(SCRIPTTEST, EveryOperatorBindsByItsClass)
{
    const struct {
        const char *op;
        uint16_t kind;
        int cls;
    } rows[] = {
        {"+", 4, 2},  {"-", 5, 2},  {"*", 6, 1},  {"/", 7, 1},  {"%", 8, 1},  {"&&", 10, 4},
        {"||", 11, 4}, {"&", 12, 1}, {"|", 13, 1}, {"^", 14, 1}, {"==", 15, 3}, {"!=", 16, 3},
        {">", 17, 3}, {"<", 18, 3}, {">=", 19, 3}, {"<=", 20, 3},
    };
    // One operator of each class to stand beside it: kind and text.
    const std::pair<uint16_t, const char *> ofclass[5] = {{0, ""}, {6, "*"}, {4, "+"}, {15, "=="}, {10, "&&"}};
    for (const auto &r : rows) {
        const std::string op = r.op;
        // The same class: "1 x 2 op 3" is (1 x 2) op 3.
        const auto &same = ofclass[r.cls];
        EXPECT_EQ(hex(ex(("1 " + std::string(same.second) + " 2 " + op + " 3").c_str())),
                  hex(bin(r.kind, bin(same.first, lit(1), lit(2)), lit(3))))
            << op;
        // A looser class: "1 op 2 y 3" is (1 op 2) y 3, and "1 y 2 op 3" is 1 y (2 op 3).
        if (r.cls < 4) {
            const auto &looser = ofclass[r.cls + 1];
            EXPECT_EQ(hex(ex(("1 " + op + " 2 " + looser.second + " 3").c_str())),
                      hex(bin(looser.first, bin(r.kind, lit(1), lit(2)), lit(3))))
                << op;
            EXPECT_EQ(hex(ex(("1 " + std::string(looser.second) + " 2 " + op + " 3").c_str())),
                      hex(bin(looser.first, lit(1), bin(r.kind, lit(2), lit(3)))))
                << op;
        }
        // A tighter class: "1 op 2 z 3" is 1 op (2 z 3).
        if (r.cls > 1) {
            const auto &tighter = ofclass[r.cls - 1];
            EXPECT_EQ(hex(ex(("1 " + op + " 2 " + tighter.second + " 3").c_str())),
                      hex(bin(r.kind, lit(1), bin(tighter.first, lit(2), lit(3)))))
                << op;
        }
    }
    EXPECT_TRUE(capture.texts().empty());
}

TEST_F(SCRIPTTEST, SplitBinarySides)
{
    std::string left, right;
    int16_t kind;
    EXPECT_TRUE(splitbinary("  a + b * c  ", left, right, kind, "C"));
    EXPECT_EQ(left, "a");
    EXPECT_EQ(right, "b * c");
    EXPECT_EQ(kind, 4);
    EXPECT_FALSE(splitbinary("   ", left, right, kind, "C"));
    EXPECT_EQ(kind, -1);
    EXPECT_FALSE(splitbinary("-x", left, right, kind, "C"));
    EXPECT_TRUE(capture.reports.empty());
}

// A split called by itself starts a new expression: each call reports an operand nested too
// deep once, also after an earlier call did.
TEST_F(SCRIPTTEST, CompileBinaryReportsDeepOperandEachCall)
{
    const std::string deep = std::string(MAXEXPRDEPTH, '(') + "1" + std::string(MAXEXPRDEPTH, ')');
    for (int call = 0; call < 2; call++) {
        capture.clear();
        SBUFFER code;
        EXPECT_TRUE(compilebinary(code, (deep + " + 2").c_str(), nullptr, nullptr, "C"));
        ASSERT_EQ(capture.reports.size(), 1u) << call;
        EXPECT_NE(capture.reports[0].text.find("計算式の入れ子が深すぎます。"), std::string::npos) << call;
        EXPECT_EQ(capture.reports[0].caption, "エラー");
    }
}

// MAXEXPRDEPTH nodes on one path compile; a node below them is reported once, under the
// expression's context, and written as the literal 0, however deep the text goes on.
TEST_F(SCRIPTTEST, NestingLimitIsOneReport)
{
    struct ROW {
        int brackets;
        const char *inner;
        BYTES innercode;
    };
    const ROW rows[] = {
        {MAXEXPRDEPTH - 2, "7", lit(7)},      {MAXEXPRDEPTH - 1, "7", lit(7)},      {MAXEXPRDEPTH, "7", lit(7)},
        {MAXEXPRDEPTH - 1, "nowres", u16(34)}, {MAXEXPRDEPTH, "nowres", u16(34)}, {3000, "1", lit(1)},
    };
    for (const ROW &row : rows) {
        capture.clear();
        const bool over = row.brackets >= MAXEXPRDEPTH;
        SBUFFER code = ex((std::string(row.brackets, '(') + row.inner + std::string(row.brackets, ')')).c_str());
        BYTES expected;
        for (int i = 0; i < (over ? MAXEXPRDEPTH : row.brackets); i++)
            append(expected, u16(1));
        append(expected, over ? lit(0) : row.innercode);
        EXPECT_EQ(hex(code), hex(expected)) << row.brackets << " " << row.inner;
        EXPECT_EQ(capture.texts(),
                  over ? std::vector<std::string>{"C：計算式：計算式の入れ子が深すぎます。"} : std::vector<std::string>{})
            << row.brackets << " " << row.inner;
    }
    // Two operands too deep in one expression: still one report.
    capture.clear();
    const std::string deep = std::string(MAXEXPRDEPTH, '(') + "1" + std::string(MAXEXPRDEPTH, ')');
    SBUFFER code = ex(("max(" + deep + ", " + deep + ")").c_str());
    BYTES operand;
    for (int i = 1; i < MAXEXPRDEPTH; i++)
        append(operand, u16(1));
    append(operand, lit(0));
    EXPECT_EQ(hex(code), hex(u16(21) + operand + operand));
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"C：計算式：計算式の入れ子が深すぎます。"});
}

// The operators of one class follow each other, they do not nest: a long sum is a chain of
// additions over its terms. Its written tree still puts its first terms a level below each
// operator, so a chain that would take them to the readers' depth gets the report of that
// limit, once, and is written as 0.
TEST_F(SCRIPTTEST, LongFlatSumIsNoNesting)
{
    struct ROW {
        const char *term;
        const char *op;
        int terms;
        BYTES opcode, termcode;
    };
    const ROW rows[] = {
        {"1", "+", MAXEXPRCODEDEPTH - 1, u16(4), lit(1)},  // the first two terms 997 levels down
        {"1", "+", MAXEXPRCODEDEPTH, u16(4), lit(1)},      // 998: the deepest a term goes
        {"1", "+", MAXEXPRCODEDEPTH + 1, u16(4), lit(1)},  // 999: too long
        {"nowres", " * ", MAXEXPRCODEDEPTH, u16(6), u16(34)},
        {"1", "+", 20001, u16(4), lit(1)},
    };
    for (const ROW &row : rows) {
        capture.clear();
        std::string text = row.term;
        for (int i = 1; i < row.terms; i++)
            text.append(row.op).append(row.term);
        SBUFFER code = ex(text.c_str());
        const bool fits = row.terms <= MAXEXPRCODEDEPTH;
        BYTES expected;
        for (int i = 1; fits && i < row.terms; i++)
            append(expected, row.opcode);
        for (int i = 0; fits && i < row.terms; i++)
            append(expected, row.termcode);
        if (!fits)
            expected = lit(0);
        EXPECT_TRUE(bytesof(code) == expected) << row.terms << " x " << row.term << ": " << bytesof(code).size();
        EXPECT_EQ(capture.texts(),
                  fits ? std::vector<std::string>{} : std::vector<std::string>{"C：計算式：計算式が長すぎます。"})
            << row.terms << " x " << row.term;
        std::string why;
        EXPECT_TRUE(walkexpr(code, &why)) << row.terms << " x " << row.term << ": " << why;
    }
    // A first or second term of 998 with brackets in it: both sit as deep as the chain's first
    // terms, so its literal inside one bracket is 998 levels down, inside two it would be 999.
    for (int at : {0, 1})
        for (int brackets : {1, 2}) {
            capture.clear();
            const std::string bracketed = std::string(brackets, '(') + "1" + std::string(brackets, ')');
            std::string text = at == 0 ? bracketed : "1+" + bracketed;
            for (int i = at + 1; i < MAXEXPRCODEDEPTH - 1; i++)
                text += "+1";
            SBUFFER code = ex(text.c_str());
            BYTES expected;
            for (int i = 1; i < MAXEXPRCODEDEPTH - 1; i++)
                append(expected, u16(4));
            if (at == 1)
                append(expected, lit(1));
            for (int i = 0; i < brackets; i++)
                append(expected, u16(1));
            append(expected, lit(brackets == 1 ? 1 : 0));
            for (int i = at + 1; i < MAXEXPRCODEDEPTH - 1; i++)
                append(expected, lit(1));
            EXPECT_TRUE(bytesof(code) == expected) << at << " " << brackets;
            EXPECT_EQ(capture.texts(), brackets == 1 ? std::vector<std::string>{}
                                                     : std::vector<std::string>{"C：計算式：計算式が長すぎます。"})
                << at << " " << brackets;
            std::string why;
            EXPECT_TRUE(walkexpr(code, &why)) << at << " " << brackets << ": " << why;
        }
}

TEST_F(SCRIPTTEST, DeepNestingStaysBounded)
{
    std::string text(5000, '(');
    text += "1";
    SBUFFER code = ex(text.c_str());
    std::string why;
    EXPECT_TRUE(walkexpr(code, &why)) << why;
    EXPECT_FALSE(capture.reports.empty());
}

} // namespace
