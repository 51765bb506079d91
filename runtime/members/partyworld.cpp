/*
 * Changes a party's money, items and experience with the message lines that go with them, and
 * supplies the callbacks through which rules, message tags and events read members and parties. A
 * reward runs in a fixed order: experience first, then money and items, then the placing of the
 * formation. The install functions put lambdas into shared tables, and these look up the party or
 * member at each call, so a new party index takes effect at once. A lookup that finds nothing
 * answers with null, 0 or -1.
 */
#include "runtime/members/partyworld.h"

#include <memory>
#include <vector>

#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "runtime/members/memberexp.h"
#include "runtime/members/memberhooks.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/battlerset.h"
#include "runtime/rules/partyrules.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "runtime/text/msgexpand.h"
#include "runtime/text/msgtemplate.h"

namespace {

constexpr int MONEYGAINED = 6;  // system texts
constexpr int MONEYLOST = 7;
constexpr int ITEMRECEIVED = 8;
constexpr int ITEMTYPE = 7;  // the items' data type in the dictionary

int16_t leaderof(const SPARTY &party) { return party.partyc.get16(SPARTY_C::LEADER); }

// The current party as the rules count it outside a battle: one place per formation slot, holding
// the slot's member (none for an empty slot). It follows the game state's party as it changes.
class SCURRENTPARTYVIEW : public SBATTLERSET {
public:
    int battlercount() const override
    {
        const SPARTY *p = currentpartyrecord();
        return p ? int(p->formation.count()) : 0;
    }
    CBCHARA *battlerat(int i) const override
    {
        const SPARTY *p = currentpartyrecord();
        // The range is tested before the slot is indexed. An empty slot's number finds no member,
        // so it gives null while still counting as a place.
        return p && i >= 0 && i < p->formation.count() ? members.at(p->formation[i].member) : nullptr;
    }
};
// Handed out by address in installpartyview, so it has to live as long as the program. It holds no
// state of its own.
const SCURRENTPARTYVIEW partyview;

} // namespace

SPARTY *currentpartyrecord() { return parties.at(gamestate.party); }

const SNMIC *partysubject(const SPARTY &party)
{
    if (party.formation.membercount() >= 2) return &party;
    // The leader slot alone decides: with the only member in slot 2 and the leader at slot 0 the
    // answer is null, not that member.
    return members.at(party.slotmember(leaderof(party)));
}

void appendline(SSTR &text, const SSTR &line)
{
    if (!line.notempty()) return;
    if (text.notempty()) text += "\n";
    text += line;
}

int64_t addmoney(SPARTY &party, int64_t amount, SSTR *text)
{
    // The line below states the amount asked for, not what the limits let through: 50 short of the
    // upper limit, a gain of 200 still reads 200.
    int64_t money = party.addmoney(amount);
    if (text) {
        MSGTEMPLATE t;
        // An amount of 0 would take the loss text; rewardgoods avoids that by not calling with 0.
        t.text = gamedb.systexts[amount > 0 ? MONEYGAINED : MONEYLOST];
        t.actor = partysubject(party);
        // The magnitude; the most negative amount has none in 64 bits and is kept at the limit.
        SNMICEX currency = moneyname(amount == INT64_MIN ? INT64_MAX : (amount < 0 ? -amount : amount));
        // The template holds only a pointer, so currency has to stay alive until filltemplate has
        // run.
        t.second = &currency;
        t.number = 0;
        appendline(*text, filltemplate(t));
    }
    return money;
}

void rewardgoods(SPARTY &party, int64_t money, const SITEMBAG &items, SSTR *text)
{
    if (money != 0) addmoney(party, money, text);
    if (items.count() == 0) return;
    std::vector<SSRCSHORT> pairs = items.slots();  // items may be the party's own bag
    party.bag.addbag(items);
    for (const SSRCSHORT &p : pairs) {
        // The key is checked before it is used as an index. A pair without an item record gives no
        // line and isn't recorded.
        const SITEMINFO *item = SITEMBAG::validitem(p.key) ? gamedb.items.at(p.key) : nullptr;
        if (!item) continue;
        if (text) {
            MSGTEMPLATE t;
            t.text = gamedb.systexts[ITEMRECEIVED];
            t.actor = partysubject(party);
            t.second = item;
            t.number = p.value;
            appendline(*text, filltemplate(t));
        }
        // Outside the test for a text, so a silent reward records its items as met too.
        gamestate.addzuk(ITEMTYPE, p.key);
    }
}

int64_t scalereward(int64_t amount, int16_t rate)
{
    // 6000 is the full rate and returns early, which keeps large amounts exact instead of passing
    // them through a double. At 4500 the factor is 0.75, and 10 becomes 7.5, rounded up to 8.
    return rate == 6000 ? amount : scale64(amount, rate / 6000.0, true);
}

void formationgainexp(const SFORMATION &formation, int64_t amount, int mode, SSTR *text)
{
    // Runs over a copy of the slots, so a change to the formation while experience is gained can't
    // upset the loop. Empty slots find no member and are passed over.
    for (const SFORMSLOT &slot : std::vector<SFORMSLOT>(formation.items))
        if (CMEMBER *m = members.at(slot.member))
            gainexp(*m, amount, mode, text);
}

