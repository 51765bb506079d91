#pragma once
// Pictures and texts by condition: the picture that the conditions of a battler choose, the
// picture categories of the data types, and the level text of condition lists.
#include <cstdint>

#include "core/data/tables.h"

class CBCHARA;
class SCOND;
class SSRCINDARRAY;
class SSTR;

// Pictures: the winning picture of the active conditions for a data type (20, 21 or other),
// -2 when none; findpicture looks a kind up with its fallbacks.
int16_t findpicture(const SSRCINDARRAY &pictures, int16_t kind, bool wantdefault);
int16_t picturekind(const SCOND &table, const SSRCINDARRAY &pictures, int type);
int16_t condpicture(const CBCHARA &battler, int type);
int typetocategory(int type);
int categorytotype(int category);
int categorysection(int category);

// " -∞", " ∞" or a blank and the level.
void condlisttext(SSTR &text, int level);
