#pragma once
// Root of every class that copies, writes and reads itself through an SBUFFER.
#include <cstdint>

class SBUFFER;

class SVOID {
public:
    SVOID() = default;
    SVOID(const SVOID &) = default;
    SVOID &operator=(const SVOID &) = default;
    virtual ~SVOID() = default;

    // The base versions do nothing; each data class gives its own.
    virtual void copy(const SVOID &source) { (void)source; }
    virtual void write(SBUFFER &target) const { (void)target; }
    virtual void read(const SBUFFER &source, uint32_t &cursor)
    {
        (void)source;
        (void)cursor;
    }
};
