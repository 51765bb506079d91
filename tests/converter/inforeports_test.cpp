// Every report of the condition, skill, effect, item and job parsers, with its caption, from a
// line that provokes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter/conditions.h"
#include "converter/effectspec.h"
#include "converter/items.h"
#include "converter/progress.h"
#include "converter/skills.h"
#include "core/base/report.h"
#include "core/data/infoclasses.h"
#include "core/data/skillrecords.h"
#include "infolistfixture.h"

namespace {

// Selects the parser a row runs through. The three line kinds are read by loaders that take a
// cursor, the other three by parsers that take constant text and a context.
enum KIND { CONDLINE, SKILLSPEC, EFFECTSPEC, PASSIVE, ITEMLINE, JOBLINE };

struct REPORTCASE {
    KIND kind;
    std::string input;
    // Goes into the global warnlevel before the row is parsed. Two rows raise it, the surplus
    // status data to 1 and the status change without a degree to 2; the rest run at 0.
    uint8_t level; // warnlevel
    const char *text;
    const char *caption;
};

std::string commas(int n)
{
    return std::string(size_t(n), ',');
}

// A condition line "x" whose field k (1 to 27) holds value; every other field is empty.
std::string condline(int k, const std::string &value)
{
    std::string line = "x, X, , ";
    // The comma comes before each field, so the first one closes the blank fourth field and field
    // 1 is the fifth of the line. After field 27 one more empty field and the text t follow, which
    // makes a further ",u" one field too many.
    for (int i = 1; i <= 27; i++)
        line += "," + (i == k ? value : std::string());
    return line + ",,t";
}

const char *E = "エラー";
const char *W = "警告";

// An expected text begins with the one-letter context that the test passes for the kind, such as c
// or s. Some limits are checked after scaling by 3600: 10 in condition field 13 is reported as
// 36000, and 2 in the effect specification as 7200.
const REPORTCASE cases[] = {
    // Conditions.
    {CONDLINE, condline(1, "zz:1"), 0, "c「x」：キー「zz」が見つかりません。", E},
    {CONDLINE, condline(9, "(1)"), 0, "c「x」：ステータスデータが不足しています", W},
    {CONDLINE, condline(9, "(1,2,3)"), 1, "c「x」：ステータスデータが過剰です", W},
    {CONDLINE, condline(13, "10"), 0, "c「x」：上限「32767」を超える値「36000」が指定されています。", E},
    {CONDLINE, "x, X, , , idle", 0, "c「x」のデータが不足しています。", E},
    {CONDLINE, condline(27, "1") + ",u", 0, "c「x」のデータが過剰です。不備が有る可能性が有ります。", W},
    {CONDLINE, condline(6, "((sea, , -2))"), 0, "c「x」：受動系効果(0)追加発動回数に負の値は指定できません", E},
    {CONDLINE, condline(6, "((sea), (sea, , , , , , x))"), 0,
     "c「x」：受動系効果(1)のデータが過剰です。不備が有る可能性が有ります。", W},
    {PASSIVE, "(sea, , , ((hp)))", 0, "p：反動指定のデータが不足しています。", E},
    {PASSIVE, "(dok, , , , , zz)", 0, "p：キー「zz」が見つかりません。", E},
    // Skill specifications and effect specifications.
    {SKILLSPEC, "zap, , , , , , )", 0, "s：技効果フラグ「zap」は定義されていません。", E},
    {SKILLSPEC, "attk, , , , , , , , (,,,,,(poison),,,,,,,), , , , , , , )", 2,
     "s：状態変化が設定されているのに、状態効果度が０になっています。", W},
    {SKILLSPEC, "attk, , , , , , , , , , 0, , , , , )", 0, "s発動回数に０以下の値は指定できません", E},
    {SKILLSPEC, "attk, , , , , , , , , , -3, , , , , )", 0, "s発動回数に０以下の値は指定できません", E},
    {SKILLSPEC, "attk, , , , , , , , , , 300, , , , , )", 0, "s：上限「255」を超える値「300」が指定されています。", E},
    {PASSIVE, "(sea, , 200)", 0, "p：上限「127」を超える値「200」が指定されています。", E},
    {SKILLSPEC, "recv, , , , , , , (hp:1), , , , , , , , )", 0, "s：基本効果指定のデータが不足しています。", E},
    {SKILLSPEC, "recv, , , (zz), , , , , , , , , , , , )", 0, "s：使用可能ジョブ指定：キー「zz」が見つかりません。", E},
    {SKILLSPEC, "none, , , , , , , x)", 0, "sのデータが過剰です。不備が有る可能性が有ります。", W},
    {SKILLSPEC, "none, , )", 0, "sのデータが不足しています。", E},
    {EFFECTSPEC, "(,,,,,,0,,,,,,)", 0, "e効果指定：状態重複度に０以下が指定されています。", W},
    {EFFECTSPEC, "(,,,,,,,,,,,,,x)", 0, "e効果指定のデータが過剰です。不備が有る可能性が有ります。", W},
    {EFFECTSPEC, "(,,,,,,,,,,,,(" + commas(16) + "x))", 0,
     "e効果指定ドーピング効果のデータが過剰です。不備が有る可能性が有ります。", W},
    {EFFECTSPEC, "(,(zz:1),,,,,,,,,,,)", 0, "e効果指定：キー「zz」が見つかりません。", E},
    {EFFECTSPEC, "(,,,,,,,,,2,,,)", 0, "e効果指定：上限「3600」を超える値「7200」が指定されています。", E},
    // Items and jobs.
    {ITEMLINE, "a, A, , , (zap, , , , , , ), no_eq, 1, , , , t", 0,
     "i「a」使用効果情報：技効果フラグ「zap」は定義されていません。", E},
    {ITEMLINE, "a, A, , , no_use, (zz, ," + commas(16) + "), 1, , , , t", 0,
     "i「a」：装備情報：装備箇所指定：キー「zz」が見つかりません。", E},
    {ITEMLINE, "a, A, , , no_use, (hand, (zz)" + commas(16) + "), 1, , , , t", 0,
     "i「a」：装備情報：可能者指定：キー「zz」が見つかりません。", E},
    {ITEMLINE, "a, A, , , no_use, (hand, , , , , , , zz" + commas(11) + "), 1, , , , t", 0,
     "i「a」：装備情報：性能：技＆ステータス指定：キー「zz」が見つかりません。", E},
    {EFFECTSPEC, "(,,,,,,,,,,,,(,,,,,zz" + commas(10) + "))", 0,
     "e効果指定ドーピング効果：技＆ステータス指定：キー「zz」が見つかりません。", E},
    {ITEMLINE, "a, A, , , no_use, (hand, " + commas(17) + "x), 1, , , , t", 0,
     "i「a」：装備情報のデータが過剰です。不備が有る可能性が有ります。", W},
    {ITEMLINE, "a, A, , , no_use, no_eq, 12000, , , , t", 0, "i「a」：上限「9999」を超える値「12000」が指定されています。", E},
    {ITEMLINE, "a, A, , , no_use, no_eq, -5, , , , t", 0, "i「a」：下限「1」に満たない値「-5」が指定されています。", E},
    {JOBLINE, "a, A, , , (zz)" + commas(18) + "t", 0, "j「a」：キー「zz」が見つかりません。", E},
};

class InfoReports : public INFOLISTTEST, public ::testing::WithParamInterface<REPORTCASE> {};

TEST_P(InfoReports, TextAndCaption)
{
    const REPORTCASE &c = GetParam();
    // The rows for condition field 9 rely on two values being the right number: (1) is reported as
    // too few and (1,2,3) as too many.
    twostats();
    warnlevel = c.level;
    // A copy, because the loaders take a modifiable cursor and the row is constant. It has to
    // outlive the parse, since cursor points into it.
    std::string line = c.input;
    char *cursor = line.data();
    REPORTCAPTURE capture;
    switch (c.kind) {
    // The braces give the record a scope of its own; without them the later case labels would jump
    // past its initialization.
    case CONDLINE: {
        SCONDINFO r;
        loadcondition(r, cursor, "c", 0);
        break;
    }
    case SKILLSPEC: {
        SSKILLINFO0 s;
        parseskillspec(s, line.c_str(), -1, "s");
        break;
    }
    case EFFECTSPEC: {
        SKOUKA0 e;
        parseeffectspec(e, line.c_str(), "e");
        break;
    }
    case PASSIVE: {
        SPASSIVE p;
        parsepassive(p, line.c_str(), "p");
        break;
    }
    case ITEMLINE: {
        SITEMINFO r;
        loaditem(r, cursor, "i", 0);
        break;
    }
    case JOBLINE: {
        SJOBINFO r;
        loadjob(r, cursor, "j", 0);
        break;
    }
    }
    // Searches by text, since a line may bring further reports besides the one its row is about;
    // those are neither counted nor refused.
    auto found = std::find_if(capture.reports.begin(), capture.reports.end(),
                              [&](const REPORTENTRY &r) { return r.text == c.text; });
    // Has to be an ASSERT, because the next check dereferences found, which must not be the end.
    ASSERT_NE(found, capture.reports.end()) << c.input << "\n" << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(found->caption, c.caption) << c.input;
}

// One test per row, numbered by its place in cases, so a row inserted in the middle shifts the
// numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Table, InfoReports, ::testing::ValuesIn(cases));

} // namespace
