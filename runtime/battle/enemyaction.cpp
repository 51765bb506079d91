/*
 * Decides a battler's turn in two steps: choosecommand filters its skill-use rules through
 * ruleusable and draws one by weight, then choosetargets picks whom the started action is aimed
 * at. Both steps judge targets with foeuseful and allyuseful, which apply the effect to a
 * throwaway result and look at what it would change. The counter-risk functions do the same for
 * the actor's side of the exchange. The per-battler turn state carries the outcome from one step
 * to the next, and choosetargets dereferences the action stored there, so a command must have been
 * started first.
 */
#include "runtime/battle/enemyaction.h"

#include <algorithm>
#include <vector>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/pointvalues.h"

namespace {

constexpr uint16_t RESULTIDLE = 0x100;

void endturn(CBATTLE &battle, int i)
{
    CBCHARA &b = *battle.battlerat(i);
    // ORed in, so flags already in the pending result stay set.
    b.result.dmgc.set16(SDMG::FLAGS, b.result.dmgc.getu16(SDMG::FLAGS) | RESULTIDLE);
    battle.state(i).actionstate = 10;
}

uint8_t actionflags(const CBCHARA &b) { return b.bchc.getu8(SBCHLOAD_C::PATTERNFLAGS); }

// The trial result of the effect on a target, in the expected-value mode.
SDMG trial(const SBTLKOUKA &effect, CBCHARA &target)
{
    SDMG r;
    battleseams.apply(effect, target, r, 3);
    return r;
}

// "atenelm": a target on which the effect's elements come to nothing is no use.
bool elementimmune(const CBCHARA &actor, const CBCHARA &target, const SBTLKOUKA &effect)
{
    // Elements count only for an actor with ACTELEMENTS; without it the answer is false even at a
    // factor of 0.
    return (actionflags(actor) & ACTELEMENTS) && elementfactor(elemresists(target), effect.elements) == 0;
}

// The rule's own prepared effect for the actor.
std::unique_ptr<SBTLKOUKA> ruleeffect(CBCHARA &actor, int16_t skill)
{
    // A fresh effect for each test, owned by the caller, so trying out rules does not replace the
    // action held in the turn state.
    const SSKILLINFO *record = gamedb.skills.at(skill);
    if (!record)
        return nullptr;
    return std::make_unique<SBTLKOUKA>(*record, record->skill, &actor);
}

// Looks for a battler that has both a control loss of 600 or more and one of the trigger flags in
// 0x44. A controlled actor aims at its own side, so the side searched turns with it.
bool anycontrolrisk(CBATTLE &battle, const CBCHARA &actor, bool controlled)
{
    for (CBCHARA *x : battle.battlers) {
        if (!x || !matches(*x, actor.side, ANYGROUP, 1, controlled ? SAMESIDE : OTHERSIDES))
            continue;
        SCOND e = effectiveconds(*x);
        if (controlloss(e) >= 600 && (triggerflags(e) & 0x44))
            return true;
    }
    return false;
}

} // namespace

// The first bound is the upper limit and the second the lower one, both inclusive and both taken
// from the battler's maximum. A negative bound is not tested, and a negative point kind passes
// outright.
bool cdpinrange(const CBCHARA &battler, const SSKILLUSE &rule)
{
    if (rule.pointkind < 0)
        return true;
    double v = battler.points.get(rule.pointkind);
    double m = cdpmax(battler, rule.pointkind);
    if (rule.pointbound1 >= 0 && !(rate3600(m, rule.pointbound1) >= v))
        return false;
    if (rule.pointbound2 >= 0 && !(v >= rate3600(m, rule.pointbound2)))
        return false;
    return true;
}

// Adds to the trial it is given rather than starting a new one, so a caller can gather several
// targets in one result. With no hook installed the trial stays as it was and only the control
// test is answered.
bool simulatetriggers(const CBCHARA &actor, SDMG &trial, const CBCHARA &target, const SBTLKOUKA &effect)
{
    if (battleseams.simulatetriggers)
        battleseams.simulatetriggers(actor, target, effect, trial);
    return controlloss(effectiveconds(target)) >= 600;
}

