#pragma once
// Visual effects of the field: an effect over field characters, in the field's back objects.
#include <cstdint>

class CFCHARA;
class CFIELD;
class SINDEXARRAY;
struct SEFCRECT;

// The rectangle of a character's picture in scene coordinates (its first cell).
SEFCRECT picturepos(const CFCHARA &c);
// Starts an effect over the listed characters, its area on character `last`.
void startfieldeffect(CFIELD *field, int16_t effect, uint8_t side, const SINDEXARRAY &charas, int16_t last,
                      uint8_t busy);
// Gives the event layer the field's effects.
void installeffects();
