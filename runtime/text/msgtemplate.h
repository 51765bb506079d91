#pragma once
// Message templates and the display names of records: the icon as an inline tag, the reading as
// ruby, and whether (and how) a record may be listed at all.
#include <cstdint>

#include "core/base/sstr.h"

class SNMIC;
struct SEXPANDENV;
class SNMICEX;
class SSRCSHORTARRAY;

// A template with placeholders: %[m] and %[mn] the actor, %[s] and %[sn] the second object,
// %[n] the number.
struct MSGTEMPLATE {
    SSTR text;
    const SNMIC *actor = nullptr;
    const SNMIC *second = nullptr;
    int64_t number = 0;
};

// The digit group size of number texts: event flag word 7, 0 (none) when there is no such word.
int groupsize();

// The filled template; empty for an empty template.
SSTR filltemplate(const MSGTEMPLATE &t);
// True when held is absent or holds every required item in its count; otherwise appends to out
// (when given) the shortage text naming the first item that is short.
bool hasrequireditems(const SSRCSHORTARRAY &required, const SSRCSHORTARRAY *held, SSTR *out);

// "%o[n]"; empty for an icon with the high bit set.
SSTR icontag(int16_t icon);
// The icon tag and name 0.
SSTR displayname(const SNMIC &r);
// Name 0 with name 1 as its ruby.
SSTR rubyname(const SNMIC &r);
SSTR iconrubyname(const SNMIC &r);
// Kind 1 the icon tag, 2 the display name, 3 the ruby name, 4 the icon and ruby name; any other
// kind name number index (empty out of range).
SSTR namevariant(const SNMIC &r, int kind, int index);
// Kind 5 the record's own text, expanded in the context unless flags has 2; other kinds as
// namevariant.
SSTR recordtext(const SNMIC &r, int kind, int index, int flags, const SEXPANDENV &context);
// A copy of the record with name 0 cut to at most n bytes of whole characters.
SNMICEX cutname(const SNMICEX &r, int n);
// The currency record (system message 55) with the grouped amount in front of its word.
SNMICEX moneyname(int64_t amount);

// How a record is listed, by the low 16 bits of its value code's value and the dictionary:
// 0 and 1 hidden, 2 as the placeholder, 3 shown.
int displaystate(const SNMICEX &r, int type, int id);
// The record when shown, the placeholder (system message 43) when it stands in, else null.
const SNMICEX *visiblerecord(const SNMICEX *r, int type, int id);

// Gives a record's display condition in place of its value code (tests); null evaluates the
// value code.
using DISPLAYCONDITION = int32_t (*)(const SNMICEX &r);
extern DISPLAYCONDITION displaycondition;
