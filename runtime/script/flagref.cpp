/*
 * Decodes the operands through which event code names things: flags, ids, characters, maps, cells
 * and members. Each reader takes a code or kind from the buffer, moves the shared cursor past the
 * operands that belong to it, and only then looks at the field, battle or context, so a missing
 * scene does not put later reads out of step. Operands may hold whole expressions, which go back
 * through the expression evaluator. An assignment first calls readflagref for the kind and index
 * and then hands both to storeflag. World state is reached through the evworld hooks, each tested
 * before it is called, with a neutral result when it is unset.
 */
#include "runtime/script/flagref.h"

#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/containers.h"
#include "core/data/gamestate.h"
#include "runtime/host/config.h"
#include "runtime/host/task.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"

namespace {

// The settings a flag reference reads and writes by number; 32-bit for the volumes, bytes
// otherwise. Number 14 (the window mode) is read only.
int64_t readsetting(int n)
{
    // An unknown number reads 0, so event code cannot tell it from a setting that is switched off.
    switch (n) {
    case 0: return settings.soundmute;
    case 1: return settings.soundvol;
    case 2: return settings.soundrev;
    case 3: return settings.musicmute;
    case 4: return settings.musicvol;
    case 5: return settings.musicrev;
    case 6: return settings.automute;
    case 7: return settings.autopause;
    case 8: return settings.redrawparent;
    case 9: return settings.usesleep;
    case 10: return settings.scshomode;
    case 11: return settings.dspdrewtime;
    case 14: return settings.winmode;
    default: return 0;
    }
}

void writesetting(int n, int64_t v)
{
    // Byte settings keep just the low 8 bits, so writing 256 stores 0 and writing 255 stores -1.
    // The two volumes keep the low 32 bits instead.
    int8_t low = int8_t(uint8_t(v));
    switch (n) {
    case 0: settings.soundmute = low; break;
    case 1: settings.soundvol = int32_t(v); break;
    case 2: settings.soundrev = low; break;
    case 3: settings.musicmute = low; break;
    case 4: settings.musicvol = int32_t(v); break;
    case 5: settings.musicrev = low; break;
    case 6: settings.automute = low; break;
    case 7: settings.autopause = low; break;
    case 8: settings.redrawparent = low; break;
    case 9: settings.usesleep = low; break;
    case 10: settings.scshomode = low; break;
    case 11: settings.dspdrewtime = low; break;
    default: break;
    }
}

bool validmember(int64_t m)
{
    // Without the membercount hook no number is valid, so storing a member then clears the
    // selection.
    return m >= 0 && evworld.membercount && m < evworld.membercount();
}

// The initial value of an event flag word, read fresh from the data file each time.
int32_t initialflag(int index)
{
    // Loading into a local object leaves the running game's flags alone. A failed load reads as 0,
    // the same as a flag that starts at 0.
    SEVVARIA initial;
    if (!initial.loadinitial())
        return 0;
    return initial.flags.get(index);
}

} // namespace

