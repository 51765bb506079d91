// The acting battler's turn: turn start, command, targets, costs, pose, visual effect,
// application (or escape), results and the turn end.
#include <cmath>

#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "runtime/battle/applyaction.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/battle/enemyaction.h"
#include "runtime/battle/gauge.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/host/screengeometry.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/numbertext.h"
#include "runtime/script/evrunner.h"

namespace {

// The steps of SBTLSTATE::actionstate. The numbers are not quite the running order: APPLY (9) goes
// to SPRITEWAIT (8), which goes on to RESULTS (10). beginaction writes a bare 3 to enter at
// VALIDATE, so renumbering here has to be matched there.
enum : uint8_t {
    TURNSTART = 0,
    COMMAND = 1,
    INSPECT = 2,
    VALIDATE = 3,
    TARGETS = 4,
    COSTS = 5,
    POSEWAIT = 6,
    VISUAL = 7,
    SPRITEWAIT = 8,
    APPLY = 9,
    RESULTS = 10,
    TURNEND = 11,
};

// Result flags the sequence sets.
constexpr uint16_t RESULTIDLE = 0x100;
// Set on the actor only when the failed escape is not told by the message box.
constexpr uint16_t RESULTESCAPEFAILED = 0x01;
// The game-database text shown when an escape fails, and the switch that shows it.
constexpr int ESCAPEFAILTEXT = 2;
constexpr int32_t ESCAPETEXTBIT = 0x4000;
// Event flag 4: no pose pictures.
constexpr int32_t NOPOSEBIT = 0x8000;
// The command dialog's child kind: it leaves no pending result, its choice is in the battler.
constexpr int32_t BATTLECOMMANDCHILD = CHILD_NONE;
// The failed escape's message box waits for nobody: a pending result left by it would be taken
// for the next player's closed target selection.
constexpr int32_t ESCAPEBOXCHILD = CHILD_NONE;
// How often one step draws a new command when the drawn one does not start: a rule whose skill
// never starts would otherwise draw without end.
constexpr int COMMANDTRIES = 64;

// Adds to the flags already there, so marks set earlier in the turn stay.
void setresultflag(CBCHARA &b, uint16_t flag)
{
    b.result.dmgc.set16(SDMG::FLAGS, b.result.dmgc.getu16(SDMG::FLAGS) | flag);
}

// Whether the effect can lift a knocked-out condition: its removals hold condition flag 1.
bool revives(const SBTLKOUKA &a)
{
    for (const SSRCSHORT &p : a.condchanges.slots())
        if (p.key >= 0 && p.value < 0)
            if (const SCONDINFO *info = condinfo(p.key))
                if (info->condc.get32(SCONDINFO::FLAGS) & CONDKNOCKOUT)
                    return true;
    return false;
}

// A reciprocal that stays within the game's own infinity: 4 gives 0.25, 0 gives GAMEINF, and plus
// or minus GAMEINF gives 0. escapechance relies on it to divide by a sum that may be zero.
double recip(double z)
{
    if (z == 0)
        return GAMEINF;
    if (std::fabs(z) == GAMEINF)
        return 0;
    return 1 / z;
}

} // namespace

bool effectrevives(const SBTLKOUKA &action) { return revives(action); }

