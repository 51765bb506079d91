/*
 * Steps over the operands of encoded event commands without building anything from them. The
 * functions share one walker w, move its position, and return whether the bytes fitted. Typically
 * a mode byte or a signed 16-bit value is taken first and chooses what follows, and the switches
 * fail on a mode they do not list. Operands have to be taken in stored order, which the
 * left-to-right && chains keep. The depth d is not used here, only handed on to nested blocks,
 * dialogs and character references.
 */
#pragma once
// Operand layouts of the field-character, map, battle, item, party and member-dialog commands
// for the decode walker (included by evwalk.h before its table of rules).

namespace evwalk {

// A NUL-terminated text.
inline bool text(SEVWALK &w)
{
    // A failed walk keeps its position. The scan below ends at w.len, so a text that lacks its NUL
    // fails instead of being read past the data.
    if (!w.ok)
        return false;
    for (uint32_t i = w.pos; i < w.len; i++)
        if (!w.data[i]) {
            // The position moves behind the NUL: for "ab" starting at 4 the NUL is at 6 and pos
            // becomes 7.
            w.pos = i + 1;
            return true;
        }
    return w.fail("open text");
}

// 16-bit count and n items of size bytes.
inline bool counted(SEVWALK &w, uint32_t size)
{
    // A 16-bit count keeps the product well inside 32 bits: the 10-byte items of party give at
    // most 655350.
    uint32_t n = uint32_t(w.take(2));
    return w.skip(n * size);
}

inline bool idlist(SEVWALK &w) { return counted(w, 2); }
inline bool pairs(SEVWALK &w) { return counted(w, 4); }

inline bool mapref(SEVWALK &w, int d)
{
    // Read as signed, 0xFFFC is -4 and brings an expression block, 0xFFFB is -5 and brings a block
    // plus 2 bytes. Other values stand alone.
    int16_t v = int16_t(w.take(2));
    if (v == -4)
        return exprblock(w, d);
    if (v == -5)
        return exprblock(w, d) && w.skip(2);
    return w.ok;
}

inline bool textvarop(SEVWALK &w)
{
    uint8_t op = uint8_t(w.take(1));
    // This test has to come before the range check, which also matches 0xFE and would leave its
    // texts, id list and 4 bytes unread.
    if (op == 0xFE)
        return text(w) && text(w) && idlist(w) && w.skip(4);
    if (op >= 0x80)
        return w.ok;
    int16_t v = int16_t(w.take(2));
    return v == -14 ? text(w) : w.ok;
}

inline bool nameop(SEVWALK &w, int d)
{
    switch (uint8_t(w.take(1))) {
    case 0: case 3: return textvarop(w);
    case 1: return w.skip(2) && textvarop(w);
    case 2: return uint8_t(w.take(1)) < 0x80 ? exprblock(w, d) : w.ok;
    default: return w.fail("name op");
    }
}

inline bool selectdialog(SEVWALK &w, int d)
{
    // Both blocks hold an event call and get the same d, which the lambda copies.
    auto call = [d](SEVWALK &s) { eventcall(s, d); };
    return text(w) && w.skip(16 + 8 + 2 + 1) && block(w, call) && block(w, call) && exprblock(w, d);
}

inline bool regionop(SEVWALK &w, int d)
{
    (void)d;
    switch (uint8_t(w.take(1))) {
    case 0: return w.skip(1) && idlist(w);
    case 1: return evref(w);
    case 2: return w.skip(1);
    case 3: return w.skip(3);
    default: return w.fail("region op");
    }
}

inline bool animop(SEVWALK &w, int d)
{
    switch (uint8_t(w.take(1))) {
    case 0: return exprblock(w, d) && w.skip(2);
    case 1: case 2: case 3: case 5: return w.ok;
    case 4: return exprblock(w, d) && w.skip(1);
    case 6: return w.skip(2);
    default: return w.fail("animation op");
    }
}

inline bool picset(SEVWALK &w)
{
    w.skip(3);
    // The action is needed three times: for the extra byte here, for the mode layouts of -1, and
    // for the last value of the picture.
    int16_t action = int16_t(w.take(2));
    if (action >= 0)
        w.skip(1);
    if (uint8_t(w.take(1)) >= 0x80)
        return w.ok;
    // Each mode returns, so the picture value below is read only for actions other than -1.
    if (action == -1) {
        uint8_t mode = uint8_t(w.take(1));
        switch (mode) {
        case 0xFF: return pairs(w);
        case 0xFB: return w.ok;
        case 0xFA: return w.skip(3);
        case 0xF9: case 0xF8: return w.skip(1);
        default: return w.fail("picture mode");
        }
    }
    int16_t picture = int16_t(w.take(2));
    // The tails add up. Picture -6 takes 2 bytes and then 1, -7 and -8 take 1, and -5 takes
    // neither.
    if (picture == -6)
        w.skip(2);
    if (picture <= -6 && picture >= -8)
        w.skip(1);
    // The 16-bit read sits last in the condition because it moves the position: it may happen only
    // for pictures -5 to -8 with an action other than -2.
    if (picture <= -5 && picture >= -8 && action != -2 && int16_t(w.take(2)) >= 0)
        w.skip(1);
    return w.ok;
}

inline bool position(SEVWALK &w, int d)
{
    uint8_t mode = uint8_t(w.take(1));
    w.skip(3);
    // Mode 6 replaces nothing: its expression block and 2 bytes come after the 3 bytes skipped for
    // every mode.
    return mode == 6 ? exprblock(w, d) && w.skip(2) : w.ok;
}

inline bool fcsub(SEVWALK &w, int d)
{
    uint8_t sub = uint8_t(w.take(1));
    // Stops here so that a sub-command that could not be read is not matched to a layout.
    if (!w.ok)
        return false;
    switch (sub) {
    case 0: case 29: case 30: case 0xFF: return w.ok;
    case 1: return w.skip(2);
    case 2: case 3: case 6: case 7: case 8: case 9: case 10: case 11: case 12: return w.skip(1) && exprblock(w, d);
    case 4: {
        // Same tail as position, but the mode is the second byte here, with one byte before it and
        // one behind.
        w.skip(1);
        uint8_t mode = uint8_t(w.take(1));
        w.skip(1);
        return mode == 6 ? exprblock(w, d) && w.skip(2) : w.ok;
    }
    case 5: return w.skip(1) && mapref(w, d);
    case 13: return w.skip(3);
    case 14: return w.skip(1) && idlist(w);
    case 15: {
        w.skip(1);
        uint8_t kind = uint8_t(w.take(1));
        // Kind 1 has 4 bytes, kind 4 has none, and the others have 2.
        return w.skip(kind == 1 ? 4 : kind == 4 ? 0 : 2);
    }
    case 16: return picset(w);
    case 17: return w.skip(1);
    case 18: return w.skip(8);
    case 19: return w.skip(3) && (uint8_t(w.take(1)) == 0 ? w.skip(4) : charflag(w, d));
    case 20: return position(w, d) && position(w, d) && w.skip(1);
    case 21: return position(w, d) && position(w, d);
    case 22: return w.skip(7);
    case 23: return charflag(w, d);
    case 24: case 25: return w.skip(1) && charflag(w, d);
    case 26: return regionop(w, d);
    case 27: return w.skip(3);
    case 28: return w.skip(1) && musicsetting(w, d);
    case 31: return animop(w, d);
    default: return w.fail("fc sub-command " + std::to_string(sub));
    }
}

inline bool mcsub(SEVWALK &w, int d)
{
    uint8_t sub = uint8_t(w.take(1));
    if (!w.ok)
        return false;
    switch (sub) {
    case 0: case 5: case 6: return idlist(w);
    case 1: case 2: case 3: case 7: return w.skip(3);
    case 4: case 9: return w.skip(1) && idlist(w);
    case 8: return w.skip(1) && pairs(w);
    case 10: case 13: case 0xFF: return w.ok;
    case 11: return selectdialog(w, d);
    case 12: return regionop(w, d);
    default: return w.fail("mc sub-command " + std::to_string(sub));
    }
}

inline bool battle(SEVWALK &w, int d)
{
    if (!w.need(2))
        return false;
    // Peeks at the group without moving, which is why need(2) comes first. The 60 bytes skipped
    // next include these two.
    int16_t group = int16_t(w.data[w.pos] | (w.data[w.pos + 1] << 8));
    w.skip(60);
    idlist(w) && idlist(w) && idlist(w) && counted(w, 4) && w.skip(1);
    // The pair list exists only for group -9 and lies between the counted lists and the expression
    // blocks, so the group must be known by now.
    if (group == -9)
        pairs(w);
    return exprblock(w, d) && exprblock(w, d) && exprblock(w, d) && musicsetting(w, d) && musicsetting(w, d) &&
           musicsetting(w, d) && exprblock(w, d);
}

inline bool item(SEVWALK &w, int)
{
    // An unknown mode ends the event right behind the id.
    if (w.pos == w.len)
        return true;
    switch (uint8_t(w.take(1))) {
    case 0: case 1: case 2: return w.skip(5);
    case 3: return w.skip(3);
    case 4: return w.skip(7);
    case 8: case 9: case 10: return w.skip(2);
    case 5: case 6: case 7: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19:
        return w.ok;
    default: return w.fail("item mode");
    }
}

inline bool zukan(SEVWALK &w, int d)
{
    w.skip(2);
    int16_t entry = int16_t(w.take(2));
    // The special entries -4, -6 and -7 have layouts of their own; any other entry is followed by
    // 2 bytes.
    if (entry == -4)
        return selectdialog(w, d);
    if (entry == -6)
        return w.ok;
    if (entry == -7)
        return w.skip(1) && idlist(w);
    return w.skip(2);
}

inline bool party(SEVWALK &w, int d)
{
    w.skip(2);
    uint8_t mode = uint8_t(w.take(1));
    if (!w.ok)
        return false;
    switch (mode) {
    case 0: case 2: case 8: case 9: case 18: case 0xFF: return w.skip(2);
    case 1: return w.skip(3);
    case 3: return w.skip(5);
    case 4: return idlist(w) && w.skip(1);
    // The first byte decides the length: 0x05 is followed by 2 more bytes, 0x80 and above by none.
    case 5: case 6: case 7: return uint8_t(w.take(1)) < 0x80 ? w.skip(2) : w.ok;
    case 10: case 12: case 15: case 19: return w.ok;
    case 11: return counted(w, 10);
    case 13: return nameop(w, d);
    case 14: return uint8_t(w.take(1)) < 0x80 ? exprblock(w, d) : w.ok;
    case 16: case 17: return w.skip(1);
    default: return w.fail("party mode");
    }
}

inline bool getdlg(SEVWALK &w, int d)
{
    if (!(text(w) && memselect(w, d) && exprblock(w, d) && w.skip(2) && exprblock(w, d)))
        return false;
    uint32_t n = uint32_t(w.take(2));
    // The last expression block is present only with a nonempty list: n = 3 means 12 bytes and a
    // block, n = 0 means neither.
    return w.skip(n * 4) && (n == 0 || exprblock(w, d));
}

inline bool memslcbox(SEVWALK &w, int)
{
    w.skip(1);
    uint16_t kind = uint16_t(w.take(2));
    // Kind is unsigned, so 0xFFFF lies above the range and gets no extra 2 bytes.
    if (kind >= 1 && kind <= 3)
        w.skip(2);
    return text(w) && w.skip(5);
}

inline bool fcchar(SEVWALK &w, int d) { return charflag(w, d); }
inline bool fc(SEVWALK &w, int d) { return charflag(w, d) && fcsub(w, d); }
inline bool mc(SEVWALK &w, int d) { return w.skip(2) && mcsub(w, d); }
inline bool memslc(SEVWALK &w, int d) { return memselect(w, d); }

} // namespace evwalk
