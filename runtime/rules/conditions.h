#pragma once
// Status conditions: a battler's condition table (condition id -> level, 10,000 infinite),
// adding and removing conditions, the effective conditions of a battler, the state tests and
// filters that read them, the stat under conditions, ticking, and the condition texts.
// Modes of the changing operations: 0 only tests, 1 applies, 2 applies and sorts.
#include <cstdint>
#include <vector>

#include "core/data/infoclasses.h"
#include "core/data/tables.h"

class CBCHARA;
class SCONDINFO;
class SDMG;
class SINDEXARRAY;
class SSRCINDARRAY;
class SSTR;

// Condition flags.
enum : int32_t {
    CONDKNOCKOUT = 0x001,
    CONDOUT2 = 0x002,
    CONDSKIPTURN = 0x004,
    CONDNOPOSE = 0x008,
    CONDSHOWENEMY = 0x010,
    CONDHIDEPARTY = 0x020,
    CONDSTOPGAUGE = 0x040,
    CONDLOWERBOUND = 0x080,
    CONDNOSAVE = 0x100,
};

// The condition record of an id; null outside the game database's list.
const SCONDINFO *condinfo(int id);
// Calls f(pair, record) for every active pair (level above 0) of a known condition.
template <class F>
void eachactivecond(const SCOND &table, F f)
{
    for (const SSRCSHORT &p : table.slots()) {
        if (p.key < 0 || p.value <= 0)
            continue;
        if (const SCONDINFO *info = condinfo(p.key))
            f(p, *info);
    }
}
// rand() % 600 < chance.
bool roll600(int32_t chance);

// Adding and removing.
bool addcond(SCOND &table, int16_t id, int16_t amount, int mode);
bool addconds(SCOND &table, const SSRCSHORTARRAY &changes, int mode);
bool testadd(const SCOND &table, const SSRCSHORTARRAY &changes);
// Every listed id at least level 1.
void ensureall(SSRCSHORTARRAY &table, const SINDEXARRAY &ids);
SCOND withall(const SCOND &table, const SINDEXARRAY &ids);
// The conversion of an incoming condition by the first active condition that lists it.
int16_t convertcond(const SCOND &table, int16_t id);
SCOND convertedconds(const CBCHARA &battler, const SSRCSHORTARRAY &changes);
// Frees active pairs whose point-value requirement the battler does not meet; compacts.
void dropunmet(SCOND &table, const CBCHARA &battler);

// The battler's own conditions raised by its stat block's and every global condition, sorted;
// the effective conditions are those whose requirement the battler meets.
SCOND allconds(const CBCHARA &battler);
SCOND effectiveconds(const CBCHARA &battler);

// Reading a table (active pairs of known conditions only).
int32_t condflags(const SCOND &table);
bool hascondflag(const SCOND &table, int32_t mask);
int16_t controlloss(const SCOND &table);
bool hasannounced(const SCOND &table);
double expfactor(const SCOND &table);
double moneyfactor(const SCOND &table);
double dropfactor(const SCOND &table);
double rateproduct(const SCOND &table, bool allowincrease, bool allowdecrease);
// Sums of the three modifier tables, each within +- the resistance limit.
SSRCSHORTARRAY condresistmods(const SCOND &table);
SSRCSHORTARRAY elemresistmods(const SCOND &table);
SSRCSHORTARRAY attackelemmods(const SCOND &table);
// Whether an active condition limits the cost of a point value below the given cost vector.
bool costlimited(const SCOND &table, const SLONGVECTOR &costs);

// State tests: 0 always, -k the negation of k, 1 present, 2 not knocked out, 3 not out at
// all, 4 able to take a turn, 5 not out and in control, 6 able and in control.
bool teststate(const CBCHARA &battler, int level);
bool testcondstate(const CBCHARA &battler, int level);
// The filter of targeting and counting.
bool matches(const CBCHARA &battler, uint8_t side, int8_t group, uint8_t statemask, uint8_t filterflags);

// The stat in the battler's current main status under its effective conditions, within the
// stat record's bounds; 0 for a negative id.
double statvalue(const CBCHARA &battler, int16_t stat);
double statvaluewith(const CBCHARA &battler, int16_t stat, const SCOND &conds);
double applystatrates(const SCOND &table, int16_t stat, double value);

// Ticking: kind 0 battle turn, 1 hit, 2 field step; sure makes every non-zero chance 600.
void tickconds(const SCOND &own, SDMG &result, int kind, bool sure);
// Every held condition with a decay gets its removal in changes.
void decayconds(const SCOND &table, SSRCSHORTARRAY &changes);
// After the holder acts: held conditions removed by an element of the action lose a level.
void removebyelements(const SCOND &table, SDMG &result, const SSRCSHORTARRAY &attackelems);
bool collectannounced(const SCOND &table, const SSRCSHORTARRAY &changes, int polarity, bool announcedonly,
                      SCOND &out);
// Marks the condition changes of the battler's result to announce (flag 0x0080 for those that
// the polarity announcements do not cover yet).
void announceresult(const CBCHARA &battler, SDMG &result);
bool wouldaffect(const SCOND &table, const SSRCSHORTARRAY &changes, int polarity, bool announcedonly);

// The end events of the conditions held in table that remaining no longer holds, in table
// order: the field starts them when conditions end there.
std::vector<SEVREF> endevents(const SCOND &table, const SCOND &remaining);

// Adds the ids of the active pairs to the known ids of a data kind.
void logknownids(int kind, const SSRCSHORTARRAY &table);