// The kind byte decides which operands follow, so a new kind must consume all of its own bytes
// here. Kinds without an index report 0, and an unknown kind consumes nothing more and reads 0.
int64_t readflagref(const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field, CBATTLE *battle,
                    SJUDGE *judge, int *kindout, int32_t *indexout)
{
    uint8_t kind = codeu8(code, cursor);
    int32_t index = 0;
    int64_t value = 0;
    SLONGVECTOR *map = fieldmapflags(field);
    SLONGVECTOR *btl = battleflags(battle);
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 15:
        // These kinds share a 16-bit index, read before the map, battle or context is tested. The
        // cursor therefore ends in the same place whether or not the flags exist.
        index = codes16(code, cursor);
        switch (kind) {
        case 0: value = gamestate.flags.get(index); break;
        case 1: value = gamestate.flags.getint64(index); break;
        case 2: value = map ? map->get(index) : 0; break;
        case 3: value = map ? map->getint64(index) : 0; break;
        case 4: value = btl ? btl->get(index) : 0; break;
        case 5: value = context ? context->args.get(index) : 0; break;
        default: value = index >= 0 ? initialflag(index) : 0; break;
        }
        break;
    case 6:
        // The battle decides which word is meant: its word 0 during a battle, otherwise word 1 of
        // the map. A battle without flags reads 0 and does not fall back to the map.
        value = battle ? (btl ? btl->get(0) : 0) : (map ? map->get(1) : 0);
        break;
    case 7:
        value = battle ? 2 : field ? 1 : 0;
        break;
    case 8:
        value = field && evworld.riding ? evworld.riding(field) != 0 : 0;
        break;
    case 9:
        // A bitwise and of word 0 of the map and word 0 of the event flags: 6 and 3 give 2, the
        // one bit set in both.
        value = map ? map->get(0) & gamestate.flags.get(0) : 0;
        break;
    case 10:
        // Bit 0 must be set in both words, and the field must not report a lock. An unset
        // savelocked hook counts as not locked.
        value = map && (map->get(0) & 1) && (gamestate.flags.get(0) & 1) &&
                !(evworld.savelocked && evworld.savelocked(field));
        break;
    case 11: {
        // The nested reference comes first in the code and the bit number after it. A nested value
        // of 10 (binary 1010) gives 1 for bit 3 and 0 for bit 2. The kind that goes out is 11, for
        // which storeflag has no case, so assigning to a single bit stores nothing.
        int64_t v = readflagref(code, cursor, context, field, battle, judge, nullptr, nullptr);
        uint8_t bit = codeu8(code, cursor);
        if (kindout)
            *kindout = kind;
        if (indexout)
            *indexout = 0;
        // A bit beyond the value reads 0 (shifting by 64 or more is no shift at all).
        return bit < 64 ? int64_t((uint64_t(v) >> bit) & 1) : 0;
    }
    case 12:
        value = context ? context->selected : -1;
        break;
    case 13:
        value = context ? context->caller.member : -1;
        break;
    case 14:
        // The hook gives a pointer to the result byte; storeflag writes through the same pointer.
        value = battle && evworld.battleresult ? *evworld.battleresult(battle) : 0;
        break;
    case 16:
        index = codeu8(code, cursor);
        value = readsetting(index);
        break;
    case 17: {
        CFLBTBASE *scene = eventscene(field, battle);
        value = scene ? scene->view.redrawdialogs : 0;
        break;
    }
    case 18: {
        int64_t i = readevalexpr(code, cursor, context, field, battle, judge);
        // Clamping keeps a large index from wrapping onto another flag: 4294967301 would narrow to
        // 5 but becomes INT32_MAX. The clamped index goes out to the caller, so an assignment can
        // reuse it without evaluating the expression, and its side effects, a second time.
        index = i < INT32_MIN ? INT32_MIN : i > INT32_MAX ? INT32_MAX : int32_t(i);
        value = gamestate.flags.get(index);
        break;
    }
    default:
        break;
    }
    if (kindout)
        *kindout = kind;
    if (indexout)
        *indexout = index;
    return value;
}

