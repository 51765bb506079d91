/*
 * Steps through compiled event code without running it, to prove that the operand sizes add up.
 * walkevent() puts a SEVWALK cursor over the buffer and event() reads a command id, finds its
 * layout in rules() and lets that rule move the cursor past the operands. Expressions go through
 * exprblock() to node(), which can lead back into event() for event code held inside an
 * expression. The helpers share the cursor's ok flag, which stays false once cleared. Some layouts
 * depend on record counts in gamedb, so a walk needs the same game data as the compile that wrote
 * the code.
 */
#pragma once
// A walker over compiled event code for the tests and the fuzz target: it steps through each
// instruction by the operand layouts the compiler writes and says whether it lands exactly on the
// end of the buffer. Command families add their layouts to the table in evwalkrules().
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/base/sbuffer.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/namedrecords.h"
#include "core/data/skillrecords.h"

// A read position over bytes it does not own, so the buffer must stay alive and unchanged during
// the walk. The steps below test need() before moving, which keeps pos at or below len; need()
// itself relies on that.
struct SEVWALK {
    const uint8_t *data;
    uint32_t len;
    uint32_t pos = 0;
    bool ok = true;
    std::string why; // what went wrong first
    std::vector<uint16_t> *ids = nullptr; // when set, the command ids of the walk in order

    SEVWALK(const uint8_t *d, uint32_t n) : data(d), len(n) {}
    explicit SEVWALK(const SBUFFER &b) : data(b.data()), len(b.len()) {}

    // Keeps only the first reason, since later failures are mostly consequences of it. The result
    // is false in every case, so callers can return the call directly.
    bool fail(const std::string &text)
    {
        if (ok)
            why = text + " at " + std::to_string(pos);
        ok = false;
        return false;
    }
    // Compares with the bytes left instead of computing pos + n, which could wrap for a large
    // length read from the data. After a failure it is false even for n = 0, so skip(0) doubles as
    // a test of ok.
    bool need(uint32_t n) { return ok && (n <= len - pos ? true : fail("short")); }
    // Reads n bytes, low byte first: 03 00 gives 3. n may be 8 at most, the width of the result.
    // On failure it returns 0 and leaves pos alone; as 0 is also a valid value, callers must rely
    // on ok or on a later skip() to notice.
    uint64_t take(uint32_t n)
    {
        if (!need(n))
            return 0;
        uint64_t v = 0;
        for (uint32_t i = 0; i < n; i++)
            v |= uint64_t(data[pos + i]) << (8 * i);
        pos += n;
        return v;
    }
    bool skip(uint32_t n) { return need(n) && ((pos += n), true); }
};

namespace evwalk {

// Declared ahead because the walk is recursive: exprblock() needs node(), node() needs event(),
// and event() reaches exprblock() through the rules. The default depth is given here and so must
// not be repeated at the definitions.
bool node(SEVWALK &w, int depth = 0);
bool event(SEVWALK &w, int depth = 0);

// A block whose content must be walked by inner exactly to its end; an empty block passes.
template <typename F> inline bool block(SEVWALK &w, F inner)
{
    // A failed length read yields 0, so need() has to come before the test for an empty block; it
    // returns false on the cleared flag, and the failure is not taken for an empty block.
    uint32_t n = uint32_t(w.take(4));
    if (!w.need(n))
        return false;
    if (n == 0)
        return w.ok;
    // The inner walk gets a cursor limited to the block, so a wrong layout inside cannot run on
    // into the bytes behind it. Its positions count from the start of the block, and its ids
    // pointer stays null, so commands nested in a block are not collected.
    SEVWALK sub(w.data + w.pos, n);
    inner(sub);
    // Only the sub-cursor's flag counts; what inner returns is dropped. The text ends up with two
    // positions, as in "short at 2 at 10": the first within the block, the second in the enclosing
    // cursor.
    if (!sub.ok)
        return w.fail("inside block: " + sub.why);
    if (sub.pos != n)
        return w.fail("block not used up");
    w.pos += n;
    return true;
}

inline bool exprblock(SEVWALK &w, int depth = 0)
{
    // The depth is handed on by capture because the sub-cursor starts afresh; without it the limit
    // in node() would not count nesting across blocks.
    return block(w, [depth](SEVWALK &s) { node(s, depth + 1); });
}

inline bool flagref(SEVWALK &w, int depth = 0)
{
    // The kind byte decides the size of the rest. The flag *inmap:lamp in an expression is node
    // kind 25, then kind 2 and a 16-bit index: five bytes in all.
    uint8_t kind = uint8_t(w.take(1));
    switch (kind) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 15:
        return w.skip(2);
    case 6: case 7: case 8: case 9: case 10: case 12: case 13: case 14: case 17:
        return w.ok;
    case 11:
        // A reference inside a reference: the inner one is walked in full, then one byte belonging
        // to the outer one follows.
        return flagref(w, depth + 1) && w.skip(1);
    case 16:
        return w.skip(1);
    case 18:
        return exprblock(w, depth);
    default:
        return w.fail("flag kind " + std::to_string(kind));
    }
}

