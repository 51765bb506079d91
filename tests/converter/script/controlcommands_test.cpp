// Statements and control flow of the event scripts: golden bytes composed from the layouts,
// the reports of one event, and the member-loop macros.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter/script/operands.h"
#include "converter/script/statements.h"
#include "core/code/oplayout.h"
#include "scriptfixture.h"

namespace {

// Compiles small event scripts and compares the bytes and the reports with expected values written
// out by hand. The table cases run through FLOWTEST, which also walks the compiled code to its
// end, and the macro tests do the same for member loops. Expected jump targets are byte offsets
// from the start of the event, so a change in the size of one statement moves the targets behind
// it. Reports are compared in order, because structure errors are raised while compiling and open
// blocks are reported after them.
struct REPORTED {
    std::string text;
    std::string caption;
};

struct FLOWCASE {
    // The name becomes part of the test's name in the generated suite, so it must be unique in the
    // table and consist of letters, digits and underscores.
    const char *name;
    const char *script;
    BYTES code;
    std::vector<REPORTED> reports;
};

// A jump whose target was not found keeps these four bytes. That happens for a missing label, for
// a negative one, and for an if that is still open at the end.
const BYTES FF4 = u32(0xFFFFFFFF);

std::vector<FLOWCASE> flowcases()
{
    // To work out a target, add up sizes: an if on a number takes 2 for the id, 14 for the
    // condition block and 4 for the target, a goto 6, end or return 2. In IfElse the else branch
    // starts at 20 + 2 + 6 = 28 and ends at 30. Labels, while, wend and endif write no bytes. A
    // loop repeats through next, which is a goto to the offset of its while, 3 in WhileNext. Of
    // two equal labels the first one counts, so DuplicateLabel jumps to 0.
    return {
        {"EndReturn", "end; return;", u16(0) + u16(1), {}},
        {"Judgements", "and; or; not; true; false;", u16(5) + u16(6) + u16(7) + u16(8) + u8(1) + u16(8) + u8(0), {}},
        // if/else/endif: the false condition continues behind the else's goto, the goto ends at endif.
        {"IfElse", "if(1); end; else; return; endif;",
         u16(3) + blk(lit(1)) + u32(28) + u16(0) + u16(2) + u32(30) + u16(1), {}},
        {"Unif", "unif(nowres); end; endif;", u16(4) + blk(u16(34)) + u32(14) + u16(0), {}},
        {"IfElifElse",
         "if(1); true; elif(2); false; elif(3); and; else; or; endif;",
         u16(3) + blk(lit(1)) + u32(29) + u16(8) + u8(1) + u16(2) + u32(88) + u16(3) + blk(lit(2)) + u32(58) +
             u16(8) + u8(0) + u16(2) + u32(88) + u16(3) + blk(lit(3)) + u32(86) + u16(5) + u16(2) + u32(88) + u16(6),
         {}},
        {"NestedIf", "if(1); if(2); end; endif; return; endif;",
         u16(3) + blk(lit(1)) + u32(44) + u16(3) + blk(lit(2)) + u32(42) + u16(0) + u16(1), {}},
        {"WhileNext", "true; while; not; if(nowres); next; endif; wend; end;",
         u16(8) + u8(1) + u16(7) + u16(3) + blk(u16(34)) + u32(23) + u16(2) + u32(3) + u16(0), {}},
        {"GotoForwardBackward", "label(1); goto(2); goto(1); label(2); end;",
         u16(2) + u32(12) + u16(2) + u32(0) + u16(0), {}},
        {"LabelsAtOnePlace", "end; label(4); label(5); goto(5); goto(4);",
         u16(0) + u16(2) + u32(2) + u16(2) + u32(2), {}},
        {"DuplicateLabel", "label(1); end; label(1); goto(1);", u16(0) + u16(2) + u32(0),
         {{"EVgoto用フラグ〔1〕が被ってます", "エラー"}}},
        {"LabelThreeTimes", "label(3); label(3); label(3);", NOTHING,
         {{"EVgoto用フラグ〔3〕が被ってます", "エラー"}, {"EVgoto用フラグ〔3〕が被ってます", "エラー"}}},
        {"MissingLabel", "goto(5);", u16(2) + FF4, {{"EVgoto用フラグ〔5〕が存在しません", "エラー"}}},
        {"NegativeLabel", "goto(-1); label(-1);", u16(2) + FF4, {}},
        {"GotoWithoutLabel", "goto;", u16(2) + FF4,
         {{"EVgotoコマンドのデータが不足しています。", "エラー"}, {"EVgoto用フラグ〔0〕が存在しません", "エラー"}}},
        {"OpenIf", "if(1); end;", u16(3) + blk(lit(1)) + FF4 + u16(0),
         {{"EV：ifコマンドの閉じ忘れが有ります", "警告"}}},
        {"OpenWhiles", "while; while; end;", u16(0), {{"EV：whileコマンドの閉じ忘れが有ります", "警告"}}},
        {"OpenBoth", "while; if(1);", u16(3) + blk(lit(1)) + FF4,
         {{"EV：ifコマンドの閉じ忘れが有ります", "警告"}, {"EV：whileコマンドの閉じ忘れが有ります", "警告"}}},
        {"NextOutsideLoop", "next;", u16(2) + u32(0),
         {{"EVnextコマンド：対応するwhileコマンドが見つかりません", "エラー"}}},
        {"WendOutsideLoop", "wend;", NOTHING, {{"EVwendコマンド：対応するwhileコマンドが見つかりません", "エラー"}}},
        {"EndifWithoutIf", "endif;", NOTHING, {{"EVendifコマンド：対応するifコマンドが見つかりません", "エラー"}}},
        {"ElseWithoutIf", "else;", NOTHING, {{"EVelseコマンド：対応するifコマンドが見つかりません", "エラー"}}},
        {"ElifWithoutIf", "elif(1); endif;", u16(3) + blk(lit(1)) + u32(20),
         {{"EVelifコマンド：対応するifコマンドが見つかりません", "エラー"}}},
        {"DoubleSemicolon", "end;; return;", u16(0) + u16(1),
         {{"EV：セミコロンが余分に重複しています。", "警告"}, {"EVコマンドのデータが不足しています。", "エラー"}}},
        {"UnknownWordIsCaseSensitive", "Text;", NOTHING, {{"EVTextコマンドは定義されていません。", "エラー"}}},
        {"BlankKeptInWord", "end ;", NOTHING, {{"EVend コマンドは定義されていません。", "エラー"}}},
        {"UnknownWithOperands", "foo(1);", NOTHING,
         {{"EVfooコマンドは定義されていません。", "エラー"}, {"EVfooコマンドのデータが過剰です。", "エラー"}}},
        {"EmptyBracketsAreAField", "end();", u16(0), {{"EVendコマンドのデータが過剰です。", "エラー"}}},
        {"SurplusField", "goto(1, 2); label(1);", u16(2) + u32(6), {{"EVgotoコマンドのデータが過剰です。", "エラー"}}},
        {"LastStatementWithoutSemicolon", "end; return", u16(0) + u16(1), {}},
        {"SemicolonInsideBrackets", "if(evecom(true; end)); endif;",
         u16(3) + blk(u16(37) + blk(u16(8) + u8(1) + u16(0))) + u32(21), {}},
        {"StatementOverLines", "\n\tif(\n1); endif;", u16(3) + blk(lit(1)) + u32(20), {}},
        {"EvargNames", "evarg(a,b); evarg(c); if(evf(*evarg:c)); endif;",
         u16(3) + blk(u16(25) + u8(5) + u16(2)) + u32(15), {}},
    };
}

class FLOWTEST : public SCRIPTTEST, public ::testing::WithParamInterface<FLOWCASE> {};

TEST_P(FLOWTEST, BytesAndReports)
{
    const FLOWCASE &c = GetParam();
    SBUFFER code = ev(c.script);
    EXPECT_EQ(hex(code), hex(c.code));
    // The sizes must agree before the loop, which indexes both lists by the same i. An ASSERT
    // stops here and prints the texts that were made.
    ASSERT_EQ(capture.reports.size(), c.reports.size()) << ::testing::PrintToString(capture.texts());
    for (size_t i = 0; i < c.reports.size(); i++) {
        EXPECT_EQ(capture.reports[i].text, c.reports[i].text);
        EXPECT_EQ(capture.reports[i].caption, c.reports[i].caption);
    }
    // Code whose jumps were all resolved walks to its end.
    std::string why;
    EXPECT_TRUE(walkevent(code, &why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Table, FLOWTEST, ::testing::ValuesIn(flowcases()),
                         [](const auto &info) { return std::string(info.param.name); });

// The member-loop macros expand into memslc statements (id 49 and a member selector).
class MACROTEST : public SCRIPTTEST {};

TEST_F(MACROTEST, PartyLoop)
{
    SBUFFER code = ev("formem(party); and; nextmem();");
    // The selection takes 3 bytes, so the loop starts at 3. Its test takes 12 bytes, the body 2,
    // and nextmem() a selection of 3 and a goto of 6, which makes 26, the target taken once the
    // test fails. Selectors 7 and 9 begin and continue the party loop.
    EXPECT_EQ(hex(code), hex(u16(49) + u8(7) + u16(3) + blk(u16(34)) + u32(26) + u16(5) + u16(49) + u8(9) + u16(2) +
                              u32(3)));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
    EXPECT_TRUE(walkevent(code));
}

TEST_F(MACROTEST, AllLoop)
{
    SBUFFER code = ev("formem(all); nextmem(all);");
    // Selectors 8 and 10 begin and continue the loop over all members. A test before the step to
    // the next member gives two ways out. If the test at 3 fails, the jump to 42 runs a "true"
    // statement. If the second test fails, the jump to 36 reaches a goto to 45, behind that
    // statement.
    EXPECT_EQ(hex(code), hex(u16(49) + u8(8) + u16(3) + blk(u16(34)) + u32(42) + u16(3) + blk(u16(34)) + u32(36) +
                              u16(49) + u8(10) + u16(2) + u32(3) + u16(2) + u32(45) + u16(8) + u8(1)));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
    EXPECT_TRUE(walkevent(code));
}

TEST_F(MACROTEST, ExisLoop)
{
    SBUFFER code = ev("formem(party); nextmem(exis);");
    // The exis form puts a second test, the id 4 of unif, between the body and the step to the
    // next member. Both tests lead to 36, the end of the loop, so no closing statement follows as
    // it does in the loop over all.
    EXPECT_EQ(hex(code), hex(u16(49) + u8(7) + u16(3) + blk(u16(34)) + u32(36) + u16(4) + blk(u16(34)) + u32(36) +
                              u16(49) + u8(9) + u16(2) + u32(3)));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
}

TEST_F(MACROTEST, LabelsInsideAndOutsideShareTheEvent)
{
    // The loop's own goto targets and a label around it resolve together.
    SBUFFER code = ev("label(7); formem(party); goto(7); nextmem();");
    // The label stands before the selection at offset 0, so goto(7) starts the whole loop again
    // from its first member, while the goto of nextmem returns to 3 and keeps the selection going.
    EXPECT_EQ(hex(code), hex(u16(49) + u8(7) + u16(3) + blk(u16(34)) + u32(30) + u16(2) + u32(0) +
                              u16(49) + u8(9) + u16(2) + u32(3)));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
}

// A loop of either mode is open until its nextmem: a second formem inside it warns.
TEST_F(MACROTEST, NestingWarnsOnceAndStillExpands)
{
    for (const char *text : {"formem(party); formem(all);", "formem(all); formem(party);"}) {
        SCOPED_TRACE(text);
        // The capture gathers reports over several compilations, so without this the second text
        // would be counted together with the first.
        capture.reports.clear();
        SBUFFER code = ev(text);
        std::vector<std::string> texts = capture.texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("EVformemコマンド：formemは入れ子に対応していません。")),
                  1);
        // Two ifs and two whiles are left open, yet the closing check gives one warning per kind
        // and not one per block.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("EV：ifコマンドの閉じ忘れが有ります")), 1);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("EV：whileコマンドの閉じ忘れが有ります")), 1);
        // Both expansions were compiled: two selections, two open ifs.
        EXPECT_EQ(code.len(), 2u * (3 + 2 + 6 + 4));
    }
}

TEST_F(MACROTEST, UnknownModes)
{
    SBUFFER code = ev("formem(xyz); nextmem(abc);");
    std::vector<std::string> texts = capture.texts();
    // The two lines below index this list, so the test has to stop here if a report is missing.
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], "EVformemコマンド：モード「xyz」は定義されていません。");
    EXPECT_EQ(texts[1], "EVnextmemコマンド：モード「abc」は定義されていません。");
    // An unknown formem mode selects among all members; the state is not 0, so nxtall follows.
    EXPECT_EQ(code.data()[2], 8);
    // The selection takes 3 bytes and the loop's test 2 + 6 + 4, so the second selection starts at
    // 15 and its selector byte is at 17. This offset also shows that an unknown nextmem mode adds
    // no second test in front, which would move the byte by 12.
    EXPECT_EQ(code.data()[2 + 3 + 6 + 4 + 2], 10);
}

} // namespace
