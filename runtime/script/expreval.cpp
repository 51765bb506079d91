/*
 * Evaluates the expressions of event code to 64-bit integers. An expression is a tree in prefix
 * order: evalexprnode reads a kind, then its operands through the same cursor, so the order of
 * reads in a case is the order in the data. Kinds 36 and 37 run a whole event through runtoend and
 * take its judgement. That event may evaluate expressions again, which is why depth and steps are
 * limited.
 */
#include "runtime/script/expreval.h"

#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/gamestate.h"
#include "runtime/host/task.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"

namespace {

// Nesting beyond these depths comes only from damaged data or an event that runs itself from
// its own expression; it is reported and read as 0 instead of overflowing the stack.
constexpr int MAXNODEDEPTH = 1000;
constexpr int MAXEVENTDEPTH = 64;
constexpr long MAXEVENTSTEPS = 10000;
// Both counters span nested evaluations: an expression inside an event that an expression runs
// goes on from the depth already reached.
int nodedepth = 0;
int eventdepth = 0;
constexpr const char *TOODEEP = "式またはイベントの入れ子が深すぎます。";

struct SDEPTH {
    int &depth;
    explicit SDEPTH(int &d) : depth(d) { ++depth; }
    ~SDEPTH() { --depth; }
};

// Runs a context to its end inside the evaluation; 1 when it leaves a true judgement.
int64_t runtoend(SEVRUNNER *context)
{
    SJUDGE local;
    if (context) {
        SDEPTH guard(eventdepth);
        if (eventdepth > MAXEVENTDEPTH) {
            report(TOODEEP, "エラー");
            delete context;
        } else {
            // The event must end within this evaluation; one that keeps yielding (waiting for a
            // screen that cannot step meanwhile, or looping) is given up after its loop report,
            // and so is one that the step's command limit stopped.
            SEVRUNNER *chain = context;
            long steps = 0;
            // stepsubevent deletes a context that ends; one given up is deleted below, after at
            // most 10000 yielding steps, and the judgement it has left so far still counts.
            while (stepsubevent(&chain, local)) {
                bool stopped = chain->loopreported || stepcommandsspent();
                if (stopped || ++steps >= MAXEVENTSTEPS) {
                    if (!stopped)
                        report(EVENTLOOPREPORT, "エラー");
                    delete chain;
                    break;
                }
            }
        }
    }
    return local.value > 0 ? 1 : 0;
}

int64_t binary(int kind, int64_t a, int64_t b)
{
    switch (kind) {
    // Unsigned arithmetic wraps where signed overflow would be undefined: the largest value plus 1
    // gives the smallest.
    case 4: return int64_t(uint64_t(a) + uint64_t(b));
    case 5: return int64_t(uint64_t(a) - uint64_t(b));
    case 6: return int64_t(uint64_t(a) * uint64_t(b));
    case 7:
    case 8:
        if (b == 0) {
            report(ASSIGNDIVZERO, RUNTIMEERROR);
            return -1;
        }
        return kind == 7 ? divide64(a, b) : remainder64(a, b);
    case 9: return power64(a, b);
    case 10: return a != 0 && b != 0;
    case 11: return a != 0 || b != 0;
    case 12: return a & b;
    case 13: return a | b;
    case 14: return a ^ b;
    case 15: return a == b;
    case 16: return a != b;
    case 17: return a > b;
    case 18: return a < b;
    case 19: return a >= b;
    case 20: return a <= b;
    case 21: return a > b ? a : b;
    default: return a < b ? a : b;
    }
}

} // namespace

int64_t randombetween(int64_t a, int64_t b)
{
    // Both ends can be drawn and may come in either order: with 5 and 2, lo is 2 and span is 4, so
    // a draw of 10 leaves 10 % 4 = 2 and the result is 4.
    int64_t lo = a < b ? a : b;
    int64_t hi = a < b ? b : a;
    uint64_t span = uint64_t(hi) - uint64_t(lo) + 1; // 0 stands for the whole 64-bit range
    uint64_t r = uint64_t(random62());
    return int64_t(uint64_t(lo) + (span ? r % span : r));
}

int64_t randomrange(const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field, CBATTLE *battle,
                    SJUDGE *judge)
{
    // Two statements, because C++ leaves the order of calls within one argument list open and the
    // first bound must be read first.
    int64_t a = readevalexpr(code, cursor, context, field, battle, judge);
    int64_t b = readevalexpr(code, cursor, context, field, battle, judge);
    return randombetween(a, b);
}

int64_t readevalexpr(const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field, CBATTLE *battle,
                     SJUDGE *judge)
{
    SBUFFER block;
    // Evaluation works on the cut-out block with a cursor of its own, so the caller's position
    // doesn't depend on where it stops.
    codeblock(code, cursor, block);
    return evalexpr(block, context, field, battle, judge);
}

int64_t evalexpr(const SBUFFER &buffer, SEVRUNNER *context, CFIELD *field, CBATTLE *battle, SJUDGE *judge)
{
    if (buffer.empty())
        return 0;
    uint32_t cursor = 0;
    return evalexprnode(buffer, context, field, battle, judge, cursor);
}

