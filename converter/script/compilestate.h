#pragma once
// What the statements of one event share while it compiles: the names it may use (the
// environment) and the fix-ups, labels, open blocks and member loop (the state).
#include <cstdint>
#include <string>

#include "core/base/sbuffer.h"
#include "core/base/sstr.h"

// Key lists handed down to every operand; a null list is absent.
struct SCOMPILEENV {
    const char *mapevents = nullptr; // events of the map's event file; absent for common events
    const char *mapflags = nullptr;  // the map's flag names; absent for common events
    const char *evargs = nullptr;    // names declared by evarg, joined with ","; absent when none
};

struct SCOMPILESTATE {
    SBUFFER fixups;   // per goto: label i16, placeholder position u32
    SBUFFER labels;   // per label: label i16, position u32
    SBUFFER ifstack;  // per open if: placeholder position u32, more u8
    SBUFFER whilestack; // per open while: loop start u32
    SSTR evargs;      // the evarg names
    int8_t macro = -1; // member-loop mode of an open formem, -1 none
    bool ended = false; // a statement ended the event: later statements are not compiled

    // The environment with this state's argument names (absent while there are none).
    SCOMPILEENV env(const SCOMPILEENV &outer) const
    {
        SCOMPILEENV e = outer;
        e.evargs = evargs.notempty() ? evargs.c_str() : nullptr;
        return e;
    }
};
