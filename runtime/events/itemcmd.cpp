// The item command's bag sub-commands: counting, adding, removing and exchanging items over the
// current party's bag, its members' equipment, the global bag and the other parties' bags, and
// emptying, resetting and moving bags. The item dialogs (sub-commands 10 and above) belong to the
// dialog commands, which run them through itemdialogcommand.
#include <algorithm>

#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/events/cmdskip.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/equipment.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/script/codereader.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/flagref.h"

EVCOMMAND itemdialogcommand = nullptr;

namespace {

// The data type whose dictionary records the items met.
constexpr int ITEMTYPE = 7;
// Item flags: which holders besides the current party's bag take part.
enum : uint8_t { WITH_FORMATION = 1, WITH_MEMBERS = 2, WITH_GLOBAL = 4, WITH_OTHERS = 8 };

// The members whose equipment takes part: all members, or the current party's formation.
std::vector<CMEMBER *> wearers(uint8_t flags, const SPARTY &party)
{
    std::vector<CMEMBER *> out;
    if (flags & WITH_MEMBERS) {
        for (int i = 0; i < members.count(); i++)
            out.push_back(members.at(i));
    } else if (flags & WITH_FORMATION) {
        for (int s = 0; s < party.formation.count(); s++)
            if (CMEMBER *m = members.at(party.slotmember(s)))
                out.push_back(m);
    }
    return out;
}

int32_t equipped(const std::vector<CMEMBER *> &who, int16_t item)
{
    int32_t n = 0;
    for (const CMEMBER *m : who)
        n += countequipped(*m, item);
    return n;
}

// Takes up to n pieces of the item off the wearers: mode 1 empties the slots, mode 2 puts the
// replacement there (into the party's bag when it does not fit the slot). The number taken.
int16_t unequip(const std::vector<CMEMBER *> &who, int16_t item, int16_t n, int mode, int16_t replacement)
{
    int16_t done = 0;
    for (CMEMBER *m : who)
        if (done < n)
            done = int16_t(done + unequipitem(*m, item, mode, n - done, replacement));
    return done;
}

// The other parties' bags, in table order.
std::vector<SITEMBAG *> otherbags()
{
    std::vector<SITEMBAG *> out;
    for (int i = 0; i < parties.count(); i++)
        if (i != gamestate.party)
            if (SPARTY *p = parties.at(i))
                out.push_back(&p->bag);
    return out;
}

void sortbags(SPARTY &party, uint8_t flags)
{
    int8_t order = int8_t(gamestate.flags.get(3));
    party.bag.normalize();
    party.bag.sort(order);
    if (flags & WITH_GLOBAL)
        gamestate.items.sort(0);
    if (flags & WITH_OTHERS)
        for (SITEMBAG *b : otherbags())
            b->sort(order);
}

int16_t additems(SPARTY &party, uint8_t flags, int16_t item, int16_t count)
{
    int16_t added = party.bag.additem(item, count);
    if ((flags & WITH_GLOBAL) && added < count)
        added = int16_t(added + gamestate.items.addvalue(item, int16_t(count - added)));
    if (flags & WITH_OTHERS)
        for (SITEMBAG *b : otherbags())
            if (added < count)
                added = int16_t(added + b->additem(item, int16_t(count - added)));
    return added;
}

int16_t removeitems(SPARTY &party, uint8_t flags, int16_t item, int16_t count)
{
    int16_t removed = party.bag.removeitem(item, count, true);
    if (removed < count)
        removed = int16_t(removed + unequip(wearers(flags, party), item, int16_t(count - removed), 1, -1));
    if ((flags & WITH_GLOBAL) && removed < count)
        removed = int16_t(removed + gamestate.items.removeitem(item, int16_t(count - removed), true));
    if (flags & WITH_OTHERS)
        for (SITEMBAG *b : otherbags())
            if (removed < count)
                removed = int16_t(removed + b->removeitem(item, int16_t(count - removed), true));
    return removed;
}

// Exchanges up to n of a for b in a bag, as far as b has room; the number exchanged.
int16_t exchangein(SITEMBAG &bag, int16_t a, int16_t b, int16_t n)
{
    int16_t k = std::min<int16_t>(n, std::max<int16_t>(bag.room(b), 0));
    k = bag.removeitem(a, k, true);
    bag.additem(b, k);
    return k;
}

int16_t exchangeitems(SPARTY &party, uint8_t flags, int16_t a, int16_t b, int16_t count)
{
    int16_t done = exchangein(party.bag, a, b, count);
    if (done < count)
        done = int16_t(done + unequip(wearers(flags, party), a, int16_t(count - done), 2, b));
    if ((flags & (WITH_FORMATION | WITH_MEMBERS)) && dialogseams.placemembers)
        dialogseams.placemembers();
    if ((flags & WITH_GLOBAL) && done < count)
        done = int16_t(done + exchangein(gamestate.items, a, b, int16_t(count - done)));
    if (flags & WITH_OTHERS)
        for (SITEMBAG *bag : otherbags())
            if (done < count)
                done = int16_t(done + exchangein(*bag, a, b, int16_t(count - done)));
    return done;
}

// Bags saturate at 9999 each; their sum goes whole into a 32-bit flag word.
int32_t counttotal(const SPARTY &party, uint8_t flags, int16_t item)
{
    int32_t total = party.bag.get(item) + equipped(wearers(flags, party), item);
    if (flags & WITH_GLOBAL)
        total += gamestate.items.get(item);
    if (flags & WITH_OTHERS)
        for (SITEMBAG *b : otherbags())
            total += b->get(item);
    return total;
}

// Moves every held item of a party's bag into the current party's bag as far as it fits.
void moveall(SPARTY &current, SPARTY &from)
{
    bool moved = false;
    for (int i = 0; i < from.bag.count(); i++) {
        SSRCSHORT &p = from.bag[i];
        if (p.key < 0 || p.value == 0)
            continue;
        int16_t n = current.bag.additem(p.key, p.value);
        if (n > 0) {
            p.value = int16_t(p.value - n);
            gamestate.addzuk(ITEMTYPE, p.key);
            moved = true;
        }
    }
    if (moved)
        from.bag.normalize();
}

bool anyfits(const SPARTY &current, const SPARTY &from)
{
    for (const SSRCSHORT &p : from.bag.slots())
        if (p.key >= 0 && p.value != 0 && current.bag.room(p.key) > 0)
            return true;
    return false;
}

} // namespace

int itemcmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint32_t subat = pc;
    uint8_t sub = codeu8(code, pc);
    if (sub >= 10) {
        if (sub < 20 && itemdialogcommand) {
            pc = subat;
            return itemdialogcommand(context, start, judge);
        }
        // Read whole and passed over while the dialogs are not here.
        pc = start + 2;
        if (!skipcommand(code, start, pc))
            pc = code.len();
        return 0;
    }
    SPARTY *party = currentpartyrecord();
    if (sub <= 4) {
        uint8_t flags = codeu8(code, pc);
        int16_t item = readid(code, pc, context.selected);
        int16_t second = sub == 4 ? readid(code, pc, context.selected) : int16_t(0);
        if (second < 0)
            item = -1;
        int16_t count = sub != 3 ? codes16(code, pc) : int16_t(0);
        if (item < 0 || !party)
            return 0;
        if (count < 0)
            count = SITEMBAG::stacklimit(item);
        switch (sub) {
        case 0: {
            int16_t added = additems(*party, flags, item, count);
            if (added > 0)
                gamestate.addzuk(ITEMTYPE, item);
            judge.apply(added != 0);
            break;
        }
        case 1:
            judge.apply(removeitems(*party, flags, item, count) != 0);
            break;
        case 2:
        case 3: {
            int32_t total = counttotal(*party, flags, item);
            gamestate.flags.set(1, total);
            if (sub == 2)
                judge.apply(total >= count);
            return 0;
        }
        case 4: {
            int16_t done = exchangeitems(*party, flags, item, second, count);
            if (done > 0)
                gamestate.addzuk(ITEMTYPE, second);
            judge.apply(done != 0);
            break;
        }
        }
        sortbags(*party, flags);
        return 0;
    }
    switch (sub) {
    case 5:
        if (party)
            party->bag.clear();
        break;
    case 6:
        if (party) {
            SPARTY stored;
            if (stored.load(gamestate.party))
                party->bag = stored.bag;
        }
        break;
    case 7:
        gamestate.items.clear();
        break;
    case 8:
    case 9: {
        int16_t id = readid(code, pc, context.selected);
        if (id < 0)
            id = gamestate.party;
        SPARTY *from = parties.at(id);
        if (!party || !from)
            break;
        if (sub == 8 && from != party)
            moveall(*party, *from);
        else if (sub == 9)
            judge.apply(anyfits(*party, *from));
        break;
    }
    }
    return 0;
}
