/*
 * Compiles infix battle equations into the byte code, writing operands and operator bytes in the
 * order of the text, with no precedence applied here. compilesequence cuts the text into operands
 * and operators. compileoperand classifies each operand and goes back into compilesequence for a
 * bracket, one depth further down. Both append to the same buffer, so whatever follows a 0xFE byte
 * has to be a whole sequence with its own end byte, even after an error. Names become indexes
 * through the key lists in consttable, which must therefore be filled before anything is compiled.
 * The damage-equation loader runs this compiler over thirteen fields of a line.
 */
#include "converter/lines/loadlines.h"
#include "converter/equation.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/lines/linecursor.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/lines/scanner.h"
#include "converter/lines/linereader.h"
#include "converter/valueparsers.h"
#include "core/base/sbuffer.h"
#include "core/data/dbrecords.h"
#include "core/data/serial.h"

namespace {

// The character itself is the operator byte. compilesequence cuts operands at this same set plus
// ")", so a new operator has to be added in both places.
constexpr const char *OPERATORS = "+-*/%^";
// Brackets nested deeper than this compile as the number 0.
constexpr int MAXEQDEPTH = 100;

// A constant takes nine bytes: the marker 0xFF, then the real as putreal lays it out.
void addreal(SBUFFER &target, double value)
{
    uint8_t raw[8];
    omra::ser::putreal(raw, value);
    target.adddata(0xFF, 1);
    target.addbytes(raw, 8);
}

// The index is cut to 16 bits, so -1 for an unknown name is stored as FF FF. For kind 3 the caller
// has to add the group byte right after this.
void addref(SBUFFER &target, uint8_t kind, int32_t index)
{
    target.adddata(kind, 1);
    target.adddata(uint32_t(int16_t(index)), 2);
}

// The index of the name up to "]" behind prefix, from the key list of type.
int32_t bracketedname(const std::string &operand, size_t prefix, int type, const char *context)
{
    // prefix is the length of the opening part: 6 for "@cond[", so "@cond[abc]" looks up "abc".
    // Text behind the "]" is ignored, and without a "]" the whole rest is the name.
    std::string name = operand.substr(prefix);
    size_t close = name.find(']');
    if (close != std::string::npos)
        name.resize(close);
    return findkey(consttable.entry(type).keys.c_str(), ",", name.c_str(), context);
}

// Declared ahead because the two functions call each other for nested brackets.
void compileoperand(SBUFFER &target, const std::string &operand, double sign, const char *context, int depth);

// One sequence over text (a modifiable copy); stops at the end or at a ")" outside brackets.
void compilesequence(SBUFFER &target, char *text, const char *context, int depth)
{
    char *cursor = text;
    double sign = 1;
    // 0 can stand for none because an operand always comes before the first operator, so no
    // operator byte is ever at position 0.
    uint32_t lastoperator = 0; // position of the operator byte written last, 0 for none
    bool any = false;
    for (;;) {
        cursor = skipchars(cursor, " \t\r\n");
        char *end = splitfields(cursor, "+-*/%^)", 0, nullptr);
        std::string operand(cursor, end);
        while (!operand.empty() && std::strchr(" \t\r\n", operand.back()))
            operand.pop_back();
        cursor = skipchars(end, " \t");
        char op = 0;
        if (*cursor && std::strchr(OPERATORS, *cursor)) {
            op = *cursor;
            while (*cursor && std::strchr(OPERATORS, *cursor))
                cursor++;
        }
        if (operand.empty()) {
            // A minus with no operand before it is a sign, not an operator: no byte is written and
            // the next number is negated. "-5+2" thus compiles to the real -5, "+", the real 2 and
            // the end byte.
            if (op == '-') {
                sign = -1;
                continue;
            }
            // An operator with nothing behind it: its byte becomes the end byte, so the code
            // stays a whole sequence and nothing is read past it.
            if (lastoperator) {
                // For "2+" the bytes are 0xFF, the real 2 and "+"; the "+" is overwritten with 0.
                target.data()[lastoperator] = 0;
                cvreport(std::string(context) + "：演算子の後に値がありません。", CAPTION_ERROR);
            } else if (depth > 0 && !any) {
                // Empty brackets: a sequence needs one operand.
                addreal(target, 0);
                target.adddata(0, 1);
                cvreport(std::string(context) + "：かっこの中に値がありません。", CAPTION_ERROR);
            }
            // An empty text at depth 0 also ends here, with nothing written at all, not even an
            // end byte.
            return;
        }
        compileoperand(target, operand, sign, context, depth);
        sign = 1;
        any = true;
        // op is still 0 when the text ended or a ")" stopped the operand, so this one write gives
        // either the operator or the end byte.
        target.adddata(uint8_t(op), 1);
        if (!op)
            return;
        // Kept as a position, which stays right however much the buffer grows afterwards.
        lastoperator = target.len() - 1;
    }
}

// Tries the operand forms in a fixed order: number, bracket, stat, point value, condition, event
// flag, group value. A name found in both the stat and the point value list therefore means the
// stat. Each branch writes exactly one operand, because the caller puts the operator or end byte
// straight behind it.
void compileoperand(SBUFFER &target, const std::string &operand, double sign, const char *context, int depth)
{
    if (checknumber(operand.c_str(), nullptr)) {
        addreal(target, evalarith(operand.c_str(), nullptr) * sign);
        return;
    }
    if (operand[0] == '(') {
        target.adddata(0xFE, 1);
        if (depth >= MAXEQDEPTH) {
            cvreport(std::string(context) + "：式の入れ子が深すぎます。", CAPTION_ERROR);
            // The 0xFE is already written, so a 0 and an end byte complete the nested sequence;
            // the brackets' content is dropped.
            addreal(target, 0);
            target.adddata(0, 1);
            return;
        }
        // Only the "(" is removed. The ")" stays in and stops the inner sequence: "(1+2)*3" passes
        // on "1+2)", and "*3" is left to the outer call.
        std::string inner = operand.substr(1);
        compilesequence(target, inner.data(), context, depth + 1);
        return;
    }
    const char *name = operand.c_str();
    int32_t index = findkey(consttable.entry(DATATYPE_STAT).keys.c_str(), ",", name, nullptr);
    if (index >= 0) {
        addref(target, 0, index);
        return;
    }
    index = findkey(consttable.entry(DATATYPE_CDP).keys.c_str(), ",", name, nullptr);
    if (index >= 0) {
        addref(target, 1, index);
        return;
    }
    if (beginswith(name, "@cond[")) {
        addref(target, 4, bracketedname(operand, 6, DATATYPE_COND, context));
        return;
    }
    if (beginswith(name, "@evf[")) {
        addref(target, 2, bracketedname(operand, 5, DATATYPE_EVFLAG, context));
        return;
    }
    uint8_t group = 0;
    int16_t gindex = -1;
    if (parsetargetoperand(name, group, gindex, context)) {
        addref(target, 3, gindex);
        target.adddata(group, 1);
        return;
    }
    reportundefined("", name, context);
    // An undefined name still writes a full operand, a stat with index -1, so the code after it
    // keeps its layout.
    addref(target, 0, -1);
}

} // namespace

