#include "converter/baselists.h"

#include <string>

#include "converter/consttable.h"
#include "converter/infoloaders.h"
#include "converter/recordline.h"
#include "converter/script/mvpat.h"
#include "core/data/gamedb.h"

JOBMIXLOADER jobmixloader = nullptr;      // CJOBMIXER loader of the job records
MVPATLOADER mvpatloader = loadmvpat;      // movement-pattern compiler
SKILLLISTPARSER skilllistparser = nullptr; // skill-use lists of the battler definitions

namespace {

// Conditions, skills, items and jobs keep the default named-record load until their own
// loaders (loadcondition, loadskill, loaditem, loadjob) take their rows.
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
    {10, 0, nullptr},       // conditions: loadcondition
    {8, 0, nullptr},        // skills: loadskill
    {7, 0, nullptr},        // items: loaditem
    {9, 0, nullptr},        // jobs: loadjob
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
