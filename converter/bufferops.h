#pragma once
// Buffer operations that only the writer of the data file needs: record scrambling, offset
// tables, writing to a file, and patching or taking back bytes at the end for the event
// compiler. The layout they produce is the data-file container of the base library.
#include <cstdint>

#include "core/base/sbuffer.h"

// Appends a scrambled copy of source to target as a block; source stays plain.
void appendscrambled(const SBUFFER &source, SBUFFER &target);

// The offset table of a block sequence: the position of each block's length field.
// A length running past the end ends the table there.
SBUFFER offsettable(const SBUFFER &sequence);

// Appends the offset table as a block (table length, table), then the sequence unchanged.
void appendwithoffsets(const SBUFFER &sequence, SBUFFER &target);
SBUFFER withoffsets(const SBUFFER &sequence);
// Replaces the sequence by its offset-table list (a record-list section).
void wrapoffsets(SBUFFER &sequence);

// Writes the buffer to an open file descriptor as a block: 4-byte length, then the bytes.
// False when any byte could not be written (a full disk, a file-size limit, a closed handle).
bool writefile(const SBUFFER &buffer, int handle);
// writefile of withoffsets(sequence), without building it.
bool writefilewithoffsets(const SBUFFER &sequence, int handle);

// Overwrites size bytes (1 to 4) at position with the low bytes of value, least significant
// first; grows the buffer (with zeros) when it is shorter.
void setdata(SBUFFER &buffer, uint32_t position, uint32_t value, uint8_t size);
// The last size bytes (1 to 4) read little-endian, without removing them.
uint32_t lastdata(const SBUFFER &buffer, uint8_t size);
// Moves the last n bytes to destination (in their order) and shortens the buffer by n.
void popdata2(SBUFFER &buffer, void *destination, uint32_t n);
// popdata2 of size bytes (1 to 4) read little-endian.
uint32_t popdata(SBUFFER &buffer, uint8_t size);
