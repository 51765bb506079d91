#include "converter/baselists.h"

#include <string>

#include "converter/conditions.h"
#include "converter/consttable.h"
#include "converter/infoloaders.h"
#include "converter/items.h"
#include "converter/recordline.h"
#include "converter/skills.h"
#include "converter/skilluse.h"
#include "core/data/gamedb.h"

namespace {

const SINFOLISTDEF LISTS[] = {
    {0, 0, loaddatatype},   // data types
    {1, 89, nullptr},       // system messages
    {2, 1, nullptr},        // name kinds
    {13, 0, loadcdp},       // point values
    {12, 0, loadstat},      // status values
    {15, 0, loadjtype},     // job types
    {14, 0, loadjtype},     // equipment types
    {29, 0, loadaction},    // actions
    {30, 0, loaddowneffect}, // down effects
    {31, 0, nullptr},       // battle regions
    {11, 0, loadelement},   // elements
    {10, 0, loadcondition}, // conditions
    {8, 0, loadskill},      // skills
    {7, 0, loaditem},       // items
    {9, 0, loadjob},        // jobs
};

} // namespace

const SINFOLISTDEF *infolistdefs(int32_t &count)
{
    count = int32_t(sizeof LISTS / sizeof LISTS[0]);
    return LISTS;
}

void loadinfolists(SGAMEDB &db)
{
    for (const SINFOLISTDEF &def : LISTS) {
        const SCONSTENTRY &entry = consttable.entry(def.type);
        SVOIDARRAY *list = db.infolist(def.type);
        // A type whose keys are written inline in "t_info/dtype.txt" has no definition lines.
        if (!list || !entry.file.notempty())
            continue;
        if (def.loader)
            loadlist(*list, entry.file.c_str(), def.minimum, def.loader);
        else
            loadlist(*list, entry.file.c_str(), def.minimum);
    }
}
