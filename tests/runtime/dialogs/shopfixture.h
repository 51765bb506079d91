#pragma once
// The demo game with a few more items and a shop of its own, converted for the item dialog,
// shop and number entry tests. Items added after the demo's five:
//   5 gem   price 120, storable, stack 99      6 ore    price 101, storable, stack 20
//   7 curse price -1, not storable             8 pearl  price 10, storable, stack 5
// Shop 1 sells: 0 gem at 100%, 1 ore at 150% + 5, 2 gem at 100% for two herbs, 3 curse at a
// negative price, 4 pearl at 100%. Shop 2 (no name) offers the gem never, the ore always and the
// pearl only as a placeholder until it is met.
#include <fstream>
#include <sstream>
#include <string>

#include "core/data/gamestate.h"
#include "core/data/partyrecords.h"
#include "dialogfixture.h"
#include "runtime/members/partyworld.h"
#include "tests/support/fixturegame.h"

inline std::string demofile(const char *name)
{
    std::ifstream f(demogamepath() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::string shopitemtext()
{
    std::string items = demofile("t_info/item.txt");
    if (!items.empty() && items.back() != '\n')
        items += "\n";
    return items + "gem,宝石,,,no_use,no_eq,99,1,120,,光る石\n"
                   "ore,鉱石,,,no_use,no_eq,20,1,101,,重い石\n"
                   "curse,呪いの石,,,no_use,no_eq,99,0,-1,,手放せない\n"
                   "pearl,真珠,,,no_use,no_eq,5,1,10,,小さな玉\n";
}

inline std::string shoptext()
{
    std::string shops = demofile("t_info/shop.txt");
    if (!shops.empty() && shops.back() != '\n')
        shops += "\n";
    return shops + "gemshop,宝石店,(gem,gdr=100),(ore,gdr=150,gdc=5),(gem,gdr=100,mat=(herb:2)),"
                   "(curse,gdr=100,gdc=-10),(pearl,gdr=100)\n"
                   "condshop,,(gem,gdr=100,req=0),(ore,gdr=100,req=1),(pearl,gdr=100,dspunknown=0)\n";
}

enum { ITEM_HERB = 0, ITEM_ANTIDOTE = 1, ITEM_GEM = 5, ITEM_ORE = 6, ITEM_CURSE = 7, ITEM_PEARL = 8 };

class SHOPTEST : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        ASSERT_TRUE(game.convert()) << game.reporttext();
        ASSERT_GE(gamedb.items.count(), 9);
        // Items keep a dictionary here.
        if (SDTPINFO *t = gamedb.datatypes.at(7))
            t->dictslot = 0;
        gamestate.reset();
        parties.clear();
        SPARTY *p = parties.atgrow(0);
        p->partyc.set64(SPARTY_C::MONEY, 1000);
        gamestate.party = 0;
        gamedb.base.systemsounds[0] = SOUND_CURSOR;
        gamedb.base.systemsounds[1] = SOUND_DECIDE;
        gamedb.base.systemsounds[2] = SOUND_BUZZER;
    }
    void TearDown() override
    {
        root.deletechildren();
        parties.clear();
        gamestate.reset();
        DIALOGTEST::TearDown();
    }
    SPARTY &party() { return *parties.at(0); }
    int64_t money() { return party().money(); }
    void setmoney(int64_t m) { party().partyc.set64(SPARTY_C::MONEY, m); }

    FIXTUREGAME game{{{"t_info/item.txt", shopitemtext()}, {"t_info/shop.txt", shoptext()}}};
};