// The flag only picks how severe a found knock-out is, 2 or 1; without a knock-out the answer is 0
// whatever the flag says.
int triggerrisk(const CBCHARA &actor, const SDMG &trial, bool flag)
{
    const int answer = flag ? 2 : 1;
    for (int c = 0; c < gamedb.cdps.count(); ++c) {
        const SCDPINFO *info = gamedb.cdps.at(c);
        const SCONDINFO *zero = info ? condinfo(info->cdpc.get16(SCDPINFO::ZEROCOND)) : nullptr;
        // Only point values whose zero condition knocks the battler out can make a risk; running
        // out of the others is ignored.
        if (!zero || !(zero->condc.get32(SCONDINFO::FLAGS) & CONDKNOCKOUT))
            continue;
        int64_t v = actor.points.get(c);
        bool entry = c < trial.points.count();
        // With 30 points left, a trial change of -30 gives 0, which is under 1 and a risk, while
        // -29 leaves 1 and passes. A value outside the trial's entries is a risk only if it is
        // already used up.
        if (entry ? v + trial.points.get(c) < 1 : v <= 0)
            return answer;
    }
    // Conditions can knock out without touching points, so those the trial would add, with a value
    // above 0, are checked too.
    for (const SSRCSHORT &p : trial.conds.slots())
        if (p.key >= 0 && p.value > 0)
            if (const SCONDINFO *info = condinfo(p.key))
                if (info->condc.get32(SCONDINFO::FLAGS) & (CONDKNOCKOUT | CONDOUT2))
                    return answer;
    return 0;
}

int targetrisk(const CBCHARA &actor, const CBCHARA &target, const SBTLKOUKA &effect)
{
    // A new trial for each target keeps one target's counter effects from being added to
    // another's.
    SDMG trial;
    bool flag = simulatetriggers(actor, trial, target, effect);
    return triggerrisk(actor, trial, flag);
}

// The target flags decide how the single risks combine: summed in one trial for 0x07, the worst
// single target for 0x38, and otherwise the best one, since one harmless target is then enough.
int actionrisk(CBATTLE &battle, int i, const SBTLKOUKA &effect, bool controlled)
{
    const CBCHARA &actor = *battle.battlerat(i);
    uint8_t f3 = controlled ? SAMESIDE : OTHERSIDES;
    uint8_t side = (effect.targetflags() & 0x24) ? ANYSIDE : actor.side;
    if (effect.targetflags() & 0x07) {
        SDMG trial;
        bool flag = false;
        // The call stands to the left of the ||, so it runs for each matching target even after
        // flag is set. The other way round, later targets would add nothing to the trial.
        for (CBCHARA *x : battle.battlers)
            if (x && matches(*x, side, ANYGROUP, 1, f3))
                flag = simulatetriggers(actor, trial, *x, effect) || flag;
        return triggerrisk(actor, trial, flag);
    }
    if (effect.targetflags() & 0x38) {
        // With no matching battler this start value is the answer, so the action counts as free of
        // risk; the last branch starts from 2 and answers the opposite.
        int worst = 0;
        for (CBCHARA *x : battle.battlers)
            if (x && matches(*x, side, ANYGROUP, 1, f3)) {
                worst = std::max(worst, targetrisk(actor, *x, effect));
                if (worst == 2)
                    break;
            }
        return worst;
    }
    if (battle.battlercount() == 0)
        return 2;
    int best = 2;
    for (CBCHARA *x : battle.battlers)
        if (x && matches(*x, actor.side, ANYGROUP, 1, f3)) {
            best = std::min(best, targetrisk(actor, *x, effect));
            if (best == 0)
                break;
        }
    return best;
}

bool foeuseful(const CBCHARA &actor, CBCHARA &target, const SBTLKOUKA &effect)
{
    if (elementimmune(actor, target, effect))
        return false;
    // Only risk 2 rules a target out here; a plain knock-out risk of 1 is still accepted.
    if ((actionflags(actor) & ACTCOUNTERRISK) && targetrisk(actor, target, effect) == 2)
        return false;
    SDMG r = trial(effect, target);
    // Lowering a point value is of use only while the target has some of it left.
    for (int c = 0; c < gamedb.cdps.count(); ++c)
        if (r.points.get(c) < 0 && target.points.get(c) > 0)
            return true;
    // The effect's own changes, not the trial's rolls: a condition that only a lucky roll gets
    // past a high defence still has a use.
    return wouldaffect(target.conds, effect.condchanges, 0, false);
}

