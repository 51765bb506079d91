/*
 * Picks out the yielding movement commands: ids 0 to 18, 37 and 39.
 */
#include "core/code/mvpatcode.h"

bool ismvpatyield(uint16_t id) { return id <= MV_WAIT || id == MV_WAITSTAN || id == MV_WAITEDAN; }
