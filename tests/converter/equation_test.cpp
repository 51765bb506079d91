// The equation compiler (texts and their exact code bytes) and the damage-equation file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/equation.h"
#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "core/data/dbrecords.h"
#include "cvdtype.h"
#include "cvfixture.h"

namespace {

// Expected code, built byte by byte.
struct CODE {
    // Holds raw code, zeros included, so it must be compared by length and not as a C string. The
    // builder calls chain by reference, and a finished row copies this string out of the temporary
    // CODE.
    std::string bytes;
    CODE &b(std::initializer_list<int> list)
    {
        for (int v : list)
            bytes += char(uint8_t(v));
        return *this;
    }
    // A number is the byte 0xFF followed by the eight bytes of the double. For 1.0 that is FF 00
    // 00 00 00 00 00 F0 3F.
    CODE &num(double v)
    {
        b({0xFF});
        uint64_t u;
        // Copies the bit pattern; a cast would convert the value instead.
        std::memcpy(&u, &v, 8);
        // Shifting puts the low byte first whatever the byte order of the host.
        for (int i = 0; i < 8; i++)
            bytes += char(uint8_t(u >> (8 * i)));
        return *this;
    }
    // A named operand is its kind and a 16-bit index, low byte first: ref(0, 3) gives 00 03 00. An
    // index of -1, used for a name that was not found, gives FF FF. Kind 3 needs one more byte,
    // the target group, which the rows add with b().
    CODE &ref(int kind, int index)
    {
        return b({kind, index & 0xFF, (index >> 8) & 0xFF});
    }
};

// The length is passed explicitly because the code is full of zero bytes, and a plain C string
// would stop at the first of them.
std::string bytesof(const SBUFFER &buffer)
{
    return std::string(reinterpret_cast<const char *>(buffer.data()), buffer.len());
}

// Loads a small set of names for each test. The indexes expected below are positions in these
// lists, so reordering a list changes the expected code.
class Equations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One name per line, counted from 0, so "@evf[boss]" compiles to index 1.
        game.write("t_info/evf.txt", "door\nboss\n");
        // The lists give str 0, vit 1, agi 2, atk 3 and def 4; mp 0, sp 1 and hp 2; and poison 5
        // among the conditions.
        writedtype(game, {{0, {TYPENAMES, ""}},
                          {10, {"*(sleep,mute,blind,stun,curse,poison)", ""}},
                          {12, {"*(str,vit,agi,atk,def)", ""}},
                          {13, {"*(mp,sp,hp)", ""}},
                          {34, {"t_info/evf.txt", ""}}});
        REPORTCAPTURE capture;
        loadconsttable();
        // A report here means the names did not load properly, and the index checks of the test
        // could then fail for that reason alone.
        EXPECT_TRUE(capture.reports.empty());
    }
    // The table is global, so it is emptied to keep one test's names out of the next.
    void TearDown() override { consttable.clear(); }
    TEMPGAME game;
};

// One text with its whole code and its reports in order. Blank text gives no code at all, not even
// an end byte.
struct EQCASE {
    const char *text;
    std::string code;
    std::vector<std::string> reports;
};

// Brackets nested deeper than 100 levels are no equation anyone writes: the 101st bracket holds
// the number 0 and ends there, with a report, and every sequence around it still ends.
TEST_F(Equations, NestingBeyondAHundredLevelsIsCut)
{
    REPORTCAPTURE capture;
    SBUFFER b;
    compileequation(b, (std::string(105, '(') + "1" + std::string(105, ')')).c_str(), "ctx");
    CODE want;
    // The 101 opened brackets each leave an 0xFE; the four deeper ones leave nothing.
    for (int i = 0; i < 101; i++)
        want.b({0xFE});
    want.num(0).b({0});
    // The innermost sequence was ended along with its 0, so these bytes end the 100 brackets
    // around it and the outermost sequence.
    for (int i = 0; i < 101; i++)
        want.b({0});
    EXPECT_EQ(bytesof(b), want.bytes);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctx式指定：式の入れ子が深すぎます。"}));
    // A hundred levels are followed to the number inside.
    SBUFFER c;
    compileequation(c, (std::string(100, '(') + "1" + std::string(100, ')')).c_str(), "ctx");
    CODE whole;
    for (int i = 0; i < 100; i++)
        whole.b({0xFE});
    whole.num(1);
    // One end byte for each of the 100 brackets and one for the whole equation.
    for (int i = 0; i < 101; i++)
        whole.b({0});
    EXPECT_EQ(bytesof(c), whole.bytes);
}

