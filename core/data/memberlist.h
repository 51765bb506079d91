#pragma once
// The game's member table: every party member, addressed by its index. Formation slots hold
// these indices; the table lives as long as the game that loaded it.
#include <memory>
#include <vector>

#include "core/data/battler.h"

class SMEMBERLIST {
public:
    int16_t count() const { return int16_t(table.size()); }
    // Null outside the table.
    CMEMBER* at(int i) const { return i >= 0 && i < count() ? table[size_t(i)].get() : nullptr; }
    // n below 0 counts as 0; new entries are fresh members.
    void resize(int n);
    void clear() { table.clear(); }

private:
    std::vector<std::unique_ptr<CMEMBER>> table;
};

extern SMEMBERLIST members;