bool allyuseful(const CBCHARA &actor, CBCHARA &target, const SBTLKOUKA &effect)
{
    if (elementimmune(actor, target, effect))
        return false;
    SDMG r = trial(effect, target);
    // With a divisor of 3 and a maximum of 90, a value of 29 is low because 90 > 87, while 30 is
    // not because 90 > 90 fails.
    const int divisor = actor.bchc.getu8(SBCHLOAD_C::PATTERNVALUE2);
    for (int c = 0; c < gamedb.cdps.count(); ++c) {
        double v = target.points.get(c);
        double m = cdpmax(target, int16_t(c));
        // 1/divisor > v/m, without dividing by either: a divisor of 0 makes every value of a
        // positive maximum low, a maximum of 0 none.
        bool low = m > 0 ? (m > v * divisor) : false;
        if (low && r.points.get(c) > 0)
            return true;
    }
    return wouldaffect(target.conds, effect.condchanges, 1, false);
}

// target1 is the least and target2 the greatest number of useful targets, with 0 for no upper
// limit. For 2 and 3, one foe is too few and the fourth ends the count with false.
bool countfoes(CBATTLE &battle, int i, const SBTLKOUKA &effect, bool controlled, const SSKILLUSE &rule)
{
    CBCHARA &actor = *battle.battlerat(i);
    int n = 0;
    for (CBCHARA *x : battle.battlers) {
        if (!x || !matches(*x, actor.side, ANYGROUP, 1, controlled ? SAMESIDE : OTHERSIDES) ||
            !foeuseful(actor, *x, effect))
            continue;
        ++n;
        if (rule.target2 != 0 && n > rule.target2)
            return false;
    }
    return n >= rule.target1;
}

bool countallies(CBATTLE &battle, int i, const SBTLKOUKA &effect, bool controlled, const SSKILLUSE &rule)
{
    CBCHARA &actor = *battle.battlerat(i);
    // choosetargets widens its mask in the same way for a reviving effect, so the battlers counted
    // here are also the ones it can aim at.
    uint8_t mask = effectrevives(effect) ? 7 : 1;
    int n = 0;
    for (CBCHARA *x : battle.battlers) {
        if (!x || !matches(*x, actor.side, ANYGROUP, mask, controlled ? OTHERSIDES : SAMESIDE) ||
            !allyuseful(actor, *x, effect))
            continue;
        ++n;
        if (rule.target2 != 0 && n > rule.target2)
            return false;
    }
    return n >= rule.target1;
}