void storeflag(int kind, int32_t index, int64_t value, SEVRUNNER *context, CFIELD *field, CBATTLE *battle)
{
    SLONGVECTOR *map = fieldmapflags(field);
    SLONGVECTOR *btl = battleflags(battle);
    // 32-bit flag words take the low half of the value, so 4294967297 stores 1. The kinds stored
    // with setint64 and the arguments receive the full 64 bits.
    int32_t low = int32_t(uint32_t(uint64_t(value)));
    switch (kind) {
    // Kind 18 differs from kind 0 only in how its index was found, and readflagref has already
    // computed that.
    case 0:
    case 18: gamestate.flags.set(index, low); break;
    case 1:
        if (index >= 0)
            gamestate.flags.setint64(index, value);
        break;
    case 2:
        if (map)
            map->set(index, low);
        break;
    case 3:
        if (map && index >= 0)
            map->setint64(index, value);
        break;
    case 4:
        if (btl)
            btl->set(index, low);
        break;
    case 5:
        if (context)
            context->args.set(index, value);
        break;
    case 6:
        // Follows the same choice as the read of kind 6: a battle without flags drops the value
        // instead of changing the map's word 1.
        if (battle) {
            if (btl)
                btl->set(0, low);
        } else if (map) {
            map->set(1, low);
        }
        break;
    case 12:
        if (context)
            context->selected = int16_t(value);
        break;
    case 13:
        // The test sees the full 64-bit value before it is narrowed. In a party of 4, 65536
        // becomes -1, although its low 16 bits would name member 0.
        if (context)
            context->caller.member = validmember(value) ? int16_t(value) : int16_t(-1);
        break;
    case 14:
        if (battle && evworld.battleresult)
            *evworld.battleresult(battle) = uint8_t(value);
        break;
    case 16:
        // The index is the setting number here. Number 14 can be read but has no case in
        // writesetting, so the value is dropped.
        writesetting(index, value);
        break;
    case 17:
        if (CFLBTBASE *scene = eventscene(field, battle))
            scene->view.redrawdialogs = uint8_t(value);
        break;
    default:
        break;
    }
}

int16_t resolveid(int16_t value, int16_t selected)
{
    // The result is not resolved again: if flag word 1 holds -3, the id is -3 and not the selected
    // value. Fewer than two flag words give 0.
    if (value == -7)
        return gamestate.flags.count() < 2 ? int16_t(0) : int16_t(gamestate.flags.get(1));
    if (value == -3)
        return selected;
    return value;
}

int16_t readid(const SBUFFER &code, uint32_t &cursor, int16_t selected)
{
    return resolveid(codes16(code, cursor), selected);
}

namespace {

// Giving 0 without a field or a hook makes the searches below end without a match, so they need no
// test of their own.
int charcount(CFIELD *field) { return field && evworld.charcount ? evworld.charcount(field) : 0; }

bool charat(CFIELD *field, int i, int16_t *id, int16_t *member)
{
    // Both outputs are written even on failure, and stay -1 when the index is out of range.
    // Callers that need just the existence test pass null for both.
    int16_t a = -1, m = -1;
    bool ok = i >= 0 && i < charcount(field) && evworld.chara && evworld.chara(field, i, &a, &m);
    if (id)
        *id = a;
    if (member)
        *member = m;
    return ok;
}

} // namespace

int16_t findcharabyid(CFIELD *field, int16_t id)
{
    // Negative ids are special codes, handled by resolvecharid, so they must not match an entry
    // here.
    if (id < 0)
        return -1;
    int16_t a;
    for (int i = 0; i < charcount(field); i++)
        if (charat(field, i, &a, nullptr) && a == id)
            return int16_t(i);
    return -1;
}

int16_t findcharabymember(CFIELD *field, int16_t member)
{
    int16_t m;
    for (int i = 0; i < charcount(field); i++)
        if (charat(field, i, nullptr, &m) && m == member)
            return int16_t(i);
    return -1;
}

int16_t nextvalidchara(CFIELD *field, int16_t index)
{
    // The starting index must itself name a valid character. The search then goes upward without
    // wrapping: with valid entries 0, 2 and 5, index 2 gives 5 and index 5 gives -1.
    if (!charat(field, index, nullptr, nullptr))
        return -1;
    for (int i = index + 1; i < charcount(field); i++)
        if (charat(field, i, nullptr, nullptr))
            return int16_t(i);
    return -1;
}

