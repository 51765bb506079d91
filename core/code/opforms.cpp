// The operand forms shared by many commands, and the rules of the commands whose tail depends on
// an operand's value.
#include <string>

#include "core/base/sbuffer.h"
#include "core/code/oplayout.h"
#include "core/code/oprules.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/namedrecords.h"
#include "core/data/skillrecords.h"

namespace oprules {

// Steps over a length-prefixed expression. The outer cursor passes the whole block at once, while
// the inner one must come out exactly at its end. Length 0 means no expression and is accepted.
bool exprblock(SOPCURSOR &c, int depth)
{
    SOPCURSOR inner = c.block();
    if (!c.ok() || inner.len() == 0)
        return c.ok();
    // The result is not needed here: a failure stays in inner and adopt() brings it out.
    walknode(inner, depth + 1);
    if (!c.adopt(inner, "inside block"))
        return false;
    return inner.atend() ? true : c.fail(OPE_BLOCKLEFT, "block not used up");
}

// Count 3 with size 4 skips 12 bytes behind the count.
bool counted(SOPCURSOR &c, uint32_t size) { return c.skip(uint32_t(c.u16()) * size); }

bool text(SOPCURSOR &c)
{
    c.text();
    return c.ok();
}

namespace {

// A record written by its own class, consumed by that class's read over the rest of the code.
template <typename T> bool record(SOPCURSOR &c)
{
    if (!c.ok())
        return false;
    // The record's own read decides the length: it runs from cursor 0 over a copy of the remaining
    // bytes, and c then skips as far as it got.
    SBUFFER rest;
    rest.addbytes(c.data() + c.pos(), c.left());
    uint32_t cursor = 0;
    T r;
    r.read(rest, cursor);
    return c.skip(cursor);
}

} // namespace

// Kind 11 holds a whole further reference before its own byte, so the recursion is bounded by
// MAXDEPTH. Kind 11 around kind 0 takes 1 + (1 + 2) + 1 = 5 bytes.
bool flagref(SOPCURSOR &c, int depth)
{
    if (depth > MAXDEPTH)
        return c.fail(OPE_TOODEEP, "too deep");
    // A failed read gives 0 and lands in case 0, whose skip then returns false, so it needs no
    // check of its own.
    uint8_t kind = c.u8();
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 15: return c.skip(2);
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 17: return c.ok();
    case 11: return flagref(c, depth + 1) && c.skip(1);
    case 16: return c.skip(1);
    case 18: return exprblock(c, depth);
    default: return c.ok() && c.fail(OPE_BADVALUE, "flag kind " + std::to_string(kind));
    }
}

bool charref(SOPCURSOR &c, int depth)
{
    int16_t target = c.i16();
    // Target -10 (CT_EVF) carries an expression block in front of the two bytes that end every
    // form.
    if (target == -10 && !exprblock(c, depth))
        return false;
    return c.skip(2);
}

bool memselect(SOPCURSOR &c, int depth)
{
    uint8_t mode = c.u8();
    if (mode == 1 || mode == 2)
        return c.skip(2);
    if (mode == 3)
        return exprblock(c, depth);
    // Modes 0, 4 to 11 and 0xFF consist of the mode byte alone.
    if (mode <= 11 || mode == 0xFF)
        return c.ok();
    return c.ok() && c.fail(OPE_BADVALUE, "member mode");
}

// Count 2 takes 4 + 2 + 2 * 8 = 22 bytes. The first skip may go unchecked because the error is
// sticky: the later reads take nothing and the last skip returns false.
bool evref(SOPCURSOR &c)
{
    c.skip(4);
    uint32_t n = c.u16();
    return c.skip(n * 8);
}

// n expressions, each in a block of its own, inside one outer block. An outer length of 0 is
// accepted whatever n is; otherwise the n expressions must fill the block exactly, so two empty
// ones need a length of 8.
bool argblock(SOPCURSOR &c, uint32_t n, int depth)
{
    SOPCURSOR args = c.block();
    if (!c.ok() || args.len() == 0)
        return c.ok();
    for (uint32_t i = 0; i < n && args.ok(); i++)
        exprblock(args, depth);
    if (!c.adopt(args, "inside block"))
        return false;
    return args.atend() ? true : c.fail(OPE_BLOCKLEFT, "block not used up");
}

bool eventcall(SOPCURSOR &c, int depth)
{
    c.skip(4);
    // The argument count stands in front of the argument block, not inside it.
    uint32_t n = c.u16();
    return argblock(c, n, depth);
}

bool textvarop(SOPCURSOR &c)
{
    uint8_t op = c.u8();
    // Tested before the range below, which would otherwise take 0xFE as an op without operands.
    if (op == 0xFE)
        return text(c) && text(c) && counted(c, 2) && c.skip(4);
    if (op >= 0x80)
        return c.ok();
    int16_t v = c.i16();
    // Only the value -14 is followed by a text.
    return v == -14 ? text(c) : c.ok();
}

