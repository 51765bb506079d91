// The dialog bases: opening and closing steps, keys, cursor wrap, window placement.
#include "dialogfixture.h"

#include "runtime/dialogs/dialog.h"

namespace {

// A grid dialog that writes down the steps in which it read its keys.
class CGRIDDLG : public CSLCDLGBASE {
public:
    CGRIDDLG(CPARENTTASK *p, int frames) : CSLCDLGBASE(p, nullptr, nullptr, 8, 4, frames), owner(p) {}
    void readinput() override
    {
        readat.push_back(owner->steps);
        CSELECTBASE::readinput();
    }
    CPARENTTASK *owner;
    std::vector<int> readat;
};

class DIALOGBASE : public DIALOGTEST {
protected:
    CGRIDDLG *open(int frames)
    {
        auto *d = new CGRIDDLG(&root, frames);
        adopt(root, d, 10);
        return d;
    }
};

TEST_F(DIALOGBASE, ThreeOpeningStepsBeforeInputAndThreeClosingStepsAfter)
{
    CGRIDDLG *d = open(3);
    ticks(3);
    EXPECT_TRUE(d->readat.empty());
    EXPECT_EQ(d->framecounter, 3);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(d->readat, std::vector<int>{4});
    EXPECT_EQ(d->closeflag, 1);
    EXPECT_EQ(d->framecounter, 0);
    ticks(3);
    EXPECT_TRUE(root.ended.empty());
    EXPECT_EQ(root.child.get(), d);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{0});
    EXPECT_EQ(root.endedat, std::vector<int>{8});
    EXPECT_EQ(root.child.get(), nullptr);
}

TEST_F(DIALOGBASE, WithoutFramesTheDialogEndsInTheStepAfterItCloses)
{
    CGRIDDLG *d = open(0);
    tick();
    EXPECT_EQ(d->readat, std::vector<int>{1});
    tickwith(KEY_CANCEL);
    EXPECT_TRUE(root.ended.empty());
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-1});
    EXPECT_EQ(root.endedat, std::vector<int>{3});
}

TEST_F(DIALOGBASE, DefaultsComeFromTheDatabase)
{
    gamedb.base.margin5 = 5;
    CDIALOG *d = new CGRIDDLG(&root, CDIALOG::DEFAULTFRAMES);
    adopt(root, d, 10);
    EXPECT_EQ(d->frames, 5);
    auto *e = new CSLCDLGBASE(&root, nullptr, nullptr, 0x85, 0x80 | 2, 2);
    EXPECT_EQ(e->margin, 8);
    EXPECT_EQ(e->linegap, 4);
    EXPECT_EQ(e->frames, 2);
    delete e;
}

TEST_F(DIALOGBASE, TransitionCounterHoldsTheDialog)
{
    CGRIDDLG *d = open(0);
    d->counter = 2;
    tickwith(KEY_DOWN);
    EXPECT_TRUE(d->readat.empty());
    tick();
    EXPECT_EQ(d->readat, std::vector<int>{2});
    d->counter = -1;
    tick();
    tick();
    EXPECT_EQ(d->readat.size(), 1u);
    // The advance key lets it go and is read as a key in the same step.
    tickwith(KEY_DECIDE);
    EXPECT_EQ(d->counter, 0);
    EXPECT_EQ(d->readat.size(), 2u);
}

TEST_F(DIALOGBASE, FadesEndWhenTheDialogRuns)
{
    CGRIDDLG *d = open(0);
    d->fadestate = FADE_OUT;
    tick();
    EXPECT_EQ(d->fadestate, FADE_HELD);
    d->fadestate = FADE_IN;
    tick();
    EXPECT_EQ(d->fadestate, FADE_NONE);
}

