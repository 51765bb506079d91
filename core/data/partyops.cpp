// Party and formation operations: money within its limits, member placement and uniqueness
// across the parties, the leader and the encounter counter.
#include <algorithm>
#include <vector>

#include "core/base/numeric.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"

SPARTYLIST parties;

int16_t SPARTYLIST::findparty(int16_t member, int16_t ignore) const
{
    // A negative index marks an empty slot, so searching for it would report a party that merely
    // has a free place.
    if (member < 0)
        return -1;
    for (int p = 0; p < count(); p++) {
        if (p == ignore)
            continue;
        const SPARTY *party = at(p);
        if (party && party->formation.slotbyid(member) >= 0)
            return int16_t(p);
    }
    return -1;
}

int16_t SFORMATION::membercount() const
{
    int16_t n = 0;
    for (auto &s : items)
        if (s.member >= 0)
            n++;
    return n;
}

// With 4 slots, n = -1 gives slot 3 and n = 5 gives slot 1. For an empty slot out still receives
// the negative index; without slots it is not written.
bool SFORMATION::getmember(int16_t &out, int n) const
{
    int c = count();
    if (c <= 0)
        return false;
    // Negative slot numbers wrap from the end.
    int i = ((n % c) + c) % c;
    out = items[size_t(i)].member;
    return out >= 0;
}

int16_t SFORMATION::slotbyid(int16_t member) const
{
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].member == member)
            return int16_t(i);
    return -1;
}

bool SFORMATION::putmember(int16_t value, int16_t member, int flag)
{
    // Flag 1 permits a move between parties: member 3 standing in party 0 is held, but not found
    // here, so it passes. A negative member is never held, so putmember(5, -1, 0) empties the slot
    // of member 5.
    bool held = parties.findparty(member) >= 0;
    if (flag == 1 ? (held && slotbyid(member) >= 0) : held)
        return false;
    for (auto &s : items) {
        if (s.member == value) {
            s.member = member;
            break;
        }
    }
    // Runs after the placement because it goes by the members now standing here. When no slot
    // matched, the member is not among them and stays in its old party.
    unshare();
    // Event code counts on true here even when no slot matched.
    return true;
}

void SFORMATION::removemember(int16_t member)
{
    // Without this, -1 would match an empty slot.
    if (member < 0)
        return;
    int16_t i = slotbyid(member);
    if (i >= 0)
        items[size_t(i)].member = -1;
}

// The formation recognises itself by address, so one that belongs to no party takes its members
// away from every party.
void SFORMATION::unshare()
{
    for (auto &s : items) {
        if (s.member < 0)
            continue;
        for (int p = 0; p < parties.count(); p++) {
            SPARTY *party = parties.at(p);
            if (party && &party->formation != this)
                party->formation.removemember(s.member);
        }
    }
}

// Each member goes through putmember(), which also empties its slot in the source party. When n is
// the party that owns this formation, each member is refused as already here and the result is
// false.
bool SFORMATION::takeparty(int n)
{
    const SPARTY *party = parties.at(n);
    if (!party)
        return false;
    std::vector<SFORMSLOT> slots = party->formation.items; // changes as members move
    bool any = false;
    for (auto &s : slots)
        if (s.member >= 0 && putmember(-1, s.member, 1))
            any = true;
    return any;
}

// Needs the member table loaded first: with an empty table every slot would be emptied. With 8
// members in the table, slots 4, 9, 4 become 4, -1, -1.
void SFORMATION::validate()
{
    for (size_t i = 0; i < items.size(); i++) {
        int16_t &m = items[i].member;
        if (m >= members.count())
            m = -1;
        if (m < 0)
            continue;
        for (size_t j = 0; j < i; j++)
            if (items[j].member == m) {
                m = -1;
                break;
            }
    }
}

// Members stay by slot number: 5, 7, 2 under a two-slot layout become 5, 7, and member 2 drops
// out. Slots beyond the old count start empty instead of taking the layout's member.
void SFORMATION::copyfrom(const SFORMATION &other, int keep)
{
    std::vector<SFORMSLOT> old = items;
    std::vector<SFORMSLOT> layout = other.items; // other may be this formation
    items.resize(layout.size());
    for (size_t i = 0; i < items.size(); i++) {
        items[i] = layout[i];
        items[i].member = i < old.size() ? old[i].member : -1;
    }
    // Old members -1, -1, 7 under a one-slot layout leave nobody; with keep = 2, member 7 moves to
    // slot 0.
    if (membercount() == 0 && !items.empty() && keep >= 0 && size_t(keep) < old.size())
        items[0].member = old[size_t(keep)].member;
}

