#include "core/base/datafile.h"

#include <climits>
#include <cstdint>
#include <string>

#include "core/base/report.h"
#include "core/base/sstr.h"
#include "platform/codec/textcodec.h"

namespace {

std::string &datafilepath()
{
    static std::string path = "b_info.dat";
    return path;
}

bool damagereported = false;

bool readu32(std::FILE *file, uint32_t &value)
{
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    value = (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) | ((uint32_t)bytes[3] << 24);
    return true;
}

// Reads a block's length and then its bytes, as many as the file really holds: a corrupt length
// never makes a buffer larger than the file. False when not even the length is there (an offset
// at or past the end of the file).
bool readblock(std::FILE *file, SBUFFER &target)
{
    target.clear();
    uint32_t length;
    if (!readu32(file, length))
        return false;
    const uint32_t CHUNK = 1 << 16;
    while (target.len() < length) {
        uint32_t want = length - target.len();
        if (want > CHUNK)
            want = CHUNK;
        uint32_t have = target.len();
        target.resize(have + want);
        size_t got = std::fread(target.data() + have, 1, want, file);
        if (got < want) {
            target.resize(have + (uint32_t)got);
            break;
        }
    }
    return true;
}

void writeu32(std::FILE *file, uint32_t value)
{
    uint8_t bytes[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

// The little-endian word at pos of the file; false where it cannot be read.
bool u32at(std::FILE *file, uint64_t pos, uint32_t &value)
{
    return pos <= uint64_t(LONG_MAX) && std::fseek(file, long(pos), SEEK_SET) == 0 && readu32(file, value);
}

// Whether the offset-table list of `size` bytes at `at` (its length word first) holds `count`
// blocks (every one when count < 0), each with its length and bytes inside the list.
bool listwhole(std::FILE *file, uint64_t at, uint64_t size, int count)
{
    uint32_t tablesize;
    if (size < 4 || !u32at(file, at, tablesize) || tablesize % 4 != 0 || tablesize > size - 4)
        return false;
    uint32_t entries = tablesize / 4;
    if (count >= 0 && entries < uint32_t(count))
        return false;
    uint64_t blocks = at + 4 + tablesize, end = at + size;
    for (uint32_t k = 0; k < entries; ++k) {
        uint32_t offset, length;
        if (!u32at(file, at + 4 + 4 * uint64_t(k), offset))
            return false;
        uint64_t block = blocks + offset;
        if (block + 4 > end || !u32at(file, block, length) || block + 4 + length > end)
            return false;
    }
    return true;
}

} // namespace

DATAFILESHAPE checkdatafile(const char *path)
{
    std::FILE *file = opensection(path, -1, -1);
    if (!file)
        return DATAFILESHAPE::UNOPENED;
    uint32_t length = 0, tablesize = 0;
    bool ok = readu32(file, length) && readu32(file, tablesize);
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    if (!ok || tablesize != 4 * DATAFILESECTIONS || uint64_t(length) + 4 > uint64_t(size)) {
        std::fclose(file);
        return DATAFILESHAPE::CUTSHORT;
    }
    // The sections whose blocks are record lists of their own.
    static const int recordlists[] = {5, 6, 7, 8, 9, 20, 22};
    ok = listwhole(file, 4, length, DATAFILESECTIONS);
    for (int s : recordlists) {
        if (!ok)
            break;
        uint32_t offset = 0, len = 0;
        ok = u32at(file, 8 + 4 * uint64_t(s), offset);
        uint64_t block = 8 + uint64_t(tablesize) + offset;
        ok = ok && u32at(file, block, len);
        // An empty section holds no records.
        ok = ok && (len == 0 || listwhole(file, block + 4, len, -1));
    }
    std::fclose(file);
    return ok ? DATAFILESHAPE::WHOLE : DATAFILESHAPE::BROKEN;
}

bool seeksection(std::FILE *file, int index)
{
    long start = std::ftell(file);
    uint32_t blocklength, tablelength, offset;
    if (start < 0 || !readu32(file, blocklength) || !readu32(file, tablelength)) {
        // A list cut short has no entries at all.
        std::fseek(file, start, SEEK_SET);
        report("サーチ番号が最大値を超えています。", "エラー");
        return false;
    }
    if (index < 0 || (uint32_t)index >= tablelength / 4) {
        std::fseek(file, start, SEEK_SET);
        report("サーチ番号が最大値を超えています。", "エラー");
        return false;
    }
    long table = start + 8;
    if (std::fseek(file, table + 4L * index, SEEK_SET) != 0 || !readu32(file, offset)) {
        std::fseek(file, start, SEEK_SET);
        report("サーチ番号が最大値を超えています。", "エラー");
        return false;
    }
    // A target past the end of the file is found out by the read that follows.
    return std::fseek(file, table + (long)tablelength + (long)offset, SEEK_SET) == 0;
}

std::FILE *opensection(const char *path, int section, int record)
{
    std::FILE *file = omra::openfile(path ? path : "", "rb");
    if (!file) {
        reportstr(SSTR(path) + "が読み出せません。", "エラー");
        return nullptr;
    }
    if ((section >= 0 && !seeksection(file, section)) || (record >= 0 && !seeksection(file, record))) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool SBUFFER::loadsection(const char *path, int section, int record)
{
    clear();
    std::FILE *file = opensection(path, section, record);
    if (!file)
        return false;
    bool found = readblock(file, *this);
    std::fclose(file);
    if (!found) {
        reportstr(SSTR(path) + "が読み出せません。", "エラー");
        return false;
    }
    scramble();
    return true;
}

void SBUFFER::loadrawsection(const char *path, int section, uint32_t &cursor)
{
    clear();
    std::FILE *file = opensection(path, section, -1);
    if (!file)
        return;
    bool found = readblock(file, *this);
    std::fclose(file);
    if (!found)
        reportstr(SSTR(path) + "が読み出せません。", "エラー");
    if (empty())
        return;
    uint32_t tablelength = readdata(4, cursor);
    uint32_t left = cursor < len() ? len() - cursor : 0;
    cursor += tablelength < left ? tablelength : left;
}

void SBUFFER::saveto(std::FILE *file) const
{
    writeu32(file, length);
    if (!length)
        return;
    SBUFFER scrambled(*this);
    scrambled.scramble();
    std::fwrite(scrambled.data(), 1, length, file);
}

void SBUFFER::loadfrom(std::FILE *file)
{
    readblock(file, *this);
    scramble();
}

int loadsection(SBUFFER *buffer, int section, int entry)
{
    if (buffer)
        buffer->loadsection(datafilepath().c_str(), section, entry);
    return 1;
}

int recordcount(int section)
{
    if (section < 0 || section >= DATAFILESECTIONS)
        return -1;
    std::FILE *file = omra::openfile(datafilepath().c_str(), "rb");
    if (!file)
        return -1;
    // The section table after the file's length; the section's block holds its own table.
    uint32_t tablesize = 0, offset = 0, length = 0, records = 0;
    int n = -1;
    if (u32at(file, 4, tablesize) && 4 * uint64_t(section) < tablesize && u32at(file, 8 + 4 * uint64_t(section), offset)) {
        uint64_t block = 8 + uint64_t(tablesize) + offset;
        if (u32at(file, block, length))
            n = length == 0 ? 0 : length >= 4 && u32at(file, block + 4, records) ? int(records / 4) : -1;
    }
    std::fclose(file);
    return n;
}

DATAFILEREADS::~DATAFILEREADS()
{
    if (reads.claim())
        reportdamageddatafile();
}

void reportdamageddatafile()
{
    if (damagereported)
        return;
    damagereported = true;
    reportstr(SSTR(datafilepath().c_str()) + "のデータが途中で切れています。", "エラー");
}

void setdatafilepath(const char *path)
{
    datafilepath() = path ? path : "b_info.dat";
    damagereported = false;
}

const char *getdatafilepath() { return datafilepath().c_str(); }
