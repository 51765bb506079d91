/*
 * Fills the global game database and writes it as a section. The base file is read first and alone
 * decides success: if it fails, no other loader runs and the section gets nothing.
 */
#include "converter/gamedbsection.h"

#include "converter/basefile.h"
#include "converter/infolists.h"
#include "converter/baseloaders.h"
#include "converter/equation.h"
#include "converter/items.h"
#include "converter/script/mvpat.h"
#include "core/data/gamedb.h"

bool loadbase(SGAMEDB &db)
{
    if (!readbasefile(db))
        return false;
    loadsysmsg(db);
    loadinfolists(db);
    loadjobmixer(db.jobmixer);
    loadcommonevents(db);
    loadmvpat(db);
    loaddmgeqsets(db.dmgeqsets);
    loadustimes(db.ustimes);
    return true;
}

void buildgamedb(SBUFFER &section, int32_t number)
{
    (void)number;
    gamedb.clear();
    if (loadbase(gamedb))
        gamedb.write(section);
}
