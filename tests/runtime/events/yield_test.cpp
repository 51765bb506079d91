// An event that opens a dialog as its owner's child yields, is held while the dialog runs, and
// resumes with the dialog's result without opening a second one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evfixture.h"
#include "runtime/host/keys.h"
#include "runtime/script/expreval.h"

namespace {

// A task that runs its events in its step and takes the results of dialogs.
class CEVOWNER : public CFLBTBASE {
public:
    int step() override
    {
        runevents(nullptr, nullptr);
        return 1;
    }
    void childended() override
    {
        if (childkind == 7 || childkind == 9 || childkind == 10)
            resultpending = 1;
    }
    void draw() override {}
};

int opened = 0;
int16_t answer = 0;
int16_t openedmaxlength = 0;
std::vector<int16_t> openedpages;
uint8_t openedpage = 0, openedcancel = 0;

// A text entry that finishes on its second step.
class CFAKEENTRY : public CESSENCE {
public:
    explicit CFAKEENTRY(const CESSENCE *creator) : CESSENCE(creator) {}
    int step() override
    {
        if (++steps >= 2) {
            *gamestate.firststr() = "typed";
            finish(answer);
        }
        return 1;
    }
    void draw() override {}
    int steps = 0;
};

class YIELDTEST : public EVENTTEST {
protected:
    void SetUp() override
    {
        EVENTTEST::SetUp();
        installeventinterpreter();
        keystate.clear();
        opened = 0;
        evworld.textinputdialog = [](CESSENCE *owner, const char *, const char *, const SINDEXARRAY &pages,
                                     uint8_t page, int16_t maxlength, uint8_t cancel) -> std::unique_ptr<CESSENCE> {
            opened++;
            openedpages = pages.ids();
            openedpage = page;
            openedmaxlength = maxlength;
            openedcancel = cancel;
            return std::make_unique<CFAKEENTRY>(owner);
        };
    }
    void TearDown() override
    {
        owner.deletechildren();
        hostdeleteevents(owner.evchain);
        EVENTTEST::TearDown();
    }
    CEVOWNER owner;
};

} // namespace

TEST_F(YIELDTEST, TextEntryOpensOnceAndResumesWithItsResult)
{
    answer = 0;
    int e = common("evtext(s1, input, (title=Name?)); if(nowres); evflag(w2, =, 1); endif; evflag(w3, =, 1);");
    startevent(&owner.evchain, SEVSCENE{&owner}, SEVREF(0, int16_t(e)), -1, -1, nullptr);
    owner.tick();
    EXPECT_EQ(opened, 1);
    ASSERT_NE(owner.child, nullptr);
    EXPECT_EQ(owner.childkind, 10);
    EXPECT_EQ(flag(3), 0);
    owner.tick(); // the entry runs; the event is held
    EXPECT_EQ(flag(3), 0);
    owner.tick(); // the entry ends, the event takes its result and goes on
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(owner.child, nullptr);
    EXPECT_EQ(owner.resultpending, 0);
    EXPECT_EQ(gamestate.strings.getat(1), "typed");
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(3), 1);
    EXPECT_EQ(owner.evchain, nullptr);
}

// The longest text the entry takes, as the code gives it: a negative length means 24.
TEST_F(YIELDTEST, TextEntryMaximumLength)
{
    SBUFFER code = ev("evtext(s1, input, (maxlen=12345));");
    uint32_t at = 0;
    while (at + 1 < code.len() && !(code.data()[at] == 0x39 && code.data()[at + 1] == 0x30))
        at++;
    ASSERT_LT(at + 1, code.len());
    const struct {
        int16_t written, given;
    } rows[] = {{-1, 24}, {-2, 24}, {-32768, 24}, {0, 0}, {1, 1}, {23, 23}, {24, 24}, {25, 25}};
    for (const auto &r : rows) {
        SBUFFER patched = code;
        patched.data()[at] = uint8_t(uint16_t(r.written));
        patched.data()[at + 1] = uint8_t(uint16_t(r.written) >> 8);
        int e = gamedb.commonevents.add(patched);
        opened = 0;
        openedmaxlength = -99;
        startevent(&owner.evchain, SEVSCENE{&owner}, SEVREF(0, int16_t(e)), -1, -1, nullptr);
        owner.tick();
        EXPECT_EQ(opened, 1) << r.written;
        EXPECT_EQ(openedmaxlength, r.given) << r.written;
        owner.deletechildren();
        hostdeleteevents(owner.evchain);
    }
}

// The entry gets the character pages, the first page, the longest text and whether it may be
// cancelled as the code lists them, for no page, one and several.
TEST_F(YIELDTEST, TextEntryTakesItsPagesAndTheOptionsBehindThem)
{
    const struct {
        const char *pages;
        std::vector<int16_t> ids;
    } rows[] = {{"", {}}, {"pageset=(3), ", {3}}, {"pageset=(1,2), ", {1, 2}}, {"pageset=(4,5,6), ", {4, 5, 6}}};
    for (const auto &r : rows) {
        int e = common((std::string("evtext(s1, input, (title=Name?, ") + r.pages +
                        "initpage=1, maxlen=8, cable=0));")
                           .c_str());
        opened = 0;
        startevent(&owner.evchain, SEVSCENE{&owner}, SEVREF(0, int16_t(e)), -1, -1, nullptr);
        owner.tick();
        EXPECT_EQ(opened, 1) << r.pages;
        EXPECT_EQ(openedpages, r.ids) << r.pages;
        EXPECT_EQ(openedpage, 1) << r.pages;
        EXPECT_EQ(openedmaxlength, 8) << r.pages;
        EXPECT_EQ(openedcancel, 0) << r.pages;
        owner.deletechildren();
        hostdeleteevents(owner.evchain);
        owner.evchain = nullptr;
    }
}

TEST_F(YIELDTEST, CancelledEntryJudgesFalseAndKeepsTheString)
{
    answer = -1;
    gamestate.strings.atgrow(1)->operator=("old");
    int e = common("evtext(s1, input, ()); if(nowres); evflag(w2, =, 1); endif; evflag(w3, =, 1);");
    startevent(&owner.evchain, SEVSCENE{&owner}, SEVREF(0, int16_t(e)), -1, -1, nullptr);
    for (int i = 0; i < 4; i++)
        owner.tick();
    EXPECT_EQ(gamestate.strings.getat(1), "old");
    EXPECT_EQ(flag(2), 0);
    EXPECT_EQ(flag(3), 1);
}

TEST_F(YIELDTEST, WithoutOwnerTheEntryIsSkipped)
{
    common("evtext(s1, input, ()); evflag(w3, =, 1); true;");
    SBUFFER b;
    b.adddata(36, 2); // event node: common event 0, no arguments
    b.adddata(0, 2);
    b.adddata(0, 2);
    b.adddata(0, 2);
    EXPECT_EQ(evalexpr(b, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(flag(3), 1);
}