bool named(SOPCURSOR &c)
{
    int16_t n = c.i16();
    // A zero or negative count reads no texts; c.ok() ends the loop at the first error instead of
    // running through the rest of the count.
    for (int16_t i = 0; i < n && c.ok(); i++)
        text(c);
    return c.skip(2) && text(c) && c.skip(c.u32());
}

bool nameop(SOPCURSOR &c, int depth)
{
    uint8_t op = c.u8();
    switch (op) {
    case 0:
    case 3: return textvarop(c);
    case 1: return c.skip(2) && textvarop(c);
    // The expression block follows only when this second byte is below 0x80.
    case 2: return c.u8() < 0x80 ? exprblock(c, depth) : c.ok();
    default: return c.ok() && c.fail(OPE_UNKNOWNSUB, "name op");
    }
}

bool animop(SOPCURSOR &c, int depth)
{
    uint8_t op = c.u8();
    switch (op) {
    case 0: return exprblock(c, depth) && c.skip(2);
    case 1:
    case 2:
    case 3:
    case 5: return c.ok();
    case 4: return exprblock(c, depth) && c.skip(1);
    case 6: return c.skip(2);
    default: return c.ok() && c.fail(OPE_UNKNOWNSUB, "animation op");
    }
}

// The tail depends on two values read on the way, action and then picture. A non-negative action
// brings one more byte, and a next byte of 0x80 or more ends the form early.
bool picset(SOPCURSOR &c)
{
    c.skip(3);
    int16_t action = c.i16();
    if (action >= 0)
        c.skip(1);
    if (c.u8() >= 0x80)
        return c.ok();
    if (action == -1) {
        uint8_t mode = c.u8();
        switch (mode) {
        case 0xFF: return counted(c, 4);
        case 0xFB: return c.ok();
        case 0xFA: return c.skip(3);
        case 0xF9:
        case 0xF8: return c.skip(1);
        // A failed read also arrives here, as mode 0; c.ok() is false then and the first error
        // stands.
        default: return c.ok() && c.fail(OPE_UNKNOWNSUB, "picture mode");
        }
    }
    // The tails add up. Picture -6 with action 0 takes 2 + 1 bytes and a 16-bit value, plus one
    // byte when that value is not negative; picture -5 takes only the 16-bit step, and pictures
    // above -5 or below -8 take nothing.
    int16_t picture = c.i16();
    if (picture == -6)
        c.skip(2);
    if (picture <= -6 && picture >= -8)
        c.skip(1);
    if (picture <= -5 && picture >= -8 && action != -2 && c.i16() >= 0)
        c.skip(1);
    return c.ok();
}

bool regionop(SOPCURSOR &c)
{
    uint8_t op = c.u8();
    switch (op) {
    // Three entries make 1 + 1 + 2 + 6 = 10 bytes, op included.
    case 0: return c.skip(1) && counted(c, 2);
    case 1: return evref(c);
    case 2: return c.skip(1);
    case 3: return c.skip(3);
    default: return c.ok() && c.fail(OPE_UNKNOWNSUB, "region op");
    }
}

bool position(SOPCURSOR &c, int depth)
{
    uint8_t mode = c.u8();
    c.skip(3);
    // Mode 6 alone goes on behind the three common bytes.
    return mode == 6 ? exprblock(c, depth) && c.skip(2) : c.ok();
}

// Only -4 and -5 are followed by an expression block, and -5 by two more bytes.
bool mapref(SOPCURSOR &c, int depth)
{
    int16_t v = c.i16();
    if (v == -4)
        return exprblock(c, depth);
    if (v == -5)
        return exprblock(c, depth) && c.skip(2);
    return c.ok();
}

bool battlerselect(SOPCURSOR &c)
{
    int8_t kind = c.i8();
    // Kind -1 also passes the next test, so 10 + 1 bytes follow it; -2 has none and other kinds
    // have one.
    if (kind == -1)
        c.skip(10);
    if (kind != -2)
        c.skip(1);
    return c.ok();
}

// An event call wrapped in a further block, where length 0 means no call. A call without arguments
// still fills 10 bytes: four, the 16-bit count and the 32-bit length of its empty argument block.
bool callblock(SOPCURSOR &c, int depth)
{
    SOPCURSOR inner = c.block();
    if (!c.ok() || inner.len() == 0)
        return c.ok();
    eventcall(inner, depth);
    if (!c.adopt(inner, "inside block"))
        return false;
    return inner.atend() ? true : c.fail(OPE_BLOCKLEFT, "block not used up");
}

bool selectdialog(SOPCURSOR &c, int depth)
{
    return text(c) && c.skip(16 + 8 + 2 + 1) && callblock(c, depth) && callblock(c, depth) && exprblock(c, depth);
}

