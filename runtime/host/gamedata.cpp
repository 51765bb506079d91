#include "runtime/host/gamedata.h"

#include <cstdio>
#include <string>

#include "core/base/report.h"
#include "runtime/host/basesettings.h"

// TODO(core): construct the game database from section 0 when it lands.
bool loadgamedata(const char *path)
{
    std::FILE *f = std::fopen(path, "rb");
    if (!f) {
        report3(path, "が読み出せません。", nullptr, "エラー");
        return false;
    }
    std::fclose(f);
    SGAMEDB_C &base = mutablebasesettings();
    if (base.screenwidth <= 0 || base.screenheight <= 0) {
        base.screenwidth = 640;
        base.screenheight = 480;
    }
    return true;
}
