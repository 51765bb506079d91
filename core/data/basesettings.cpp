#include "core/data/basesettings.h"

#include "core/data/rawfield.h"

#include <cstring>

using namespace omra::raw;

namespace {
constexpr size_t TEXT24 = 24;
}

void SMUSICSET::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    puti16(p, 0, music);
    puti32(p, 4, mode);
}

void SMUSICSET::fromraw(const uint8_t *p)
{
    music = geti16(p, 0);
    mode = geti32(p, 4);
}

void STRANSITION::setdefault(int code)
{
    kind = (uint8_t)code;
    param1 = 0;
    param2 = 0;
    colour = (int32_t)code;
    strength = (int16_t)code;
    rotcode = (uint8_t)code;
    rotation = 0;
    duration = (int16_t)code;
}

void STRANSITION::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    putu8(p, 0, kind);
    putu8(p, 1, param1);
    putu8(p, 2, param2);
    puti32(p, 4, colour);
    puti16(p, 8, strength);
    putu8(p, 10, rotcode);
    puti16(p, 12, rotation);
    puti16(p, 14, duration);
}

void STRANSITION::fromraw(const uint8_t *p)
{
    kind = getu8(p, 0);
    param1 = getu8(p, 1);
    param2 = getu8(p, 2);
    colour = geti32(p, 4);
    strength = geti16(p, 8);
    rotcode = getu8(p, 10);
    rotation = geti16(p, 12);
    duration = geti16(p, 14);
}

void SWINSTYLEHEAD::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    for (int i = 0; i < 6; ++i)
        puti32(p, 4 * i, colours[i]);
    puti8(p, 24, greyalpha);
    puti8(p, 25, tiling);
    for (int i = 0; i < 3; ++i)
        puti16(p, 26 + 2 * i, cursors[i]);
    puti16(p, 32, frame);
    puti16(p, 34, background);
}

SWINOPTS::SWINOPTS()
{
    for (int32_t &c : colours)
        c = -2;
    greyalpha = -2;
    tiling = -2;
    for (int16_t &c : cursors)
        c = -2;
    frame = -2;
    background = -2;
}

void SWINSTYLEHEAD::fromraw(const uint8_t *p)
{
    for (int i = 0; i < 6; ++i)
        colours[i] = geti32(p, 4 * i);
    greyalpha = geti8(p, 24);
    tiling = geti8(p, 25);
    for (int i = 0; i < 3; ++i)
        cursors[i] = geti16(p, 26 + 2 * i);
    frame = geti16(p, 32);
    background = geti16(p, 34);
}

void SGAININFO::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    puti16(p, 0, rate);
    puti16(p, 2, rate2);
    putu8(p, 4, flags);
}

void SGAININFO::fromraw(const uint8_t *p)
{
    rate = geti16(p, 0);
    rate2 = geti16(p, 2);
    flags = getu8(p, 4);
}

void SRATEOPTS::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    puti16(p, 0, first);
    puti16(p, 2, second);
    puti32(p, 4, limit);
    puti16(p, 8, rate);
}

void SRATEOPTS::fromraw(const uint8_t *p)
{
    first = geti16(p, 0);
    second = geti16(p, 2);
    limit = geti32(p, 4);
    rate = geti16(p, 8);
}

void SATKRATE::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    puttext(p, 0, name1, TEXT24);
    puttext(p, 25, name2, TEXT24);
    puti32(p, 52, value);
    opts.toraw(p + 56);
    putreal(p, 72, multiplier);
}

void SATKRATE::fromraw(const uint8_t *p)
{
    gettext(p, 0, name1, TEXT24);
    gettext(p, 25, name2, TEXT24);
    value = geti32(p, 52);
    opts.fromraw(p + 56);
    multiplier = getreal(p, 72);
}

void SPENRATE::toraw(uint8_t *out) const
{
    std::memset(out, 0, size);
    puttext(out, 0, name, TEXT24);
    putu8(out, 25, mode);
    putreal(out, 32, p);
    putreal(out, 40, q);
    putu8(out, 48, selector);
    putreal(out, 56, scale);
    opts.toraw(out + 64);
}

void SPENRATE::fromraw(const uint8_t *in)
{
    gettext(in, 0, name, TEXT24);
    mode = getu8(in, 25);
    p = getreal(in, 32);
    q = getreal(in, 40);
    selector = getu8(in, 48);
    scale = getreal(in, 56);
    opts.fromraw(in + 64);
}

void SESCRATE::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    puttext(p, 0, name, TEXT24);
    putreal(p, 32, combine);
    putreal(p, 40, value4);
    putreal(p, 48, value5);
    putreal(p, 56, cap);
    putreal(p, 64, value7);
    putreal(p, 72, value8);
    putreal(p, 80, value9);
    putreal(p, 88, value3);
}

