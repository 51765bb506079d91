// The operand-layout tables of event code, expressions and movement patterns, and the walks
// over them.
#include "core/code/oplayout.h"

#include <array>
#include <string>

#include "core/base/sbuffer.h"
#include "core/code/evcode.h"
#include "core/code/mvpatcode.h"
#include "core/code/oprules.h"
#include "core/data/gamedb.h"

using namespace oprules;

namespace {

// Describes the byte layout of event commands, expression nodes and movement commands as constant
// tables, and steps over compiled code with their help. A walk reads a 16-bit id, finds its row
// through an index of 256 entries and passes over the row's operands in order, so the order in a
// row is the order of the bytes. Where a value decides what follows, the operand carries a
// sub-table or a rule function instead of a fixed size. Rows refer to their operand arrays through
// spans and pointers. Some rules take their lengths from counts in gamedb, which must therefore
// hold the matching game data before such code is walked.
constexpr SOPERAND U8{OPF_U8}, I16{OPF_I16}, I64{OPF_I64}, TEXT{OPF_TEXT}, JUMP{OPF_JUMP}, EXPR{OPF_EXPR},
    NODE{OPF_NODE}, EVBLOCK{OPF_EVBLOCK}, OPEXPR{OPF_OPEXPR}, FLAGREF{OPF_FLAGREF}, CHARREF{OPF_CHARREF},
    MEMSEL{OPF_MEMSEL}, EVREF{OPF_EVREF}, EVCALL{OPF_EVCALL}, IDLIST{OPF_IDLIST}, KEYTABLE{OPF_KEYTABLE},
    MUSIC{OPF_MUSIC}, TEXTVAR{OPF_TEXTVAR}, NAMED{OPF_NAMED}, NAMEOP{OPF_NAMEOP}, ANIMOP{OPF_ANIMOP},
    PICSET{OPF_PICSET}, REGIONOP{OPF_REGIONOP}, POSITION{OPF_POSITION}, MAPREF{OPF_MAPREF}, BATTLERSEL{OPF_BATTLERSEL},
    SELECTDLG{OPF_SELECTDLG};
constexpr SOPERAND B(uint32_t n) { return {OPF_BYTES, n}; }
constexpr SOPERAND OPBYTES(uint32_t n) { return {OPF_OPBYTES, n}; }
constexpr SOPERAND COUNTED(uint32_t n) { return {OPF_COUNTED, n}; }
constexpr SOPERAND RECORD(uint32_t kind) { return {OPF_RECORD, kind}; }
// Keeps the address of the sub-table, not a copy, so s must live as long as the operand; the
// tables below are namespace-scope constants for that reason.
constexpr SOPERAND SUB(const SOPSUB &s) { return {OPF_SUB, 0, &s}; }
constexpr SOPERAND RULE(OPRULE r, const char *what) { return {OPF_RULE, 0, nullptr, r, what}; }

// ---- Rules: tails that depend on an operand's value.

bool textcmd(SOPCURSOR &c, int)
{
    c.skip(18);
    int8_t face = c.i8();
    // The two tests overlap at face 1, which takes both fields. Face 0 takes 2 bytes, face 1 takes
    // 4, faces 2 to 7 take 2. The byte is signed, so 0xFF reads as -1 and takes none, as does a
    // face above 7.
    if (face == 0 || face == 1)
        c.skip(2);
    if (face >= 1 && face <= 7)
        c.skip(2);
    return c.skip(7) && text(c) && c.skip(2 + 36) && text(c);
}

// With a zero flag nothing follows, and the result is only whether the flag byte itself could be
// read.
bool selectflag(SOPCURSOR &c, int d) { return c.u8() ? exprblock(c, d) : c.ok(); }

bool selectdialogbox(SOPCURSOR &c, int d)
{
    if (!text(c) || !exprblock(c, d) || !exprblock(c, d) || !c.skip(24))
        return false;
    // The results of these two skips are not tested here; a failure is left to the cursor's error
    // state and the steps that follow.
    if (c.u8())
        c.skip(2);
    c.skip(1);
    return callblock(c, d) && callblock(c, d) && c.skip(36);
}

bool selectset(SOPCURSOR &c, int)
{
    c.skip(2);
    int16_t set = c.i16();
    // The last byte follows in both cases. With set 5 the whole operand is 2 + 2 + 1 = 5 bytes;
    // with set -1 and three ids it is 2 + 2 + 2 + 6 + 1 = 13, the list bringing its own 16-bit
    // count.
    return (set == -1 ? counted(c, 2) : c.ok()) && c.skip(1);
}

bool evcombi(SOPCURSOR &c, int d)
{
    c.skip(2);
    if (c.u8() == 0xFE)
        return c.ok();
    // The sign of this value picks the form of the tail: zero or above means an id list, negative
    // means a count and a block of argument expressions.
    if (c.i16() >= 0)
        return counted(c, 2);
    // The count is read here because argblock takes it as a parameter, while counted above reads
    // its own.
    uint32_t n = c.u16();
    return argblock(c, n, d);
}

// A mode of 0xFF stands alone as one byte; with another mode the operand is 5 bytes long.
bool playtime(SOPCURSOR &c, int) { return c.u8() != 0xFF ? c.skip(4) : c.ok(); }

bool shake(SOPCURSOR &c, int)
{
    int8_t mode = c.i8();
    // Modes other than 0 and 1, negative ones included, share the 8-byte form.
    return c.skip(mode == 0 ? 0 : mode == 1 ? 10 : 8);
}

bool rasop(SOPCURSOR &c, int) { return c.u8() != 0 ? c.skip(4) : c.ok(); }

bool scrbend(SOPCURSOR &c, int)
{
    // An edge takes its 4 extra bytes when its byte is zero, not when it is set. The operand is
    // thus between 4 bytes (no edge zero) and 20 bytes (all four zero).
    for (int i = 0; i < 4 && c.ok(); i++)
        if (c.u8() == 0)
            c.skip(4);
    return c.ok();
}

bool feffect(SOPCURSOR &c, int d)
{
    c.skip(3);
    uint32_t n = c.u16();
    // The bound is inclusive: a count of 0 still has one character reference, and a count of 3 has
    // four. The 32-bit counter matters too, since a 16-bit one could never pass a count of 65535.
    for (uint32_t i = 0; i <= n && c.ok(); i++)
        charref(c, d);
    return c.skip(1);
}

bool battle(SOPCURSOR &c, int d)
{
    if (!c.need(2))
        return false;
    // The group is the first 16 bits of the 60-byte block. It is looked at without moving, so the
    // skip below still covers the whole block; need makes sure beforehand that the two bytes are
    // there.
    int16_t group = c.peek16();
    c.skip(60);
    // The chain is used as a statement: it stops at the first step that fails, and the result is
    // left to the cursor's error state. The lists hold entries of 2, 2, 2 and 4 bytes.
    counted(c, 2) && counted(c, 2) && counted(c, 2) && counted(c, 4) && c.skip(1);
    // Group -9 brings one more list of 4-byte entries, placed between the byte above and the
    // expressions.
    if (group == -9)
        counted(c, 4);
    return exprblock(c, d) && exprblock(c, d) && exprblock(c, d) && musicsetting(c, d) && musicsetting(c, d) &&
           musicsetting(c, d) && exprblock(c, d);
}

bool zukan(SOPCURSOR &c, int d)
{
    c.skip(2);
    int16_t entry = c.i16();
    // The negative entries -4, -6 and -7 each have their own tail. Other values, further negative
    // ones included, fall through to the 16 bits at the end.
    if (entry == -4)
        return selectdialog(c, d);
    if (entry == -6)
        return c.ok();
    if (entry == -7)
        return c.skip(1) && counted(c, 2);
    return c.skip(2);
}

bool getdlg(SOPCURSOR &c, int d)
{
    if (!(text(c) && memselect(c, d) && exprblock(c, d) && c.skip(2) && exprblock(c, d)))
        return false;
    uint32_t n = c.u16();
    // The count comes from 16 bits, so n * 4 is at most 262140 and cannot overflow. The closing
    // expression block exists only when there are pairs: n = 3 means 12 bytes and an expression, n
    // = 0 ends the operand here.
    return c.skip(n * 4) && (n == 0 || exprblock(c, d));
}

bool memslcbox(SOPCURSOR &c, int)
{
    c.skip(1);
    uint16_t kind = c.u16();
    // The extra 16 bits sit between the kind and the text, so missing them would make the text
    // start two bytes early.
    if (kind >= 1 && kind <= 3)
        c.skip(2);
    return text(c) && c.skip(5);
}

bool enedf(SOPCURSOR &c, int)
{
    int16_t kind = c.i16();
    int16_t index = c.i16();
    // A negative value in either field ends the operand after 4 bytes; with both at zero or above
    // it is 7 bytes long.
    return kind >= 0 && index >= 0 ? c.skip(3) : c.ok();
}

bool beffect(SOPCURSOR &c, int)
{
    c.skip(3);
    int16_t n = c.i16();
    // The count is signed, so zero and negative counts run no round. One more selector follows the
    // loop in every case: a count of 2 means three selectors, a count of -1 means one.
    for (int16_t i = 0; i < n && c.ok(); i++)
        battlerselect(c);
    return battlerselect(c) && c.skip(3);
}

bool fcmove(SOPCURSOR &c, int d)
{
    c.skip(1);
    uint8_t mode = c.u8();
    c.skip(1);
    return mode == 6 ? exprblock(c, d) && c.skip(2) : c.ok();
}

bool fcsize(SOPCURSOR &c, int)
{
    c.skip(1);
    uint8_t kind = c.u8();
    // Kind 4 is complete with its kind byte, kind 1 takes 4 bytes, and the other kinds take 2.
    return c.skip(kind == 1 ? 4 : kind == 4 ? 0 : 2);
}

bool fctouch(SOPCURSOR &c, int d) { return c.skip(3) && (c.u8() == 0 ? c.skip(4) : charref(c, d)); }

bool memberstat(SOPCURSOR &c, int d)
{
    uint8_t op = c.u8();
    uint8_t form = c.u8();
    if (form == 0)
        exprblock(c, d);
    else
        c.skip(2);
    // The operator is read first, but its extra field comes after the value. Operator 25 with form
    // 1 is 2 + 2 + 2 = 6 bytes; operator 5 with the same form is 4, and so is operator 0x80,
    // because the range ends below it.
    return op >= 20 && op < 0x80 ? c.skip(2) : c.ok();
}

// Jobs (1) and equipment (2): a slot, a mode, and per type slot as many rounds as the game has
// types when the slot stands for all of them.
template <int CODE> bool memberslots(SOPCURSOR &c, int)
{
    int16_t slot = c.i16();
    uint8_t mode = c.u8();
    // The length of the operand depends on the loaded database. If its type count differs from the
    // one the code was compiled with, the walk leaves the operand at the wrong byte and misreads
    // what follows.
    int32_t types = CODE == 1 ? gamedb.jobtypes.count() : gamedb.eqtypes.count();
    // A slot of zero or above is one round, -2 and -3 are one round per type, and other negative
    // slots are none. Slot -2 in mode 5 with 6 types therefore skips 24 bytes, and slot -1 skips
    // nothing.
    int32_t rounds = slot >= 0 ? 1 : (slot == -2 || slot == -3) ? types : 0;
    switch (mode) {
    case 0:
    case 1: return c.skip(uint32_t(rounds) * 2);
    case 5: return c.skip(uint32_t(rounds) * 4);
    // Modes 2 to 4 take one 16-bit value whatever the slot is, so the rounds do not count here.
    case 2:
    case 3:
    case 4: return c.skip(2);
    // Mode 9 carries its own count after a byte, and 16 bits for each entry; the slot has no
    // influence on it either.
    case 9: return c.skip(1) && c.skip(uint32_t(c.u16()) * 2);
    default: return c.ok();
    }
}

template <int CODE> bool battlerstat(SOPCURSOR &c, int d)
{
    // Code 6 has no key in its bytes. The -1 stands in for it, which leads to the key table in the
    // last line.
    int16_t key = CODE == 6 ? -1 : c.i16();
    uint8_t scope = c.u8();
    // Scopes 3 and 4 end the operand before the operator, so the operator byte must not be read
    // until this test is done.
    if (scope == 3 || scope == 4)
        return c.ok();
    if (c.u8() >= 0x80)
        return c.ok();
    // Code 2 takes an expression block where codes 3 to 5 take 16 bits, and nothing at all for a
    // negative key.
    if (CODE == 2)
        return key < 0 || exprblock(c, d);
    // A key of zero or above has a single 16-bit value. Without one, a table of 4-byte entries
    // follows, each a key and its value.
    return CODE != 6 && key >= 0 ? c.skip(2) : counted(c, 4);
}

bool battlerlevel(SOPCURSOR &c, int)
{
    uint8_t mode = c.u8();
    if (mode == 0)
        return c.skip(44);
    // Modes 1 to 3 and 0xFF take 16 bits; modes 4 to 0xFE are complete with the mode byte.
    return mode <= 3 || mode == 0xFF ? c.skip(2) : c.ok();
}

bool battlerpoint(SOPCURSOR &c, int d)
{
    // The point; the condition table stands one past the last point value.
    int16_t point = c.i16();
    bool cond = point == gamedb.cdps.count();
    // The key is present only for the condition table. With 12 entries in cdps, points 0 to 11 go
    // straight on to the operator and point 12 reads a key first, so a changed count in the
    // database shifts the meaning of the bytes.
    int16_t key = cond ? c.i16() : -1;
    if (c.u8() >= 0x80)
        return c.ok();
    if (!cond)
        return exprblock(c, d);
    return key >= 0 ? c.skip(2) : counted(c, 4);
}

bool battlerflag(SOPCURSOR &c, int)
{
    uint8_t source = c.u8();
    uint8_t op = c.u8();
    if (op >= 0x80)
        return c.ok();
    if (source)
        return c.skip(2);
    // With source 0 the value takes 4 bytes, and operators from 20 to 0x7F add 2. Operator 25
    // makes the whole operand 2 + 4 + 2 = 8 bytes, operator 5 makes it 6.
    return c.skip(4) && (op >= 20 ? c.skip(2) : c.ok());
}

bool battlerop(SOPCURSOR &c, int)
{
    uint8_t op = c.u8();
    if (op >= 0x80)
        return c.ok();
    return c.skip(op >= 20 ? 2 : 1);
}

bool expmember(SOPCURSOR &c, int d)
{
    if (!memselect(c, d))
        return false;
    c.skip(1);
    uint8_t mode = c.u8();
    return (mode == 1 || mode == 2) ? c.skip(2) : c.ok();
}

// ---- Sub-command tables.

constexpr SOPERANDS EMPTY{};

// Gives every operand list a named array at namespace scope. A SOPERANDS span does not own its
// elements, so the rows below need arrays that last as long as the program.
#define OPS(name, ...) constexpr SOPERAND name[] = {__VA_ARGS__}
OPS(O_U8, U8);
OPS(O_I16, I16);
OPS(O_B2, B(2));
OPS(O_B3, B(3));
OPS(O_B4, B(4));
OPS(O_B5, B(5));
OPS(O_B6, B(6));
OPS(O_B7, B(7));
OPS(O_B8, B(8));
OPS(O_B9, B(9));
OPS(O_B16, B(16));
OPS(O_B88, B(88));
OPS(O_EXPR, EXPR);
OPS(O_IDLIST, IDLIST);
OPS(O_TEXTVAR, TEXTVAR);
OPS(O_U8EXPR, U8, EXPR);
OPS(O_U8IDLIST, U8, IDLIST);
OPS(O_U8CHARREF, U8, CHARREF);
OPS(O_I16TEXTVAR, I16, TEXTVAR);
OPS(O_I16EVREF, I16, EVREF);
OPS(O_CHARREF, CHARREF);
OPS(O_MEMSEL, MEMSEL);
OPS(O_NAMEOP, NAMEOP);
OPS(O_ANIMOP, ANIMOP);
OPS(O_PICSET, PICSET);
OPS(O_REGIONOP, REGIONOP);
OPS(O_OPEXPR, OPEXPR);
OPS(O_OPB1, OPBYTES(1));
OPS(O_OPB2, OPBYTES(2));
OPS(O_OPB4, OPBYTES(4));
OPS(O_KEYTABLE, KEYTABLE);

// select / select2
OPS(S_CELL, NAMED, B(16), NAMED, EVREF, EXPR);
OPS(S_FLAG, RULE(selectflag, "flag byte; an expression when set"));
OPS(S_BOX, RULE(selectdialogbox, "text, two expressions, 24 bytes, optional 16 bits, byte, two call blocks, 36 bytes"));
OPS(S_SET, RULE(selectset, "16 bits, set id (-1: id list), byte"));
// Rows are found by their code and not by their place, so their order is free and 17 may stand
// behind 0xFF. A code missing from the list is an error, because the sub-table does not set
// othersempty.
constexpr SOPSUBROW SELECTROWS[] = {
    {0, O_U8},         {1, S_CELL},       {2, S_FLAG}, {3, S_BOX},       {4, O_B3},       {5, O_B3},  {6, O_I16TEXTVAR},
    {7, O_I16TEXTVAR}, {8, O_I16TEXTVAR}, {9, O_B4},   {10, O_I16EVREF}, {11, O_B6},      {12, O_B6}, {13, S_SET},
    {14, O_EXPR},      {15, EMPTY},       {16, EMPTY}, {0xFF, EMPTY},    {17, O_TEXTVAR},
};
constexpr SOPSUB SELECTSUB{"select", SELECTROWS};

// image (after a layer byte that is not negative)
constexpr SOPSUBROW IMAGEROWS[] = {
    {0, O_B88}, {1, O_B9}, {2, O_B8}, {3, O_B2}, {6, O_B2}, {7, O_B2}, {4, O_B4}, {0xFF, EMPTY},
};
constexpr SOPSUB IMAGESUB{"image", IMAGEROWS};

bool image(SOPCURSOR &c, int d)
{
    // The layer is signed, and a negative one ends the command, so the sub-command byte may only
    // be read after this test. Layer byte 0xFF is the whole operand; layer 2 with sub-command 3 is
    // 1 + 1 + 2 = 4 bytes.
    if (c.i8() < 0)
        return c.ok();
    return walkoperand(c, SUB(IMAGESUB), d);
}

// timer
OPS(T_SET, B(8), EVREF);
OPS(T_CHANGE, B(3), OPBYTES(4));
constexpr SOPSUBROW TIMERROWS[] = {{0, T_SET}, {1, O_B4}, {2, T_CHANGE}, {3, O_B2}, {4, O_B2}};
constexpr SOPSUB TIMERSUB{"timer", TIMERROWS};

// setmapdat, fade, setbtfade, retpos: a mode byte; modes without a row take nothing more
constexpr SOPSUBROW SETMAPDATROWS[] = {{0, O_B7}, {1, O_B5}};
constexpr SOPSUB SETMAPDATSUB{"setmapdat", SETMAPDATROWS, true};
constexpr SOPSUBROW FADEROWS[] = {{1, O_B16}, {2, O_B16}, {3, O_B16}, {4, O_B16}, {5, O_B16}};
constexpr SOPSUB FADESUB{"fade", FADEROWS, true};
constexpr SOPSUBROW ZEROB16ROWS[] = {{0, O_B16}};
constexpr SOPSUB SETBTFADESUB{"setbtfade", ZEROB16ROWS, true};
constexpr SOPSUBROW RETPOSROWS[] = {{0, O_B6}};
constexpr SOPSUB RETPOSSUB{"retpos", RETPOSROWS, true};

// item
constexpr SOPSUBROW ITEMROWS[] = {
    {0, O_B5},   {1, O_B5},   {2, O_B5},   {3, O_B3},   {4, O_B7},   {8, O_B2},   {9, O_B2},
    {10, O_B2},  {5, EMPTY},  {6, EMPTY},  {7, EMPTY},  {11, EMPTY}, {12, EMPTY}, {13, EMPTY},
    {14, EMPTY}, {15, EMPTY}, {16, EMPTY}, {17, EMPTY}, {18, EMPTY}, {19, EMPTY},
};
constexpr SOPSUB ITEMSUB{"item", ITEMROWS};

bool item(SOPCURSOR &c, int d)
{
    // An unknown mode ends the event right behind the id.
    if (c.atend())
        return c.ok();
    // Once a byte is left, it is taken as the mode and needs a row in the table. This is why the
    // command uses a rule and not a plain SUB, which has no way to accept the end of the code.
    return walkoperand(c, SUB(ITEMSUB), d);
}

// party (after the party's 16 bits)
OPS(P_JOIN, IDLIST, U8);
// A 16-bit count and 10 bytes per entry, so three entries take 32 bytes.
OPS(P_LIST, COUNTED(10));
constexpr SOPSUBROW PARTYROWS[] = {
    {0, O_I16},  {2, O_I16},  {8, O_I16},   {9, O_I16},     {18, O_I16},    {0xFF, O_I16}, {1, O_B3},
    {3, O_B5},   {4, P_JOIN}, {5, O_OPB2},  {6, O_OPB2},    {7, O_OPB2},    {10, EMPTY},   {12, EMPTY},
    {15, EMPTY}, {19, EMPTY}, {11, P_LIST}, {13, O_NAMEOP}, {14, O_OPEXPR}, {16, O_U8},    {17, O_U8},
};
constexpr SOPSUB PARTYSUB{"party", PARTYROWS};

// battler sub-commands (bc, and member's battler part)
OPS(BT_STAT2, RULE(battlerstat<2>, "key, scope, operator, expression"));
// The template argument is the same number as the sub-command code in the rows below; renumbering
// a row means changing both. The same holds for memberslots in the member table.
OPS(BT_STAT3, RULE(battlerstat<3>, "key, scope, operator, value or key table"));
OPS(BT_STAT4, RULE(battlerstat<4>, "key, scope, operator, value or key table"));
OPS(BT_STAT5, RULE(battlerstat<5>, "key, scope, operator, value or key table"));
OPS(BT_STAT6, RULE(battlerstat<6>, "scope, operator, key table"));
OPS(BT_LEVEL, RULE(battlerlevel, "mode; 44 bytes or 16 bits"));
OPS(BT_COND, U8, RECORD(0));
OPS(BT_EFFECT, U8, RECORD(1));
OPS(BT_POINT, RULE(battlerpoint, "point, key, operator, expression or value"));
OPS(BT_FLAG, RULE(battlerflag, "source, operator, value"));
OPS(BT_DROPS, U8, RECORD(2));
OPS(BT_OP, RULE(battlerop, "operator, value"));
OPS(BT_TARGET, B(4), BATTLERSEL);
constexpr SOPSUBROW BATTLERROWS[] = {
    {0, EMPTY},    {0xFF, EMPTY},  {1, O_NAMEOP},  {2, BT_STAT2}, {3, BT_STAT3},    {4, BT_STAT4},   {5, BT_STAT5},
    {6, BT_STAT6}, {7, BT_LEVEL},  {8, O_PICSET},  {9, O_OPB2},   {10, BT_COND},    {11, BT_EFFECT}, {12, BT_POINT},
    {13, BT_FLAG}, {14, O_OPEXPR}, {15, BT_DROPS}, {16, BT_OP},   {17, O_B8},       {18, BT_TARGET}, {19, O_ANIMOP},
    {20, O_OPB1},  {21, O_U8},     {22, O_OPB4},   {23, O_OPB2},  {24, O_KEYTABLE}, {25, O_B3},
};
// Used by the bc command and by sub-command 12 of member, so a changed row alters the layout of
// both.
constexpr SOPSUB BATTLERSUB{"battler", BATTLERROWS};

// member (after the member selector)
OPS(M_STAT, RULE(memberstat, "operator, form, expression or 16 bits, 16 bits for assignments"));
OPS(M_JOBS, RULE(memberslots<1>, "slot, mode, per job type"));
OPS(M_EQUIP, RULE(memberslots<2>, "slot, mode, per equipment type"));
OPS(M_B4EXPR, B(4), EXPR);
// Nests one sub-command in another: after code 12 a second code byte picks the battler row. The
// bytes 12, 21 and one more byte make a complete tail.
OPS(M_BATTLER, SUB(BATTLERSUB));
constexpr SOPSUBROW MEMBERROWS[] = {
    {0, M_STAT},   {1, M_JOBS}, {2, M_EQUIP}, {3, O_U8EXPR},  {4, O_U8EXPR}, {5, O_U8EXPR},   {6, M_B4EXPR},
    {7, M_B4EXPR}, {8, O_I16},  {9, O_U8},    {10, O_MEMSEL}, {11, EMPTY},   {12, M_BATTLER},
};
constexpr SOPSUB MEMBERSUB{"member", MEMBERROWS};

// fc (after the character reference)
OPS(F_MOVE, RULE(fcmove, "byte, mode, byte; expression and 16 bits for mode 6"));
OPS(F_MAP, U8, MAPREF);
OPS(F_SIZE, RULE(fcsize, "byte, kind, 4, 0 or 2 bytes"));
OPS(F_TOUCH, RULE(fctouch, "3 bytes, kind, 4 bytes or a character reference"));
OPS(F_WALK, POSITION, POSITION, U8);
OPS(F_PATH, POSITION, POSITION);
OPS(F_MUSIC, U8, MUSIC);
constexpr SOPSUBROW FCROWS[] = {
    {0, EMPTY},     {29, EMPTY},    {30, EMPTY},     {0xFF, EMPTY},     {1, O_I16},        {2, O_U8EXPR},
    {3, O_U8EXPR},  {6, O_U8EXPR},  {7, O_U8EXPR},   {8, O_U8EXPR},     {9, O_U8EXPR},     {10, O_U8EXPR},
    {11, O_U8EXPR}, {12, O_U8EXPR}, {4, F_MOVE},     {5, F_MAP},        {13, O_B3},        {14, O_U8IDLIST},
    {15, F_SIZE},   {16, O_PICSET}, {17, O_U8},      {18, O_B8},        {19, F_TOUCH},     {20, F_WALK},
    {21, F_PATH},   {22, O_B7},     {23, O_CHARREF}, {24, O_U8CHARREF}, {25, O_U8CHARREF}, {26, O_REGIONOP},
    {27, O_B3},     {28, F_MUSIC},  {31, O_ANIMOP},
};
constexpr SOPSUB FCSUB{"fc", FCROWS};

// mc (after the cell's 16 bits)
OPS(MC_PAIRS, U8, COUNTED(4));
OPS(MC_DIALOG, SELECTDLG);
constexpr SOPSUBROW MCROWS[] = {
    {0, O_IDLIST}, {5, O_IDLIST}, {6, O_IDLIST},   {1, O_B3},       {2, O_B3},
    {3, O_B3},     {7, O_B3},     {4, O_U8IDLIST}, {9, O_U8IDLIST}, {8, MC_PAIRS},
    {10, EMPTY},   {13, EMPTY},   {0xFF, EMPTY},   {11, MC_DIALOG}, {12, O_REGIONOP},
};
constexpr SOPSUB MCSUB{"mc", MCROWS};

// ---- Event commands.

OPS(C_JUMP, JUMP);
OPS(C_IF, EXPR, JUMP);
OPS(C_CALL, EVCALL, CHARREF);
OPS(C_EVFLAG, FLAGREF, OPEXPR);
OPS(C_EVTEXT, I16, TEXTVAR);
OPS(C_EVCOMBI, RULE(evcombi, "16 bits, operator (0xFE: nothing more), id list or argument expressions"));
OPS(C_GLCOND, U8, IDLIST);
OPS(C_TEXT, RULE(textcmd, "18 bytes, face byte, face fields, 7 bytes, text, 38 bytes, text"));
OPS(C_SELECT, SUB(SELECTSUB));
OPS(C_INPNUM, TEXT, B(41));
OPS(C_IMAGE, RULE(image, "layer byte; the image sub-command when the layer is not negative"));
OPS(C_BATTLE, RULE(battle, "60 bytes, id lists, counts, expressions and music settings"));
OPS(C_RAND, EXPR, EXPR);
OPS(C_TIMER, SUB(TIMERSUB));
OPS(C_FC, CHARREF, SUB(FCSUB));
OPS(C_MAPREF, MAPREF);
OPS(C_SETMAPDAT, SUB(SETMAPDATSUB));
OPS(C_MC, I16, SUB(MCSUB));
OPS(C_ITEM, RULE(item, "item mode and its operands (none at the end of the code)"));
OPS(C_ZUKAN, RULE(zukan, "16 bits, entry, entry's operands"));
OPS(C_PARTY, I16, SUB(PARTYSUB));
OPS(C_GETDLG, RULE(getdlg, "text, member selector, expressions, 16 bits, pairs and an expression"));
OPS(C_MEMSLCBOX, RULE(memslcbox, "byte, kind, 16 bits for kinds 1-3, text, 5 bytes"));
OPS(C_MEMBER, MEMSEL, SUB(MEMBERSUB));
OPS(C_ENEDF, RULE(enedf, "kind, index, 3 bytes when both are set"));
OPS(C_RETPOS, SUB(RETPOSSUB));
OPS(C_CAPROLL, TEXT, B(16));
OPS(C_PLAYTIME, RULE(playtime, "mode (0xFF: nothing more), 4 bytes"));
OPS(C_MUSIC, I16, MUSIC);
OPS(C_SHAKE, RULE(shake, "mode, 0, 10 or 8 bytes"));
OPS(C_FADE, SUB(FADESUB));
// The leading byte comes before the mode. Mode 0 makes the operands 1 + 1 + 16 = 18 bytes, another
// mode only 2.
OPS(C_SETBTFADE, U8, SUB(SETBTFADESUB));
OPS(C_RASOP, RULE(rasop, "switch, 4 bytes when on"));
OPS(C_SCRBEND, RULE(scrbend, "four edges, each a byte and 4 bytes when 0"));
OPS(C_FEFFECT, RULE(feffect, "3 bytes, count, count + 1 character references, byte"));
OPS(C_B37, B(37));
OPS(C_BC, BATTLERSEL, SUB(BATTLERSUB));
OPS(C_BEFFECT, RULE(beffect, "3 bytes, count, battler selectors, battler selector, 3 bytes"));
OPS(C_BTCHDMG, U8, IDLIST);
OPS(C_BTTOPDSP, RECORD(3));
OPS(C_BTRES, TEXT, U8);
OPS(C_EXIWARP, EXPR, I16);
OPS(C_BATTLERSEL, BATTLERSEL);

// The order of the entries is free, since they are looked up by id. An id must be below 256 and
// should appear once: the index has 256 places, and a later entry would replace an earlier one.
constexpr SCMDLAYOUT COMMANDS[] = {
    {EV_END, "end", EMPTY},
    {EV_RETURN, "return", EMPTY},
    {EV_GOTO, "goto", C_JUMP},
    {EV_IF, "if", C_IF},
    {EV_UNIF, "unif", C_IF},
    {EV_AND, "and", EMPTY},
    {EV_OR, "or", EMPTY},
    {EV_NOT, "not", EMPTY},
    {EV_TRUE, "true", O_U8},
    {EV_GAMEOVER, "gameover", EMPTY},
    {EV_SUBEVENT, "subevent", C_CALL},
    {EV_RESEVENT, "resevent", C_CALL},
    {EV_EVFLAG, "evflag", C_EVFLAG},
    {EV_EVTEXT, "evtext", C_EVTEXT},
    {EV_EVCOMBI, "evcombi", C_EVCOMBI},
    {EV_GLCOND, "glcond", C_GLCOND},
    {EV_TEXT, "text", C_TEXT},
    {EV_SELECT, "select", C_SELECT},
    {EV_SELECT2, "select2", C_SELECT},
    {EV_INPNUM, "inpnum", C_INPNUM},
    {EV_IMAGE, "image", C_IMAGE},
    {EV_BATTLE, "battle", C_BATTLE},
    {EV_RAND, "rand", C_RAND},
    {EV_TIMER, "timer", C_TIMER},
    {EV_FCSLC, "fcslc", O_CHARREF},
    {EV_FC, "fc", C_FC},
    {EV_FCACTOR, "fcactor", O_CHARREF},
    {EV_FCWAIT, "fcwait", O_CHARREF},
    {EV_FCSCROLL, "fcscroll", O_CHARREF},
    {EV_CHANGEMAP, "changemap", C_MAPREF},
    {EV_SETMAPDAT, "setmapdat", C_SETMAPDAT},
    {EV_MC, "mc", C_MC},
    {EV_ITEM, "item", C_ITEM},
    {EV_ZUKAN, "zukan", C_ZUKAN},
    {EV_BUY, "buy", O_B4},
    {EV_PARTY, "party", C_PARTY},
    {EV_ENPARTY, "enparty", O_B3},
    {EV_GETDLG, "getdlg", C_GETDLG},
    {EV_MEMSLC, "memslc", O_MEMSEL},
    {EV_MEMSLCBOX, "memslcbox", C_MEMSLCBOX},
    {EV_MEMBER, "member", C_MEMBER},
    {EV_ENEDF, "enedf", C_ENEDF},
    {EV_CONSUME, "consume", EMPTY},
    {EV_RETPOS, "retpos", C_RETPOS},
    {EV_SAVEBOX, "savebox", EMPTY},
    {EV_CAMPBOX, "campbox", EMPTY},
    {EV_CONFIG, "config", O_U8},
    {EV_CAPROLL, "caproll", C_CAPROLL},
    {EV_PLAYTIME, "playtime", C_PLAYTIME},
    {EV_SOUND, "sound", O_I16},
    {EV_MUSIC, "music", C_MUSIC},
    {EV_FLASH, "flash", O_B7},
    {EV_SHAKE, "shake", C_SHAKE},
    {EV_FADE, "fade", C_FADE},
    {EV_SETBTFADE, "setbtfade", C_SETBTFADE},
    {EV_RASOP, "rasop", C_RASOP},
    {EV_WAIT, "wait", O_I16},
    {EV_SCROLL, "scroll", O_B6},
    {EV_SCRBEND, "scrbend", C_SCRBEND},
    {EV_SCRPOS, "scrpos", O_B8},
    {EV_MAPNAME, "mapname", O_I16},
    {EV_MFADE, "mfade", O_B7},
    {EV_HOLCIRCLE, "holcircle", O_B6},
    {EV_FEFFECT, "feffect", C_FEFFECT},
    {EV_WAITEFFECT, "waiteffect", EMPTY},
    {EV_CLEAREFFECT, "cleareffect", EMPTY},
    {EV_FRAME, "frame", O_B3},
    {EV_BOXCOL, "boxcol", C_B37},
    {EV_CURSOR, "cursor", O_B4},
    {EV_BCSLC, "bcslc", C_BATTLERSEL},
    {EV_BCMSLC, "bcmslc", O_I16},
    {EV_BC, "bc", C_BC},
    {EV_BEFFECT, "beffect", C_BEFFECT},
    {EV_BTFIELD, "btfield", O_IDLIST},
    {EV_FRONTEFC, "frontefc", O_IDLIST},
    {EV_BTCHDMG, "btchdmg", C_BTCHDMG},
    {EV_BTOVER, "btover", O_I16},
    {EV_BTTOPDSP, "bttopdsp", C_BTTOPDSP},
    {EV_BTWAITDOWN, "btwaitdown", EMPTY},
    {EV_BTRES, "btres", C_BTRES},
    {EV_BTFSTEVS, "btfstevs", EMPTY},
    {EV_EXIWARP, "exiwarp", C_EXIWARP},
};

// ---- Expression kinds.

OPS(X_TWO, NODE, NODE);
OPS(X_THREE, NODE, NODE, NODE);
OPS(X_ONE, NODE);
// The bounds are expression blocks with a 32-bit length in front, unlike the operands of the
// arithmetic kinds, which are nodes placed inline without a length.
OPS(X_RAND, EXPR, EXPR);
OPS(X_FLAG, FLAGREF);
OPS(X_EVC, I16, NODE);
OPS(X_FC, CHARREF, U8);
OPS(X_MEM, RULE(expmember, "member selector, byte, mode, 16 bits for modes 1 and 2"));
OPS(X_I64, I64);
OPS(X_EVREF, EVREF);
OPS(X_EVBLOCK, EVBLOCK);

// A node is written with its kind first and its operands behind it. Adding two literals takes 2
// bytes for the kind and 2 + 8 for each literal, 22 in all.
constexpr SCMDLAYOUT KINDS[] = {
    {EX_LITERAL, "literal", X_I64},
    {EX_PAREN, "paren", X_ONE},
    {EX_NEG, "neg", X_ONE},
    {EX_NOT, "not", X_ONE},
    {EX_ADD, "add", X_TWO},
    {EX_SUB, "sub", X_TWO},
    {EX_MUL, "mul", X_TWO},
    {EX_DIV, "div", X_TWO},
    {EX_MOD, "mod", X_TWO},
    {EX_POW, "pow", X_TWO},
    {EX_LAND, "land", X_TWO},
    {EX_LOR, "lor", X_TWO},
    {EX_BAND, "band", X_TWO},
    {EX_BOR, "bor", X_TWO},
    {EX_BXOR, "bxor", X_TWO},
    {EX_EQ, "eq", X_TWO},
    {EX_NE, "ne", X_TWO},
    {EX_GT, "gt", X_TWO},
    {EX_LT, "lt", X_TWO},
    {EX_GE, "ge", X_TWO},
    {EX_LE, "le", X_TWO},
    {EX_MAX, "max", X_TWO},
    {EX_MIN, "min", X_TWO},
    {EX_RAND, "rand", X_RAND},
    {EX_IF, "if", X_THREE},
    {EX_EVF, "evf", X_FLAG},
    {EX_EVC, "evc", X_EVC},
    {EX_MC, "mc", O_B3},
    {EX_FC, "fc", X_FC},
    {EX_MEM, "mem", X_MEM},
    {EX_PARTY, "party", O_B4},
    {EX_ENEDF, "enedf", O_B4},
    {EX_MFADE, "mfade", O_I16},
    {EX_HOLCIRCLE, "holcircle", O_U8},
    {EX_NOWRES, "nowres", EMPTY},
    {EX_MAP, "map", EMPTY},
    {EX_EVENT, "event", X_EVREF},
    {EX_EVECOM, "evecom", X_EVBLOCK},
};

// ---- Movement-pattern commands.

OPS(V_ANS, I16, U8);
OPS(V_TWOBYTES, U8, U8);
OPS(V_TWO16, I16, I16);
// Movement ids are a number range of their own with their own index, so an id here may equal an
// event command's id without a clash.
constexpr SCMDLAYOUT MVPATS[] = {
    {MV_KEY, "key", EMPTY},
    {MV_UNKEY, "unkey", EMPTY},
    {MV_WAITKEY, "waitkey", EMPTY},
    {MV_WAITNOKEY, "waitnokey", EMPTY},
    {MV_NO, "no", EMPTY},
    {MV_RAND, "rand", EMPTY},
    {MV_FOLLOW, "follow", EMPTY},
    {MV_UNFOLLOW, "unfollow", EMPTY},
    {MV_L, "l", EMPTY},
    {MV_R, "r", EMPTY},
    {MV_D, "d", EMPTY},
    {MV_U, "u", EMPTY},
    {MV_LU, "lu", EMPTY},
    {MV_RU, "ru", EMPTY},
    {MV_LD, "ld", EMPTY},
    {MV_RD, "rd", EMPTY},
    {MV_FR, "fr", EMPTY},
    {MV_BK, "bk", EMPTY},
    {MV_WAIT, "wait", O_I16},
    {MV_SPD, "spd", O_I16},
    {MV_ANS, "ans", V_ANS},
    {MV_ANI, "ani", O_U8},
    {MV_ANW, "anw", O_I16},
    {MV_JUMP, "jump", O_I16},
    {MV_FLOAT, "float", O_I16},
    {MV_G, "g", O_I16},
    {MV_DAPR, "dapr", EMPTY},
    {MV_SOUND, "sound", O_I16},
    {MV_NOSTOP, "nostop", O_U8},
    {MV_DIAG, "diag", O_U8},
    {MV_AUTHIT, "authit", O_U8},
    {MV_FLAG4, "flag4", O_I16},
    {MV_EVENT, "event", X_EVREF},
    {MV_DIRE, "dire", V_TWOBYTES},
    {MV_EVTIME, "evtime", O_U8},
    {MV_BLRGN, "blrgn", O_IDLIST},
    {MV_STARTAN, "startan", V_TWO16},
    {MV_WAITSTAN, "waitstan", EMPTY},
    {MV_ENDAN, "endan", EMPTY},
    {MV_WAITEDAN, "waitedan", EMPTY},
    {MV_BLINK, "blink", O_I16},
};
#undef OPS

using LAYOUTINDEX = std::array<const SCMDLAYOUT *, 256>;

LAYOUTINDEX makeindex(std::span<const SCMDLAYOUT> table)
{
    // The braces set every place to null, and that null is how an id without a layout is
    // recognised later.
    LAYOUTINDEX a{};
    for (const SCMDLAYOUT &l : table)
        a[l.id] = &l;
    return a;
}

// Ids are 16 bits wide but the index ends at 255. An id such as 300 gives null here instead of
// reading past the array.
const SCMDLAYOUT *find(const LAYOUTINDEX &index, uint16_t id) { return id < index.size() ? index[id] : nullptr; }

} // namespace

