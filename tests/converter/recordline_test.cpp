// Record lines (head, tail, reports), the generic list loader and the block readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/recordline.h"
#include "converter/lines/linereader.h"
#include "converter/progress.h"
#include "core/base/report.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"
#include "cvdtype.h"
#include "cvfixture.h"

namespace {

// Stands in for the expression compiler: stores the expression text.
void textcompiler(SEQUATION &code, const char *text, const char *context)
{
    (void)context;
    code.addbytes(text, uint32_t(std::strlen(text)));
}

std::string codetext(const SEQUATION &code)
{
    return code.empty() ? std::string() : std::string(reinterpret_cast<const char *>(code.data()), code.len());
}

class RecordLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        writedtype(game, {{0, {TYPENAMES, ""}},
                          {2, {"*(main,alias)", ""}},
                          {7, {"*(Potion,Ether)", ""}},
                          {18, {"*(none,fireicon)", ""}},
                          {39, {"*(low,high)", ""}}});
        REPORTCAPTURE capture;
        loadconsttable();
        recordexprcompiler = textcompiler;
    }
    // The switch lines of "t_info/sw.txt" read over "door,gate," into the given words; reports go
    // to the caller's capture.
    SLONGVECTOR switches(const char *lines, int32_t scope = 0, SLONGVECTOR bits = SLONGVECTOR())
    {
        game.write("t_info/sw.txt", std::string("<sw>\n") + lines);
        SFGETSTK reader;
        EXPECT_TRUE(openreport(reader, "t_info/sw.txt"));
        reader.nextline();
        readswitches(reader, "door,gate,", bits, scope, "ctx");
        return bits;
    }
    void TearDown() override
    {
        consttable.clear();
        recordexprcompiler = saved;
    }
    RECORDEXPRCOMPILER saved = recordexprcompiler;
    bool load(SNMICEX &r, const char *line)
    {
        buf = line;
        char *cursor = buf.data();
        return loadrecord(r, cursor, "t_info/skill.txt", 0);
    }
    TEMPGAME game;
    std::string buf;
};

TEST_F(RecordLines, FullLine)
{
    REPORTCAPTURE capture;
    SNMICEX r;
    EXPECT_TRUE(load(r, "fire, Fire, (alias=Flame), fireicon, *3, Burns."));
    EXPECT_STREQ(r.names.getat(0).c_str(), "Fire");
    EXPECT_STREQ(r.names.getat(1).c_str(), "Flame");
    EXPECT_EQ(r.icon, 1);
    EXPECT_EQ(codetext(r.equation), "3");
    EXPECT_STREQ(r.text.c_str(), "Burns.");
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
}

// The name kind of index 0 is the main name's: an extra name of that kind replaces it.
TEST_F(RecordLines, ExtraNameOfKindZeroReplacesTheMainName)
{
    REPORTCAPTURE capture;
    SNMICEX r;
    EXPECT_TRUE(load(r, "fire, Fire, (main=Blaze, alias=Flame), , *3, x"));
    EXPECT_STREQ(r.names.getat(0).c_str(), "Blaze");
    EXPECT_STREQ(r.names.getat(1).c_str(), "Flame");
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
}

// An extra name ends at the next "=", as its kind does.
TEST_F(RecordLines, AnExtraNameEndsAtTheNextEquals)
{
    REPORTCAPTURE capture;
    SNMICEX r;
    EXPECT_TRUE(load(r, "fire, Fire, (alias=Flame=Hot), , *3, x"));
    EXPECT_STREQ(r.names.getat(0).c_str(), "Fire");
    EXPECT_STREQ(r.names.getat(1).c_str(), "Flame");
}

TEST_F(RecordLines, NamedValueAndEmptyIcon)
{
    REPORTCAPTURE capture;
    SNMICEX r;
    EXPECT_TRUE(load(r, "x, X, , , high, t"));
    EXPECT_EQ(r.icon, -1);
    EXPECT_EQ(codetext(r.equation), "1");
    SNMICEX s;
    EXPECT_TRUE(load(s, "x, X, , , , t"));
    EXPECT_EQ(codetext(s.equation), "-1");
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(RecordLines, EmptyIdentifierLeavesTheRecord)
{
    REPORTCAPTURE capture;
    SNMICEX r;
    EXPECT_TRUE(load(r, ", Fire, , fireicon, *3, x"));
    EXPECT_EQ(r.names.count(), 0);
    EXPECT_EQ(r.icon, -1);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(RecordLines, SurplusAndMissingFields)
{
    REPORTCAPTURE capture;
    SNMICEX r;
    EXPECT_TRUE(load(r, "fire, Fire, , fireicon, *3, Burns., extra"));
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text,
              "t_info/skill.txt「fire」のデータが過剰です。不備が有る可能性が有ります。");
    EXPECT_EQ(capture.reports[0].caption, "警告");
    capture.clear();
    SNMICEX s;
    EXPECT_FALSE(load(s, "fire, Fire, , fireicon"));
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "t_info/skill.txt「fire」のデータが不足しています。");
    capture.clear();
    SNMICEX t;
    load(t, "fire, Fire, (nokind=Q), badicon, *3, x");
    EXPECT_EQ(capture.reports.size(), 2u);
}

