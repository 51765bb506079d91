#pragma once
// Usage trackers: the indexes of skills, items, enemies, enemy groups and common events that no
// definition has named yet. What is left at the end of the conversion is logged.
#include <cstdint>
#include <vector>

#include "core/base/sstr.h"

struct SUSAGETRACKER {
    std::vector<int16_t> ids; // indexes not named yet, in key order
    const char *keys = nullptr; // the key list of the type (owned by consttable)
    int16_t type = -1;

    // Removes the index when it is still in the list.
    void markused(int16_t index);
};

extern SUSAGETRACKER usedskills;  // type 8
extern SUSAGETRACKER useditems;   // type 7
extern SUSAGETRACKER usedenemies; // type 5
extern SUSAGETRACKER usedgroups;  // type 6
extern SUSAGETRACKER usedevents;  // type 33

// Fills a tracker with every index of the type's key list.
void inittracker(SUSAGETRACKER &tracker, int16_t type);
// Marks an index of a tracked type as used; other types and unknown indexes are ignored.
void markused(int32_t type, int32_t index);
// Warns "<label>を検出しました。" and logs the names left, when there are any.
void reportunused(const SUSAGETRACKER &tracker, const char *label);

// Warns about switches of "t_info/evflagsw.txt" whose two fields equal an earlier switch's, and
// reports once each switch whose "*sw:" references lead back to itself.
void checkevflagsw();

// True for a switch whose "*sw:" references never end (found by checkevflagsw).
bool switchloops(const char *name);
// The text of a switch entry (keyentrytext over the switch list); the empty text for a switch
// whose references never end, so that resolving it can never recurse without end.
SSTR switchentrytext(const char *name, const char *context);