TEST_F(Equations, TextsCompileToTheirBytes)
{
    // The compiler adds its own label to the caller's "ctx", and every report in the table starts
    // with both.
    const std::string ctx = "ctx式指定";
    const EQCASE cases[] = {
        {"2*(atk+5)-def",
         CODE().num(2).b({0x2A, 0xFE}).ref(0, 3).b({0x2B}).num(5).b({0, 0x2D}).ref(0, 4).b({0}).bytes, {}},
        {"-3+x", CODE().num(-3).b({0x2B}).ref(0, -1).b({0}).bytes, {ctx + "：「x」は定義されていません。"}},
        {"-agi+3", CODE().ref(0, 2).b({0x2B}).num(3).b({0}).bytes, {}},
        {"@ene:ns:count", CODE().ref(3, 0).b({0x24, 0}).bytes, {}},
        {"@all:hp", CODE().ref(3, 2).b({0x3E, 0}).bytes, {}},
        {"@mem:sf:vit", CODE().ref(3, 1).b({0x19, 0}).bytes, {}},
        {"@mem:nothing", CODE().ref(3, -1).b({0x1C, 0}).bytes, {ctx + "：キー「nothing」が見つかりません。"}},
        // The first status value and the first point value are names like any other.
        {"str", CODE().ref(0, 0).b({0}).bytes, {}},
        {"@ene:mp", CODE().ref(3, 0).b({0x2E, 0}).bytes, {}},
        {"@mem:ns:str", CODE().ref(3, 0).b({0x15, 0}).bytes, {}},
        {"@cond[poison]*100", CODE().ref(4, 5).b({0x2A}).num(100).b({0}).bytes, {}},
        {"@evf[boss]", CODE().ref(2, 1).b({0}).bytes, {}},
        {"mp % sp ^ 2", CODE().ref(1, 0).b({0x25}).ref(1, 1).b({0x5E}).num(2).b({0}).bytes, {}},
        {"6/3", CODE().num(6).b({0x2F}).num(3).b({0}).bytes, {}},
        {"", "", {}},
        {"   ", "", {}},
        {"1*-2", CODE().num(1).b({0x2A}).num(2).b({0}).bytes, {}},
        {"((1))", CODE().b({0xFE, 0xFE}).num(1).b({0, 0, 0}).bytes, {}},
        // An operator at the end becomes the end byte and is reported.
        {"2*", CODE().num(2).b({0}).bytes, {ctx + "：演算子の後に値がありません。"}},
        {"(2*)+3", CODE().b({0xFE}).num(2).b({0, 0x2B}).num(3).b({0}).bytes, {ctx + "：演算子の後に値がありません。"}},
        {"3-", CODE().num(3).b({0}).bytes, {ctx + "：演算子の後に値がありません。"}},
        {"()", CODE().b({0xFE}).num(0).b({0, 0}).bytes, {ctx + "：かっこの中に値がありません。"}},
        {"(1+2", CODE().b({0xFE}).num(1).b({0x2B}).num(2).b({0, 0}).bytes, {}},
    };
    for (const EQCASE &c : cases) {
        // A fresh capture for each row keeps reports of earlier texts out of the comparison.
        REPORTCAPTURE capture;
        SBUFFER code;
        compileequation(code, c.text, "ctx");
        EXPECT_EQ(bytesof(code), c.code) << c.text;
        std::vector<std::string> texts = capture.texts();
        if (std::string(c.text) == "(1+2") {
            // The unclosed bracket is warned about by the field scanner; the code stays whole.
            EXPECT_FALSE(texts.empty());
            continue;
        }
        EXPECT_EQ(texts, c.reports) << c.text;
    }
}

