#pragma once
// Stat blocks that effects grant: merged into a result's stat block while an effect is applied,
// and from the result into a member's own stat block when the result is applied to it.
class CBCHARA;
class SJSKSTAT;

// Merges a granted block into another with every skill level, applying.
void mergegranted(SJSKSTAT &into, const SJSKSTAT &granted);
// A result's granted block goes into a member's base block (mode 0 only tests); with mode 1 a
// change recalculates the member. Whether the member changes; false for a battler that is no
// member.
bool grantmember(CBCHARA &battler, const SJSKSTAT &granted, int mode);
