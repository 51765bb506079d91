#pragma once
// A table of compiled code buffers in block order: the common events, the movement
// patterns, the events of one map. An event's number is its position in the table.
#include <cstdint>
#include <vector>

#include "core/base/sbuffer.h"

class SCODETABLE {
public:
    SCODETABLE() = default;
    SCODETABLE(const SCODETABLE &) = default;
    SCODETABLE &operator=(const SCODETABLE &) = default;
    virtual ~SCODETABLE() = default;

    int16_t count() const { return (int16_t)codes.size(); }
    // The code of entry i; null for an index outside the table.
    const SBUFFER *get(int i) const;
    SBUFFER *get(int i);
    // Appends a buffer; returns its index, -1 when the table is full.
    int add(const SBUFFER &code);
    void resize(int n);
    void clear() { codes.clear(); }

    // Count (2 bytes), then each buffer as a block.
    void write(SBUFFER &target) const;
    void read(const SBUFFER &source, uint32_t &cursor);

    bool operator==(const SCODETABLE &other) const;

private:
    std::vector<SBUFFER> codes;
};
