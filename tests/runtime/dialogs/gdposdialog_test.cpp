// The standing position dialog: the member's position and the party placed again.
#include "dialogfixture.h"

#include "core/data/battler.h"
#include "runtime/dialogs/gdposdialog.h"
#include "runtime/script/dialogseams.h"

namespace {

int placed = 0;

class GDPOS : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        for (const char *n : {"front", "middle", "back"})
            gamedb.positions.setname(gamedb.positions.count(), n);
        SNMICEX label;
        label.names.add("Position");
        *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(12)) = label;
        hero.names.add("Hero");
        hero.standpos = 1;
        placed = 0;
        dialogseams.placemembers = [] { placed++; };
        menu = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), CHILD_DIALOG);
    }
    void TearDown() override
    {
        dialogseams = SDIALOGSEAMS();
        DIALOGTEST::TearDown();
    }
    CMEMBER hero;
    CSLCDLGBASE *menu = nullptr;
};

TEST_F(GDPOS, CellsHelpAndPlace)
{
    // The dialog opens at once: its own 0 frames, not the base settings' default of opening frames.
    const int16_t savedframes = gamedb.base.margin5;
    gamedb.base.margin5 = 6;
    auto *d = adopt(*menu, new CGDPOSDIALOG(menu, &hero, SRECT{0, 300, 100, 340}), CHILD_SUBDIALOG);
    gamedb.base.margin5 = savedframes;
    ASSERT_EQ(d->cells.count(), 3);
    EXPECT_EQ(d->cells.at(2)->getname(), SSTR("back"));
    EXPECT_EQ(d->help, SSTR("［Position：Hero］"));
    EXPECT_EQ(d->cursorindex(), 1);
    EXPECT_EQ(d->frames, 0);
    EXPECT_EQ(d->rect.left, 320 - 80 - d->margin);
    EXPECT_EQ(d->rect.top, 320 - 16 - d->margin);
}

// The help shows the display names of the position message and of the member, icons included.
TEST_F(GDPOS, TheHelpShowsTheIconsOfItsNames)
{
    static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(12))->icon = 3;
    hero.icon = 2;
    auto *d = adopt(*menu, new CGDPOSDIALOG(menu, &hero, SRECT{0, 300, 100, 340}), CHILD_SUBDIALOG);
    EXPECT_EQ(d->help, SSTR("［%o[3]Position：%o[2]Hero］"));
}

// One enabled cell per standing position, its name without an icon, its id the position's index;
// the default margin and line gap, columns at least 2 cells wide, help wrapped at 64, the parent
// dialog's window style.
TEST_F(GDPOS, CellsAndLimits)
{
    menu->winstyle.head.colours[0] = 0x123456;
    gamedb.base.margins[0] = 6;
    gamedb.base.margins[1] = 3;
    auto *d = adopt(*menu, new CGDPOSDIALOG(menu, &hero, SRECT{0, 300, 100, 340}), CHILD_SUBDIALOG);
    ASSERT_EQ(d->cells.count(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(d->cells.at(i)->id, i);
        EXPECT_EQ(d->cells.at(i)->flags & 1, 1);
        EXPECT_EQ(d->cells.at(i)->icon, -1); // the name alone
    }
    EXPECT_EQ(d->margin, 6);
    EXPECT_EQ(d->linegap, 3);
    EXPECT_EQ(d->mincolwidth, 2);
    EXPECT_EQ(d->helpwrap, 64);
    EXPECT_EQ(d->cancelallowed, 1);
    EXPECT_EQ(d->winstyle.head.colours[0], 0x123456);
}

TEST_F(GDPOS, ChoosingMovesTheMemberAndStaysOpen)
{
    auto *d = adopt(*menu, new CGDPOSDIALOG(menu, &hero, SRECT{0, 300, 100, 340}), CHILD_SUBDIALOG);
    tickwith(KEY_DOWN);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(hero.standpos, 2);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(d->closeflag, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(menu->child.get(), nullptr);
}

// The first position (0) is chosen as the last one is.
TEST_F(GDPOS, TheFirstAndTheLastPositionCanBeChosen)
{
    for (auto [key, position] : {std::pair{KEY_UP, 0}, std::pair{KEY_DOWN, 2}}) {
        SCOPED_TRACE(position);
        hero.standpos = 1;
        placed = 0;
        menu->deletechildren();
        adopt(*menu, new CGDPOSDIALOG(menu, &hero, SRECT{0, 300, 100, 340}), CHILD_SUBDIALOG);
        tickwith(key);
        tickwith(KEY_DECIDE);
        EXPECT_EQ(hero.standpos, position);
        EXPECT_EQ(placed, 1);
    }
}

// A choice outside the positions (no cell stands there) changes nothing and only sounds.
TEST_F(GDPOS, AChoiceOutsideThePositionsChangesNothing)
{
    auto *d = adopt(*menu, new CGDPOSDIALOG(menu, &hero, SRECT{0, 300, 100, 340}), CHILD_SUBDIALOG);
    for (int index : {-1, 3}) {
        SCOPED_TRACE(index);
        soundqueue.clear();
        d->selected(index, int16_t(index));
        EXPECT_EQ(hero.standpos, 1);
        EXPECT_EQ(placed, 0);
        EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    }
}

} // namespace
