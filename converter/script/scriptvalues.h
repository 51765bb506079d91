#pragma once
// The shared value readers that script operands use: music references and modes, battler
// references, event references, colours and flag words.
#include <cstdint>

#include "core/data/namedrecords.h"

namespace scriptvalue {

// "*silent" -1, "*nochange" or empty -2, "*def" -5, "*win" -12, "*lose" -13, else a music name.
int16_t parsemusicref(const char *text, const char *context);
// "nochange" or empty 2, "def" 5, "win" 12, "lose" 13, else an integer (default 0).
int32_t parsemusicmode(const char *text, const char *context);
// Empty: both -1; "*reset": kind -2; an enemy name kind 0; a member name kind 1.
void parsebattlerref(int16_t &kind, int16_t &index, const char *text, const char *context);
// The name part of an event reference: "@name" a map event, anything else a common event.
void parseevref(SEVREF &ref, const char *mapevents, const char *name, const char *context);
// name or name(arguments); an empty text leaves the reference as it is.
void parseevent(SEVREF &ref, const char *mapevents, const char *text, const char *context);
// Empty -5, "def" -10, "nochange" -2, else RRGGBB as 0x00BBGGRR (-1 for a top bit set).
int32_t parsecolourvalue(const char *text);
// Words of list joined by any of seps: bit n for the n-th word of the list.
int32_t parseflags(const char *list, const char *text, const char *seps, const char *context);

} // namespace scriptvalue
