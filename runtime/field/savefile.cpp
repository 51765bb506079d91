// The save file: writing the whole state, reading it back onto freshly loaded tables, and the
// header the save list reads by itself.
#include "runtime/field/savefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "core/base/sstr.h"
#include "core/data/gamestate.h"
#include "core/data/rawfield.h"
#include "runtime/field/field.h"

using namespace omra::raw;

// The field's own values at the front of its save block.
static constexpr uint32_t FIELDHEADSIZE = 16;

void SSAVEHEAD::settext(char *field, const char *text)
{
    SSTR s(text);
    s.truncate(24);
    std::memset(field, 0, 25);
    if (s.notempty())
        std::memcpy(field, s.c_str(), std::strlen(s.c_str()));
}

void SSAVEHEAD::toraw(uint8_t *p) const
{
    std::memset(p, 0, SIZE);
    puttext(p, 0, location, 24);
    puttext(p, 25, leader, 24);
    puti16(p, 50, level);
    putu32(p, 52, playtime);
    puti64(p, 56, savedat);
}

void SSAVEHEAD::fromraw(const uint8_t *p)
{
    gettext(p, 0, location, 24);
    gettext(p, 25, leader, 24);
    level = geti16(p, 50);
    playtime = getu32(p, 52);
    savedat = geti64(p, 56);
}

int SSAVEHEAD::read(std::FILE *file)
{
    uint8_t v[4];
    if (std::fread(v, 1, 4, file) != 4)
        return 0;
    if (geti32(v, 0) != VERSION)
        return 2;
    SBUFFER block;
    block.loadfrom(file);
    uint8_t raw[SIZE] = {};
    std::memcpy(raw, block.data() ? block.data() : raw, block.len() < SIZE ? block.len() : SIZE);
    fromraw(raw);
    return 1;
}

int SSAVEHEAD::readfile(const char *filename)
{
    std::FILE *f = filename ? std::fopen(filename, "rb") : nullptr;
    if (!f)
        return 0;
    int r = read(f);
    std::fclose(f);
    return r;
}

bool readblock(const SBUFFER &source, uint32_t &cursor, SBUFFER &target)
{
    target.clear();
    if (cursor > source.len() || source.len() - cursor < 4)
        return false;
    uint32_t n = source.readdata(4, cursor);
    if (source.len() - cursor < n)
        return false;
    target.resize(n);
    if (n)
        source.readdata2(target.data(), n, cursor);
    return true;
}

// A list of characters: u16 count, then one block per character.
static void writecharas(SBUFFER &target, const SFCHARALIST &list)
{
    target.adddata(uint32_t(list.count()), 2);
    for (const CFCHARA &c : list.charas) {
        SBUFFER b;
        c.write(b);
        b.write(target);
    }
}

// Reads saved characters onto a list: entries the list has take the saved definition and state;
// saved entries beyond it are skipped.
static bool readcharas(const SBUFFER &source, uint32_t &cursor, SFCHARALIST &list)
{
    if (source.len() - cursor < 2)
        return false;
    int n = int(source.readdata(2, cursor));
    for (int i = 0; i < n; ++i) {
        SBUFFER b;
        if (!readblock(source, cursor, b))
            return false;
        if (CFCHARA *c = list.get(i)) {
            uint32_t at = 0;
            if (b.len() < SFCHLOAD::minsize)
                return false;
            static_cast<SFCHLOAD &>(*c).read(b, at);
        }
    }
    return true;
}

// Steps over a u16 count of blocks.
static bool skipcount(const SBUFFER &source, uint32_t &cursor)
{
    if (cursor > source.len() || source.len() - cursor < 2)
        return false;
    int n = int(source.readdata(2, cursor));
    SBUFFER skip;
    for (int i = 0; i < n; ++i)
        if (!readblock(source, cursor, skip))
            return false;
    return true;
}

static void writeheader(SBUFFER &target, const CFIELD &field)
{
    SSAVEHEAD head;
    SSAVEHEAD::settext(head.location, field.mapinfo.getname().c_str());
    const char *name = nullptr;
    int16_t level = 0;
    if (fieldhooks.leader && fieldhooks.leader(name, level)) {
        SSAVEHEAD::settext(head.leader, name);
        head.level = level;
    }
    head.playtime = gamestate.playtime;
    head.savedat = int64_t(std::time(nullptr));
    uint8_t raw[SSAVEHEAD::SIZE];
    head.toraw(raw);
    target.addbytes(raw, SSAVEHEAD::SIZE);
}

void CFIELD::writestate(SBUFFER &target) const
{
    gamestate.write(target);
    if (fieldhooks.writemembers)
        fieldhooks.writemembers(target);
    else
        target.adddata(0, 2);
    if (fieldhooks.writeparties)
        fieldhooks.writeparties(target);
    else
        target.adddata(0, 2);
    writecharas(target, fieldcharas);

    SBUFFER own;
    uint8_t head[FIELDHEADSIZE] = {};
    puti16(head, 0, mapnumber);
    puti16(head, 2, playerkey);
    puti16(head, 4, camerakey);
    puti16(head, 6, balloon);
    puti16(head, 8, musicfield.music);
    puti32(head, 12, musicfield.mode);
    own.addbytes(head, FIELDHEADSIZE);
    uint8_t v[CFLBTBASE_C::SIZE];
    view.tobytes(v);
    own.addbytes(v, CFLBTBASE_C::SIZE);
    timers.write(own);
    scrpictures.write(own);
    evqueue.write(own);
    own.write(target);

    SBUFFER style;
    uint8_t w[SWINSTYLEHEAD::size];
    winstyle.head.toraw(w);
    style.addbytes(w, SWINSTYLEHEAD::size);
    style.write(target);

    mapinfo.writehead(target);
    writecharas(target, mapinfo.charas);
    target.adddata(uint32_t(mapinfo.cells.count()), 2);
    for (const SMAPCELL &k : mapinfo.cells.cells) {
        SBUFFER b;
        k.write(b);
        b.write(target);
    }
    uint8_t g[CMAP::HEADERSIZE];
    g[0] = 2;
    g[1] = uint8_t(grid.layers);
    putu16(g, 2, uint16_t(grid.width));
    putu16(g, 4, uint16_t(grid.height));
    putu16(g, 6, uint16_t(grid.originx));
    putu16(g, 8, uint16_t(grid.originy));
    target.addbytes(g, CMAP::HEADERSIZE);
    for (uint16_t cell : grid.cellstore())
        target.adddata(cell, 2);
    target.adddata(SSAVEHEAD::ENDMARK, 4);
}

