// The info lists of conditions, skills, items and jobs as section 0 loads them: each list's
// definition file through its own loader, written with the game database and read back.
#include <gtest/gtest.h>

#include <string>

#include "converter/infolists.h"
#include "converter/consttable.h"
#include "converter/items.h"
#include "converter/usage.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/infoclasses.h"
#include "infolistfixture.h"
#include "tests/support/fixturegame.h"

namespace {

class OwnLists : public INFOLISTTEST {
protected:
    void TearDown() override
    {
        // gamedb is a global, so the records loaded by a test are dropped here; otherwise the next
        // test would start with them.
        gamedb.clear();
        INFOLISTTEST::TearDown();
    }
};

TEST_F(OwnLists, SectionZeroFillsConditionsSkillsItemsAndJobs)
{
    // Entries 7 to 10 point to definition files, while 11, 13, 14, 15 and 29 list their names in
    // place as "*(...)".
    writedtype(game, {{0, {TYPENAMES, ""}},
                      {7, {"t_info/item.txt", ""}},
                      {8, {"t_info/skill.txt", ""}},
                      {9, {"t_info/job.txt", ""}},
                      {10, {"t_info/cond.txt", ""}},
                      {11, {"*(flame,frost)", ""}},
                      {13, {"*(hp,mp)", ""}},
                      {14, {"*(hand,body)", ""}},
                      {15, {"*(fighter,caster)", ""}},
                      {29, {"*(idle,cast)", ""}}});
    std::string empty27(27, ',');
    game.write("t_info/cond.txt", "psn, Poison, , , idle:3" + std::string(26, ',') + ",,Poisoned\n");
    game.write("t_info/skill.txt", "fire, Fire, , , (attk, , , , , , , , , , 2, , , , , ), , Burns\n");
    game.write("t_info/item.txt", "potion, Potion, , , (recv, , , , , , , , , , , , , , , ), no_eq, 9, , , , Heals\n");
    game.write("t_info/job.txt", "knight, Knight, , , (fighter)" + std::string(18, ',') + "Brave\n");
    REPORTCAPTURE capture;
    // The constant table comes first, because the list loaders look up names such as fighter in
    // it. Both calls need the files written above.
    loadconsttable();
    loadinfolists(gamedb);
    // The streamed text is evaluated only when the check fails, so texts()[0] is not reached with
    // an empty list.
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];

    ASSERT_EQ(gamedb.conds.count(), 1);
    EXPECT_EQ(gamedb.conds.at(0)->condc.get8(2), 3);
    // The condition line holds no 60: the loader supplies it for a field left empty.
    EXPECT_EQ(gamedb.conds.at(0)->condc.get16(30), 60);
    ASSERT_EQ(gamedb.skills.count(), 1);
    EXPECT_EQ(gamedb.skills.at(0)->skill.head().kind, 2);
    EXPECT_EQ(gamedb.skills.at(0)->skill.head().count, 2);
    ASSERT_EQ(gamedb.items.count(), 1);
    ASSERT_NE(gamedb.items.at(0)->effect, nullptr);
    EXPECT_EQ(gamedb.items.at(0)->effect->head().kind, 1);
    EXPECT_EQ(gamedb.items.at(0)->itemc.get16(SITEMINFO_C::STACKLIMIT), 9);
    ASSERT_EQ(gamedb.jobs.count(), 1);
    // Names are numbered from 0 in list order, so fighter, the first of entry 15, is stored as 0.
    EXPECT_EQ(gamedb.jobs.at(0)->ids.ids(), (std::vector<int16_t>{0}));

    // The round trip compares written forms, so a field that write and read treat differently
    // shows up as a mismatch.
    SBUFFER b;
    gamedb.write(b);
    SGAMEDB back;
    uint32_t cursor = 0;
    ASSERT_TRUE(back.read(b, cursor));
    EXPECT_EQ(written(back.conds), written(gamedb.conds));
    EXPECT_EQ(written(back.skills), written(gamedb.skills));
    EXPECT_EQ(written(back.items), written(gamedb.items));
    EXPECT_EQ(written(back.jobs), written(gamedb.jobs));
}

} // namespace

// A whole conversion of section 0 reads t_info/jobmix.txt into the database's job mixing:
// the demo's one entry, then two.
TEST(OwnListsConversion, JobMixingIsLoadedWithSectionZero)
{
    {
        // The inner scope ends the first game before the second is built, as both convert into the
        // same global gamedb.
        FIXTUREGAME game;
        ASSERT_TRUE(game.convert()) << game.reporttext();
        EXPECT_EQ(gamedb.jobmixer.count(), 1);
    }
    std::string line = readfile(demogamepath() + "/t_info/jobmix.txt");
    // Without a final newline the doubled text would run the second entry into the end of the
    // first. The empty check comes first because back() needs a character.
    if (!line.empty() && line.back() != '\n')
        line += '\n';
    FIXTUREGAME game({{"t_info/jobmix.txt", line + line}});
    ASSERT_TRUE(game.convert()) << game.reporttext();
    // The two entries are identical, so a count of 2 also shows that duplicates are kept.
    EXPECT_EQ(gamedb.jobmixer.count(), 2);
}
