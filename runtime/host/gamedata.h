#pragma once
// Loads what the host needs of "b_info.dat" before the window opens: the base settings and the
// title. False (after one report) when the file is missing or too short to hold its data.
bool loadgamedata(const char *path = "b_info.dat");
