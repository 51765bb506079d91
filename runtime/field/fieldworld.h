#pragma once
// The field's answers to what events read of it: its scene, its map, its characters.

// Fills the field's entries of the events' world table; the runtime's start-up calls it once.
void installfieldworld();