bool CFIELD::readstate(const SBUFFER &source, uint32_t &cursor)
{
    // Everything is read into copies first: a damaged save changes nothing.
    auto bad = [] {
        report("セーブデータが正常にロードされなかったようです。", "警告");
        return false;
    };
    auto fits = [&source, &cursor](uint32_t n) { return cursor <= source.len() && source.len() - cursor >= n; };
    SEVVARIA state;
    state.read(source, cursor);
    if (!fits(0))
        return bad();
    uint32_t membersat = cursor;
    if (!skipcount(source, cursor) || !skipcount(source, cursor))
        return bad();
    SFCHARALIST globals = fieldcharas;
    if (!readcharas(source, cursor, globals))
        return bad();

    SBUFFER own;
    if (!readblock(source, cursor, own) || own.len() < FIELDHEADSIZE + CFLBTBASE_C::SIZE)
        return bad();
    const uint8_t *h = own.data();
    int16_t map = geti16(h, 0);
    CFLBTBASE_C newview;
    newview.frombytes(h + FIELDHEADSIZE);
    SBUFFER style;
    if (!readblock(source, cursor, style) || style.len() < SWINSTYLEHEAD::size)
        return bad();

    // The map's record read afresh takes the saved body; without a map number there is no record
    // and the field's own information stands in for it.
    CFLDMAPINFO info = mapinfo;
    if (map >= 0)
        info.load(map);
    info.readhead(source, cursor);
    if (!fits(0) || !readcharas(source, cursor, info.charas))
        return bad();
    if (!fits(2))
        return bad();
    int kinds = int(source.readdata(2, cursor));
    for (int i = 0; i < kinds; ++i) {
        SBUFFER b;
        if (!readblock(source, cursor, b))
            return bad();
        if (SMAPCELL *k = info.cells.get(i)) {
            uint32_t p = 0;
            k->read(b, p);
        }
    }
    if (!fits(CMAP::HEADERSIZE))
        return bad();
    uint8_t g[CMAP::HEADERSIZE];
    source.readdata2(g, CMAP::HEADERSIZE, cursor);
    int layers = int8_t(g[1]), w = geti16(g, 2), hgt = geti16(g, 4);
    int64_t cells = int64_t(layers) * w * hgt;
    if (g[0] != 2 || layers < 0 || w < 0 || hgt < 0 || cells > CMAP::MAXCELLS || !fits(uint32_t(cells * 2) + 4))
        return bad();
    CMAP newgrid(w, hgt, layers, CMAP::EMPTY);
    newgrid.originx = geti16(g, 6);
    newgrid.originy = geti16(g, 8);
    for (int l = 0; l < layers; ++l)
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x)
                newgrid.setcell(x - newgrid.originx, y - newgrid.originy, l, uint16_t(source.readdata(2, cursor)));
    if (source.readdata(4, cursor) != SSAVEHEAD::ENDMARK)
        return bad();

    // The save is sound: it replaces the state.
    gamestate = state;
    uint32_t tables = membersat;
    if (fieldhooks.readmembers)
        fieldhooks.readmembers(source, tables);
    if (fieldhooks.readparties)
        fieldhooks.readparties(source, tables);
    fieldcharas = globals;
    mapnumber = map;
    playerkey = geti16(h, 2);
    camerakey = geti16(h, 4);
    balloon = geti16(h, 6);
    musicfield.music = geti16(h, 8);
    musicfield.mode = geti32(h, 12);
    view = newview;
    uint32_t at = FIELDHEADSIZE + CFLBTBASE_C::SIZE;
    timers.read(own, at);
    scrpictures.read(own, at);
    evqueue.read(own, at);
    SWINSTYLEHEAD sh;
    sh.fromraw(style.data());
    winstyle.copyhead(sh);
    mapinfo = info;
    grid = newgrid;
    newmapload();
    return true;
}

bool CFIELD::savegame(const char *filename) const
{
    if (!filename || !*filename)
        return false;
    SBUFFER header, state;
    writeheader(header, *this);
    writestate(state);
    // Written beside the slot and renamed over it, so a failed write keeps the previous save.
    SSTR temporary = SSTR(filename) + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    std::FILE *f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    uint8_t v[4];
    puti32(v, 0, SSAVEHEAD::VERSION);
    bool ok = std::fwrite(v, 1, 4, f) == 4;
    header.saveto(f);
    state.saveto(f);
    ok = ok && std::fflush(f) == 0 && !std::ferror(f) && ::fsync(fd) == 0;
    ok = std::fclose(f) == 0 && ok;
    if (ok)
        ok = std::rename(temporary.c_str(), filename) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}
