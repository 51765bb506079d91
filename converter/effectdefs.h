#pragma once
// Visual effects (section 7): one effect per definition line.
class SEFCLOAD;

// One effect line: kind and its numbers, length, flash, shake, sub-effects, sound. The result
// of the record tail; true for a line without identifier (nothing read).
bool parseeffect(SEFCLOAD &effect, char *&cursor);

// Replaces the effect's sub-effect list by the entries of text, e.g. "(spark(0,10,0), smoke(5,20,l))";
// a layer beginning with "l" takes the effect's length.
void parsesubeffects(SEFCLOAD &owner, const char *text, const char *context);
