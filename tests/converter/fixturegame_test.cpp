// The shared fixture game: the demo's definitions with a test's own texts over them, converted
// in-process and loaded into the game database.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/gamedb.h"
#include "tests/support/fixturegame.h"

TEST(FixtureGame, DemoConvertsQuietlyAndLoads)
{
    FIXTUREGAME game;
    ASSERT_TRUE(game.convert()) << game.reporttext();
    EXPECT_TRUE(game.reports.empty()) << game.reporttext();
    EXPECT_STREQ(gamedb.title, "ルミナ村の冒険");
    // The four named in the base settings, the new game's, the encounter, the camp menu and its
    // item and save commands, the battle's end and its command menu.
    EXPECT_EQ(gamedb.commonevents.count(), 11);
    EXPECT_TRUE(std::filesystem::is_regular_file(game.path() + "/b_info.dat"));
}

TEST(FixtureGame, TestTextsReplaceTheDemos)
{
    FIXTUREGAME game({{"t_info/commonev.txt", "<opening>\nend;\n<ending>\nend;\n<gameover>\nend;\n<menuopen>\nend;\n"
                                              "<extra>\nend;\n"}});
    ASSERT_TRUE(game.convert()) << game.reporttext();
    EXPECT_EQ(gamedb.commonevents.count(), 5);
}

TEST(FixtureGame, FolderGoesAwayAndDatabaseClears)
{
    std::string path;
    {
        FIXTUREGAME game;
        path = game.path();
        ASSERT_TRUE(game.convert());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(gamedb.commonevents.count(), 0);
}

TEST(FixtureGame, FailedConversionSaysSo)
{
    // Without definitions the base settings are missing: reported, and nothing is loaded.
    FIXTUREGAME game({}, "");
    game.convert();
    EXPECT_FALSE(game.reports.empty());
}