// Weighs the action's escape value against the opposing battlers. Bit 2 of mode picks the second
// set of values (the other escape value, moneykeeprate and the second equation); bit 1 asks for
// the rate as a number instead of rolling it. The rolled answer is 0 or 1, and 2 is kept for a
// battle whose escape is certain.
int CBATTLE::escapechance(const SBTLKOUKA &e, int mode) const
{
    // Tested first, so a battle with both flags set allows no escape.
    if (battleflags() & BATTLENOESCAPE)
        return 0;
    if (battleflags() & BATTLESUREESCAPE)
        return (mode & 1) ? 100000000 : 2;
    bool second = (mode & 2) != 0;
    double b = e.escapevalue(second);
    const SESCRATE &T = second ? gamedb.base.moneykeeprate : gamedb.base.escaperate;
    const double c = T.combine, p = T.value4, q = T.value5, w0 = T.cap, L = T.value7, H = T.value8,
                 M = T.value9, k = T.value3;
    double chance;
    // Zero and infinity are taken as the chance directly and skip the opponents, though the lower
    // bound M still applies to them.
    if (b == 0 || b == GAMEINF)
        chance = b;
    else {
        double A = 0;
        int n = 0;
        int16_t type = e.damagetype();
        const SDMGEQ *eq = nullptr;
        // With a type outside the table eq stays null: each opponent then adds the value 0 but is
        // still counted in n.
        if (type >= 0 && type < gamedb.dmgeqsets.count())
            eq = &gamedb.dmgeqsets.sets[size_t(type)].antiattack[second ? 1 : 0];
        // Only opponents of side 0 that are present and not knocked out hold the party back.
        for (CBCHARA *x : battlers) {
            if (!x || !x->present || x->side == 0 || hascondflag(effectiveconds(*x), CONDKNOCKOUT))
                continue;
            double v = eq ? evalequation(*eq, x) : 0;
            ++n;
            // The number c chooses how the opponents' values join. With -1 the largest counts. An
            // ordinary c sums the roots and raises the sum again below: for c = 2, values 9 and 16
            // give 3 + 4 = 7, then 49; for c = 1 it is the plain sum.
            if (c == -1)
                A = std::max(A, v);
            else if (c == -2)
                A = std::min(A, v);
            else
                A = satadd(A, satpow(v, recip(c), GAMEINF), 0);
        }
        // Scales by the number of opponents before the final power, so the factor is raised along
        // with the sum: with c = 2, k = 1 and three opponents, a sum of 7 becomes 21 and then 441.
        if (k != 0)
            A = satmul(A, satpow(n, k, GAMEINF), 0);
        // These two values of c are selectors, not exponents, so their result is left as it is.
        if (c != -1 && c != -2)
            A = satpow(A, c, GAMEINF);
        // The chance climbs from L towards H as the escape value outgrows A. With p = 1, q = 0, w0
        // = 0, L = 0 and H = 1, b = 20 against A = 10 gives x = y = 2 and a chance of 1 - 1/2 =
        // 0.5. The last term adds y * q, but at least w0.
        double x = satmul(b, recip(A), 0);
        double y = satpow(x, p, GAMEINF);
        chance = satadd(H, -satmul(H - L, recip(y), 0), 0) + std::max(satmul(y, q, 0), w0);
    }
    chance = std::max(chance, M);
    if (mode & 1)
        return ratepermyriad(chance);
    // Held to 0 or 1, so a chance above 1 cannot be taken for the 2 of a certain escape.
    return randomround(chance) >= 1 ? 1 : 0;
}