// Only the upper limit refuses. Taking 500 from 100 is allowed, and addmoney() then stops at 0.
bool SPARTY::canaddmoney(int64_t amount) const
{
    int64_t sum;
    if (__builtin_add_overflow(money(), amount, &sum))
        return amount < 0;
    return sum <= MAXMONEY;
}

int64_t SPARTY::addmoney(int64_t amount)
{
    int64_t sum;
    // An overflowed sum has wrapped to the opposite sign, so clamping it would pick the wrong
    // limit.
    if (__builtin_add_overflow(money(), amount, &sum))
        sum = amount > 0 ? MAXMONEY : 0;
    sum = std::clamp<int64_t>(sum, 0, MAXMONEY);
    partyc.set64(SPARTY_C::MONEY, sum);
    return sum;
}

int16_t SPARTY::slotmember(int n) const { return formation.valid(n) ? formation[n].member : int16_t(-1); }

void SPARTY::nextleader()
{
    int c = formation.count();
    if (c <= 0)
        return;
    int leader = partyc.get16(SPARTY_C::LEADER);
    int from = ((leader % c) + c) % c;
    // Starts at 1 and stops before c, so the present leader slot is not tried again and the leader
    // stays when no other slot is filled. With 4 slots, leader 3 and members in 1 and 3, slot 0 is
    // passed over and 1 is chosen.
    for (int k = 1; k < c; k++) {
        int j = (from + k) % c;
        if (formation[j].member >= 0) {
            partyc.set16(SPARTY_C::LEADER, int16_t(j));
            return;
        }
    }
}

void SPARTY::fixleader()
{
    if (slotmember(partyc.get16(SPARTY_C::LEADER)) >= 0)
        return;
    resetleader();
}

// The formation comes first, since it may empty the leader's slot, which fixleader() then notices.
void SPARTY::validate()
{
    formation.validate();
    fixleader();
    bag.normalize();
}

bool SPARTY::encounterstep(int rate, int stability)
{
    // An empty field stores a stability of 0; it counts as 1 so the counter never divides by it.
    int s = std::max(stability, 1);
    int counter = partyc.get16(SPARTY_C::ENCOUNTER);
    // The stored counter can exceed s when the stability was higher at an earlier step: 7 with s =
    // 3 becomes 1.
    if (counter >= s)
        counter %= s;
    // One draw per round, s rounds per step. From a counter below s it reaches 2s - 1 at most, so
    // a single subtraction below is enough. With s = 4, a counter of 3 and two hits give 5: an
    // encounter starts and 1 carries over.
    for (int i = 0; i < s; i++)
        if (randvalue() % 1000 < rate)
            counter++;
    bool start = counter >= s;
    if (start)
        counter -= s;
    partyc.set16(SPARTY_C::ENCOUNTER, int16_t(counter));
    return start;
}

bool SPARTYLIST::load()
{
    SBUFFER buffer;
    DATAFILEREADS datareads;
    loadsection(&buffer, SECTION_PARTIES, -1);
    if (buffer.empty())
        return false;
    uint32_t cursor = 0;
    read(buffer, cursor);
    return true;
}

bool SPARTY::load(int n)
{
    if (n < 0)
        return false;
    SBUFFER buffer;
    DATAFILEREADS datareads;
    loadsection(&buffer, SECTION_PARTIES, -1);
    if (buffer.empty())
        return false;
    uint32_t cursor = 0;
    omra::ser::COUNTREADER c(buffer, cursor, 1);
    if (n >= c.count())
        return false;
    // The parties are read in turn up to the one asked for; each read replaces the last.
    SPARTY party;
    for (int i = 0; i <= n; i++) {
        party = SPARTY();
        party.read(buffer, cursor);
    }
    *this = party;
    return true;
}

void SPARTY::reloadformation()
{
    // Loaded into a separate record, so money, bag and position of this party are untouched.
    SPARTY initial;
    if (!initial.load(gamestate.party))
        return;
    // The leader's slot is passed as keep, so the leader survives a layout too short for any of
    // the present members.
    formation.copyfrom(initial.formation, partyc.get16(SPARTY_C::LEADER));
}