void partyreward(SPARTY &party, SSTR *text, const SREWARD &reward, const uint8_t distribution[2], int member)
{
    int64_t share = shareexp(party.formation, int8_t(distribution[1]), reward.exp);
    // The two bytes read as one 16-bit value: its low byte is the rate of the gain.
    const int mode = distribution[0] | (distribution[1] << 8);
    // A share of 0 skips the members altogether, so there is neither a gain line nor a
    // recalculation; money and items follow in either case.
    if (share != 0 && member != -1) {
        if (member < 0)
            formationgainexp(party.formation, share, mode, text);
        else if (CMEMBER *m = members.at(member))
            gainexp(*m, share, mode, text);
    }
    rewardgoods(party, reward.money, reward.items, text);
    placemembers(party.formation);
}

void partyreward(SPARTY &party, SSTR *text, const SREWARD &reward, int member)
{
    partyreward(party, text, reward, gamedb.base.expshare, member);
}

int64_t memberattribute(const CMEMBER &m, int attr, int16_t key)
{
    switch (attr) {
    case 0: return m.memc.get64(SMEMVARIA_C::EXP);
    case 1: return m.jobs.findvalue(key);
    case 2: return m.equipment.findvalue(key);
    case 12: return m.icon;
    default: return 0;
    }
}

int64_t partyattribute(const SPARTY &p, int attr)
{
    switch (attr) {
    // Filled slots only, where attribute 7 counts the empty ones too: three members in four slots
    // give 3 here and 4 there.
    case 5: return p.formation.membercount();
    case 7: return p.formation.count();
    case 13: return p.icon;
    case 14: return p.money();
    default: return 0;
    }
}

void installmembertags()
{
    expandsources.member = [](int index) -> const SNMIC * {
        const CMEMBER *m = members.at(index);
        return m ? static_cast<const SBCHLOAD *>(m) : nullptr;
    };
    expandsources.memberexp = [](int index) -> int64_t {
        const CMEMBER *m = members.at(index);
        return m ? m->memc.get64(SMEMVARIA_C::EXP) : 0;
    };
    expandsources.party = [](int index, bool subject) -> const SNMIC * {
        const SPARTY *p = parties.at(index);
        if (!p) return nullptr;
        // With subject set the tag may name a single member instead of the party, by the same rule
        // as the party messages.
        return subject ? partysubject(*p) : p;
    };
    expandsources.partygold = [](int index) -> int64_t {
        const SPARTY *p = parties.at(index);
        return p ? p->money() : 0;
    };
    expandsources.partycount = [] { return int(parties.count()); };
    expandsources.leader = [] {
        const SPARTY *p = currentpartyrecord();
        return p ? p->slotmember(leaderof(*p)) : int16_t(-1);
    };
    expandsources.itemheld = [](int item) -> int32_t {
        const SPARTY *p = currentpartyrecord();
        // The bag is keyed by 16 bits while the tag brings an int. Larger numbers are answered
        // with 0 before the cast, which would turn 65541 into item 5.
        return p && item <= INT16_MAX ? p->bag.get(int16_t(item)) : 0;
    };
    expandsources.itemequipped = [](int item) -> int32_t {
        const SPARTY *p = currentpartyrecord();
        return p && item <= INT16_MAX ? equippedcount(p->formation, int16_t(item)) : 0;
    };
}

void installpartyview() { setcurrentparty(&partyview); }

void installmembers()
{
    installmemberhooks();
    installmembertags();
    installpartyview();
    dialogseams.placemembers = [] {
        if (const SPARTY *p = currentpartyrecord())
            placemembers(p->formation);
    };
    evworld.memberattr = [](int member, int initial, int attr, int16_t key) -> int64_t {
        // initial chooses the source: 0 reads the live member, any other value loads the initial
        // record into a temporary, so the member table stays untouched.
        if (!initial) {
            const CMEMBER *m = members.at(member);
            return m ? memberattribute(*m, attr, key) : 0;
        }
        auto m = std::make_unique<CMEMBER>();
        return SMEMBERLIST::loadinitial(*m, member) ? memberattribute(*m, attr, key) : 0;
    };
    evworld.partyattr = [](int party, int initial, int attr) -> int64_t {
        // The same choice as for members: the live party, or a temporary one loaded for this query
        // alone.
        if (!initial) {
            const SPARTY *p = parties.at(party);
            return p ? partyattribute(*p, attr) : 0;
        }
        SPARTY p;
        return p.load(party) ? partyattribute(p, attr) : 0;
    };
    evworld.membercount = [] { return int(members.count()); };
    evworld.memberchara = [](int member) -> const CBCHARA * { return members.at(member); };
    evworld.formationsize = [] {
        const SPARTY *p = currentpartyrecord();
        return p ? int(p->formation.count()) : 0;
    };
    evworld.formationmember = [](int slot) {
        const SPARTY *p = currentpartyrecord();
        return p ? p->slotmember(slot) : int16_t(-1);
    };
    evworld.leaderslot = [] {
        const SPARTY *p = currentpartyrecord();
        return p ? leaderof(*p) : int16_t(-1);
    };
}
