#pragma once
// The data file "b_info.dat": a 4-byte total length, then an offset-table list of 23 section
// blocks. An offset-table list is a 4-byte table length T, T / 4 offsets, then the blocks; offset
// k counts from the first byte after the table. Sections 5 to 9, 20 and 22 are record lists whose
// records are scrambled one by one; every other section is scrambled whole.
//
// SBUFFER::loadsection, loadrawsection, saveto and loadfrom read this form (sbuffer.h).
#include <cstdio>

#include "core/base/readoverruns.h"
#include "core/base/sbuffer.h"

constexpr int DATAFILESECTIONS = 23;

// Opens path and moves to the length of the block asked for: section (when >= 0), then record
// inside it (when >= 0). A file that cannot be opened is reported as path + "が読み出せません。";
// an index past a table as "サーチ番号が最大値を超えています。". Null on failure.
std::FILE *opensection(const char *path, int section, int record);

// What a look over the whole data file finds: every section (and every record of the record-list
// sections) inside the file; a file that cannot be opened (reported as opensection does); a file
// shorter than its head says or without its section table; a table that points outside the file.
enum class DATAFILESHAPE { WHOLE, UNOPENED, CUTSHORT, BROKEN };
DATAFILESHAPE checkdatafile(const char *path);

// From the current position (the length in front of an offset-table list), moves to the length
// of block index. False, and no move, for an index outside the table or a table cut short.
bool seeksection(std::FILE *file, int index);

// The runtime's and the data classes' access to the game's data file: loads section `section`
// (entry < 0) or its record `entry` into the buffer, plain. Always returns 1; failures are
// reported and leave the buffer empty.
int loadsection(SBUFFER *buffer, int section, int entry);

// The number of records of a record-list section of the data file that loadsection reads; -1
// when the file or the section cannot be read. Nothing is reported: the caller knows what a
// missing record means.
int recordcount(int section);

// While one lives, a read past the end of a record or section loaded from the data file is
// damage in the file, not a fault of the program: when it ends, the file is said to be damaged,
// naming it, once a run (a damaged map record would otherwise be met at every change of map), and
// the damage goes no further to an outer reader (a save being loaded is not to blame for it).
class DATAFILEREADS {
public:
    DATAFILEREADS() = default;
    ~DATAFILEREADS();
    DATAFILEREADS(const DATAFILEREADS &) = delete;
    DATAFILEREADS &operator=(const DATAFILEREADS &) = delete;
    // Whether a read ran past the end so far: what it read is not to be used.
    bool damaged() const { return reads.damaged(); }

private:
    READOVERRUNS reads;
};

// Reports that the data file is damaged ("... のデータが途中で切れています。" under "エラー"),
// only the first time after setdatafilepath.
void reportdamageddatafile();

// The data file that loadsection reads, "b_info.dat" in the current directory unless set otherwise.
void setdatafilepath(const char *path);
const char *getdatafilepath();
