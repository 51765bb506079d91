#include "editor/core/mapio.h"

#include "core/base/report.h"
#include "platform/codec/textcodec.h"

#include <cstdio>

MAPLOAD loadmapfile(CMAP &map, const std::string &ospath)
{
    std::FILE *f = std::fopen(ospath.c_str(), "rb");
    if (!f)
        return MAPLOAD::CANNOTOPEN;
    CMAP read;
    bool ok = read.readfile(f, true);
    std::fclose(f);
    if (!ok)
        return MAPLOAD::REFUSED;
    // The editor needs at least one layer to draw on.
    if (read.layers < 1) {
        report("マップファイルを読めません：レイヤー数が1～127ではありません。", "エラー");
        return MAPLOAD::REFUSED;
    }
    map.copy(read);
    return MAPLOAD::READ;
}

bool savemapfile(const CMAP &map, const std::string &ospath)
{
    std::FILE *f = std::fopen(ospath.c_str(), "wb");
    bool ok = f && map.writefile(f);
    if (f)
        ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::string text = "マップファイルを書き込めません。\n" + omra::utf8tosjis(ospath);
        report(text.c_str(), "エラー");
    }
    return ok;
}
