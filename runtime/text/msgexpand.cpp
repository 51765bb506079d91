/*
 * Replaces tags such as "%it[3].ruby" in a message with names and numbers from the game data and
 * the running game, in one pass from left to right. expandmessage finds a "%", and expandtag
 * recognises the word behind it and builds the replacement. The index follows the word and is read
 * by readindex or readtagindex; options come last and are read by nameoptions or tagnumbertext.
 * These readers move one shared cursor past what they take, so they must run in that order, even
 * when no record is found, or the option would stay in the message.
 */
#include "runtime/text/msgexpand.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/base/sjis.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/namedrecords.h"
#include "core/data/pictrecords.h"
#include "core/data/sections.h"
#include "core/data/serial.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

// Entry points into the running game, any of which may be unset: each use tests the pointer first
// and otherwise treats the value as absent or as 0.
SEXPANDSOURCES expandsources;

// Returns -1 without moving when there is no "[", and also -1 for brackets without a digit. Other
// characters are skipped, so "[a1b2]" gives 12 and "[-5]" gives 5: a negative index cannot be
// written. Without a "]" the rest of the text is used up.
int32_t readindex(const char *&cursor)
{
    if (*cursor != '[')
        return -1;
    cursor++;
    int64_t value = -1;
    while (*cursor && *cursor != ']') {
        if (*cursor >= '0' && *cursor <= '9') {
            if (value < 0)
                value = 0;
            // The index saturates instead of overflowing.
            value = value * 10 + (*cursor - '0');
            if (value > INT32_MAX)
                value = INT32_MAX;
        }
        // Moves by whole characters, since the second byte of a Shift-JIS character can be "]",
        // and by at least one byte so that the loop ends.
        cursor += sjischarlen(cursor) > 0 ? sjischarlen(cursor) : 1;
    }
    if (*cursor == ']')
        cursor++;
    return int32_t(value);
}

// Takes the index from a flag with "[evf:5]", from selected with "[s]", or else from plain digits.
// The first two may give a negative or very large value, so callers have to check the range
// themselves.
int64_t readtagindex(const char *&cursor, int16_t selected)
{
    if (!std::strncmp(cursor, "[evf:", 5)) {
        cursor += 5;
        int64_t v = 0;
        bool any = false;
        while (*cursor && *cursor != ']') {
            // Only the low 16 bits name the word; they are kept exactly however long the number.
            if (*cursor >= '0' && *cursor <= '9') {
                // Dropping the high bits at each step leaves the same low 16 bits as the whole
                // number would: 65537 ends as 1. Results from 32768 to 65535 turn negative as
                // int16_t and give 0 below without reading a flag.
                v = (v * 10 + (*cursor - '0')) & 0xFFFF;
                any = true;
            }
            // Whole characters, as an index skips them: a trail byte is no "]".
            cursor += sjischarlen(cursor);
        }
        if (*cursor == ']')
            cursor++;
        int16_t index = any ? int16_t(uint16_t(v)) : int16_t(-1);
        return index < 0 ? 0 : gamestate.flags.get(index);
    }
    if (!std::strncmp(cursor, "[s]", 3)) {
        cursor += 3;
        return selected;
    }
    return readindex(cursor);
}

// Packs one option into a number, the kind in the low 16 bits and its number in the high 16, which
// nametext takes apart again: ".ruby" gives 0x10000, ".sn[3]" 0x30000 and ".com" 5. Without an
// option the result is 0 and the cursor stays.
int32_t nameoptions(const char *&cursor)
{
    static const struct {
        const char *word;
        int kind, number;
    } options[] = {{".ruby", 0, 1}, {".ic", 1, 0}, {".nmic", 2, 0}, {".nmrb", 3, 0}, {".nmri", 4, 0}, {".com", 5, 0}};
    if (!std::strncmp(cursor, ".sn", 3)) {
        cursor += 3;
        int32_t n = readindex(cursor);
        return int32_t(uint32_t(uint16_t(n)) << 16);
    }
    for (const auto &o : options) {
        size_t len = std::strlen(o.word);
        if (!std::strncmp(cursor, o.word, len)) {
            cursor += len;
            return int32_t((uint32_t(uint16_t(o.number)) << 16) | uint16_t(o.kind));
        }
    }
    return 0;
}

