/*
 * Fills the info lists of a game database by walking one static table from top to bottom. Each row
 * ties a data type to a minimum line count and a line loader; the constant table gives the
 * definition file for that type, the database gives the list, and loadlist brings the two
 * together.
 */
#include "converter/infolists.h"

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

// The job type and equipment type rows share loadjtype, because both kinds of line carry the same
// fields.
const SINFOLISTDEF LISTS[] = {
    {DATATYPE_DATATYPE, 0, loaddatatype},
    {DATATYPE_SYSMSG, 89, nullptr},
    {DATATYPE_NAMEKIND, 1, nullptr},
    {DATATYPE_CDP, 0, loadcdp},
    {DATATYPE_STAT, 0, loadstat},
    {DATATYPE_JOBTYPE, 0, loadjtype},
    {DATATYPE_EQTYPE, 0, loadjtype},
    {DATATYPE_ACTION, 0, loadaction},
    {DATATYPE_DOWN, 0, loaddowneffect},
    {DATATYPE_REGION, 0, nullptr},
    {DATATYPE_ELEM, 0, loadelement},
    {DATATYPE_COND, 0, loadcondition},
    {DATATYPE_SKILL, 0, loadskill},
    {DATATYPE_ITEM, 0, loaditem},
    {DATATYPE_JOB, 0, loadjob},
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
        // With a null loader, the shorter loadlist overload reads the lines.
        if (def.loader)
            loadlist(*list, entry.file.c_str(), def.minimum, def.loader);
        else
            loadlist(*list, entry.file.c_str(), def.minimum);
    }
}
