#pragma once
// A battler's current stat block is derived data: every change of a member's experience, jobs
// or equipment, and every stat change an effect grants, ends with a recalculation.
#include <cstdint>

class CBCHARA;
class CMEMBER;
class SEQUATION;
class SFORMATION;

// The member's full recalculation: experience kept in its bounds, the level following the
// experience when the member says so, then the base block grown to the level merged with its
// jobs, its equipment, the job mixes it satisfies and the common skills. Equipment that no
// longer fits goes back to the current party's bag.
void recalc(CMEMBER &member);
// What a member's refresh does besides the recalculation.
enum REFRESHFLAGS { REFRESH_MIXICON = 0x20 };
// The member's refresh after an event changed what it shows: with REFRESH_MIXICON it first takes
// the icon of the last job mix it satisfies (kept when it satisfies none); then recalc.
void refresh(CMEMBER &member, int flags);
// A member's recalculation; an enemy's current stat block becomes a copy of its base block.
void recalc(CBCHARA &battler);

// The experience needed for the member's next level; -1 when there is none.
int64_t nextlevelexp(const CMEMBER &member);
// Op '=' sets the experience, any other op adds (saturating); then recalculates.
void setexp(CMEMBER &member, int64_t amount, int op);

// Full recovery: the own conditions cleared, every point value at its maximum.
void recoverall(CBCHARA &battler);
// Regeneration and condition decay, applied as a result: the own conditions' decay, and for
// every point value whose record regenerates, the ceiling of its maximum x rate / 3600.
void refreshlimits(CBCHARA &battler);
// refreshlimits for every member of the formation, in slot order.
void refreshmembers(const SFORMATION &formation);
// A member as first defined in the data file, recalculated and fully recovered; false when
// there is no member n.
bool loadinitial(CMEMBER &member, int n);

// The job mix whose requirements the member meets last in the list; -1 when none.
int16_t lastmatching(const CMEMBER &member);
// Records the member, what it uses and what it knows as known ids.
void markseen(const CMEMBER &member);
// The member's place in the member table; -1 when it is not there.
int16_t memberindex(const CMEMBER &member);
// The member index of a battler that is a member; -1 for an enemy or none.
int16_t memberindex(const CBCHARA *battler);
// The base stat block of a battler's source: for a member, that of its freshly loaded initial
// record; for an enemy made from a party member (source kind 1), that member's current block; for
// one made from an enemy record (kind 0), the record's. holder keeps what had to be loaded. Null
// when the source names nothing.
class SJSKSTAT;
const SJSKSTAT *sourcestats(const CBCHARA &battler, int16_t kind, int16_t id, CMEMBER &holder);

// A job mix's condition is event code, which the event layer evaluates: it installs the test
// at start-up. Until then a mix with a condition never takes effect.
void setjobmixtest(bool (*test)(const SEQUATION &condition, const CMEMBER &member));
