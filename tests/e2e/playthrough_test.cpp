// The demo game played by the programs as they ship: omrabake converts a copy of the game, omrarun
// plays it headless from key scripts with a fixed seed, and the frames at each milestone are held
// against stored ones. The first run starts a new game and ends with a save in the cave and a
// close request; the second continues from that save: a battle won with a level-up, a herb from
// the camp menu, the boss with its fire, a save after it and the ending's caption roll.
// OMRA_RELEASE_DIR names a folder with optimised programs to run in place of this build's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/partyrecords.h"
#include "core/data/savestate.h"
#include "e2efixture.h"
#include "platform/codec/textcodec.h"
#include "platform/image.h"
#include "tests/support/goldenframe.h"

namespace fs = std::filesystem;

namespace {

const std::string SOURCE = OMRA_SOURCE_DIR;
const std::string SCRIPTS = SOURCE + "/tests/e2e/playthrough";
const std::string GOLDEN = SOURCE + "/tests/e2e/golden/playthrough";
constexpr int SEED = 38;
// Frames drawn by another GPU driver may differ by a little in a channel.
constexpr int TOLERANCE = 6;

struct MILESTONE {
    int step;
    const char *name;
};

// The frames of the first run (first.keys says what leads to each).
const std::vector<MILESTONE> FIRSTRUN = {
    {100, "opening"},     {300, "title"},         {380, "newgamemessage"}, {420, "newgamemessage2"},
    {451, "newgame"},     {640, "elderface"},     {680, "elderchoice"},    {800, "memberjoins"},
    {1068, "shopbought"}, {1150, "campmenu"},     {1192, "campitems"},     {1440, "cave"},
    {1600, "savelist"},   {1740, "saved"},
};
// The frames of the second run; the save list is left out, as it shows the time of the save.
const std::vector<MILESTONE> SECONDRUN = {
    {300, "continuetitle"}, {511, "loaded"},      {580, "encounter"}, {945, "encounterwon"}, {1262, "herbused"},
    {1392, "chest"},        {1462, "bosseffect"}, {1522, "boss"},     {1992, "bosswon"},     {2022, "bossbeaten"},
    {2762, "ending"},
};

std::string programdir()
{
    const char *release = std::getenv("OMRA_RELEASE_DIR");
    return release && *release ? std::string(release) : std::string(OMRA_BINARY_DIR);
}

std::string framelist(const std::vector<MILESTONE> &milestones)
{
    std::string list;
    for (const MILESTONE &m : milestones)
        list += (list.empty() ? "" : ",") + std::to_string(m.step);
    return list;
}

std::string framefile(const std::string &dir, int step)
{
    char name[32];
    std::snprintf(name, sizeof name, "/frame%06d.png", step);
    return dir + name;
}

class PLAYTHROUGH : public ::testing::Test {
protected:
    void SetUp() override
    {
        bin = programdir();
        if (readfile(bin + "/omrarun").empty() || readfile(bin + "/omrabake").empty())
            GTEST_SKIP() << "omrarun or omrabake is not built in " << bin;
        // The game folder as an author ships it, converted here.
        for (const char *part : {"t_info", "map", "image", "sound", "music"})
            fs::copy(SOURCE + "/games/demo/" + part, part, fs::copy_options::recursive);
        fs::copy_file(SOURCE + "/games/demo/imagesrc.txt", "imagesrc.txt");
        ASSERT_EQ(std::system(("'" + bin + "/omrabake' --batch > /dev/null 2>&1").c_str()), 0);
        ASSERT_EQ(readfile("log.txt"), "") << omra::sjistoutf8(readfile("log.txt").c_str());
        ASSERT_FALSE(readfile("b_info.dat").empty());
    }