TEST_F(RecordLines, ListLoaderReportsTooFewLines)
{
    game.write("t_info/skill.txt", "a, A, , , *1, x\n# note\nb, B, , , *2, y\n!\n");
    REPORTCAPTURE capture;
    SNMICEXARRAY list;
    EXPECT_TRUE(loadlist(list, "t_info/skill.txt", 5));
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "t_info/skill.txt：指定が不足しています。");
    ASSERT_EQ(list.count(), 3);
    EXPECT_STREQ(list.at(0)->names.getat(0).c_str(), "A");
    EXPECT_STREQ(list.at(1)->names.getat(0).c_str(), "B");
    EXPECT_EQ(list.at(2)->names.count(), 0);
    // At the minimum no report; one line short of it the report.
    for (auto [minimum, reports] : {std::pair{3, 0u}, std::pair{4, 1u}, std::pair{0, 0u}}) {
        capture.clear();
        SNMICEXARRAY again;
        EXPECT_TRUE(loadlist(again, "t_info/skill.txt", minimum));
        EXPECT_EQ(capture.reports.size(), reports) << minimum;
    }
    capture.clear();
    EXPECT_FALSE(loadlist(list, "t_info/none.txt", 0));
    EXPECT_EQ(capture.reports.size(), 1u);
}

TEST_F(RecordLines, FlagListAndSwitches)
{
    game.write("t_info/blocks.txt",
               "<flags>\na, 5\nb, it:Ether\nc,\n<sw>\nsw, *inmap:gate, 3, 1\nsw2, door, 1, 1\n"
               "sw3, gate, 40, 1\nsw4, *inmap:gate, 4, 1\nsw5, *inmap:gate, 3, 0\nsw6, *inmap:gate, 6,\n");
    REPORTCAPTURE capture;
    SFGETSTK reader;
    ASSERT_TRUE(openreport(reader, "t_info/blocks.txt"));
    reader.nextline();
    SLONGVECTOR flags;
    readflaglist(reader, flags, 10, "ctx");
    EXPECT_EQ(flags.get(10), 5);
    EXPECT_EQ(flags.get(11), 1);
    EXPECT_EQ(flags.count(), 12);
    reader.nextline();
    SLONGVECTOR bits;
    readswitches(reader, "door,gate,", bits, 2, "ctx");
    EXPECT_EQ(bits.get(1), 0x10);
    EXPECT_EQ(bits.get(0), 0);
    EXPECT_TRUE(capture.reports.empty());

    reader.close();
    ASSERT_TRUE(openreport(reader, "t_info/blocks.txt"));
    reader.nextline();
    readflaglist(reader, flags, 0, "ctx");
    reader.nextline();
    SLONGVECTOR plain;
    readswitches(reader, "door,gate,", plain, 0, "ctx");
    EXPECT_EQ(plain.get(0), 2);
    EXPECT_EQ(plain.get(1), 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "ctx：スイッチ「sw3」：ビット番号には0～31を外れる値は指定できません。");
}

// A flag word holds 32 bits: plain numbers keep every one of them.
TEST_F(RecordLines, FlagListNumbersAreWholeWords)
{
    game.write("t_info/flags.txt", "<flags>\na, 100000\nb, -70000\nc, 0x12345678\nd, -\ne, 2147483647\n");
    REPORTCAPTURE capture;
    SFGETSTK reader;
    ASSERT_TRUE(openreport(reader, "t_info/flags.txt"));
    reader.nextline();
    SLONGVECTOR flags;
    flags.set(3, 9);
    readflaglist(reader, flags, 0, "ctx");
    EXPECT_EQ(flags.get(0), 100000);
    EXPECT_EQ(flags.get(1), -70000);
    EXPECT_EQ(flags.get(2), 0x12345678);
    EXPECT_EQ(flags.get(3), 0);  // a lone sign: minus the default of 0
    EXPECT_EQ(flags.get(4), 2147483647);
    EXPECT_TRUE(capture.reports.empty());
}
// The first field of a flag line is cut bracket-aware: a comma inside its brackets is no end.
TEST_F(RecordLines, FlagListSkipsABracketedFirstField)
{
    game.write("t_info/flags.txt", "<flags>\nf(x,y), 9\ng, 4\n");
    REPORTCAPTURE capture;
    SFGETSTK reader;
    ASSERT_TRUE(openreport(reader, "t_info/flags.txt"));
    reader.nextline();
    SLONGVECTOR flags;
    readflaglist(reader, flags, 0, "ctx");
    EXPECT_EQ(flags.values(), (std::vector<int32_t>{9, 4}));
    EXPECT_TRUE(capture.reports.empty());
}


