#pragma once
// Line loaders of the small info lists: data types, point values, status values, job and
// equipment types, actions, elements and down effects. Each reads the record head, its own
// fields and the record tail; an absent field reads as empty, so its member gets its default.
#include <cstdint>

class SVOID;

bool loaddatatype(SVOID &record, char *&cursor, const char *listcontext, int32_t index);
bool loadcdp(SVOID &record, char *&cursor, const char *listcontext, int32_t index);
bool loadstat(SVOID &record, char *&cursor, const char *listcontext, int32_t index);
bool loadjtype(SVOID &record, char *&cursor, const char *listcontext, int32_t index);
bool loadaction(SVOID &record, char *&cursor, const char *listcontext, int32_t index);
bool loadelement(SVOID &record, char *&cursor, const char *listcontext, int32_t index);
bool loaddowneffect(SVOID &record, char *&cursor, const char *listcontext, int32_t index);