TEST_F(DIALOGBASE, RepeatsNeedAFreshPressAfterAChildCloses)
{
    CGRIDDLG *d = open(0);
    d->rows = 4;
    tickwith(KEY_DOWN); // a press of the parent's own arms it
    ASSERT_EQ(d->armed, 1);
    ASSERT_EQ(d->row, 1);
    auto *c = new CGRIDDLG(&root, 0);
    adopt(*d, c, 10);
    tickwith(KEY_DECIDE);
    tickwith(KEY_DECIDE, false); // the child ends; the key stays held
    EXPECT_EQ(d->child.get(), nullptr);
    EXPECT_EQ(d->resultpending, 1); // a kind-10 child's done value
    EXPECT_EQ(d->armed, 0);
    tickwith(KEY_DECIDE, false);
    tickwith(KEY_DECIDE, false);
    ASSERT_EQ(root.child.get(), d); // still open
    EXPECT_EQ(d->closeflag, 0);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(d->closeflag, 1);
}

TEST_F(DIALOGBASE, RepeatsMoveTheCursorOnceArmed)
{
    CGRIDDLG *d = open(0);
    d->rows = 4;
    tickwith(KEY_DOWN, false);
    EXPECT_EQ(d->row, 0);
    tickwith(KEY_DOWN);
    tickwith(KEY_DOWN, false);
    EXPECT_EQ(d->row, 2);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
}

TEST_F(DIALOGBASE, KeysInPriorityOrder)
{
    CGRIDDLG *d = open(0);
    d->rows = 3;
    d->columns = 3;
    keystate[KEY_RIGHT] = keystate[KEY_DOWN] = keystate[KEY_DECIDE] = 0x80;
    keystate[KEY_FIRE] = keystate[KEY_FIRSTPRESS] = 1;
    tick();
    EXPECT_EQ(d->column, 1);
    EXPECT_EQ(d->row, 0);
    EXPECT_EQ(d->closeflag, 0);
}

TEST_F(DIALOGBASE, CursorWrapsBothWays)
{
    CGRIDDLG *d = open(0);
    d->rows = 3;
    d->columns = 4;
    d->column = 3;
    tickwith(KEY_RIGHT);
    EXPECT_EQ(d->column, 0);
    tickwith(KEY_LEFT);
    EXPECT_EQ(d->column, 3);
    tickwith(KEY_UP);
    EXPECT_EQ(d->row, 2);
    tickwith(KEY_DOWN);
    EXPECT_EQ(d->row, 0);
    EXPECT_EQ(d->cursorindex(), 9);
}

TEST_F(DIALOGBASE, EmptyGridIgnoresCursorKeysSilently)
{
    CGRIDDLG *d = open(0);
    d->rows = 0;
    d->columns = -1;
    for (int k : {KEY_RIGHT, KEY_LEFT, KEY_DOWN, KEY_UP})
        tickwith(k);
    EXPECT_EQ(d->row, 0);
    EXPECT_EQ(d->column, 0);
    EXPECT_TRUE(sounds().empty());
}

// The step the window is drawn at: -1 without frames; with frames the counter while it opens,
// then frames less the counter while it closes, so that it shrinks the way it grew.
TEST_F(DIALOGBASE, OpeningStepGrowsThenShrinks)
{
    EXPECT_EQ(open(0)->openingstep(), -1);
    root.deletechildren();
    CGRIDDLG *d = open(3);
    std::vector<int32_t> steps{d->openingstep()};
    for (int i = 0; i < 3; i++) {
        tick();
        steps.push_back(d->openingstep());
    }
    tickwith(KEY_DECIDE);
    steps.push_back(d->openingstep());
    for (int i = 0; i < 2; i++) {
        tick();
        steps.push_back(d->openingstep());
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 2, 3, 3, 2, 1}));
}

// The help text has ruby from a line gap of 4 up; below that a ruby reads in brackets after its
// base text: "aaaa" with "bb" over it is 4 cells wide with ruby and "aaaa(bb)", 8, without.
TEST_F(DIALOGBASE, HelpTextHasRubyFromALineGapOfFour)
{
    const struct {
        int gap;
        int32_t width;
    } rows[] = {{0, 8}, {3, 8}, {4, 4}, {5, 4}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.gap);
        CSLCDLGBASE d(&root, nullptr, nullptr, 8, r.gap, 0);
        d.help = "%rsaaaa%rcbb%re";
        EXPECT_EQ(d.helpwidth(), r.width);
    }
}