inline bool charflag(SEVWALK &w, int depth = 0)
{
    // Target -10 is the one value followed by an expression block, which stands before the closing
    // 16-bit field and not after it.
    int16_t target = int16_t(w.take(2));
    if (target == -10 && !exprblock(w, depth))
        return false;
    return w.skip(2);
}

inline bool memselect(SEVWALK &w, int depth = 0)
{
    uint8_t mode = uint8_t(w.take(1));
    if (mode == 1 || mode == 2)
        return w.skip(2);
    if (mode == 3)
        return exprblock(w, depth);
    if (mode <= 11 || mode == 0xFF)
        return w.ok;
    return w.fail("member mode");
}

inline bool musicsetting(SEVWALK &w, int depth = 0)
{
    return w.skip(8) && exprblock(w, depth) && exprblock(w, depth);
}

inline bool evref(SEVWALK &w)
{
    // The result can be ignored: if this fails, take() gives 0 and the last skip() still returns
    // false.
    w.skip(4);
    uint32_t n = uint32_t(w.take(2));
    return w.skip(n * 8);
}

inline bool eventcall(SEVWALK &w, int depth = 0)
{
    w.skip(4);
    uint32_t n = uint32_t(w.take(2));
    // The argument count stands outside the block and the block has its own byte length. For a
    // block with content both must agree: too few arguments leave it not used up, too many run
    // short.
    return block(w, [n, depth](SEVWALK &s) {
        for (uint32_t i = 0; i < n && s.ok; i++)
            exprblock(s, depth);
    });
}

inline bool node(SEVWALK &w, int depth)
{
    // Each nested operand costs a level of C++ recursion, so the limit turns endlessly nested
    // input into a reported failure instead of a stack overflow.
    if (depth > 1000)
        return w.fail("too deep");
    uint16_t kind = uint16_t(w.take(2));
    if (!w.ok)
        return false;
    switch (kind) {
    // Two bytes of kind and eight of value make ten. So the command if(1) takes 2 for its id, 4
    // for the block length, 10 for the literal and 4 for the jump: 20 bytes.
    case 0: return w.skip(8);
    case 1: case 2: case 3: return node(w, depth + 1);
    // Operators come before their operands, which follow directly without a length; each is found
    // only by walking the one before it. Kind 23 differs in wrapping both operands in blocks.
    case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14:
    case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22:
        return node(w, depth + 1) && node(w, depth + 1);
    case 23: return exprblock(w, depth) && exprblock(w, depth);
    case 24: return node(w, depth + 1) && node(w, depth + 1) && node(w, depth + 1);
    case 25: return flagref(w, depth);
    case 26: return w.skip(2) && node(w, depth + 1);
    case 27: return w.skip(3);
    case 28: return charflag(w, depth) && w.skip(1);
    case 29: {
        if (!memselect(w, depth))
            return false;
        w.skip(1);
        uint8_t mode = uint8_t(w.take(1));
        return (mode == 1 || mode == 2) ? w.skip(2) : w.ok;
    }
    case 30: return w.skip(4);
    case 31: return w.skip(4);
    case 32: return w.skip(2);
    case 33: return w.skip(1);
    case 34: case 35: return w.ok;
    case 36: return evref(w);
    // Event code embedded in an expression. The depth goes on counting, so alternating between
    // expressions and events does not escape the limit.
    case 37: return block(w, [depth](SEVWALK &s) { event(s, depth + 1); });
    default: return w.fail("node kind " + std::to_string(kind));
    }
}

} // namespace evwalk

#include "evwalkfield.h"
#include "evwalkshow.h"

