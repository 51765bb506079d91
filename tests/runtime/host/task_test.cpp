#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/report.h"
#include "runtime/host/keys.h"
#include "runtime/host/task.h"

namespace {

std::vector<std::string> journal;

// A task that writes what happens to it into the journal under its name and runs a script for
// its steps: each call of step takes the next action (or just ends the turn).
class CLOGTASK : public CESSENCE {
public:
    explicit CLOGTASK(std::string n, const CESSENCE *creator = nullptr) : CESSENCE(creator), name(std::move(n)) {}
    ~CLOGTASK() override { journal.push_back(name + ".delete"); }
    int step() override
    {
        journal.push_back(name + ".step");
        if (steps < static_cast<int>(actions.size()))
            return actions[steps++](*this);
        return 1;
    }
    void pretick() override { journal.push_back(name + ".pretick"); }
    void animate() override { journal.push_back(name + ".animate"); }
    void posttick() override { journal.push_back(name + ".posttick"); }
    void childended() override
    {
        journal.push_back(name + ".childended(" + std::to_string(childkind) + "," + std::to_string(child->result) + ")");
        seenfirstpress = keystate.firstpress();
    }
    void draw() override { journal.push_back(name + ".draw"); }

    std::string name;
    std::vector<std::function<int(CLOGTASK &)>> actions;
    int steps = 0;
    bool seenfirstpress = false;
};

class TASKTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal.clear();
        keystate.clear();
    }
    void TearDown() override
    {
        root.deletechildren();
        journal.clear();
    }
    CLOGTASK root{"root"};
};

TEST_F(TASKTEST, ChildTicksAndOnlyTheDeepestSteps)
{
    auto *child = new CLOGTASK("child", &root);
    root.attachchild(child, 9);
    EXPECT_EQ(child->parent, &root);
    root.tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "root.animate", "child.pretick", "child.animate",
                                                 "child.step", "child.posttick", "root.posttick"}));
}

TEST_F(TASKTEST, FinishedChildIsReapedInTheSameStep)
{
    auto *child = new CLOGTASK("child", &root);
    child->actions.push_back([](CLOGTASK &t) {
        t.result = 42;
        t.done = 1;
        return 1;
    });
    root.attachchild(child, 7);
    keystate[KEY_FIRSTPRESS] = 1;
    root.tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "root.animate", "child.pretick", "child.animate",
                                                 "child.step", "root.childended(7,42)", "child.delete", "root.step",
                                                 "root.posttick"}));
    EXPECT_EQ(root.child, nullptr);
    EXPECT_EQ(root.childkind, 0);
    EXPECT_EQ(root.childresult, 42);
    // The key that closed the child does not act again in this step.
    EXPECT_FALSE(keystate.firstpress());
}

TEST_F(TASKTEST, StepThatAttachesAndReturnsZeroTicksTheChildAtOnce)
{
    root.actions.push_back([](CLOGTASK &t) {
        auto *c = new CLOGTASK("child", &t);
        c->actions.push_back([](CLOGTASK &me) {
            me.result = 3;
            me.done = 1;
            return 1;
        });
        t.attachchild(c, 10);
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
    auto *field = new CLOGTASK("field", &root);
    field->coverparents = 1;
    root.attachchild(field, 1);
    auto *dialog = new CLOGTASK("dialog", field);
    field->attachchild(dialog, 9);
    EXPECT_FALSE(root.mayanimate());
    EXPECT_TRUE(field->mayanimate());
    root.tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "field.pretick", "field.animate", "dialog.pretick",
                                                 "dialog.animate", "dialog.step", "dialog.posttick", "field.posttick",
                                                 "root.posttick"}));
    journal.clear();
    root.drawtree(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"field.draw", "dialog.draw"}));
}

TEST_F(TASKTEST, DrawTreeDrawsParentThenChild)
{
    root.attachchild(new CLOGTASK("child", &root), 9);
    root.drawtree(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"root.draw", "child.draw"}));
}

TEST_F(TASKTEST, DoneTaskReturnsAtOnceWithoutPosttick)
{
    root.done = 1;
    root.tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"root.pretick", "root.animate"}));
}

TEST_F(TASKTEST, DeleteChildrenGoesDeepestFirst)
{
    auto *a = new CLOGTASK("a", &root);
    root.attachchild(a, 1);
    a->attachchild(new CLOGTASK("b", a), 9);
    root.deletechildren();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.delete", "a.delete"}));
    EXPECT_EQ(root.child, nullptr);
}

TEST_F(TASKTEST, DeletingATaskWithALiveChildIsReported)
{
    REPORTCAPTURE reports;
    auto *parent = new CLOGTASK("parent");
    auto *child = new CLOGTASK("child", parent);
    parent->attachchild(child, 1);
    delete parent;
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "childが残存してました。");
    EXPECT_EQ(reports.reports[0].caption, "本体の不具合");
    // The child is left alone: it is still there to be freed.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.delete"}));
    delete child;
}

TEST_F(TASKTEST, NewTaskHasItsDefaults)
{
    CLOGTASK t("t");
    EXPECT_EQ(t.child, nullptr);
    EXPECT_EQ(t.parent, nullptr);
    EXPECT_EQ(t.childkind, 0);
    EXPECT_EQ(t.done, 0);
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
    root.winstyle.head.colours[0] = 0x654321;
    EXPECT_EQ(child.winstyle.head.colours[0], 0x123456);
}

TEST(WINSTYLE, GreyBlendOfWhiteOverBlack)
{
    SWINSTYLE s;
    s.head.colours[5] = 0x000000;
    s.head.greyalpha = static_cast<int8_t>(128);
    EXPECT_EQ(s.blendcolour(0xFFFFFF), 0x7F7F7Fu);
    s.head.greyalpha = 0;
    EXPECT_EQ(s.blendcolour(0x102030), 0x102030u);
}

} // namespace
