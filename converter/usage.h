#pragma once
// Usage trackers: the indexes of skills, items, enemies, enemy groups and common events that no
// definition has named yet. What is left at the end of the conversion is logged.
#include <cstdint>
#include <vector>

#include "core/base/sstr.h"

struct SUSAGETRACKER {
    const char *keys = nullptr; // the key list of the type (owned by consttable)
    int16_t type = -1;

    // The indexes not named yet, in the order they were added.
    const std::vector<int16_t> &ids() const;
    // Adds an index at the end; one already listed is left where it stands.
    void add(int16_t index);
    void clear();
    // Removes the index when it is still in the list. A large game names its records tens of
    // thousands of times, so this only drops a flag; the list is compacted when next read.
    void markused(int16_t index);

private:
    mutable std::vector<int16_t> list;  // may still hold dropped indexes until ids() compacts it
    std::vector<uint8_t> listed;        // by index: 1 while the index is in the list
    mutable size_t dropped = 0;         // dropped indexes still in list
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