int16_t nextsameidchara(CFIELD *field, int16_t index)
{
    int16_t id, a;
    // The id to look for comes from the character at index. Feeding each result back in visits the
    // later characters with that id once each, until -1 ends the walk.
    if (!charat(field, index, &id, nullptr))
        return -1;
    for (int i = index + 1; i < charcount(field); i++)
        if (charat(field, i, &a, nullptr) && a == id)
            return int16_t(i);
    return -1;
}

int16_t resolvecharid(int16_t id, const SEVCALLER *caller, CFIELD *field)
{
    // A default-constructed caller stands in for a null one, so the codes below can read its
    // fields without further tests.
    SEVCALLER none;
    if (!caller)
        caller = &none;
    if (id >= 0)
        return findcharabyid(field, id);
    switch (id) {
    case -1: return caller->character;
    case -2: return field && evworld.player ? evworld.player(field) : int16_t(-1);
    case -4: return caller->fchara;
    case -5: return nextsameidchara(field, caller->fchara);
    case -7: return nextvalidchara(field, caller->fchara);
    case -9: return findcharabymember(field, caller->member);
    // Other negative codes come back unchanged. They stay negative, so readcharref adds no offset
    // to them.
    default: return id;
    }
}

int16_t readcharref(const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field, SJUDGE *judge)
{
    int16_t id = codes16(code, cursor);
    // The expression sits between the id and the two trailing bytes. A negative result is put back
    // to -10, which resolvecharid passes through, so a computed -1 is not taken for the caller's
    // own character.
    if (id == -10) {
        int64_t v = readevalexpr(code, cursor, context, field, context ? context->battle : nullptr, judge);
        id = v < 0 ? int16_t(-10) : int16_t(v);
    }
    // Both bytes are read before the field test; returning earlier would leave the cursor in the
    // middle of the reference.
    uint8_t carrierflag = codeu8(code, cursor);
    int8_t offset = int8_t(codeu8(code, cursor));
    if (!field)
        return -1;
    int16_t index = resolvecharid(id, context ? &context->caller : nullptr, field);
    // Replaces the character by the one its carrier hook names. Both must be valid entries,
    // otherwise the reference gives -1 and the offset is not applied.
    if (carrierflag == 1) {
        if (!charat(field, index, nullptr, nullptr) || !evworld.carrier)
            return -1;
        index = evworld.carrier(field, index);
        if (!charat(field, index, nullptr, nullptr))
            return -1;
    }
    // The offset moves the index, not the id, and is a signed byte: index 5 with byte 254 gives 3.
    if (index >= 0)
        index = int16_t(index + offset);
    return index;
}

int16_t readmapref(const SBUFFER &code, uint32_t &cursor, int16_t character, SEVRUNNER *context, CFIELD *field,
                   CBATTLE *battle, SJUDGE *judge)
{
    // A code whose field or hook is missing comes back as itself, for example -2 without a field,
    // so callers can still see a negative number.
    int16_t v = codes16(code, cursor);
    switch (v) {
    case -2: return field ? fieldmap(field) : int16_t(-2);
    case -3: return evworld.returnmap ? evworld.returnmap() : int16_t(-3);
    case -4: return int16_t(readevalexpr(code, cursor, context, field, battle, judge));
    case -5: {
        // The list expression precedes the key in the code, and both are read before the hook is
        // tested so that the cursor passes them either way.
        int64_t list = readevalexpr(code, cursor, context, field, battle, judge);
        int16_t key = codes16(code, cursor);
        return evworld.warpmap ? evworld.warpmap(list, key, context, field, battle) : int16_t(-5);
    }
    case -6:
        return character >= 0 && field && evworld.charamap ? evworld.charamap(field, character) : int16_t(-6);
    default:
        return v;
    }
}

int16_t readmapcellref(const SBUFFER &code, uint32_t &cursor, CFIELD *field)
{
    int16_t v = codes16(code, cursor);
    if (v >= 0)
        return v;
    return field && evworld.cellunderplayer ? evworld.cellunderplayer(field) : int16_t(-1);
}

