#pragma once
// The operand forms as functions, for the layout table's rules (core/code only; readers outside
// go through walkoperand).
#include <cstdint>

#include "core/code/opcursor.h"

namespace oprules {

// Deeper than any compiler writes; keeps a crafted buffer from exhausting the stack.
inline constexpr int MAXDEPTH = 1000;

bool exprblock(SOPCURSOR &c, int depth);
bool counted(SOPCURSOR &c, uint32_t size);
bool text(SOPCURSOR &c);
bool flagref(SOPCURSOR &c, int depth);
bool charref(SOPCURSOR &c, int depth);
bool memselect(SOPCURSOR &c, int depth);
bool evref(SOPCURSOR &c);
// A block of n expression blocks (an event's arguments).
bool argblock(SOPCURSOR &c, uint32_t n, int depth);
bool eventcall(SOPCURSOR &c, int depth);
bool callblock(SOPCURSOR &c, int depth);
bool textvarop(SOPCURSOR &c);
bool named(SOPCURSOR &c);
bool nameop(SOPCURSOR &c, int depth);
bool animop(SOPCURSOR &c, int depth);
bool picset(SOPCURSOR &c);
bool regionop(SOPCURSOR &c);
bool position(SOPCURSOR &c, int depth);
bool mapref(SOPCURSOR &c, int depth);
bool battlerselect(SOPCURSOR &c);
bool selectdialog(SOPCURSOR &c, int depth);
bool musicsetting(SOPCURSOR &c, int depth);
bool evblock(SOPCURSOR &c, int depth);
bool anyrecord(SOPCURSOR &c, uint32_t kind);

} // namespace oprules