    // Plays a key script of the playthrough folder with the seed, writing the milestones' frames
    // into framedir; the exit code.
    int play(const char *script, const std::vector<MILESTONE> &milestones, const std::string &framedir)
    {
        fs::create_directories(framedir);
        std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy OMRA_NO_BOXES=1 timeout 600 '" + bin +
                          "/omrarun' --keys '" + SCRIPTS + "/" + script + "' --seed " + std::to_string(SEED);
        if (!milestones.empty())
            cmd += " --frames " + framelist(milestones) + " --framedir " + framedir;
        cmd += " > out.txt 2> err.txt";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Each milestone's frame against its stored one.
    void expectmilestones(const std::vector<MILESTONE> &milestones, const std::string &framedir)
    {
        for (const MILESTONE &m : milestones) {
            SCOPED_TRACE(m.name);
            omra::SIMAGE got;
            ASSERT_TRUE(omra::loadimage(framefile(framedir, m.step), got)) << m.step;
            expectgolden(GOLDEN + "/" + m.name + ".png", got.width, got.height, got.pixels, TOLERANCE);
        }
    }

    // The two folders hold the same pixels at every milestone.
    void expectsameframes(const std::vector<MILESTONE> &milestones, const std::string &a, const std::string &b)
    {
        for (const MILESTONE &m : milestones) {
            omra::SIMAGE one, two;
            ASSERT_TRUE(omra::loadimage(framefile(a, m.step), one)) << m.name;
            ASSERT_TRUE(omra::loadimage(framefile(b, m.step), two)) << m.name;
            EXPECT_EQ(one.pixels, two.pixels) << m.name << " differs between two runs";
        }
    }

    TEMPFOLDER folder;
    std::string bin;
};

} // namespace

TEST_F(PLAYTHROUGH, NewGameToASaveThenContinue)
{
    ASSERT_EQ(play("first.keys", FIRSTRUN, "first"), 0) << readfile("err.txt");
    EXPECT_NE(readfile("out.txt").find("1768 steps"), std::string::npos) << "the close request ends the run";
    EXPECT_EQ(readfile("log.txt"), "") << omra::sjistoutf8(readfile("log.txt").c_str());
    expectmilestones(FIRSTRUN, "first");

    // The save, read back by the save file's own reader: where, who and how long.
    SSAVEHEAD head;
    ASSERT_EQ(head.readfile("game00.dat"), 1);
    EXPECT_STREQ(head.location, "北の洞窟");
    EXPECT_STREQ(head.leader, "ユウ");
    EXPECT_EQ(head.level, 1);
    EXPECT_GT(head.playtime, 0u);
    SSAVESTATE state;
    ASSERT_EQ(readsavefile("game00.dat", state), 1);
    EXPECT_EQ(state.field.map, 1);
    EXPECT_EQ(state.state.flags.get(3), 1) << "the elder's quest is taken";
    ASSERT_FALSE(state.parties.empty());
    SPARTY party;
    uint32_t cursor = 0;
    party.read(state.parties[0], cursor);
    std::vector<int16_t> members;
    for (const SFORMSLOT &slot : party.formation.items)
        members.push_back(slot.member);
    EXPECT_EQ(members, (std::vector<int16_t>{0, 1, 2})) << "Sora joined the hero and Mina";
    EXPECT_EQ(party.money(), 40) << "a herb bought for 10";
    EXPECT_EQ(party.bag.get(0), 3) << "two herbs and the one bought";

    // The same folder, its settings and its save: the title offers to continue.
    ASSERT_EQ(play("second.keys", SECONDRUN, "second"), 0) << readfile("err.txt");
    EXPECT_NE(readfile("out.txt").find("3068 steps"), std::string::npos) << "the close request ends the run";
    EXPECT_EQ(readfile("log.txt"), "") << omra::sjistoutf8(readfile("log.txt").c_str());
    expectmilestones(SECONDRUN, "second");

    // The save made after the boss: two battles won, the quest done, a herb used.
    ASSERT_EQ(head.readfile("game00.dat"), 1);
    EXPECT_STREQ(head.location, "北の洞窟");
    EXPECT_EQ(head.level, 3) << "a level from the bats and one from the golem";
    SSAVESTATE after;
    ASSERT_EQ(readsavefile("game00.dat", after), 1);
    EXPECT_EQ(after.state.flags.get(3), 2) << "the golem is beaten";
    ASSERT_FALSE(after.parties.empty());
    SPARTY partyafter;
    cursor = 0;
    partyafter.read(after.parties[0], cursor);
    EXPECT_EQ(partyafter.bag.get(0), 2) << "a herb used from the camp menu";
    EXPECT_EQ(partyafter.bag.get(4), 1) << "the old key the golem dropped";
    EXPECT_GT(partyafter.money(), 40) << "the battles' money";
}

TEST_F(PLAYTHROUGH, AMusicFileOfOnlyTheEndOfItsTrackPlaysOnInSilence)
{
    // The cave's music replaced by a valid file whose one track holds nothing but its end: the
    // first run goes into the cave as it does with the real music (the run is cut off, and
    // fails, if the music holds the game up).
    const std::string empty = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60,
                               'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, char(0xFF), 0x2F, 0};
    ASSERT_TRUE(writefile("music/cave.mid", empty));
    const std::vector<MILESTONE> cave = {{1440, "cave"}};
    ASSERT_EQ(play("first.keys", cave, "first"), 0) << readfile("err.txt");
    EXPECT_EQ(readfile("log.txt"), "") << omra::sjistoutf8(readfile("log.txt").c_str());
    expectmilestones(cave, "first");
}

TEST_F(PLAYTHROUGH, SameScriptAndSeedGiveTheSameFrames)
{
    ASSERT_EQ(play("first.keys", FIRSTRUN, "one"), 0) << readfile("err.txt");
    fs::copy_file("game00.dat", "first.dat");
    fs::copy_file("config.ini", "first.ini");
    // The battles of the second run draw random numbers: they come out the same from the same save.
    ASSERT_EQ(play("second.keys", SECONDRUN, "three"), 0) << readfile("err.txt");
    fs::copy_file("first.dat", "game00.dat", fs::copy_options::overwrite_existing);
    fs::copy_file("first.ini", "config.ini", fs::copy_options::overwrite_existing);
    ASSERT_EQ(play("second.keys", SECONDRUN, "four"), 0) << readfile("err.txt");
    expectsameframes(SECONDRUN, "three", "four");

    fs::remove("game00.dat");
    fs::remove("config.ini");
    ASSERT_EQ(play("first.keys", FIRSTRUN, "two"), 0) << readfile("err.txt");
    expectsameframes(FIRSTRUN, "one", "two");
}
