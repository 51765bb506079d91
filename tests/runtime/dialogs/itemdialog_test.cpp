// The item dialog on a converted game: a shop session with and without quantity entry, selling,
// discarding, depositing and withdrawing, with money, bag and storage checked after each step.
#include "runtime/dialogs/itemdialog.h"

#include "core/data/memberlist.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/numinput.h"
#include "runtime/dialogs/shopentry.h"
#include "runtime/dialogs/sortdialog.h"
#include "runtime/host/music.h"
#include "runtime/members/recorddesc.h"
#include "runtime/rules/condpictures.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "shopfixture.h"

namespace {

class ITEMDIALOG : public SHOPTEST {
protected:
    void SetUp() override
    {
        SHOPTEST::SetUp();
        owner = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), 9);
    }
    CITEMDIALOG *openshop(int16_t shop = 1)
    {
        return owner->attachchild(makeshopdialog(owner, nullptr, nullptr, shop, 0), CHILD_DIALOG);
    }
    CITEMDIALOG *openitems(uint8_t mode, int16_t rate = 100)
    {
        return owner->attachchild(makeitemdialog(owner, nullptr, nullptr, mode, 0, rate), CHILD_DIALOG);
    }
    // The help line of the cell with the id.
    SSTR helpof(CITEMDIALOG *d, int16_t id)
    {
        int i = cellof(d, id);
        EXPECT_GE(i, 0);
        d->row = int16_t(i % d->rows);
        d->column = int16_t(i / d->rows);
        d->afterinput();
        return d->description;
    }
    static int cellof(CITEMDIALOG *d, int16_t id) { return cellindex(*d, id); }
    // Puts the cursor on the cell with the id and decides.
    void pick(CITEMDIALOG *d, int16_t id)
    {
        int i = cellof(d, id);
        ASSERT_GE(i, 0) << "no cell " << id;
        putcursor(*d, i);
        tickwith(KEY_DECIDE);
    }
    // The same with the item's cell made choosable first.
    void pickchoosable(CITEMDIALOG *d, int16_t id)
    {
        int i = cellof(d, id);
        ASSERT_GE(i, 0) << "no cell " << id;
        d->cells.at(i)->flags |= 1;
        pick(d, id);
    }
    static int16_t command(int msg) { return int16_t(-msg - 2); }
    int16_t stored(int16_t item) { return gamestate.items.get(item); }
    int16_t held(int16_t item) { return party().bag.get(item); }

    CSLCDLGBASE *owner = nullptr;
};

TEST_F(ITEMDIALOG, ShopCellsShowPricesAndWhatCanBeBought)
{
    party().bag.additem(ITEM_PEARL, 5);
    CITEMDIALOG *d = openshop();
    ASSERT_EQ(d->cells.count(), 7);
    EXPECT_EQ(d->cells.at(0)->getname(), SSTR("宝石"));
    EXPECT_EQ(d->cells.at(0)->sub.getname(), SSTR("120"));
    EXPECT_EQ(d->cells.at(1)->sub.getname(), SSTR("157"));
    EXPECT_EQ(d->cells.at(0)->flags, 7);
    EXPECT_EQ(d->cells.at(2)->flags, 5); // materials missing: greyed but choosable
    EXPECT_EQ(d->cells.at(3)->flags, 5); // a negative price
    EXPECT_EQ(d->cells.at(4)->flags, 5); // no room for pearls
    EXPECT_EQ(d->cells.at(5)->id, command(29));
    EXPECT_EQ(d->cells.at(6)->id, command(27));
    SSTR shopname = gamedb.sysmsgs.at(28)->getname();
    EXPECT_STREQ(d->help.c_str(),
                 (SSTR("［アイテム：宝石店：") + shopname + "］\n" + gamedb.sysmsgs.at(48)->getname() + "：1000").c_str());
}

// The item dialogs take their line gap from base byte 523; its top bit asks for the default gap.
TEST_F(ITEMDIALOG, LineGapFromItsOwnBaseByte)
{
    gamedb.base.margins[2] = 2;
    gamedb.base.margins[3] = 6;
    EXPECT_EQ(openitems(ITEMDLG_USE)->linegap, 6);
    gamedb.base.margins[3] = 0x80;
    EXPECT_EQ(openitems(ITEMDLG_USE)->linegap, int8_t(gamedb.base.margins[1]));
}

TEST_F(ITEMDIALOG, ShopSession)
{
    party().bag.additem(ITEM_HERB, 1);
    CITEMDIALOG *d = openshop();
    // One gem without quantity entry.
    pick(d, 0);
    EXPECT_EQ(money(), 880);
    EXPECT_EQ(held(ITEM_GEM), 1);
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    EXPECT_EQ(d->child.get(), nullptr);
    // Materials short: refused over the dialog, nothing changes.
    pick(d, 2);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    EXPECT_NE(dynamic_cast<CMESSAGEBOX *>(d->child.get()), nullptr);
    EXPECT_EQ(money(), 880);
    EXPECT_EQ(held(ITEM_HERB), 1);
    d->deletechildren();
    // A negative price is refused.
    pick(d, 3);
    EXPECT_EQ(held(ITEM_CURSE), 0);
    EXPECT_EQ(money(), 880);
    // Quantity entry on: three gems through the number entry.
    pick(d, command(29));
    EXPECT_TRUE(CITEMDIALOG::quantityon());
    EXPECT_EQ(d->cells.at(cellof(d, command(28)))->id, command(28));
    pick(d, 0);
    auto *n = dynamic_cast<CINPNUMDLG *>(d->child.get());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->unitprice, 120);
    for (int i = 0; i < 3; i++)
        tickwith(KEY_UP);
    EXPECT_EQ(n->value, 3);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(money(), 520);
    EXPECT_EQ(held(ITEM_GEM), 4);
    tickwith(KEY_EXTRA3); // as many as the money allows
    EXPECT_EQ(n->value, 4);
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(d->child.get(), nullptr);
    // Quantity off again, then to selling.
    pick(d, command(28));
    EXPECT_FALSE(CITEMDIALOG::quantityon());
    pick(d, command(27));
    EXPECT_EQ(d->mode, ITEMDLG_SELL);
    pick(d, ITEM_GEM);
    EXPECT_EQ(money(), 640);
    EXPECT_EQ(held(ITEM_GEM), 3);
    // Back to the shop.
    pick(d, command(26));
    EXPECT_EQ(d->mode, ITEMDLG_SHOP);
    EXPECT_EQ(d->cells.at(0)->id, 0);
}

TEST_F(ITEMDIALOG, SellingWithTheQuantityOptionOpensTheNumberEntry)
{
    party().bag.additem(ITEM_GEM, 2);
    toggleswitch(SWITCH_QUANTITY);
    CITEMDIALOG *d = openitems(ITEMDLG_SELL);
    d->pricerate = 50;
    pick(d, ITEM_GEM);
    auto *n = dynamic_cast<CINPNUMDLG *>(d->child.get());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->unitprice, 60);
    EXPECT_EQ(n->kind, NUMINPUT_SELL);
    EXPECT_EQ(held(ITEM_GEM), 2);
    tickwith(KEY_EXTRA3);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(money(), 1120);
    EXPECT_EQ(held(ITEM_GEM), 0);
}

TEST_F(ITEMDIALOG, ItemsThatCannotBeGivenAway)
{
    party().bag.additem(ITEM_CURSE, 1);
    CITEMDIALOG *d = openitems(ITEMDLG_SELL);
    EXPECT_EQ(d->cells.at(cellof(d, ITEM_CURSE))->flags & 2, 0);
    pickchoosable(d, ITEM_CURSE);
    EXPECT_EQ(held(ITEM_CURSE), 1);
    EXPECT_NE(d->child.get(), nullptr);
    owner->deletechildren();
    setmoney(SPARTY::MAXMONEY);
    party().bag.additem(ITEM_GEM, 1);
    d = openitems(ITEMDLG_SELL);
    pickchoosable(d, ITEM_GEM);
    EXPECT_EQ(held(ITEM_GEM), 1); // the money is full
    EXPECT_NE(d->child.get(), nullptr);
}

// Each refusal of giving an item away names its own system text.
TEST_F(ITEMDIALOG, RefusalsToGiveAwayNameTheirTexts)
{
    for (int n : {13, 21, 22})
        gamedb.systexts[n] = SSTR(("text" + std::to_string(n)).c_str());
    const struct {
        uint8_t mode;
        int16_t item;
        int64_t money;
        const char *text;
    } rows[] = {
        {ITEMDLG_SELL, ITEM_CURSE, 1000, "text21"},
        {ITEMDLG_DISCARD, ITEM_CURSE, 1000, "text22"},
        {ITEMDLG_SELL, ITEM_GEM, SPARTY::MAXMONEY, "text13"},
    };
    for (const auto &r : rows) {
        owner->deletechildren();
        setmoney(r.money);
        party().bag.additem(r.item, 1);
        CITEMDIALOG *d = openitems(r.mode);
        pickchoosable(d, r.item);
        EXPECT_EQ(held(r.item), 1) << r.text;
        auto *box = dynamic_cast<CMESSAGEBOX *>(d->child.get());
        ASSERT_NE(box, nullptr) << r.text;
        EXPECT_STREQ(box->text.c_str(), r.text);
        party().bag.removeitem(r.item, 1, true);
    }
}

TEST_F(ITEMDIALOG, DiscardingLeavesTheMoney)
{
    party().bag.additem(ITEM_GEM, 2);
    CITEMDIALOG *d = openitems(ITEMDLG_DISCARD);
    pick(d, ITEM_GEM);
    EXPECT_EQ(held(ITEM_GEM), 1);
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(d->armed, 1); // one left: the key held goes on
    pick(d, ITEM_GEM);
    EXPECT_EQ(held(ITEM_GEM), 0);
    EXPECT_EQ(cellof(d, ITEM_GEM), -1);
    EXPECT_EQ(d->armed, 0); // the last one gone: a fresh press is needed
}

// Selling, discarding, depositing or taking out the last one of an item frees its pair without
// closing the gap: its row stays in the list as an empty cell, and the rows after it keep their
// places, until the bag is sorted again.
TEST_F(ITEMDIALOG, TheLastOneGoneLeavesAnEmptyRow)
{
    for (uint8_t mode : {ITEMDLG_SELL, ITEMDLG_DISCARD, ITEMDLG_DEPOSIT, ITEMDLG_WITHDRAW}) {
        SCOPED_TRACE(int(mode));
        owner->deletechildren();
        party().bag.clear();
        gamestate.items.clear();
        SITEMBAG &bag = mode == ITEMDLG_WITHDRAW ? gamestate.items : party().bag;
        bag.additem(ITEM_GEM, 1);
        bag.additem(ITEM_ORE, 2);
        CITEMDIALOG *d = openitems(mode);
        const int gem = cellof(d, ITEM_GEM), ore = cellof(d, ITEM_ORE), cells = d->cells.count();
        ASSERT_GE(gem, 0);
        ASSERT_GT(ore, gem);
        pick(d, ITEM_GEM);
        EXPECT_EQ(bag.get(ITEM_GEM), 0);
        EXPECT_EQ(d->cells.count(), cells);
        EXPECT_EQ(d->cells.at(gem)->id, -1);
        EXPECT_STREQ(d->cells.at(gem)->getname().c_str(), "");
        EXPECT_EQ(cellof(d, ITEM_ORE), ore);
    }
}

