// Event files: one code buffer per block, in block order; and a walk over a script that uses
// every control form and every operand form.
#include <gtest/gtest.h>

#include <string>

#include "../cvfixture.h"
#include "converter/script/eventfile.h"
#include "converter/script/operands.h"
#include "converter/script/statements.h"
#include "core/code/oplayout.h"
#include "scriptfixture.h"

namespace {

class EVENTFILE : public SCRIPTTEST {
protected:
    TEMPGAME game;
};

TEST_F(EVENTFILE, BlocksBecomeEventsInOrder)
{
    game.write("t_info/ev.txt", "<first>\nend;\n<second>\nif(1);\nreturn;\nendif;\n# note\n<third>\ntrue;\n");
    SCODETABLE table;
    compileeventfile("t_info/ev.txt", table, nullptr, nullptr);
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(hex(*table.get(0)), hex(u16(0)));
    // Lines are joined without a separator: the statements run on across lines.
    EXPECT_EQ(hex(*table.get(1)), hex(u16(3) + blk(lit(1)) + u32(22) + u16(1)));
    EXPECT_EQ(hex(*table.get(2)), hex(u16(8) + u8(1)));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
}

// Lines above the first header belong to no event: they are reported once, an empty line among
// them (a "!" line) included, and each event still gets its own block, the last one included. A comment there
// is no text and says nothing.
TEST_F(EVENTFILE, LinesAboveTheFirstHeaderAreReportedOnce)
{
    game.write("t_info/ev.txt", "end;\n!\ntrue;\n<first>\ntrue;\n<second>\nif(1);\nreturn;\nendif;\n<third>\nend;\n");
    SCODETABLE table;
    compileeventfile("t_info/ev.txt", table, nullptr, nullptr);
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(hex(*table.get(0)), hex(u16(8) + u8(1)));
    EXPECT_EQ(hex(*table.get(1)), hex(u16(3) + blk(lit(1)) + u32(22) + u16(1)));
    EXPECT_EQ(hex(*table.get(2)), hex(u16(0)));
    ASSERT_EQ(capture.reports.size(), 1u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.reports[0].text,
              "イベント情報「t_info/ev.txt」：最初のイベント名より前に記述が有ります。その記述は変換されません");
    EXPECT_EQ(capture.reports[0].caption, "警告");

    capture.clear();
    game.write("t_info/ev.txt", "# events of the town\n\n<first>\ntrue;\n<second>\nend;\n");
    compileeventfile("t_info/ev.txt", table, nullptr, nullptr);
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(hex(*table.get(0)), hex(u16(8) + u8(1)));
    EXPECT_EQ(hex(*table.get(1)), hex(u16(0)));
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
}

// A file can hold more events than a table can: the table takes the ones it has room for and
// the rest are not compiled.
TEST_F(EVENTFILE, MoreEventsThanATableHoldsFillItAndStop)
{
    std::string text;
    for (int i = 0; i < 32768 + 2; i++)
        text += "<e" + std::to_string(i) + ">\ntrue;\n";
    game.write("t_info/many.txt", text);
    SCODETABLE table;
    compileeventfile("t_info/many.txt", table, nullptr, nullptr);
    ASSERT_EQ(table.count(), 32767);
    EXPECT_EQ(hex(*table.get(32766)), hex(u16(8) + u8(1)));
    // The events left out are not dropped in silence.
    ASSERT_EQ(capture.reports.size(), 1u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.reports[0].text,
              "イベント情報「t_info/many.txt」：イベントの数が32767個を超えています。残りは変換されません");
}

TEST_F(EVENTFILE, ContextNamesFileAndEvent)
{
    game.write("t_info/ev.txt", "<a>\ngoto(2);\n<b>\nlabel(2); goto(2);\n");
    SCODETABLE table;
    compileeventfile("t_info/ev.txt", table, nullptr, nullptr);
    ASSERT_EQ(table.count(), 2);
    // Labels belong to one event.
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"イベント情報「t_info/ev.txt」<a>goto用フラグ〔2〕が存在しません"});
    EXPECT_EQ(hex(*table.get(1)), hex(u16(2) + u32(0)));
}

TEST_F(EVENTFILE, MapEventsAndFlags)
{
    game.write("t_info/map.txt", "<door>\nif(evf(*inmap:lamp) && event(@door)); endif;\n");
    SCODETABLE table;
    compileeventfile("t_info/map.txt", table, "door,", "key,lamp,");
    ASSERT_EQ(table.count(), 1);
    // The expression "event" reads its reference with no current map, so "@door" is reported.
    std::string why;
    EXPECT_TRUE(walkevent(*table.get(0), &why)) << why;
    BYTES flag = u16(25) + u8(2) + u16(1);
    EXPECT_EQ(bytesof(*table.get(0)).size(), 2u + 4 + 2 + flag.size() + 2 + 6 + 4);
}

