// The screen, sound and window commands: screen pictures, transitions, flashes, shakes, the
// view, tint and spotlight, visual effects, window skins and cursors, sounds, music and the
// player's settings. They act on the owner task, the scene (the battle, else the field, else
// the root) or the field.
#include <algorithm>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/evoptions.h"
#include "runtime/host/config.h"
#include "runtime/host/display.h"
#include "runtime/host/host.h"
#include "runtime/host/music.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/sound.h"
#include "runtime/host/task.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/flagref.h"

namespace {

// Prefers what eventscene gives for the field and battle. The cast of the root task can fail, so
// the result may be null and callers have to test it.
CFLBTBASE *scene(SEVRUNNER &context)
{
    CFLBTBASE *s = eventscene(context.field, context.battle);
    return s ? s : dynamic_cast<CFLBTBASE *>(game);
}

// The map settings that commands may change; null without a field or without the hook installed.
CFLDMAPINFO_C *mapsettings(CFIELD *field)
{
    return field && evworld.mapsettings ? evworld.mapsettings(field) : nullptr;
}

// The read-only counterpart of mapsettings. Handlers take default values from here and write them
// into mapsettings.
const CFLDMAPINFO_C *maploaded(CFIELD *field)
{
    return field && evworld.maploaded ? evworld.maploaded(field) : nullptr;
}

STRANSITION readtransition(const SBUFFER &code, uint32_t &pc)
{
    uint8_t raw[STRANSITION::size] = {};
    // Consumes exactly STRANSITION::size bytes, so pc is right for the next operand whatever the
    // bytes hold.
    for (uint8_t &b : raw)
        b = codeu8(code, pc);
    STRANSITION t;
    t.fromraw(raw);
    return t;
}

// Works on the owner's screen pictures. A slot byte with the high bit set clears them all and has
// no further operands; otherwise sub 0 creates a picture and the other subs change one field group
// of an existing picture.
int image(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t slot = codeu8(code, pc);
    SSCRPICTURES *pictures = context.owner ? &context.owner->scrpictures : nullptr;
    if (slot & 0x80) {
        if (pictures)
            pictures->clear();
        return 0;
    }
    uint8_t sub = codeu8(code, pc);
    if (sub == 0) {
        SSCRPICTURE record;
        // After a failed read there is no known start for the next command, so pc goes to the end
        // of the code.
        if (!record.read(code, pc)) {
            pc = code.len();
            return 0;
        }
        // The picture id is resolved once, with the selection at this moment; a later change of
        // context.selected does not alter the stored record.
        record.setbasepicture(resolveid(record.basepicture(), context.selected));
        if (pictures) {
            *pictures->create(slot) = record;
            pictures->trim();
        }
        return 0;
    }
    SSCRPICTURE *r = pictures ? pictures->get(slot) : nullptr;
    // Stands in when there is no owner or no picture in the slot: the cases below still read their
    // operands and move pc, and the written values are dropped with the scratch record.
    SSCRPICTURE scratch;
    if (!r)
        r = &scratch;
    switch (sub) {
    case 1:
        r->vx = codes16(code, pc);
        r->vy = codes16(code, pc);
        r->dalpha = int8_t(codeu8(code, pc));
        r->dzoomx = int8_t(codeu8(code, pc));
        r->dzoomy = int8_t(codeu8(code, pc));
        r->dangle = codes16(code, pc);
        break;
    case 2: {
        // Held in 64 bits so that the multiplication by 16 cannot overflow before the clamp. For
        // example 10 becomes 160, while 200000000 would become 3200000000 and is stored as
        // 2147483647. The two declarators are evaluated left to right, so x is read before y.
        int64_t x = codes32(code, pc), y = codes32(code, pc);
        r->x = int32_t(std::clamp<int64_t>(x * 16, INT32_MIN, INT32_MAX));
        r->y = int32_t(std::clamp<int64_t>(y * 16, INT32_MIN, INT32_MAX));
        break;
    }
    case 3:
        // Out-of-range values are pulled in rather than rejected: 300 is stored as 255 and -5 as
        // 0.
        r->alpha = int16_t(std::clamp<int16_t>(codes16(code, pc), 0, 255));
        break;
    case 4:
        r->zoomx = codes16(code, pc);
        r->zoomy = codes16(code, pc);
        break;
    case 5:
        r->angle = codes16(code, pc);
        break;
    case 6:
        r->timeunits = codeu16(code, pc);
        break;
    case 7: {
        // The animation is unpacked into a player, given the new base frame and packed back, so
        // the change goes through the same conversion in both directions.
        SANIPLAYER player = playerfrom(r->anim);
        player.baseframe = codes16(code, pc);
        playerto(player, r->anim);
        break;
    }
    default:
        break;
    }
    return 0;
}

// A volume cycles 0, -100, ..., -1000 and back to 0.
int32_t nextvolume(int32_t v) { return (v / 100 - 1) % 11 * 100; }

// Each run moves one setting a single step: switches flip, the others advance through their cycle.
// An unknown sub changes nothing, yet still returns 1.
int config(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    uint8_t sub = codeu8(context.code, context.pc);
    SCONFIG &s = settings;
    auto toggle = [](int8_t &v) { v = v ? 0 : 1; };
    switch (sub) {
    case 0: toggle(s.soundmute); break;
    // The remainder keeps the sign of the dividend in C++, which makes the cycle work on negative
    // steps: -300 gives -3, then -4, then -400; -1000 gives -10, then -11, whose remainder is 0.
    case 1: s.soundvol = nextvolume(s.soundvol); break;
    // Runs through 0 to 3: 3 + 1 is 4, and the remainder brings it back to 0.
    case 2: s.soundrev = int8_t((s.soundrev + 1) % 4); break;
    case 3: toggle(s.musicmute); break;
    case 4: s.musicvol = nextvolume(s.musicvol); break;
    case 5: s.musicrev = int8_t((s.musicrev + 1) % 4); break;
    case 6: toggle(s.automute); break;
    case 7: toggle(s.autopause); break;
    case 8: toggle(s.redrawparent); break;
    case 9: toggle(s.usesleep); break;
    case 10: toggle(s.scshomode); break;
    case 11: toggle(s.dspdrewtime); break;
    case 12: s.reset(); break;
    case 13: setwindowsize(0); break;
    case 14: togglefullscreen(); break;
    default: break;
    }
    return 1;
}

int sound(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    int16_t id = readid(context.code, context.pc, context.selected);
    // Negative ids queue nothing.
    if (id >= 0)
        soundqueue.addunique(id);
    return 0;
}

// The music setting a slot of the music command names; null when its task is missing.
SMUSICSET *musictarget(SEVRUNNER &context, uint8_t slot)
{
    // The override is one global setting, so this slot has a target even without a field or
    // battle.
    if (slot == 5)
        return &musicoverride;
    if (slot == 1)
        return context.field && evworld.fieldmusic ? evworld.fieldmusic(context.field) : nullptr;
    // Slots 2 to 4 are the battle's three settings, or the map's second to fourth.
    if (context.battle) {
        // Slot 3 gives index 1 here. Slots outside 2 to 4 use index 0.
        int which = slot >= 2 && slot <= 4 ? slot - 2 : 0;
        return evworld.battlemusic ? evworld.battlemusic(context.battle, which) : nullptr;
    }
    // Shifted by one compared with the battle: slot 3 gives index 2, and slots outside 2 to 4 fall
    // back to the map's first setting.
    int which = slot >= 2 && slot <= 4 ? slot - 1 : 0;
    CFLDMAPINFO_C *map = mapsettings(context.field);
    return map ? &map->music[which] : nullptr;
}

int music(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    uint8_t slot = codeu8(context.code, context.pc);
    uint8_t op = codeu8(context.code, context.pc);
    // Read before the target is looked up, so that a missing task does not leave pc in the middle
    // of the operands.
    SMUSICSET given = readmusicref(context, slot, judge);
    SMUSICSET *target = musictarget(context, slot);
    if (!target)
        return 0;
    // 20 replaces the whole setting and 21 merges the given one into it; other operators only
    // consume the operands.
    if (op == 20)
        *target = given;
    else if (op == 21)
        mergemusic(*target, given);
    return 0;
}

int flash(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int32_t colour = codes32(code, pc);
    int16_t strength = codes16(code, pc);
    uint8_t duration = codeu8(code, pc);
    if (CESSENCE *owner = context.owner) {
        // Reset first, so that fields not set below hold their defaults instead of values from an
        // earlier fade.
        owner->fadeset = STRANSITION();
        owner->fadeset.kind = 6;
        owner->fadeset.colour = colour;
        owner->fadeset.strength = strength;
        owner->fadeset.duration = duration;
        // The counter is at least 1: a duration of 0 stays 0 in fadeset but counts as 1 here.
        owner->counter = std::max<int16_t>(duration, 1);
        owner->fadestate = FADE_IN;
    }
    return 1;
}

// Changes the shake of the scene's view. Mode 0 has no operands, other modes have four words, and
// mode 1 has a fifth for the scene's counter. Without a scene the operands are still consumed and
// 1 is still returned.
int shake(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t mode = codeu8(code, pc);
    int16_t v[5] = {};
    if (mode != 0)
        for (int i = 0; i < 4; i++)
            v[i] = codes16(code, pc);
    if (mode == 1)
        v[4] = codes16(code, pc);
    CFLBTBASE *s = scene(context);
    if (!s)
        return 1;
    SSHAKE &k = s->view.shake;
    k.mode = mode;
    // Mode 0 changes only the mode; the old amplitudes and speeds stay in the record.
    if (mode != 0) {
        k.ampx = v[0];
        k.ampy = v[1];
        k.speedx = v[2];
        k.speedy = v[3];
        // A new shake starts from phase zero instead of continuing where the last one stood.
        k.phasex = k.phasey = 0;
    }
    if (mode == 1)
        s->counter = v[4];
    return 1;
}

// Starts, ends or queries the owner's fade. Modes 1 to 3 set a state directly, 4 and 5 do so only
// from a certain state, 0 clears the owner, and the negative modes need no operands.
int fade(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    // The cast gives the byte its sign: 0xFE becomes -2, so the test for operands below skips it.
    int8_t mode = int8_t(codeu8(code, pc));
    int32_t words[4] = {};
    if (mode >= 1)
        for (int32_t &w : words)
            w = codes32(code, pc);
    CESSENCE *owner = context.owner;
    if (!owner)
        return 0;
    SFADEMAP map;
    // The pointer is null unless the hook both exists and reports success; map is a local, so it
    // has to outlive the set calls in this function.
    const SFADEMAP *fieldmap = context.field && evworld.fademap && evworld.fademap(context.field, &map) ? &map : nullptr;
    auto set = [&](int state) { owner->setfade(words[0], words[1], words[2], words[3], state, fieldmap); };
    switch (mode) {
    case 1:
    case 2:
    case 3:
        set(mode);
        break;
    // Sets state 1 only when no fade is active, so a fade already running or held is not
    // restarted.
    case 4:
        if (owner->fadestate == FADE_NONE)
            set(1);
        break;
    // The counterpart of mode 4: sets state 2 only from a held fade.
    case 5:
        if (owner->fadestate == FADE_HELD)
            set(2);
        break;
    case 0:
        owner->clear();
        break;
    case -2:
        if (owner->fadestate != FADE_NONE)
            owner->fadein();
        break;
    case -3:
        judge.apply(owner->fadestate == FADE_HELD);
        break;
    case -4:
        judge.apply(owner->fadestate == FADE_NONE);
        break;
    default:
        break;
    }
    // Looks at the state after the switch, whichever mode ran. Even a query returns 1 while a fade
    // is moving; a held or absent fade returns 0.
    return owner->fadestate == FADE_OUT || owner->fadestate == FADE_IN ? 1 : 0;
}

// Changes the map's transition into or out of battle: which 0 selects battlefadeout, any other
// value battlefadein. The transition bytes are present in the code only when usedefault is 0.
int setbtfade(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t which = codeu8(code, pc);
    uint8_t usedefault = codeu8(code, pc);
    STRANSITION given;
    if (!usedefault)
        given = readtransition(code, pc);
    CFLDMAPINFO_C *map = mapsettings(context.field);
    if (!map)
        return 0;
    STRANSITION &target = which == 0 ? map->battlefadeout : map->battlefadein;
    if (!usedefault) {
        target = given;
    } else if (const CFLDMAPINFO_C *loaded = maploaded(context.field)) {
        target = which == 0 ? loaded->battlefadeout : loaded->battlefadein;
    }
    return 0;
}

// The parameter follows in the code only for a non-zero flag. Switching off leaves the old
// negativeparam in place.
int rasop(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    uint8_t flag = codeu8(context.code, context.pc);
    int32_t parameter = flag ? codes32(context.code, context.pc) : 0;
    if (CESSENCE *owner = context.owner) {
        owner->negative = flag;
        if (flag)
            owner->negativeparam = parameter;
    }
    return 0;
}

// The count goes unchanged into the owner's counter. Returns 1 with pc already past the operand,
// so the command is not repeated as waiteffect is.
int wait(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    int16_t count = codes16(context.code, context.pc);
    if (context.owner)
        context.owner->counter = count;
    return 1;
}

int scroll(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    // The declarators are evaluated in order, which keeps the reads in the order of the code;
    // passing these calls as arguments of one function would not guarantee that.
    int16_t dx = codes16(code, pc), dy = codes16(code, pc), count = codes16(code, pc);
    CFLBTBASE *s = scene(context);
    if (!s)
        return 0;
    // The field's camera is released only when the field itself is the scene, not during a battle.
    if (!context.battle && context.field && evworld.freecamera)
        evworld.freecamera(context.field);
    s->view.scrollx = dx;
    s->view.scrolly = dy;
    // The counter belongs to the scene, not to the owner as in wait, and the return value here is
    // 0.
    s->counter = count;
    return 0;
}

// Handles four entries, each with its own mode byte: 0 is followed by a value, 2 restores the
// loaded map's entry, and other modes leave the entry alone. Only mode 0 has an operand, so the
// loop has to run through even without a map.
int scrbend(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    CFLDMAPINFO_C *map = mapsettings(context.field);
    const CFLDMAPINFO_C *loaded = maploaded(context.field);
    for (int i = 0; i < 4; i++) {
        uint8_t mode = codeu8(context.code, context.pc);
        if (mode == 0) {
            int32_t v = codes32(context.code, context.pc);
            if (map)
                map->scrollbend[i] = v;
        } else if (mode == 2 && map && loaded) {
            map->scrollbend[i] = loaded->scrollbend[i];
        }
    }
    return 0;
}

int scrpos(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    // Read into locals first, because the order in which function arguments are evaluated is not
    // fixed and x comes before y in the code.
    int32_t x = codes32(context.code, context.pc);
    int32_t y = codes32(context.code, context.pc);
    if (context.field && evworld.placeview)
        evworld.placeview(context.field, x, y);
    return 0;
}

int mapname(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    int16_t count = codes16(context.code, context.pc);
    if (context.field && evworld.showmapname)
        evworld.showmapname(context.field, count);
    return 0;
}

// -2 keeps the value, -5 takes the default when there is one, any other value is taken.
template <class T> void takevalue(T &value, T given, const T *fallback)
{
    // Both special numbers are tested on given, so neither can be stored by naming it directly.
    // With a value of 30, a given 12 stores 12, and -2 leaves 30.
    if (given == -2)
        return;
    if (given == -5) {
        if (fallback)
            value = *fallback;
        return;
    }
    value = given;
}

// Sets the main fade's colour and strength. A non-zero first byte addresses the map's battle
// values and stops there; zero addresses the view of the current scene and, outside a battle, the
// map settings too.
int mfade(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t battlebyte = codeu8(code, pc);
    int32_t colour = codes32(code, pc);
    int16_t strength = codes16(code, pc);
    CFLDMAPINFO_C *map = mapsettings(context.field);
    const CFLDMAPINFO_C *loaded = maploaded(context.field);
    if (battlebyte) {
        if (!map)
            return 0;
        // During a battle no fallback is passed, so -5 leaves the battle values as they are.
        takevalue(map->btlmainfadecolour, colour, !context.battle && loaded ? &loaded->btlmainfadecolour : nullptr);
        takevalue(map->btlmainfadedepth, strength, !context.battle && loaded ? &loaded->btlmainfadedepth : nullptr);
        return 0;
    }
    CFLBTBASE *s = scene(context);
    if (!s)
        return 0;
    uint32_t sc = s->view.mainfadecolour;
    // The view keeps the colour unsigned; the signed copy lets takevalue compare and assign it as
    // the same type as the operand.
    int32_t c = int32_t(sc);
    int16_t d = int16_t(s->view.mainfade);
    int32_t battlecolour = 0;
    int16_t battlestrength = 0;
    bool frombattle = context.battle && evworld.battlemainfade &&
                      evworld.battlemainfade(context.battle, &battlecolour, &battlestrength);
    // The defaults come from the battle hook when it succeeds, from the loaded map outside a
    // battle, and otherwise are null, which turns -5 into no change.
    const int32_t *defaultcolour = frombattle ? &battlecolour : !context.battle && loaded ? &loaded->mainfadecolour : nullptr;
    const int16_t *defaultdepth = frombattle ? &battlestrength : !context.battle && loaded ? &loaded->mainfadedepth : nullptr;
    takevalue(c, colour, defaultcolour);
    takevalue(d, strength, defaultdepth);
    s->view.mainfadecolour = uint32_t(c);
    s->view.mainfade = uint16_t(d);
    // Keeps the map settings equal to the view; a battle's values are not written to the map.
    if (!context.battle && map) {
        map->mainfadecolour = c;
        map->mainfadedepth = d;
    }
    return 0;
}

// Sets the colour and radius of the view's spotlight, with the loaded map's values as defaults,
// and then copies the outcome to the map settings.
int holcircle(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    int32_t colour = codes32(context.code, context.pc);
    int16_t radius = codes16(context.code, context.pc);
    CFLBTBASE *s = scene(context);
    if (!s)
        return 0;
    CFLDMAPINFO_C *map = mapsettings(context.field);
    const CFLDMAPINFO_C *loaded = maploaded(context.field);
    int32_t c = int32_t(s->view.spotcolour);
    takevalue(c, colour, loaded ? &loaded->holcirclecolour : nullptr);
    // The radius is changed in place, so the copy to the map below already sees the resolved
    // value.
    takevalue(s->view.spotradius, radius, loaded ? &loaded->holcircleradius : nullptr);
    s->view.spotcolour = uint32_t(c);
    if (map) {
        map->holcirclecolour = c;
        map->holcircleradius = s->view.spotradius;
    }
    return 0;
}

// Hands an effect with its characters to the field hook. Every operand is read first, so during a
// battle or without a field the command has no effect but still leaves pc behind it.
int feffect(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int16_t effect = readid(code, pc, context.selected);
    uint8_t side = codeu8(code, pc);
    uint16_t n = codeu16(code, pc);
    SINDEXARRAY charas;
    // The stated count may exceed what the code holds, so its end also stops the loop.
    for (uint16_t i = 0; i < n && pc < code.len(); i++)
        charas.add(readcharref(code, pc, &context, context.field, &judge));
    int16_t last = readcharref(code, pc, &context, context.field, &judge);
    uint8_t busy = codeu8(code, pc);
    if (context.field && !context.battle && evworld.fieldeffect)
        evworld.fieldeffect(context.field, effect, side, charas, last, busy);
    return 0;
}

// Waits by repetition: while the scene has back objects, pc is set back to the start of the
// command and 1 is returned, so the next run tests again. An empty list or a missing scene lets
// the event go on.
int waiteffect(SEVRUNNER &context, uint32_t start, SJUDGE &)
{
    CFLBTBASE *s = scene(context);
    if (s && s->backobjects.count() > 0) {
        context.pc = start;
        return 1;
    }
    return 0;
}

int cleareffect(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    // Emptying the list also ends a waiteffect on the same scene, which tests this count.
    if (CFLBTBASE *s = scene(context))
        s->backobjects.clear();
    return 0;
}

// The task whose window style frame, boxcol and cursor change.
CESSENCE *styletarget(SEVRUNNER &context, uint8_t target)
{
    // The owner may be null, so callers test the result. Any other target takes the field's scene,
    // then the root task; the battle is not considered.
    if (target == 1)
        return context.owner;
    if (CFLBTBASE *f = fieldscene(context.field))
        return f;
    return game;
}

int frame(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    uint8_t target = codeu8(context.code, context.pc);
    int16_t id = readid(context.code, context.pc, context.selected);
    CESSENCE *task = styletarget(context, target);
    // -2 keeps the current frame, so nothing is reloaded either.
    if (!task || id == -2)
        return 0;
    // -5 takes the frame from the game database. The skin is loaded after the id is set, since the
    // id alone does not replace what was loaded before.
    task->winstyle.head.frame = id == -5 ? gamedb.base.winstyle.frame : id;
    task->winstyle.loadskin();
    return 0;
}

int boxcol(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    uint8_t target = codeu8(context.code, context.pc);
    uint8_t raw[SWINSTYLEHEAD::size] = {};
    for (uint8_t &b : raw)
        b = codeu8(context.code, context.pc);
    SWINOPTS opts;
    opts.fromraw(raw);
    // The background may refer to the selection, so it is resolved before the merge into the
    // task's style.
    opts.background = resolveid(opts.background, context.selected);
    CESSENCE *task = styletarget(context, target);
    if (!task)
        return 0;
    mergewinopts(task->winstyle.head, opts, context.field);
    task->winstyle.loadskin();
    return 0;
}

int cursor(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    uint8_t target = codeu8(context.code, context.pc);
    uint8_t number = codeu8(context.code, context.pc);
    int16_t id = readid(context.code, context.pc, context.selected);
    CESSENCE *task = styletarget(context, target);
    // The number indexes the cursors array below, so 3 and above are refused before any access.
    if (!task || number >= 3)
        return 0;
    // Keeps the cursor ids and only loads the cursors again.
    if (id == -2) {
        task->winstyle.loadcursors();
        return 0;
    }
    if (id == -5)
        id = gamedb.base.winstyle.cursors[number];
    task->winstyle.head.cursors[number] = id;
    task->winstyle.loadskin();
    task->winstyle.loadcursors();
    return 0;
}

} // namespace

// Enters the handlers in the shared table. They are local to this file, so the table is the way to
// reach them from outside. Each index is the number of a command: moving a handler changes which
// command runs it, and a number used by another install function would be overwritten by the later
// call.
void installscreencommands()
{
    evcommands[24] = image;
    evcommands[57] = config;
    evcommands[70] = sound;
    evcommands[71] = music;
    evcommands[72] = flash;
    evcommands[73] = shake;
    evcommands[74] = fade;
    evcommands[75] = setbtfade;
    evcommands[80] = rasop;
    evcommands[81] = wait;
    evcommands[82] = scroll;
    evcommands[83] = scrbend;
    evcommands[84] = scrpos;
    evcommands[85] = mapname;
    evcommands[86] = mfade;
    evcommands[87] = holcircle;
    evcommands[88] = feffect;
    evcommands[89] = waiteffect;
    evcommands[90] = cleareffect;
    evcommands[91] = frame;
    evcommands[92] = boxcol;
    evcommands[93] = cursor;
}
