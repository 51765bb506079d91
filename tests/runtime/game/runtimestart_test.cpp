// The runtime's own start-up fills every slot of every table through which a lower floor reaches
// a higher one, before the first step and still inside a field and a battle: a slot that only
// tests fill is a fault a player would meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/partyrecords.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/window.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/dialogs/titledialog.h"
#include "runtime/field/field.h"
#include "runtime/game/game.h"
#include "runtime/game/runtimestart.h"
#include "runtime/host/config.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/texture.h"
#include "runtime/members/fieldhooks.h"
#include "runtime/members/itemlist.h"
#include "runtime/rules/battlerset.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "runtime/script/fieldseam.h"
#include "runtime/text/msgexpand.h"
#include "tests/support/fixturegame.h"
#include "tests/support/startseams.h"

namespace {

// The places of the empty slots of a table of function pointers.
template <class TABLE> std::vector<size_t> emptyslots(const TABLE &table)
{
    using SLOT = void (*)();
    static_assert(std::is_trivially_copyable_v<TABLE> && sizeof(TABLE) % sizeof(SLOT) == 0);
    std::vector<uintptr_t> words(sizeof(TABLE) / sizeof(uintptr_t));
    std::memcpy(words.data(), &table, sizeof(TABLE));
    std::vector<size_t> empty;
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == 0)
            empty.push_back(i);
    return empty;
}

std::string slotlist(const std::vector<size_t> &slots)
{
    std::string s;
    for (size_t i : slots)
        s += " " + std::to_string(i);
    return s;
}

class RUNTIMESTART : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetruntime();
        asatmain();
        std::filesystem::copy(demogamepath() + "/image", "image", std::filesystem::copy_options::recursive);
        ASSERT_TRUE(demo.convert()) << demo.reporttext();
        hostservices = SHOSTSERVICES{&clock, &events, &keyboard, &window};
        alwaysactive = true;
    }
    void TearDown() override
    {
        resetruntime();
        asatmain();
        piccategories.clear();
        glyphcache.clear();
        picturecache.clear();
    }
    // Every slot of every seam table is filled; where names the moment.
    static void allfilled(const char *where)
    {
        EXPECT_EQ(slotlist(emptyslots(evworld)), "") << where << ": world table";
        EXPECT_EQ(slotlist(emptyslots(expandsources)), "") << where << ": tag sources";
        EXPECT_EQ(slotlist(emptyslots(fieldseam)), "") << where << ": field seam";
        EXPECT_EQ(slotlist(emptyslots(battleview)), "") << where << ": battle view";
        EXPECT_EQ(slotlist(emptyslots(fieldhooks)), "") << where << ": field hooks";
        EXPECT_EQ(slotlist(emptyslots(dialogseams)), "") << where << ": dialog seams";
        EXPECT_EQ(slotlist(emptyslots(itemlisttests)), "") << where << ": item list tests";
        EXPECT_EQ(slotlist(emptyslots(battleseams)), "") << where << ": battle seams";
        EXPECT_EQ(slotlist(emptyslots(eventinterpreter)), "") << where << ": event interpreter";
        EXPECT_NE(currentparty(), nullptr) << where << ": party view";
        EXPECT_NE(picturesource, nullptr) << where;
        EXPECT_NE(pictureseen, nullptr) << where;
        EXPECT_NE(actionblock, nullptr) << where;
    }
    // Steps the root with no key until its child is of a kind.
    bool until(CESSENCE &root, int kind, int limit = 2000)
    {
        for (int i = 0; i < limit && !(root.child && root.childkind == kind); ++i) {
            keystate.clear();
            root.tick();
        }
        return root.child && root.childkind == kind;
    }

    FIXTUREGAME demo;
    REPORTCAPTURE reports;
    omra::SFAKECLOCK clock{1000};
    omra::SFAKEEVENTS events;
    omra::SFAKEKEYBOARD keyboard;
    omra::SFAKEWINDOW window;
};

} // namespace

TEST_F(RUNTIMESTART, StartUpFillsEverySeamBeforeTheFirstStep)
{
    ASSERT_TRUE(startruntime());
    ASSERT_NE(game, nullptr);
    allfilled("before the first step");

    // A new game: the field.
    settings.svfind = -1;
    ASSERT_TRUE(until(*game, CHILD_TITLE));
    auto *title = dynamic_cast<CTITLEDLG *>(game->child.get());
    ASSERT_NE(title, nullptr);
    title->selected(0, CMD_NEWGAME);
    ASSERT_TRUE(until(*game, CHILD_FIELD));
    auto *field = dynamic_cast<CFIELD *>(game->child.get());
    ASSERT_NE(field, nullptr);
    allfilled("in the field");

    // The demo's first enemy group, as the battle command starts it.
    SBTLPARAM param;
    param.block.set16(SBTLPARAM_C::GROUP, 0);
    ASSERT_TRUE(evworld.startbattle(field, param));
    ASSERT_NE(dynamic_cast<CBATTLE *>(field->child.get()), nullptr);
    allfilled("in a battle");
}
