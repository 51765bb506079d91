#pragma once
// The small files that section 0 takes after the base settings: the system texts, the
// usable-when records, the battle flags with their switches, and the common events.
#include <cstdint>

#include "core/data/containers.h"

class SGAMEDB;
class SUSTIME;
class SUSTIMEARRAY;

// The battle flags every battle starts with: "t_info/btlflag.txt" and the battle switches
// ("*inbtl:") of "t_info/evflagsw.txt". Filled by loadcommonevents.
extern SLONGVECTOR initbtlflags;

// "t_info/sysmsg.txt": the first field of each of the first 52 lines.
void loadsysmsg(SGAMEDB &db);
// One line of "t_info/ustime.txt"; false when fields are missing.
bool parseustime(SUSTIME &record, char *&cursor);
// "t_info/ustime.txt"; true when every line was read.
bool loadustimes(SUSTIMEARRAY &records);
// Battle flags, their switches and the common events.
void loadcommonevents(SGAMEDB &db);
