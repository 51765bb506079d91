#pragma once
// How the host reaches the event interpreter. A task holds the head of its chain of running event
// contexts (SEVRUNNER, the interpreter's own type); the host starts queued and timed events on it,
// steps it and deletes it only through this table.
//
// The interpreter fills the table once at start with its startevent, stepevent, the deletion of
// a chain, the field's current map number, the two starts with a whole caller record and its
// runevent. Until it does, no event starts and a chain stays empty. Tests put their own functions in.
#include <cstdint>

class CESSENCE;
class CFIELD;
class CBATTLE;
class CSELECTBOX;
class SEVREF;
class SEVRUNNER;
struct SCOST;
struct SEVCALLER;

// Where an event runs: the task that owns its chain and the scenes it acts on, each null where
// there is none. A new kind of scene becomes a field here, not a parameter of every call.
struct SEVSCENE {
    CESSENCE *task = nullptr;
    CFIELD *field = nullptr;
    CBATTLE *battle = nullptr;
    CSELECTBOX *selectbox = nullptr;
};

struct SEVENTINTERPRETER {
    // Appends a context for the event at the end of the chain (it runs at the chain's next
    // step); 0, creating nothing, when either id of the reference is negative.
    int (*startevent)(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character,
                      int16_t actor, const SCOST *cost) = nullptr;
    // Runs the first context once: 1 while it still runs; 0 when the chain was empty or the
    // context ended (it is then deleted with the rest of the chain and the chain is empty).
    int (*stepevent)(SEVRUNNER **chain) = nullptr;
    // Deletes a chain, every context after the first with it.
    void (*deleteevents)(SEVRUNNER *chain) = nullptr;
    // The map the field shows now; -1 without one.
    int16_t (*fieldmapnumber)(const CFIELD *field) = nullptr;
    // As startevent with the whole caller record (null: none); with useselected the event's
    // selected value is the one given, not the select box's cursor cell.
    int (*starteventex)(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, const SEVCALLER *caller,
                        bool useselected, int16_t selected, const SCOST *cost) = nullptr;
    // As starteventex, but the first step runs at once and the context joins the chain only
    // while it still runs: 1 then, else 0.
    int (*runeventex)(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, const SEVCALLER *caller,
                      bool useselected, int16_t selected, const SCOST *cost) = nullptr;
    // Starts a context and runs it once at once; while it has not ended it is appended at the
    // end of the chain (1), else it is gone (0). Used where an event must take effect now.
    int (*runevent)(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character, int16_t actor,
                    const SCOST *cost) = nullptr;
};
extern SEVENTINTERPRETER eventinterpreter;

// The calls the host makes, safe while the table is empty.
int hoststartevent(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character, int16_t actor);
// Without the interpreter's own run, the event is only started on the chain.
int hostrunevent(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character, int16_t actor);
int hoststepevent(SEVRUNNER **chain);
void hostdeleteevents(SEVRUNNER *&chain);
int16_t hostfieldmapnumber(const CFIELD *field);
