// The field's part of the save file: what goes into a saved state and how a loaded one is put
// back onto the tables the field has just rebuilt from the data file.
#include <cstring>
#include <ctime>

#include "core/data/savestate.h"
#include "runtime/field/field.h"
#include "runtime/host/scenelayers.h"

// Saved entries apply onto the entries of the same index; saved entries beyond the list are
// skipped, and entries the save does not reach keep their definitions.
static void applycharas(const std::vector<SFCHLOAD> &saved, SFCHARALIST &list)
{
    for (size_t i = 0; i < saved.size(); ++i)
        if (CFCHARA *c = list.get(int(i)))
            static_cast<SFCHLOAD &>(*c) = saved[i];
}

static void storecharas(const SFCHARALIST &list, std::vector<SFCHLOAD> &saved)
{
    saved.clear();
    for (const CFCHARA &c : list.charas)
        saved.push_back(static_cast<const SFCHLOAD &>(c));
}

void CFIELD::makestate(SSAVESTATE &s) const
{
    s.state = gamestate;
    s.members.clear();
    s.parties.clear();
    if (fieldhooks.savemembers)
        fieldhooks.savemembers(s.members);
    if (fieldhooks.saveparties)
        fieldhooks.saveparties(s.parties);
    storecharas(fieldcharas, s.charas);
    s.field.map = mapnumber;
    s.field.playerkey = playerkey;
    s.field.camerakey = camerakey;
    s.field.balloon = balloon;
    s.field.music = musicfield.music;
    s.field.volume = musicfield.mode;
    s.scene.clear();
    uint8_t v[CFLBTBASE_C::SIZE];
    view.tobytes(v);
    s.scene.addbytes(v, CFLBTBASE_C::SIZE);
    timers.write(s.scene);
    scrpictures.write(s.scene);
    evqueue.write(s.scene);
    static_assert(SWINSTYLEHEAD::size == SSAVESTATE::STYLESIZE);
    winstyle.head.toraw(s.style);
    s.map = mapinfo;
    s.map.clearlists();
    storecharas(mapinfo.charas, s.mapcharas);
    s.cells = mapinfo.cells.cells;
    // A grid left over from another map is not saved as this map's: a grid without cells tells
    // the load to read the map's own file.
    s.grid = owngrid ? grid : CMAP();
}

bool CFIELD::applystate(const SSAVESTATE &s)
{
    // A damaged state applies the parts read before the damage (a list its whole entries);
    // the rest keeps what the field's construction set up.
    using P = SSAVESTATE;
    if (s.haswhole(P::GAME))
        gamestate = s.state;
    if (s.hasentries(P::MEMBERS) && fieldhooks.loadmembers)
        fieldhooks.loadmembers(s.members);
    if (s.hasentries(P::PARTIES) && fieldhooks.loadparties)
        fieldhooks.loadparties(s.parties);
    if (s.hasentries(P::CHARAS))
        applycharas(s.charas, fieldcharas);
    if (!s.haswhole(P::FIELD))
        return true;
    mapnumber = s.field.map;
    playerkey = s.field.playerkey;
    camerakey = s.field.camerakey;
    balloon = s.field.balloon;
    musicfield.music = s.field.music;
    musicfield.mode = s.field.volume;
    uint32_t at = 0;
    if (s.scene.len() >= uint32_t(CFLBTBASE_C::SIZE)) {
        view.frombytes(s.scene.data());
        at = CFLBTBASE_C::SIZE;
    }
    timers.read(s.scene, at);
    scrpictures.read(s.scene, at);
    evqueue.read(s.scene, at);
    if (s.haswhole(P::STYLE)) {
        SWINSTYLEHEAD style;
        style.fromraw(s.style);
        winstyle.copyhead(style);
    }
    // The map's record read afresh takes the saved head; without a map number there is no
    // record and the field's own lists stand in for it. Its settings are the defaults that
    // events go back to.
    CFLDMAPINFO fresh = mapinfo;
    bool recorded = true;
    if (mapnumber >= 0) {
        recorded = fresh.load(mapnumber);
        loadedsettings = fresh.settings;
    }
    CFLDMAPINFO info = s.haswhole(P::MAP) ? s.map : fresh;
    info.charas = fresh.charas;
    info.cells = fresh.cells;
    info.events = fresh.events;
    if (s.hasentries(P::MAPCHARAS))
        applycharas(s.mapcharas, info.charas);
    if (s.hasentries(P::CELLS))
        for (size_t i = 0; i < s.cells.size(); ++i)
            if (SMAPCELL *k = info.cells.get(int(i)))
                *k = s.cells[i];
    mapinfo = info;
    bool sound = true;
    if (s.haswhole(P::GRID)) {
        if (s.grid.cellcount() > 0) {
            grid = s.grid;
            owngrid = true;
            // A cell beyond the kinds the save itself holds is damage in the save; it shows as
            // an empty cell.
            sound = grid.emptycellsfrom(int(s.cells.size())) == 0;
        } else {
            // Saved while the map's file could not be read: the file gives the cells now, or, still
            // missing, is reported as at the change of map. A record that could not be read has
            // been reported and names no grid file to look for, unless the save gave one.
            owngrid = (recorded || mapinfo.gridfile.notempty()) && loadmapcells(grid, mapinfo.gridfile.c_str());
        }
    }
    newmapload();
    return sound;
}

void CFIELD::writestate(SBUFFER &target) const
{
    SSAVESTATE s;
    makestate(s);
    s.write(target);
}

bool CFIELD::readstate(const SBUFFER &source, uint32_t &cursor)
{
    SSAVESTATE s;
    bool whole = s.read(source, cursor);
    bool sound = applystate(s);
    return whole && sound;
}

bool CFIELD::savegame(const char *filename) const
{
    SSAVEHEAD head;
    SSAVEHEAD::settext(head.location, mapinfo.getname().c_str());
    const char *name = nullptr;
    int16_t level = 0;
    if (fieldhooks.leader && fieldhooks.leader(name, level)) {
        SSAVEHEAD::settext(head.leader, name);
        head.level = level;
    }
    head.playtime = gamestate.playtime;
    head.savedat = int64_t(std::time(nullptr));
    SSAVESTATE s;
    makestate(s);
    return writesavefile(filename, head, s);
}
