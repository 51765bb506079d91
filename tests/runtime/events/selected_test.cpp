// A context made for a select box takes the chosen cell's id as its selected value.
#include <gtest/gtest.h>

#include "core/data/slccell.h"
#include "evfixture.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/host/screengeometry.h"

namespace {

// Builds choice boxes straight from text and checks which selected value the events run for them
// see. The fixture sets a 640 by 480 screen in both the game database and the global screen
// rectangle, then restores the rectangle and zeroes the sizes, because that state outlives a test.
// One test constructs runners directly and reads their selected value; the other lets the box run
// its own build and cell events and reads what they saw from the game flags.
class SELECTEDTEST : public EVENTTEST {
protected:
    void SetUp() override
    {
        EVENTTEST::SetUp();
        installdialogs();
        gamedb.base.screenwidth = 640;
        gamedb.base.screenheight = 480;
        savedrect = screenrect;
        screenrect = SRECT{0, 0, 640, 480};
    }
    void TearDown() override
    {
        screenrect = savedrect;
        gamedb.base.screenwidth = 0;
        gamedb.base.screenheight = 0;
        EVENTTEST::TearDown();
    }
    SRECT savedrect;
};

} // namespace

TEST_F(SELECTEDTEST, CellUnderTheCursorWhenItCanBeChosen)
{
    SSELECTOPTS o;
    o.clearonrebuild = 0;
    CSELECTBOX box(&task, nullptr, nullptr, "a\nb\nc", 3, o);
    ASSERT_EQ(box.cells.count(), 3);
    SSLCCELL *cell = dynamic_cast<SSLCCELL *>(box.cells.get(box.cursorindex()));
    ASSERT_NE(cell, nullptr);
    cell->id = 7;
    SBUFFER none;
    SEVRUNNER chosen(SEVSCENE{&task, nullptr, nullptr, &box}, &none, nullptr, nullptr, false, -1, nullptr);
    EXPECT_EQ(chosen.selected, 7);
    // With bit 0 cleared the cell is still under the cursor with id 7, but a new runner gets -1.
    cell->flags &= uint8_t(~1);
    SEVRUNNER disabled(SEVSCENE{&task, nullptr, nullptr, &box}, &none, nullptr, nullptr, false, -1, nullptr);
    EXPECT_EQ(disabled.selected, -1);
    // The true and the 12 hand the value in, so the disabled cell no longer decides it.
    SEVRUNNER given(SEVSCENE{&task, nullptr, nullptr, &box}, &none, nullptr, nullptr, true, 12, nullptr);
    EXPECT_EQ(given.selected, 12);
    // Without a box in the scene, even the handed-in 12 is dropped.
    SEVRUNNER nobox(SEVSCENE{&task}, &none, nullptr, nullptr, true, 12, nullptr);
    EXPECT_EQ(nobox.selected, -1);
}

TEST_F(SELECTEDTEST, CellAndBuildEventsGetTheChosenIdAndTheWholeCaller)
{
    installeventinterpreter();
    SSELECTOPTS o;
    // The build event adds no cells, so the two from the text must survive the layout for cell 0
    // to exist below.
    o.clearonrebuild = 0;
    o.cellevent = SEVREF(0, int16_t(common("evflag(w2, =, evf(*selected));"
                                           "evflag(w3, =, evf(*slcmem));")));
    o.buildevent = SEVREF(0, int16_t(common("evflag(w4, =, evf(*slcmem));")));
    // All five values differ, so reading 3 shows that slcmem comes from the third entry.
    const int16_t who[5] = {1, 2, 3, 4, 5};
    std::copy(who, who + 5, o.caller);
    CSELECTBOX box(&task, nullptr, nullptr, "a\nb", 2, o);
    EXPECT_EQ(flag(4), 3); // the build event's selected member
    ASSERT_EQ(box.cursorindex(), 0);
    // An id other than 42 lets flag 2 tell which of the two reached the cell event.
    dynamic_cast<SSLCCELL *>(box.cells.get(0))->id = 7;
    // A battle button chooses its command id whatever cell the cursor is on.
    box.selected(-1, 42);
    EXPECT_EQ(flag(2), 42);
    EXPECT_EQ(flag(3), 3);
    EXPECT_EQ(box.evchain, nullptr); // it ended in its first step
    EXPECT_EQ(box.closeflag, 0);
}