SSTR tagnumbertext(const char *&cursor, int64_t value)
{
    SSTR text;
    if (!std::strncmp(cursor, ".col", 4)) {
        cursor += 4;
        // Uses the low 32 bits and at least six digits: 255 gives "0000ff" and -1 gives
        // "ffffffff".
        text = strformat("%06x", unsigned(uint32_t(uint64_t(value))));
    } else {
        // The low byte of flag 7 chooses the digit grouping; with fewer than 8 flags it is 0.
        int group = gamestate.flags.count() < 8 ? 0 : int(uint8_t(gamestate.flags.get(7)));
        text = groupednumber(value, group);
    }
    // Tested after ".col", so the two combine in that order: ".col.w" gives hex digits in full
    // width.
    if (!std::strncmp(cursor, ".w", 2)) {
        cursor += 2;
        std::vector<char> wide(2 * text.length() + 1);
        tofullwidth(wide.data(), text.c_str());
        text = wide.data();
    }
    return text;
}

namespace {

// The words for "none" and "keep" of the music, sound and effect tags: read only, they are
// not messages the player has met.
const SNMIC *sysmsgunrecorded(int n)
{
    return gamedb.sysmsgs.at(n);
}

// The name options at the cursor applied to the record; its own text is expanded in the
// caller's context.
SSTR nametext(const SNMIC *record, const char *&cursor, const SEXPANDENV &env)
{
    // Read before the null test, so that the option is consumed and does not remain as text when
    // the record is missing.
    int32_t o = nameoptions(cursor);
    if (!record)
        return SSTR("");
    return recordtext(*record, int(o & 0xFFFF), int16_t(uint32_t(o) >> 16), env.flags, env);
}

const SNMIC *inforecord(int type, int64_t n)
{
    const SVOIDARRAY *list = gamedb.infolist(type);
    // Compared in 64 bits before n is narrowed, so a huge index cannot wrap round to a valid one.
    // An entry that is no SNMIC comes out of the cast below as null, which nametext turns into an
    // empty text.
    if (!list || n < 0 || n >= list->count())
        return nullptr;
    return dynamic_cast<const SNMIC *>(list->get(int(n)));
}

// A named record of a record-list section, loaded for the moment.
bool loadnamed(SNMICEX &record, int section, int64_t n)
{
    return n >= 0 && n <= INT16_MAX && loadrecord(record, section, int(n));
}

// A record of a listed section: the 16-bit count, then the records in order.
template <class T> bool loadlisted(T &record, int section, int64_t n)
{
    if (n < 0)
        return false;
    SBUFFER buffer;
    DATAFILEREADS datareads;
    loadsection(&buffer, section, -1);
    uint32_t cursor = 0;
    int16_t count = int16_t(buffer.readdata(2, cursor));
    if (buffer.empty() || n >= count)
        return false;
    // Record n is reached by reading all records before it into the same object: n = 2 reads three
    // times and the last one stays. Data that ends early gives false.
    for (int64_t i = 0; i <= n; i++) {
        if (cursor >= buffer.len())
            return false;
        record.read(buffer, cursor);
    }
    return true;
}

// A number tag's text: its options are read either way, and an index that names no record gives
// nothing.
SSTR recordnumber(const char *&cursor, bool there, int64_t value)
{
    SSTR text = tagnumbertext(cursor, there ? value : 0);
    return there ? text : SSTR("");
}

// "%" plus one tag word at p; the replacement, with cursor after the tag. False when no word
// matches.
bool expandtag(const char *p, const char *&cursor, SSTR &out, const SEXPANDENV &env)
{
    // Matches a prefix, not a whole word: "%item" is taken as "it" without an index and leaves
    // "em". A new word that begins with an existing one therefore has to be tested before it.
    auto word = [&](const char *w) {
        size_t n = std::strlen(w);
        if (std::strncmp(p + 1, w, n))
            return false;
        cursor = p + 1 + n;
        return true;
    };
    // Every index form opens with "[": a tag written without one names nothing and is removed,
    // even where the index -1 itself has a meaning.
    auto noindex = [&] { return *cursor != '['; };
    if (word("bch")) {
        int64_t n;
        // "[s]" means the environment's battler here, so it is tested before readtagindex, which
        // would take it for selected.
        if (!std::strncmp(cursor, "[e]", 3)) {
            cursor += 3;
            n = env.actor;
        } else if (!std::strncmp(cursor, "[s]", 3)) {
            cursor += 3;
            n = env.battler;
        } else {
            n = readtagindex(cursor, env.selected);
        }
        const SNMIC *r = env.battle && n >= 0 && expandsources.battler ? expandsources.battler(env.battle, int(n)) : nullptr;
        out = nametext(r, cursor, env);
        return true;
    }
    if (word("ev")) {
        // The scope letter comes before "h": "%evmh[4]" reads a 64-bit value from the map's flags.
        // The index goes through readindex, so "[s]" has no digits here and the tag gives nothing.
        char scope = 0;
        if (*cursor == 'm' || *cursor == 'b' || *cursor == 'a')
            scope = *cursor++;
        bool wide = false;
        if (*cursor == 'h') {
            wide = true;
            cursor++;
        }
        int32_t n = readindex(cursor);
        // No index, or one past what a flag vector can hold, names no word.
        if (n < 0 || size_t(n) >= omra::ser::MAXCOUNT) {
            out = recordnumber(cursor, false, 0);
            return true;
        }
        // A missing map, battle or context leaves 0, which is printed as a number, unlike a
        // missing index, which prints nothing.
        int64_t v = 0;
        if (wide && scope == 'm') {
            SLONGVECTOR *m = fieldmapflags(env.field);
            v = m ? m->getint64(n) : 0;
        } else if (wide) {
            v = gamestate.flags.getint64(n);
        } else if (scope == 'm') {
            SLONGVECTOR *m = fieldmapflags(env.field);
            v = m ? m->get(n) : 0;
        } else if (scope == 'b') {
            SLONGVECTOR *b = battleflags(env.battle);
            v = b ? b->get(n) : 0;
        } else if (scope == 'a') {
            v = env.context ? env.context->args.get(n) : 0;
        } else {
            v = gamestate.flags.get(n);
        }
        out = tagnumbertext(cursor, v);
        return true;
    }
    if (word("str")) {
        if (noindex()) {
            out = "";
            return true;
        }
        int32_t n = readindex(cursor);
        // Brackets without a digit mean string 0; a tag without "[" has already been removed
        // above.
        if (n < 0)
            n = 0;
        // Past what the string array can hold the text is empty and nothing grows.
        if (n <= 32766) {
            SSTR *s = gamestate.strings.atgrow(n);
            out = s ? *s : SSTR("");
        } else {
            out = "";
        }
        return true;
    }
    // The first loop takes the first three rows by position, and the later one skips types up to
    // 2. A row of such a type placed further down would be matched by neither.
    static const struct {
        const char *word;
        int type;
    } infotags[] = {{"dtp", 0}, {"sysm", 1}, {"nams", 2}, {"sk", 8}, {"job", 9}, {"cond", 10}, {"elem", 11},
                    {"stat", 12}, {"cdp", 13}, {"eqt", 14}, {"jbt", 15}, {"act", 29}};
    // The data types, system messages and name lists come first; the other info lists after
    // the member, party, enemy and item tags.
    for (int i = 0; i < 3; i++) {
        const auto &t = infotags[i];
        if (word(t.word)) {
            int64_t n = readtagindex(cursor, env.selected);
            // Anything outside 0 to 32767 becomes -1 first, so getsysmsg does not receive a number
            // cut down to another message's.
            out = nametext(t.type == 1 ? getsysmsg(int(n < 0 || n > INT16_MAX ? -1 : n)) : inforecord(t.type, n),
                           cursor, env);
            return true;
        }
    }
    if (word("mem")) {
        int64_t n;
        if (!std::strncmp(cursor, "[h]", 3)) {
            cursor += 3;
            n = expandsources.leader ? expandsources.leader() : -1;
        } else if (!std::strncmp(cursor, "[s]", 3)) {
            cursor += 3;
            n = env.member;
        } else {
            n = readtagindex(cursor, env.selected);
        }
        if (!std::strncmp(cursor, ".ex", 3)) {
            cursor += 3;
            // The member must exist before memberexp is called; if not, the tag gives an empty
            // text and not "0".
            bool there = n >= 0 && expandsources.member && expandsources.member(int(n)) && expandsources.memberexp;
            out = recordnumber(cursor, there, there ? expandsources.memberexp(int(n)) : 0);
            return true;
        }
        out = nametext(n >= 0 && expandsources.member ? expandsources.member(int(n)) : nullptr, cursor, env);
        return true;
    }
    if (word("pty")) {
        int64_t n;
        if (!std::strncmp(cursor, "[e]", 3)) {
            cursor += 3;
            n = gamestate.party;
        } else {
            n = readtagindex(cursor, env.selected);
        }
        if (!std::strncmp(cursor, ".gd", 3)) {
            cursor += 3;
            bool there = n >= 0 && expandsources.party && expandsources.party(int(n), false) && expandsources.partygold;
            out = recordnumber(cursor, there, there ? expandsources.partygold(int(n)) : 0);
            return true;
        }
        // Consumed before nametext, so a name option can still follow, as in "%pty[e].ormem.ruby".
        bool subject = !std::strncmp(cursor, ".ormem", 6);
        if (subject)
            cursor += 6;
        out = nametext(n >= 0 && expandsources.party ? expandsources.party(int(n), subject) : nullptr, cursor, env);
        return true;
    }
    if (word("ene")) {
        int64_t n = readtagindex(cursor, env.selected);
        if (!std::strncmp(cursor, ".df", 3)) {
            cursor += 3;
            // Defeat counts are kept by enemy record; the count of records needs no record read.
            bool there = n >= 0 && n < recordcount(SECTION_ENEMIES);
            out = recordnumber(cursor, there, there ? gamestate.bags.getcopy(0).get(int16_t(n)) : 0);
            return true;
        }
        SNMICEX r;
        out = nametext(loadnamed(r, SECTION_ENEMIES, n) ? &r : nullptr, cursor, env);
        return true;
    }
    if (word("btengname")) {
        const SNMIC *r = env.battle && expandsources.soleenemy ? expandsources.soleenemy(env.battle) : nullptr;
        out = nametext(r, cursor, env);
        return true;
    }
    if (word("eng")) {
        int64_t n = readtagindex(cursor, env.selected);
        SNMICEX r;
        out = nametext(loadnamed(r, SECTION_ENEMYGROUPS, n) ? &r : nullptr, cursor, env);
        return true;
    }
    if (word("it")) {
        int64_t n = readtagindex(cursor, env.selected);
        if (!std::strncmp(cursor, ".hv", 3) || !std::strncmp(cursor, ".eq", 3)) {
            // Tells the two apart by the letter after the dot, before the cursor moves on. The
            // count bypasses tagnumbertext, so flag 7 does not group it and a ".w" behind it stays
            // in the message.
            bool held = cursor[1] == 'h';
            cursor += 3;
            auto count = held ? expandsources.itemheld : expandsources.itemequipped;
            // Only an item of the game is counted; any other index names nothing.
            out = inforecord(7, n) ? SSTR(int32_t(count ? count(int(n)) : 0)) : SSTR("");
            return true;
        }
        out = nametext(inforecord(7, n), cursor, env);
        return true;
    }
    for (const auto &t : infotags) {
        if (t.type <= 2)
            continue;
        if (word(t.word)) {
            int64_t n = readtagindex(cursor, env.selected);
            out = nametext(inforecord(t.type, n), cursor, env);
            return true;
        }
    }
    if (word("music") || word("sound")) {
        bool music = p[1] == 'm';
        if (noindex()) {
            out = nametext(nullptr, cursor, env);
            return true;
        }
        int64_t n = readtagindex(cursor, env.selected);
        // -1 comes from empty brackets, a flag or selected; -2 only from a flag or selected,
        // because readindex skips a minus sign.
        if (n == -1 || n == -2) {
            out = nametext(sysmsgunrecorded(n == -1 ? 37 : 38), cursor, env);
            return true;
        }
        SMSCINFO r;
        out = nametext(loadlisted(r, music ? SECTION_MUSIC : SECTION_SOUNDS, n) ? &r : nullptr, cursor, env);
        return true;
    }
    static const struct {
        const char *word;
        int section;
    } pictures[] = {{"face", 13}, {"fcp", 14}, {"bcp", 15}, {"efp", 16}};
    for (const auto &t : pictures) {
        if (word(t.word)) {
            int64_t n = readtagindex(cursor, env.selected);
            SANIPICT r;
            out = nametext(loadlisted(r, t.section, n) ? &r : nullptr, cursor, env);
            return true;
        }
    }
    if (word("efc")) {
        // Tested before readtagindex moves the cursor: -1 selects message 41 here, and a bare
        // "%efc" would otherwise get that text.
        bool none = noindex();
        int64_t n = readtagindex(cursor, env.selected);
        SNMICEX r;
        const SNMIC *record = nullptr;
        if (!none)
            record = n == -1 ? sysmsgunrecorded(41) : loadnamed(r, SECTION_EFFECTS, n) ? &r : nullptr;
        out = nametext(record, cursor, env);
        return true;
    }
    static const struct {
        const char *word;
        int section;
    } named[] = {{"btf", SECTION_BATTLEFIELDS}, {"map", SECTION_MAPS}};
    for (const auto &t : named) {
        if (word(t.word)) {
            int64_t n = readtagindex(cursor, env.selected);
            SNMICEX r;
            out = nametext(loadnamed(r, t.section, n) ? &r : nullptr, cursor, env);
            return true;
        }
    }
    if (word("tm")) {
        out = playtimetext();
        return true;
    }
    if (word("num")) {
        // Prints the index itself: "%num[evf:5].w" gives the value of flag 5 in full-width digits.
        bool there = !noindex();
        int64_t n = readtagindex(cursor, env.selected);
        out = recordnumber(cursor, there, n);
        return true;
    }
    return false;
}

} // namespace

