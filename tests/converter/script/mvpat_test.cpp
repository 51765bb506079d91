// Movement patterns: golden bytes of every command word, the missing-argument and
// no-yield reports, and the pattern file loaded into the game database.
#include <gtest/gtest.h>

#include <string>

#include "../cvfixture.h"
#include "converter/script/mvpat.h"
#include "converter/lines/linereader.h"
#include "converter/progress.h"
#include "core/data/gamedb.h"
#include "core/code/oplayout.h"
#include "scriptfixture.h"

namespace {

// Compiles movement-pattern lines and compares the bytes and the reports with values written out
// by hand. Single lines go through pat, which also walks the finished code, so a table case checks
// both the exact bytes and that a reader can step through them. The file tests write a pattern
// file into a temporary game, load it and inspect the resulting table. Reports pile up in capture
// from one compile to the next, so a loop over cases has to empty it first, or an earlier report
// would count against a later line.
class MVPAT : public SCRIPTTEST {
protected:
    void SetUp() override
    {
        SCRIPTTEST::SetUp();
        // The expected bytes are positions in these lists, counted from 0: "boom" gives 1 for
        // sound, "swing" gives 2 for startan, and "land,sky" gives 0 and 2 for blrgn. Reordering a
        // list changes the golden bytes of the cases that use it.
        consttable.entries[17].keys = "beep,boom,";
        consttable.entries[29].keys = "stand,walk,swing,";
        consttable.entries[31].keys = "land,sea,sky,";
    }

