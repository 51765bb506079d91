#pragma once
// The initial battle flags: the values of "t_info/btlflag.txt" and the battle-scope switches of
// "t_info/evflagsw.txt", gathered with the common events. Every battle command starts its flag
// vector as a copy of them.
#include "core/data/containers.h"

extern SLONGVECTOR initbtlflags;
