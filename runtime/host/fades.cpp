#include "runtime/host/fades.h"

#include "runtime/host/basesettings.h"

static int16_t rd16(const uint8_t *p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
static void wr16(uint8_t *p, int16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

void SFADES0::frombytes(const uint8_t *p)
{
    kind = static_cast<int8_t>(p[0]);
    subparam = static_cast<int8_t>(p[1]);
    param = p[2];
    colour = static_cast<uint32_t>(p[4]) | (static_cast<uint32_t>(p[5]) << 8) | (static_cast<uint32_t>(p[6]) << 16) |
             (static_cast<uint32_t>(p[7]) << 24);
    strength = rd16(p + 8);
    mode = static_cast<int8_t>(p[10]);
    turn = rd16(p + 12);
    duration = rd16(p + 14);
}

void SFADES0::tobytes(uint8_t *p) const
{
    p[0] = static_cast<uint8_t>(kind);
    p[1] = static_cast<uint8_t>(subparam);
    p[2] = param;
    p[3] = 0;
    for (int i = 0; i < 4; ++i)
        p[4 + i] = static_cast<uint8_t>(colour >> (8 * i));
    wr16(p + 8, strength);
    p[10] = static_cast<uint8_t>(mode);
    p[11] = 0;
    wr16(p + 12, turn);
    wr16(p + 14, duration);
}

void mergefadesettings(SFADES0 &t, const SFADES0 &s)
{
    if (s.kind >= 0) {
        t.kind = s.kind;
        t.subparam = s.subparam;
        t.param = s.param;
    }
    if (static_cast<int32_t>(s.colour) >= 0)
        t.colour = s.colour;
    if (s.strength >= 0)
        t.strength = s.strength;
    if (s.mode >= 0) {
        t.mode = s.mode;
        t.turn = s.turn;
    }
    if (s.duration >= 0)
        t.duration = s.duration;
}

// The overrides of the base settings and of a map: kind, colour, strength and duration only.
static void applyoverrides(SFADES0 &t, const SFADES0 &o)
{
    if (o.kind >= 0) {
        t.kind = o.kind;
        t.subparam = o.subparam;
        t.param = o.param;
    }
    if (static_cast<int32_t>(o.colour) >= 0)
        t.colour = o.colour;
    if (o.strength >= 0)
        t.strength = o.strength;
    if (o.duration >= 0)
        t.duration = o.duration;
}

static SFADES0 baseentry(int offset)
{
    SFADES0 f;
    f.frombytes(baseblock() + offset);
    return f;
}

SFADES0 defaulttransition() { return baseentry(BASE_TRANSITION); }

static SFADES0 buildsettings(int overrides, int alternate, const SFADEMAP *map, bool in)
{
    SFADES0 f = defaulttransition();
    applyoverrides(f, baseentry(overrides));
    if (map && map->alternate)
        mergefadesettings(f, baseentry(alternate));
    if (map)
        applyoverrides(f, in ? map->fadein : map->fadeout);
    return f;
}

SFADES0 fadeoutsettings(const SFADEMAP *map) { return buildsettings(BASE_FADEOUT, BASE_ALTFADEOUT, map, false); }
SFADES0 fadeinsettings(const SFADEMAP *map) { return buildsettings(BASE_FADEIN, BASE_ALTFADEIN, map, true); }

void SFADES::setfade(int32_t a, int32_t b, int32_t c, int32_t d, int state, const SFADEMAP *map)
{
    fadestate = static_cast<uint8_t>(state);
    SFADES0 o = fadeoutsettings(map);
    SFADES0 i = fadeinsettings(map);
    fadeset = defaulttransition();

    int8_t akind = static_cast<int8_t>(a & 0xFF);
    SFADES0 k;
    if (akind == -2) {
        k = o;
    } else if (akind == -3) {
        k = i;
    } else {
        k.kind = akind;
        k.subparam = static_cast<int8_t>((a >> 8) & 0xFF);
        k.param = static_cast<uint8_t>((a >> 16) & 0xFF);
    }
    if (k.kind >= 0) {
        fadeset.kind = k.kind;
        fadeset.subparam = k.subparam;
        fadeset.param = k.param;
    }

    int32_t colour = b == -2 ? static_cast<int32_t>(o.colour) : b == -3 ? static_cast<int32_t>(i.colour) : b;
    if (colour >= 0)
        fadeset.colour = static_cast<uint32_t>(colour);

    int16_t cs = static_cast<int16_t>(c & 0xFFFF);
    int16_t strength = cs == -2 ? o.strength : cs == -3 ? i.strength : cs;
    if (strength >= 0)
        fadeset.strength = strength;

    int mode = (c >> 16) & 0xFF;
    if (mode <= 127) {
        fadeset.mode = static_cast<int8_t>(mode);
        fadeset.turn = static_cast<int16_t>(d & 0xFFFF);
    }

    int16_t ds = static_cast<int16_t>((static_cast<uint32_t>(d) >> 16) & 0xFFFF);
    int16_t duration = ds == -2 ? o.duration : ds == -3 ? i.duration : ds;
    if (duration >= 0)
        fadeset.duration = duration;

    if (state == FADE_OUT || state == FADE_IN)
        counter = fadeset.duration;
}

void SFADES::start(bool in)
{
    fadeset = defaulttransition();
    fadestate = in ? FADE_IN : FADE_OUT;
    counter = fadeset.duration;
}

void SFADES::fadein()
{
    if (fadestate != FADE_NONE) {
        fadestate = FADE_IN;
        counter = fadeset.duration;
    }
}

void SFADES::clear()
{
    fadestate = FADE_NONE;
    fadeset.kind = 0;
    fadeset.duration = 0;
    counter = 0;
}
