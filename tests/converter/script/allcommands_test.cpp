// The fixture event file that uses every message, flow, variable, setting, screen, member, party,
// field-character and battle-scene command: it compiles without a report and every event walks
// to its end through each command's layout.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "../cvfixture.h"
#include "cmdcase.h"
#include "converter/script/eventfile.h"

namespace {

class ALLCOMMANDS : public SHOWTEST {
protected:
    TEMPGAME game;
};

std::string fixturetext()
{
    std::ifstream in(std::string(OMRA_SOURCE_DIR) + "/tests/converter/script/fixtures/allcommands.txt",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ALLCOMMANDS, CompilesWithoutReportsAndWalks)
{
    std::string text = fixturetext();
    ASSERT_FALSE(text.empty());
    game.write("t_info/allcommands.txt", text);
    SCODETABLE table;
    compileeventfile("t_info/allcommands.txt", table, "door,gate,", "m0,m1,");
    EXPECT_TRUE(capture.reports.empty()) << ::testing::PrintToString(capture.texts());
    ASSERT_EQ(table.count(), 7);
    std::set<uint16_t> seen;
    for (int i = 0; i < table.count(); i++) {
        std::vector<uint16_t> ids;
        std::string why;
        EXPECT_TRUE(walkevent(*table.get(i), &why, &ids)) << "event " << i << ": " << why;
        seen.insert(ids.begin(), ids.end());
    }
    const std::set<uint16_t> wanted = {9,  10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 26, 27, 31, 33, 34, 35,
                                       41, 44, 47, 48, 49, 50, 52, 53, 54, 55, 56, 57, 58, 59, 70, 71, 72, 73,
                                       74, 75, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 100, 101,
                                       103, 104, 105, 106, 108, 111, 112};
    for (uint16_t id : wanted)
        EXPECT_TRUE(seen.count(id)) << "command " << id << " is not in the fixture";
}

} // namespace
