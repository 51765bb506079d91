/*
 * Loads a map through a scratch copy that replaces the caller's map only after every check has
 * passed, and saves one by building its bytes first and handing them to a file replacement.
 */
#include "editor/core/mapio.h"

#include "core/base/filewrite.h"
#include "core/base/report.h"
#include "platform/codec/textcodec.h"

#include <cstdio>
#include <vector>

MAPLOAD loadmapfile(CMAP &map, const std::string &ospath)
{
    std::FILE *f = omra::openregular(ospath);
    if (!f)
        return MAPLOAD::CANNOTOPEN;
    CMAP read;
    bool ok = read.readfile(f);
    // Closed before the result is looked at, so that each return below leaves no open file.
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
    // Built in full beforehand, so the callback has only finished bytes to write.
    const std::vector<unsigned char> bytes = map.filebytes();
    REPLACEFILE r = replacefile(ospath.c_str(), [&bytes](int fd) { return writeall(fd, bytes.data(), bytes.size()); });
    if (r != REPLACEFILE::WRITTEN) {
        std::string text = "マップファイルを書き込めません。\n" + omra::utf8tosjis(ospath);
        report(text.c_str(), "エラー");
        return false;
    }
    return true;
}