namespace {

// Out-of-range slots and unset hooks give -1, the same as no member, so callers may pass an
// unchecked slot, including a -1 from a failed search.
int16_t slotmember(int slot)
{
    if (!evworld.formationsize || !evworld.formationmember || slot < 0 || slot >= evworld.formationsize())
        return -1;
    return evworld.formationmember(slot);
}

// The first filled formation slot at or after slot; -1 when none.
int16_t firstfilled(int from)
{
    int n = evworld.formationsize ? evworld.formationsize() : 0;
    for (int s = from < 0 ? 0 : from; s < n; s++)
        if (slotmember(s) >= 0)
            return int16_t(s);
    return -1;
}

int16_t slotof(int16_t member)
{
    int n = evworld.formationsize ? evworld.formationsize() : 0;
    // Requiring a member of 0 or more keeps -1 from matching an empty slot.
    for (int s = 0; s < n; s++)
        if (member >= 0 && slotmember(s) == member)
            return int16_t(s);
    return -1;
}

// The party member whose battler is the context's selected battler; -1 outside a battle and
// for an enemy.
int16_t memberbehind(const SEVRUNNER *context, CBATTLE *battle)
{
    // Members and battlers are matched by address, since the context holds a battler number and
    // not a member number. A null battler ends the loop before its first pass.
    if (!context || !battlescene(battle) || !evworld.battlerat || !evworld.memberchara)
        return -1;
    const CBCHARA *b = evworld.battlerat(battle, context->caller.battler);
    int count = evworld.membercount ? evworld.membercount() : 0;
    for (int m = 0; b && m < count; m++)
        if (evworld.memberchara(m) == b)
            return int16_t(m);
    return -1;
}

} // namespace

int16_t partyleader()
{
    return slotmember(evworld.leaderslot ? evworld.leaderslot() : -1);
}

int16_t readmemref(const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field, CBATTLE *battle,
                   SJUDGE *judge)
{
    uint8_t kind = codeu8(code, cursor);
    int16_t selected = context ? context->caller.member : int16_t(-1);
    int count = evworld.membercount ? evworld.membercount() : 0;
    switch (kind) {
    case 0: return partyleader();
    case 1: return slotmember(codes16(code, cursor));
    // The literal number is returned without a range test; the computed one of kind 3 is checked
    // against the member count.
    case 2: return codes16(code, cursor);
    case 3: {
        int64_t v = readevalexpr(code, cursor, context, field, battle, judge);
        return v < 0 || v >= count ? int16_t(-1) : int16_t(v);
    }
    case 4: return memberbehind(context, battle);
    case 5: {
        int n = evworld.formationsize ? evworld.formationsize() : 0;
        int filled = 0;
        for (int s = 0; s < n; s++)
            filled += slotmember(s) >= 0;
        if (!filled)
            return -1;
        // The second pass counts pick down on filled slots only, so empty ones do not shift the
        // odds. With members 4, none, 7 and pick 1, slot 0 lowers pick to 0, slot 1 is skipped and
        // slot 2 gives 7.
        int pick = randvalue() % filled;
        for (int s = 0; s < n; s++)
            if (slotmember(s) >= 0 && pick-- == 0)
                return slotmember(s);
        return -1;
    }
    case 6: return selected >= 0 && selected < count ? selected : int16_t(-1);
    case 7: return slotmember(firstfilled(0));
    case 8: return count > 0 ? int16_t(0) : int16_t(-1);
    case 9: {
        // Steps in formation order, skipping empty slots and not wrapping, whereas kind 10 steps
        // by member number. A selected member outside the formation gives -1.
        int16_t s = slotof(selected);
        return s < 0 ? int16_t(-1) : slotmember(firstfilled(s + 1));
    }
    case 10: return selected >= 0 && selected + 1 < count ? int16_t(selected + 1) : int16_t(-1);
    case 11: return -2;
    default:
        report("メンバー選択処理を失敗しました。", "エラー");
        return -1;
    }
}
