/*
 * Checks the data file before the game starts and makes sure a usable screen size is set. A first
 * pass compares the header's total and table size with the real file; a second opens section 0 and
 * checks that its length fits. The path is registered before either pass.
 */
#include "runtime/host/gamedata.h"

#include <cstdio>
#include <string>

#include "core/base/datafile.h"
#include "core/base/report.h"
#include "runtime/host/basesettings.h"

namespace {

long filesize(std::FILE *f)
{
    // The position is put back because loadgamedata reads the table size right after measuring the
    // file.
    long at = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, at, SEEK_SET);
    return size;
}

uint32_t readu32(std::FILE *f, bool &ok)
{
    uint8_t b[4];
    ok = std::fread(b, 1, 4, f) == 4;
    // The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would
    // overflow a signed int.
    return ok ? (b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24)) : 0;
}

void reportcut(const char *path) { report3(path, "のデータが途中で切れています。", nullptr, "エラー"); }

} // namespace

// Without its data the game would run on empty records: a missing or cut file stops the start
// with one report that says so.
bool loadgamedata(const char *path)
{
    setdatafilepath(path);
    std::FILE *f = std::fopen(path, "rb");
    if (!f) {
        report3(path, "が読み出せません。", nullptr, "エラー");
        return false;
    }
    bool ok;
    uint32_t total = readu32(f, ok);
    long size = filesize(f);
    uint32_t table = ok ? readu32(f, ok) : 0;
    std::fclose(f);
    constexpr uint32_t HEADER = 4 + 4 + 4 * DATAFILESECTIONS;
    // The total leaves out its own four bytes: a total of 1000 needs a file of at least 1004. The
    // sum is made in 64 bits so that a huge total cannot wrap round and pass.
    if (!ok || size < static_cast<long>(HEADER) || table != 4 * DATAFILESECTIONS ||
        static_cast<uint64_t>(total) + 4 > static_cast<uint64_t>(size)) {
        reportcut(path);
        return false;
    }
    f = opensection(path, 0, -1);
    if (!f)
        return false;
    uint32_t length = readu32(f, ok);
    long at = std::ftell(f);
    long end = filesize(f);
    std::fclose(f);
    // Here at is the first byte after the length word, so the section must end at or before the
    // end of the file.
    if (!ok || static_cast<uint64_t>(at) + length > static_cast<uint64_t>(end) || length == 0) {
        reportcut(path);
        return false;
    }
    // TODO(core): read section 0 into the game database when it lands.
    SGAMEDB_C &base = mutablebasesettings();
    // One bad side replaces both: 800 by 0 becomes 640 by 480.
    if (base.screenwidth <= 0 || base.screenheight <= 0) {
        base.screenwidth = 640;
        base.screenheight = 480;
    }
    return true;
}