// Checks structure instead of exact bytes: however broken the text, the code must be readable to
// its end without running past it.
TEST_F(Equations, CompiledCodeIsAlwaysWholeSequences)
{
    // Walks a sequence: every operand is followed by an operator or the end byte.
    std::function<bool(const std::string &, size_t &)> walk = [&](const std::string &s, size_t &p) -> bool {
        // Operand and operator places alternate, which is what tells a status value (kind 0) from
        // the end byte (also 0). The position is shared by reference, so after a bracket the outer
        // walk continues just behind the inner end byte.
        for (;;) {
            if (p >= s.size())
                return false;
            uint8_t kind = uint8_t(s[p++]);
            // Operand lengths after the kind byte: 8 for a number, a nested sequence for a
            // bracket, 3 for a target (index and group), 2 for the rest.
            if (kind == 0xFF)
                p += 8;
            else if (kind == 0xFE) {
                if (!walk(s, p))
                    return false;
            } else
                p += kind == 3 ? 3 : 2;
            // Also catches an operand cut short, whose length has carried the position past the
            // end.
            if (p >= s.size())
                return false;
            uint8_t op = uint8_t(s[p++]);
            // Must come before the strchr test, since strchr finds the terminating zero and would
            // accept 0 as an operator.
            if (!op)
                return true;
            if (!std::strchr("+-*/%^", op))
                return false;
        }
    };
    for (const char *text : {"2*", "(2*)+3", "1+", "((", "(()", "-", "--", "1 * * 2", "(-)", "atk-(", "2^(3*(4-))"}) {
        REPORTCAPTURE capture;
        SBUFFER code;
        compileequation(code, text, "ctx");
        std::string s = bytesof(code);
        size_t p = 0;
        // A text may compile to nothing; the walk needs at least one operand and would fail on it.
        if (s.empty())
            continue;
        EXPECT_TRUE(walk(s, p)) << text;
        // The outermost end byte must be the last byte, with nothing left behind it.
        EXPECT_EQ(p, s.size()) << text;
    }
}

TEST_F(Equations, TargetOperands)
{
    REPORTCAPTURE capture;
    // Arbitrary starting values, so that the first call can be seen to leave the group alone when
    // the text is no target operand.
    uint8_t group = 0x77;
    int16_t index = 7;
    EXPECT_FALSE(parsetargetoperand("atk", group, index, "ctx"));
    EXPECT_EQ(group, 0x77);
    EXPECT_TRUE(parsetargetoperand("@ene:sf:count", group, index, "ctx"));
    // In the group byte the high digit is 1 for mem, 2 for ene and 3 for all. The low digit starts
    // from 4 for ns, 8 for sf or 12 for neither, plus 1 for a status value or 2 for a point value;
    // count adds nothing. So "@ene:sf:count" is 0x28 and "@all:agi" is 0x3D.
    EXPECT_EQ(group, 0x28);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(parsetargetoperand("@all:agi", group, index, "ctx"));
    EXPECT_EQ(group, 0x3D);
    EXPECT_EQ(index, 2);
    // The first stat is a status value too.
    EXPECT_TRUE(parsetargetoperand("@all:str", group, index, "ctx"));
    EXPECT_EQ(group, 0x3D);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(Equations, DamageEquationFile)
{
    // Three rows: one complete with most equations blank, one that stops after its name, and one
    // with a value too many.
    game.write("t_info/dmgeq.txt", "std, Standard, atk*2, def, , , , , , , , , , , vit\nshort, Short\n"
                                   "long, Long, 1,2,3,4,5,6,7,8,9,10,11,12,13,14\n");
    REPORTCAPTURE capture;
    SDMGEQSETARRAY sets;
    EXPECT_FALSE(sets.count());
    EXPECT_TRUE(loaddmgeqsets(sets));
    // Rows with too few or too many fields are reported but still kept.
    ASSERT_EQ(sets.count(), 3);
    EXPECT_STREQ(sets.sets[0].name, "Standard");
    EXPECT_EQ(bytesof(sets.sets[0].attack[0]), CODE().ref(0, 3).b({0x2A}).num(2).b({0}).bytes);
    EXPECT_EQ(bytesof(sets.sets[0].antiattack[0]), CODE().ref(0, 4).b({0}).bytes);
    EXPECT_EQ(bytesof(sets.sets[0].conddefence), CODE().ref(0, 1).b({0}).bytes);
    EXPECT_TRUE(sets.sets[0].attack[1].empty());
    // Field order: attack, anti-attack, hit, anti-hit, penetration, anti-penetration, accuracy,
    // anti-accuracy, critical, anti-critical, anti-block, block, condition defence.
    const SDMGEQSET &l = sets.sets[2];
    const SDMGEQ *order[] = {&l.attack[0],      &l.antiattack[0],      &l.attack[1],      &l.antiattack[1],
                             &l.penetration[0], &l.antipenetration[0], &l.penetration[1], &l.antipenetration[1],
                             &l.critical,       &l.anticritical,       &l.antiblock,      &l.block,
                             &l.conddefence};
    // Each equation of the long row is its own field number, so a swapped pair shows up: antiblock
    // must hold 11 and block 12. The surplus 14 lands nowhere.
    for (int i = 0; i < 13; i++)
        EXPECT_EQ(bytesof(*order[i]), CODE().num(i + 1).b({0}).bytes) << i;
    for (const SDMGEQ *e : {&sets.sets[1].attack[0], &sets.sets[1].conddefence})
        EXPECT_TRUE(e->empty());
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ダメージ等の計算方式「Short」のデータが不足しています。",
                                                          "ダメージ等の計算方式「Long」のデータが過剰です。不備が有る可能性が有ります。"}));
}

