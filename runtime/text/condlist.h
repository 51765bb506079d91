#pragma once
// The condition list: the announced conditions of a table with their levels in a text window,
// as the member selection shows what a choice would reach.
#include <cstdint>

#include "runtime/host/host.h"

class SCOND;
class SSTR;
struct SWINSTYLE;
struct TEXTWINDOWPARAMS;

// A line per announced condition held (its display name and level), or the line of system
// message 42's display name when none is; each line after a line feed.
void condtext(const SCOND &table, SSTR &out);
// The window (placed, coloured and spaced as given) with one line per announced condition of the
// table and its level, or the name of system message 42 when none is held. The window's
// rectangle; drawn only with draw 1.
SRECT drawcondlist(const SCOND &table, const TEXTWINDOWPARAMS &window, const SWINSTYLE &style, int draw);
// The same with the window's defaults, its top-left at x, y.
SRECT drawcondlist(const SCOND &table, int32_t x, int32_t y, const SWINSTYLE &style, int draw);
