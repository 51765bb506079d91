#pragma once
// The member and party tables behind the field: loading them from the data file, their save
// form, a new game's set-up, and the party's part in walking (walkers, encounters, condition
// steps, whether anyone can still act).

// Points the field's member and party hooks at the tables, and the job mixes' conditions at
// the event layer's expressions.
void installmemberhooks();

// A new game: every member recalculated and fully recovered, every party checked with its
// leader on its first member, the current party placed.
void newgamemembers();
// After a load: the parties checked and every member recalculated.
void afterloadmembers();