// Each of the thirteen equations of a set reports under its own label, in field order.
TEST_F(Equations, DamageEquationLabels)
{
    // Listed in the order of the file's fields, as the loop below pairs label and field by
    // position.
    const char *labels[] = {"：攻撃パラメータ", "：反攻撃パラメータ", "：命中パラメータ", "：反命中パラメータ",
                            "：貫通パラメータ", "：反貫通パラメータ", "：正確パラメータ", "：反正確パラメータ",
                            "：会心パラメータ", "：反会心パラメータ", "：反阻止パラメータ", "：阻止パラメータ",
                            "：状態防御パラメータ"};
    std::string text = "k, Labels";
    std::vector<std::string> expected;
    for (int i = 0; i < 13; i++) {
        // An undefined name makes each equation produce exactly one report, which reveals the
        // label it was parsed under: z1 must appear with the attack label, z13 with condition
        // defence.
        const std::string name = "z" + std::to_string(i + 1);
        text += ", " + name;
        expected.push_back(std::string("ダメージ等の計算方式「Labels」") + labels[i] + "式指定：「" + name +
                           "」は定義されていません。");
    }
    REPORTCAPTURE capture;
    SDMGEQSET set;
    // The cursor points into the string's own buffer, so the text must be finished before this and
    // outlive the parse.
    char *cursor = text.data();
    parsedmgeqset(set, cursor);
    EXPECT_EQ(capture.texts(), expected);
}

// A set's name holds 24 bytes: kept whole at 24, cut with a report at 25.
TEST_F(Equations, DamageEquationSetNameHoldsTwentyFourBytes)
{
    const std::string t24 = "abcdefghijklmnopqrstuvwx";
    for (const std::string &name : {t24, t24 + "y"}) {
        REPORTCAPTURE capture;
        SDMGEQSET set;
        // The equations are filled up to the last one, so no report about missing data mixes with
        // the one about the name.
        std::string text = "k, " + name + ", , , , , , , , , , , , , 1";
        char *cursor = text.data();
        parsedmgeqset(set, cursor);
        EXPECT_STREQ(set.name, t24.c_str());
        EXPECT_EQ(capture.reports.size(), name.size() > 24 ? 1u : 0u) << name;
    }
}

TEST_F(Equations, MissingDamageEquationFile)
{
    REPORTCAPTURE capture;
    SDMGEQSETARRAY sets;
    // The fixture writes no dmgeq.txt, so loading returns false, reports the path and leaves the
    // array empty.
    EXPECT_FALSE(loaddmgeqsets(sets));
    EXPECT_EQ(sets.count(), 0);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"t_info/dmgeq.txtが開けません！"}));
}

} // namespace
