#pragma once
// Items with their use effects and equipment parts, jobs, and the job-mixing list.
#include <cstdint>

class SVOID;
class SITEMEQUIP;
class SJOBMIX;
class CJOBMIXER;

// Fills an SITEMINFO from its definition line (a RECORDLOADER); index is the item's own index,
// the "*self" of its use effect's consumed items.
bool loaditem(SVOID &record, char *&cursor, const char *listcontext, int32_t index);

// An equipment part "(slots, wearers, stat block...)".
void parseequipment(SITEMEQUIP &equip, const char *text, const char *context);

// Fills an SJOBINFO from its definition line (a RECORDLOADER).
bool loadjob(SVOID &record, char *&cursor, const char *listcontext, int32_t index);

// Reads "t_info/jobmix.txt" into the mixer, one entry per logical line. A file that cannot be
// opened is reported and leaves the mixer as it was. True when every line was read.
bool loadjobmixer(CJOBMIXER &mixer);
// One job-mixing line: icon, jobs, items, condition, stat block.
void parsejobmix(SJOBMIX &entry, char *&cursor, const char *context);