void expandmessage(SSTR &out, const char *text, const SEXPANDENV &env)
{
    std::string s = text ? text : "";
    size_t at = 0;
    while (at < s.size()) {
        // The next "%" on a character boundary.
        while (at < s.size() && s[at] != '%')
            at += sjislead((unsigned char)s[at]) && at + 1 < s.size() && s[at + 1] ? 2 : 1;
        if (at >= s.size())
            break;
        const char *p = s.c_str() + at;
        if (p[1] == '%') {
            // With bit 0 set "%%" becomes a plain "%"; otherwise both stay for tagtextlayout,
            // which shows them as one. Either way at moves past them, so "%%it[1]" does not turn
            // into an item tag.
            if (env.flags & 1) {
                s.replace(at, 2, "%");
                at += 1;
            } else {
                at += 2;
            }
            continue;
        }
        const char *cursor = p + 1;
        SSTR replacement;
        // An unknown word keeps its "%" and the scan goes on behind it. Layout tags such as "%rs"
        // or "%o[5]" reach tagtextlayout this way.
        if (!expandtag(p, cursor, replacement, env)) {
            at += 1;
            continue;
        }
        // cursor points into s, so the offset is taken before replace, which may move the buffer.
        size_t end = size_t(cursor - s.c_str());
        std::string r = replacement.c_str();
        s.replace(at, end - at, r);
        // Skips the inserted text, so tags in it are not expanded by this loop: a string 0 that
        // contains "%str[0]" is inserted once and cannot repeat without end. With selected 12, "HP
        // %num[s]!" becomes "HP 12!" and at stands on the "!".
        at += r.size();
        // What lies before at is final: once it passes the bound the rest cannot be kept, and a
        // text of many tags would otherwise grow past memory before it is cut.
        if (at > SSTRMAXLENGTH) {
            // s holds at least at bytes here, so this can only shorten it. One byte beyond the
            // bound is kept, and boundtextlength settles the final length on both paths.
            s.resize(SSTRMAXLENGTH + 1);
            break;
        }
    }
    out = SSTR(s.c_str(), boundtextlength(s.c_str(), s.size()));
}

// Copies the selection and the caller's numbers as they are now, but keeps a pointer to the
// context, through which "%eva[n]" reads its arguments. The result must therefore not outlive the
// context, and later changes to selected do not reach it.
SEXPANDENV contextenv(SEVRUNNER &context, int flags)
{
    SEXPANDENV env;
    env.flags = flags;
    env.field = context.field;
    env.battle = context.battle;
    env.context = &context;
    env.selected = context.selected;
    env.member = context.caller.member;
    env.actor = context.caller.actor;
    env.battler = context.caller.battler;
    return env;
}
