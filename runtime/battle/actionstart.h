#pragma once
// The start of a battler's action: the test of the effect it would use, then its action built
// and its turn sent on to the validation; an effect that opens an event starts it instead. Also
// the pose a battler's sprite plays once.
#include <cstdint>

class CBCHARA;
class CESSENCE;
class SANIPLAYER;
class SNMIC;
class SSKILLINFO0;

// What beginaction answers.
enum : int { ACTIONNOTSTARTED = 0, ACTIONSTARTED = 1, ACTIONSUREESCAPE = 2 };

// Starts the battler's action with the record's effect definition. Mode 0 only tests (nothing
// changes); mode 1 starts; mode 2 starts and, when refused, shows the refusal in a message box
// over the task. An effect of kind "dlgev" starts its event on the task's chain (the battle's
// when there is no task) and no action. Returns 1 for a started (or startable) action, 2 for an
// escape in a battle whose escape is certain, 0 when nothing starts. Outside a battle only the
// test answers.
int beginaction(CBCHARA &battler, CESSENCE *task, const SNMIC &record, const SSKILLINFO0 &definition, int mode);
// beginaction with a skill's own effect definition.
int startskill(CBCHARA &battler, CESSENCE *task, int16_t skill, int mode);
// The skill of entry n of the battler's skill-use list; in modes 1 and 2 the skill becomes known.
int startlistskill(CBCHARA &battler, CESSENCE *task, int n, int mode);
// The item's use effect with the dialog as the task; an item without one starts nothing and in
// mode 2 tells so (system text 25) over the dialog.
int useitem(CBCHARA &battler, CESSENCE *dialog, int16_t item, int mode);

// Plays the picture of a pose kind of the battler's picture table once on its sprite, with a
// loop count. Nothing (false) when the table has no picture of that kind, when the turn-start
// conditions forbid poses or when event switch 0x8000 holds every pose.
bool setpose(CBCHARA &battler, int16_t kind, int16_t loops);
// The same on the sprite the caller holds for the battler (its view in the battle).
bool setpose(const CBCHARA &battler, SANIPLAYER &sprite, int16_t kind, int16_t loops);
