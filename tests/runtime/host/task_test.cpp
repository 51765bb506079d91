/*
 * Checks the task protocol by letting tasks write each call they receive into one shared journal
 * and comparing it with the expected order. A tick runs pretick and animate on the way down the
 * chain of children, step on the deepest task, and posttick on the way back up. Scripted actions
 * finish or attach tasks in the middle of a tick, which shows when a child is reaped and who steps
 * next. Further tests cover drawing, deletion and the window style that a child copies from its
 * creator.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/report.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/picture.h"
#include "runtime/host/task.h"

namespace {

// Global, so that a task can still write to it from its destructor.
std::vector<std::string> journal;

// A task that writes what happens to it into the journal under its name and runs a script for
// its steps: each call of step takes the next action (or just ends the turn).
class CLOGTASK : public CESSENCE {
public:
    explicit CLOGTASK(std::string n, const CESSENCE *creator = nullptr) : CESSENCE(creator), name(std::move(n)) {}
    // This body runs before the base destructor, so a parent deleted with a live chain logs its
    // own line before those of its children.
    ~CLOGTASK() override { journal.push_back(name + ".delete"); }
    int step() override
    {
        journal.push_back(name + ".step");
        // The index moves on before the action runs, so each action runs once. After the last one,
        // step returns 1, which ends the turn.
        if (steps < static_cast<int>(actions.size()))
            return actions[steps++](*this);
        return 1;
    }
    void pretick() override { journal.push_back(name + ".pretick"); }
    void animate() override { journal.push_back(name + ".animate"); }
    void posttick() override { journal.push_back(name + ".posttick"); }
    void childended() override
    {
        // The finished child is still attached here, so its kind and result can be read. The line
        // is written before onended runs, because onended may put another child in its place.
        journal.push_back(name + ".childended(" + std::to_string(childkind) + "," + std::to_string(child->result) + ")");
        seenfirstpress = keystate.firstpress();
        if (onended)
            onended(*this);
    }
    void draw() override { journal.push_back(name + ".draw"); }

    std::string name;
    std::vector<std::function<int(CLOGTASK &)>> actions;
    std::function<void(CLOGTASK &)> onended;
    int steps = 0;
    bool seenfirstpress = false;
};

class TASKTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal.clear();
        resetruntime();
    }
    void TearDown() override
    {
        // Empties the chain first, since destroying root with a live child would raise a report.
        // Root itself goes after TearDown and still logs its deletion, which the next SetUp
        // clears.
        root.deletechildren();
        journal.clear();
    }
    CLOGTASK root{"root"};
};

TEST_F(TASKTEST, ChildTicksAndOnlyTheDeepestSteps)
{
    auto *child = root.attachchild(std::make_unique<CLOGTASK>("child", &root), CHILD_ASK);
    EXPECT_EQ(child->parent, &root);
    root.tick();
    // Root has a child and so does not step, but its pretick, animate and posttick still run
    // around the child's tick.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "root.animate", "child.pretick", "child.animate",
                                                 "child.step", "child.posttick", "root.posttick"}));
}

TEST_F(TASKTEST, FinishedChildIsReapedInTheSameStep)
{
    auto child = std::make_unique<CLOGTASK>("child", &root);
    child->actions.push_back([](CLOGTASK &t) {
        t.finish(42);
        return 1;
    });
    root.attachchild(std::move(child), CHILD_BATTLE);
    // Set by hand so that the last check can see the reaping clear it.
    keystate[KEY_FIRSTPRESS] = 1;
    root.tick();
    // The finished child gets no posttick. With it gone root is the deepest task, so root steps
    // within the same tick.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "root.animate", "child.pretick", "child.animate",
                                                 "child.step", "root.childended(7,42)", "child.delete", "root.step",
                                                 "root.posttick"}));
    EXPECT_EQ(root.child, nullptr);
    EXPECT_EQ(root.childkind, 0);
    // The result is copied into the parent and outlives the child, while childkind goes back to 0.
    EXPECT_EQ(root.childresult, 42);
    // The key that closed the child does not act again in this step.
    EXPECT_FALSE(keystate.firstpress());
}

TEST_F(TASKTEST, StepThatAttachesAndReturnsZeroTicksTheChildAtOnce)
{
    root.actions.push_back([](CLOGTASK &t) {
        auto c = std::make_unique<CLOGTASK>("child", &t);
        c->actions.push_back([](CLOGTASK &me) {
            me.finish(3);
            return 1;
        });
        t.attachchild(std::move(c), CHILD_DIALOG);
        // Returning 0 repeats the round: the child ticks, finishes with 3 and is reaped. Root then
        // steps a second time, finds no action left and returns 1, which leads to posttick.
        return 0;
    });
    root.tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "root.animate", "root.step", "child.pretick",
                                                 "child.animate", "child.step", "root.childended(10,3)",
                                                 "child.delete", "root.step", "root.posttick"}));
    EXPECT_EQ(root.childresult, 3);
}

TEST_F(TASKTEST, CoveringChildStopsItsParentsAnimatingAndDrawing)
{
    auto *field = root.attachchild(std::make_unique<CLOGTASK>("field", &root), CHILD_FIELD);
    field->coverparents = 1;
    field->attachchild(std::make_unique<CLOGTASK>("dialog", field), CHILD_ASK);
    EXPECT_FALSE(root.mayanimate());
    EXPECT_TRUE(field->mayanimate());
    root.tick();
    // Covering stops only root's animate; its pretick and posttick still run. The dialog does not
    // cover, so the field beneath it goes on animating and drawing.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "field.pretick", "field.animate", "dialog.pretick",
                                                 "dialog.animate", "dialog.step", "dialog.posttick", "field.posttick",
                                                 "root.posttick"}));
    journal.clear();
    root.drawtree();
    EXPECT_EQ(journal, (std::vector<std::string>{"field.draw", "dialog.draw"}));
}

// A task that covers its parents stops every task above it, however deep it lies: here a
// battle under a menu that does not cover the field.
TEST_F(TASKTEST, ACoveringGrandchildStopsEveryTaskAboveIt)
{
    auto *menu = root.attachchild(std::make_unique<CLOGTASK>("menu", &root), CHILD_ASK);
    auto *battle = menu->attachchild(std::make_unique<CLOGTASK>("battle", menu), CHILD_BATTLE);
    battle->coverparents = 1;
    EXPECT_FALSE(root.mayanimate());
    EXPECT_FALSE(menu->mayanimate());
    EXPECT_TRUE(battle->mayanimate());
    root.tick();
    // Pretick and posttick still run for all three tasks; only the two above the battle lose
    // animate.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "menu.pretick", "battle.pretick", "battle.animate",
                                                 "battle.step", "battle.posttick", "menu.posttick", "root.posttick"}));
    journal.clear();
    root.drawtree();
    EXPECT_EQ(journal, (std::vector<std::string>{"battle.draw"}));
}

TEST_F(TASKTEST, DrawTreeDrawsParentThenChild)
{
    root.attachchild(std::make_unique<CLOGTASK>("child", &root), CHILD_ASK);
    root.drawtree();
    // The parent is drawn first, so the child's drawing lands on top of it.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.draw", "child.draw"}));
}

TEST_F(TASKTEST, DoneTaskReturnsAtOnceWithoutPosttick)
{
    root.finish();
    root.tick();
    // The done state is looked at only after pretick and animate, so those two still run while
    // step and posttick do not.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "root.animate"}));
}

TEST_F(TASKTEST, DeleteChildrenGoesDeepestFirst)
{
    auto *a = root.attachchild(std::make_unique<CLOGTASK>("a", &root), CHILD_FIELD);
    a->attachchild(std::make_unique<CLOGTASK>("b", a), CHILD_ASK);
    root.deletechildren();
    // Here b goes before its owner a, so a has no live child left when its destructor runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.delete", "a.delete"}));
    EXPECT_EQ(root.child, nullptr);
}

TEST_F(TASKTEST, DeletingATaskWithALiveChildIsReportedAndTakesItsChainAlong)
{
    REPORTCAPTURE reports;
    auto parent = std::make_unique<CLOGTASK>("parent");
    auto *child = parent->attachchild(std::make_unique<CLOGTASK>("child", parent.get()), CHILD_FIELD);
    child->attachchild(std::make_unique<CLOGTASK>("grandchild", child), CHILD_ASK);
    // Deletes the parent without calling deletechildren first, which is the case that gets
    // reported.
    parent.reset();
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "childが残存してました。");
    EXPECT_EQ(reports.reports[0].caption, "本体の不具合");
    // The parent owns its child, so nothing is left behind: the chain goes deepest first.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.delete", "grandchild.delete", "child.delete"}));
}

TEST_F(TASKTEST, ChildendedThatOpensTheNextScreenKeepsItAndReapsTheOldOne)
{
    auto first = std::make_unique<CLOGTASK>("first", &root);
    first->actions.push_back([](CLOGTASK &t) {
        t.finish(5);
        return 1;
    });
    root.attachchild(std::move(first), CHILD_OPENING);
    root.onended = [](CLOGTASK &t) {
        // The finished child can still be read while the next one takes its place.
        EXPECT_EQ(t.child->result, 5);
        // From here on t.child is the new task, so the old result has to be read before this call.
        // The old task stays alive until childended returns.
        t.attachchild(std::make_unique<CLOGTASK>("second", &t), CHILD_TITLE);
    };
    root.tick();
    ASSERT_NE(root.child, nullptr);
    EXPECT_EQ(static_cast<CLOGTASK *>(root.child.get())->name, "second");
    // Reaping leaves child and childkind alone when childended has attached a successor; otherwise
    // the new screen would be lost. The result kept in root is still that of the first child.
    EXPECT_EQ(root.childkind, CHILD_TITLE);
    EXPECT_EQ(root.childresult, 5);
    // Root does not step, because it has a child again: the second task gets its full tick in the
    // same pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "root.animate", "first.pretick", "first.animate",
                                                 "first.step", "root.childended(4,5)", "first.delete",
                                                 "second.pretick", "second.animate", "second.step",
                                                 "second.posttick", "root.posttick"}));
}

TEST_F(TASKTEST, FinishSetsTheResultAndEndsTheTask)
{
    CLOGTASK t("t");
    EXPECT_FALSE(t.isdone());
    t.finish();
    EXPECT_TRUE(t.isdone());
    // A plain finish gives -1, which is also the result of a new task, so only isdone tells the
    // two apart.
    EXPECT_EQ(t.result, -1);
    CLOGTASK u("u");
    u.finish(7);
    EXPECT_TRUE(u.isdone());
    EXPECT_EQ(u.result, 7);
}

TEST_F(TASKTEST, NewTaskHasItsDefaults)
{
    CLOGTASK t("t");
    EXPECT_EQ(t.child, nullptr);
    EXPECT_EQ(t.parent, nullptr);
    EXPECT_EQ(t.childkind, 0);
    EXPECT_FALSE(t.isdone());
    EXPECT_EQ(t.result, -1);
    EXPECT_EQ(t.childresult, -1);
    EXPECT_EQ(t.fadestate, FADE_NONE);
    EXPECT_EQ(t.scrpictures.count(), 0);
    EXPECT_EQ(t.winstyle.head.colours[0], -2);
    EXPECT_EQ(t.winstyle.head.frame, -2);
}

TEST_F(TASKTEST, ChildCopiesItsCreatorsStyleOnce)
{
    root.winstyle.head.colours[0] = 0x123456;
    root.winstyle.head.background = 7;
    CLOGTASK child("child", &root);
    EXPECT_EQ(child.winstyle.head, root.winstyle.head);
    // The style was copied by value when the child was built, so a later change to the creator
    // does not reach it.
    root.winstyle.head.colours[0] = 0x654321;
    EXPECT_EQ(child.winstyle.head.colours[0], 0x123456);
}

TEST(WINSTYLE, GreyBlendOfWhiteOverBlack)
{
    SWINSTYLE s;
    s.head.colours[5] = 0x000000;
    // As int8_t this is stored as -128, yet it counts as 128, about half: each channel goes from
    // 0xFF to 0x7F over black. An alpha of 0 leaves the colour as it was.
    s.head.greyalpha = static_cast<int8_t>(128);
    EXPECT_EQ(s.blendcolour(0xFFFFFF), 0x7F7F7Fu);
    s.head.greyalpha = 0;
    EXPECT_EQ(s.blendcolour(0x102030), 0x102030u);
}

// Only the task without a child moves its style's animations, by 8 time units a step: the three
// cursors in the cursor pictures, the window frame in the frame pictures.
TEST_F(TASKTEST, OnlyTheDeepestTaskStepsItsStylesCursorsAndFrame)
{
    REPORTCAPTURE reports; // the pictures have no image files here
    // A cursor picture of two frames of 8 units (one frame a step) and a frame picture of three
    // frames of 4 (two frames a step).
    auto frames = [](int n, int16_t duration) {
        SPICTURE p;
        p.directions = 1;
        p.framesperdir = int16_t(n);
        for (int i = 0; i < n; ++i) {
            SPICTUREFRAME f;
            f.width = f.height = 8;
            f.duration = duration;
            p.frames.push_back(f);
        }
        return p;
    };
    piccategories[PIC_CURSOR].setpictures({frames(2, 8)});
    piccategories[PIC_FRAME].setpictures({frames(3, 4)});
    auto *child = root.attachchild(std::make_unique<CLOGTASK>("child", &root), CHILD_ASK);
    // Both tasks get the same cursors and frame, starting at 0, so a difference after the tick can
    // only come from which task was stepped.
    for (CESSENCE *t : {static_cast<CESSENCE *>(&root), static_cast<CESSENCE *>(child)}) {
        for (auto &c : t->winstyle.head.cursors)
            c = 0;
        t->winstyle.head.frame = 0;
        t->winstyle.loadcursors();
        t->winstyle.loadskin();
    }
    root.tick();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(root.winstyle.cursors[i].baseframe, 0) << "cursor " << i;
        // One step of 8 units uses up one cursor frame of 8, giving frame 1. The window frame's
        // pictures last 4 units, so the same step passes two of them, giving frame 2.
        EXPECT_EQ(child->winstyle.cursors[i].baseframe, 1) << "cursor " << i;
    }
    EXPECT_EQ(root.winstyle.skin.frame.baseframe, 0);
    EXPECT_EQ(child->winstyle.skin.frame.baseframe, 2);
    // The categories are global, so the made-up pictures are removed before other tests run.
    piccategories.clear();
}

} // namespace