const SCMDLAYOUT *cmdlayout(uint16_t id)
{
    // Built at the first call and kept from then on. The returned pointers lead into the constant
    // table, so callers may hold them and must not free them.
    static const LAYOUTINDEX index = makeindex(COMMANDS);
    return find(index, id);
}
const SCMDLAYOUT *exprlayout(uint16_t kind)
{
    static const LAYOUTINDEX index = makeindex(KINDS);
    return find(index, kind);
}
const SCMDLAYOUT *mvpatlayout(uint16_t id)
{
    static const LAYOUTINDEX index = makeindex(MVPATS);
    return find(index, id);
}

const SOPSUBROW *sublayout(const SOPSUB &sub, uint8_t code)
{
    for (const SOPSUBROW &row : sub.rows)
        if (row.code == code)
            return &row;
    // Null alone does not mean bad code: for a sub-table with othersempty set it means that the
    // code takes no operands, so a caller has to look at that flag too.
    return nullptr;
}

bool walkcommand(SOPCURSOR &c, int depth)
{
    uint16_t id = c.u16();
    if (!c.ok())
        return false;
    // The id is noted before its layout is looked up, so an unknown id is still in the list when
    // the walk stops at it. An id that could not be read is not.
    if (c.ids)
        c.ids->push_back(id);
    const SCMDLAYOUT *layout = cmdlayout(id);
    if (!layout)
        return c.fail(OPE_UNKNOWNCMD, "unknown id " + std::to_string(id));
    return walkoperands(c, *layout, depth);
}