// The short forms stand at (64, 48) from the screen's corner with the default margin, open
// without animation, and cancel with -1.
TEST_F(ITEMDIALOG, ShortFormsPlaceAndCancel)
{
    gamedb.base.margins[0] = 6;
    gamedb.base.margin5 = 3;
    party().bag.additem(ITEM_GEM, 1);
    CITEMDIALOG *d = openitems(ITEMDLG_SELL);
    EXPECT_EQ(d->margin, 6);
    EXPECT_EQ(d->frames, 0);
    EXPECT_EQ(d->rect.left, screenrect.left + 64 - 6);
    EXPECT_EQ(d->rect.top, screenrect.top + 48 - 6);
    EXPECT_EQ(d->cancelallowed, 1);
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(owner->child.get(), nullptr);
    EXPECT_EQ(owner->childresult, -1);
}

TEST_F(ITEMDIALOG, DepositAndWithdraw)
{
    party().bag.additem(ITEM_GEM, 2);
    party().bag.additem(ITEM_CURSE, 1);
    CITEMDIALOG *d = openitems(ITEMDLG_DEPOSIT);
    pick(d, ITEM_GEM);
    EXPECT_EQ(held(ITEM_GEM), 1);
    EXPECT_EQ(stored(ITEM_GEM), 1);
    // Not storable: refused.
    pickchoosable(d, ITEM_CURSE);
    EXPECT_EQ(stored(ITEM_CURSE), 0);
    EXPECT_NE(d->child.get(), nullptr);
    d->deletechildren();
    // To withdrawing, and one back.
    pick(d, command(34));
    EXPECT_EQ(d->mode, ITEMDLG_WITHDRAW);
    ASSERT_GE(cellof(d, ITEM_GEM), 0);
    pick(d, ITEM_GEM);
    EXPECT_EQ(held(ITEM_GEM), 2);
    EXPECT_EQ(stored(ITEM_GEM), 0);
    // A cell of an item the storage no longer holds gives nothing.
    d->selected(0, ITEM_GEM);
    EXPECT_EQ(held(ITEM_GEM), 2);
    EXPECT_EQ(stored(ITEM_GEM), 0);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    pick(d, command(33));
    EXPECT_EQ(d->mode, ITEMDLG_DEPOSIT);
}

// Depositing an item the party no longer holds stores nothing and sounds the buzzer.
TEST_F(ITEMDIALOG, DepositingAnItemNoLongerHeldStoresNothing)
{
    party().bag.additem(ITEM_GEM, 1);
    CITEMDIALOG *d = openitems(ITEMDLG_DEPOSIT);
    pick(d, ITEM_GEM);
    ASSERT_EQ(stored(ITEM_GEM), 1);
    ASSERT_EQ(held(ITEM_GEM), 0);
    soundqueue.clear();
    d->selected(0, ITEM_GEM);
    EXPECT_EQ(stored(ITEM_GEM), 1);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
}

// Selling an item the party no longer holds brings no money.
TEST_F(ITEMDIALOG, SellingAnItemNoLongerHeldBringsNothing)
{
    party().bag.additem(ITEM_GEM, 1);
    CITEMDIALOG *d = openitems(ITEMDLG_SELL);
    pick(d, ITEM_GEM);
    ASSERT_EQ(money(), 1120);
    ASSERT_EQ(held(ITEM_GEM), 0);
    d->selected(0, ITEM_GEM);
    EXPECT_EQ(money(), 1120);
}

TEST_F(ITEMDIALOG, AFullStorageRefusesTheDeposit)
{
    party().bag.additem(ITEM_GEM, 1);
    gamestate.items.SSRCSHORTARRAY::addpair({ITEM_GEM, 9999}, 9999, 0, true);
    CITEMDIALOG *d = openitems(ITEMDLG_DEPOSIT);
    pickchoosable(d, ITEM_GEM);
    EXPECT_EQ(held(ITEM_GEM), 1);
    EXPECT_EQ(stored(ITEM_GEM), 9999);
    EXPECT_NE(d->child.get(), nullptr);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
}

// Taking out needs room in the party's bag: with the stack of pearls (5) full system text 20
// refuses it, with room for one more the pearl moves.
// Turning to withdrawing sorts the storage in order 0, by id.
TEST_F(ITEMDIALOG, TurningToWithdrawingSortsTheStorageById)
{
    gamestate.items.additem(ITEM_PEARL, 1);
    gamestate.items.additem(ITEM_GEM, 2);
    gamestate.items.additem(ITEM_ANTIDOTE, 3);
    CITEMDIALOG *d = openitems(ITEMDLG_DEPOSIT);
    pick(d, command(34));
    ASSERT_EQ(d->mode, ITEMDLG_WITHDRAW);
    std::vector<int16_t> keys;
    for (const SSRCSHORT &p : gamestate.items.slots())
        if (p.key >= 0)
            keys.push_back(p.key);
    EXPECT_EQ(keys, (std::vector<int16_t>{ITEM_ANTIDOTE, ITEM_GEM, ITEM_PEARL}));
}

TEST_F(ITEMDIALOG, WithdrawingNeedsRoomInTheBag)
{
    gamedb.systexts[20] = "no room";
    gamestate.items.additem(ITEM_PEARL, 2);
    party().bag.additem(ITEM_PEARL, 5);
    CITEMDIALOG *d = openitems(ITEMDLG_WITHDRAW);
    pickchoosable(d, ITEM_PEARL);
    EXPECT_EQ(held(ITEM_PEARL), 5);
    EXPECT_EQ(stored(ITEM_PEARL), 2);
    auto *box = dynamic_cast<CMESSAGEBOX *>(d->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text.c_str(), "no room");
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    d->deletechildren();
    party().bag.removeitem(ITEM_PEARL, 1, true);
    pickchoosable(d, ITEM_PEARL);
    EXPECT_EQ(held(ITEM_PEARL), 5);
    EXPECT_EQ(stored(ITEM_PEARL), 1);
    EXPECT_EQ(d->child.get(), nullptr);
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
}

// The storage refuses a deposit only above 9998 of an item: at 9998 one more goes in, making
// 9999, and the next is refused.
TEST_F(ITEMDIALOG, AStorageOfOneLessThanFullTakesOneMore)
{
    party().bag.additem(ITEM_GEM, 2);
    gamestate.items.SSRCSHORTARRAY::addpair({ITEM_GEM, 9998}, 9999, 0, true);
    CITEMDIALOG *d = openitems(ITEMDLG_DEPOSIT);
    pickchoosable(d, ITEM_GEM);
    EXPECT_EQ(held(ITEM_GEM), 1);
    EXPECT_EQ(stored(ITEM_GEM), 9999);
    EXPECT_EQ(d->child.get(), nullptr);
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    pickchoosable(d, ITEM_GEM);
    EXPECT_EQ(held(ITEM_GEM), 1);
    EXPECT_EQ(stored(ITEM_GEM), 9999);
    EXPECT_NE(d->child.get(), nullptr);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
}

TEST_F(ITEMDIALOG, DepositingWithQuantityUsesTheNumberEntry)
{
    party().bag.additem(ITEM_ORE, 12);
    toggleswitch(SWITCH_QUANTITY);
    CITEMDIALOG *d = openitems(ITEMDLG_DEPOSIT);
    pick(d, ITEM_ORE);
    auto *n = dynamic_cast<CINPNUMDLG *>(d->child.get());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->kind, NUMINPUT_PUTIN);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(n->value, 12);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(held(ITEM_ORE), 0);
    EXPECT_EQ(stored(ITEM_ORE), 12);
}

TEST_F(ITEMDIALOG, ArrangeSwapsTwoItems)
{
    party().bag.additem(ITEM_GEM, 1);
    party().bag.additem(ITEM_ORE, 1);
    CITEMDIALOG *d = openitems(ITEMDLG_ARRANGE);
    pick(d, ITEM_GEM);
    EXPECT_EQ(d->marked.count(), 1);
    pick(d, ITEM_ORE);
    EXPECT_EQ(d->marked.count(), 0);
    EXPECT_EQ(party().bag[0].key, ITEM_ORE);
    EXPECT_EQ(party().bag[1].key, ITEM_GEM);
}

// Command cells switch the mode or toggle an option of flag word 4 and stay open; all but the
// sort order, the shop and the detail switch need a fresh key press afterwards.
TEST_F(ITEMDIALOG, CommandCellsSwitchModesAndToggleOptions)
{
    CITEMDIALOG *d = openitems(ITEMDLG_SELL);
    struct CASE {
        int msg;
        uint8_t mode;
        int32_t toggled;
        uint8_t armed;
    } cases[] = {
        {25, ITEMDLG_DISCARD, 0, 0},      {24, ITEMDLG_ARRANGE, 0, 0},   {22, ITEMDLG_USE, 0, 0},
        {33, ITEMDLG_DEPOSIT, 0, 0},      {34, ITEMDLG_WITHDRAW, 0, 0},  {28, ITEMDLG_WITHDRAW, 0x800, 0},
        {29, ITEMDLG_WITHDRAW, 0x800, 0}, {31, ITEMDLG_WITHDRAW, 0x400, 0}, {32, ITEMDLG_WITHDRAW, 0x400, 0},
        {39, ITEMDLG_WITHDRAW, 0x40000, 1}, {40, ITEMDLG_WITHDRAW, 0x40000, 1}, {27, ITEMDLG_SELL, 0, 0},
        {26, ITEMDLG_SHOP, 0, 1},
    };
    for (const CASE &c : cases) {
        d->armed = 1;
        d->detailpage = 1;
        d->marked.clear();
        d->marked.add(0);
        int32_t before = switchword();
        soundqueue.clear();
        d->selected(-1, command(c.msg));
        EXPECT_EQ(d->mode, c.mode) << c.msg;
        EXPECT_EQ(switchword() ^ before, c.toggled) << c.msg;
        EXPECT_EQ(d->armed, c.armed) << c.msg;
        EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE}) << c.msg;
        EXPECT_EQ(d->closeflag, 0) << c.msg;
        if (c.msg == 22 || c.msg == 24 || c.msg == 25) {
            EXPECT_EQ(d->marked.count(), 0) << c.msg;
        }
        if (c.msg == 39 || c.msg == 40) {
            EXPECT_EQ(d->detailpage, 0) << c.msg;
        }
    }
    // The sort order opens over the list, keeping the input armed and the mode.
    d->armed = 1;
    uint8_t mode = d->mode;
    soundqueue.clear();
    d->selected(-1, command(23));
    EXPECT_NE(dynamic_cast<CSORTDIALOG *>(d->child.get()), nullptr);
    EXPECT_EQ(d->childkind, 13);
    EXPECT_EQ(d->armed, 1);
    EXPECT_EQ(d->mode, mode);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
    d->deletechildren();
    // In the equipment lists the list option is a bit of its own.
    d->mode = ITEMDLG_EQUIP;
    int32_t before = switchword();
    d->selected(-1, command(31));
    EXPECT_EQ(switchword() ^ before, 0x10000);
}

