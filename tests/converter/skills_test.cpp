// Skills: the skill specification by effect kind, the skill list read back through the record
// classes, and the usage trackers of the skills and items a specification names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/skills.h"
#include "converter/usage.h"
#include "core/base/report.h"
#include "core/data/infoclasses.h"
#include "core/data/skillrecords.h"
#include "infolistfixture.h"
#include "tests/support/longlists.h"

namespace {

class Skills : public INFOLISTTEST {
protected:
    SKOUKA1::HEAD parse(SSKILLINFO0 &s, const char *text)
    {
        parseskillspec(s, text, -1, "ctx");
        return s.head();
    }
};

const char *ATTACKLINE = "fire, Fire, , star, (attk, j, (battle), (knight;all), burst, cast, ev1(3), "
                         "(hp:1, 2, 0, 0, 0, 0, 0), (, , 0.5, , phys, (poison), 1, , , , , , ), al1|slf, 2, "
                         "((hp:mp:0.5)), second, , (potion:2), 4), , Burns.";

TEST_F(Skills, ListLinesIntoRecordsAndBackThroughTheLayout)
{
    game.write("t_info/skill.txt", std::string(ATTACKLINE) + "\nice, Ice, , , (escp, , , , , , , inf, 0.5, 3, 4, magic, frost, , , ), , Cold\n"
                                                             "bolt, Bolt, , , (zap, , , , , , ), , Zap\n");
    REPORTCAPTURE capture;
    SSKILLINFOARRAY list;
    ASSERT_TRUE(loadlist(list, "t_info/skill.txt", 0, loadskill));
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"t_info/skill.txt「bolt」：技効果フラグ「zap」は定義されていません。"}));

    GOLD w;
    w.i16(3);
    named(w, "Fire", 1, "Burns.", "-1");
    w.i16(0).zeros(2).i32(1800).i32(0).i16(0).u8(0).u8(0).i16(0).i16(1); // effect block
    w.zeros(24).i16(0).i16(0).i16(0);                                     // basic effect, points
    w.i16(1).i16(0).i16(1).i16(0);                                        // conditions, elements
    w.u8(0).i16(0).i16(1).i16(1).i64(3);                                  // no doping, event ev1(3)
    w.i16(0).i16(1).u8(4).u8(2).u8(65).u8(2);                             // visual, action, last, kind, targets, count
    w.i16(1).i32(0x10000).i32(1800);                                      // recoil hp:mp:0.5
    w.i16(0).i16(1).i16(0).i16(2);                                        // costs, consumed items
    w.u8(1).u8(0).i16(1);                                                 // flag j, dskflag second
    w.i32(7200).zeros(20).i16(1).i32(3600);                               // second basic effect
    w.i16(1).i16(1).i16(2).i16(1).i16(0).i16(2).i16(0).i16(1);            // usable times, jobs

    named(w, "Ice", -1, "Cold", "-1");
    w.i16(1).zeros(2).i32(0).i32(0).i16(0).u8(0).u8(0).i16(0).i16(0);
    w.i32(3).i32(4).zeros(16).i16(0).i16(0).i16(0);
    w.i16(0).i16(1).i16(1).i16(1);                                        // element frost
    w.u8(0).i16(-1).i16(-1).i16(0);
    w.i16(-1).i16(-1).u8(0).u8(4).u8(0).u8(1).i16(0);
    w.i16(0).i16(0).u8(0).u8(0).i16(-1);
    w.i32(100000000).i32(1800).zeros(16).i16(0).i16(0).i16(0);

    named(w, "Bolt", -1, "Zap", "-1");
    w.zeros(20).zeros(24).i16(0).i16(0).i16(0).i16(0).i16(0).u8(0).i16(-1).i16(-1).i16(0);
    w.i16(-1).i16(-1).u8(0).u8(0).u8(0).u8(1).i16(0);
    w.i16(0).i16(0).u8(0).u8(0).i16(-1);
    w.zeros(24).i16(0).i16(0).i16(0);
    EXPECT_EQ(written(list), w.list());

    SBUFFER b;
    list.write(b);
    SSKILLINFOARRAY back;
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    EXPECT_EQ(written(back), w.list());

    // The item the attack consumes is used; no skill is named by another definition here.
    EXPECT_TRUE(std::find(useditems.ids().begin(), useditems.ids().end(), 0) == useditems.ids().end());
    EXPECT_EQ(usedskills.ids().size(), 4u);
}