namespace evwalk {

// A record written by its own class, consumed by that class's read over the rest of the code.
template <typename T> inline bool record(SEVWALK &w)
{
    if (!w.ok)
        return false;
    // The reader works on a copy that starts at the current position, so its cursor begins at 0
    // and ends as the record's size. Passing that to skip() moves the real position and fails if
    // the reader went past the end.
    SBUFFER rest;
    rest.addbytes(w.data + w.pos, w.len - w.pos);
    uint32_t cursor = 0;
    T r;
    r.read(rest, cursor);
    return w.skip(cursor);
}

// A table of 16-bit key and value pairs: count, then 4 bytes per pair.
inline bool keytable(SEVWALK &w)
{
    // A count of 3 means 2 + 12 bytes.
    return w.skip(uint32_t(w.take(2)) * 4);
}

inline bool battlerselect(SEVWALK &w)
{
    // Total size by kind: 12 bytes for -1, which has both parts, 1 for -2, which has neither, and
    // 2 for the others.
    int8_t kind = int8_t(w.take(1));
    if (kind == -1)
        w.skip(10);
    if (kind != -2)
        w.skip(1);
    return w.ok;
}

inline bool battlersub(SEVWALK &w, int depth)
{
    uint8_t code = uint8_t(w.take(1));
    switch (code) {
    case 0: case 0xFF:
        return w.ok;
    case 1:
        return nameop(w, depth);
    case 8:
        return picset(w);
    case 19:
        return animop(w, depth);
    case 2: case 3: case 4: case 5: case 6: {
        // Code 6 stores no key. Setting -1 here reads nothing and sends it to the key table below,
        // like a negative key in codes 3 to 5.
        int16_t key = code == 6 ? -1 : int16_t(w.take(2));
        uint8_t scope = uint8_t(w.take(1));
        if (scope == 3 || scope == 4)
            return w.ok;
        if (uint8_t(w.take(1)) >= 0x80)
            return w.ok;
        // Code 3 with key 4, scope 0 and operator 0 takes 1 + 2 + 1 + 1 + 2 = 7 bytes. With key -1
        // the last two are a pair count instead, and the pairs follow.
        if (code == 2)
            return key < 0 || exprblock(w, depth);
        return code != 6 && key >= 0 ? w.skip(2) : keytable(w);
    }
    case 7: {
        uint8_t mode = uint8_t(w.take(1));
        if (mode == 0)
            return w.skip(44);
        return mode <= 3 || mode == 0xFF ? w.skip(2) : w.ok;
    }
    case 9:
        return uint8_t(w.take(1)) < 0x80 ? w.skip(2) : w.ok;
    case 10:
        return w.skip(1) && record<SPCOND>(w);
    case 11:
        return w.skip(1) && record<SKOUKA0>(w);
    case 12: {
        // The point; the condition table stands one past the last point value.
        int16_t point = int16_t(w.take(2));
        // With a count of 5, points 0 to 4 lead to an expression, while 5 is followed by a key. A
        // different database at walk time would therefore shift everything after it.
        bool cond = point == gamedb.cdps.count();
        int16_t key = cond ? int16_t(w.take(2)) : -1;
        if (uint8_t(w.take(1)) >= 0x80)
            return w.ok;
        if (!cond)
            return exprblock(w, depth);
        return key >= 0 ? w.skip(2) : keytable(w);
    }
    case 13: {
        uint8_t source = uint8_t(w.take(1));
        uint8_t op = uint8_t(w.take(1));
        // The operator is tested before the source: from 0x80 up nothing follows, whichever source
        // was given.
        if (op >= 0x80)
            return w.ok;
        if (source)
            return w.skip(2);
        return w.skip(4) && (op >= 20 ? w.skip(2) : w.ok);
    }
    case 14:
        return uint8_t(w.take(1)) < 0x80 ? exprblock(w, depth) : w.ok;
    case 15:
        return w.skip(1) && record<SDROPLIST>(w);
    case 16: {
        uint8_t op = uint8_t(w.take(1));
        if (op >= 0x80)
            return w.ok;
        return w.skip(op >= 20 ? 2 : 1);
    }
    case 17:
        return w.skip(8);
    case 18:
        return w.skip(4) && battlerselect(w);
    case 20:
        return uint8_t(w.take(1)) < 0x80 ? w.skip(1) : w.ok;
    case 21:
        return w.skip(1);
    case 22:
        return uint8_t(w.take(1)) < 0x80 ? w.skip(4) : w.ok;
    case 23:
        return uint8_t(w.take(1)) < 0x80 ? w.skip(2) : w.ok;
    case 24:
        return keytable(w);
    case 25:
        return w.skip(3);
    default:
        return w.fail("battler sub-command " + std::to_string(code));
    }
}

inline bool membercmd(SEVWALK &w, int depth)
{
    if (!memselect(w, depth))
        return false;
    uint8_t code = uint8_t(w.take(1));
    switch (code) {
    case 0: {
        uint8_t op = uint8_t(w.take(1));
        uint8_t form = uint8_t(w.take(1));
        if (form == 0)
            exprblock(w, depth);
        else
            w.skip(2);
        // Operators 20 to 127 carry an extra 16-bit value after the operand, in both forms.
        return op >= 20 && op < 0x80 ? w.skip(2) : w.ok;
    }
    case 1: case 2: {
        int16_t slot = int16_t(w.take(2));
        uint8_t mode = uint8_t(w.take(1));
        int32_t types = code == 1 ? gamedb.jobtypes.count() : gamedb.eqtypes.count();
        // Slots -2 and -3 stand for one entry per type, a slot from 0 up for a single entry, and
        // other negative slots for none. With three job types, code 1, slot -2 and mode 5 give 3 *
        // 4 = 12 bytes; mode 0 gives 6. Modes 2 to 4 hold one value whatever the slot.
        int32_t rounds = slot >= 0 ? 1 : (slot == -2 || slot == -3) ? types : 0;
        switch (mode) {
        case 0: case 1: return w.skip(uint32_t(rounds) * 2);
        case 5: return w.skip(uint32_t(rounds) * 4);
        case 2: case 3: case 4: return w.skip(2);
        case 9: return w.skip(1) && w.skip(uint32_t(w.take(2)) * 2);
        default: return w.ok;
        }
    }
    case 3: case 4: case 5:
        return w.skip(1) && exprblock(w, depth);
    case 6: case 7:
        return w.skip(4) && exprblock(w, depth);
    case 8:
        return w.skip(2);
    case 9:
        return w.skip(1);
    case 10:
        return memselect(w, depth);
    case 11:
        return w.ok;
    case 12:
        return battlersub(w, depth);
    default:
        return w.fail("member sub-command " + std::to_string(code));
    }
}

using WALKRULE = bool (*)(SEVWALK &w, int depth);

// Operand layouts by command id. A command family adds its ids here.
inline std::map<uint16_t, WALKRULE> &rules()
{
    // Built on the first call and shared from then on; the reference lets callers add entries. A
    // new id needs a rule that consumes exactly its operands, because a wrong size makes the next
    // operand bytes be read as an id.
    static std::map<uint16_t, WALKRULE> table = {
        {0, [](SEVWALK &w, int) { return w.ok; }},
        {1, [](SEVWALK &w, int) { return w.ok; }},
        {2, [](SEVWALK &w, int) { return w.skip(4); }},
        {3, [](SEVWALK &w, int d) { return exprblock(w, d) && w.skip(4); }},
        {4, [](SEVWALK &w, int d) { return exprblock(w, d) && w.skip(4); }},
        {5, [](SEVWALK &w, int) { return w.ok; }},
        {6, [](SEVWALK &w, int) { return w.ok; }},
        {7, [](SEVWALK &w, int) { return w.ok; }},
        {8, [](SEVWALK &w, int) { return w.skip(1); }},
        // Messages and choices.
        {20, [](SEVWALK &w, int) { return textcmd(w); }},
        {21, selectcmd},
        {22, selectcmd},
        {23, [](SEVWALK &w, int) { return text(w) && w.skip(41); }},
        // Screen pictures and event flow.
        {9, [](SEVWALK &w, int) { return w.ok; }},
        {10, [](SEVWALK &w, int d) { return eventcall(w, d) && charflag(w, d); }},
        {11, [](SEVWALK &w, int d) { return eventcall(w, d) && charflag(w, d); }},
        {24, [](SEVWALK &w, int) { return imagecmd(w); }},
        // Flags, variables and timers.
        {12, [](SEVWALK &w, int d) { return flagref(w, d) && (uint8_t(w.take(1)) < 0x80 ? exprblock(w, d) : w.ok); }},
        {13, [](SEVWALK &w, int) { return w.skip(2) && textvarop(w); }},
        {14, evcombicmd},
        {15, [](SEVWALK &w, int) { return w.skip(1) && counted(w, 2); }},
        {26, [](SEVWALK &w, int d) { return exprblock(w, d) && exprblock(w, d); }},
        {27, [](SEVWALK &w, int) { return timercmd(w); }},
        // Settings, map data, sound and music.
        {41, [](SEVWALK &w, int) {
             uint8_t mode = uint8_t(w.take(1));
             return w.skip(mode == 0 ? 7 : mode == 1 ? 5 : 0);
         }},
        {55, [](SEVWALK &w, int) { return w.ok; }},
        {56, [](SEVWALK &w, int) { return w.ok; }},
        {57, [](SEVWALK &w, int) { return w.skip(1); }},
        {58, [](SEVWALK &w, int) { return text(w) && w.skip(16); }},
        {59, [](SEVWALK &w, int) { return uint8_t(w.take(1)) != 0xFF ? w.skip(4) : w.ok; }},
        {70, [](SEVWALK &w, int) { return w.skip(2); }},
        {71, [](SEVWALK &w, int d) { return w.skip(2) && musicsetting(w, d); }},
        // Screen effects, view and window styles.
        {72, [](SEVWALK &w, int) { return w.skip(7); }},
        {73, [](SEVWALK &w, int) {
             // Read as signed, so negative modes fall under the last case and take 8 bytes, as do
             // modes from 2 up.
             int8_t mode = int8_t(w.take(1));
             return w.skip(mode == 0 ? 0 : mode == 1 ? 10 : 8);
         }},
        {74, [](SEVWALK &w, int) {
             int8_t mode = int8_t(w.take(1));
             return w.skip(mode >= 1 && mode <= 5 ? 16 : 0);
         }},
        {75, [](SEVWALK &w, int) { return w.skip(1) && (w.take(1) == 0 ? w.skip(16) : w.ok); }},
        {80, [](SEVWALK &w, int) { return w.take(1) != 0 ? w.skip(4) : w.ok; }},
        {81, [](SEVWALK &w, int) { return w.skip(2); }},
        {82, [](SEVWALK &w, int) { return w.skip(6); }},
        {83, [](SEVWALK &w, int) {
             // Four entries, each a byte followed by 4 more only when that byte is 0, so the whole
             // takes from 4 to 20 bytes.
             for (int i = 0; i < 4 && w.ok; i++)
                 if (w.take(1) == 0)
                     w.skip(4);
             return w.ok;
         }},
        {84, [](SEVWALK &w, int) { return w.skip(8); }},
        {85, [](SEVWALK &w, int) { return w.skip(2); }},
        {86, [](SEVWALK &w, int) { return w.skip(7); }},
        {87, [](SEVWALK &w, int) { return w.skip(6); }},
        {88, feffectcmd},
        {89, [](SEVWALK &w, int) { return w.ok; }},
        {90, [](SEVWALK &w, int) { return w.ok; }},
        {91, [](SEVWALK &w, int) { return w.skip(3); }},
        {92, [](SEVWALK &w, int) { return w.skip(37); }},
        {93, [](SEVWALK &w, int) { return w.skip(4); }},
        {25, battle}, {31, fcchar}, {32, fc}, {33, fcchar}, {34, fcchar}, {35, fcchar}, {40, mapref}, {42, mc},
        {43, item}, {44, zukan}, {45, [](SEVWALK &w, int) { return w.skip(4); }}, {46, party},
        {47, [](SEVWALK &w, int) { return w.skip(3); }}, {48, getdlg}, {49, memslc}, {50, memslcbox},
        // Member commands.
        {51, [](SEVWALK &w, int d) { return membercmd(w, d); }},
        {52, [](SEVWALK &w, int) {
             int16_t kind = int16_t(w.take(2));
             int16_t index = int16_t(w.take(2));
             return kind >= 0 && index >= 0 ? w.skip(3) : w.ok;
         }},
        {53, [](SEVWALK &w, int) { return w.ok; }},
        {54, [](SEVWALK &w, int) { return uint8_t(w.take(1)) ? w.ok : w.skip(6); }},
        // Battle-scene commands.
        {100, [](SEVWALK &w, int) { return battlerselect(w); }},
        {101, [](SEVWALK &w, int) { return w.skip(2); }},
        {102, [](SEVWALK &w, int d) { return battlerselect(w) && battlersub(w, d); }},
        {103, [](SEVWALK &w, int) {
             w.skip(3);
             int16_t n = int16_t(w.take(2));
             // The counted selectors are followed by one more that the count does not include. A
             // count of zero or less leaves just that one.
             for (int16_t i = 0; i < n && w.ok; i++)
                 battlerselect(w);
             return battlerselect(w) && w.skip(3);
         }},
        {104, [](SEVWALK &w, int) { return w.skip(uint32_t(w.take(2)) * 2); }},
        {105, [](SEVWALK &w, int) { return w.skip(uint32_t(w.take(2)) * 2); }},
        {106, [](SEVWALK &w, int) { return w.skip(1) && w.skip(uint32_t(w.take(2)) * 2); }},
        {107, [](SEVWALK &w, int) { return w.skip(2); }},
        {108, [](SEVWALK &w, int) { return record<SNMIC>(w); }},
        {109, [](SEVWALK &w, int) { return w.ok; }},
        {110, [](SEVWALK &w, int) {
             // Text up to a zero byte, then the zero itself and one further byte: "ab" takes 4.
             // need() stops the scan at the end of the data when no zero is found.
             while (w.need(1) && w.data[w.pos] != 0)
                 w.pos++;
             return w.skip(1) && w.skip(1);
         }},
        {111, [](SEVWALK &w, int) { return w.ok; }},
        {112, [](SEVWALK &w, int d) { return exprblock(w, d) && w.skip(2); }},
    };
    return table;
}

inline bool event(SEVWALK &w, int depth)
{
    while (w.ok && w.pos < w.len) {
        // Kept because pos is already past the id when the lookup fails; the message should name
        // where the command starts.
        uint32_t at = w.pos;
        uint16_t id = uint16_t(w.take(2));
        // Recorded before the lookup, so an unknown id is the last entry in the list.
        if (w.ids)
            w.ids->push_back(id);
        auto it = rules().find(id);
        if (it == rules().end())
            return w.fail("unknown id " + std::to_string(id) + " at " + std::to_string(at));
        // The rule's result is dropped, since a failure has already cleared ok, which ends the
        // loop. Id 0 does not stop the walk; the code goes on to the end of the buffer.
        it->second(w, depth);
    }
    return w.ok && w.pos == w.len;
}

// True when the whole buffer walks as event code; why (when given) says where it failed.
inline bool walkevent(const SBUFFER &code, std::string *why = nullptr)
{
    SEVWALK w(code);
    bool ok = event(w, 0);
    if (why)
        *why = w.why;
    return ok;
}

// The same, collecting the command ids met on the way.
inline bool walkevent(const SBUFFER &code, std::vector<uint16_t> &ids, std::string *why = nullptr)
{
    SEVWALK w(code);
    // Ids are appended without clearing the vector first. Only commands at the top level are
    // added, not those embedded in expressions.
    w.ids = &ids;
    bool ok = event(w, 0);
    if (why)
        *why = w.why;
    return ok;
}

// True when the buffer holds exactly one expression (an empty buffer passes).
inline bool walkexpr(const SBUFFER &code, std::string *why = nullptr)
{
    SEVWALK w(code);
    // node() stops after one complete expression, so the position must be compared as well to
    // refuse trailing bytes.
    bool ok = code.len() == 0 || (node(w, 0) && w.pos == w.len);
    if (why)
        *why = w.why;
    return ok;
}

// True when the whole buffer walks as movement-pattern code.
inline bool walkmvpat(const SBUFFER &code, std::string *why = nullptr)
{
    SEVWALK w(code);
    // Movement ids are a numbering of their own, apart from rules(): here 20 takes 3 bytes of
    // operands. No layout nests, so no depth is passed.
    while (w.ok && w.pos < w.len) {
        uint16_t id = uint16_t(w.take(2));
        switch (id) {
        case 18: case 19: case 22: case 23: case 24: case 25: case 27: case 31: case 40:
            w.skip(2);
            break;
        case 20:
            w.skip(3);
            break;
        case 21: case 28: case 29: case 30: case 34:
            w.skip(1);
            break;
        case 32:
            evref(w);
            break;
        case 33: case 36:
            w.skip(id == 33 ? 2 : 4);
            break;
        case 35:
            w.skip(uint32_t(w.take(2)) * 2);
            break;
        default:
            // Ids up to 40 without a case above, such as 0 to 17 and 26, have no operands and
            // pass; only higher ones are unknown. A new id with operands needs its own case, or
            // its operands would be read as the next id.
            if (id > 40)
                w.fail("unknown movement id " + std::to_string(id));
            break;
        }
    }
    if (why)
        *why = w.why;
    return w.ok && w.pos == w.len;
}

} // namespace evwalk
