#pragma once
// How a battler that the player does not steer chooses its action (a weighted draw among its
// usable skill-use rules of the highest priority class) and its targets, and the usefulness
// tests that both rely on.
#include <cstdint>

#include "core/data/statblock.h"

class CBATTLE;
class CBCHARA;
class SBTLKOUKA;
class SDMG;

// Draws and starts an action for battler i (its state becomes 3), or ends its turn (state 10
// with the no-action flag) when no rule can be used.
void choosecommand(CBATTLE &battle, int i);
// Tests one rule in a mode (0 plain, 1 avoid counters that knock out, 2 only risk-free) and
// appends it to the candidates, raising the highest priority; true when accepted.
bool ruleusable(CBATTLE &battle, int i, SJSKILLLIST &candidates, const SSKILLUSE &rule, int &highest,
                bool controlled, int mode);
// Fills the current action's targets (state 5), or ends the turn (state 10) with no candidate.
void choosetargets(CBATTLE &battle, int i);

bool cdpinrange(const CBCHARA &battler, const SSKILLUSE &rule);
bool countfoes(CBATTLE &battle, int i, const SBTLKOUKA &effect, bool controlled, const SSKILLUSE &rule);
bool countallies(CBATTLE &battle, int i, const SBTLKOUKA &effect, bool controlled, const SSKILLUSE &rule);
bool foeuseful(const CBCHARA &actor, CBCHARA &target, const SBTLKOUKA &effect);
bool allyuseful(const CBCHARA &actor, CBCHARA &target, const SBTLKOUKA &effect);
// Counter risks: what the triggered conditions would do to the actor when its action hits.
// simulatetriggers adds it to a trial result and says whether the target's control level is
// 600 or more; the risks are 0 none, 1 a knock-out, 2 a knock-out by a controlled target.
bool simulatetriggers(const CBCHARA &actor, SDMG &trial, const CBCHARA &target, const SBTLKOUKA &effect);
int triggerrisk(const CBCHARA &actor, const SDMG &trial, bool flag);
int targetrisk(const CBCHARA &actor, const CBCHARA &target, const SBTLKOUKA &effect);
int actionrisk(CBATTLE &battle, int i, const SBTLKOUKA &effect, bool controlled);
// Whether the effect lifts a knocked-out condition.
bool effectrevives(const SBTLKOUKA &action);

// Battler action flags ("conc", "rsttrn", "atenctr", "atenctr2", "atenelm").
enum : uint8_t {
    ACTFOLLOW = 0x01,
    ACTRANDOMTURN = 0x02,
    ACTCOUNTERRISK = 0x04,
    ACTSAFEFIRST = 0x08,
    ACTELEMENTS = 0x10,
};
// Rule flags.
enum : uint8_t {
    RULEALONE = 0x01,
    RULEGROUP = 0x02,
    RULECOUNTERRISK = 0x04,
    RULENOCOUNTERRISK = 0x08,
    RULECONTROLRISK = 0x10,
};
