#pragma once
// Effect computation: a skill's or item's effect definition is prepared once for its user (the
// user's equations, rates, element power and standing position raise the effect's values) and
// then applied to each target into the target's result record (element factor, critical and
// block levels, penetration and precision, attack and hit ratios, the hit roll, the amounts per
// point value, the condition changes and the granted stat block). The battle and the field use
// apply the result to the battler afterwards.
//
// Modes of apply: 0 the real application, 2 an estimate with the best case (previews of
// usefulness, triggered follow-ups), 3 the expected value without success levels or spread.
// Modes 2 and 3 leave the game's random sequence and its draw count as they found them, so a
// preview drawn with a frame never changes what happens next.
#include <cstdint>

class CBCHARA;
class SDMG;
class SKOUKA0;
class SKOUKA2;
class SSKILLINFO0;
class SSRCSHORTARRAY;
struct SRATEOPTS;
class SEQUATION;
class SEVREF;

// Effect kinds (the kind byte of the effect's head).
enum : uint8_t {
    EFFECTNONE = 0,
    EFFECTRECV = 1,
    EFFECTATTK = 2,
    EFFECTWAIT = 3,
    EFFECTESCP = 4,
    EFFECTEVENT = 5,
    EFFECTDLGEV = 6,
    EFFECTPOPUP = 7,
};

// Effect flags.
enum : uint16_t {
    EFFECTFIXEDANTIATTACK = 0x001, // "ng"
    EFFECTFIXEDANTIHIT = 0x002,    // "ne"
    EFFECTFIXEDANTICRIT = 0x004,   // "nac"
    EFFECTFIXEDBLOCK = 0x008,      // "nbl"
    EFFECTNOCOST = 0x010,          // "nc"
    EFFECTTICKS = 0x020,           // "sk": the target's conditions tick when hit
    EFFECTNOTICK = 0x040,          // "nsk": no tick on damage
    EFFECTWHILESKIP = 0x080,       // "nmh": usable while the turn-skip condition holds
    EFFECTRESULTBITS = 0x700,      // "nsnf", "nddm", "nact": copied into the result
};

// Target-scope bits.
enum : uint8_t {
    SCOPEAL1 = 0x01,
    SCOPEAL2 = 0x02,
    SCOPEAL3 = 0x04,
    SCOPERD1 = 0x08,
    SCOPERD2 = 0x10,
    SCOPERD3 = 0x20,
    SCOPESELF = 0x40,
    SCOPECNC = 0x80,
    SCOPERANDOM = 0x38,
};

// Result flags.
enum : uint16_t {
    RESULTSHOW = 0x0001,
    RESULTAMOUNT = 0x0002,
    RESULTROLLED = 0x0004,
    RESULTCONDPART = 0x0008,
    RESULTGOOD = 0x0010,
    RESULTBAD = 0x0020,
    RESULTNEUTRAL = 0x0040,
    RESULTPARTHIT = 0x0200,
    RESULTSTRONG = 0x0400,
    RESULTWEAK = 0x0800,
    RESULTINFINITE = 0x1000,
    RESULTIMMUNE = 0x2000,
    RESULTLEVELLED = 0x4000,
};

// The six values of an effect (and the six user rates of a definition) by their stored slot.
enum EFFECTVALUE : int {
    VALUECONDPOWER = 0,
    VALUEHIT = 1,
    VALUEPENETRATION = 2,
    VALUEPRECISION = 3,
    VALUECRITICAL = 4,
    VALUEANTIBLOCK = 5,
};

// Reading and writing the fields of an effect and of a definition.
uint8_t effectkind(const SKOUKA0 &effect);
uint8_t effectscope(const SKOUKA0 &effect);
int32_t effectrepeat(const SKOUKA0 &effect);
uint16_t effectflags(const SKOUKA0 &effect);
int8_t effecthitcount(const SKOUKA0 &effect);
int32_t effectvalue(const SKOUKA0 &effect, EFFECTVALUE which);
void seteffectvalue(SKOUKA0 &effect, EFFECTVALUE which, int32_t value);
int32_t definitionrate(const SSKILLINFO0 &definition, EFFECTVALUE which);
// The event an effect of kind "event" or "dlgev" starts.
SEVREF effectevent(const SKOUKA0 &effect);
// The definition's skill key (negative = none).
int16_t definitionkey(const SSKILLINFO0 &definition);

// Point-value record flags read by the effect computation.
bool cdpshown(int16_t cdp);
bool cdptickondamage(int16_t cdp);

// The prepared effect from a definition: a copy of the definition's effect and cost, prepared
// for the user when there is one.
void fromdef(const SSKILLINFO0 &definition, SKOUKA2 &effect, const CBCHARA *user);
// The user's side: kinds 1 to 3 fully, kind 4 its condition power and hit value only.
void prepare(SKOUKA2 &effect, const SSKILLINFO0 &definition, const CBCHARA &user);
// The target's side, added into the result (which may hold earlier applications).
void apply(const SKOUKA2 &effect, SDMG &result, CBCHARA &target, int mode);

// The element factor of attack elements against resistances: the product over the element
// groups (1 with no group; +infinity at once when a group gives it).
double elementfactor(const SSRCSHORTARRAY &resists, const SSRCSHORTARRAY &attack);
double elementgroupfactor(const SSRCSHORTARRAY &resists, const SSRCSHORTARRAY &attack, int group);
// The standing-position factor of a battler in a battle; 0 outside a battle or when knocked out.
double positionfactor(const CBCHARA &battler, double ratea, double rateb);
// The prepare step of one value: V + the equation's value for the user at the rate, combined
// with the element and position factors when a setting is given.
void accumulateamount(int32_t &value, int32_t rate, const CBCHARA &user, const SEQUATION *equation,
                      const SRATEOPTS *setting, double lower, double x1, double x3);
// The attack ratio (which 0) or the hit ratio (which 1) of an effect against a target.
double opposedratio(const SKOUKA2 &effect, const CBCHARA &target, double x, double l, double p, int which);
// One amount: base plus maximum x rate, times the factor; by mode rounded, spread or rolled.
int32_t effectamount(double factor, double base, double maxrate, double maximum, int32_t spread, int mode);
// Saturating addition to a 32-bit point change: an infinite value stays, nothing beyond
// +-99,999,999. Returns whether the value changes.
bool addclamped(int32_t *p, int32_t a, bool store);
// Whether the effect has an amount or maximum rate on the point value: any for sign 0, a positive
// one for a positive sign, a negative one for a negative sign.
bool touchescdp(const SKOUKA2 &effect, int16_t cdp, int sign);
// Whether a definition has cost items, attack rates per point value, or any user rate.
bool haseffect(const SSKILLINFO0 &definition);
// x to an integer power by repeated squaring; a negative n gives the reciprocal.
double powi(double x, int n);