// Either expression block may be empty, so the shortest form is 8 + 4 + 4 = 16 bytes.
bool musicsetting(SOPCURSOR &c, int depth) { return c.skip(8) && exprblock(c, depth) && exprblock(c, depth); }

bool evblock(SOPCURSOR &c, int depth)
{
    // Each nested block is walked one level deeper, so this test ends the recursion on code nested
    // too far.
    if (depth > MAXDEPTH)
        return c.fail(OPE_TOODEEP, "too deep");
    SOPCURSOR inner = c.block();
    if (!c.ok() || inner.len() == 0)
        return c.ok();
    // The loop stops only on an error or at the block's end, so nothing can be left over as in
    // exprblock().
    while (inner.ok() && !inner.atend())
        walkcommand(inner, depth + 1);
    return c.adopt(inner, "inside block");
}

// kind comes from the layout entry (op.n), not from the code being read; any value above 2 selects
// SNMIC.
bool anyrecord(SOPCURSOR &c, uint32_t kind)
{
    switch (kind) {
    case 0: return record<SPCOND>(c);
    case 1: return record<SKOUKA0>(c);
    case 2: return record<SDROPLIST>(c);
    default: return record<SNMIC>(c);
    }
}

bool expr(SOPCURSOR &c, int depth) { return exprblock(c, depth); }

} // namespace oprules

using namespace oprules;

// Turns one entry of a layout into a step of the cursor. On false the reason is in c, and the
// position reached depends on the operand parts already taken.
bool walkoperand(SOPCURSOR &c, const SOPERAND &op, int depth)
{
    if (!c.ok())
        return false;
    switch (op.form) {
    case OPF_U8: return c.skip(1);
    case OPF_I16: return c.skip(2);
    case OPF_I32:
    case OPF_JUMP: return c.skip(4);
    case OPF_I64: return c.skip(8);
    case OPF_BYTES: return c.skip(op.n);
    case OPF_TEXT: c.text(); return c.ok();
    case OPF_EXPR: return expr(c, depth);
    // A bare node has no length in front and moves this cursor itself, so only its own layout
    // tells where it ends.
    case OPF_NODE: return walknode(c, depth + 1);
    case OPF_EVBLOCK: return evblock(c, depth);
    // An operator byte of 0x80 or more stands alone. A failed read gives 0 and takes the first
    // branch, which returns false on the error already set.
    case OPF_OPEXPR: return c.u8() < 0x80 ? expr(c, depth) : c.ok();
    case OPF_OPBYTES: return c.u8() < 0x80 ? c.skip(op.n) : c.ok();
    case OPF_FLAGREF: return flagref(c, depth);
    case OPF_CHARREF: return charref(c, depth);
    case OPF_MEMSEL: return memselect(c, depth);
    case OPF_EVREF: return evref(c);
    case OPF_EVCALL: return eventcall(c, depth);
    case OPF_IDLIST: return c.skip(uint32_t(c.u16()) * 2);
    case OPF_COUNTED: return c.skip(uint32_t(c.u16()) * op.n);
    case OPF_KEYTABLE: return c.skip(uint32_t(c.u16()) * 4);
    case OPF_MUSIC: return musicsetting(c, depth);
    case OPF_TEXTVAR: return textvarop(c);
    case OPF_NAMED: return named(c);
    case OPF_NAMEOP: return nameop(c, depth);
    case OPF_ANIMOP: return animop(c, depth);
    case OPF_PICSET: return picset(c);
    case OPF_REGIONOP: return regionop(c);
    case OPF_POSITION: return position(c, depth);
    case OPF_MAPREF: return mapref(c, depth);
    case OPF_BATTLERSEL: return battlerselect(c);
    case OPF_SELECTDLG: return selectdialog(c, depth);
    case OPF_RECORD: return anyrecord(c, op.n);
    case OPF_SUB: {
        uint8_t code = c.u8();
        if (!c.ok() || !op.sub)
            return c.ok();
        if (const SOPSUBROW *row = sublayout(*op.sub, code))
            return walkoperands(c, row->ops, depth);
        // Some tables declare that codes without a row have no operands; elsewhere such a code
        // stops the walk, since its length is unknown.
        if (op.sub->othersempty)
            return true;
        return c.fail(OPE_UNKNOWNSUB, std::string(op.sub->name) + " sub-command " + std::to_string(code));
    }
    case OPF_RULE: return op.rule ? op.rule(c, depth) : c.ok();
    }
    return c.fail(OPE_UNKNOWNCMD, "form");
}

// Each operand starts where the one before it ended, so the first failure must end the walk; an
// empty list just reports the cursor's state.
bool walkoperands(SOPCURSOR &c, SOPERANDS ops, int depth)
{
    for (const SOPERAND &op : ops)
        if (!walkoperand(c, op, depth))
            return false;
    return c.ok();
}
