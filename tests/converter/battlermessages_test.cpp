// Every report of the battler, member, enemy-group and party lines, with its caption, for one
// line that provokes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlerdefsfixture.h"
#include "converter/battlerdef.h"
#include "converter/groups.h"
#include "converter/members.h"
#include "core/data/battler.h"

namespace {

// Selects the parser that gets the line, and for BATTLER also how the line is put together.
enum LINEKIND { BATTLER, MEMBER, GROUP, PARTY };

// One row of the table: the text to parse, the warning level to parse it at, and the one report
// that must turn up. For MEMBER, GROUP and PARTY the text is the whole line; for BATTLER it is a
// single field.
struct MSGCASE {
    LINEKIND kind;
    int field; // BATTLER: the battler field that holds text (the others are empty)
    const char *text;
    // Level 0 is enough for nearly every row. The surplus status value in ((1,2,3)) is reported
    // only from level 1, so that row sets 1.
    uint8_t warn;
    const char *report;
    const char *caption;
};

// GoogleTest finds this operator through the namespace of MSGCASE and prints the parsed text as
// the parameter of a failed case, instead of the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const MSGCASE &c)
{
    return out << c.text;
}

class Messages : public BATTLERGAME, public ::testing::WithParamInterface<MSGCASE> {};

TEST_P(Messages, Reported)
{
    const MSGCASE &c = GetParam();
    // SetUp has already stored the previous level and set 0, so this overrides it for one case and
    // TearDown still restores the right value.
    warnlevel = c.warn;
    REPORTCAPTURE capture;
    std::string text = c.text;
    if (c.kind == BATTLER) {
        // The other 19 fields stay empty, and empty battler fields raise no reports, so what is
        // captured comes from the field under test.
        std::vector<std::string> fields(20);
        fields[size_t(c.field)] = c.text;
        // These are the four header columns, identifier, name and two empty ones. Each field then
        // brings its own leading comma, so field 0 becomes the fifth column, and the last two
        // columns follow after field 19.
        text = "slime, Slime, , ";
        for (const std::string &f : fields)
            text += ", " + f;
        text += ", low, x";
    }
    // The parser works on the fixture's copy of the line, which has to stay unchanged by further
    // line() calls until parsing is done.
    char *cursor = line(text.c_str());
    switch (c.kind) {
    case BATTLER: {
        SBCHLOAD enemy;
        parseenemy(enemy, cursor);
        break;
    }
    case MEMBER: {
        CMEMBER member;
        parsemember(member, cursor);
        break;
    }
    case GROUP: {
        SENEMYGROUP group;
        parseenemygroup(group, cursor);
        break;
    }
    case PARTY: {
        SPARTY party;
        parseparty(party, cursor);
        break;
    }
    }
    bool found = false;
    // A line may provoke more than the expected report, for instance a member line that stops
    // before its battler part, so the search goes through all of them and does not check their
    // number. The caption is compared only where the text matches.
    for (const REPORTENTRY &r : capture.reports)
        if (r.text == c.report) {
            EXPECT_EQ(r.caption, c.caption);
            found = true;
        }
    // Collected so that a failure shows what was reported instead, which is usually a small
    // difference in wording.
    std::string all;
    for (const std::string &t : capture.texts())
        all += t + "\n";
    EXPECT_TRUE(found) << "got:\n" << all;
}

// Unknown keys and lists that are too short come with ERR, surplus data and the item named twice
// with WARN. Status values are the exception: too few of them is also just a WARN.
const char *const ERR = "エラー";
const char *const WARN = "警告";

// Surplus rows go one item beyond what the parser takes: the status part has five sections, so the
// sixth in ((1,2),,,,,(poison)) is too many, and a party cell has five values, so three are too
// few and six too many. GoogleTest numbers the cases by position, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, Messages,
    ::testing::Values(
        // Battler part.
        MSGCASE{BATTLER, 17, "100+-5", 0, "敵キャラ「slime」：獲得経験値＆ゴールドの分散値に負の値は指定できません。", ERR},
        MSGCASE{BATTLER, 18, "9+-1", 0, "敵キャラ「slime」：獲得経験値＆ゴールドの分散値に負の値は指定できません。", ERR},
        MSGCASE{BATTLER, 0, "(conc, 1, 2, 3)", 0, "敵キャラ「slime」行動パターン設定のデータが過剰です。不備が有る可能性が有ります。", WARN},
        MSGCASE{BATTLER, 0, "(conc)", 0, "敵キャラ「slime」行動パターン設定のデータが不足しています。", ERR},
        MSGCASE{BATTLER, 0, "(conc|zz, 1, 2)", 0, "敵キャラ「slime」：キー「zz」が見つかりません。", ERR},
        MSGCASE{BATTLER, 19, "(potion)", 0, "敵キャラ「slime」ドロップアイテム情報道具「potion」入手率に負の値は指定できません。", ERR},
        MSGCASE{BATTLER, 19, "(potion(-5))", 0, "敵キャラ「slime」ドロップアイテム情報道具「potion」入手率に負の値は指定できません。", ERR},
        MSGCASE{BATTLER, 19, "(elixir(5))", 0, "敵キャラ「slime」ドロップアイテム情報：キー「elixir」が見つかりません。", ERR},
        // Stat block.
        MSGCASE{BATTLER, 1, "(walk=w9)", 0, "敵キャラ「slime」：技＆ステータス指定：移動画像：キー「w9」が見つかりません。", ERR},
        MSGCASE{BATTLER, 1, "(run=w1)", 0, "敵キャラ「slime」：技＆ステータス指定：移動画像：キー「run」が見つかりません。", ERR},
        MSGCASE{BATTLER, 3, "(stand=b9)", 0, "敵キャラ「slime」：技＆ステータス指定：戦闘画像：キー「b9」が見つかりません。", ERR},
        MSGCASE{BATTLER, 5, "(stand=f9)", 0, "敵キャラ「slime」：技＆ステータス指定：顔画像：キー「f9」が見つかりません。", ERR},
        MSGCASE{BATTLER, 6, "zz", 0, "敵キャラ「slime」：技＆ステータス指定t_info/downefc.txt：キー「zz」が見つかりません。", ERR},
        MSGCASE{BATTLER, 8, "(evx)", 0, "敵キャラ「slime」：技＆ステータス指定t_info/cmnev.txt：キー「evx」が見つかりません。", ERR},
        MSGCASE{BATTLER, 10, "((1))", 0, "敵キャラ「slime」：技＆ステータス指定ステータス情報：ステータスデータが不足しています", WARN},
        MSGCASE{BATTLER, 10, "((1,2,3))", 1, "敵キャラ「slime」：技＆ステータス指定ステータス情報：ステータスデータが過剰です", WARN},
        MSGCASE{BATTLER, 10, "((1,2),,,,,(poison))", 0,
                "敵キャラ「slime」：技＆ステータス指定ステータス情報のデータが過剰です。不備が有る可能性が有ります。", WARN},
        MSGCASE{BATTLER, 10, "((1,2),(zz:1))", 0, "敵キャラ「slime」：技＆ステータス指定ステータス情報：キー「zz」が見つかりません。", ERR},
        MSGCASE{BATTLER, 11, "(1, 1, 1, 1, 9)", 0,
                "敵キャラ「slime」：技＆ステータス指定レベル影響情報のデータが過剰です。不備が有る可能性が有ります。", WARN},
        MSGCASE{BATTLER, 11, "(1.5, 3)", 0, "敵キャラ「slime」：技＆ステータス指定レベル影響情報のデータが不足しています。", ERR},
        MSGCASE{BATTLER, 12, "(zz=dsp)", 0, "敵キャラ「slime」：技＆ステータス指定：キー「zz」が見つかりません。", ERR},
        MSGCASE{BATTLER, 13, "(weapon=show)", 0, "敵キャラ「slime」：技＆ステータス指定：キー「show」が見つかりません。", ERR},
        MSGCASE{BATTLER, 14, "(fire, zap)", 0, "敵キャラ「slime」：技＆ステータス指定：キー「zap」が見つかりません。", ERR},
        MSGCASE{BATTLER, 15, "(third(fire))", 0, "敵キャラ「slime」：技＆ステータス指定：キー「third」が見つかりません。", ERR},
        MSGCASE{BATTLER, 16, "((, 5))", 0, "敵キャラ「slime」：技＆ステータス指定使用技指定：空白の技が指定されています。", ERR},
        MSGCASE{BATTLER, 16, "(fire(zzz=1))", 0, "敵キャラ「slime」：技＆ステータス指定使用技指定：技補助情報「zzz」は定義されていません。", ERR},
        MSGCASE{BATTLER, 16, "(zap)", 0, "敵キャラ「slime」：技＆ステータス指定使用技指定：キー「zap」が見つかりません。", ERR},
        MSGCASE{BATTLER, 16, "(fire(cdp=sp:0.5))", 0, "敵キャラ「slime」：技＆ステータス指定使用技指定：キー「sp」が見つかりません。", ERR},
        MSGCASE{BATTLER, 16, "(fire(flag=all))", 0, "敵キャラ「slime」：技＆ステータス指定使用技指定：キー「all」が見つかりません。", ERR},
        // Member line.
        MSGCASE{MEMBER, 0, "hero, Hero, , , 0, 0, 0, (main=xyz)", 0, "メンバーデータ「hero」：キー「xyz」が見つかりません。", ERR},
        MSGCASE{MEMBER, 0, "hero, Hero, , , 0, 0, 0, (bad=knight)", 0, "メンバーデータ「hero」：キー「bad」が見つかりません。", ERR},
        MSGCASE{MEMBER, 0, "hero, Hero, , , 0, 0, 0, , (weapon=club)", 0, "メンバーデータ「hero」：キー「club」が見つかりません。", ERR},
        // Enemy-group line.
        MSGCASE{GROUP, 0, "grp, G, , , , , (slime(zz=1))", 0, "敵グループ「grp」「slime」：指定子「zz」は定義されていません。", ERR},
        MSGCASE{GROUP, 0, "grp, G, , , , , (nobody)", 0, "敵グループ「grp」敵or味方指定：キー「nobody」が見つかりません。", ERR},
        MSGCASE{GROUP, 0, "grp, G, , , , , (slime(downefc=zz))", 0,
                "敵グループ「grp」「slime」t_info/downefc.txt：キー「zz」が見つかりません。", ERR},
        MSGCASE{GROUP, 0, "grp, G, , , @door, , ", 0, "敵グループ「grp」マップイベントは指定できません", ERR},
        // Party line.
        MSGCASE{PARTY, 0, "p, P, , , ((hero, 3, 4))", 0, "パーティ情報「p」：セル指定のデータが不足しています。", ERR},
        MSGCASE{PARTY, 0, "p, P, , , ((hero, 3, 4, 0, 0, 9))", 0,
                "パーティ情報「p」：セル指定のデータが過剰です。不備が有る可能性が有ります。", WARN},
        MSGCASE{PARTY, 0, "p, P, , , ((nobody, 0, 0, 0, 0))", 0, "パーティ情報「p」：キー「nobody」が見つかりません。", ERR},
        MSGCASE{PARTY, 0, "p, P, , , , 0, (potion:2, potion)", 0, "パーティ情報「p」：項目「potion」が複数指定されています。", WARN},
        MSGCASE{PARTY, 0, "p, P, , , , 0, (elixir)", 0, "パーティ情報「p」：キー「elixir」が見つかりません。", ERR}));

} // namespace
