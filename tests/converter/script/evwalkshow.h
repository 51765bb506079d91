/*
 * Walks further command layouts by the same scheme: take a selector, then skip or walk the
 * operands it calls for. It builds on text, counted and textvarop, so the header that defines them
 * has to come first. Choice cells are made of named records, and nested expressions and event
 * calls get the depth d unchanged.
 */
#pragma once
// Operand layouts of the message, choice, picture, flow, variable, setting and screen commands
// for the decode walker (included by evwalk.h before its table of rules).

namespace evwalk {

// A named record: names, icon, text, value code as a block.
inline bool named(SEVWALK &w)
{
    // The count is signed, so a negative one means no names, and the loop ends at the first text
    // that fails.
    int16_t n = int16_t(w.take(2));
    for (int16_t i = 0; i < n && w.ok; i++)
        text(w);
    return w.skip(2) && text(w) && w.skip(uint32_t(w.take(4)));
}

// A choice cell: its named record, 16 value bytes, the second record, the event reference.
inline bool cell(SEVWALK &w)
{
    return named(w) && w.skip(16) && named(w) && evref(w);
}

inline bool textcmd(SEVWALK &w)
{
    w.skip(18);
    int8_t face = int8_t(w.take(1));
    // The two tests overlap at 1: face 0 takes 2 bytes, 1 takes 4, 2 to 7 take 2, and the rest,
    // negative ones included, take none.
    if (face == 0 || face == 1)
        w.skip(2);
    if (face >= 1 && face <= 7)
        w.skip(2);
    return w.skip(7) && text(w) && w.skip(2 + 36) && text(w);
}

inline bool selectcmd(SEVWALK &w, int d)
{
    // Signed, so that the byte 0xFF matches case -1.
    int8_t sub = int8_t(w.take(1));
    switch (sub) {
    case 0: return w.skip(1);
    case 1: return cell(w) && exprblock(w, d);
    case 2: return w.take(1) ? exprblock(w, d) : w.ok;
    case 3: {
        if (!text(w) || !exprblock(w, d) || !exprblock(w, d) || !w.skip(24))
            return false;
        if (w.take(1))
            w.skip(2);
        w.skip(1);
        auto call = [d](SEVWALK &s) { eventcall(s, d); };
        return block(w, call) && block(w, call) && w.skip(36);
    }
    case 4: return w.skip(3);
    case 5: return w.skip(3);
    case 6: case 7: case 8: return w.skip(2) && textvarop(w);
    case 9: return w.skip(4);
    case 10: return w.skip(2) && evref(w);
    case 11: case 12: return w.skip(6);
    case 13: {
        w.skip(2);
        int16_t set = int16_t(w.take(2));
        // Only -1 carries its own id list; the closing byte follows either way.
        return (set == -1 ? counted(w, 2) : w.ok) && w.skip(1);
    }
    case 14: return exprblock(w, d);
    case 15: case 16: case -1: return w.ok;
    case 17: return textvarop(w);
    default: return w.fail("select sub-command " + std::to_string(sub));
    }
}

inline bool imagecmd(SEVWALK &w)
{
    // A negative first byte ends the command, with no sub-command behind it.
    if (int8_t(w.take(1)) < 0)
        return w.ok;
    int8_t sub = int8_t(w.take(1));
    switch (sub) {
    case 0: return w.skip(88);
    case 1: return w.skip(9);
    case 2: return w.skip(8);
    case 3: case 6: case 7: return w.skip(2);
    case 4: return w.skip(4);
    case -1: return w.ok;
    default: return w.fail("image sub-command " + std::to_string(sub));
    }
}

inline bool evcombicmd(SEVWALK &w, int d)
{
    w.skip(2);
    if (uint8_t(w.take(1)) == 0xFE)
        return w.ok;
    if (int16_t(w.take(2)) >= 0)
        return counted(w, 2);
    // The number of expressions stands before the block and the expressions inside it, so n is
    // copied into the lambda.
    uint32_t n = uint32_t(w.take(2));
    return block(w, [n, d](SEVWALK &s) {
        for (uint32_t i = 0; i < n && s.ok; i++)
            exprblock(s, d);
    });
}

inline bool timercmd(SEVWALK &w)
{
    switch (w.take(1)) {
    case 0: return w.skip(8) && evref(w);
    case 1: return w.skip(4);
    case 2: return w.skip(3) && (uint8_t(w.take(1)) < 0x80 ? w.skip(4) : w.ok);
    case 3: case 4: return w.skip(2);
    default: return w.fail("timer mode");
    }
}

inline bool feffectcmd(SEVWALK &w, int d)
{
    w.skip(3);
    uint32_t n = uint32_t(w.take(2));
    // The bound is inclusive: n = 0 still walks one character reference, and n = 2 walks three.
    for (uint32_t i = 0; i <= n && w.ok; i++)
        charflag(w, d);
    return w.skip(1);
}

} // namespace evwalk
