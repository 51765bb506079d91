#pragma once
// Our own artwork for the editor, drawn in code: the frame strip (selection frame, cursor frame,
// empty-cell image), the sixteen pen icons, and the program icon.
#include "editor/core/pixmap.h"

#include <vector>

// The frame strip, 160 x 32: selection frame image and mask at x 0 and 32, cursor frame at 64 and
// 96, the empty cell at 128.
SPIXMAP framestrip();
// The pen icons, 128 x 128, four by four.
SPIXMAP penstrip();
// The program icon, 32 x 32.
SPIXMAP programicon();
// Cuts the images the editor draws with from the strips.
void makeartwork(TILEIMG &selframe, TILEIMG &cursorframe, TILEIMG &emptycell, std::vector<TILEIMG> &penicons);
