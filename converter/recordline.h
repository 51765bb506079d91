#pragma once
// The common head and tail of definition lines of named records (identifier, name, extra
// names, icon; value code, description), the default record loader, the generic list loader
// and the block readers of values and switch bits.
#include <cstdint>
#include <functional>

#include "core/base/sstr.h"

class SNMICEX;
class SVOID;
class SVOIDARRAY;
class SLONGVECTOR;
class SFGETS;
class SEQUATION;

// Compiles the expression of a value field into code: the expression compiler unless a caller
// (a test) puts another in; null leaves value codes empty.
using RECORDEXPRCOMPILER = void (*)(SEQUATION &code, const char *text, const char *context);
extern RECORDEXPRCOMPILER recordexprcompiler;

// Field 1 and, when it is not empty, fields 2 to 4. Appends the list context, "「", the
// identifier and "」" to recordcontext. False when field 1 is empty.
bool readrecordhead(SNMICEX &record, char *&cursor, const char *listcontext, SSTR &recordcontext);
// Fields 2 to 4; returns the icon id.
int16_t parserecordnames(SNMICEX &record, char *&cursor, const char *context);
// Fields 5 and 6 and the rest check; false only when fields are missing.
bool readrecordtail(SNMICEX &record, char *&cursor, const char *context);
// The default record load: head, then tail. A line without identifier leaves the record as it is.
bool loadrecord(SNMICEX &record, char *&cursor, const char *listcontext, int32_t index);

// Loads one record of a list from its line.
using RECORDLOADER = std::function<bool(SVOID &record, char *&cursor, const char *listcontext, int32_t index)>;
// Fills array from file, one record per logical line (index = line number); loader null: the
// default record load (the array's items must be SNMICEX records). False when the file cannot
// be opened.
bool loadlist(SVOIDARRAY &array, const char *file, int32_t minimum, const RECORDLOADER &loader = nullptr);

// Values of the current block: line k's second field at index start + k.
void readflaglist(SFGETS &reader, SLONGVECTOR &vector, int32_t start, const char *context);
// Switch bits of the current block: lines "name, flag, bit, value" whose flag has the given
// scope (0 plain, 2 "*inmap:", 4 "*inbtl:"); flags are looked up in keys.
void readswitches(SFGETS &reader, const char *keys, SLONGVECTOR &vector, int32_t scope, const char *context);
