#pragma once
// Readers of the battle-rule records of the base settings: multiplier and penetration settings,
// the critical and block tables, the standing positions and the escape-rate settings.
#include <cstdint>

struct SRATEOPTS;
struct SATKRATE;
struct SPENRATE;
struct SESCRATE;
class SDMGLABELS;
struct SDMGLABELROW;
class SSTANDPOS;

// The four option fields; returns the last field read (null when the line ended first).
char *parserateopts(SRATEOPTS &opts, char *&cursor, const char *context);
// True when the line's field count was exact.
bool parseatkrate(SATKRATE &rate, char *&cursor, const char *context);
// Also writes the curve's test table to the log when the line asks for one.
bool parsepenrate(SPENRATE &rate, char *&cursor, const char *context);
// The most lines one test table writes.
inline constexpr int32_t MAXTESTROWS = 10000;

void parsedmglabels(SDMGLABELS &table, char *&cursor, const char *context);
void parsedmglabelrow(SDMGLABELROW &row, char *&cursor, const char *context);
void parsepositions(SSTANDPOS &positions, char *&cursor, const char *context);
void parseescrate(SESCRATE &rate, char *&cursor, const char *context);
