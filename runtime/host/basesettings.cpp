/*
 * Holds one settings block, built and reset on first use, and the title; both accessors return
 * that same block.
 */
#include "runtime/host/basesettings.h"

#include <string>

static SGAMEDB_C &block()
{
    static SGAMEDB_C b = [] {
        SGAMEDB_C d;
        d.reset();
        return d;
    }();
    return b;
}

static std::string title;

const SGAMEDB_C &basesettings() { return block(); }
SGAMEDB_C &mutablebasesettings() { return block(); }
const char *gametitle() { return title.c_str(); }
void setgametitle(const char *t) { title = t ? t : ""; }
