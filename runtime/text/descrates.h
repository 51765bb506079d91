#pragma once
// Description lines that show rates: bonus amounts and point transfers.
#include <cstdint>

#include "core/base/sstr.h"
#include "core/data/containers.h"
#include "core/data/infoclasses.h"

// The non-zero parts joined by "+": the flat amount, then each rate (in 1/3600) after its label.
SSTR bonustext(int32_t amount, int32_t rate1, int32_t rate2);
// One line per transfer entry (source point kind, target point kind, rate in 1/3600); direction
// 1 gives, 0 takes. Returns the number of lines.
int transfertext(const SFLATARRAY<SRECOIL> &list, SSTR &description, int direction);
