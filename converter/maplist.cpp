#include "converter/maplist.h"

#include <string>

#include "converter/lines/linecursor.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/script/mapdef.h"
#include "core/base/sstr.h"
#include "core/data/mapinfo.h"

bool parsemapinfo(CFLDMAPINFO &map, char *&cursor)
{
    SSTR context;
    if (!readrecordhead(map, cursor, "マップ情報", context))
        return true;
    setprogress((std::string(context.c_str()) + "を解読中…").c_str());
    // The map's own definition file under "t_info/map/"; a file that cannot be read is
    // reported there and leaves the record as it is.
    char *file = splitorempty(cursor, ",");
    if (*file)
        loadmapfile(map, file);
    readrecordtail(map, cursor, context.c_str());
    return true;
}
