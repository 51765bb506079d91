// The sort order dialog: sorting the bag, the auto-sort switch and flag word 3.
#include "dialogfixture.h"

#include "core/data/gamestate.h"
#include "core/data/tables.h"
#include "runtime/dialogs/sortdialog.h"

namespace {

class SORTDIALOG : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        gamestate.flags.clear();
        SDTPINFO items;
        items.names.add("Items");
        *static_cast<SDTPINFO *>(gamedb.datatypes.atgrow(7)) = items;
        SNMICEX sortname;
        sortname.names.add("Sort");
        *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(23)) = sortname;
        owner = new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0);
        adopt(root, owner, 9);
        bag = SITEMBAG{{5, 1}, {2, 3}, {9, 1}};
    }
    void TearDown() override
    {
        gamestate.flags.clear();
        DIALOGTEST::TearDown();
    }
    CSORTDIALOG *open()
    {
        auto *d = new CSORTDIALOG(owner, &bag);
        adopt(*owner, d, 13);
        return d;
    }
    void choose(int cell)
    {
        for (int i = 0; i < cell; i++)
            tickwith(KEY_DOWN);
        tickwith(KEY_DECIDE);
    }
    std::vector<int32_t> flags() const { return gamestate.flags.values(); }

    CSLCDLGBASE *owner = nullptr;
    SITEMBAG bag;
};

TEST_F(SORTDIALOG, NineOrdersAndTheSwitchState)
{
    CSORTDIALOG *d = open();
    ASSERT_EQ(d->cells.count(), 9);
    const char *labels[] = {"リスト順↑", "リスト順↓", "名前順↑", "名前順↓", "値段順↑",
                            "値段順↓", "装備箇所順↑", "装備箇所順↓", "常時自動整理ON/OFF"};
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(d->cells.at(i)->getname(), SSTR(labels[i])) << i;
        EXPECT_EQ(d->cells.at(i)->id, i) << i;
    }
    EXPECT_EQ(d->help, SSTR("［Items：Sort］\n常時自動整理：入"));
    EXPECT_EQ(d->margin, 0);
    EXPECT_EQ(d->rect.left, 120);
    EXPECT_EQ(d->rect.top, 120);
}

// The help names the item records and the sort by their display names, icons included.
TEST_F(SORTDIALOG, TheHelpShowsTheIconsOfItsNames)
{
    gamedb.datatypes.atgrow(7)->icon = 4;
    static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(23))->icon = 5;
    EXPECT_EQ(open()->help, SSTR("［%o[4]Items：%o[5]Sort］\n常時自動整理：入"));
}

// The item dialog's window style, the default line gap and opening steps, columns at least 2
// cells wide, help wrapped at 64, cancel allowed, the cursor on the first order.
TEST_F(SORTDIALOG, LimitsStyleAndCursor)
{
    owner->winstyle.head.colours[0] = 0x123456;
    gamedb.base.margins[1] = 3;
    gamedb.base.margin5 = 2;
    CSORTDIALOG *d = open();
    EXPECT_EQ(d->winstyle.head.colours[0], 0x123456);
    EXPECT_EQ(d->linegap, 3);
    EXPECT_EQ(d->frames, 2);
    EXPECT_EQ(d->mincolwidth, 2);
    EXPECT_EQ(d->helpwrap, 64);
    EXPECT_EQ(d->cancelallowed, 1);
    EXPECT_EQ(d->cursorindex(), 0);
}

TEST_F(SORTDIALOG, ListOrdersOnAShortVector)
{
    gamestate.flags = SLONGVECTOR{1, 2};
    open();
    choose(1); // list order, descending: stored
    EXPECT_EQ(bag[0].key, 9);
    EXPECT_EQ(bag[1].key, 5);
    EXPECT_EQ(bag[2].key, 2);
    EXPECT_EQ(flags(), (std::vector<int32_t>{1, 2, 0, 1}));
    tick();
    EXPECT_EQ(owner->child.get(), nullptr);
    gamestate.flags = SLONGVECTOR{1, 2};
    open();
    choose(0); // ascending: order 0 is not stored in a short vector
    EXPECT_EQ(bag[0].key, 2);
    EXPECT_EQ(flags(), (std::vector<int32_t>{1, 2}));
    tick();
    EXPECT_EQ(owner->child.get(), nullptr);
    EXPECT_EQ(owner->childresult, 0);
}

