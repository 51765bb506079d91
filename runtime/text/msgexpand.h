#pragma once
// The "%" tags of message texts: names of members, parties, items and enemies, flag values,
// string variables, numbers and the play time, replaced by their current text before the text
// is shown. Tags that are not known stay as they are; inserted text is never scanned again.
#include <cstdint>

#include "core/base/sstr.h"

class CFIELD;
class CBATTLE;
class SEVRUNNER;
class SNMIC;

struct SEXPANDENV {
    int flags = 0; // 1: "%%" becomes "%"; 2: a record's own text stays unexpanded
    CFIELD *field = nullptr;
    CBATTLE *battle = nullptr;
    SEVRUNNER *context = nullptr;
    int16_t selected = -1;
    int16_t member = -1;
    int16_t actor = -1;
    int16_t battler = -1;
};

// The expanded text is bounded as every growing text is (boundtextlength).
void expandmessage(SSTR &out, const char *text, const SEXPANDENV &env);
// What an event's tags are expanded with: its tasks, selection and caller, and the flags.
SEXPANDENV contextenv(SEVRUNNER &context, int flags);

// The index form "[digits]"; -1 without moving when no "[" stands at the cursor.
int32_t readindex(const char *&cursor);
// "[evf:n]" the value of event flag word n, "[s]" the selected value, else readindex.
int64_t readtagindex(const char *&cursor, int16_t selected);
// The name options: low 16 bits the kind (0 to 5), high 16 bits the name number.
int32_t nameoptions(const char *&cursor);
// The number options (".col", then ".w") at the cursor applied to the value.
SSTR tagnumbertext(const char *&cursor, int64_t value);

// The records the tags name that live with members, parties and battlers: null when absent.
struct SEXPANDSOURCES {
    const SNMIC *(*battler)(CBATTLE *battle, int index) = nullptr;
    const SNMIC *(*soleenemy)(CBATTLE *battle) = nullptr;
    const SNMIC *(*member)(int index) = nullptr;
    int64_t (*memberexp)(int index) = nullptr;
    const SNMIC *(*party)(int index, bool subject) = nullptr;
    int64_t (*partygold)(int index) = nullptr;
    int (*partycount)() = nullptr;
    int16_t (*leader)() = nullptr;
    // How many of an item the current party holds, and has equipped.
    int32_t (*itemheld)(int item) = nullptr;
    int32_t (*itemequipped)(int item) = nullptr;
};
extern SEXPANDSOURCES expandsources;
