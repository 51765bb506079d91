// The item dialog's lists that run past a page, on a game with sixteen blades for the weapon slot
// and a shop selling them: a decide on a position where no cell stands, in every kind of list,
// and the columns of a full-form list as its detail panel comes and goes.
#include "runtime/dialogs/itemdialog.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/datatypes.h"
#include "core/data/memberlist.h"
#include "shopfixture.h"

namespace {

constexpr int BLADES = 16;
// The demo's five items and the shop fixture's four come first.
constexpr int16_t BLADE0 = 9, ITEM_SWORD = 2;
// The demo's item shop and the fixture's two shops come first.
constexpr int16_t ARMOURY = 3;

std::string bladetext()
{
    std::string s;
    for (int i = 0; i < BLADES; i++)
        s += "blade" + std::to_string(i) + ",刀" + std::to_string(i) +
             ",,,no_use,((weapon),(fighter),,,,,,,,,,((0,0,1,0,0,0),,,,),,,,,,),1,0,50,,試し刀\n";
    return s;
}

std::string armourytext()
{
    std::string s = "armoury,武器屋";
    for (int i = 0; i < BLADES; i++)
        s += ",(blade" + std::to_string(i) + ",gdr=100)";
    return s + "\n";
}

using PAIRS = std::vector<std::pair<int16_t, int16_t>>;

PAIRS pairsof(const SITEMBAG &bag)
{
    PAIRS v;
    for (const SSRCSHORT &p : bag.slots())
        v.emplace_back(p.key, p.value);
    return v;
}

// A fighter named Yu with a sword in its weapon slot, which it may change.
class ITEMPAGES : public SHOPTEST {
protected:
    void SetUp() override
    {
        game.folder.write("t_info/item.txt", shopitemtext() + bladetext());
        game.folder.write("t_info/shop.txt", shoptext() + armourytext());
        SHOPTEST::SetUp();
        ASSERT_EQ(gamedb.items.count(), BLADE0 + BLADES);
        owner = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), 9);
        members.resize(1);
        m = members.at(0);
        m->names.add("Yu");
        m->equipment.add(SSRCIND{0, ITEM_SWORD});
        m->jobs.add(SSRCIND{0, 0});
        m->current.eqtflags.setvalue(0, 1 | 4);
    }
    void TearDown() override
    {
        root.deletechildren();
        members.clear();
        SHOPTEST::TearDown();
    }
    void allblades(SITEMBAG &bag)
    {
        for (int i = 0; i < BLADES; i++)
            bag.SSRCSHORTARRAY::addpair({int16_t(BLADE0 + i), 1}, 9999, 0, true);
    }
    PAIRS equipment() const
    {
        PAIRS v;
        for (int i = 0; i < m->equipment.count(); i++)
            v.emplace_back(m->equipment[i].key, m->equipment[i].value);
        return v;
    }

    CSLCDLGBASE *owner = nullptr;
    CMEMBER *m = nullptr;
};

