// A game many times the demo's size, made of renamed copies of its definitions, converts with
// no report and with every copy's records in the data file.
#include <gtest/gtest.h>

#include "core/data/gamedb.h"
#include "tests/support/fixturegame.h"
#include "tests/support/gamecopies.h"

namespace {

TEST(LargeGame, RenamedCopiesOfTheDemoConvertWithoutReports)
{
    TEMPFOLDER scratch;
    gamecopies::COPIER copier(demogamepath());
    copier.write(scratch.path() + "/copies", 12);
    FIXTUREGAME small;
    ASSERT_TRUE(small.convert()) << small.reporttext();
    const int items = gamedb.items.count(), skills = gamedb.skills.count(), jobs = gamedb.jobs.count();
    FIXTUREGAME large({}, scratch.path() + "/copies");
    ASSERT_TRUE(large.convert()) << large.reporttext();
    EXPECT_TRUE(large.reports.empty()) << large.reporttext();
    EXPECT_EQ(gamedb.items.count(), 12 * items);
    EXPECT_EQ(gamedb.skills.count(), 12 * skills);
    EXPECT_EQ(gamedb.jobs.count(), 12 * jobs);
}

} // namespace