TEST_F(EVENTFILE, EmptyAndMissingFiles)
{
    game.write("t_info/empty.txt", "# nothing\n");
    SCODETABLE table;
    compileeventfile("t_info/empty.txt", table, nullptr, nullptr);
    EXPECT_EQ(table.count(), 0);
    EXPECT_TRUE(capture.reports.empty());
    compileeventfile("t_info/none.txt", table, nullptr, nullptr);
    EXPECT_EQ(table.count(), 0);
    // Said by the header count under the file's name, then by the block reader's open under the
    // file's context.
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"t_info/none.txtが開けません！",
                                                         "イベント情報「t_info/none.txt」が開けません！"}));
}

TEST_F(EVENTFILE, LongHeaderIsCut)
{
    std::string header = "<" + std::string(300, 'n') + ">";
    game.write("t_info/ev.txt", header + "\nnext;\n");
    SCODETABLE table;
    compileeventfile("t_info/ev.txt", table, nullptr, nullptr);
    ASSERT_EQ(capture.reports.size(), 2u);
    EXPECT_NE(capture.reports[0].text.find("文字数の限界を超えています"), std::string::npos);
    EXPECT_EQ(capture.reports[1].text,
              "イベント情報「t_info/ev.txt」" + header.substr(0, 255) + "nextコマンド：対応するwhileコマンドが見つかりません");
}

// Every control form, and every operand form reachable from the expressions, in one event; a
// stand-in command carries the music setting, the event call and the operator byte.
namespace {

// Walks the code as walkevent does, with the test's own command 99 stepped over through its
// operand forms (a reader's way of using the layout description for a command of its own).
bool walkwithtforms(const SBUFFER &code, std::string *why)
{
    static const SOPERAND tforms[] = {{OPF_MUSIC}, {OPF_EVCALL}, {OPF_BYTES, 3}, {OPF_EXPR}, {OPF_EXPR}};
    SOPCURSOR c(code);
    while (c.ok() && !c.atend()) {
        if (c.peek16() == 99) {
            c.u16();
            walkoperands(c, tforms);
        } else {
            walkcommand(c);
        }
    }
    *why = c.why();
    return c.ok();
}

} // namespace

TEST_F(SCRIPTTEST, WalkEveryForm)
{
    registerstatement("tforms", [](SSTMTCTX &c) {
        c.code.adddata(99, 2);
        compilemusicsetting(c.code, c.ops.whole(), c.env, c.context);
        compileeventcall(c.code, c.ops.whole(), c.env, c.context);
        c.code.adddata(parseopmode(c.ops.plain(), c.context.c_str()), 1);
        compileshort(c.code, c.ops, ",)", c.context);
        compilevaluepair(c.code, c.ops, c.env, c.context);
    });

    const char *script =
        "evarg(x,y); label(0); "
        "if(evf(gold) + evf(*64:f1) * evf(*inmap:f2) - evf(*inmap64:f0) / evf(*inbtl:b0) % evf(*evarg:y)); "
        "  true; "
        "elif(evf(*dgtype) && evf(*phase) || evf(*riding) & evf(*sysflag) | evf(*saveable) ^ evf(*sw:sw2)); "
        "  false; "
        "elif(evf(*selected) == evf(*slcmem) != evf(*btres) > evf(*reset:f0) < evf(*config:soundvol)); "
        "  and; "
        "else; "
        "  or; "
        "endif; "
        "unif(evf(*redrawiadlg) >= evf(*src:1 + 1) <= -(3) +!(4)); not; endif; "
        "while; "
        "  if(max(1,2) + min(3,4) + pow(2,3) + rand(1,6) + if(1,2,3) + evc(seen,1) + mc(2,ani) + fc(*evf:1:ride:2,y));"
        "  next; endif; "
        "  if(mem(head,exp) + mem(_1,ini:job,Class) + mem(*Alice,equip,Weapon) + mem(%1,icon) + mem(rand,exp));"
        "  goto(0); endif; "
        "  if(party(Main,count) + enedf(Slime) + mfade(0,col) + holcircle(col) + nowres + map); endif; "
        "  if(event(Open(1)) + evecom(if(1); true; endif; end) + id(it:Herb) + spkey(*def) + col(00FF00) + "
        "     eqbase(dsp) + itdlgmode2(only)); return; endif; "
        "next; wend; "
        "formem(party); tforms(Town:*sv/2, Shop(1,2), |=~, 7, 1, 2); nextmem(exis); "
        "formem(all); nextmem(all); "
        "end;";
    SBUFFER code = ev(script);
    std::string why;
    EXPECT_TRUE(walkwithtforms(code, &why)) << why;
    // No report: every label was found and every block closed, so no jump is left open.
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());

    unregisterstatement("tforms");
}

TEST_F(SCRIPTTEST, UnknownCommandsWriteNothingAndTheRestWalks)
{
    SBUFFER code = ev("txt(0, hello); if(1); picture(a); endif; end;");
    std::string why;
    EXPECT_TRUE(walkevent(code, &why)) << why;
    EXPECT_EQ(hex(code), hex(u16(3) + blk(lit(1)) + u32(20) + u16(0)));
}

} // namespace