TEST_F(Skills, KindSelectsTheFieldsThatFollowTheEvent)
{
    REPORTCAPTURE capture;
    // An event skill's field after the event reference is an element table.
    SSKILLINFO0 ev;
    EXPECT_EQ(parse(ev, "event, , , , , , ev0, (flame:3), , , 0)").kind, 5);
    EXPECT_EQ(ev.elements.count(), 1);
    // Kind none reads nothing after the event.
    SSKILLINFO0 none;
    EXPECT_EQ(parse(none, "none, , , , glow, idle, )").kind, 0);
    EXPECT_EQ(none.head().visual, 1);
    // An attack with an empty basic effect reads its effect part, then targets, count,
    // recoil and the skill-flag key.
    SSKILLINFO0 at;
    SKOUKA1::HEAD h = parse(at, "attk, , , , , , , , (,,,,,,,,,,,,), rd1, 3, , first, , , )");
    EXPECT_EQ(h.targets, 8);
    EXPECT_EQ(h.count, 3);
    EXPECT_EQ(at.sk0head.get16(2), 0);
    EXPECT_EQ(at.k0c.get16(SKOUKA0_C::STACKING), 1);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    // An empty specification keeps kind 0 and counts its missing fields.
    SSKILLINFO0 empty;
    EXPECT_EQ(parse(empty, "").kind, 0);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctxのデータが不足しています。"}));
}

// The second basic effect of an attack: V1 to V6 scaled by 3600 into the skill's 24-byte block,
// at 0, 4, 16, 20, 8 and 12.
TEST_F(Skills, TheSecondBasicEffectFillsAllSixValues)
{
    REPORTCAPTURE capture;
    SSKILLINFO0 at;
    parse(at, "attk, , , , , , , (,1,2,3,4,5,inf), , , , , , , , )");
    // By offset: V1, V2, V5, V6, V3, V4.
    const int32_t want[6] = {3600, 7200, 18000, 100000000, 10800, 14400};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(at.sk0body.get32(size_t(4 * i)), want[i]) << i;
}

TEST_F(Skills, EveryEffectKindWordAndTheSkillFlag)
{
    struct CASE {
        const char *word;
        int kind;
    };
    for (const CASE &c : {CASE{"none", 0}, CASE{"recv", 1}, CASE{"attk", 2}, CASE{"wait", 3}, CASE{"escp", 4},
                          CASE{"event", 5}, CASE{"dlgev", 6}, CASE{"popup", 7}}) {
        REPORTCAPTURE capture; // the fields behind the word are missing
        SSKILLINFO0 s;
        EXPECT_EQ(parse(s, c.word).kind, c.kind) << c.word;
    }
    REPORTCAPTURE capture;
    SSKILLINFO0 unknown;
    EXPECT_EQ(parse(unknown, "heal, , , , , , )").kind, 0);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctx：技効果フラグ「heal」は定義されていません。"}));
    // A kind left empty in front of further fields is kind 0, with no report.
    capture.clear();
    SSKILLINFO0 blank;
    EXPECT_EQ(parse(blank, ", , , , , , )").kind, 0);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    // The skill flags are words joined by "|".
    capture.clear();
    for (auto [flags, stored] : {std::pair{"j", 1}, std::pair{"", 0}, std::pair{"j|j", 1}}) {
        SSKILLINFO0 s;
        parse(s, (std::string("none, ") + flags + ", , , , , )").c_str());
        EXPECT_EQ(s.sk0head.getu8(0), stored) << flags;
    }
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
}

// A kind that reads no target flags, activation count or "t_info/dskflag.txt" key still sets
// them: 0, 1 and -1, whatever the effect held.
TEST_F(Skills, FieldsTheKindDoesNotReadStartFromTheirDefaults)
{
    REPORTCAPTURE capture;
    SSKILLINFO0 s;
    SKOUKA1::HEAD used = s.head();
    used.targets = 0x41;
    used.count = 3;
    s.sethead(used);
    s.sk0head.set16(2, 4);
    SKOUKA1::HEAD h = parse(s, "none, , , , , , )");
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_EQ(h.targets, 0);
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(s.sk0head.get16(2), -1);
}

