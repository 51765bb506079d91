#pragma once
// The operand layouts of compiled code: for every event command id, expression kind and
// movement command, the operand forms that follow it, in order. The compiler writes these
// forms; the interpreter reads them; the walk below steps over them. It is the one description
// of the operand layouts: a reader of event code takes its forms from here.
//
// Reading a command (the interpreter's way):
//
//     SOPCURSOR c(code, pos);
//     uint16_t id = c.u16();
//     const SCMDLAYOUT *layout = cmdlayout(id);  // null: no command has this id
//     // read the operands the layout names, in order, with c.u8(), c.i16(), c.text(),
//     // c.block() (an expression block) ..., or step over them all:
//     walkoperands(c, *layout);
//     // c.pos() is now where the next command starts; !c.ok() names what was wrong.
//
// A form that decides the rest by a value it holds (OPF_SUB, and the few commands whose tail
// depends on an operand's value, OPF_RULE) is stepped over by walkoperand; the sub-tables are
// public (sublayout) so a reader can follow the same row.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/code/opcursor.h"

class SBUFFER;

enum OPFORM : uint8_t {
    OPF_U8,         // 8 bits
    OPF_I16,        // 16 bits
    OPF_I32,        // 32 bits
    OPF_I64,        // 64 bits
    OPF_BYTES,      // n bytes of fixed fields (a parameter block, a raw record)
    OPF_TEXT,       // a NUL-terminated text
    OPF_JUMP,       // a 32-bit position in the event's code
    OPF_EXPR,       // an expression block: 32-bit length and one expression (or nothing)
    OPF_NODE,       // one expression node, inline (inside expressions)
    OPF_EVBLOCK,    // a block of nested event code
    OPF_OPEXPR,     // an operator byte; an expression block only when it is below 0x80
    OPF_OPBYTES,    // an operator byte; n bytes only when it is below 0x80
    OPF_FLAGREF,    // a flag reference: kind byte and what the kind needs
    OPF_CHARREF,    // a character reference: 16-bit target (-10: an expression block), 16-bit flag
    OPF_MEMSEL,     // a member selector: mode byte and what the mode needs
    OPF_EVREF,      // an event reference: kind and index, 16-bit count, 64-bit arguments
    OPF_EVCALL,     // an event call: kind and index, 16-bit count, a block of argument expressions
    OPF_IDLIST,     // 16-bit count and 16-bit ids
    OPF_COUNTED,    // 16-bit count and n bytes each
    OPF_KEYTABLE,   // 16-bit count and 16-bit key and value pairs
    OPF_MUSIC,      // a music setting: 8 bytes and two expression blocks
    OPF_TEXTVAR,    // a text-variable operation
    OPF_NAMED,      // a named record: names, icon, text, value code
    OPF_NAMEOP,     // a name operation
    OPF_ANIMOP,     // an animation operation
    OPF_PICSET,     // a picture setting of a character or battler
    OPF_REGIONOP,   // a region operation
    OPF_POSITION,   // a position: mode byte, 3 bytes, an expression and 16 bits for mode 6
    OPF_MAPREF,     // a map reference: 16 bits (-4: an expression, -5: an expression and 16 bits)
    OPF_BATTLERSEL, // a battler selector
    OPF_SELECTDLG,  // a selection dialog's settings
    OPF_RECORD,     // a record read by its own class; n: 0 condition, 1 effect, 2 drops, 3 notice
    OPF_SUB,        // a sub-command byte: the rest follows its row of the sub-table
    OPF_RULE,       // the rest depends on operand values: the rule steps over it
};

struct SOPSUB;
// Steps over the rest of a command whose layout depends on the values of its operands.
using OPRULE = bool (*)(SOPCURSOR &c, int depth);

struct SOPERAND {
    OPFORM form;
    uint32_t n = 0;              // OPF_BYTES, OPF_OPBYTES, OPF_COUNTED, OPF_RECORD
    const SOPSUB *sub = nullptr; // OPF_SUB
    OPRULE rule = nullptr;       // OPF_RULE
    const char *name = nullptr;  // OPF_RULE: what the rule reads
};

using SOPERANDS = std::span<const SOPERAND>;

struct SOPSUBROW {
    uint8_t code;
    SOPERANDS ops;
};

struct SOPSUB {
    const char *name;
    std::span<const SOPSUBROW> rows;
    bool othersempty = false; // a code with no row takes no operands (else it is an error)
};

struct SCMDLAYOUT {
    uint16_t id;
    const char *name;
    SOPERANDS ops;
};

// The layout of an event command, expression kind or movement command; null when none.
const SCMDLAYOUT *cmdlayout(uint16_t id);
const SCMDLAYOUT *exprlayout(uint16_t kind);
const SCMDLAYOUT *mvpatlayout(uint16_t id);
// The row of a sub-table for a code; null when the code has none.
const SOPSUBROW *sublayout(const SOPSUB &sub, uint8_t code);

// Steps over one operand / every operand of a layout. False (the cursor's error set) when the
// code is short or holds a value no form takes.
bool walkoperand(SOPCURSOR &c, const SOPERAND &op, int depth = 0);
bool walkoperands(SOPCURSOR &c, SOPERANDS ops, int depth = 0);
inline bool walkoperands(SOPCURSOR &c, const SCMDLAYOUT &layout, int depth = 0)
{
    return walkoperands(c, layout.ops, depth);
}

// Steps over one event command, its id included. An unknown id ends the walk (OPE_UNKNOWNCMD).
bool walkcommand(SOPCURSOR &c, int depth = 0);
// One expression node and everything under it.
bool walknode(SOPCURSOR &c, int depth = 0);

// True when the whole buffer walks as event code, as exactly one expression (an empty buffer
// passes), as movement-pattern code. why (when given) says what went wrong first; ids (when
// given) collects the command ids of the walk in order.
bool walkevent(const SBUFFER &code, std::string *why = nullptr, std::vector<uint16_t> *ids = nullptr);
bool walkexpr(const SBUFFER &code, std::string *why = nullptr);
bool walkmvpat(const SBUFFER &code, std::string *why = nullptr);
