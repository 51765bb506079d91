#pragma once
// The sections of the data file and the loading of single records. Records of the record-list
// sections are loaded at each use and dropped afterwards; nothing is cached.
#include <cstdint>

#include "core/base/datafile.h"
#include "core/base/sbuffer.h"

enum : int {
    SECTION_BASE = 0,
    SECTION_MEMBERS = 1,
    SECTION_PARTIES = 2,
    SECTION_FIXEDCHARAS = 3,
    SECTION_INITSTATE = 4,
    SECTION_ENEMIES = 5,
    SECTION_ENEMYGROUPS = 6,
    SECTION_EFFECTS = 7,
    SECTION_BATTLEFIELDS = 8,
    SECTION_MAPS = 9,
    SECTION_MUSIC = 10,
    SECTION_SOUNDS = 11,
    SECTION_PICTURES_FIRST = 12, // icons; the picture categories run to 19
    SECTION_PICTURES_LAST = 19,
    SECTION_SHOPS = 20,
    SECTION_INPUT = 21,
    SECTION_MOVEPOINTS = 22,
};

// Reads a record of the data file from the buffer it was loaded into. A read past the buffer's
// end is damage in the data file (said once, as DATAFILEREADS says it): false, and the record is
// a new one again, so that nothing of a damaged record is used.
template <class T> bool readdatarecord(T &record, const SBUFFER &buffer, uint32_t &cursor)
{
    DATAFILEREADS reads;
    record.read(buffer, cursor);
    if (!reads.damaged())
        return true;
    record = T();
    return false;
}

// Loads record `id` of a record-list section and reads it into `record` from its start.
// False, with `record` untouched, when the record could not be loaded (the loader has
// reported why) or `id` is negative; false, with `record` a new one, when it is damaged.
template <class T> bool loadrecord(T &record, int section, int id)
{
    if (id < 0)
        return false;
    SBUFFER buffer;
    loadsection(&buffer, section, id);
    if (buffer.empty())
        return false;
    uint32_t cursor = 0;
    return readdatarecord(record, buffer, cursor);
}
