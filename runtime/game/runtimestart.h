#pragma once
// The one start of the runtime, after the game database has been read: the window and the
// devices, the game's own sources behind the host's tables, and the root task.

// Puts the game data behind the host's tables: pictures and their dictionary entries, the
// action-motion blocks, the event interpreter and what it reads of the dialogs.
void installgamesources();

// Opens the window and the devices (startup), installs the game's sources and makes the root
// task in `game`. False when the window cannot be made; nothing is left to release then.
bool startruntime();

// Whether start-up could not make the drawing device (reported; the game then goes on without
// pictures, but the run is no success).
bool drawingfailed();