bool walknode(SOPCURSOR &c, int depth)
{
    // Nodes contain nodes, so the depth of the recursion is set by the data; this limit keeps a
    // deeply nested expression from using up the stack. A depth equal to MAXDEPTH still passes.
    if (depth > MAXDEPTH)
        return c.fail(OPE_TOODEEP, "too deep");
    uint16_t kind = c.u16();
    if (!c.ok())
        return false;
    const SCMDLAYOUT *layout = exprlayout(kind);
    // Unknown kinds share the error code of unknown commands; only the text tells them apart.
    if (!layout)
        return c.fail(OPE_UNKNOWNCMD, "node kind " + std::to_string(kind));
    return walkoperands(c, *layout, depth);
}

bool walkevent(const SBUFFER &code, std::string *why, std::vector<uint16_t> *ids)
{
    SOPCURSOR c(code);
    c.ids = ids;
    // The walk goes on to the end of the buffer and does not stop at an end command, which is
    // stepped over like the others. It always finishes, because a command either uses up at least
    // its 2-byte id or sets the error.
    while (c.ok() && !c.atend())
        walkcommand(c, 0);
    if (why)
        *why = c.why();
    return c.ok();
}

bool walkexpr(const SBUFFER &code, std::string *why)
{
    SOPCURSOR c(code);
    // An empty buffer passes without being read. Otherwise the one node must use up the whole
    // buffer: a literal is 2 + 8 = 10 bytes, so the same literal with an eleventh byte behind it
    // gives false.
    bool ok = code.len() == 0 || (walknode(c, 0) && c.atend());
    if (why)
        *why = c.why();
    return ok;
}

bool walkmvpat(const SBUFFER &code, std::string *why)
{
    SOPCURSOR c(code);
    while (c.ok() && !c.atend()) {
        uint16_t id = c.u16();
        // Leaves before the lookup, so that a half-read id is not reported as an unknown movement
        // id in place of the real error.
        if (!c.ok())
            break;
        const SCMDLAYOUT *layout = mvpatlayout(id);
        if (!layout) {
            c.fail(OPE_UNKNOWNCMD, "unknown movement id " + std::to_string(id));
            break;
        }
        // The result is not needed here, since the loop condition tests the cursor before the next
        // command is read.
        walkoperands(c, *layout, 0);
    }
    if (why)
        *why = c.why();
    return c.ok();
}
