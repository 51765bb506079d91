/*
 * Sets the defaults of a map record and moves it to and from the byte stream. The record is split
 * into a head, with its settings, files, layers, flags and event references, and the lists of
 * cells, characters and events that follow it. The event references are separate members, but
 * eventref gives them one numbering, and that numbering is also their stored order.
 */
#include "core/data/mapinfo.h"

#include "core/base/fieldlist.h"
#include "core/data/sections.h"
#include "core/data/serial.h"

#include <cstring>

CFLDMAPINFO_C::CFLDMAPINFO_C()
{
    for (SMUSICSET &m : music) {
        m.music = -2;
        m.mode = 2;
    }
    battlefadeout.setdefault(-1);
    battlefadein.setdefault(-1);
}

// Goes back to the constructor's values and then overrides three of them; the reset has to come
// first or it would undo the overrides.
void CFLDMAPINFO_C::setmapdefaults()
{
    *this = CFLDMAPINFO_C();
    battlefadeout.setdefault(-2);
    battlefadein.setdefault(-3);
    holcircleradius = -1;
}

template <class SELF, class IO> void CFLDMAPINFO_C::fields(SELF &r, IO &io)
{
    io.subs(0, r.music);
    io.sub(32, r.battlefadeout);
    io.sub(48, r.battlefadein);
    io(64, r.mainfadedepth);
    io(68, r.mainfadecolour);
    io(72, r.btlmainfadedepth);
    io(76, r.btlmainfadecolour);
    io(80, r.holcircleradius);
    io(84, r.holcirclecolour);
    io.array(88, r.scrollbend);
    io.array(104, r.displayout);
    io(108, r.picturecolour);
    io(112, r.picturenumber);
}

void CFLDMAPINFO_C::toraw(uint8_t *p) const { omra::writefields(*this, p); }

void CFLDMAPINFO_C::fromraw(const uint8_t *p) { omra::readfields(*this, p); }

CFLDMAPINFO::CFLDMAPINFO() { settings.setmapdefaults(); }

// Shares the const lookup; casting const away is allowed because this object is not const here.
SEVREF *CFLDMAPINFO::eventref(int i)
{
    return const_cast<SEVREF *>(static_cast<const CFLDMAPINFO *>(this)->eventref(i));
}

// Index 0 to 5 picks a single event, 6 to 12 a key event (8 gives keyevents[2]), 13 and 14 the
// load and frame events, and 15 upwards an edge event. Renumbering would change the stored form.
const SEVREF *CFLDMAPINFO::eventref(int i) const
{
    if (i < 0 || i >= eventcount)
        return nullptr;
    const SEVREF *first[] = {&initevent, &wonevent, &lostevent, &escevent, &encevent, &flstevent};
    if (i < 6)
        return first[i];
    if (i < 13)
        return &keyevents[i - 6];
    if (i == 13)
        return &loadevent;
    if (i == 14)
        return &frameevent;
    return &edgeevents[i - 15];
}

void CFLDMAPINFO::writehead(SBUFFER &target) const
{
    SNMICEX::write(target);
    uint8_t raw[CFLDMAPINFO_C::size];
    settings.toraw(raw);
    target.addbytes(raw, sizeof raw);
    gridfile.write(target);
    picturefile.write(target);
    backlayers.write(target);
    frontlayers.write(target);
    // Trailing zero words carry nothing; they are dropped from what is stored.
    SLONGVECTOR trimmed(flags);
    // Works on a copy because the record is const here: 5, 0, 3, 0, 0 is stored as 5, 0, 3.
    trimmed.trim();
    trimmed.write(target);
    damageconds.write(target);
    edges.write(target);
    for (int i = 0; i < eventcount; ++i)
        eventref(i)->write(target);
}

void CFLDMAPINFO::readhead(const SBUFFER &source, uint32_t &cursor)
{
    SNMICEX::read(source, cursor);
    uint8_t raw[CFLDMAPINFO_C::size];
    // Prefilled with the present settings, so bytes the read leaves untouched keep their values.
    settings.toraw(raw);
    source.readdata2(raw, sizeof raw, cursor);
    settings.fromraw(raw);
    gridfile.read(source, cursor);
    picturefile.read(source, cursor);
    backlayers.read(source, cursor);
    frontlayers.read(source, cursor);
    flags.read(source, cursor);
    damageconds.read(source, cursor);
    edges.read(source, cursor);
    for (int i = 0; i < eventcount; ++i)
        eventref(i)->read(source, cursor);
}

void CFLDMAPINFO::write(SBUFFER &target) const
{
    writehead(target);
    cells.write(target);
    charas.write(target);
    events.write(target);
}

void CFLDMAPINFO::read(const SBUFFER &source, uint32_t &cursor)
{
    clearlists();
    readhead(source, cursor);
    cells.read(source, cursor);
    charas.read(source, cursor);
    events.read(source, cursor);
}

void CFLDMAPINFO::clearlists()
{
    cells.clear();
    charas.clear();
    events.clear();
}

// The whole record is reset before loading, so nothing of an earlier map carries over, and after a
// false result the earlier map is gone too.
bool CFLDMAPINFO::load(int mapnumber)
{
    *this = CFLDMAPINFO();
    return loadrecord(*this, SECTION_MAPS, mapnumber);
}