    // The token cursor points straight into the local copy of the line, so that string has to stay
    // alive until compilemvpat returns. A failed walk is recorded without stopping the test, and
    // the code is still returned for the byte comparison.
    SBUFFER pat(const char *line)
    {
        std::string text(line);
        SSCTOK tok;
        tok.cursor = text.data();
        SBUFFER code;
        compilemvpat(tok, code);
        std::string why;
        EXPECT_TRUE(walkmvpat(code, &why)) << line << ": " << why;
        return code;
    }
};

struct MVCASE {
    const char *line;
    BYTES code;
};

TEST_F(MVPAT, EveryCommandWord)
{
    // The first word of a line is the pattern's name and writes nothing; the bytes start with the
    // second word. Many lines open with "no" (4) because a pattern without a yielding command gets
    // a 4 appended and a report, which would blur the case. In "walk, l, wait(30), r, wait(30)" l
    // is 8, wait is 18 followed by its argument 30, and r is 9. Flag words are added up, so
    // "tk|vc" is 1 + 64 = 65.
    const MVCASE cases[] = {
        {"p,key,unkey,waitkey,waitnokey,no,rand,follow,unfollow",
         u16(0) + u16(1) + u16(2) + u16(3) + u16(4) + u16(5) + u16(6) + u16(7)},
        {"p,l,r,d,u,lu,ru,ld,rd,fr,bk",
         u16(8) + u16(9) + u16(10) + u16(11) + u16(12) + u16(13) + u16(14) + u16(15) + u16(16) + u16(17)},
        {"walk, l, wait(30), r, wait(30)", u16(8) + u16(18) + u16(30) + u16(9) + u16(18) + u16(30)},
        {"p,no,spd(-3),anw(7),jump(0x10),float(-1),g(2),blink(0)",
         u16(4) + u16(19) + u16(-3) + u16(22) + u16(7) + u16(23) + u16(16) + u16(24) + u16(-1) + u16(25) + u16(2) +
             u16(40) + u16(0)},
        {"p,no,ani(-2),nostop(1),diag(0),authit(5)",
         u16(4) + u16(21) + u8(0xFE) + u16(28) + u8(1) + u16(29) + u8(0) + u16(30) + u8(5)},
        // The value comes first, then the star byte.
        {"p,no,ans(*4),ans(4)", u16(4) + u16(20) + u16(4) + u8(1) + u16(20) + u16(4) + u8(0)},
        {"p,no,dapr,sound(boom)", u16(4) + u16(26) + u16(27) + u16(1)},
        {"p,no,dire(+12),dire(lu),dire()", u16(4) + u16(33) + u8(1) + u8(12) + u16(33) + u8(0) + u8(30) + u16(33) + u8(0) + u8(0xFF)},
        {"p,no,evtime(tk|vc),evtime", u16(4) + u16(34) + u8(65) + u16(34) + u8(0)},
        // Every flag word on its own: tk 1 to vc 64.
        {"p,no,evtime(tk),evtime(ht),evtime(sr),evtime(ov),evtime(hl),evtime(av),evtime(vc)",
         u16(4) + u16(34) + u8(1) + u16(34) + u8(2) + u16(34) + u8(4) + u16(34) + u8(8) + u16(34) + u8(16) + u16(34) +
             u8(32) + u16(34) + u8(64)},
        // Every direction word, in 48ths of a turn.
        {"p,no,dire(r),dire(rd),dire(d),dire(ld),dire(l),dire(lu),dire(u),dire(ru)",
         u16(4) + u16(33) + u8(0) + u8(0) + u16(33) + u8(0) + u8(6) + u16(33) + u8(0) + u8(12) + u16(33) + u8(0) +
             u8(18) + u16(33) + u8(0) + u8(24) + u16(33) + u8(0) + u8(30) + u16(33) + u8(0) + u8(36) + u16(33) +
             u8(0) + u8(42)},
        {"p,no,blrgn((land,sky)),blrgn", u16(4) + u16(35) + u16(2) + u16(0) + u16(2) + u16(35) + u16(0)},
        {"p,no,startan(swing,3),startan(walk,)", u16(4) + u16(36) + u16(2) + u16(3) + u16(36) + u16(1) + u16(-1)},
        {"p,waitstan,endan,waitedan", u16(37) + u16(38) + u16(39)},
        {"p,no,event(Close(5,7))", u16(4) + u16(32) + u16(0) + u16(1) + u16(2) + u64(5) + u64(7)},
        {"p,no,event(Shop)", u16(4) + u16(32) + u16(0) + u16(2) + u16(0)},
        // An empty argument takes the default without a report.
        {"p,wait()", u16(18) + u16(0)},
        {"p,no,ani(),nostop(),ans()", u16(4) + u16(21) + u8(0) + u16(28) + u8(0) + u16(20) + u16(0) + u8(0)},
    };
    for (const MVCASE &c : cases) {
        capture.clear();
        EXPECT_EQ(hex(pat(c.line)), hex(c.code)) << c.line;
        EXPECT_TRUE(capture.reports.empty()) << c.line << ": " << ::testing::PrintToString(capture.texts());
    }
}

struct MVREPORTCASE {
    const char *line;
    BYTES code;
    std::vector<std::string> reports;
};

TEST_F(MVPAT, ReportsAndRepairs)
{
    // Shared tail of the report for a pattern that never hands control back. The repair is visible
    // in the bytes: "spin, dire(+12)" compiles to 33, 1, 12 and then gains a closing 4, the code
    // of "no".
    const std::string nostop = "：処理を戻すコマンドが有りません。フリーズするので自動で止めます。";
    const MVREPORTCASE cases[] = {
        {"spin, dire(+12)", u16(33) + u8(1) + u8(12) + u16(4), {"移動パターン「spin」" + nostop}},
        {"alone", u16(4), {"移動パターン「alone」" + nostop}},
        {"", u16(4), {"移動パターン「」" + nostop}},
        // A missing argument is written as its default, so the commands behind it stay readable.
        {"p,wait,r", u16(18) + u16(0) + u16(9), {"移動パターン「p」「wait」：指定漏れが有ります。"}},
        {"p,no,startan(swing)", u16(4) + u16(36) + u16(2) + u16(-1),
         {"移動パターン「p」「startan」：指定漏れが有ります。"}},
        {"p,no,event", u16(4) + u16(32) + u16(-1) + u16(-1) + u16(0), {"移動パターン「p」「event」：指定漏れが有ります。"}},
        {"p,no,dire", u16(4) + u16(33) + u8(0) + u8(0xFF), {"移動パターン「p」「dire」：指定漏れが有ります。"}},
        {"p,no,sound", u16(4) + u16(27) + u16(-1), {"移動パターン「p」「sound」：指定漏れが有ります。"}},
        // Unknown words write nothing.
        {"p,hop(3),l", u16(8), {"移動パターン「p」：コマンド「hop」は定義されていません。"}},
        {"p,no,sound(bang)", u16(4) + u16(27) + u16(-1), {"移動パターン「p」「sound」：キー「bang」が見つかりません。"}},
    };
    for (const MVREPORTCASE &c : cases) {
        capture.clear();
        EXPECT_EQ(hex(pat(c.line)), hex(c.code)) << c.line;
        // The whole list is compared, so a surplus, absent or reordered report fails the case as
        // well.
        EXPECT_EQ(capture.texts(), c.reports) << c.line;
        for (const REPORTENTRY &r : capture.reports)
            EXPECT_EQ(r.caption, "エラー") << c.line;
    }
}

TEST_F(MVPAT, YieldingCommands)
{
    // Walks the ids up to 40, the code of blink. Above 18 just waitstan (37) and waitedan (39)
    // yield; endan (38) between them does not, so the rule cannot be shortened to a range.
    for (uint16_t id = 0; id <= 40; id++)
        EXPECT_EQ(ismvpatyield(id), id <= 18 || id == 37 || id == 39) << id;
}

class MVPATFILE : public MVPAT {
protected:
    TEMPGAME game;
};

TEST_F(MVPATFILE, PatternsInLineOrder)
{
    // Seven text lines give four patterns: the "#" line and the blank line are skipped, and the
    // backslash joins the two halves of "walk" into one. The "!" line still takes index 2, which
    // pushes "back" to index 3.
    game.write("t_info/mvpat.txt", "# patterns\nstay,no\n\nwalk,l,wait(30),\\\nr,wait(30)\n!\nback,bk\n");
    SGAMEDB db;
    loadmvpat(db);
    ASSERT_EQ(db.mvpatterns.count(), 4);
    EXPECT_EQ(hex(*db.mvpatterns.get(0)), hex(u16(4)));
    EXPECT_EQ(hex(*db.mvpatterns.get(1)), hex(u16(8) + u16(18) + u16(30) + u16(9) + u16(18) + u16(30)));
    // The "!" line is a pattern of its own: no name, no commands.
    EXPECT_EQ(hex(*db.mvpatterns.get(2)), hex(u16(4)));
    EXPECT_EQ(hex(*db.mvpatterns.get(3)), hex(u16(17)));
    // Just the nameless "!" pattern lacks a yielding command; the other three end in or contain
    // one, so a second report would mean a line was split or joined wrongly.
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "移動パターン「」：処理を戻すコマンドが有りません。フリーズするので自動で止めます。");
    EXPECT_STREQ(progresstext, "移動パターン情報を解読中…");
}

