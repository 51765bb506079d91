/*
 * Evaluates a byte-coded formula in one pass from left to right, giving its value and, when a text
 * is passed, appending its rendering as the same bytes are read. expression applies the operators
 * and operand fetches the values; the two call each other for nested code. They share one cursor,
 * held by reference in READER, so an operand must consume its full data even without a battler or
 * a text.
 */
#include "runtime/rules/equation.h"

#include <cmath>

#include "core/base/sstr.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/serial.h"
#include "runtime/rules/battlerset.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/numbertext.h"

namespace {

// Nested expressions deeper than this end the whole code: the converter never writes them and
// the stack stays bounded on damaged data.
constexpr int MAXDEPTH = 200;

enum : uint8_t {
    TAGSTAT = 0,
    TAGCDP = 1,
    TAGEVENTVAR = 2,
    TAGAGGREGATE = 3,
    TAGCOND = 4,
    TAGNESTED = 254,
    TAGREAL = 255,
};

// Bits 0x04/0x08 and 0x10/0x20 are two pairs of filters: with neither bit of a pair set, aggregate
// takes nobody. For example, 0x15 sums a stat over the able battlers of the own side.
enum : uint8_t {
    AGGSTAT = 0x01,
    AGGCDP = 0x02,
    AGGABLE = 0x04,
    AGGUNABLE = 0x08,
    AGGOWN = 0x10,
    AGGOTHER = 0x20,
};

// Bounded reads: missing bytes are 0 and leave the cursor at the end.
class READER {
public:
    READER(const SEQUATION &e, uint32_t &c) : code(e), cursor(c) {}
    bool inside() const { return cursor < code.len(); }
    // Joins n bytes, the lowest first, so 34 12 gives 0x1234. n must not exceed 4, or the shift
    // would pass the width of v.
    uint32_t bytes(uint32_t n)
    {
        uint32_t v = 0;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t b = inside() ? code.data()[cursor++] : 0;
            v |= b << (8 * i);
        }
        return v;
    }
    // A double cut off by the end of the code is filled up with zero bytes.
    double real()
    {
        uint8_t raw[8] = {};
        for (uint8_t &b : raw)
            b = (uint8_t)bytes(1);
        return gamenumber(omra::ser::getreal(raw));
    }
    const SEQUATION &code;
    uint32_t &cursor;
};

SSTR recordname(const SNMICEXARRAY &list, int id)
{
    const SNMICEX *r = list.at(id);
    return r ? r->getname() : SSTR();
}

// Adds up a stat, a point value or, with neither bit set, 1 per battler; the stat bit wins when
// both are set. Without a battle the current party stands for the own side and the other side adds
// nothing.
double aggregate(const CBCHARA &b, int16_t id, uint8_t flags)
{
    double sum = 0;
    auto take = [&](const CBCHARA &c) {
        bool able = teststate(c, 2);
        if (!((flags & AGGABLE) && able) && !((flags & AGGUNABLE) && !able))
            return;
        if (flags & AGGSTAT)
            sataddto(&sum, statvalue(c, id), GAMELOW);
        else if (flags & AGGCDP)
            sataddto(&sum, c.points.get(id), GAMELOW);
        else
            sataddto(&sum, 1, GAMELOW);
    };
    if (b.battle) {
        for (int i = 0; i < b.battle->battlercount(); ++i) {
            const CBCHARA *c = b.battle->battlerat(i);
            if (!c || !c->present)
                continue;
            bool own = c->side == b.side;
            if ((own && (flags & AGGOWN)) || (!own && (flags & AGGOTHER)))
                take(*c);
        }
    } else if (flags & AGGOWN) {
        if (const SBATTLERSET *party = currentparty())
            for (int i = 0; i < party->battlercount(); ++i)
                if (const CBCHARA *c = party->battlerat(i))
                    take(*c);
    }
    return sum;
}

void aggregatetext(SSTR &text, int16_t id, uint8_t flags)
{
    bool own = flags & AGGOWN, other = flags & AGGOTHER;
    text += own && other ? "all:" : own ? "mem:" : "ene:";
    bool able = flags & AGGABLE, unable = flags & AGGUNABLE;
    // With both bits set the filter lets everyone through, so no prefix is written.
    if (!(able && unable))
        text += able ? "ns:" : "sf:";
    if (flags & AGGSTAT)
        text += recordname(gamedb.stats, id);
    else if (flags & AGGCDP)
        text += recordname(gamedb.cdps, id);
    else
        text += "count";
}

// end receives the byte that ended the expression (0 at the end of the code).
double expression(READER &in, const CBCHARA *b, SSTR *text, int depth, uint8_t &end);

