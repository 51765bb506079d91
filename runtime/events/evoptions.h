#pragma once
// Small records that event commands carry: window options merged into a window style, music
// requests merged into a music setting, and the special first ids of battle parameter lists.
#include <cstdint>

#include "core/data/basesettings.h"
#include "core/data/containers.h"

class CFIELD;
class SEVRUNNER;
struct SWINSTYLE;

// Field by field: -2 keeps the style's value, -5 takes the database default, -6 the field
// task's (0 for a colour, -1 for a picture without a field). The two bytes use 254, 251, 250.
void mergewinopts(SWINSTYLEHEAD &style, const SWINOPTS &opts, CFIELD *field);
// The style of a message or choice window of a context: its owner's (or the root's) style head
// with the options merged in.
SWINSTYLEHEAD eventwinstyle(const SEVRUNNER &context, const SWINOPTS &opts);
// Takes the given music unless it is -2, and its volume offset only when it is 0 or below.
void mergemusic(SMUSICSET &request, const SMUSICSET &given);
// True when the list has a first element and it is the id.
bool firstidis(const SINDEXARRAY &list, int16_t id);