// Every item dialog decides on disabled cells; at a position without a cell that is a choice of
// -1, which no mode takes for a record: the list closes with -1, as a select box without an
// event does, and changes nothing (the slot choices keep the sword: emptying the slot is the
// command cell's).
TEST_F(ITEMPAGES, ADecideWhereNoCellStandsClosesWithMinusOne)
{
    struct CASE {
        const char *name;
        std::function<CITEMDIALOG *()> open;
    };
    const CASE cases[] = {
        {"use", [&] { return owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_USE, 0), CHILD_DIALOG); }},
        {"slot choices",
         [&] {
             return owner->attachchild(makememberslots(owner, nullptr, nullptr, m, nullptr, DATATYPE_EQTYPE, 0),
                                       CHILD_SUBDIALOG);
         }},
        {"arrange",
         [&] { return owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_ARRANGE, 0), CHILD_DIALOG); }},
        {"shop", [&] { return owner->attachchild(makeshopdialog(owner, nullptr, nullptr, ARMOURY, 0), CHILD_DIALOG); }},
        {"battle items",
         [&] { return owner->attachchild(makebattleitemlist(owner, m, 16), CHILD_SUBDIALOG); }},
        {"withdraw",
         [&] { return owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_WITHDRAW, 0), CHILD_DIALOG); }},
        {"storage",
         [&] { return owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_STORAGE, 0), CHILD_DIALOG); }},
    };
    toggleswitch(SWITCH_BATTLEALL); // the battle list shows the blades too
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        gamestate.items.clear();
        party().bag.clear();
        allblades(party().bag);
        allblades(gamestate.items);
        gamestate.items.SSRCSHORTARRAY::addpair({ITEM_GEM, 1}, 9999, 0, true); // a second page
        CITEMDIALOG *d = c.open();
        ASSERT_NE(d, nullptr);
        ASSERT_GE(d->cells.count(), BLADES);
        // The last row of the last page is empty.
        const int last = d->rows * d->columns - 1;
        ASSERT_GT(d->columns, 1);
        ASSERT_EQ(d->cells.at(last), nullptr);
        const PAIRS bag = pairsof(party().bag), storage = pairsof(gamestate.items), worn = equipment();
        putcursor(*d, last);
        soundqueue.clear();
        tickwith(KEY_DECIDE);
        EXPECT_EQ(d->closeflag, 1);
        EXPECT_EQ(d->result, -1);
        EXPECT_EQ(d->child.get(), nullptr);
        EXPECT_EQ(d->marked.count(), 0);
        EXPECT_EQ(pairsof(party().bag), bag);
        EXPECT_EQ(pairsof(gamestate.items), storage);
        EXPECT_EQ(equipment(), worn);
        EXPECT_EQ(money(), 1000);
        tick();
        EXPECT_EQ(owner->child.get(), nullptr);
    }
    // With a cell event the event reads the -1 and the slot choices stay open, the sword worn.
    SFAKEEVENTS events;
    events.install();
    CITEMDIALOG *d =
        owner->attachchild(makememberslots(owner, nullptr, nullptr, m, nullptr, DATATYPE_EQTYPE, 0), CHILD_SUBDIALOG);
    d->cellevent = SEVREF(0, 1);
    putcursor(*d, d->rows * d->columns - 1);
    ASSERT_EQ(d->cells.at(d->cursorindex()), nullptr);
    tickwith(KEY_DECIDE);
    ASSERT_EQ(events.starts.size(), 1u);
    EXPECT_TRUE(events.starts[0].useselected);
    EXPECT_EQ(events.starts[0].selected, -1);
    EXPECT_EQ(d->closeflag, 0);
    EXPECT_EQ(equipment(), (PAIRS{{0, ITEM_SWORD}}));
}

// The full form's minimum rows and columns: 0 or less stand for the maximum, a positive one stays.
TEST_F(ITEMPAGES, AFullFormsMinimumsOfZeroOrLessAreTheMaximums)
{
    const struct {
        int16_t given, expected;
    } rows[] = {{-1, 6}, {0, 6}, {1, 1}, {3, 3}, {6, 6}};
    for (const auto &c : rows) {
        SSELECTOPTS o = itemdialogopts();
        o.maxrows = 6;
        o.maxcolumns = 6;
        o.minrows = c.given;
        o.mincolumns = c.given;
        const SSELECTOPTS f = fullformlimits(o);
        EXPECT_EQ(f.minrows, c.expected) << c.given;
        EXPECT_EQ(f.mincolumns, c.expected) << c.given;
        EXPECT_EQ(f.maxrows, 6);
        EXPECT_EQ(f.maxcolumns, 6);
    }
}

// An event's list of 6 rows and 2 columns with three cells: 2 columns with the detail panel off,
// 1 while it is on, and 2 again once it is off.
TEST_F(ITEMPAGES, AFullFormListsColumnsFollowTheDetailPanel)
{
    for (int i = 0; i < 3; i++)
        party().bag.additem(int16_t(BLADE0 + i), 1);
    SSELECTOPTS o = itemdialogopts();
    o.maxrows = 6;
    o.maxcolumns = 2;
    auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr,
                                                               ITEMDLG_PARTYITEMS, 0, DATATYPE_ITEM, "", -1,
                                                               fullformlimits(o), nullptr, 0, 100),
                                 CHILD_DIALOG);
    ASSERT_EQ(d->cells.count(), 3);
    EXPECT_EQ(d->visiblecolumns, 2);
    tickwith(KEY_EXTRA1);
    ASSERT_EQ(d->detailon, 1);
    EXPECT_EQ(d->visiblecolumns, 1);
    EXPECT_EQ(d->helpwrap, 32);
    tickwith(KEY_EXTRA1);
    ASSERT_EQ(d->detailon, 0);
    EXPECT_EQ(d->visiblecolumns, 2);
    EXPECT_EQ(d->helpwrap, 64);
}

} // namespace