void SESCRATE::fromraw(const uint8_t *p)
{
    gettext(p, 0, name, TEXT24);
    combine = getreal(p, 32);
    value4 = getreal(p, 40);
    value5 = getreal(p, 48);
    cap = getreal(p, 56);
    value7 = getreal(p, 64);
    value8 = getreal(p, 72);
    value9 = getreal(p, 80);
    value3 = getreal(p, 88);
}

void SGAMEDB_C::reset()
{
    *this = SGAMEDB_C();
    systemmusic.music = -2;
    systemmusic.mode = 2;
    for (int32_t &c : winstyle.colours)
        c = -2;
    winstyle.greyalpha = -2;
    winstyle.tiling = -2;
    for (int16_t &c : winstyle.cursors)
        c = -2;
    winstyle.frame = -2;
    winstyle.background = -2;
    transition.setdefault(-1);
    for (STRANSITION &t : battlefades)
        t.setdefault(-1);
}

void SGAMEDB_C::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    puti16(p, 0, screenwidth);
    puti16(p, 2, screenheight);
    puti16(p, 4, soundloadmode);
    putu8(p, 6, soundloadvalue);
    for (int i = 0; i < 5; ++i)
        puti16(p, 8 + 2 * i, systemsounds[i]);
    systemmusic.toraw(p + 20);
    for (int k = 0; k < picturefoldercount; ++k)
        puttext(p, 28 + 41 * k, picturefolders[k], 40);
    puti16(p, 480, picturecachekeep);
    puti16(p, 482, glyphcachekeep);
    winstyle.toraw(p + 484);
    for (int i = 0; i < 4; ++i)
        putu8(p, 520 + i, margins[i]);
    puti16(p, 524, margin5);
    transition.toraw(p + 528);
    putu8(p, 544, playtimemode);
    puti16(p, 546, playtimeicon);
    for (int k = 0; k < labelcount; ++k)
        puttext(p, 548 + 25 * k, labels[k], TEXT24);
    puti16(p, 1948, boxheights[0]);
    puti16(p, 1950, boxheights[1]);
    putu8(p, 1952, expshare[0]);
    putu8(p, 1953, expshare[1]);
    expgain.toraw(p + 1954);
    moneygain.toraw(p + 1960);
    putreal(p, 1968, expE);
    putreal(p, 1976, expF);
    putreal(p, 1984, expA);
    putreal(p, 1992, expB);
    putreal(p, 2000, expC);
    putreal(p, 2008, expP);
    puti16(p, 2016, expD);
    puti64(p, 2024, expscale);
    for (int i = 0; i < 5; ++i)
        puti16(p, 2032 + 2 * i, keyskills[i]);
    puti32(p, 2044, terraindamage);
    puti16(p, 2048, condiconmax);
    puti16(p, 2050, condicons[0]);
    puti16(p, 2052, condicons[1]);
    puti16(p, 2054, gaugepicture);
    for (int k = 0; k < 4; ++k)
        battlefades[k].toraw(p + 2056 + 16 * k);
    for (int i = 0; i < 3; ++i)
        puti16(p, 2120 + 2 * i, revivedowns[i]);
    for (int i = 0; i < 3; ++i)
        puti16(p, 2126 + 2 * i, damageaction[i]);
    puti16(p, 2132, recoveraction[0]);
    puti16(p, 2134, recoveraction[1]);
    puti16(p, 2136, startaction[0]);
    puti16(p, 2138, startaction[1]);
    puti16(p, 2140, damagedisplay);
    for (int k = 0; k < 9; ++k)
        putreal(p, 2144 + 8 * k, damageparams[k]);
    putu8(p, 2216, damagebyte);
    for (int k = 0; k < 10; ++k)
        puttext(p, 2217 + 25 * k, damagetexts[k], TEXT24);
    puti16(p, 2468, namedisplay[0]);
    puti16(p, 2470, namedisplay[1]);
    putu8(p, 2472, namedisplay3);
    puti16(p, 2474, strikechance);
    puti16(p, 2476, gaugecdp);
    puti16(p, 2478, turncdp);
    puti16(p, 2480, mindamage);
    puti16(p, 2482, minhitrate);
    putu8(p, 2484, hitscaling);
    putu8(p, 2485, hitswitch);
    for (int k = 0; k < 7; ++k)
        puttext(p, 2486 + 25 * k, navtexts[k], TEXT24);
    atkrates[0].toraw(p + 2664);
    atkrates[1].toraw(p + 2744);
    penrates[0].toraw(p + 2824);
    penrates[1].toraw(p + 2904);
    puti16(p, 2984, condresinfluence);
    puti16(p, 2986, resistlimit);
    escaperate.toraw(p + 2992);
    moneykeeprate.toraw(p + 3088);
    puti16(p, 3184, mapnametimes[0]);
    puti16(p, 3186, mapnametimes[1]);
    putu8(p, 3188, encounterstability);
    puti16(p, 3190, costcdp);
    putu8(p, 3192, debugmode);
    puti16(p, 3194, debugvalue);
}

