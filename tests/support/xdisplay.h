#pragma once
// The display number from which a test looks for a free virtual X server. Tests of one run use
// their own numbers; the process id spreads them further apart, so two runs at once on one
// machine (two build trees, say) do not start their searches from the same number and take the
// same free display at the same moment.
#include <unistd.h>

inline int firstxdisplay(int own)
{
    return own + 200 * int(getpid() % 250);
}