// The caption of every mode: the title, the mode's word, the word of the quantity option the
// command cell would switch to, and the money where money changes hands.
TEST_F(ITEMDIALOG, CaptionsByMode)
{
    struct ROW {
        uint8_t mode;
        int label;     // system message of the mode's word, -1 none
        bool quantity; // the quantity option's word follows
        bool money;    // a second line with the party's money
    } rows[] = {
        {ITEMDLG_USE, 22, false, false},       {ITEMDLG_DISCARD, 25, true, false},
        {ITEMDLG_SELL, 27, true, true},        {ITEMDLG_BATTLE, -1, false, false},
        {ITEMDLG_EQUIP, -1, false, false},     {ITEMDLG_ARRANGE, 24, false, false},
        {ITEMDLG_READONLY, -1, false, false},  {ITEMDLG_PARTYITEMS, -1, false, false},
        {ITEMDLG_ALLITEMS, -1, false, false},  {ITEMDLG_DEPOSIT, 33, true, false},
        {ITEMDLG_WITHDRAW, 34, true, false},   {ITEMDLG_STORAGE, 35, false, false},
        {ITEMDLG_PLAIN, -1, false, false},     {ITEMDLG_SHOP, 26, true, true},
    };
    auto word = [](int n) { return displayname(*gamedb.sysmsgs.at(n)); };
    SSTR title = displayname(*gamedb.datatype(7));
    SSTR money = SSTR("\n") + gamedb.sysmsgs.at(48)->getname() + "：1,000";
    gamestate.flags.set(7, 3);
    for (bool on : {false, true}) {
        gamestate.flags.set(4, on ? 0x800 : 0);
        for (const ROW &r : rows) {
            owner->deletechildren();
            CITEMDIALOG *d = openitems(r.mode);
            SSTR want = SSTR("［") + title;
            if (r.label >= 0)
                want += SSTR("：") + word(r.label);
            if (r.quantity)
                want += SSTR("：") + word(on ? 29 : 28);
            want += "］";
            if (r.money)
                want += money;
            EXPECT_STREQ(d->help.c_str(), want.c_str()) << int(r.mode) << (on ? " quantity on" : " off");
        }
    }
}

TEST_F(ITEMDIALOG, HelpLinesBySellingDepositingAndWithdrawing)
{
    party().bag.additem(ITEM_GEM, 2);
    party().bag.additem(ITEM_CURSE, 1);
    gamestate.items.SSRCSHORTARRAY::addpair({ITEM_ORE, 7}, 9999, 0, true);
    SSTR price = displayname(*getsysmsg(65)) + "：";
    SSTR currency = getsysmsg(55)->getname();
    CITEMDIALOG *d = openitems(ITEMDLG_SELL);
    EXPECT_STREQ(helpof(d, ITEM_GEM).c_str(), (price + "120" + currency).c_str());
    EXPECT_STREQ(helpof(d, ITEM_CURSE).c_str(), basetext(898).c_str());
    owner->deletechildren();
    d = openitems(ITEMDLG_SELL, 50);
    EXPECT_STREQ(helpof(d, ITEM_GEM).c_str(), (price + "60" + currency + "（基本：120" + currency + "）").c_str());
    owner->deletechildren();
    d = openitems(ITEMDLG_DEPOSIT);
    gamestate.items.SSRCSHORTARRAY::addpair({ITEM_GEM, 3}, 9999, 0, true);
    EXPECT_STREQ(helpof(d, ITEM_GEM).c_str(), (basetext(948) + "：3").c_str());
    owner->deletechildren();
    d = openitems(ITEMDLG_WITHDRAW);
    EXPECT_STREQ(helpof(d, ITEM_ORE).c_str(), helditemtext(party(), ITEM_ORE).c_str());
}

TEST_F(ITEMDIALOG, ShopDetailPutsTheMaterialsPageFirst)
{
    party().bag.additem(ITEM_HERB, 1);
    CITEMDIALOG *d = openshop();
    helpof(d, 2);
    SSTR body = d->detailbody;
    std::string text(body.c_str());
    SSTR line = SSTR("%cdw") + displayname(*gamedb.items.at(ITEM_HERB)) + "×2 (" + helditemtext(party(), ITEM_HERB) + ")%cd";
    EXPECT_EQ(text.find((SSTR("%ct3《") + displayname(*getsysmsg(73)) + "》%ct1\n" + line + "\r").c_str()), 0u)
        << text;
    EXPECT_EQ(d->detailtitle, SSTR("［宝石］\n(") + helditemtext(party(), ITEM_GEM) + ")");
    helpof(d, 0);
    EXPECT_EQ(std::string(d->detailbody.c_str()).find('\r'), std::string::npos);
}

TEST_F(ITEMDIALOG, AMemberListOpensTheMembersConditions)
{
    DISPLAYCONDITION saved = displaycondition;
    displaycondition = [](const SNMICEX &) -> int32_t { return 3; };
    members.resize(2);
    party().formation.resize(2);
    party().formation[0].member = 1;
    CMEMBER *m = members.at(1);
    m->names.add("Mina");
    m->conds.set(1, 3);
    m->current.conds.set(0, 1); // condition 0 is listed like any other
    SSELECTOPTS o = itemdialogopts();
    auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr,
                                                               ITEMDLG_READONLY, 0, 3, "", -1, o, nullptr, 0, 100),
                                 CHILD_DIALOG);
    ASSERT_EQ(d->cells.count(), 1);
    EXPECT_EQ(d->cells.at(0)->getname(), SSTR("Mina"));
    for (int i = 0; i < 5; i++)
        d->caller[i] = int16_t(10 + i);
    pick(d, 1);
    auto *c = dynamic_cast<CITEMDIALOG *>(d->child.get());
    ASSERT_NE(c, nullptr);
    // The conditions list hands the list's caller on to its events.
    EXPECT_EQ(std::vector<int16_t>(c->caller, c->caller + 5), (std::vector<int16_t>{10, 11, 12, 13, 14}));
    EXPECT_EQ(c->datatype, 10);
    EXPECT_EQ(c->detailon, 1);
    EXPECT_EQ(c->maxrows, 16);
    EXPECT_EQ(c->mincolwidth, 32);
    // The full form's minimum rows are its maximum: 16 rows however few the conditions.
    EXPECT_EQ(c->visiblerows, 16);
    EXPECT_EQ(c->minrows, 16);
    ASSERT_EQ(c->cells.count(), 2);
    EXPECT_EQ(c->cells.at(0)->id, 0);
    EXPECT_EQ(c->cells.at(0)->sub.getname(), SSTR(" A"));
    EXPECT_EQ(c->cells.at(0)->colour, COLOUR_T2);
    EXPECT_EQ(c->cells.at(0)->flags, 6); // read only, in its own colour
    EXPECT_EQ(c->cells.at(1)->id, 1);
    EXPECT_EQ(c->cells.at(1)->flags, 6);
    SSTR level;
    condlisttext(level, 3);
    EXPECT_EQ(c->cells.at(1)->sub.getname(), level);
    EXPECT_EQ(c->detailtitle, SSTR("［") + displayname(*gamedb.conds.at(0)) + "］");
    owner->deletechildren();
    members.clear();
    displaycondition = saved;
}

// A member chosen from a member list opens its conditions with the decide sound, in every mode
// and with every list flag, except in a plain list made selectable (list flag bit 1): there the
// member is the list's choice.
TEST_F(ITEMDIALOG, AChosenMemberOpensItsConditionsUnlessAPlainListIsSelectable)
{
    DISPLAYCONDITION saved = displaycondition;
    displaycondition = [](const SNMICEX &) -> int32_t { return 3; };
    members.resize(2);
    party().formation.resize(2);
    party().formation[0].member = 1;
    members.at(1)->names.add("Mina");
    const struct {
        uint8_t mode, listflags;
        bool conditions;
    } rows[] = {
        {ITEMDLG_USE, 0, true},      {ITEMDLG_USE, 2, true},    {ITEMDLG_READONLY, 0, true},
        {ITEMDLG_READONLY, 2, true}, {ITEMDLG_PLAIN, 0, true},  {ITEMDLG_PLAIN, 4, true},
        {ITEMDLG_PLAIN, 2, false},   {ITEMDLG_PLAIN, 3, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << int(r.mode) << ", list flags " << int(r.listflags));
        soundqueue.clear();
        auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr, r.mode,
                                                                   r.listflags, DATATYPE_MEMBER, "", -1,
                                                                   itemdialogopts(), nullptr, 0, 100),
                                     CHILD_DIALOG);
        pickchoosable(d, 1);
        auto *c = dynamic_cast<CITEMDIALOG *>(d->child.get());
        if (r.conditions) {
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->datatype, DATATYPE_COND);
            EXPECT_EQ(c->mode, ITEMDLG_READONLY);
            EXPECT_EQ(d->closeflag, 0);
            EXPECT_EQ(sounds().back(), SOUND_DECIDE);
        } else {
            EXPECT_EQ(c, nullptr);
            EXPECT_EQ(d->closeflag, 1);
            EXPECT_EQ(d->result, 1);
        }
        owner->deletechildren();
    }
    members.clear();
    displaycondition = saved;
}

// A member's own conditions are listed from condition 0 on, at level 1 as at any other, each
// with the text of its level.
TEST_F(ITEMDIALOG, AMembersOwnConditionsFromConditionZeroAndLevelOne)
{
    DISPLAYCONDITION saved = displaycondition;
    displaycondition = [](const SNMICEX &) -> int32_t { return 3; };
    members.resize(1);
    CMEMBER *m = members.at(0);
    m->conds.set(0, 1);
    m->conds.set(1, 2);
    auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, m, nullptr, ITEMDLG_READONLY,
                                                               0, DATATYPE_COND, "", -1, itemdialogopts(), nullptr, 1,
                                                               100),
                                 CHILD_DIALOG);
    ASSERT_EQ(d->cells.count(), 2);
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d->cells.at(i)->id, i);
        EXPECT_EQ(d->cells.at(i)->colour, COLOUR_T1);
        SSTR level;
        condlisttext(level, i + 1);
        EXPECT_EQ(d->cells.at(i)->sub.getname(), level);
    }
    owner->deletechildren();
    members.clear();
    displaycondition = saved;
}

TEST_F(ITEMDIALOG, ShopConditionsAndUnknownItems)
{
    DISPLAYCONDITION saved = displaycondition;
    displaycondition = [](const SNMICEX &) -> int32_t { return 1; }; // listed once met
    CITEMDIALOG *d = openshop(2);
    ASSERT_EQ(d->cells.count(), 4);
    EXPECT_EQ(d->cells.at(0)->id, 1);
    EXPECT_EQ(d->cells.at(0)->getname(), SSTR("鉱石"));
    EXPECT_EQ(d->cells.at(1)->id, 2);
    EXPECT_EQ(d->cells.at(1)->getname(), gamedb.sysmsgs.at(43)->getname());
    EXPECT_EQ(d->cells.at(1)->text, SSTR(""));
    // A shop without a name is labelled by its system message.
    EXPECT_TRUE(std::string(d->help.c_str()).find(displayname(*getsysmsg(26)).c_str()) != std::string::npos);
    owner->deletechildren();
    gamestate.addzuk(7, ITEM_PEARL);
    d = openshop(2);
    EXPECT_EQ(d->cells.at(1)->getname(), SSTR("真珠"));
    displaycondition = saved;
}

TEST_F(ITEMDIALOG, DetailPagesTurnAndWrap)
{
    party().bag.additem(ITEM_GEM, 1);
    CITEMDIALOG *d = openitems(ITEMDLG_USE);
    d->detaillines = 2;
    d->detailbody = "a\nb\nc\nd\ne";
    EXPECT_EQ(d->detailpages(), 3);
    d->extra3();
    d->extra3();
    EXPECT_EQ(d->detailpage, 2);
    d->extra3();
    EXPECT_EQ(d->detailpage, 0);
    d->extra2();
    EXPECT_EQ(d->detailpage, 2);
    d->detailbody = "";
    EXPECT_EQ(d->detailpages(), 1);
    tickwith(KEY_EXTRA1);
    EXPECT_EQ(d->detailon, 1);
    EXPECT_EQ(d->maxcolumns, 1);
    EXPECT_EQ(d->helpwrap, 32);
}

