#pragma once
// A named record's name as the screens show it: its width in half-width cells and its drawing,
// the icon first (when it has one) and the name 16 pixels to its right.
#include <cstdint>

class SNMIC;

// Bytes of name 0, plus 2 cells for an icon.
int32_t namewidth(const SNMIC &record);
// The icon from the icon pictures at (x, y), then name 0 in 8 x 16 cells with a shadow.
void drawname(const SNMIC &record, int32_t x, int32_t y, int32_t colour, int32_t shadow);
