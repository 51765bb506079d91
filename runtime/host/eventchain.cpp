/*
 * Passes the host's event calls on through a table of function pointers, each null until something
 * fills it in. A call whose entry is unset still returns a defined result, so callers need no
 * check of their own.
 */
#include "runtime/host/eventchain.h"

SEVENTINTERPRETER eventinterpreter;

int hoststartevent(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character, int16_t actor)
{
    if (!eventinterpreter.startevent)
        return 0;
    return eventinterpreter.startevent(chain, scene, ref, character, actor, nullptr);
}

int hostrunevent(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character, int16_t actor)
{
    if (eventinterpreter.runevent)
        return eventinterpreter.runevent(chain, scene, ref, character, actor, nullptr);
    return hoststartevent(chain, scene, ref, character, actor);
}

int hoststepevent(SEVRUNNER **chain)
{
    if (!*chain)
        return 0;
    if (eventinterpreter.stepevent)
        return eventinterpreter.stepevent(chain);
    // Without a step function these contexts could not advance, so the chain is emptied and
    // reported as ended.
    hostdeleteevents(*chain);
    return 0;
}

void hostdeleteevents(SEVRUNNER *&chain)
{
    if (chain && eventinterpreter.deleteevents)
        eventinterpreter.deleteevents(chain);
    // The parameter is a reference, so the caller's own head pointer is cleared.
    chain = nullptr;
}

int16_t hostfieldmapnumber(const CFIELD *field)
{
    return field && eventinterpreter.fieldmapnumber ? eventinterpreter.fieldmapnumber(field) : -1;
}