// The pages are those of the panel's text, wrapped where the panel beside the box wraps it: a
// line longer than the panel is wide fills several pages.
TEST_F(ITEMDIALOG, DetailPagesCountTheLinesThePanelWraps)
{
    party().bag.additem(ITEM_GEM, 1);
    CITEMDIALOG *d = openitems(ITEMDLG_USE);
    d->detaillines = 1;
    d->detailbody = std::string(300, 'a').c_str();
    const int32_t x = d->rect.right + 2 * d->winstyle.skin.border + d->margin;
    const int32_t wrap = (screenrect.right - 2 * d->margin - x) / 8;
    ASSERT_GT(wrap, 0);
    ASSERT_LT(wrap, 300);
    EXPECT_EQ(d->detailpages(), (300 + wrap - 1) / wrap);
}

// A page break starts the next page however little stands before it: a shop entry's materials
// page and its description are two pages, the second reached by turning.
TEST_F(ITEMDIALOG, DetailPagesBreakAtAPageBreak)
{
    party().bag.additem(ITEM_HERB, 1);
    CITEMDIALOG *shopdialog = openshop();
    shopdialog->detaillines = 100; // room for the whole description on one page
    helpof(shopdialog, 2);          // the gem for two herbs
    EXPECT_EQ(shopdialog->detailpages(), 2);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(shopdialog->detailpage, 1);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(shopdialog->detailpage, 0);
    helpof(shopdialog, 0); // no materials: the description alone
    EXPECT_EQ(shopdialog->detailpages(), 1);
    owner->deletechildren();

    party().bag.additem(ITEM_GEM, 1);
    CITEMDIALOG *d = openitems(ITEMDLG_USE);
    d->detaillines = 16;
    d->detailbody = "a\rb";
    EXPECT_EQ(d->detailpages(), 2);
    d->detailbody = "a\nb\rc\rd";
    EXPECT_EQ(d->detailpages(), 3);
    d->detaillines = 2;
    d->detailbody = "a\nb\nc\rd";
    EXPECT_EQ(d->detailpages(), 3);
}

// Opening sorts the party's bag by the order kept in flag word 3; a vector of three words or
// fewer means list order.
TEST_F(ITEMDIALOG, OpeningSortsTheBagByFlagWordThree)
{
    struct ROW {
        std::vector<int32_t> flags;
        std::vector<int16_t> keys;
    } rows[] = {
        {{0, 0, 0, 1}, {ITEM_PEARL, ITEM_GEM, ITEM_HERB}},
        {{0, 0, 1}, {ITEM_HERB, ITEM_GEM, ITEM_PEARL}},
        {{0, 0, 0, -1}, {ITEM_GEM, ITEM_PEARL, ITEM_HERB}}, // a negative order sorts nothing
    };
    for (const ROW &r : rows) {
        owner->deletechildren();
        party().bag = SITEMBAG{{ITEM_GEM, 1}, {ITEM_PEARL, 1}, {ITEM_HERB, 1}};
        gamestate.flags.clear();
        for (size_t i = 0; i < r.flags.size(); i++)
            gamestate.flags.set(int(i), r.flags[i]);
        openitems(ITEMDLG_USE);
        std::vector<int16_t> keys;
        for (int i = 0; i < party().bag.count(); i++)
            keys.push_back(party().bag[i].key);
        EXPECT_EQ(keys, r.keys) << r.flags.size();
    }
}

TEST_F(ITEMDIALOG, PlainListsFillByDataType)
{
    SSELECTOPTS o = itemdialogopts();
    auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr, ITEMDLG_PLAIN,
                                                               0, 7, "", -1, o, nullptr, 0, 100),
                                 CHILD_DIALOG);
    SSLCLIST expect;
    expect.fill(nullptr, 7, 0, false);
    ASSERT_EQ(d->cells.count(), expect.count());
    for (int i = 0; i < expect.count(); i++)
        EXPECT_EQ(d->cells.at(i)->id, expect.at(i)->id);
    // Choosing closes with the id.
    if (expect.count() > 0 && (expect.at(0)->flags & 1)) {
        pick(d, expect.at(0)->id);
        tick();
        EXPECT_EQ(owner->child.get(), nullptr);
        EXPECT_EQ(owner->childresult, expect.at(0)->id);
    }
}

// The list flags of a plain list, as events name them (only, slcable, dspall, dspunk, nosound:
// bits 0 to 4), give the fill flags of the same names (t2col, t3col, slcable, dspall, dspunk,
// nosound: bits 0 to 5) one bit higher; "only" is no fill flag.
TEST_F(ITEMDIALOG, PlainListFlagsAreTheFillFlagsOneBitLower)
{
    gamestate.addzuk(DATATYPE_ITEM, ITEM_ANTIDOTE);
    const struct {
        uint8_t listflags;
        int fillflags;
    } cases[] = {{0, 0}, {1, 0}, {2, 4}, {4, 8}, {8, 0x10}, {0x10, 0x20}, {2 | 4 | 0x10, 4 | 8 | 0x20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.listflags));
        auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr,
                                                                   ITEMDLG_PLAIN, c.listflags, 7, "", -1,
                                                                   itemdialogopts(), nullptr, 0, 100),
                                     CHILD_DIALOG);
        SSLCLIST expect;
        expect.fill(nullptr, 7, c.fillflags, false);
        ASSERT_EQ(d->cells.count(), expect.count());
        for (int i = 0; i < expect.count(); i++) {
            EXPECT_EQ(d->cells.at(i)->id, expect.at(i)->id);
            EXPECT_EQ(d->cells.at(i)->flags, expect.at(i)->flags);
            EXPECT_EQ(d->cells.at(i)->colour, expect.at(i)->colour);
            EXPECT_EQ(d->cells.at(i)->sound, expect.at(i)->sound);
            EXPECT_EQ(d->cells.at(i)->getname(), expect.at(i)->getname());
        }
        owner->deletechildren();
    }
    // Selectable: the known antidote is a choosable cell of its own.
    auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr,
                                                               ITEMDLG_PLAIN, 2, 7, "", -1, itemdialogopts(), nullptr,
                                                               0, 100),
                                 CHILD_DIALOG);
    const int c = cellof(d, ITEM_ANTIDOTE);
    ASSERT_GE(c, 0);
    EXPECT_EQ(d->cells.at(c)->flags, 7);
    EXPECT_EQ(d->cells.at(c)->colour, COLOUR_T1);
    EXPECT_EQ(d->cells.at(c)->sound, -1);
}

TEST_F(ITEMDIALOG, ACellOutsideTheItemTableIsNoRecord)
{
    party().bag.additem(ITEM_GEM, 1);
    SFAKEEVENTS events;
    events.onstart = [](const SFAKEEVENTS::START &s) {
        s.box->cells.addtext("odd", -1, "", nullptr, 7, COLOUR_T1, 999);
    };
    events.install();
    SSELECTOPTS o = itemdialogopts();
    o.buildevent = SEVREF(0, 1);
    auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr, ITEMDLG_SELL,
                                                               0, 7, "", -1, o, nullptr, 0, 100),
                                 CHILD_DIALOG);
    ASSERT_GE(cellof(d, 999), 0);
    pick(d, 999);
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(held(ITEM_GEM), 1);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    EXPECT_EQ(d->child.get(), nullptr);
    helpof(d, 999); // no help line, no detail page, no fault
    EXPECT_FALSE(d->detailtitle.notempty());
}

// A cell that shows no game-data record (flag bit 2 clear), as a list's build event adds, keeps
// its own help line whatever its id: no price in the sell list, no count in the storage lists.
TEST_F(ITEMDIALOG, ATextCellKeepsItsOwnHelpWhateverItsId)
{
    SFAKEEVENTS events;
    events.onstart = [](const SFAKEEVENTS::START &s) {
        s.box->cells.addtext("odd", -1, "own", nullptr, 3, COLOUR_T1, ITEM_GEM);
    };
    events.install();
    for (uint8_t mode : {ITEMDLG_SELL, ITEMDLG_DEPOSIT, ITEMDLG_WITHDRAW}) {
        SCOPED_TRACE(int(mode));
        owner->deletechildren();
        SSELECTOPTS o = itemdialogopts();
        o.buildevent = SEVREF(0, 1);
        auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr, mode,
                                                                   0, 7, "", -1, o, nullptr, 0, 100),
                                     CHILD_DIALOG);
        EXPECT_STREQ(helpof(d, ITEM_GEM).c_str(), "own");
    }
}


// A member of our own with three skills and a sword in its weapon slot.
class MEMBERLISTS : public ITEMDIALOG {
protected:
    void SetUp() override
    {
        ITEMDIALOG::SetUp();
        members.resize(1);
        m = members.at(0);
        m->names.add("Yu");
        for (int16_t id : {0, 1, 2}) {
            SSKILLUSE u;
            u.skill = id;
            m->stats.skilluse.add(u);
        }
        m->equipment.add(SSRCIND{0, ITEM_SWORD});
        m->jobs.add(SSRCIND{0, 0}); // a fighter, whom the sword asks for
        m->current.eqtflags.setvalue(0, 1 | 4);
        m->current.eqtflags.setvalue(1, 1 | 64);
        installdialogs();
    }
    void TearDown() override
    {
        owner->deletechildren();
        members.clear();
        dialogseams.skilllist = nullptr;
        dialogseams.slotlist = nullptr;
        evworld.numberdialog = nullptr;
        evworld.itemdialog = nullptr;
        evworld.textinputdialog = nullptr;
        ITEMDIALOG::TearDown();
    }
    static constexpr int16_t ITEM_SWORD = 2;
    CMEMBER *m = nullptr;
};

TEST_F(MEMBERLISTS, SkillsInOrderAndFolders)
{
    ASSERT_NE(dialogseams.skilllist, nullptr);
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.skilllist(owner, m), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mode, ITEMDLG_USE);
    ASSERT_EQ(d->cells.count(), 3);
    EXPECT_EQ(d->cells.at(1)->getname(), gamedb.skills.at(1)->getname());
    EXPECT_EQ(d->cells.at(0)->colour, COLOUR_T1);
    owner->deletechildren();
    // Skill 0 becomes a folder of the fire element: it then lists only the fire skill.
    SSKILLINFO &folder = *gamedb.skills.at(0);
    SKOUKA1::HEAD h = folder.skill.head();
    h.kind = 7;
    folder.skill.sethead(h);
    folder.skill.elements.set(0, 100);
    d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.skilllist(owner, m), CHILD_SUBDIALOG));
    EXPECT_EQ(d->cells.at(0)->colour, COLOUR_T3);
    pick(d, 0);
    EXPECT_EQ(d->child.get(), nullptr);
    ASSERT_EQ(d->cells.count(), 2); // the folder and the fire skill
    EXPECT_EQ(d->cells.at(1)->id, 1);
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(owner->child.get(), nullptr);
}

// The skills for use outside battle: columns of 32 cells (the names and the help are narrower),
// two at most, a help window 64 cells wide, and the cursor on the member's last skill used
// outside battle.
TEST_F(MEMBERLISTS, TheSkillListsLayout)
{
    m->memc.set16(SMEMVARIA_C::SKILL, 2);
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.skilllist(owner, m), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    ASSERT_LE(d->helpwidth(), 32);
    EXPECT_EQ(d->colwidth, 32);
    EXPECT_EQ(d->maxcolumns, 2);
    EXPECT_EQ(d->helpwrap, 64);
    EXPECT_EQ(d->helpboxwidth, 64);
    ASSERT_GE(d->cursorindex(), 0);
    EXPECT_EQ(d->cells.at(d->cursorindex())->id, 2);
}

