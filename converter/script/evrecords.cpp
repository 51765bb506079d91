#include "converter/script/evrecords.h"

#include <cstring>

#include "core/data/namedrecords.h"

void SCMDPARAMS::reset()
{
    std::memset(bytes, 0, sizeof bytes);
    resetcmdparams(bytes);
}

void STIMER::reset()
{
    id = -1;
    flags = 0;
    time = 0;
    eventkind = -1;
    eventindex = -1;
    args.clear();
}

void STIMER::write(SBUFFER &target) const
{
    target.adddata(uint16_t(id), 2);
    target.adddata(flags, 1);
    target.adddata(0, 1);
    target.adddata(uint32_t(time), 4);
    target.adddata(uint16_t(eventkind), 2);
    target.adddata(uint16_t(eventindex), 2);
    args.write(target);
}