// A switch whose bit number is left empty sets bit 0.
TEST_F(RecordLines, SwitchWithoutBitNumberSetsBitZero)
{
    REPORTCAPTURE capture;
    SLONGVECTOR bits = switches("sa, gate, , 1\n");
    EXPECT_EQ(bits.get(1), 1);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(RecordLines, SwitchBitsOutsideAWordAreReportedWhateverTheirLowByte)
{
    // 256 and 257 have low bytes 0 and 1, 32 and -1 are just outside: all are refused.
    REPORTCAPTURE capture;
    SLONGVECTOR bits = switches("sa, gate, 256, 1\nsb, gate, 257, 1\nsc, gate, 32, 1\nsd, gate, -1, 1\n"
                                "se, gate, 31, 1\nsf, door, 0, 1\n");
    EXPECT_EQ(uint32_t(bits.get(1)), 0x80000000u);
    EXPECT_EQ(bits.get(0), 1);
    const char *tail = "」：ビット番号には0～31を外れる値は指定できません。";
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{std::string("ctx：スイッチ「sa") + tail, std::string("ctx：スイッチ「sb") + tail,
                                                         std::string("ctx：スイッチ「sc") + tail, std::string("ctx：スイッチ「sd") + tail}));
    for (const auto &r : capture.reports)
        EXPECT_EQ(r.caption, "エラー");
}

// "*inbtl:" marks a switch for battles as "*inmap:" marks one for maps: each scope applies only
// its own lines, and a flag name that begins with "*" is never looked up.
TEST_F(RecordLines, EachSwitchScopeAppliesOnlyItsOwnLines)
{
    struct ROW {
        int32_t scope;
        int32_t door, gate;
    };
    for (const ROW &r : {ROW{0, 8, 0}, ROW{2, 2, 0}, ROW{4, 0, 4}}) {
        REPORTCAPTURE capture;
        SLONGVECTOR bits = switches("sa, *inbtl:gate, 2, 1\nsb, *inmap:door, 1, 1\nsc, door, 3, 1\nsd, *last, 4, 1\n", r.scope);
        EXPECT_EQ(bits.get(0), r.door) << "scope " << r.scope;
        EXPECT_EQ(bits.get(1), r.gate) << "scope " << r.scope;
        EXPECT_TRUE(capture.reports.empty()) << "scope " << r.scope;
    }
}

// A lone sign as a switch value is parseint's default 0 ("+") or minus it ("-"): both clear.
TEST_F(RecordLines, SwitchValueOfALoneSignClearsTheBit)
{
    REPORTCAPTURE capture;
    SLONGVECTOR held;
    held.set(1, 0xFF);
    SLONGVECTOR bits = switches("sa, gate, 1, +\nsb, gate, 2, -\n", 0, held);
    EXPECT_EQ(bits.get(1), 0xF9);
    EXPECT_TRUE(capture.reports.empty());
}

// Every report of a record line names the file and the record's identifier: an unknown name kind,
// icon or named value, and a reference of the description.
TEST_F(RecordLines, ReportsNameTheRecord)
{
    REPORTCAPTURE capture;
    SNMICEX r;
    EXPECT_TRUE(load(r, "fire, Fire, (nokind=Q), badicon, nosuch, %sk[*zz]"));
    EXPECT_EQ(r.icon, -1);
    EXPECT_EQ(codetext(r.equation), "-1");
    EXPECT_STREQ(r.text.c_str(), "%sk[-1]");
    const std::string c = "t_info/skill.txt「fire」：";
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{c + "キー「nokind」が見つかりません。",
                                                         c + "キー「badicon」が見つかりません。",
                                                         c + "キー「nosuch」が見つかりません。",
                                                         c + "%sk：キー「zz」が見つかりません。"}));
}

// The record's context is added behind what the context string already holds.
TEST_F(RecordLines, HeadAddsTheRecordContextBehindTheGivenOne)
{
    REPORTCAPTURE capture;
    SNMICEX r;
    std::string text = "ice, Ice, , fireicon, *1, x";
    char *cursor = text.data();
    SSTR context("pre:");
    EXPECT_TRUE(readrecordhead(r, cursor, "list", context));
    EXPECT_STREQ(context.c_str(), "pre:list「ice」");
    EXPECT_EQ(r.icon, 1);
    EXPECT_TRUE(capture.reports.empty());
}

// The list loader shows the file it reads.
TEST_F(RecordLines, ListLoaderShowsItsFile)
{
    game.write("t_info/skill.txt", "a, A, , , *1, x\n");
    SNMICEXARRAY list;
    EXPECT_TRUE(loadlist(list, "t_info/skill.txt", 0));
    EXPECT_STREQ(progresstext, "t_info/skill.txtを解読中…");
}


// A switch naming an unknown flag is reported under the switch's name and changes nothing.
TEST_F(RecordLines, SwitchOfAnUnknownFlagIsReported)
{
    REPORTCAPTURE capture;
    SLONGVECTOR bits = switches("sa, zz, 1, 1\nsb, gate, 2, 1\n");
    EXPECT_EQ(bits.values(), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"ctx：スイッチ「sa」：キー「zz」が見つかりません。"});
}

} // namespace
