#pragma once
// What the statements of one event share while it compiles: the names it may use (the
// environment) and the fix-ups, labels, open blocks and member loop (the state).
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/sbuffer.h"
#include "core/base/sstr.h"

// Key lists handed down to every operand; a null list is absent.
struct SCOMPILEENV {
    const char *mapevents = nullptr; // events of the map's event file; absent for common events
    const char *mapflags = nullptr;  // the map's flag names; absent for common events
    const char *evargs = nullptr;    // names declared by evarg, joined with ","; absent when none
};

// A label number and a place in the code: where a label stands, or the placeholder of a goto
// that waits for it.
struct SLABELPOS {
    int16_t label;
    uint32_t position;
};

// An open if: its jump placeholder, and whether an elif/else continued an earlier one.
struct SOPENIF {
    uint32_t placeholder;
    uint8_t more;
};

struct SCOMPILESTATE {
    std::vector<SLABELPOS> fixups;    // per goto
    std::vector<SLABELPOS> labels;    // per label
    std::vector<SOPENIF> ifstack;     // per open if
    std::vector<uint32_t> whilestack; // per open while: its loop start
    SSTR evargs;                      // the evarg names
    int8_t macro = -1;                // member-loop mode of an open formem, -1 none
    bool ended = false;               // a statement ended the event: later statements are not compiled

    // The environment with this state's argument names (absent while there are none).
    SCOMPILEENV env(const SCOMPILEENV &outer) const
    {
        SCOMPILEENV e = outer;
        e.evargs = evargs.notempty() ? evargs.c_str() : nullptr;
        return e;
    }
};