TEST_F(Skills, ActivationCountAtLeastOneAndHeldInItsByte)
{
    struct CASE {
        const char *count;
        uint8_t stored;
        size_t reports;
    } cases[] = {{"", 1, 0}, {"7", 7, 0}, {"0", 1, 1}, {"-3", 1, 1}, {"300", 255, 1}, {"1", 1, 0}, {"2", 2, 0},
                 {"-1", 1, 1}, {"255", 255, 0}, {"256", 255, 1}};
    for (const CASE &c : cases) {
        REPORTCAPTURE capture;
        SSKILLINFO0 s;
        std::string text = std::string("attk, , , , , , , , , , ") + c.count + ", , , , , )";
        EXPECT_EQ(parse(s, text.c_str()).count, c.stored) << c.count;
        EXPECT_EQ(capture.reports.size(), c.reports) << c.count;
    }
}

// An escape's first two values are rates in 1/3600, the next two plain integers, each "inf" for
// 100000000; an unknown damage-equation set is stored as 0.
// Each field of a specification ends at a "," or at a ")": a field closed by the bracket is read
// whole, and only the fields behind it are missing.
TEST_F(Skills, EveryFieldEndsAtTheClosingBracket)
{
    const std::vector<std::string> shortage{"ctxのデータが不足しています。"};
    struct CASE {
        const char *text;
        int32_t (*get)(SSKILLINFO0 &);
        int32_t expected;
        bool complete;
    } cases[] = {
        {"attk)", [](SSKILLINFO0 &s) -> int32_t { return s.head().kind; }, 2, false},
        {"none, j)", [](SSKILLINFO0 &s) -> int32_t { return s.sk0head.getu8(0); }, 1, false},
        {"none, , , , glow)", [](SSKILLINFO0 &s) -> int32_t { return s.head().visual; }, 1, false},
        {"none, , , , , cast)", [](SSKILLINFO0 &s) -> int32_t { return s.head().action; }, 1, false},
        {"none, , , , , , ev1)", [](SSKILLINFO0 &s) -> int32_t { return s.value2; }, 1, true},
        {"attk, , , , , , , , , al2)", [](SSKILLINFO0 &s) -> int32_t { return s.head().targets; }, 2, false},
        {"attk, , , , , , , , , , 3)", [](SSKILLINFO0 &s) -> int32_t { return s.head().count; }, 3, false},
        {"attk, , , , , , , , , , , , second)", [](SSKILLINFO0 &s) -> int32_t { return s.sk0head.get16(2); }, 1,
         false},
        {"attk, , , , , , , , , , , , , , , 4)", [](SSKILLINFO0 &s) -> int32_t { return s.head().last; }, 4, true},
        {"escp, , , , , , , 1)", [](SSKILLINFO0 &s) -> int32_t { return s.sk0body.get32(0); }, 3600, false},
        {"escp, , , , , , , , 2)", [](SSKILLINFO0 &s) -> int32_t { return s.sk0body.get32(4); }, 7200, false},
        {"escp, , , , , , , , , 3)", [](SSKILLINFO0 &s) -> int32_t { return s.basic[0]; }, 3, false},
        {"escp, , , , , , , , , , 4)", [](SSKILLINFO0 &s) -> int32_t { return s.basic[1]; }, 4, false},
        {"escp, , , , , , , , , , , magic)", [](SSKILLINFO0 &s) -> int32_t { return s.k0c.get16(SKOUKA0_C::KEY); }, 1,
         false},
    };
    for (const CASE &c : cases) {
        REPORTCAPTURE capture;
        SSKILLINFO0 s;
        parse(s, c.text);
        EXPECT_EQ(c.get(s), c.expected) << c.text;
        EXPECT_EQ(capture.texts(), c.complete ? std::vector<std::string>{} : shortage) << c.text;
    }
}

// A skill that changes conditions is warned about only when every degree is 0; its own second
// basic effect's V1 is one of them, a fraction of one too.
TEST_F(Skills, TheSkillsOwnFirstValueIsADegreeOfItsConditions)
{
    const uint8_t oldlevel = warnlevel;
    warnlevel = 2;
    const struct {
        const char *v1;
        bool warns;
    } rows[] = {{"0", true}, {"0.05", false}, {"1", false}};
    for (const auto &r : rows) {
        REPORTCAPTURE capture;
        SSKILLINFO0 s;
        parse(s, (std::string("attk, , , , , , , (, ") + r.v1 + ", , , , , ), (, , , , , (poison), , , , , , , ), , , , , , , )").c_str());
        EXPECT_EQ(capture.texts(), r.warns ? std::vector<std::string>{"ctx：状態変化が設定されているのに、状態効果度が０になっています。"}
                                          : std::vector<std::string>{})
            << r.v1;
    }
    warnlevel = oldlevel;
}

