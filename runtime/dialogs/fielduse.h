#pragma once
// Items and skills used outside battle, from the camp menus: the usable-when rules and required
// items, the effect prepared for the user and applied to members of the current party (each
// tested first), the collected messages in a message box over the owner dialog, and the cost.
// Event kinds start their event instead. The same calls in test mode (mode 0) tell the menus what
// can be used, without a message box, a member selection or a random draw.
#include <cstdint>
#include <memory>
#include <vector>

class CBATTLE;
class CBCHARA;
class CESSENCE;
class CFIELD;
class CSELECTBASE;
class SINDEXARRAY;
class SITEMBAG;
class SNMIC;
class SSKILLINFO0;
class SSTR;
struct SRECT;

// Whether the user, or without one any member of the current party, may use the definition (the
// dialogs' test of a member; everyone may while it is unset). Refusal lines go to the text.
bool anymembercanuse(CBCHARA *user, const SSKILLINFO0 &definition, int16_t value, SSTR *text);

// Lets events keep their own copy of the cost of the item or skill that started them, the camp
// menu use a skill with no user chosen yet, and the item member selection use its effect.
void installfielduse();

// The usable-when rules of the ids: each rule's expression evaluated with the field and the
// battle; a result of 0 refuses and appends the rule's message. Without a text the test stops at
// the first refusal.
bool checklist(CFIELD *field, CBATTLE *battle, const SINDEXARRAY &ids, SSTR *text);
// The usable-when rules, the escape rule of a battle, and the required items in the bag.
bool canuseat(const SSKILLINFO0 &definition, CFIELD *field, CBATTLE *battle, const SITEMBAG *bag, SSTR *text);

class SFLDKOUKA {
public:
    // The use: mode 0 only tests and returns whether the effect would change a target (or, for
    // the kinds that select members or start events, whether it may be used); any other mode uses
    // it and returns whether something happened. The owner is the dialog the message box or the
    // member selection opens over; area is where the message box is centred (null: the screen).
    // value is the item's id, or a negative value for a skill, as the member selection takes it.
    static bool use(const SSKILLINFO0 &definition, CBCHARA *user, const SNMIC *record, int16_t value, CSELECTBASE *owner,
                    const SRECT *area, CFIELD *field, const std::vector<CBCHARA *> *targets, int mode);
    // The use on one target (none: an empty list).
    static bool usewith(const SSKILLINFO0 &definition, CBCHARA *user, const SNMIC *record, int16_t value,
                        CSELECTBASE *owner, const SRECT *area, CFIELD *field, CBCHARA *target, int mode);
};
