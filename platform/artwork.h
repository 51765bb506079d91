#pragma once
// The program's own bitmaps (opening logos and the icon), drawn in code: our own artwork.
#include "platform/image.h"

namespace omra {

enum { ARTWORK_ICON = 107, ARTWORK_LOGO1 = 140, ARTWORK_LOGO2 = 143 };

// False for an id the program has no bitmap for.
bool programbitmap(int id, SIMAGE &image);

} // namespace omra
