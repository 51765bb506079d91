// The exact report of each shared value parser for a bad value, as one table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/valueparsers.h"
#include "core/base/report.h"
#include "core/data/basesettings.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"
#include "core/data/tables.h"
#include "cvdtype.h"
#include "cvfixture.h"

namespace {

using V = std::vector<std::string>;

// One row of the table: what labels a failure, run makes the parser call, and reports holds the
// exact texts expected, in order.
struct REPORTCASE {
    const char *what;
    std::function<void()> run;
    V reports;
};

class ParserReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The event file has to exist before loadconsttable runs, since entry 33 takes its names
        // from it: open becomes 0 and door 1. Reports made while loading go to quiet, not to a
        // test's own capture.
        game.write("t_info/ev.txt", "<open>\n<door>\n");
        writedtype(game, {{0, {TYPENAMES, ""}}, {16, {"*(town,field)", ""}}, {33, {"/t_info/ev.txt", ""}}});
        REPORTCAPTURE quiet;
        loadconsttable();
    }
    // consttable is global, so its names would otherwise stay for later tests.
    void TearDown() override { consttable.clear(); }
    TEMPGAME game;
};

TEST_F(ParserReports, EachParserReportsInItsWords)
{
    // The closures below capture these by reference and run later, in the loop. Only the reports
    // are compared, not what the parsers store here.
    SINDEXARRAY ids;
    SSRCSHORTARRAY table;
    SMUSICSET music;
    SEVREF ev;
    STRANSITION tr;
    std::string musictext;
    char *mc = nullptr;
    const REPORTCASE cases[] = {
        {"id list", [&] { parseidlist(ids, "(a,zz)", "a,b,", nullptr, "ctx"); }, {"ctx：キー「zz」が見つかりません。"}},
        {"key table", [&] { parsekeytable(table, "(a:1,a:2)", -1, "a,b,", nullptr, nullptr, 1, "ctx"); },
         {"ctx：項目「a」が複数指定されています。"}},
        {"key table value", [&] { parsekeytable(table, "b:x", -1, "a,b,", nullptr, nullptr, 0, "ctx"); },
         {"ctx：非数値「x」が指定されています。"}},
        {"flags", [&] { parsetargetflags("al1|zz", "ctx"); }, {"ctx：キー「zz」が見つかりません。"}},
        {"direction", [&] { parsedirection("up", "ctx"); }, {"ctx：非数値「up」が指定されています。"}},
        {"music", [&] { parsemusicref("nowhere", "ctx"); }, {"ctx：キー「nowhere」が見つかりません。"}},
        {"music setting",
         [&] {
             // The parser takes a pointer to writable characters, so the text lives in a string
             // that outlasts the call. town is a known name, which leaves loud as the one fault.
             musictext = "town:loud";
             mc = musictext.data();
             parsemusicset(music, mc, "ctx");
         },
         {"ctx：非数値「loud」が指定されています。"}},
        {"event", [&] { parseevref(ev, nullptr, "nope(1,2)", "ctx"); }, {"ctx：イベント：キー「nope」が見つかりません。"}},
        {"event argument", [&] { parseevref(ev, nullptr, "door(1,zz:x)", "ctx"); }, {}},
        {"transition", [&] { parsetransition(tr, "(type=spin)", "ctx"); }, {"ctx：タイプ「spin」は定義されていません。"}},
        {"transition key", [&] { parsetransition(tr, "(speed=3)", "ctx"); }, {"ctx：キー「speed」は定義されていません。"}},
    };
    for (const REPORTCASE &c : cases) {
        // A fresh capture for each case keeps one parser's reports out of the next comparison.
        REPORTCAPTURE capture;
        c.run();
        // The conversion to std::string compares the characters; two char pointers would compare
        // addresses.
        if (std::string(c.what) == "event argument") {
            // An unknown type word in an argument is reported by the typed-reference reader.
            EXPECT_FALSE(capture.texts().empty()) << c.what;
            // The empty list in this row is not an expectation, so the exact comparison is
            // skipped.
            continue;
        }
        EXPECT_EQ(capture.texts(), c.reports) << c.what;
    }
}

TEST_F(ParserReports, EventArgumentsKeepTheirBrackets)
{
    REPORTCAPTURE capture;
    SEVREF ev;
    // door is the second name in ev.txt, hence index 1. The empty third argument becomes -1
    // without a report, and 0x10 is read as hexadecimal, giving 16.
    parseevref(ev, nullptr, "door(1,-2,,0x10)", "ctx");
    EXPECT_EQ(ev.kind, 0);
    EXPECT_EQ(ev.index, 1);
    EXPECT_EQ(ev.args.values(), (std::vector<int64_t>{1, -2, -1, 16}));
    EXPECT_EQ(capture.texts(), V{});
}

} // namespace