TEST_F(SORTDIALOG, NameOrderGrowsTheVectorToFourWords)
{
    gamestate.flags = SLONGVECTOR{1, 2};
    open();
    choose(2);
    EXPECT_EQ(flags(), (std::vector<int32_t>{1, 2, 0, 2}));
}

// Auto-sort is on unless flag word 3 exists and is negative.
TEST_F(SORTDIALOG, SwitchStateByFlagWordThree)
{
    struct ROW {
        std::vector<int32_t> flags;
        const char *state;
    } rows[] = {
        {{}, "入"}, {{0, 0, 0}, "入"}, {{0, 0, 0, 0}, "入"}, {{0, 0, 0, 6}, "入"},
        {{0, 0, 0, -1}, "切"}, {{0, 0, 0, -100}, "切"}, {{0, 0, 0, -1, 5}, "切"},
    };
    for (const ROW &r : rows) {
        gamestate.flags.clear();
        for (size_t i = 0; i < r.flags.size(); i++)
            gamestate.flags.set(int(i), r.flags[i]);
        owner->deletechildren();
        CSORTDIALOG *d = open();
        EXPECT_EQ(d->help, SSTR("［Items：Sort］\n常時自動整理：") + r.state) << r.flags.size();
    }
}

TEST_F(SORTDIALOG, OffStoresNothing)
{
    gamestate.flags = SLONGVECTOR{0, 0, 0, -1};
    open();
    choose(3);
    EXPECT_EQ(flags(), (std::vector<int32_t>{0, 0, 0, -1}));
}

TEST_F(SORTDIALOG, SwitchTogglesAndStaysOpen)
{
    CSORTDIALOG *d = open();
    choose(8);
    EXPECT_EQ(d->closeflag, 0);
    EXPECT_EQ(flags(), (std::vector<int32_t>{0, 0, 0, -1}));
    EXPECT_EQ(d->help, SSTR("［Items：Sort］\n常時自動整理：切"));
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    tickwith(KEY_DECIDE);
    EXPECT_TRUE(flags().empty()); // four words trimmed of their zeros
    EXPECT_EQ(d->help, SSTR("［Items：Sort］\n常時自動整理：入"));
}

TEST_F(SORTDIALOG, StoringKeepsLongerVectors)
{
    gamestate.flags = SLONGVECTOR{0, 0, 0, -1, 0, 7};
    storesortflag(0);
    EXPECT_EQ(flags(), (std::vector<int32_t>{0, 0, 0, 0, 0, 7}));
    gamestate.flags = SLONGVECTOR{4};
    storesortflag(0);
    EXPECT_EQ(flags(), std::vector<int32_t>{4});
    storesortflag(-1);
    EXPECT_EQ(flags(), (std::vector<int32_t>{4, 0, 0, -1}));
    EXPECT_FALSE(autosorton());
    // Storing 0 trims trailing zeros only from a vector of exactly four words.
    gamestate.flags = SLONGVECTOR{1, 2, 3, 5, 0, 0};
    storesortflag(0);
    EXPECT_EQ(flags(), (std::vector<int32_t>{1, 2, 3, 0, 0, 0}));
    gamestate.flags = SLONGVECTOR{0, 0, 0, -1, 0};
    storesortflag(0);
    EXPECT_EQ(flags(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    gamestate.flags = SLONGVECTOR{1, 0, 0, 6};
    storesortflag(0);
    EXPECT_EQ(flags(), std::vector<int32_t>{1});
}

// Flag word 3 at 0 in a vector that holds it (a later word set) keeps auto-sort on, and choosing
// an order stores it there.
TEST_F(SORTDIALOG, WordThreeAtZeroKeepsAutoSortOn)
{
    for (const SLONGVECTOR &start : {SLONGVECTOR{0, 0, 0, 0, 5}, SLONGVECTOR{1, 2, 3, 0, 0, 1}}) {
        gamestate.flags = start;
        ASSERT_GT(gamestate.flags.count(), 4);
        ASSERT_EQ(gamestate.flags.get(3), 0);
        EXPECT_TRUE(autosorton());
        owner->deletechildren();
        CSORTDIALOG *d = open();
        EXPECT_EQ(d->help, SSTR("［Items：Sort］\n常時自動整理：入"));
        choose(2);
        EXPECT_EQ(gamestate.flags.get(3), 2);
    }
}

} // namespace
