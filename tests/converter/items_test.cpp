// Items, equipment, jobs and job mixing: definition lines into their records, read back through
// the record classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter/items.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/usage.h"
#include "core/base/report.h"
#include "core/data/dbrecords.h"
#include "core/data/infoclasses.h"
#include "infolistfixture.h"

namespace {

class Items : public INFOLISTTEST {};

// The stat block that 16 empty fields give; with fireuse, the last field names the skill fire
// with every option at its default.
constexpr int16_t EMPTYSPEED = -3; // no speed given
void emptystats(GOLD &w, bool fireuse = false)
{
    w.zeros(16).i16(-1).zeros(6);         // level influence, down effect
    w.i16(0).i16(0).i16(0).i16(0).i16(0); // status part
    if (fireuse) {
        w.i16(1);
        w.i16(0).u8(1).u8(0).u8(1).u8(1).u8(0).u8(3); // fire, priority, frequency, target, flags
        w.i32(1).i32(0).i32(0).i32(12252240);         // turn, turn range
        w.i16(1).zeros(2).i16(-1).zeros(2).i32(0).i32(0).i16(0).zeros(2);
    } else {
        w.i16(0);
    }
    w.i16(0).i16(0).i16(0).i16(0);                          // skills, type flags, pairs
    w.i16(EMPTYSPEED).i16(EMPTYSPEED).i16(0).i16(0).i16(0); // pictures
    w.i16(0).i16(0).i16(0);                                 // events
}

std::string fields(int n)
{
    return std::string(size_t(n), ',');
}

TEST_F(Items, ListLinesIntoRecordsAndBackThroughTheLayout)
{
    game.write("t_info/item.txt",
               "potion, Potion, , star, (recv, , , , , , , (hp:0.1, 0, 0, 0, 0, 0, 0), , , , , , , , ), no_eq, 99, 1, "
               "50, , Heals\n"
               "ether, Ether, , , no_use, no_eq, 12000, , , , Magic\n"
               "sword, Sword, , , , (hand, (knight)" + fields(16) + "), 1, 0, 1200, , Sharp\n"
               "dust, Dust, , , no_use, no_eq, -5, 0, 0, , Dust\n");
    REPORTCAPTURE capture;
    SITEMINFOARRAY list;
    ASSERT_TRUE(loadlist(list, "t_info/item.txt", 0, loaditem));
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{"t_info/item.txt「ether」：上限「9999」を超える値「12000」が指定されています。",
                                        "t_info/item.txt「dust」：下限「1」に満たない値「-5」が指定されています。"}));

    GOLD w;
    w.i16(4);
    named(w, "Potion", 1, "Heals", "-1");
    w.i16(99).u8(1).zeros(5).i64(50).i32(1).i32(0);
    w.zeros(44).i16(0).i16(0).i16(0).i16(0).i16(0).u8(0).i16(-1).i16(-1).i16(0); // effect part
    w.i16(-1).i16(-1).u8(0).u8(1).u8(0).u8(1).i16(0);                            // recovery
    w.i16(0).i16(0).u8(0).u8(0).i16(-1).zeros(24).i16(1).i32(360).i16(0).i16(0); // hp:0.1 scaled

    named(w, "Ether", -1, "Magic", "-1");
    w.i16(9999).u8(0).zeros(5).i64(0).i32(0).i32(0);

    named(w, "Sword", -1, "Sharp", "-1");
    w.i16(1).u8(0).zeros(5).i64(1200).i32(0).i32(1);
    w.i16(1).i16(0).i16(1).i16(1).i16(0); // slots, wearers
    emptystats(w);

    named(w, "Dust", -1, "Dust", "-1");
    w.i16(1).u8(0).zeros(5).i64(0).i32(0).i32(0);
    EXPECT_EQ(written(list), w.list());

    SBUFFER b;
    list.write(b);
    SITEMINFOARRAY back;
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    EXPECT_EQ(written(back), w.list());
}

// The stack limit: 1 to 9999, one past either end still passing as the range's open end.
TEST_F(Items, StackLimitBounds)
{
    struct CASE {
        const char *text;
        int16_t stored;
        size_t reports;
    };
    for (const CASE &c : {CASE{"-1", 1, 1}, CASE{"0", 0, 0}, CASE{"1", 1, 0}, CASE{"2", 2, 0}, CASE{"9998", 9998, 0},
                          CASE{"9999", 9999, 0}, CASE{"10000", 10000, 0}, CASE{"10001", 9999, 1}}) {
        REPORTCAPTURE capture;
        std::string line = std::string("a, A, , , no_use, no_eq, ") + c.text + ", , , , x";
        SITEMINFO r;
        char *cursor = line.data();
        loaditem(r, cursor, "it", 0);
        EXPECT_EQ(r.itemc.get16(SITEMINFO_C::STACKLIMIT), c.stored) << c.text;
        EXPECT_EQ(capture.reports.size(), c.reports) << c.text;
    }
}