// With a cost point value named, every skill shows the negative of its cost of it, "+0" for the
// attack, which costs nothing: the demo's fire costs 4 MP, its heal 3, and neither costs HP (point
// value 0, which is a value like any other). A negative setting names none: no cost column.
TEST_F(MEMBERLISTS, EverySkillShowsItsCostEvenWithoutOne)
{
    ASSERT_EQ(gamedb.cdps.at(0)->getname(), SSTR("ＨＰ"));
    ASSERT_EQ(gamedb.cdps.at(1)->getname(), SSTR("ＭＰ"));
    struct ROW {
        int16_t costcdp;
        const char *costs[3]; // nullptr: the cell has no second record
    } rows[] = {
        {-1, {nullptr, nullptr, nullptr}},
        {0, {"+0", "+0", "+0"}},
        {1, {"+0", "-4", "-3"}},
    };
    for (const ROW &r : rows) {
        gamedb.base.costcdp = r.costcdp;
        owner->deletechildren();
        auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.skilllist(owner, m), CHILD_SUBDIALOG));
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->cells.count(), 3);
        for (int i = 0; i < 3; i++) {
            const SSLCCELL &c = *d->cells.at(i);
            if (r.costs[i])
                EXPECT_EQ(c.sub.getname(), SSTR(r.costs[i])) << "cost point " << r.costcdp << ", skill " << i;
            else
                EXPECT_EQ(c.sub.names.count(), 0) << "cost point " << r.costcdp << ", skill " << i;
        }
    }
}

TEST_F(MEMBERLISTS, UsingASkillRemembersIt)
{
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.skilllist(owner, m), CHILD_SUBDIALOG));
    pick(d, 2);
    EXPECT_EQ(m->memc.get16(SMEMVARIA_C::SKILL), 2);
}

TEST_F(MEMBERLISTS, EquipmentSlotsWithWhatTheyHold)
{
    ASSERT_NE(dialogseams.slotlist, nullptr);
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mode, ITEMDLG_EQUIP);
    ASSERT_EQ(d->cells.count(), 2);
    EXPECT_EQ(d->cells.at(0)->getname(), gamedb.eqtypes.at(0)->getname());
    EXPECT_EQ(d->cells.at(0)->sub.getname(), gamedb.items.at(ITEM_SWORD)->getname());
    EXPECT_EQ(d->cells.at(0)->subcolour, COLOUR_T1);
    EXPECT_EQ(d->cells.at(0)->flags, 7);
    EXPECT_EQ(d->cells.at(1)->flags, 5);      // locked
    EXPECT_EQ(d->cells.at(1)->subcolour, COLOUR_T3); // no entry for the type
    EXPECT_EQ(d->cells.at(0)->subalign, 0);
    EXPECT_EQ(d->cells.at(1)->subalign, 0);
    EXPECT_EQ(d->detaillines, 16);
    EXPECT_TRUE(std::string(d->help.c_str()).find(displayname(*getsysmsg(16)).c_str()) != std::string::npos);
    EXPECT_EQ(dialogseams.slotlist(owner, m, 7), nullptr);
}

// A hidden equipment slot type that holds something is listed all the same, item 0 too; a hidden
// job slot type is not, whatever job it holds.
TEST_F(MEMBERLISTS, AHiddenSlotHoldingItemZeroIsListed)
{
    m->equipment.add(SSRCIND{1, 0});
    m->current.eqtflags.setvalue(1, 16);
    m->current.jbtflags.setvalue(0, 16);
    auto *d = dynamic_cast<CITEMDIALOG *>(
        owner->attachchild(dialogseams.slotlist(owner, m, DATATYPE_EQTYPE), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cells.count(), 2);
    EXPECT_EQ(d->cells.at(1)->id, 1);
    owner->deletechildren();
    d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, DATATYPE_JOBTYPE), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cells.count(), 0);
}

// Both slot lists build their slots: the equipment slot types with the item held, the job slot
// types with the job held.
TEST_F(MEMBERLISTS, BothSlotListsListTheirTypesWithWhatEachHolds)
{
    m->current.jbtflags.setvalue(0, 1 | 4);
    struct ROW {
        int datatype;
        SSTR type, held;
    } rows[] = {{DATATYPE_EQTYPE, gamedb.eqtypes.at(0)->getname(), gamedb.items.at(ITEM_SWORD)->getname()},
                {DATATYPE_JOBTYPE, gamedb.jobtypes.at(0)->getname(), gamedb.jobs.at(0)->getname()}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(r.datatype);
        owner->deletechildren();
        auto *d = dynamic_cast<CITEMDIALOG *>(
            owner->attachchild(dialogseams.slotlist(owner, m, int16_t(r.datatype)), CHILD_SUBDIALOG));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->mode, ITEMDLG_EQUIP);
        EXPECT_EQ(d->datatype, r.datatype);
        ASSERT_GE(d->cells.count(), 1);
        EXPECT_EQ(d->cells.at(0)->id, 0);
        EXPECT_STREQ(d->cells.at(0)->getname().c_str(), r.type.c_str());
        EXPECT_STREQ(d->cells.at(0)->sub.getname().c_str(), r.held.c_str());
        EXPECT_EQ(d->cells.at(0)->flags, 7);
    }
}

// A slot that holds nothing shows its type's word for nothing, in t3 where the member has no
// entry for the type.
TEST_F(MEMBERLISTS, AnEmptySlotShowsItsTypesWordForNothing)
{
    gamedb.eqtypes.at(1)->second.names.clear();
    gamedb.eqtypes.at(1)->second.names.add("Bare");
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cells.count(), 2);
    EXPECT_STREQ(d->cells.at(1)->sub.getname().c_str(), "Bare");
    EXPECT_EQ(d->cells.at(1)->subcolour, COLOUR_T3);
}

TEST_F(MEMBERLISTS, ASlotOpensWhatFitsItAndLockedSlotsRefuse)
{
    party().bag.additem(ITEM_SWORD, 1);
    party().bag.additem(3, 1); // the robe: armour only
    party().bag.additem(ITEM_GEM, 1);
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
    d->cells.at(1)->flags |= 1;
    pick(d, 1); // the locked armour slot
    EXPECT_NE(dynamic_cast<CMESSAGEBOX *>(d->child.get()), nullptr);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    d->deletechildren();
    pick(d, 0);
    auto *c = dynamic_cast<CITEMDIALOG *>(d->child.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->datatype, 7);
    EXPECT_EQ(c->slot, 0);
    ASSERT_GE(cellof(c, ITEM_SWORD), 0);
    EXPECT_EQ(cellof(c, 3), -1);
    EXPECT_EQ(cellof(c, ITEM_GEM), -1);
    EXPECT_GE(cellof(c, command(30)), 0);
    EXPECT_TRUE(std::string(c->help.c_str()).find((SSTR("\n(") + gamedb.eqtypes.at(0)->getname() + "：" +
                                                   displayname(*gamedb.items.at(ITEM_SWORD)) + ")").c_str()) !=
                std::string::npos)
        << c->help.c_str();
    pick(c, command(31)); // every item with an equipment part
    EXPECT_GE(cellof(c, 3), 0);
    EXPECT_EQ(cellof(c, ITEM_GEM), -1);
    // Emptying the slot puts the sword back into the bag (one fits) and closes the choices.
    party().bag.removeitem(ITEM_SWORD, 1, true);
    soundqueue.clear();
    pick(c, command(30));
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    tick();
    EXPECT_EQ(d->child.get(), nullptr);
    EXPECT_EQ(held(ITEM_SWORD), 1);
    bool worn = false;
    for (int i = 0; i < m->equipment.count(); i++)
        worn = worn || m->equipment[i].value == ITEM_SWORD;
    EXPECT_FALSE(worn);
}

// A member's job slot list opens, for a slot type that may be changed, the jobs of that slot as
// the equipment slot list opens the items: 16 rows, the decide sound.
TEST_F(MEMBERLISTS, AJobSlotOpensTheJobsThatFitIt)
{
    m->current.jbtflags.setvalue(0, 1 | 4);
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 15), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    ASSERT_GE(cellof(d, 0), 0);
    pickchoosable(d, 0);
    auto *c = dynamic_cast<CITEMDIALOG *>(d->child.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mode, ITEMDLG_EQUIP);
    EXPECT_EQ(c->datatype, DATATYPE_JOB);
    EXPECT_EQ(c->slot, 0);
    EXPECT_EQ(c->maxrows, 16);
    EXPECT_EQ(c->maxcolumns, 1);
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    EXPECT_EQ(m->jobs[0].value, 0); // nothing changed yet
    // Its help names the slot type and the job the slot holds.
    EXPECT_NE(std::string(c->help.c_str())
                  .find((SSTR("\n(") + gamedb.jobtypes.at(0)->getname() + "：" + displayname(*gamedb.jobs.at(0)) + ")")
                            .c_str()),
              std::string::npos)
        << c->help.c_str();
}

// Skill 0 is a skill as any other: choosing it from the list remembers it as the last one used.
TEST_F(MEMBERLISTS, UsingSkillZeroRemembersItToo)
{
    m->memc.set16(SMEMVARIA_C::SKILL, 2);
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.skilllist(owner, m), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    pick(d, 0);
    EXPECT_EQ(m->memc.get16(SMEMVARIA_C::SKILL), 0);
}

// In a mode that neither uses skills outside battle nor starts them in battle, every skill of
// the list counts as usable: enabled, in colour t1.
TEST_F(MEMBERLISTS, SkillsOfOtherModesAreUsableInColourOne)
{
    auto *d = owner->attachchild(makebattleskilllist(owner, m, ITEMDLG_READONLY, 16, nullptr), CHILD_SUBDIALOG);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cells.count(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(d->cells.at(i)->colour, COLOUR_T1) << i;
        EXPECT_EQ(d->cells.at(i)->flags, 7) << i;
    }
}

// The jobs for a slot offer emptying it as the equipment choices do: unless the slot type is
// fixed for the member (256), whether or not it is locked outside battle (64).
TEST_F(MEMBERLISTS, AJobSlotOffersEmptyingUnlessItsTypeIsFixed)
{
    struct EMPTYCASE {
        int32_t flags;
        bool offered;
    };
    for (const EMPTYCASE &t : {EMPTYCASE{1 | 4, true}, EMPTYCASE{1 | 4 | 256, false}, EMPTYCASE{1 | 64, true}}) {
        SCOPED_TRACE(t.flags);
        m->current.jbtflags.setvalue(0, t.flags);
        auto *d = owner->attachchild(makememberslots(owner, nullptr, nullptr, m, nullptr, DATATYPE_JOBTYPE, 0),
                                     CHILD_SUBDIALOG);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->datatype, DATATYPE_JOB);
        EXPECT_EQ(cellof(d, command(36)) >= 0, t.offered);
        owner->deletechildren();
    }
}

