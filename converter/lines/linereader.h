#pragma once
// The converter's side of the line reader: blocks that start with a header line "<name>",
// opening files with a report, and small text operations.
#include <cstdint>
#include <string>

#include "converter/lines/scanner.h"
#include "core/base/sfgets.h"
#include "core/base/sstr.h"

// Reads the next logical line and returns its first field (splitfield); null at the end.
char *firstfield(SFGETSTK &reader, const char *seps);

// Opening with a report: context (or the file name) followed by "が開けません！".
bool openctx(SFGETS &reader, const char *file, const char *context);
bool openreport(SFGETS &reader, const char *file);

// Blocks. readblockline: 1 when a line of the current block was read (the reader's line, and
// for SFGETSTK the cursor at its start); 0 at the end of the file, at an empty logical line
// (consumed) and at a header line, which the next read returns again.
int readblockline(SFGETS &reader);
// The remaining lines of the block joined with sep between two lines; a header line is left to
// be read next. With emptyends false an empty line neither ends the block nor adds anything:
// event scripts run to the next header line.
SSTR readblocktext(SFGETS &reader, const char *sep, bool emptyends = true);
// The same into text (emptied first), whose room is kept for the next block: false when the
// block has no line.
bool readblockinto(SFGETS &reader, std::string &text, const char *sep, bool emptyends = true);
// Logical lines from the current position to the end; the file is then at its start again.
int32_t countlines(SFGETS &reader);
// Logical lines of a file that begin with "<" (0 and the open report when it cannot be opened).
uint16_t countheaders(const char *file);
// The same from the current position of an open file, which is then at its start again.
uint16_t countheaders(SFGETS &reader);

// Lines of "log.txt".
void writelogstr(const SSTR &text);
void writelog3(const char *first, const char *second, const char *third);

// Text operations on SSTR.
// When s holds open and, behind it, close: out = the text between, true. Shift-JIS aware.
bool between(const SSTR &s, const char *open, const char *close, SSTR &out);
// s = the first n bytes of buffer (fewer at a NUL); n is raised to s's current length first.
void setbytes(SSTR &s, const char *buffer, size_t n);
// Removes the characters of set from both ends; a text of nothing else becomes empty.
void trim(SSTR &s, const char *set);
// s followed by value formatted with "%f".
SSTR operator+(const SSTR &s, double value);