// Tests on the rule itself come first, and the effect with its trials is built only for a rule
// that passes them. A refused rule leaves candidates and highest untouched.
bool ruleusable(CBATTLE &battle, int i, SJSKILLLIST &candidates, const SSKILLUSE &rule, int &highest,
                bool controlled, int mode)
{
    CBCHARA &actor = *battle.battlerat(i);
    // turn1 is the modulus of the turn test below, so 0 has to be refused before it.
    if (rule.skill < 0 || rule.frequency == 0 || !cdpinrange(actor, rule) || rule.turn1 == 0)
        return false;
    int32_t t = CBATTLE::turnof(actor);
    // With turn1 3 and turn2 1 the rule fits turns 1, 4, 7 and so on, as long as they lie within
    // the turn range, whose ends are included.
    if (posmod(t, rule.turn1) != rule.turn2 || t < rule.turnrange1 || t > rule.turnrange2)
        return false;
    int n = battle.countmatching(actor.side, ANYGROUP, 1, SAMESIDE);
    // A side with fewer than two matching battlers needs RULEALONE and a larger one RULEGROUP, so
    // a rule with neither flag is never usable.
    if (n < 2 ? !(rule.flags & RULEALONE) : !(rule.flags & RULEGROUP))
        return false;
    const SSKILLINFO *record = gamedb.skills.at(rule.skill);
    // The last argument is 0 while a rule is only being tested; choosecommand passes 1 for the
    // rule it drew.
    if (!record || !battleseams.startskill(actor, *record, 0))
        return false;
    std::unique_ptr<SBTLKOUKA> effect = ruleeffect(actor, rule.skill);
    if (!effect)
        return false;
    int kind = effect->targetkind();
    SCOND own = effectiveconds(actor);
    // Kind 4 is left to battlers outside side 0 whose control loss is negative.
    if (kind == 4 && (actor.side == 0 || controlloss(own) >= 0))
        return false;
    if (kind == 3 && controlled)
        return false;
    // Such an effect is judged on the actor alone, so the target counts and the control and
    // counter risks do not apply.
    if ((kind == 1 || kind == 2 || kind == 3) && (effect->targetflags() & 0x7F) == 0x40) {
        if (!allyuseful(actor, actor, *effect))
            return false;
    } else {
        if ((rule.flags & RULECONTROLRISK) && anycontrolrisk(battle, actor, controlled))
            return false;
        if (kind == 2) {
            if (!countfoes(battle, i, *effect, controlled, rule))
                return false;
            if (mode == 1 || mode == 2) {
                // A risk of 1 passes in mode 1 but fails in mode 2, which accepts nothing but 0.
                int r = actionrisk(battle, i, *effect, controlled);
                if (r == 2 || (mode == 2 && r != 0))
                    return false;
            }
        }
        if (kind == 1 && !countallies(battle, i, *effect, controlled, rule))
            return false;
        if (kind == 7)
            return false;
    }
    // A rule with a negative count withdraws its skill instead of offering it, so the order of the
    // rules matters. It still counts as accepted and raises the highest priority.
    if (rule.count < 0)
        candidates.removeskill(rule.skill, 1);
    else
        candidates.add(rule);
    highest = std::max<int>(highest, rule.priority1);
    return true;
}

void choosecommand(CBATTLE &battle, int i)
{
    CBCHARA &actor = *battle.battlerat(i);
    SBTLSTATE &s = battle.state(i);
    int16_t c = controlloss(effectiveconds(actor));
    bool controlled = roll600(c);
    s.controlled = controlled;
    SJSKILLLIST candidates;
    int P = 0;
    const SJSKILLLIST &rules = actor.current.skilluse;
    bool done = false;
    // A battler that prefers safety first tries its rules in the strictest mode. Only when that
    // leaves no candidate are they gone through again below.
    if ((actionflags(actor) & ACTSAFEFIRST) && rules.count() > 0) {
        for (const SSKILLUSE &r : rules.items)
            ruleusable(battle, i, candidates, r, P, controlled, 2);
        // The list is asked, not the return values, because a rule that withdraws a skill is
        // accepted too.
        done = candidates.count() > 0;
    }
    if (!done)
        for (const SSKILLUSE &r : rules.items) {
            // RULENOCOUNTERRISK overrides both the battler's flag and the rule's own
            // RULECOUNTERRISK.
            bool risk = ((actionflags(actor) & ACTCOUNTERRISK) || (r.flags & RULECOUNTERRISK)) &&
                        !(r.flags & RULENOCOUNTERRISK);
            ruleusable(battle, i, candidates, r, P, controlled, risk ? 1 : 0);
        }
    // These point into the candidates, so that list must not change until the draw is over.
    std::vector<const SSKILLUSE *> draw;
    int S = 0;
    // priority2 is how far a rule may lie below the highest class and still join: at P 10,
    // priorities 7 and 3 take part, 7 and 2 do not.
    for (const SSKILLUSE &r : candidates.items)
        if (r.priority1 + r.priority2 >= P) {
            draw.push_back(&r);
            S += r.frequency;
        }
    // Leaving here also keeps the modulus below from being 0.
    if (S == 0) {
        endturn(battle, i);
        return;
    }
    // With frequencies 5, 3 and 2, a roll of 6 falls to 1 after the first rule and to -2 after the
    // second, which is therefore drawn.
    int r = randvalue() % S;
    for (const SSKILLUSE *e : draw) {
        r -= e->frequency;
        if (r >= 0)
            continue;
        int16_t at = rules.find(e->skill);
        const SSKILLUSE &rule = at >= 0 ? rules[at] : *e;
        const SSKILLINFO *record = gamedb.skills.at(rule.skill);
        gamestate.addzuk(8, rule.skill);
        if (record && battleseams.startskill(actor, *record, 1)) {
            // (a start that left the battler without its action still gets one)
            if (s.actionstate != 3 || !s.action) {
                s.action = std::make_unique<SBTLKOUKA>(*record, record->skill, &actor);
                s.actionstate = 3;
            }
        } else if (record && effectkind(record->skill) == EFFECTDLGEV) {
            // Its event runs on the battle's chain instead of an action; drawing again would
            // start it again, so the turn passes.
            endturn(battle, i);
        }
        return;
    }
}

