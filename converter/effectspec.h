#pragma once
// Effect specifications: the text of what an effect does (basic effect, point changes and
// multipliers, value A, damage-equation set, condition table, stacking degree, element table,
// values B to D, effect flags, doping), as skills, item use effects and the event compiler's
// attack command write it; with the basic effects, the recoil lists and the zero-degree check
// that skills and conditions share.
#include <cstdint>

#include "core/data/containers.h"

class SKOUKA0;
class SLONGVECTOR;
struct SRECOIL;

// Fills the effect part of effect from an effect specification, normally written in brackets:
// "(basic, changes, A, multipliers, dmgeq, conds, stacking, elems, B, C, D, flags, doping)".
// Reports go out under the context followed by "効果指定". The members that the text does not
// name keep their values, so the caller hands in a new effect.
void parseeffectspec(SKOUKA0 &effect, const char *text, const char *context);

// A basic effect "(points, V1, ..., V6)": the point values go to points, V1 to V6 to the six
// values of block in their stored order (V1 0, V2 1, V3 4, V4 5, V5 2, V6 3). Scaled: values
// in 1/3600. Returns the count check's result (-1 missing, 1 surplus, 0 exact).
int32_t parsebasiceffect(int32_t block[6], SLONGVECTOR &points, const char *text, const char *context, bool scaled);

// One value of a basic effect or an escape: "inf" for 100,000,000, else a bounded value from 0
// to 99,999,999 times scale; empty gives 0.
int32_t parseinfvalue(const char *text, int32_t scale, const char *context);

// The doping text (the stat block without its bracket): a new stat block for the effect.
void parsedoping(SKOUKA0 &effect, const char *text, const char *context);

// A recoil list "((cdp:cdp2:value), ...)"; replaces the list.
void parserecoil(SFLATARRAY<SRECOIL> &list, const char *text, const char *context);

// With warnlevel bit 1 and not exempt: warns when the effect changes conditions while its
// degree values (value A, V1 of its basic effect and skillv1, V1 of a skill's own basic
// effect) are all 0.
void warnzerostate(const SKOUKA0 &effect, bool exempt, const char *context, int32_t skillv1 = 0);
