#include "core/data/fieldchara.h"

#include "core/data/rawfield.h"
#include "core/data/serial.h"

#include <algorithm>
#include <cstring>

using namespace omra::raw;

void SFCHLOAD_C::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    puti16(p, 0, x);
    puti16(p, 2, y);
    putu8(p, 4, dir);
    puti16(p, 6, map);
    puti16(p, 8, picture);
    puti16(p, 10, oneshot);
    puti16(p, 12, basetime);
    puti16(p, 14, oneshottime);
    puti16(p, 16, loopcount);
    puti16(p, 18, baseframe);
    puti16(p, 20, oneshotframe);
    puti16(p, 22, actionmode);
    puti16(p, 24, actioncounter);
    puti16(p, 26, actionlength);
    puti16(p, 28, action);
    puti16(p, 30, blinkphase);
    puti16(p, 32, phasespeed);
    putreal(p, 40, zoom);
    puti16(p, 48, id);
    puti8(p, 50, width);
    puti8(p, 51, height);
    puti16(p, 52, partypos);
    puti16(p, 54, member);
    putu16(p, 56, flags);
    puti16(p, 58, mvpat);
    puti16(p, 60, leader);
    puti16(p, 62, carrier);
    putu8(p, 64, visible);
    putu32(p, 68, pc);
    puti16(p, 72, wait);
    puti16(p, 74, subx);
    puti16(p, 76, suby);
    puti16(p, 78, z);
    puti16(p, 80, stepspeed);
    puti16(p, 82, vspeed);
    puti16(p, 84, tmpmvpat);
    putu32(p, 88, tmppc);
    putu8(p, 92, lastmove);
    putu8(p, 93, hurried);
    puti16(p, 94, speed);
    puti16(p, 96, gravity);
    putu8(p, 98, noencounter);
    putu8(p, 99, nostepeffects);
    music.toraw(p + 100);
}

void SFCHLOAD_C::fromraw(const uint8_t *p)
{
    x = geti16(p, 0);
    y = geti16(p, 2);
    dir = getu8(p, 4);
    map = geti16(p, 6);
    picture = geti16(p, 8);
    oneshot = geti16(p, 10);
    basetime = geti16(p, 12);
    oneshottime = geti16(p, 14);
    loopcount = geti16(p, 16);
    baseframe = geti16(p, 18);
    oneshotframe = geti16(p, 20);
    actionmode = geti16(p, 22);
    actioncounter = geti16(p, 24);
    actionlength = geti16(p, 26);
    action = geti16(p, 28);
    blinkphase = geti16(p, 30);
    phasespeed = geti16(p, 32);
    zoom = getreal(p, 40);
    id = geti16(p, 48);
    width = geti8(p, 50);
    height = geti8(p, 51);
    partypos = geti16(p, 52);
    member = geti16(p, 54);
    flags = getu16(p, 56);
    mvpat = geti16(p, 58);
    leader = geti16(p, 60);
    carrier = geti16(p, 62);
    visible = getu8(p, 64);
    pc = getu32(p, 68);
    wait = geti16(p, 72);
    subx = geti16(p, 74);
    suby = geti16(p, 76);
    z = geti16(p, 78);
    stepspeed = geti16(p, 80);
    vspeed = geti16(p, 82);
    tmpmvpat = geti16(p, 84);
    tmppc = getu32(p, 88);
    lastmove = getu8(p, 92);
    hurried = getu8(p, 93);
    speed = geti16(p, 94);
    gravity = geti16(p, 96);
    noencounter = getu8(p, 98);
    nostepeffects = getu8(p, 99);
    music.fromraw(p + 100);
}

void SFCHLOAD::write(SBUFFER &target) const
{
    SPOSINFO0::write(target);
    uint8_t raw[SFCHLOAD_C::size];
    chara.toraw(raw);
    target.addbytes(raw, sizeof raw);
    moveregions.write(target);
    pictures.write(target);
}

void SFCHLOAD::read(const SBUFFER &source, uint32_t &cursor)
{
    SPOSINFO0::read(source, cursor);
    uint8_t raw[SFCHLOAD_C::size];
    SFCHLOAD_C().toraw(raw); // a short block keeps the defaults where nothing was read
    source.readdata2(raw, sizeof raw, cursor);
    chara.fromraw(raw);
    moveregions.read(source, cursor);
    pictures.read(source, cursor);
}

bool SFCHLOAD::operator==(const SFCHLOAD &other) const
{
    return SPOSINFO0::operator==(other) && chara == other.chara && moveregions == other.moveregions &&
           pictures == other.pictures;
}

void SFCHARALIST::resize(int n)
{
    charas.resize((size_t)std::clamp<int>(n, 0, (int)omra::ser::MAXCOUNT));
}

void SFCHARALIST::write(SBUFFER &target) const
{
    omra::ser::writecount(target, charas.size());
    for (size_t i = 0; i < charas.size() && i < omra::ser::MAXCOUNT; ++i)
        charas[i].write(target);
}

void SFCHARALIST::read(const SBUFFER &source, uint32_t &cursor)
{
    omra::ser::COUNTREADER c(source, cursor, SFCHLOAD::minsize);
    charas.clear();
    charas.resize((size_t)c.count());
    for (CFCHARA &ch : charas)
        ch.read(source, cursor);
    c.finish();
}
