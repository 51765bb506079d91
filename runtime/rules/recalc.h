#pragma once
// A battler's current stat block is derived data: every change of a member's experience, jobs
// or equipment, and every stat change an effect grants, ends with a recalculation.
class CBCHARA;
class CMEMBER;

// The member's full recalculation: experience kept in its bounds, the level following the
// experience when the member says so, then the base block grown to the level merged with its
// jobs, its equipment, the job mixes it satisfies and the common skills.
void recalc(CMEMBER &member);
// A member's recalculation; an enemy's current stat block becomes a copy of its base block.
void recalc(CBCHARA &battler);