// The pattern count is kept in 16 bits: the lines behind the 32767th are reported and not read.
TEST_F(MVPATFILE, AtMost32767Patterns)
{
    // Both sides of the limit: 32767 lines load without a report, while one more leaves the count
    // at 32767 and adds a single report.
    for (int lines : {32767, 32768}) {
        std::string text;
        for (int i = 0; i < lines; i++)
            text += "p,no\n";
        game.write("t_info/mvpat.txt", text);
        capture.reports.clear();
        SGAMEDB db;
        loadmvpat(db);
        EXPECT_EQ(db.mvpatterns.count(), 32767) << lines;
        EXPECT_EQ(capture.texts(),
                  lines > 32767
                      ? std::vector<std::string>{"t_info/mvpat.txt：移動パターンが多すぎます。32767番目より後は読み込みません。"}
                      : std::vector<std::string>{})
            << lines;
    }
}

TEST_F(MVPATFILE, EmptyAndMissingFile)
{
    SGAMEDB db;
    // Two old entries are put in beforehand to show that loading replaces the table even when the
    // file yields no pattern.
    db.mvpatterns.resize(2);
    game.write("t_info/mvpat.txt", "# nothing\n");
    loadmvpat(db);
    EXPECT_EQ(db.mvpatterns.count(), 0);
    EXPECT_TRUE(capture.reports.empty());

    // The relative path names the file game.write has just made, so this step depends on running
    // inside the temporary game folder. The table is filled again so that the failed open, too,
    // has something to empty.
    std::remove("t_info/mvpat.txt");
    db.mvpatterns.resize(2);
    loadmvpat(db);
    EXPECT_EQ(db.mvpatterns.count(), 0);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"t_info/mvpat.txtが開けません！"});
}

TEST_F(MVPATFILE, PatternsTravelWithTheDatabase)
{
    game.write("t_info/mvpat.txt", "a,rand,wait(5)\nb,follow,evtime(ht)\n");
    SGAMEDB db;
    loadmvpat(db);
    SBUFFER out;
    db.mvpatterns.write(out);
    SCODETABLE back;
    uint32_t cursor = 0;
    back.read(out, cursor);
    // The cursor has to stop exactly at the end of the buffer. Comparing the tables alone would
    // not notice bytes written but never read back.
    EXPECT_EQ(cursor, out.len());
    EXPECT_TRUE(back == db.mvpatterns);
}

} // namespace