// A grid of one cell still takes every cursor key: the cursor stays and the cursor sound plays.
TEST_F(DIALOGBASE, OneCellGridSoundsEveryCursorKey)
{
    CGRIDDLG *d = open(0);
    for (int k : {KEY_RIGHT, KEY_LEFT, KEY_DOWN, KEY_UP}) {
        SCOPED_TRACE(k);
        soundqueue.clear();
        tickwith(k);
        EXPECT_EQ(d->row, 0);
        EXPECT_EQ(d->column, 0);
        EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    }
}

TEST_F(DIALOGBASE, DecideAndCancelSounds)
{
    open(0);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
    tick();
    soundqueue.clear();
    open(0);
    tickwith(KEY_CANCEL);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
}

TEST_F(DIALOGBASE, PagesFollowTheCursor)
{
    CGRIDDLG *d = open(0);
    d->rows = 6;
    d->visiblerows = 3;
    d->columns = 4;
    d->visiblecolumns = 2;
    d->column = 1;
    EXPECT_EQ(d->pagecolumn(), 0);
    tickwith(KEY_RIGHT);
    EXPECT_EQ(d->pagecolumn(), 1);
    d->row = 4;
    EXPECT_EQ(d->pagerow(), 1);
}

TEST(CLIPRECT, CentresOrPullsBackPerAxis)
{
    SRECT saved = screenrect;
    screenrect = SRECT{0, 0, 640, 480};
    struct CASE {
        SRECT in;
        int32_t ax, ay;
        SRECT out;
    } cases[] = {
        {{10, 10, 110, 60}, -1, 10, {270, 10, 370, 60}},      // centred across
        {{10, 10, 110, 60}, 10, -1, {10, 215, 110, 265}},     // centred down
        {{530, 10, 630, 60}, 530, 10, {524, 10, 624, 60}},    // ends 10 px from the edge: 16
        {{10, 400, 110, 470}, 10, 400, {10, 394, 110, 464}},  // the same at the bottom
        {{-50, -50, 50, 50}, 0, 0, {-50, -50, 50, 50}},       // never moved right or down
        {{524, 10, 624, 60}, 524, 10, {524, 10, 624, 60}},    // ends 16 px from the edge: stays
        {{525, 10, 625, 60}, 525, 10, {524, 10, 624, 60}},    // one past it: pulled back
        {{10, 364, 110, 464}, 10, 364, {10, 364, 110, 464}},  // the same at the bottom
        {{10, 365, 110, 465}, 10, 365, {10, 364, 110, 464}},
    };
    for (const CASE &c : cases) {
        SRECT r = c.in;
        cliprect(r, c.ax, c.ay);
        EXPECT_EQ(r, c.out);
    }
    screenrect = saved;
}

TEST(PAGENUMBER, OnlyPastOnePage)
{
    EXPECT_FALSE(pagenumbertext(0, 0).notempty());
    EXPECT_FALSE(pagenumbertext(0, 1).notempty());
    EXPECT_EQ(pagenumbertext(0, 2), SSTR("1/2"));
    EXPECT_EQ(pagenumbertext(1, 2), SSTR("2/2"));
    EXPECT_EQ(pagenumbertext(0, 3), SSTR("1/3"));
    EXPECT_EQ(pagenumbertext(1, 1), SSTR("2/1"));
}

// A child that the dialog's own events opened (kinds 9 and 10) hands its done value to the
// waiting event; any other child leaves the event's flag alone.
TEST_F(DIALOGBASE, OnlyEventChildrenHandTheirDoneValueOn)
{
    const struct {
        int32_t kind;
        int pending;
    } rows[] = {{9, 1}, {10, 1}, {8, 0}, {11, 0}, {13, 0}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.kind);
        root.deletechildren();
        CGRIDDLG *d = open(0);
        d->resultpending = 0;
        adopt(*d, new CGRIDDLG(&root, 0), r.kind);
        tickwith(KEY_DECIDE);
        tick();
        ASSERT_EQ(d->child.get(), nullptr);
        EXPECT_EQ(d->resultpending, r.pending);
    }
}

} // namespace
