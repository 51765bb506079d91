#pragma once
// The base settings file "t_info/base.txt": one positional line per setting, read into the game
// database.
#include <cstdint>

class SGAMEDB;
class SFGETSTK;
struct SMENUDEF;
struct SGAININFO;
struct SWINSTYLEHEAD;
struct SUSAGETRACKER;

// Reads the settings of "t_info/base.txt" into db. False only when the file cannot be opened
// (reported); nothing is read then.
bool readbasefile(SGAMEDB &db);

// A line "flag, names": a non-zero flag exempts the names from the unused report, 0 or no line
// empties the tracker so that nothing of its kind is reported.
void readtrackerline(SUSAGETRACKER &tracker, SFGETSTK &reader, const char *context);
// Names separated by "," (one leading "(" skipped) are marked used in the tracker.
void exemptnames(SUSAGETRACKER &tracker, const char *text, const char *context);
// A skill by name, or -2 - i for the name at index i of the system messages.
int16_t parseskillref(const char *field, const char *context);
// The three window-style lines.
void loadwinstyle(SWINSTYLEHEAD &style, SFGETSTK &reader);
// A menu line: two event references and the menu's margin, line gap and frames.
void parsemenudef(SMENUDEF &menu, char *&cursor, const char *context);
// A gain line; true when its third field was there.
bool parsegaininfo(SGAININFO &gain, char *&cursor, const char *context);

// The log tables that let authors check their curves: experience per level (form 0 aligned
// columns, else tab-separated) and hit counts per rate.
void writeexptable(const SGAMEDB &db, int32_t last, int32_t reference, int32_t form);
void writehittable(const SGAMEDB &db, int32_t trials, int32_t tries);
// The most trials per rate that the hit table makes.
inline constexpr int32_t MAXHITTRIALS = 10000;