void SGAMEDB_C::fromraw(const uint8_t *p)
{
    screenwidth = geti16(p, 0);
    screenheight = geti16(p, 2);
    soundloadmode = geti16(p, 4);
    soundloadvalue = getu8(p, 6);
    for (int i = 0; i < 5; ++i)
        systemsounds[i] = geti16(p, 8 + 2 * i);
    systemmusic.fromraw(p + 20);
    for (int k = 0; k < picturefoldercount; ++k)
        gettext(p, 28 + 41 * k, picturefolders[k], 40);
    picturecachekeep = geti16(p, 480);
    glyphcachekeep = geti16(p, 482);
    winstyle.fromraw(p + 484);
    for (int i = 0; i < 4; ++i)
        margins[i] = getu8(p, 520 + i);
    margin5 = geti16(p, 524);
    transition.fromraw(p + 528);
    playtimemode = getu8(p, 544);
    playtimeicon = geti16(p, 546);
    for (int k = 0; k < labelcount; ++k)
        gettext(p, 548 + 25 * k, labels[k], TEXT24);
    boxheights[0] = geti16(p, 1948);
    boxheights[1] = geti16(p, 1950);
    expshare[0] = getu8(p, 1952);
    expshare[1] = getu8(p, 1953);
    expgain.fromraw(p + 1954);
    moneygain.fromraw(p + 1960);
    expE = getreal(p, 1968);
    expF = getreal(p, 1976);
    expA = getreal(p, 1984);
    expB = getreal(p, 1992);
    expC = getreal(p, 2000);
    expP = getreal(p, 2008);
    expD = geti16(p, 2016);
    expscale = geti64(p, 2024);
    for (int i = 0; i < 5; ++i)
        keyskills[i] = geti16(p, 2032 + 2 * i);
    terraindamage = geti32(p, 2044);
    condiconmax = geti16(p, 2048);
    condicons[0] = geti16(p, 2050);
    condicons[1] = geti16(p, 2052);
    gaugepicture = geti16(p, 2054);
    for (int k = 0; k < 4; ++k)
        battlefades[k].fromraw(p + 2056 + 16 * k);
    for (int i = 0; i < 3; ++i)
        revivedowns[i] = geti16(p, 2120 + 2 * i);
    for (int i = 0; i < 3; ++i)
        damageaction[i] = geti16(p, 2126 + 2 * i);
    recoveraction[0] = geti16(p, 2132);
    recoveraction[1] = geti16(p, 2134);
    startaction[0] = geti16(p, 2136);
    startaction[1] = geti16(p, 2138);
    damagedisplay = geti16(p, 2140);
    for (int k = 0; k < 9; ++k)
        damageparams[k] = getreal(p, 2144 + 8 * k);
    damagebyte = getu8(p, 2216);
    for (int k = 0; k < 10; ++k)
        gettext(p, 2217 + 25 * k, damagetexts[k], TEXT24);
    namedisplay[0] = geti16(p, 2468);
    namedisplay[1] = geti16(p, 2470);
    namedisplay3 = getu8(p, 2472);
    strikechance = geti16(p, 2474);
    gaugecdp = geti16(p, 2476);
    turncdp = geti16(p, 2478);
    mindamage = geti16(p, 2480);
    minhitrate = geti16(p, 2482);
    hitscaling = getu8(p, 2484);
    hitswitch = getu8(p, 2485);
    for (int k = 0; k < 7; ++k)
        gettext(p, 2486 + 25 * k, navtexts[k], TEXT24);
    atkrates[0].fromraw(p + 2664);
    atkrates[1].fromraw(p + 2744);
    penrates[0].fromraw(p + 2824);
    penrates[1].fromraw(p + 2904);
    condresinfluence = geti16(p, 2984);
    resistlimit = geti16(p, 2986);
    escaperate.fromraw(p + 2992);
    moneykeeprate.fromraw(p + 3088);
    mapnametimes[0] = geti16(p, 3184);
    mapnametimes[1] = geti16(p, 3186);
    encounterstability = getu8(p, 3188);
    costcdp = geti16(p, 3190);
    debugmode = getu8(p, 3192);
    debugvalue = geti16(p, 3194);
}