// Builds three pools, each a part of the one before: A holds the matching battlers, B the useful
// ones and C the preferred ones. For kinds other than 1 and 2 all three are the same.
void choosetargets(CBATTLE &battle, int i)
{
    CBCHARA &actor = *battle.battlerat(i);
    SBTLSTATE &s = battle.state(i);
    SBTLKOUKA &a = *s.action;
    int kind = a.targetkind();
    SCOND own = effectiveconds(actor);
    bool other = kind != 1;
    // Losing control turns the aim round: an attack goes to the battler's own side and help to the
    // other.
    if (roll600(controlloss(own)))
        other = !other;
    // Stays -1 unless a battler to follow is found, and no index equals -1.
    int16_t focus = -1;
    if ((actionflags(actor) & ACTFOLLOW) && kind == 2) {
        int f = battle.findmatching(0, 1, actor.side, ANYGROUP, 1, SAMESIDE);
        if (f >= 0)
            focus = battle.state(f).lasttarget;
    }
    bool reviving = kind == 1 && effectrevives(a);
    uint8_t mask = reviving ? 7 : 1;
    uint8_t sidefilter = other ? OTHERSIDES : SAMESIDE;
    std::vector<int16_t> A, B, C;
    // Bit 1 says the last target is still useful, bit 2 that the followed one is. Both are set
    // before the stricter tests for C, so a kept target need not be a preferred one.
    int mark = 0;
    for (int k = 0; k < battle.battlercount(); ++k) {
        CBCHARA *x = battle.battlerat(k);
        if (!x || !matches(*x, actor.side, ANYGROUP, mask, sidefilter))
            continue;
        A.push_back(int16_t(k));
        if (kind == 2) {
            if (!foeuseful(actor, *x, a))
                continue;
            if (k == s.lasttarget)
                mark |= 1;
            if (k == focus)
                mark |= 2;
        } else if (kind == 1) {
            if (!allyuseful(actor, *x, a))
                continue;
        }
        B.push_back(int16_t(k));
        if (kind == 2) {
            if ((actionflags(actor) & ACTSAFEFIRST) && targetrisk(actor, *x, a) != 0)
                continue;
            SCOND xc = effectiveconds(*x);
            if (controlloss(xc) >= 600 || hascondflag(xc, CONDOUT2) ||
                (!battle.enemyonly() && hascondflag(xc, CONDSKIPTURN)))
                continue;
        }
        C.push_back(int16_t(k));
    }
    if (A.empty() && B.empty() && C.empty()) {
        endturn(battle, i);
        return;
    }
    int keep = actor.bchc.get16(SBCHLOAD_C::PATTERNVALUE);
    int slots = (a.targetflags() & 0x80) ? 1 : std::max<int>(a.targetcount(), 0);
    a.targets.resize(0);
    for (int c = 0; c < slots; ++c) {
        int16_t t = (mark & 2) ? focus : s.lasttarget;
        // With keep at 70, rolls 0 to 69 stay on the marked target, the followed one before the
        // battler's own last, and 70 to 99 draw anew.
        if (mark == 0 || randvalue() % 100 >= keep) {
            // The narrowest pool that has anyone in it is used. A cannot be empty here, so the
            // modulus is above 0. Each slot draws from the whole pool, so a battler can come up
            // twice.
            const std::vector<int16_t> &pool = !C.empty() ? C : !B.empty() ? B : A;
            t = pool[size_t(randvalue() % int(pool.size()))];
        }
        a.targets.add(t);
    }
    s.actionstate = 5;
}
