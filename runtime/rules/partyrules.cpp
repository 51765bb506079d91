/*
 * Answers questions about a formation by walking its slots and looking up each member, passing
 * over slots without one. The tests rest on the members' states and conditions, which are read
 * anew on each call. placemembers is the function that writes: it sets presence, place and
 * position.
 */
#include "runtime/rules/partyrules.h"

#include "core/data/memberlist.h"
#include "core/data/gamedb.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"

namespace {

constexpr int32_t WALKSLAST = CONDSKIPTURN | CONDNOPOSE;

// Both flags must be present; one alone keeps the member in the first pass of partywalker.
bool walkslast(const CMEMBER &member)
{
    return (condflags(effectiveconds(member)) & WALKSLAST) == WALKSLAST;
}

} // namespace

int16_t partywalker(const SPARTY &party, int n)
{
    const SFORMATION &f = party.formation;
    int c = f.count();
    if (c <= 0 || n < 0) return -1;
    int leader = party.partyc.get16(SPARTY_C::LEADER);
    // Brings a leader index of any sign or size into the range 0 to c - 1: with 4 slots, -1
    // becomes 3.
    int start = ((leader % c) + c) % c;
    // n counts down across both passes. With three slots, leader 1 and the member of slot 2
    // walking last, the order is slot 1, 0, 2.
    for (int pass = 0; pass < 2; pass++) {
        for (int k = 0; k < c; k++) {
            int16_t m = f[(start + k) % c].member;
            const CMEMBER *member = members.at(m);
            if (!member || walkslast(*member) != (pass == 1)) continue;
            if (n == 0) return m;
            n--;
        }
    }
    return -1;
}

int16_t countable(const SFORMATION &formation)
{
    int16_t n = 0;
    for (int i = 0; i < formation.count(); i++) {
        const CMEMBER *member = members.at(formation[i].member);
        if (member && testcondstate(*member, 3)) n++;
    }
    return n;
}

// An empty formation counts as down.
bool alldown(const SFORMATION &formation)
{
    for (int i = 0; i < formation.count(); i++) {
        const CMEMBER *member = members.at(formation[i].member);
        if (member && teststate(*member, 3)) return false;
    }
    return true;
}

SCOND partyconds(const SFORMATION &formation)
{
    SCOND out;
    for (int i = 0; i < formation.count(); i++) {
        const CMEMBER *member = members.at(formation[i].member);
        if (member) out.maxmerge(effectiveconds(*member));
    }
    return out;
}

void placemembers(const SFORMATION &formation)
{
    // Cleared for the whole member table first, so that members outside the formation end up
    // absent.
    for (int i = 0; i < members.count(); i++)
        members.at(i)->present = 0;
    const SSTANDPOS &p = gamedb.positions;
    const int32_t n = p.count();
    for (const SFORMSLOT &slot : formation.items) {
        CMEMBER *member = members.at(slot.member);
        if (!member)
            continue;
        if (slot.placea >= 0)
            member->standpos = slot.placea;
        if (slot.placeb >= 0)
            member->group = slot.placeb;
        const int32_t a = member->standpos;
        // The offset centres the row on the slot: with 4 positions 24 apart, position 0 lies at
        // +36 and position 3 at -36. It uses the standing position just updated from the slot.
        member->x = int16_t(slot.x + ((n - 1) * p.spacingx) / 2 - a * p.spacingx);
        member->y = int16_t(slot.y + ((n - 1) * p.spacingy) / 2 - a * p.spacingy);
        member->present = 1;
        markseen(*member);
    }
}

int16_t equippedcount(const SFORMATION &formation, int16_t item)
{
    int32_t n = 0;
    for (const SFORMSLOT &slot : formation.items)
        if (const CMEMBER *member = members.at(slot.member))
            n += countequipped(*member, item);
    return int16_t(n > INT16_MAX ? INT16_MAX : n);
}
