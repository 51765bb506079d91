/*
 * Folds one truth value after another into the judgement, using up the pending mode each time;
 * "not" inverts the incoming value, never the accumulated one.
 */
#include "runtime/script/judge.h"

void SJUDGE::apply(int64_t v)
{
    if (v < 0 || (value < 0 && ((mode & 3) == 1 || (mode & 3) == 2))) {
        value = -1;
        mode = 0;
        return;
    }
    if (mode & 4)
        v = v == 0 ? 1 : 0;
    switch (mode & 3) {
    case 0:
        value = v != 0 ? 1 : 0;
        break;
    case 1:
        value = value != 0 && v != 0 ? 1 : 0;
        break;
    case 2:
        value = value != 0 || v != 0 ? 1 : 0;
        break;
    default:
        break;
    }
    mode = 0;
}