TEST_F(Skills, EscapeValuesAndAnUnknownEquationSet)
{
    REPORTCAPTURE capture;
    SSKILLINFO0 s;
    parse(s, "escp, , , , , , , 1, 1, 3, inf, zz, , , , )");
    EXPECT_EQ(s.sk0body.get32(0), 3600);
    EXPECT_EQ(s.sk0body.get32(4), 3600);
    EXPECT_EQ(s.basic[0], 3);
    EXPECT_EQ(s.basic[1], 100000000);
    EXPECT_EQ(s.k0c.get16(SKOUKA0_C::KEY), 0);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctx：キー「zz」が見つかりません。"}));
    SSKILLINFO0 t;
    parse(t, "escp, , , , , , , inf, inf, 7, 0, magic, , , , )");
    EXPECT_EQ(t.sk0body.get32(0), 100000000);
    EXPECT_EQ(t.sk0body.get32(4), 100000000);
    EXPECT_EQ(t.basic[0], 7);
    EXPECT_EQ(t.basic[1], 0);
    EXPECT_EQ(t.k0c.get16(SKOUKA0_C::KEY), 1);
    // Values left empty are 0.
    SSKILLINFO0 e;
    parse(e, "escp, , , , , , , , , , , magic, , , , )");
    EXPECT_EQ(e.sk0body.get32(0), 0);
    EXPECT_EQ(e.sk0body.get32(4), 0);
    EXPECT_EQ(e.basic[0], 0);
    EXPECT_EQ(e.basic[1], 0);
}

TEST_F(Skills, ItemUseEffectConsumesItselfAndMarksItems)
{
    REPORTCAPTURE capture;
    SSKILLINFO0 s;
    parseskillspec(s, "recv, , , , , , , , , , 1, , , , (*self, ether:3), )", 2, "ctx");
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    ASSERT_EQ(s.costitems.count(), 2);
    EXPECT_EQ(s.costitems[0], (SSRCSHORT{2, 1}));
    EXPECT_EQ(s.costitems[1], (SSRCSHORT{1, 3}));
    // ether is used; the item itself ("*self") is not marked by its own effect.
    EXPECT_EQ(useditems.ids(), (std::vector<int16_t>{0, 2}));
}

TEST_F(Skills, CostEquationsOnePerPointValue)
{
    REPORTCAPTURE capture;
    SEQLIST costs;
    EXPECT_EQ(parsecosts(costs, "hp:5, mp:2*3, zz:1)", "ctx"), 1);
    ASSERT_EQ(costs.count(), 3);
    EXPECT_EQ(costs.entries[0].kind, 0);
    EXPECT_EQ(costs.entries[1].kind, 1);
    EXPECT_EQ(costs.entries[2].kind, -1);
    // Each equation is compiled: the number 5 and the end byte.
    EXPECT_EQ(bytesof(costs.entries[0].equation), (BYTES{0xFF, 0, 0, 0, 0, 0, 0, 0x14, 0x40, 0}));
    EXPECT_FALSE(costs.entries[1].equation.empty());
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctx：キー「zz」が見つかりません。"}));

    // At most 32767 entries (the count is 16 bits): the fields behind are not read.
    for (int n : {32767, 32768}) {
        SEQLIST many;
        parsecosts(many, bracketedrepeat("hp:1", n).c_str() + 1, "ctx");
        EXPECT_EQ(many.count(), 32767) << n;
    }
}

// The cost field of a specification: its leading "(" is skipped and each field behind it is one
// equation of a point value.
TEST_F(Skills, TheCostFieldGivesOneEquationPerPointValue)
{
    REPORTCAPTURE capture;
    SSKILLINFO0 s;
    parse(s, "recv, , , , , , , , , , , , , (hp:5, mp:2*3), , )");
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    ASSERT_EQ(s.costs.count(), 2);
    EXPECT_EQ(s.costs.entries[0].kind, 0);
    EXPECT_EQ(s.costs.entries[1].kind, 1);
    EXPECT_FALSE(s.costs.entries[0].equation.empty());
    EXPECT_FALSE(s.costs.entries[1].equation.empty());
}

} // namespace
