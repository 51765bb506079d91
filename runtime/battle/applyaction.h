#pragma once
// What an action does when it reaches a target in battle: the effect into the target's pending
// result, the caster's gains and losses per hit, counters and drains; and after the action the
// announcements and the pop-ups.
class CBATTLE;
class CBCHARA;
class SBTLKOUKA;
class SDMG;

void applyaction(CBATTLE &battle, CBCHARA &target, SBTLKOUKA &action);
// The announcements of a result are marked by announceresult (runtime/rules/conditions.h).
// The pop-up and pose of a battler's pending result (through the presentation), or its flags
// cleared when there is nothing to show.
void showresult(CBATTLE &battle, CBCHARA &battler);
