#pragma once
// Status conditions: a battler's condition table (condition id -> level, 10,000 infinite),
// adding and removing conditions, the effective conditions of a battler, the state tests and
// filters that read them, the stat under conditions, ticking, and the condition texts.
// Modes of the changing operations: 0 only tests, 1 applies, 2 applies and sorts.
#include <cstdint>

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
int32_t triggerflags(const SCOND &table);
// Whether a passive entry passes its element test for an action's attack elements: some
// element of the action has a non-zero value in the entry's table; an entry without one passes.
bool passiveelementtest(const SPASSIVE &entry, const SSRCSHORTARRAY &attackelems);
// Over the passive entries of the active conditions that pass the element test: the OR of their
// target-scope bits, the sum of their positive repeat bonuses (at most 127), and their user-side
// or target-side drain lists appended to a list.
uint8_t scopebits(const SCOND &table, const SSRCSHORTARRAY &attackelems);
int32_t repeatbonus(const SCOND &table, const SSRCSHORTARRAY &attackelems);
void adddrains(const SCOND &table, const SSRCSHORTARRAY &attackelems, SFLATARRAY<SRECOIL> &drains);
void addtargetdrains(const SCOND &table, const SSRCSHORTARRAY &attackelems, SFLATARRAY<SRECOIL> &drains);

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
bool wouldaffect(const SCOND &table, const SSRCSHORTARRAY &changes, int polarity, bool announcedonly);

// Pictures: the winning picture of the active conditions for a data type (20, 21 or other),
// -2 when none; findpicture looks a kind up with its fallbacks.
int16_t findpicture(const SSRCINDARRAY &pictures, int16_t kind, bool wantdefault);
int16_t picturekind(const SCOND &table, const SSRCINDARRAY &pictures, int type);
int16_t condpicture(const CBCHARA &battler, int type);
int typetocategory(int type);
int categorytotype(int category);
int categorysection(int category);

// Adds the ids of the active pairs to the known ids of a data kind.
void logknownids(int kind, const SSRCSHORTARRAY &table);
// " -∞", " ∞" or a blank and the level.
void condlisttext(SSTR &text, int level);
// A line per announced condition held, or the line of system message 42 when none is.
void condtext(const SCOND &table, SSTR &out);
