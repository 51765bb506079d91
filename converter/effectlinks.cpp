#include "converter/effectlinks.h"

#include "core/base/sbuffer.h"

// Interim: the equation compiler comes with the damage-equation file; until then cost
// equations stay empty.
void linkequation(SBUFFER &target, const char *text, const char *context)
{
    (void)target;
    (void)text;
    (void)context;
}
