#pragma once
// Battlers made from game data for a battle: an enemy record or a copy of a party member, the
// battle preparation that every battler gets before it fights, and the enemy that takes over a
// place during a battle (merging keeps what the earlier one would have given).
#include <cstdint>

class CBCHARA;

// The battler takes enemy record n (its names, rewards, drops and stat block).
void loadenemy(CBCHARA &battler, int16_t n);
// The source copy: kind 1 a party member (its record part with its current stat block as the
// base, its point values and conditions), kind 0 an enemy record; any other kind changes nothing.
void loadref(CBCHARA &battler, int16_t kind, int16_t id);
// Battle preparation: gauge and turn counter 0, no action, the turn state and the sprite reset
// (kind 0 of its pictures), the pending result cleared, the displayed values and the turn-start
// conditions copies of the real ones.
void resetbattle(CBCHARA &battler);
// Fills an enemy battler from a source (kind, id). Merging over a present battler keeps its
// rewards and drops and adds the new ones. A down action other than -2 goes into the base stat
// block. The battler joins side 1 without a member, takes its base block, recovers fully and is
// prepared for battle; an enemy with a random turn start draws its turn counter.
void setenemy(CBCHARA &battler, int16_t kind, int16_t id, bool merge, int16_t downaction);
