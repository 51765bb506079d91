#pragma once
// The field's answers to what events read of it: its scene, its map, its characters.

// Fills the field's entries of the events' world table (once is enough; a field calls it when
// it starts).
void installfieldworld();