// Runs the turn of battler i through its steps without a pause until one has to wait for a dialog,
// a pose or an effect, then returns. The step is kept in the battler's state, so the next call
// goes on where this one stopped. A break goes straight to the next step; a return gives way to
// the caller. Setting acting to -1 ends the turn.
void CBATTLE::stepaction(int i)
{
    CBCHARA *bp = battlerat(i);
    if (!bp) {
        acting = -1;
        return;
    }
    CBCHARA &b = *bp;
    SBTLSTATE &s = states[size_t(i)];
    for (;;) {
        switch (s.actionstate) {
        case TURNSTART:
            // Results gather over the whole turn and RESULTS announces them for everyone, so those
            // of the previous turn are wiped for all present battlers, not just the actor.
            for (size_t k = 0; k < battlers.size(); ++k)
                if (battlers[k] && battlers[k]->present)
                    battlers[k]->result.clear();
            // An extra action has to enter at a later step to keep its mark, since this one clears
            // it.
            s.extra = 0;
            battlephase = 0;
            // Has to follow the clearing above: tickconds is handed the actor's result, and what
            // it records must last until RESULTS.
            turnpassives(b);
            tickconds(b.conds, b.result, 0, false);
            if (hintdelay > 0)
                --hintdelay;
            s.actionstate = COMMAND;
            break;
        case COMMAND: {
            // No action exists on this way, so the turn skips to RESULTS, which copes without one.
            if (hascondflag(effectiveconds(b), CONDSKIPTURN)) {
                setresultflag(b, RESULTIDLE);
                s.actionstate = RESULTS;
                break;
            }
            // The dialog returns nothing here: its choice shows as a changed actionstate, set by
            // beginaction. If it closes without one, the state is still COMMAND and the next call
            // opens it again. When the seam gives no dialog, the command is chosen as for a
            // battler the player does not control.
            if (playercontrolled(i) && battleseams.commanddialog) {
                if (!child)
                    if (auto dialog = battleseams.commanddialog(*this, i))
                        attachchild(std::move(dialog), BATTLECOMMANDCHILD);
                hintdelay = 10;
                if (child)
                    return;
            }
            int tries = 0;
            // choosecommand reports success by moving actionstate on, so a state still at COMMAND
            // means that the drawn command did not start. After the last try the battler idles.
            while (s.actionstate == COMMAND && tries++ < COMMANDTRIES)
                choosecommand(*this, i);
            if (s.actionstate == COMMAND) {
                setresultflag(b, RESULTIDLE);
                s.actionstate = RESULTS;
            }
            break;
        }
        case INSPECT:
            if (!resultpending && battleseams.selecttarget && !child) {
                if (auto sel = battleseams.selecttarget(*this, i, 3, 0, 1, 6, true)) {
                    attachchild(std::move(sel), CHILD_DIALOG);
                    return;
                }
            }
            // The selection served only for looking: its result is dropped, so that TARGETS does
            // not take it for a choice of target.
            resultpending = 0;
            s.actionstate = COMMAND;
            if (playercontrolled(i) && battleseams.commanddialog)
                return;
            break;
        // Actions built by beginaction enter here. One that fails the check ends as an idle turn
        // before any cost is paid. Only kinds 1 and 2 need targets picked; the others get theirs
        // in COSTS.
        case VALIDATE: {
            if (!s.action || !battleseams.checkaction(b, *s.action)) {
                setresultflag(b, RESULTIDLE);
                s.actionstate = RESULTS;
                break;
            }
            int kind = s.action->targetkind();
            s.slot = 0;
            s.actionstate = (kind == 1 || kind == 2) ? TARGETS : COSTS;
            break;
        }
        case TARGETS: {
            SBTLKOUKA &a = *s.action;
            int count = std::max<int>(a.targetcount(), 0);
            // A target fixed in advance fills each entry: with a count of 3 and battler 4 the list
            // is 4, 4, 4. No selection opens, even for the player.
            if (s.presettarget >= 0) {
                a.targets.resize(0);
                for (int c = 0; c < count; ++c)
                    a.targets.add(s.presettarget);
                s.actionstate = COSTS;
                break;
            }
            // The state is not changed here, so choosetargets has to move it on; otherwise the
            // loop would come back to this step without end.
            if (!playercontrolled(i) || !battleseams.selecttarget) {
                choosetargets(*this, i);
                break;
            }
            if (resultpending) {
                resultpending = 0;
                // A negative result is a cancelled selection and leads back to the command. An
                // extra action has no command to return to, so it stays here and the loop opens a
                // new selection.
                if (childresult < 0) {
                    if (!s.extra)
                        s.actionstate = COMMAND;
                    // An extra action waits for another selection.
                    break;
                }
                a.targets = chosentargets;
                s.actionstate = COSTS;
                break;
            }
            bool reviving = a.targetkind() == 1 && revives(a);
            uint8_t f3 = a.targetkind() == 1 ? SAMESIDE : OTHERSIDES;
            uint8_t f2 = reviving ? 6 : 1;
            // The cursor starts from the last target. An effect that lifts a knock-out searches
            // with filter 6 instead of 1, and if nobody fits, filter 7 is tried. When that finds
            // nobody either, the turn idles with nothing paid, as COSTS was not reached.
            int start = findmatching(s.lasttarget, 0, b.side, ANYGROUP, f2, f3);
            if (start < 0)
                start = findmatching(s.lasttarget, 0, b.side, ANYGROUP, 7, f3);
            if (start < 0) {
                setresultflag(b, RESULTIDLE);
                s.actionstate = RESULTS;
                break;
            }
            if (!child) {
                // With flag 0x80 the player picks once, and COSTS copies that pick into all the
                // entries.
                int n = (a.targetflags() & 0x80) ? 1 : count;
                if (auto sel = battleseams.selecttarget(*this, start, reviving ? 7 : 3, a.targetflags(), n, 7, false))
                    attachchild(std::move(sel), CHILD_DIALOG);
                else {
                    choosetargets(*this, i);
                    break;
                }
            }
            return;
        }
        case COSTS: {
            SBTLKOUKA &a = *s.action;
            int kind = a.targetkind();
            // Kinds 5 and 6 pay nothing. Only a battler with an owner pays out of the party's bag;
            // for others the bag is null.
            if (kind != 5 && kind != 6) {
                SPARTY *party = b.owner ? currentpartyrecord() : nullptr;
                battleseams.paycost(b, a, party ? &party->bag : nullptr);
            }
            int count = std::max<int>(a.targetcount(), 0);
            if (kind == 1 || kind == 2 || kind == 3) {
                // Kind 3 and flag 0x40 aim at the actor itself, once for each count, whatever was
                // selected before.
                if ((a.targetflags() & 0x40) || kind == 3) {
                    a.targets.resize(0);
                    for (int c = 0; c < count; ++c)
                        a.targets.add(int16_t(i));
                } else if ((a.targetflags() & 0x80) && a.targets.count() > 0) {
                    // Read before the list is emptied. With a count of 3, a pick of battler 5
                    // becomes 5, 5, 5.
                    int16_t first = a.targets[0];
                    a.targets.resize(0);
                    for (int c = 0; c < count; ++c)
                        a.targets.add(first);
                }
                // These flags draw each entry anew around the target picked. 0x08 stays within its
                // side and group, 0x10 within its side but in any group, and 0x20 draws side 0 or
                // 1 as well. An entry with nobody to draw from keeps its target.
                if (a.targetflags() & 0x38)
                    for (int c = 0; c < count && c < a.targets.count(); ++c) {
                        CBCHARA *t = battlerat(a.targets[c]);
                        if (!t)
                            continue;
                        uint8_t side = (a.targetflags() & 0x20) ? uint8_t(randvalue() % 2) : t->side;
                        int8_t group = (a.targetflags() & 0x30) ? ANYGROUP : int8_t(t->group);
                        int n = countmatching(side, group, 1, 0);
                        if (n <= 0)
                            continue;
                        // Picks the match number r, counted from 0. With three matches and r = 1,
                        // the first sees 1 and lowers it to 0, and the second is taken. The filter
                        // has to be the one given to countmatching, or r could run past the last
                        // match.
                        int r = randvalue() % n;
                        for (size_t k = 0; k < battlers.size(); ++k)
                            if (battlers[k] && matches(*battlers[k], side, group, 1, 0) && r-- == 0) {
                                // Swaps entry c alone by rebuilding the list, so the other entries
                                // keep their places and order.
                                std::vector<int16_t> ids = a.targets.ids();
                                ids[size_t(c)] = int16_t(k);
                                a.targets.resize(0);
                                for (int16_t id : ids)
                                    a.targets.add(id);
                                break;
                            }
                    }
            } else {
                // The remaining kinds, escape among them, have the actor as their one target.
                a.targets = SINDEXCOMBI{int16_t(i)};
            }
            // The slot is remembered so that POSEWAIT can hold this line open.
            if (a.showname())
                s.topslot = uint8_t(topdsp.addtopdsp(a));
            if (battleseams.playpose && !hascondflag(b.conds2, CONDNOPOSE) && !(gamestate.flags.get(4) & NOPOSEBIT))
                battleseams.playpose(*this, b, a.posekind());
            s.actionstate = POSEWAIT;
            break;
        }
        case POSEWAIT:
            if (battleseams.posebusy && battleseams.posebusy(b)) {
                // The action's name stays fully open while the pose plays.
                STOPSLOT &line = topdsp.slot[s.topslot & 3];
                const int16_t opening = gamedb.base.namedisplay[1];
                // Lifts the line's life just past its opening part on each call. With an opening
                // of 8, a life of 9 or less is put to 10, so the name starts to close only after
                // the pose.
                if (s.action->showname() && line.life <= opening + 1)
                    line.life = int16_t(opening + 2);
                return;
            }
            s.actionstate = VISUAL;
            break;
        case VISUAL:
            // The reviving mode is the one the target selection used: an action on the own side.
            if (s.action->visual() >= 0 && battleseams.starteffect)
                battleseams.starteffect(*this, *s.action,
                                        3 + (s.action->targetkind() == 1 && revives(*s.action) ? 4 : 0));
            // Returns even when no effect was started, so the action is applied on the next call
            // at the earliest.
            s.actionstate = APPLY;
            return;
        case APPLY: {
            SBTLKOUKA &a = *s.action;
            int kind = a.targetkind();
            if (kind == 1 || kind == 2 || kind == 3) {
                int count = std::max<int>(a.targetcount(), 0);
                // Each entry is applied by itself, so a battler listed three times is hit three
                // times.
                for (int c = 0; c < count && c < a.targets.count(); ++c) {
                    int t = a.targets[c];
                    if (t >= 0 && t < battlercount()) {
                        if (!(a.targetflags() & 0x07))
                            applyaction(*this, *battlers[size_t(t)], a);
                        else {
                            CBCHARA &aimed = *battlers[size_t(t)];
                            int n = battlercount();
                            for (int k = 0; k < n; ++k) {
                                // Goes once round all battlers, starting at the one aimed at: with
                                // five battlers and t = 3 the order is 3, 4, 0, 1, 2.
                                CBCHARA *x = battlers[size_t((t + k) % n)];
                                if (!x || !x->present)
                                    continue;
                                // Flag 0x04 reaches everyone. Without it, aiming at the actor's
                                // own side keeps to that side, and aiming elsewhere takes all
                                // sides but the actor's. Flag 0x01 alone narrows this further to
                                // the group of the aimed battler.
                                bool sidepass = (a.targetflags() & 0x04) ||
                                                (aimed.side == b.side ? x->side == aimed.side : x->side != b.side);
                                bool grouppass = (a.targetflags() & 0x06) || x->group == aimed.group;
                                if (sidepass && grouppass)
                                    applyaction(*this, *x, a);
                            }
                        }
                    }
                    // Extra actions leave the remembered target alone, so the next selection
                    // starts from the last regular one.
                    if (!s.extra)
                        s.lasttarget = int16_t(t);
                }
                // Done once, after all the targets, and on the actor's own conditions whoever was
                // aimed at.
                removebyelements(b.conds, b.result, a.elements);
            } else if (kind == 4) {
                // A battler outside side 0 gets away without a roll, and alone.
                if (b.side != 0)
                    b.result.dmgc.set8(SDMG::ESCAPE, 1);
                else {
                    // The second roll is made only after the first succeeds and raises the mark by
                    // one: 1 for a plain escape, 2 when both succeed. A certain escape gives 2 on
                    // the first and passes the second, so it ends as 3.
                    int e = escapechance(a, 0);
                    if (e != 0 && escapechance(a, 2))
                        ++e;
                    if (e > 0) {
                        // The party leaves together: everyone present on side 0 gets the same
                        // mark.
                        for (CBCHARA *x : battlers)
                            if (x && x->present && x->side == 0)
                                x->result.dmgc.set8(SDMG::ESCAPE, e);
                    } else if (gamedb.systexts[ESCAPEFAILTEXT].notempty() && (gamestate.flags.get(4) & ESCAPETEXTBIT)) {
                        if (!child) {
                            SMESSAGEOPTS opts;
                            opts.x = screenrect.left;
                            opts.y = screenrect.top;
                            attachchild(std::make_unique<CMESSAGEBOX>(this, field, this, gamedb.systexts[ESCAPEFAILTEXT].c_str(), opts),
                                        ESCAPEBOXCHILD);
                        }
                    } else
                        setresultflag(b, RESULTESCAPEFAILED);
                }
            }
            if (a.followup.isset()) {
                SEVCALLER caller(-1, int16_t(i), -1, -1, -1);
                // A copy, so the arguments are put on it and the action's own reference stays
                // unchanged. The event starts for any kind of action, even after a failed escape.
                SEVREF ref = a.followup;
                ref.args = a.followupargs;
                starteventex(&evchain, SEVSCENE{this, field, this, nullptr}, ref, &caller, false, -1, nullptr);
            }
            // Set before the return below; otherwise the action would be applied again once the
            // box closes.
            s.actionstate = SPRITEWAIT;
            // A message box opened here is read before the turn goes on.
            if (child)
                return;
            break;
        }
        // Asked again after the application, so that the results wait for any pose the actor is
        // still in.
        case SPRITEWAIT:
            if (battleseams.posebusy && battleseams.posebusy(b))
                return;
            s.actionstate = RESULTS;
            break;
        case RESULTS:
            for (CBCHARA *x : battlers)
                if (x && x->present)
                    announceresult(*x, x->result);
            // When the actor itself has escaped, the results are announced but not shown on any
            // battler.
            if (b.result.dmgc.getu8(SDMG::ESCAPE) == 0)
                for (CBCHARA *x : battlers)
                    if (x)
                        showresult(*this, *x);
            s.presettarget = -1;
            // The action ends here, and TURNEND must not use it. The extra mark stays, because
            // TURNEND still reads it.
            s.action.reset();
            s.actionstate = TURNEND;
            break;
        case TURNEND:
            checksides();
            // An extra action takes no turn of its own: it advances no turn count, runs no turn
            // events and uses no gauge. A negative index in the database turns the count or the
            // gauge off.
            if (!s.extra) {
                if (gamedb.base.turncdp >= 0)
                    b.points.set(gamedb.base.turncdp, nextturn(turnof(b)));
                for (int16_t id : b.current.events3.ids()) {
                    SEVREF ref(0, id);
                    SEVCALLER caller(-1, int16_t(i), -1, -1, -1);
                    runeventex(&evchain, SEVSCENE{this, field, this, nullptr}, ref, &caller, false, -1, nullptr);
                }
                if (gamedb.base.gaugecdp >= 0)
                    b.points.set(gamedb.base.gaugecdp,
                                 int32_t(uint32_t(gaugeof(b)) - uint32_t(GAUGEFULL)));
            }
            acting = -1;
            s.actionstate = TURNSTART;
            return;
        // An unknown step restarts the turn on the next call; acting is left as it is.
        default:
            s.actionstate = TURNSTART;
            return;
        }
    }
}
