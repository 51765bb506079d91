/*
 * Reserves fixed-width slots in the code and fills them once a later position, length or count is
 * known; each add function returns the position its patch partner needs.
 */
#include "converter/script/emitter.h"

#include "converter/bufferops.h"
#include "core/code/evcode.h"

uint32_t addjump(SBUFFER &code)
{
    uint32_t position = code.len();
    code.adddata(JUMPPLACEHOLDER, 4);
    return position;
}

void patchjump(SBUFFER &code, uint32_t position, uint32_t target) { setdata(code, position, target, 4); }

uint32_t addblock(SBUFFER &code)
{
    uint32_t position = code.len();
    code.adddata(0, 4);
    return position;
}

// The length leaves out its own four bytes: a slot at 10 with code ending at 30 gets 16.
void patchblock(SBUFFER &code, uint32_t position) { setdata(code, position, code.len() - position - 4, 4); }

uint32_t addcount(SBUFFER &code)
{
    uint32_t position = code.len();
    add16(code, 0);
    return position;
}

void patchcount(SBUFFER &code, uint32_t position, int32_t count)
{
    setdata(code, position, uint32_t(count) & 0xFFFF, 2);
}