// The command that empties a slot ends the choices with 0 when the slot is emptied, like any
// equipping; where the slot type is fixed for the member it is refused over the choices, which
// stay open.
TEST_F(MEMBERLISTS, EmptyingASlotEndsTheChoicesWithZeroOrIsRefusedAndTheyStay)
{
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    pick(d, 0);
    auto *c = dynamic_cast<CITEMDIALOG *>(d->child.get());
    ASSERT_NE(c, nullptr);
    ASSERT_GE(cellof(c, command(30)), 0);
    m->current.eqtflags.setvalue(0, 1 | 4 | 256); // fixed from now on
    soundqueue.clear();
    pick(c, command(30));
    EXPECT_EQ(c->closeflag, 0);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    EXPECT_EQ(m->equipment.findvalue(0), ITEM_SWORD);
    c->deletechildren();
    m->current.eqtflags.setvalue(0, 1 | 4);
    soundqueue.clear();
    pick(c, command(30));
    EXPECT_EQ(c->closeflag, 1);
    EXPECT_EQ(c->result, 0);
    tick();
    EXPECT_EQ(d->child.get(), nullptr);
    EXPECT_EQ(d->childresult, 0);
    EXPECT_EQ(held(ITEM_SWORD), 1);
}

// A member's slot list shows at most eight rows; its detail page holds 18 less the rows shown.
TEST_F(MEMBERLISTS, TheSlotListShowsAtMostEightRows)
{
    for (int t = gamedb.eqtypes.count(); t < 12; t++)
        gamedb.eqtypes.atgrow(t)->names.add("Slot");
    struct ROW {
        int types;
        int16_t rows, lines;
    } rows[] = {{1, 1, 17}, {7, 7, 11}, {8, 8, 10}, {9, 8, 10}, {12, 8, 10}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(r.types);
        for (int t = 0; t < 12; t++)
            m->current.eqtflags.setvalue(int16_t(t), t < r.types ? 1 | 4 : 16); // 16: hidden
        owner->deletechildren();
        auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->cells.count(), r.types);
        EXPECT_EQ(d->visiblerows, r.rows);
        EXPECT_EQ(d->detaillines, r.lines);
        EXPECT_EQ(d->maxcolumns, 1);
        EXPECT_EQ(d->visiblecolumns, 1);
    }
}

// Shown in more rows than the slot form's eight, a slot list's detail pages hold 18 less the rows
// shown, and one line once more than 16 rows are shown (the default maximum is 16 rows).
TEST_F(MEMBERLISTS, ALongSlotListsDetailLines)
{
    for (int t = gamedb.eqtypes.count(); t < 20; t++)
        gamedb.eqtypes.atgrow(t)->names.add("Slot");
    struct ROW {
        int types;
        int16_t maxrows, lines;
    } rows[] = {{15, 20, 3}, {16, 20, 2}, {17, 20, 1}, {20, 20, 1}, {17, 16, 2}, {20, 0, 2}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(testing::Message() << r.types << " types in " << r.maxrows << " rows");
        for (int t = 0; t < 20; t++)
            m->current.eqtflags.setvalue(int16_t(t), t < r.types ? 1 | 4 : 16); // 16: hidden
        owner->deletechildren();
        SSELECTOPTS o = itemdialogopts();
        o.maxrows = r.maxrows;
        o.maxcolumns = 1;
        auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, m, nullptr, ITEMDLG_EQUIP,
                                                                   0, DATATYPE_EQTYPE, "", -1, o, nullptr, 0, 100),
                                     CHILD_SUBDIALOG);
        ASSERT_EQ(d->cells.count(), r.types);
        EXPECT_EQ(d->detaillines, r.lines);
    }
}

// A member's slot list has columns of 32 cells at least and 64 at most: short slots keep 32, a
// slot type of a hundred cells is held to 64.
TEST_F(MEMBERLISTS, TheSlotListsColumnsAreThirtyTwoToSixtyFourCellsWide)
{
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->colwidth, 32);
    owner->deletechildren();
    const int16_t wide = int16_t(gamedb.eqtypes.count());
    gamedb.eqtypes.atgrow(wide)->names.add(std::string(100, 'S').c_str());
    m->current.eqtflags.setvalue(wide, 1 | 4);
    d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(cellindex(*d, wide) >= 0, true);
    EXPECT_EQ(d->colwidth, 64);
}

// With the detail panel on, the items offered for an equipment slot are described themselves,
// not by what the member holds in a slot type of their number.
TEST_F(MEMBERLISTS, TheDetailOfAnItemForASlotDescribesThatItem)
{
    party().bag.additem(ITEM_SWORD, 1);
    auto *d = owner->attachchild(makememberslots(owner, nullptr, nullptr, m, nullptr, DATATYPE_EQTYPE, 0),
                                 CHILD_SUBDIALOG);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->datatype, DATATYPE_ITEM);
    int i = cellof(d, ITEM_SWORD);
    ASSERT_GE(i, 0);
    putcursor(*d, i);
    d->detailon = 1;
    d->afterinput();
    EXPECT_TRUE(std::string(d->detailtitle.c_str()).find(displayname(*gamedb.items.at(ITEM_SWORD)).c_str()) !=
                std::string::npos)
        << d->detailtitle.c_str();
}

// With the detail panel on, a job list describes the job under the cursor: job 0 as any other.
TEST_F(MEMBERLISTS, TheDetailOfAJobListDescribesJobZeroToo)
{
    m->current.jbtflags.setvalue(0, 1 | 4);
    auto *d = owner->attachchild(makememberslots(owner, nullptr, nullptr, m, nullptr, DATATYPE_JOBTYPE, 0),
                                 CHILD_SUBDIALOG);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->datatype, DATATYPE_JOB);
    int i = cellof(d, 0);
    ASSERT_GE(i, 0);
    putcursor(*d, i);
    d->detailon = 1;
    d->afterinput();
    EXPECT_TRUE(std::string(d->detailtitle.c_str()).find(displayname(*gamedb.jobs.at(0)).c_str()) !=
                std::string::npos)
        << d->detailtitle.c_str();
}

TEST_F(MEMBERLISTS, InBattleASlotIsChangeableOnlyWhereItsTypeAllowsItThere)
{
    gamedb.eqtypes.at(0)->jtypec.set16(0, 0); // the weapon slot: the member's own flags alone
    int battle = 0;
    owner->battle = reinterpret_cast<CBATTLE *>(&battle);
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cells.at(0)->flags, 5); // changeable outside battle only
    m->current.eqtflags.setvalue(0, 1 | 4 | 8);
    d->layout();
    EXPECT_EQ(d->cells.at(0)->flags, 7);
    m->current.eqtflags.setvalue(0, 1 | 4 | 8 | 128);
    d->layout();
    EXPECT_EQ(d->cells.at(0)->flags, 5); // locked in battle
    owner->deletechildren();
    owner->battle = nullptr;
}

// In battle, choosing a slot whose type may change outside battle only is refused with system
// text 18 over the list, and the buzzer sounds; outside battle the same slot opens its choices.
TEST_F(MEMBERLISTS, InBattleASlotItsTypeKeepsThereIsRefused)
{
    gamedb.eqtypes.at(0)->jtypec.set16(0, 0); // the weapon slot: the member's own flags alone
    gamedb.systexts[18] = "Not in battle";
    int battle = 0;
    owner->battle = reinterpret_cast<CBATTLE *>(&battle);
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    d->cells.at(0)->flags |= 1;
    pick(d, 0);
    auto *box = dynamic_cast<CMESSAGEBOX *>(d->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text.c_str(), "Not in battle");
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    owner->deletechildren();
    owner->battle = nullptr;
    d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    pick(d, 0);
    EXPECT_NE(dynamic_cast<CITEMDIALOG *>(d->child.get()), nullptr);
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    owner->deletechildren();
}

TEST_F(MEMBERLISTS, PartyItemsListTheMembersEquipmentFirst)
{
    party().formation.resize(1);
    party().formation[0].member = 0;
    party().bag.additem(ITEM_GEM, 2);
    auto *d = owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_PARTYITEMS, 0), CHILD_DIALOG);
    ASSERT_GE(d->cells.count(), 2);
    EXPECT_EQ(d->cells.at(0)->id, ITEM_SWORD);
    EXPECT_EQ(d->cells.at(0)->sub.getname(), SSTR("E"));
    EXPECT_EQ(d->cells.at(1)->id, ITEM_GEM);
    EXPECT_EQ(d->cells.at(1)->sub.getname(), SSTR("2"));
    owner->deletechildren();
    d = owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_ALLITEMS, 0), CHILD_DIALOG);
    EXPECT_EQ(d->cells.at(0)->id, ITEM_SWORD);
}

TEST_F(MEMBERLISTS, TheItemUsedOrChosenIsThePartysLastItem)
{
    party().formation.resize(1);
    party().formation[0].member = 0;
    party().bag.additem(ITEM_HERB, 1);
    party().bag.additem(ITEM_GEM, 1);
    auto lastitem = [&] { return party().partyc.get16(SPARTY_C::LASTITEM); };
    party().partyc.set16(SPARTY_C::LASTITEM, -1);
    CITEMDIALOG *d = openitems(ITEMDLG_USE);
    pick(d, ITEM_GEM); // no use: refused
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    EXPECT_EQ(lastitem(), -1);
    d->deletechildren();
    pick(d, ITEM_HERB); // opens the member selection for the herb
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    EXPECT_EQ(lastitem(), ITEM_HERB);
    owner->deletechildren();
    // A plain list of items (list flag 2: choosable cells) closes with the item, which is
    // remembered too.
    gamestate.addzuk(DATATYPE_ITEM, ITEM_ANTIDOTE);
    d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr, ITEMDLG_PLAIN, 2, 7,
                                                         "", -1, itemdialogopts(), nullptr, 0, 100),
                           CHILD_DIALOG);
    pick(d, ITEM_ANTIDOTE);
    EXPECT_EQ(lastitem(), ITEM_ANTIDOTE);
    EXPECT_EQ(d->closeflag, 1);
    EXPECT_EQ(d->result, ITEM_ANTIDOTE);
    owner->deletechildren();
    // So is an item chosen from the party's items for an event; the list closes with it and
    // plays the cell's sound.
    soundqueue.clear();
    d = owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_READONLY, 0), CHILD_DIALOG);
    pick(d, ITEM_GEM);
    EXPECT_EQ(lastitem(), ITEM_GEM);
    EXPECT_EQ(d->closeflag, 1);
    EXPECT_EQ(d->result, ITEM_GEM);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
}