int64_t evalexprnode(const SBUFFER &b, SEVRUNNER *context, CFIELD *field, CBATTLE *battle, SJUDGE *judge,
                     uint32_t &cursor)
{
    SDEPTH guard(nodedepth);
    if (nodedepth > MAXNODEDEPTH) {
        report(TOODEEP, "エラー");
        // Going to the end keeps the nodes still open from reading on in the middle of the one
        // refused.
        cursor = b.len();
        return 0;
    }
    auto node = [&]() { return evalexprnode(b, context, field, battle, judge, cursor); };
    int16_t kind = codes16(b, cursor);
    switch (kind) {
    case 0:
        return codes64(b, cursor);
    case 1:
        return node();
    case 2:
        return int64_t(0 - uint64_t(node()));
    case 3:
        return node() == 0;
    case 24: {
        // Both branches are evaluated whatever c is, since that moves the cursor past them; a
        // random draw or an event in the branch not taken happens too.
        int64_t c = node();
        int64_t x = node();
        int64_t y = node();
        return c != 0 ? x : y;
    }
    case 23:
        return randomrange(b, cursor, context, field, battle, judge);
    case 25:
        return readflagref(b, cursor, context, field, battle, judge, nullptr, nullptr);
    case 26: {
        uint16_t n = codeu16(b, cursor);
        // Cut to 16 bits: 65537 looks up id 1.
        int16_t id = int16_t(node());
        const SINDEXCOMBI *set = gamestate.idsets.at(n);
        return set && set->contains(id);
    }
    case 27: {
        int16_t cell = readmapcellref(b, cursor, field);
        // Read before the tests, so the cursor passes it even when there is no field or cell.
        uint8_t attr = codeu8(b, cursor);
        return field && cell >= 0 && evworld.cellattr ? evworld.cellattr(field, cell, attr) : 0;
    }
    case 28: {
        int16_t chara = readcharref(b, cursor, context, field, judge);
        uint8_t attr = codeu8(b, cursor);
        return field && chara >= 0 && evworld.charattr ? evworld.charattr(field, chara, attr) : 0;
    }
    case 29: {
        int16_t member = readmemref(b, cursor, context, field, battle, judge);
        uint8_t initial = codeu8(b, cursor);
        uint8_t attr = codeu8(b, cursor);
        // The key is stored for attributes 1 and 2; reading it for others would eat the start of
        // what follows.
        int16_t key = attr == 1 || attr == 2 ? codes16(b, cursor) : int16_t(-1);
        return member >= 0 && evworld.memberattr ? evworld.memberattr(member, initial, attr, key) : 0;
    }
    case 30: {
        int16_t party = readid(b, cursor, context ? context->selected : int16_t(-1));
        uint8_t initial = codeu8(b, cursor);
        uint8_t attr = codeu8(b, cursor);
        if (party < 0)
            party = gamestate.party;
        return evworld.partyattr ? evworld.partyattr(party, initial, attr) : 0;
    }
    case 31: {
        int16_t t = codes16(b, cursor);
        int16_t k = codes16(b, cursor);
        return k < 0 ? 0 : gamestate.bags.getcopy(t).get(k);
    }
    case 32: {
        uint8_t selector = codeu8(b, cursor);
        uint8_t attr = codeu8(b, cursor);
        // A nonzero selector asks the field alone and gives 0 without it; 0 takes the battle
        // first, then the field, then the root task.
        CFLBTBASE *scene = selector ? fieldscene(field) : eventscene(field, battle);
        if (!scene)
            return 0;
        return attr == 0 ? int64_t(scene->view.mainfadecolour) : attr == 1 ? int64_t(int16_t(scene->view.mainfade)) : 0;
    }
    case 33: {
        uint8_t attr = codeu8(b, cursor);
        CFLBTBASE *scene = fieldscene(field);
        // Without a field scene this goes straight to the root task, even when a battle is given.
        if (!scene)
            scene = eventscene(nullptr, nullptr);
        if (!scene)
            return 0;
        return attr == 0 ? int64_t(scene->view.spotcolour) : attr == 1 ? int64_t(scene->view.spotradius) : 0;
    }
    case 34:
        if (!judge)
            return 0;
        if (judge->value < 0) {
            report(BADJUDGEMENT, "エラー");
            return 0;
        }
        return judge->value;
    case 35:
        return fieldmap(field);
    case 36: {
        SEVREF ref;
        codeevref(b, cursor, ref);
        SEVRUNNER *run = nullptr;
        // The event gets no owner, select box or caller, but it does get the cost of the context
        // that evaluates the expression.
        if (ref.isset())
            run = new SEVRUNNER(SEVSCENE{nullptr, field, battle, nullptr}, ref, nullptr, false, -1,
                                context ? context->cost : nullptr);
        return runtoend(run);
    }
    case 37: {
        SBUFFER code;
        codeblock(b, cursor, code);
        return runtoend(new SEVRUNNER(SEVSCENE{nullptr, field, battle, nullptr}, &code, nullptr, nullptr, false, -1,
                                      context ? context->cost : nullptr));
    }
    default:
        if (kind >= 4 && kind <= 22) {
            // Left is stored before right, and both are read even when the left one already
            // decides kind 10 or 11, so the cursor ends past the whole node.
            int64_t l = node();
            int64_t r = node();
            return binary(kind, l, r);
        }
        report(UNDEFINEDREFMODE, "エラー");
        return 0;
    }
}
