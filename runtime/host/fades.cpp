/*
 * Works out the settings of a screen transition by laying partial overrides over defaults, and
 * keeps the transition's state and counter. A negative field means "not set" and lets the layer
 * below show through. The fade-out and fade-in settings are built from the base settings and an
 * optional map, and setfade can borrow single values from either before it applies its own packed
 * arguments.
 */
#include "runtime/host/fades.h"

#include "core/data/gamedb.h"

static bool kindset(const SFADES0 &f) { return static_cast<int8_t>(f.kind) >= 0; }

void mergefadesettings(SFADES0 &t, const SFADES0 &s)
{
    // The two parameters belong to the kind, so they are copied only together with it; a source
    // without a kind leaves all three alone.
    if (kindset(s)) {
        t.kind = s.kind;
        t.param1 = s.param1;
        t.param2 = s.param2;
    }
    if (s.colour >= 0)
        t.colour = s.colour;
    if (s.strength >= 0)
        t.strength = s.strength;
    // The rotation may itself be negative, so the mode byte alone decides whether the pair is set.
    if (static_cast<int8_t>(s.rotcode) >= 0) {
        t.rotcode = s.rotcode;
        t.rotation = s.rotation;
    }
    if (s.duration >= 0)
        t.duration = s.duration;
}

// The overrides of the base settings and of a map: kind, colour, strength and duration only.
static void applyoverrides(SFADES0 &t, const SFADES0 &o)
{
    if (kindset(o)) {
        t.kind = o.kind;
        t.param1 = o.param1;
        t.param2 = o.param2;
    }
    if (o.colour >= 0)
        t.colour = o.colour;
    if (o.strength >= 0)
        t.strength = o.strength;
    if (o.duration >= 0)
        t.duration = o.duration;
}

// The base settings' fade blocks: fade-out and fade-in overrides, then their alternates.
enum { BASEFADEOUT = 0, BASEFADEIN = 1, BASEALTFADEOUT = 2, BASEALTFADEIN = 3 };

SFADES0 defaulttransition() { return gamedb.base.transition; }

// Later layers win: the default transition, the base overrides for this direction, the base's
// alternates if the map asks for them, then the map's own settings. Only the alternates can
// replace the default rotation, because applyoverrides does not touch it.
static SFADES0 buildsettings(bool in, const SFADEMAP *map)
{
    const SGAMEDB_C &base = gamedb.base;
    SFADES0 f = base.transition;
    applyoverrides(f, base.battlefades[in ? BASEFADEIN : BASEFADEOUT]);
    if (map && map->alternate)
        mergefadesettings(f, base.battlefades[in ? BASEALTFADEIN : BASEALTFADEOUT]);
    if (map)
        applyoverrides(f, in ? map->fadein : map->fadeout);
    return f;
}

SFADES0 fadeoutsettings(const SFADEMAP *map) { return buildsettings(false, map); }
SFADES0 fadeinsettings(const SFADEMAP *map) { return buildsettings(true, map); }

void SFADES::setfade(int32_t a, int32_t b, int32_t c, int32_t d, int state, const SFADEMAP *map)
{
    fadestate = static_cast<uint8_t>(state);
    SFADES0 o = fadeoutsettings(map);
    SFADES0 i = fadeinsettings(map);
    fadeset = defaulttransition();

    // The low byte is the kind, then come the two parameters: 0x030205 gives kind 5, param1 2 and
    // param2 3. A kind of -2 or -3 takes all three from the built settings, and any other negative
    // kind keeps the defaults set above.
    int8_t akind = static_cast<int8_t>(a & 0xFF);
    SFADES0 k;
    if (akind == -2) {
        k = o;
    } else if (akind == -3) {
        k = i;
    } else {
        k.kind = static_cast<uint8_t>(akind);
        k.param1 = static_cast<uint8_t>((a >> 8) & 0xFF);
        k.param2 = static_cast<uint8_t>((a >> 16) & 0xFF);
    }
    if (kindset(k)) {
        fadeset.kind = k.kind;
        fadeset.param1 = k.param1;
        fadeset.param2 = k.param2;
    }

    int32_t colour = b == -2 ? o.colour : b == -3 ? i.colour : b;
    if (colour >= 0)
        fadeset.colour = colour;

    // The cast restores the sign, so that low bits of 0xFFFE read as -2 and 0xFFFF as -1, which
    // keeps the default strength.
    int16_t cs = static_cast<int16_t>(c & 0xFFFF);
    int16_t strength = cs == -2 ? o.strength : cs == -3 ? i.strength : cs;
    if (strength >= 0)
        fadeset.strength = strength;

    // A mode byte of 128 or more keeps both the default mode and the default rotation, and the low
    // half of d is then ignored.
    int mode = (c >> 16) & 0xFF;
    if (mode <= 127) {
        fadeset.rotcode = static_cast<uint8_t>(mode);
        fadeset.rotation = static_cast<int16_t>(d & 0xFFFF);
    }

    // For d = 0x001E005A the duration is 30 and the rotation 90.
    int16_t ds = static_cast<int16_t>((static_cast<uint32_t>(d) >> 16) & 0xFFFF);
    int16_t duration = ds == -2 ? o.duration : ds == -3 ? i.duration : ds;
    if (duration >= 0)
        fadeset.duration = duration;

    // The other states leave the counter as it was.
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
    // Turns a running or held transition into a fade-in with its present settings, restarting the
    // count; without a transition it does nothing.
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