TEST_F(ITEMDIALOG, EventsOpenNumberEntryItemListsAndShops)
{
    installdialogs();
    ASSERT_NE(evworld.numberdialog, nullptr);
    ASSERT_NE(evworld.itemdialog, nullptr);
    SNUMBERENTRY e;
    e.prompt = "How many?";
    e.digits = 3;
    e.x = 100;
    e.y = 90;
    e.maximum = 50;
    e.initial = 70;
    e.rate = 3;
    e.minimum = 4;
    e.cancelable = 0;
    std::unique_ptr<CESSENCE> t = evworld.numberdialog(owner, nullptr, nullptr, e);
    auto *n = dynamic_cast<CINPNUMDLG *>(t.get());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->value, 50);
    EXPECT_EQ(n->columns, 3);
    EXPECT_EQ(n->item, NUMINPUT_PLAIN);
    EXPECT_EQ(n->posx, 100);
    EXPECT_EQ(n->posy, 90);
    EXPECT_EQ(n->unitprice, 3);
    EXPECT_EQ(n->minimum, 4);
    EXPECT_EQ(n->maximum, 50);
    EXPECT_EQ(n->cancelallowed, 0);
    // The entry's kind and the item it counts.
    e.mode = NUMINPUT_SELL;
    e.source = ITEM_GEM;
    t = evworld.numberdialog(owner, nullptr, nullptr, e);
    n = dynamic_cast<CINPNUMDLG *>(t.get());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->kind, NUMINPUT_SELL);
    EXPECT_EQ(n->item, ITEM_GEM);
    // An item list stands at the event's position, its count the price rate, with no slot.
    t = evworld.itemdialog(owner, nullptr, nullptr, 100, 90, 50, ITEMDLG_SELL, 1, 0);
    auto *d = dynamic_cast<CITEMDIALOG *>(t.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mode, ITEMDLG_SELL);
    EXPECT_EQ(d->pricerate, 50);
    EXPECT_EQ(d->listflags, 1);
    EXPECT_EQ(d->slot, -1);
    EXPECT_EQ(d->anchorx, 100);
    EXPECT_EQ(d->anchory, 90);
    EXPECT_EQ(d->detailon, 0); // the detail panel starts off
    // A shop's count names the shop, its operand is the price rate.
    t = evworld.itemdialog(owner, nullptr, nullptr, 100, 90, 1, ITEMDLG_SHOP, 0, 80);
    d = dynamic_cast<CITEMDIALOG *>(t.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->shop.text, SSTR("宝石店"));
    EXPECT_EQ(d->slot, 1);
    EXPECT_EQ(d->pricerate, 80);
    EXPECT_EQ(d->detailon, 0);
    evworld.numberdialog = nullptr;
    evworld.itemdialog = nullptr;
    evworld.textinputdialog = nullptr;
    dialogseams.skilllist = nullptr;
    dialogseams.slotlist = nullptr;
}

TEST_F(ITEMDIALOG, ClosingClearsTheMusicOverride)
{
    musicoverride.music = 4;
    openitems(ITEMDLG_USE);
    owner->deletechildren();
    EXPECT_EQ(musicoverride.music, -2);
    EXPECT_EQ(musicoverride.mode, 2);
}

// An item list puts the party's bag in order when it opens and again when it closes; the
// storage is put in list order when a withdrawal or storage list opens and when a deposit or
// withdrawal list closes. Lists of other data types leave both as they are.
TEST_F(ITEMDIALOG, ItemListsPutTheBagsInOrderWhenTheyOpenAndClose)
{
    struct ROW {
        int16_t datatype;
        uint8_t mode;
        bool bagopen, storageopen, bagclose, storageclose;
    } rows[] = {
        {7, ITEMDLG_DISCARD, true, false, true, false},   {7, ITEMDLG_SELL, true, false, true, false},
        {7, ITEMDLG_DEPOSIT, true, false, true, true},    {7, ITEMDLG_WITHDRAW, true, true, true, true},
        {7, ITEMDLG_STORAGE, true, true, true, false},    {10, ITEMDLG_READONLY, false, false, false, false},
        {3, ITEMDLG_READONLY, false, false, false, false},
    };
    // Gem (5) after ore (6): out of list order.
    auto unsort = [](SITEMBAG &bag) {
        bag.clear();
        bag.additem(ITEM_ORE, 1);
        bag.additem(ITEM_GEM, 1);
    };
    auto inorder = [](const SITEMBAG &bag) { return bag.count() > 1 && bag[0].key == ITEM_GEM; };
    for (const ROW &r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.datatype << ", mode " << int(r.mode));
        unsort(party().bag);
        unsort(gamestate.items);
        ASSERT_FALSE(inorder(party().bag));
        ASSERT_FALSE(inorder(gamestate.items));
        owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr, r.mode, 0,
                                                         r.datatype, "", -1, itemdialogopts(), nullptr, 0, 100),
                           CHILD_DIALOG);
        EXPECT_EQ(inorder(party().bag), r.bagopen);
        EXPECT_EQ(inorder(gamestate.items), r.storageopen);
        unsort(party().bag);
        unsort(gamestate.items);
        owner->deletechildren();
        EXPECT_EQ(inorder(party().bag), r.bagclose);
        EXPECT_EQ(inorder(gamestate.items), r.storageclose);
    }
}

// After its layout an item list adds the party's bag to the item dictionary; a withdrawal or
// storage list adds the storage's items too, other item lists leave those unmet. A list of
// another data type adds neither.
TEST_F(ITEMDIALOG, ItemListsAddWhatTheyHoldToTheDictionary)
{
    struct ROW {
        int16_t datatype;
        uint8_t mode;
        bool bag, storage;
    } rows[] = {
        {7, ITEMDLG_USE, true, false},      {7, ITEMDLG_SELL, true, false},   {7, ITEMDLG_DEPOSIT, true, false},
        {7, ITEMDLG_WITHDRAW, true, true},  {7, ITEMDLG_STORAGE, true, true}, {10, ITEMDLG_READONLY, false, false},
    };
    party().bag.additem(ITEM_GEM, 1);
    gamestate.items.SSRCSHORTARRAY::addpair({ITEM_ORE, 1}, 9999, 0, true);
    for (const ROW &r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.datatype << ", mode " << int(r.mode));
        gamestate.subzuk(DATATYPE_ITEM, ITEM_GEM);
        gamestate.subzuk(DATATYPE_ITEM, ITEM_ORE);
        ASSERT_FALSE(gamestate.inzuk(DATATYPE_ITEM, ITEM_GEM));
        ASSERT_FALSE(gamestate.inzuk(DATATYPE_ITEM, ITEM_ORE));
        owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr, r.mode, 0,
                                                         r.datatype, "", -1, itemdialogopts(), nullptr, 0, 100),
                           CHILD_DIALOG);
        EXPECT_EQ(gamestate.inzuk(DATATYPE_ITEM, ITEM_GEM), r.bag);
        EXPECT_EQ(gamestate.inzuk(DATATYPE_ITEM, ITEM_ORE), r.storage);
        owner->deletechildren();
    }
}

// An item list's detail pages hold the database's detail line count, one line as well as several.
TEST_F(ITEMDIALOG, DetailPagesHoldTheDatabasesLineCount)
{
    for (int16_t lines : {1, 5}) {
        SCOPED_TRACE(lines);
        gamedb.base.boxheights[0] = lines;
        EXPECT_EQ(openitems(ITEMDLG_USE)->detaillines, lines);
        owner->deletechildren();
    }
}

// A database without a detail line count (0 or less) gives pages of 16 lines.
TEST_F(ITEMDIALOG, DetailPagesWithoutALineCountHoldSixteen)
{
    for (int16_t lines : {0, -1}) {
        SCOPED_TRACE(lines);
        gamedb.base.boxheights[0] = lines;
        EXPECT_EQ(openitems(ITEMDLG_USE)->detaillines, 16);
        owner->deletechildren();
    }
}

// A plain list of enemies ends with the command cell of system message 39, one of music with that
// of message 37.
TEST_F(ITEMDIALOG, PlainListsOfEnemiesAndMusicEndWithTheirCommandCells)
{
    const struct {
        int16_t type, last;
    } rows[] = {{5, command(39)}, {16, command(37)}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.type);
        auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr,
                                                                   ITEMDLG_PLAIN, 0, r.type, "", -1, itemdialogopts(),
                                                                   nullptr, 0, 100),
                                     CHILD_DIALOG);
        ASSERT_GT(d->cells.count(), 0);
        EXPECT_EQ(d->cells.at(d->cells.count() - 1)->id, r.last);
        owner->deletechildren();
    }
}

// A price of 0 is a price like any other: the sale shows it, and selling gives nothing for the
// item, which leaves the bag all the same.
TEST_F(ITEMDIALOG, AnItemOfPriceZeroSellsForNothing)
{
    gamedb.items.at(ITEM_PEARL)->itemc.set64(SITEMINFO_C::PRICE, 0);
    party().bag.additem(ITEM_PEARL, 2);
    const SSTR price = displayname(*getsysmsg(65)) + "：", currency = getsysmsg(55)->getname();
    CITEMDIALOG *d = openitems(ITEMDLG_SELL);
    EXPECT_STREQ(helpof(d, ITEM_PEARL).c_str(), (price + "0" + currency).c_str());
    pick(d, ITEM_PEARL);
    EXPECT_EQ(d->child.get(), nullptr); // no refusal
    EXPECT_EQ(held(ITEM_PEARL), 1);
    EXPECT_EQ(money(), 1000);
}

// A required item is marked when the party holds fewer than the entry needs (two herbs here):
// none, one short, exactly enough and more.
TEST_F(ITEMDIALOG, ShopMaterialIsMarkedOnlyWhenShort)
{
    const struct {
        int held;
        bool marked;
    } rows[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const auto &r : rows) {
        party().bag.removeitem(ITEM_HERB, held(ITEM_HERB), true);
        if (r.held > 0)
            party().bag.additem(ITEM_HERB, int16_t(r.held));
        CITEMDIALOG *d = openshop();
        helpof(d, 2);
        std::string text(d->detailbody.c_str());
        SSTR line = displayname(*gamedb.items.at(ITEM_HERB)) + "×2 (" + helditemtext(party(), ITEM_HERB) + ")%cd";
        SSTR head = SSTR("%ct3《") + displayname(*getsysmsg(73)) + "》%ct1\n";
        EXPECT_EQ(text.find(((r.marked ? head + "%cdw" : head) + line + "\r").c_str()), 0u) << r.held << ": " << text;
        owner->deletechildren();
    }
}

// With the quantity option on, every mode that hands items over opens the number entry at
// (64, 64) with four digits: titled with its own word in brackets (a shop with its name, one
// without it with the shop's word), of its own kind, with the amount of one as its unit.
TEST_F(ITEMDIALOG, EveryQuantityEntryHasItsTitleKindAndUnit)
{
    party().bag.additem(ITEM_GEM, 2);
    gamestate.items.SSRCSHORTARRAY::addpair({ITEM_GEM, 3}, 9999, 0, true);
    toggleswitch(SWITCH_QUANTITY);
    auto bracketed = [](const SSTR &word) { return SSTR("［") + word + "］"; };
    auto word = [](int n) { return displayname(*getsysmsg(n)); };
    const struct ROW {
        uint8_t mode;
        int16_t shop; // -1: the party's items
        int16_t id;   // the item, or the shop entry
        SSTR title;
        uint8_t kind;
        int64_t unit;
        int16_t item;
    } rows[] = {
        {ITEMDLG_SELL, -1, ITEM_GEM, bracketed(word(27)), NUMINPUT_SELL, 120, ITEM_GEM},
        {ITEMDLG_DISCARD, -1, ITEM_GEM, bracketed(word(25)), NUMINPUT_SELL, 0, ITEM_GEM},
        {ITEMDLG_DEPOSIT, -1, ITEM_GEM, bracketed(word(33)), NUMINPUT_PUTIN, 0, ITEM_GEM},
        {ITEMDLG_WITHDRAW, -1, ITEM_GEM, bracketed(word(34)), NUMINPUT_TAKEOUT, 0, ITEM_GEM},
        {ITEMDLG_SHOP, 1, 1, bracketed("宝石店"), NUMINPUT_BUY, 157, ITEM_ORE},
        {ITEMDLG_SHOP, 2, 1, bracketed(word(26)), NUMINPUT_BUY, 101, ITEM_ORE},
    };
    for (const ROW &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.mode) << " " << r.shop);
        owner->deletechildren();
        CITEMDIALOG *d = r.shop >= 0 ? openshop(r.shop) : openitems(r.mode);
        pick(d, r.id);
        auto *n = dynamic_cast<CINPNUMDLG *>(d->child.get());
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(d->childkind, CHILD_SUBDIALOG);
        EXPECT_STREQ(n->prompt.c_str(), r.title.c_str());
        EXPECT_EQ(n->kind, r.kind);
        EXPECT_EQ(n->unitprice, r.unit);
        EXPECT_EQ(n->item, r.item);
        EXPECT_EQ(n->hasentry, r.shop >= 0);
        EXPECT_EQ(n->columns, 4);
        EXPECT_EQ(n->posx, 64);
        EXPECT_EQ(n->posy, 64);
        EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    }
}

