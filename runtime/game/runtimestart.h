#pragma once
// The one start of the runtime, after the game database has been read: the window and the
// devices, the game's own sources behind the host's tables, and the root task.

// Puts the game data behind the host's tables: pictures and their dictionary entries, the
// action-motion blocks and the event interpreter.
void installgamesources();

// Opens the window and the devices (startup), installs the game's sources and makes the root
// task in `game`. False when the window cannot be made; nothing is left to release then.
bool startruntime();
