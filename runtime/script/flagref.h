#pragma once
// The references through which event code names a variable or an object: flag references (the
// event flags, map and battle flags, arguments, settings and computed values), ids, characters,
// maps, map cells and members.
#include <cstdint>

#include "core/base/sbuffer.h"
#include "runtime/script/judge.h"

class SEVRUNNER;
class CFIELD;
class CBATTLE;
struct SEVCALLER;

// Reads a flag reference and gives its value; kind and index (the setting number, the computed
// index) go out when asked for. A nested bit reference reports neither.
int64_t readflagref(const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field, CBATTLE *battle,
                    SJUDGE *judge, int *kind, int32_t *index);
// Stores the result of an assignment through a flag reference of that kind and index; kinds
// that cannot be assigned, or whose scene is missing, store nothing.
void storeflag(int kind, int32_t index, int64_t value, SEVRUNNER *context, CFIELD *field, CBATTLE *battle);

// A 16-bit id: -7 the low 16 bits of event flag word 1, -3 the selected value.
int16_t readid(const SBUFFER &code, uint32_t &cursor, int16_t selected);
int16_t resolveid(int16_t value, int16_t selected);
// A field character reference; -1 without a field.
int16_t readcharref(const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field, SJUDGE *judge);
// A character id or special code as a character index.
int16_t resolvecharid(int16_t id, const SEVCALLER *caller, CFIELD *field);
int16_t readmapref(const SBUFFER &code, uint32_t &cursor, int16_t character, SEVRUNNER *context, CFIELD *field,
                   CBATTLE *battle, SJUDGE *judge);
int16_t readmapcellref(const SBUFFER &code, uint32_t &cursor, CFIELD *field);
int16_t readmemref(const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field, CBATTLE *battle,
                   SJUDGE *judge);
// The current party's leader: the member in its leader slot; -1 when there is none.
int16_t partyleader();

// The character list of the field, by the entries the field gives.
int16_t findcharabyid(CFIELD *field, int16_t id);
int16_t findcharabymember(CFIELD *field, int16_t member);
int16_t nextvalidchara(CFIELD *field, int16_t index);
int16_t nextsameidchara(CFIELD *field, int16_t index);
