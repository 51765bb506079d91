#pragma once
// The fifteen info lists of the game database in the order the base settings load them, each
// with its definition-line loader, and the loaders of the further files of section 0 that other
// parts of the converter provide.
#include <cstdint>

class SVOID;
class SGAMEDB;
class CJOBMIXER;
class SJSKILLLIST;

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

// Loaders of section-0 files that live with their own records; null ones are skipped.
using JOBMIXLOADER = bool (*)(CJOBMIXER &mixer);   // "t_info/jobmix.txt"
using MVPATLOADER = void (*)(SGAMEDB &db);         // the movement patterns
using SKILLLISTPARSER = void (*)(SJSKILLLIST &list, char *&cursor, const char *context);
extern JOBMIXLOADER jobmixloader;
extern MVPATLOADER mvpatloader;
extern SKILLLISTPARSER skilllistparser;            // the common skill list of the base settings
