#pragma once
// A stand-in for the one member rule that the battler commands call and that does not exist yet:
// the stat block of a battler's source record.
#include "core/data/battler.h"

namespace standin {

// The stat block of the battler's source record; the battler's own base block meanwhile.
inline const SJSKSTAT &sourcestats(const CBCHARA &battler, SBCHLOAD &) { return battler.stats; }

} // namespace standin