// An item gets a use effect or an equipment part only from a field that is neither empty nor
// "no_use" or "no_eq".
TEST_F(Items, EmptyFieldsGiveNoUseEffectAndNoEquipment)
{
    struct CASE {
        const char *use, *equipment;
        bool haseffect, hasequipment;
    };
    for (const CASE &c :
         {CASE{"", "", false, false}, CASE{"no_use", "no_eq", false, false}, CASE{"(recv)", "", true, false},
          CASE{"", "(hand)", false, true}, CASE{"(recv)", "(hand)", true, true}}) {
        REPORTCAPTURE capture; // the parts named here lack their further fields
        std::string line = std::string("a, A, , , ") + c.use + ", " + c.equipment + ", 1, , , , x";
        SITEMINFO r;
        char *cursor = line.data();
        loaditem(r, cursor, "it", 0);
        EXPECT_EQ(r.effect != nullptr, c.haseffect) << c.use << " / " << c.equipment;
        EXPECT_EQ(r.equip != nullptr, c.hasequipment) << c.use << " / " << c.equipment;
        EXPECT_EQ(r.itemc.get16(SITEMINFO_C::STACKLIMIT), 1) << c.use << " / " << c.equipment;
    }
}

TEST_F(Items, EmptyStackLimitAndUseEffectContext)
{
    REPORTCAPTURE capture;
    std::string line = "a, A, , , (zap, , , , , , ), no_eq, , , , , x";
    SITEMINFO r;
    char *cursor = line.data();
    loaditem(r, cursor, "it", 3);
    EXPECT_EQ(r.itemc.get16(SITEMINFO_C::STACKLIMIT), 0);
    ASSERT_NE(r.effect, nullptr);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"it「a」使用効果情報：技効果フラグ「zap」は定義されていません。"}));
}

TEST_F(Items, JobLinesIntoRecords)
{
    game.write("t_info/job.txt", "knight, Knight, , , (fighter, zz)" + fields(18) + "Brave\n");
    REPORTCAPTURE capture;
    SJOBINFOARRAY list;
    ASSERT_TRUE(loadlist(list, "t_info/job.txt", 0, loadjob));
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"t_info/job.txt「knight」：キー「zz」が見つかりません。"}));
    GOLD w;
    w.i16(1);
    named(w, "Knight", -1, "Brave", "-1");
    emptystats(w);
    w.i16(1).i16(0);
    EXPECT_EQ(written(list), w.list());
    SBUFFER b;
    list.write(b);
    SJOBINFOARRAY back;
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_EQ(written(back), w.list());
}

TEST_F(Items, JobMixingFile)
{
    game.write("t_info/jobmix.txt",
               "star, (knight;mage), (potion), " + fields(16) + "fire\n, (all), , 1" + fields(16) + "fire\n");
    REPORTCAPTURE capture;
    CJOBMIXER mixer;
    EXPECT_TRUE(loadjobmixer(mixer));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_STREQ(progresstext, "ジョブ合成情報を解読中…");
    ASSERT_EQ(mixer.count(), 2);
    GOLD w;
    w.i16(1);
    emptystats(w, true);
    w.i16(2).i16(1).i16(0).i16(1).i16(1).i16(1).i16(1).i16(0).i32(0); // jobs, items, no condition
    SBUFFER b;
    mixer.entries[0].write(b);
    EXPECT_EQ(bytesof(b), w.list());
    EXPECT_EQ(mixer.entries[1].mixvalue, -1);
    EXPECT_EQ(mixer.entries[1].sets1.at(0)->ids(), (std::vector<int16_t>{0, 1}));
    EXPECT_FALSE(mixer.entries[1].condition.empty());
    // The skill-use rules of the stat blocks name fire.
    EXPECT_TRUE(std::find(usedskills.ids().begin(), usedskills.ids().end(), 0) == usedskills.ids().end());

    // A missing file is reported and leaves the mixer as it was.
    std::remove("t_info/jobmix.txt");
    capture.clear();
    EXPECT_FALSE(loadjobmixer(mixer));
    EXPECT_EQ(mixer.count(), 2);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"t_info/jobmix.txtが開けません！"}));
}

} // namespace