double operand(READER &in, const CBCHARA *b, SSTR *text, int depth)
{
    uint8_t tag = (uint8_t)in.bytes(1);
    if (tag == TAGREAL) {
        double v = in.real();
        if (text) {
            // numtext replaces its text, so the number is built apart and then appended.
            SSTR t;
            numtext(t, v, 3, 2);
            *text += t;
        }
        return v;
    }
    if (tag == TAGNESTED) {
        if (text)
            *text += "(";
        if (depth >= MAXDEPTH) {
            // With the cursor at the end, every enclosing level finds no more code and stops too.
            in.cursor = in.code.len();
            return 0;
        }
        uint8_t end = 0;
        double v = expression(in, b, text, depth + 1, end);
        // The compiler ends a nested expression with 0, which renders as nothing: the
        // bracket is closed here so that the text stays balanced.
        if (text && end != ')')
            *text += ")";
        return v;
    }
    // Read before the switch, so an unknown tag still consumes its id bytes and yields 0. The id
    // is signed: FF FF gives -1.
    int16_t id = (int16_t)in.bytes(2);
    switch (tag) {
    case TAGSTAT:
        if (text)
            *text += recordname(gamedb.stats, id);
        return b ? statvalue(*b, id) : 0;
    case TAGCDP:
        if (text)
            *text += recordname(gamedb.cdps, id);
        return b ? b->points.get(id) : 0;
    case TAGEVENTVAR:
        if (text)
            *text += SSTR("EVF[") + (int32_t)id + "]";
        return gamestate.flags.get(id);
    case TAGAGGREGATE: {
        uint8_t flags = (uint8_t)in.bytes(1);
        if (text)
            aggregatetext(*text, id, flags);
        return b ? aggregate(*b, id, flags) : 0;
    }
    case TAGCOND:
        if (text)
            *text += recordname(gamedb.conds, id);
        return b ? b->conds.get(id) : 0;
    default:
        return 0;
    }
}

// Three nested loops give the precedence: powers innermost, then *, / and %, then + and -. An
// operator that one loop does not handle is passed outward in op. For 2+3*4, sum becomes 2, term
// grows from 3 to 12 and the result is 14. Powers group from the left: 2^3^2 is 8^2 = 64.
double expression(READER &in, const CBCHARA *b, SSTR *text, int depth, uint8_t &end)
{
    end = 0;
    if (!in.inside())
        return 0;
    double sum = 0;
    char additive = 0;
    for (;;) {
        double term = 1;
        char multiplicative = 0;
        uint8_t op;
        for (;;) {
            double factor = 1;
            char power = 0;
            for (;;) {
                double v = operand(in, b, text, depth);
                factor = power == '^' ? satpow(factor, v, GAMEINF) : v;
                bool more = in.inside();
                op = (uint8_t)in.bytes(1);
                if (text && more && op != 0)
                    text->addchar((char)op);
                // An operator in the last byte has no operand after it, so it ends the expression.
                // Without the inside() test the missing tag would read as 0 and stand for stat 0.
                if (op == '^' && in.inside()) {
                    power = '^';
                    continue;
                }
                break;
            }
            if (multiplicative == '*')
                satmulto(&term, factor, GAMELOW);
            else if (multiplicative == '/')
                satdivto(&term, factor, GAMELOW);
            else if (multiplicative == '%') {
                // A zero divisor leaves term as it was: 7 % 0 is 7.
                if (factor != 0)
                    term = std::fmod(term, factor);
            } else
                term = factor;
            if ((op == '*' || op == '/' || op == '%') && in.inside()) {
                multiplicative = (char)op;
                continue;
            }
            break;
        }
        if (additive == '+')
            sataddto(&sum, term, GAMELOW);
        else if (additive == '-')
            sataddto(&sum, -term, GAMELOW);
        else
            sum = term;
        if ((op == '+' || op == '-') && in.inside()) {
            additive = (char)op;
            continue;
        }
        end = op;
        return sum;
    }
}

} // namespace

double evalat(const SEQUATION &equation, const CBCHARA *battler, uint32_t &cursor, SSTR *text)
{
    READER in(equation, cursor);
    uint8_t end = 0;
    return expression(in, battler, text, 0, end);
}

double evalequation(const SEQUATION &equation, const CBCHARA *battler)
{
    uint32_t cursor = 0;
    return evalat(equation, battler, cursor, nullptr);
}

void equationtext(const SEQUATION &equation, SSTR &text)
{
    // evalat appends, so the text is emptied first.
    text = "";
    uint32_t cursor = 0;
    evalat(equation, nullptr, cursor, &text);
}
