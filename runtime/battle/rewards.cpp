// What a won or escaped battle hands out.
#include <cmath>

#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/partyrules.h"

namespace {

// Scales an amount by rate / 6000; a rate of 6000 leaves it. Amounts and rates below 0 are the
// data's to give: a battle may take experience and money.
int64_t byrate(int64_t amount, int32_t rate, bool roundup)
{
    return rate == 6000 ? amount : scale64(amount, rate / 6000.0, roundup);
}

} // namespace

void battlerewards(SSTR *text, int kind, const CBATTLE &battle, int escapeinfo, SREWARD *granted)
{
    if (kind != 1 && kind != 3)
        return;
    SPARTY *party = currentpartyrecord();
    SCOND c = party ? partyconds(party->formation) : SCOND();
    SREWARD reward;
    double d = dropfactor(c);
    for (int i = 0; i < battle.battlercount(); ++i) {
        const CBCHARA *b = battle.battlerat(i);
        if (!b || !b->present || b->side == 0)
            continue;
        reward.exp += b->bchc.get64(SBCHLOAD_C::EXP) + spread64(b->bchc.get64(SBCHLOAD_C::EXPSPREAD));
        reward.money += b->bchc.get64(SBCHLOAD_C::MONEY) + spread64(b->bchc.get64(SBCHLOAD_C::MONEYSPREAD));
        if (kind != 1)
            continue;
        for (const SDROP &drop : b->drops.items)
            if (drop.item >= 0 && double(randvalue() % 600) < drop.chance * d)
                reward.items.addpair(SSRCSHORT{drop.item, drop.amount});
        const SBTLSTATE &s = battle.state(i);
        if (s.sourcekind >= 0 && s.sourceid >= 0) {
            if (gamestate.bags.count() <= s.sourcekind)
                gamestate.bags.resize(s.sourcekind + 1);
            if (SSRCSHORTARRAY *counts = gamestate.bags.at(s.sourcekind))
                counts->increment(s.sourceid);
        }
        logknownids(10, b->current.conds);
    }
    if (kind == 1) {
        double f = moneyfactor(c);
        if (f != 1)
            reward.money = scale64(reward.money, f, true);
    }
    const SGAININFO &eg = gamedb.base.expgain;
    const SGAININFO &mg = gamedb.base.moneygain;
    int escapeflag = escapeinfo & 7;
    bool sure = (escapeinfo & 8) != 0;
    reward.exp = byrate(reward.exp, eg.rate, true);
    reward.money = byrate(reward.money, mg.rate, true);
    if (kind == 3) {
        bool noexp = ((eg.flags & 2) && sure) || ((eg.flags & 1) && escapeflag == 2);
        bool nomoney = ((mg.flags & 2) && sure) || ((mg.flags & 1) && escapeflag == 2);
        reward.exp = noexp ? 0 : byrate(reward.exp, eg.rate2, false);
        reward.money = nomoney ? 0 : byrate(reward.money, mg.rate2, false);
    }
    if (granted)
        *granted = reward;
    // The party takes it all: the experience shared and gained with its level lines, then the
    // money and the items.
    if (party)
        partyreward(*party, text, reward, -2);
}
