#pragma once
// The fifteen info lists of the game database in the order the base settings load them, each
// with its definition-line loader.
#include <cstdint>

class SVOID;
class SGAMEDB;

// Fills one record of a list from its line (cursor at the line's start); index = line number.
using INFOLOADER = bool (*)(SVOID &record, char *&cursor, const char *listcontext, int32_t index);

struct SINFOLISTDEF {
    int16_t type;      // data type: picks the list of the database and its definition file
    int32_t minimum;   // fewer lines than this are reported
    INFOLOADER loader; // null: the default named-record load
};

// The table in load order; count receives its length.
const SINFOLISTDEF *infolistdefs(int32_t &count);
// Loads every info list of db from the definition files the constant table names.
void loadinfolists(SGAMEDB &db);
