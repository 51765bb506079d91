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

extern SUSAGETRACKER usedskills;  // DATATYPE_SKILL
extern SUSAGETRACKER useditems;   // DATATYPE_ITEM
extern SUSAGETRACKER usedenemies; // DATATYPE_ENEMY
extern SUSAGETRACKER usedgroups;  // DATATYPE_ENEMYGROUP
extern SUSAGETRACKER usedevents;  // DATATYPE_COMMONEVENT

// Marks an index of a tracked type as used; other types and unknown indexes are ignored.
void markused(int32_t type, int32_t index);
// Warns "<label>を検出しました。" and logs the names left, when there are any.
void reportunused(const SUSAGETRACKER &tracker, const char *label);

// The special words *none -1, *nochange -2, *selected -3, *reset -4, *def -5, *field -6,
// *nowval -7; other names through findkey, marked used in tracker when found.
int16_t findkeyspecial(const char *list, const char *seps, const char *name, SUSAGETRACKER *tracker,
                       const char *context);
