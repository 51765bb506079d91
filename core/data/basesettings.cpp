/*
 * Turns the base settings block and its nested records into stored bytes and back, and fills in
 * their starting codes. Each record's field list serves both directions, so an offset changed
 * there moves the value for saving and loading alike and no longer fits data already stored. The
 * block's own list places the smaller records inside the 3200 bytes by running their lists at an
 * offset.
 */
#include "core/data/basesettings.h"

#include "core/base/fieldlist.h"

// Texts of 24 bytes and their NUL.
namespace {
constexpr size_t TEXT25 = 25;
}

// Apart from SMUSICSET, the records have the bodies of their fields templates only here, so toraw
// and fromraw, which instantiate them, are defined here too.
#define RAWBOTH(REC)                                                                                                   \
    void REC::toraw(uint8_t *p) const { omra::writefields(*this, p); }                                                 \
    void REC::fromraw(const uint8_t *p) { omra::readfields(*this, p); }

RAWBOTH(SMUSICSET)

void STRANSITION::setdefault(int code)
{
    // The cast narrows the code to a byte: -1 is kept as 255, -2 as 254 and -3 as 253, while the
    // wider fields keep the negative number itself.
    kind = (uint8_t)code;
    param1 = 0;
    param2 = 0;
    colour = (int32_t)code;
    strength = (int16_t)code;
    rotcode = (uint8_t)code;
    rotation = 0;
    duration = (int16_t)code;
}

template <class SELF, class IO> void STRANSITION::fields(SELF &r, IO &io)
{
    io(0, r.kind);
    io(1, r.param1);
    io(2, r.param2);
    io(4, r.colour);
    io(8, r.strength);
    io(10, r.rotcode);
    io(12, r.rotation);
    io(14, r.duration);
}
RAWBOTH(STRANSITION)

template <class SELF, class IO> void SWINSTYLEHEAD::fields(SELF &r, IO &io)
{
    io.array(0, r.colours);
    io(24, r.greyalpha);
    io(25, r.tiling);
    io.array(26, r.cursors);
    io(32, r.frame);
    io(34, r.background);
}
RAWBOTH(SWINSTYLEHEAD)

SWINOPTS::SWINOPTS()
{
    // The inherited initialisers leave 0, which would count as a real override, so the body sets
    // every field of the head; a field added to the head needs its -2 here too.
    for (int32_t &c : colours)
        c = -2;
    greyalpha = -2;
    tiling = -2;
    for (int16_t &c : cursors)
        c = -2;
    frame = -2;
    background = -2;
}

template <class SELF, class IO> void SGAININFO::fields(SELF &r, IO &io)
{
    io(0, r.rate);
    io(2, r.rate2);
    io(4, r.flags);
}
RAWBOTH(SGAININFO)

template <class SELF, class IO> void SRATEOPTS::fields(SELF &r, IO &io)
{
    io(0, r.first);
    io(2, r.second);
    io(4, r.limit);
    io(8, r.rate);
}
RAWBOTH(SRATEOPTS)

template <class SELF, class IO> void SATKRATE::fields(SELF &r, IO &io)
{
    io.text(0, r.name1, TEXT25);
    io.text(25, r.name2, TEXT25);
    // The two texts end before byte 50 and opts before byte 68; value and multiplier start at
    // multiples of their own sizes, so bytes 50, 51 and 68 to 71 belong to no field.
    io(52, r.value);
    io.sub(56, r.opts);
    io(72, r.multiplier);
}
RAWBOTH(SATKRATE)

template <class SELF, class IO> void SPENRATE::fields(SELF &r, IO &io)
{
    io.text(0, r.name, TEXT25);
    io(25, r.mode);
    io(32, r.p);
    io(40, r.q);
    io(48, r.selector);
    io(56, r.scale);
    io.sub(64, r.opts);
}
RAWBOTH(SPENRATE)

template <class SELF, class IO> void SESCRATE::fields(SELF &r, IO &io)
{
    io.text(0, r.name, TEXT25);
    io(32, r.combine);
    io(40, r.value4);
    io(48, r.value5);
    io(56, r.cap);
    io(64, r.value7);
    io(72, r.value8);
    io(80, r.value9);
    io(88, r.value3);
}
RAWBOTH(SESCRATE)

void SGAMEDB_C::reset()
{
    *this = SGAMEDB_C();
    // The codes must follow the whole-object assignment, which would put them back to 0. The
    // window head is filled by hand because winstyle is a plain SWINSTYLEHEAD, which starts at 0
    // and not at the -2 of SWINOPTS.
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

template <class SELF, class IO> void SGAMEDB_C::fields(SELF &r, IO &io)
{
    io(0, r.screenwidth);
    io(2, r.screenheight);
    io(4, r.soundloadmode);
    io(6, r.soundloadvalue);
    io.array(8, r.systemsounds);
    io.sub(20, r.systemmusic);
    io.texts(28, r.picturefolders);
    io(480, r.picturecachekeep);
    io(482, r.glyphcachekeep);
    io.sub(484, r.winstyle);
    io.array(520, r.margins);
    io(524, r.margin5);
    io.sub(528, r.transition);
    io(544, r.playtimemode);
    io(546, r.playtimeicon);
    // 56 texts of 25 bytes fill 548 to 1947 and boxheights follows at once, so one more label
    // would run into it.
    io.texts(548, r.labels);
    io.array(1948, r.boxheights);
    io.array(1952, r.expshare);
    io.sub(1954, r.expgain);
    io.sub(1960, r.moneygain);
    io(1968, r.expE);
    io(1976, r.expF);
    io(1984, r.expA);
    io(1992, r.expB);
    io(2000, r.expC);
    io(2008, r.expP);
    io(2016, r.expD);
    io(2024, r.expscale);
    io.array(2032, r.keyskills);
    io(2044, r.terraindamage);
    io(2048, r.condiconmax);
    io.array(2050, r.condicons);
    io(2054, r.gaugepicture);
    io.subs(2056, r.battlefades);
    io.array(2120, r.revivedowns);
    io.array(2126, r.damageaction);
    io.array(2132, r.recoveraction);
    io.array(2136, r.startaction);
    io(2140, r.damagedisplay);
    io.array(2144, r.damageparams);
    io(2216, r.damagebyte);
    io.texts(2217, r.damagetexts);
    io.array(2468, r.namedisplay);
    io(2472, r.namedisplay3);
    io(2474, r.strikechance);
    io(2476, r.gaugecdp);
    io(2478, r.turncdp);
    io(2480, r.mindamage);
    io(2482, r.minhitrate);
    io(2484, r.hitscaling);
    io(2485, r.hitswitch);
    io.texts(2486, r.navtexts);
    io.subs(2664, r.atkrates);
    io.subs(2824, r.penrates);
    io(2984, r.condresinfluence);
    io(2986, r.resistlimit);
    io.sub(2992, r.escaperate);
    io.sub(3088, r.moneykeeprate);
    io.array(3184, r.mapnametimes);
    io(3188, r.encounterstability);
    io(3190, r.costcdp);
    io(3192, r.debugmode);
    io(3194, r.debugvalue);
}
RAWBOTH(SGAMEDB_C)
#undef RAWBOTH
