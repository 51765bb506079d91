#pragma once
// The small pieces screen texts are built from: number texts with the infinity signs, headings
// and label-and-value lines of descriptions, coloured differences, the play time, and the names
// and text of a record under its headings.
#include <cstddef>
#include <cstdint>

#include "core/base/sstr.h"

class SNMICEX;

// The point value that stands for infinity.
constexpr int32_t INFINITEPOINTS = 100000000;

SSTR anglequote(const char *text);
// "∞" and "-∞" for the infinities, else the grouped number.
SSTR numbertext(int32_t value);
SSTR fractiontext(int32_t a, int32_t b);
// On a new line: the text in angle quotes in t3, then back to t1.
void addheading(SSTR &description, const char *text);
// On a new line: the label in t3, back to t1, a space and the value.
void addlabelvalue(SSTR &description, const char *label, const char *value);
// "［label］", or "［label：value］" with a value.
SSTR bracketlabel(const char *label, const char *value);
// The text in tu for a positive value, td for a negative one, then back to the default colour.
SSTR colourdelta(int32_t value, const char *text);
// Appends the signed number coloured by its sign.
void signeddelta(SSTR &description, int32_t value);

// Ticks of 10 ms as "hhh:mm:ss"; hours go past 999 without wrapping.
void formatplaytime(char *buffer, size_t size, uint32_t ticks);
SSTR playtimetext();

// The title "［display name］" and a label-and-value line per further name.
void describenames(const SNMICEX &r, SSTR *description, SSTR *title);
// The record's own text under its heading, expanded and wrapped at 24 cells.
void adddescription(const SNMICEX &r, SSTR &description);
void describe(const SNMICEX &r, SSTR *description, SSTR *title);

// Expands the tags of a message text without actor or context (flags as the expansion takes
// them); set by the event layer that expands messages. Without it the text is taken as it is.
using MESSAGEEXPANDER = SSTR (*)(const char *text, int flags);
extern MESSAGEEXPANDER messageexpander;
