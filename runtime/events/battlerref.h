#pragma once
// Reading a battle reference at a context's program counter: a battler index, -2 for "no
// battler" or -1 when nothing matches (and always -1 for a search outside a battle).
#include <cstdint>

class SEVRUNNER;

int16_t readbattlerref(SEVRUNNER &context);
