#pragma once
// Status conditions: the loader of one line of the condition list and the passive and
// triggered effects that conditions carry.
#include <cstdint>

class SVOID;
class SPASSIVE;
class SPASSIVELIST;

// Fills an SCONDINFO from its definition line (a RECORDLOADER). A line without identifier
// leaves the record as constructed.
bool loadcondition(SVOID &record, char *&cursor, const char *listcontext, int32_t index);

// "((trigger, targets, activations, recoil1, recoil2, ...), ...)": replaces the list. The
// entries report under the context followed by "：受動系効果(k)".
void parsepassivelist(SPASSIVELIST &list, const char *text, const char *context);
// One entry "(trigger, targets, activations, recoil1, recoil2, skill, chance, skill2, chance2,
// elements)"; which of the last five fields are read depends on the trigger flags.
void parsepassive(SPASSIVE &entry, const char *text, const char *context);