// The detail window's own first extra button turns its panel on and off, with the cursor sound.
TEST_F(ITEMDIALOG, TheDetailBaseTurnsItsPanelOnAndOff)
{
    SSELECTOPTS o;
    o.frames = 0;
    auto *d = adopt(*owner, new CITEMDLGBASE(owner, nullptr, nullptr, o), CHILD_DIALOG);
    for (uint8_t want : {1, 0}) {
        soundqueue.clear();
        d->extra1();
        EXPECT_EQ(d->detailon, want);
        EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    }
}

// A purchase without the quantity entry plays the entry's own sound, sound 0 among them; without
// one (a negative sound) the decide sound.
TEST_F(ITEMDIALOG, APurchasePlaysTheEntrysOwnSound)
{
    for (int16_t sound : {0, 7, -1, -2}) {
        SCOPED_TRACE(sound);
        owner->deletechildren();
        CITEMDIALOG *d = openshop();
        d->shop.entries[0].entryc.set16(SSHOPENTRY_C::SOUND, sound);
        pickid(*d, 0);
        EXPECT_EQ(sounds(), std::vector<int16_t>{sound >= 0 ? sound : int16_t(SOUND_DECIDE)});
    }
}

// A toggled option first grows the flag words to five, never fewer than there were.
TEST_F(ITEMDIALOG, TogglingAnOptionGrowsTheFlagWordsToFive)
{
    for (int words : {0, 4, 5, 7}) {
        SCOPED_TRACE(words);
        gamestate.flags = SLONGVECTOR();
        if (words > 0)
            gamestate.flags.resize(words);
        for (int i = 0; i < words; i++)
            if (i != 4)
                gamestate.flags.set(i, 100 + i);
        toggleswitch(SWITCH_QUANTITY);
        EXPECT_EQ(gamestate.flags.count(), std::max(words, 5));
        EXPECT_EQ(gamestate.flags.get(4), 0x800);
        // The words the table held keep their values.
        for (int i = 0; i < words; i++) {
            if (i != 4) {
                EXPECT_EQ(gamestate.flags.get(i), 100 + i) << i;
            }
        }
    }
}

// Names longer than 24 cells are cut there: what a slot holds, and a member in a member list.
TEST_F(MEMBERLISTS, SlotContentsAndMemberNamesAreCutTo24Cells)
{
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    *gamedb.items.at(ITEM_SWORD)->names.at(0) = SSTR(name.c_str());
    *m->names.at(0) = SSTR(name.c_str());
    party().formation.resize(1);
    party().formation[0].member = 0;
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.slotlist(owner, m, 14), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    ASSERT_GE(d->cells.count(), 1);
    EXPECT_STREQ(d->cells.at(0)->sub.getname().c_str(), name.substr(0, 24).c_str());
    owner->deletechildren();
    auto *list = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr,
                                                                  ITEMDLG_READONLY, 0, 3, "", -1, itemdialogopts(),
                                                                  nullptr, 0, 100),
                                    CHILD_DIALOG);
    ASSERT_EQ(list->cells.count(), 1);
    EXPECT_STREQ(list->cells.at(0)->getname().c_str(), name.substr(0, 24).c_str());
    EXPECT_EQ(list->cells.at(0)->flags, 7);
    EXPECT_EQ(list->cells.at(0)->id, 0);
}

// A cell of a build event past the skill table is no skill: choosing it in the skill list uses
// nothing, opens nothing and is not remembered as the member's last skill.
TEST_F(MEMBERLISTS, ASkillCellPastTheTableIsNoSkill)
{
    static int16_t past;
    past = int16_t(gamedb.skills.count());
    SFAKEEVENTS events;
    events.onstart = [](const SFAKEEVENTS::START &s) {
        s.box->cells.addtext("past", -1, "", nullptr, 7, COLOUR_T1, past);
    };
    events.install();
    m->memc.set16(SMEMVARIA_C::SKILL, 1);
    SSELECTOPTS o = itemdialogopts();
    o.buildevent = SEVREF(0, 1);
    auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, m, nullptr, ITEMDLG_USE, 0,
                                                               DATATYPE_SKILL, "", -1, o, nullptr, 0, 100),
                                 CHILD_DIALOG);
    pick(d, past);
    EXPECT_EQ(m->memc.get16(SMEMVARIA_C::SKILL), 1);
    EXPECT_EQ(d->child.get(), nullptr);
}

// List flag bit 0 leaves the shop without its command cell to selling; the quantity option's
// cell stays.
TEST_F(ITEMDIALOG, ListFlagOneLeavesTheShopWithoutSelling)
{
    for (uint8_t flags : {0, 1}) {
        SCOPED_TRACE(int(flags));
        owner->deletechildren();
        CITEMDIALOG *d = owner->attachchild(makeshopdialog(owner, nullptr, nullptr, 1, flags), CHILD_DIALOG);
        EXPECT_EQ(cellof(d, command(27)) >= 0, flags == 0);
        EXPECT_GE(cellof(d, command(29)), 0);
    }
}

// A list of a member's names the member after the title, before the mode's word.
TEST_F(MEMBERLISTS, TheHelpNamesTheMemberAfterTheTitle)
{
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.skilllist(owner, m), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    const SSTR want = SSTR("［") + displayname(*gamedb.datatype(8)) + "：" + displayname(*m) + "：" +
                      displayname(*getsysmsg(22)) + "］";
    EXPECT_STREQ(d->help.c_str(), want.c_str());
}

// The conditions list opens for a member only: a cell whose id names no member (one a build
// event made) opens nothing, and a second choice keeps the list that is open.
TEST_F(ITEMDIALOG, AMemberListOpensConditionsOfAMemberOnly)
{
    members.resize(2);
    party().formation.resize(2);
    party().formation[0].member = 1;
    auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr,
                                                               ITEMDLG_READONLY, 0, 3, "", -1, itemdialogopts(),
                                                               nullptr, 0, 100),
                                 CHILD_DIALOG);
    d->selected(0, 5);
    EXPECT_EQ(d->child.get(), nullptr);
    d->selected(0, 1);
    const CESSENCE *first = d->child.get();
    ASSERT_NE(first, nullptr);
    d->selected(0, 1);
    EXPECT_EQ(d->child.get(), first);
    owner->deletechildren();
    members.clear();
}

// The slot lists of a member and the choices for one slot are short forms: their help wraps at
// 64 cells in a help window 64 cells wide.
TEST_F(MEMBERLISTS, TheSlotFormsHelpIsSixtyFourCellsWide)
{
    for (int16_t slot : {int16_t(-1), int16_t(0)}) {
        SCOPED_TRACE(slot);
        owner->deletechildren();
        auto *d = owner->attachchild(makememberslots(owner, nullptr, nullptr, m, nullptr, 14, slot), CHILD_SUBDIALOG);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->helpwrap, 64);
        EXPECT_EQ(d->helpboxwidth, 64);
    }
}

// A shop cell whose id lies past the shop's five entries (one a build event made) is no entry: it
// buys nothing and has no detail page.
TEST_F(ITEMDIALOG, AShopCellPastTheEntriesIsNoEntry)
{
    SFAKEEVENTS events;
    events.onstart = [](const SFAKEEVENTS::START &s) {
        s.box->cells.addtext("odd", -1, "", nullptr, 7, COLOUR_T1, 5);
    };
    events.install();
    SSELECTOPTS o = itemdialogopts();
    o.buildevent = SEVREF(0, 1);
    auto *d = owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr, ITEMDLG_SHOP,
                                                               0, 7, "", 1, o, nullptr, 0, 100),
                                 CHILD_DIALOG);
    ASSERT_EQ(d->shop.count(), 5);
    ASSERT_GE(cellof(d, 5), 0);
    d->shop.entries.shrink_to_fit(); // a read past the entries is caught
    pick(d, 5);
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    EXPECT_EQ(d->child.get(), nullptr);
    d->shop.entries.shrink_to_fit();
    helpof(d, 5);
    EXPECT_FALSE(d->detailtitle.notempty());
    EXPECT_FALSE(d->detailbody.notempty());
}

// A locked slot's refusal names the member and the slot's type from the list's own table:
// equipment slot types for the equipment list, job slot types for the job list.
TEST_F(MEMBERLISTS, ALockedSlotsRefusalNamesItsOwnType)
{
    gamedb.systexts[17] = "%[mn]/%[sn]";
    m->current.jbtflags.setvalue(0, 1 | 64);
    ASSERT_NE(gamedb.eqtypes.at(0)->getname(), gamedb.jobtypes.at(0)->getname());
    const struct {
        int datatype;
        int16_t type;
        SSTR name;
    } rows[] = {{DATATYPE_EQTYPE, 1, gamedb.eqtypes.at(1)->getname()},
                {DATATYPE_JOBTYPE, 0, gamedb.jobtypes.at(0)->getname()}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.datatype);
        owner->deletechildren();
        auto *d = dynamic_cast<CITEMDIALOG *>(
            owner->attachchild(dialogseams.slotlist(owner, m, r.datatype), CHILD_SUBDIALOG));
        ASSERT_NE(d, nullptr);
        ASSERT_GE(cellof(d, r.type), 0);
        pickchoosable(d, r.type);
        auto *box = dynamic_cast<CMESSAGEBOX *>(d->child.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, SSTR("Yu/") + r.name);
    }
}

// The choices for one slot show their panel beside the list, as other item lists do; only the
// slot views of a member put it under the list.
TEST_F(MEMBERLISTS, OnlyTheSlotViewsPutTheDetailPanelUnderTheList)
{
    m->current.jbtflags.setvalue(0, 1 | 4);
    const struct {
        int datatype;
        int16_t slot;
        bool under;
    } rows[] = {{DATATYPE_EQTYPE, -1, true}, {DATATYPE_JOBTYPE, -1, true}, {DATATYPE_EQTYPE, 0, false},
                {DATATYPE_JOBTYPE, 0, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.datatype << " " << r.slot);
        owner->deletechildren();
        auto *d = owner->attachchild(makememberslots(owner, nullptr, nullptr, m, nullptr, r.datatype, r.slot),
                                     CHILD_SUBDIALOG);
        ASSERT_NE(d, nullptr);
        const int32_t beside = d->rect.right + 2 * d->winstyle.skin.border + d->margin;
        EXPECT_EQ(d->detailx(), r.under ? d->rect.left + d->margin : beside);
    }
}

// An entry for item 0 is described as any item: the demo's item shop sells the herb first.
TEST_F(ITEMDIALOG, AShopEntryForItemZeroIsDescribed)
{
    CITEMDIALOG *d = openshop(0);
    ASSERT_GE(cellof(d, 0), 0);
    ASSERT_EQ(shopitem(d->shop.entries.at(0)), ITEM_HERB);
    helpof(d, 0);
    SSTR body, title;
    describeitem(*gamedb.items.at(ITEM_HERB), ITEM_HERB, &body, &title);
    EXPECT_TRUE(title.notempty());
    EXPECT_EQ(d->detailtitle, title);
    EXPECT_EQ(d->detailbody, body);
}

} // namespace
