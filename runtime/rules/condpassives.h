#pragma once
// The passive entries of conditions: what they add to an action (target scope, repeats,
// drains), the skills they queue each turn, and the counters, follow-ups and repeats they
// trigger when an action hits.
#include <cstdint>

#include "core/data/infoclasses.h"
#include "core/data/tables.h"

class CBCHARA;
class SDMG;
class SFIELDRESULTVIEW;
class SINDEXARRAY;
class SKOUKA2;

// The OR of the trigger words of the passive entries of the held conditions.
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

// The seal table: the element tables of the "sea" entries of the active conditions summed, each
// value within +- the resistance limit. An action is sealed when the element factor of this
// table against its attack elements is 0.
SSRCSHORTARRAY sealtable(const SCOND &table);
bool sealsaction(const SCOND &table, const SSRCSHORTARRAY &attackelems);

// At the start of a battle turn: every passive entry of the effective conditions that acts each
// turn ("dok") with a battle skill queues the battler using it on itself, at its chance.
void turnpassives(CBCHARA &battler);

// After an action of caster hits target: the triggered entries (with an element table that the
// action's elements pass) of the holder's conditions (the target's with side 0, the caster's
// with side 1) repeat the action, counter it or follow it up, each at its battle chance. Returns
// the counter marks to add to the target's result.
uint8_t queuecounters(const SCOND &holderconds, CBCHARA &target, CBCHARA &caster, const SSRCSHORTARRAY &attackelems,
                      int side);

// The estimate of the same triggers for an actor weighing an action: the entries of the holder's
// conditions (the hit battler's with side 0, bits "ctr" and "ref"; the actor's with side 1, "rct"
// and "rfc") that pass the element test of the effect apply it again to the actor, and counters
// apply their skill, prepared for the hit battler, to the actor; all in mode 2 into the result,
// which is the actor's trial.
void estimatetriggers(const SCOND &holderconds, SDMG &result, CBCHARA &actor, CBCHARA &hit, const SKOUKA2 &effect,
                      int side);

// At a field step: every entry of the effective conditions (with the map cell's extra ids at
// least level 1) that acts each step ("dok") with a field skill, at its field chance, applies
// that skill to the battler itself and shows the result on the field. Whether any application
// changed something.
bool fieldcondeffects(CBCHARA &battler, const SINDEXARRAY &extraids, SFIELDRESULTVIEW &field);