// Builds the group byte from three parts: 0x10, 0x20 or 0x30 for the side, 0x04, 0x08 or both for
// "ns:" and "sf:", and 1 for a stat or 2 for a point value. "@ene:sf:count" gives 0x28 with index
// 0, and "@mem:" with a stat name gives 0x1D. A name in neither list gives index -1 and still
// returns true, since the text did have the group form.
bool parsetargetoperand(const char *text, uint8_t &group, int16_t &index, const char *context)
{
    if (!text)
        return false;
    uint8_t g;
    if (beginswith(text, "@mem:"))
        g = 0x10;
    else if (beginswith(text, "@ene:"))
        g = 0x20;
    else if (beginswith(text, "@all:"))
        g = 0x30;
    else
        return false;
    // All three prefixes are five characters long.
    const char *p = text + 5;
    if (skipprefix(p, "ns:"))
        g |= 0x04;
    else if (skipprefix(p, "sf:"))
        g |= 0x08;
    else
        g |= 0x0C;
    if (!std::strcmp(p, "count")) {
        index = 0;
    } else {
        int32_t i = findkey(consttable.entry(DATATYPE_STAT).keys.c_str(), ",", p, nullptr);
        if (i >= 0) {
            g |= 1;
        } else {
            i = findkey(consttable.entry(DATATYPE_CDP).keys.c_str(), ",", p, context);
            if (i >= 0)
                g |= 2;
        }
        index = int16_t(i);
    }
    group = g;
    return true;
}

// Appends without clearing, so a caller that refills an equation has to empty it first, as
// parsedmgeqset does.
void compileequation(SBUFFER &target, const char *text, const char *context)
{
    std::string ctx = std::string(context ? context : "") + "式指定";
    std::string copy(text ? text : "");
    compilesequence(target, copy.data(), ctx.c_str(), 0);
}

int32_t parsedmgeqset(SDMGEQSET &set, char *&cursor)
{
    std::string context = "ダメージ等の計算方式";
    // The first field of the line is passed over; the name is the second.
    nextfield(cursor, ",");
    char *name = nextfield(cursor, ",");
    if (name) {
        SSTR label(context.c_str());
        copybounded(set.name, name, SDMGEQSET::NAMELEN, &label);
        context += std::string("「") + name + "」";
    }
    struct SLOT {
        SDMGEQ *equation;
        const char *label;
    };
    // The order of this table is the order of the fields in the line. Note that the last pairs are
    // not regular: antiblock comes before block.
    const SLOT slots[] = {
        {&set.attack[0], "：攻撃パラメータ"},         {&set.antiattack[0], "：反攻撃パラメータ"},
        {&set.attack[1], "：命中パラメータ"},         {&set.antiattack[1], "：反命中パラメータ"},
        {&set.penetration[0], "：貫通パラメータ"},    {&set.antipenetration[0], "：反貫通パラメータ"},
        {&set.penetration[1], "：正確パラメータ"},    {&set.antipenetration[1], "：反正確パラメータ"},
        {&set.critical, "：会心パラメータ"},          {&set.anticritical, "：反会心パラメータ"},
        {&set.antiblock, "：反阻止パラメータ"},       {&set.block, "：阻止パラメータ"},
        {&set.conddefence, "：状態防御パラメータ"},
    };
    for (const SLOT &slot : slots) {
        // A missing field compiles as an empty text, so its equation ends up empty instead of
        // keeping old code.
        char *field = nextfield(cursor, ",");
        slot.equation->clear();
        compileequation(*slot.equation, field ? field : "", (context + slot.label).c_str());
    }
    return checkrest(cursor, context.c_str());
}

bool loaddmgeqsets(SDMGEQSETARRAY &sets)
{
    return loadlinefile("t_info/dmgeq.txt", sets.sets,
                        [&](int32_t k, char *&cursor) { parsedmgeqset(sets.sets[size_t(k)], cursor); });
}
