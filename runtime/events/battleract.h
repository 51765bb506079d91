#pragma once
// The battler command's kinds that act through the scene: effects and recoveries applied, the
// source record, the battler index, the drop list, screen movement, queued actions and sealed
// elements. Operands are read in full whether or not there is a battler.
#include <cstdint>

#include "runtime/script/judge.h"

class SEVRUNNER;
class CBCHARA;

// Runs the kind (10, 11, 13 to 15, 17, 18, 24) whose operands stand at pc; false for other kinds,
// whose operands are then left unread.
bool battleractcmd(SEVRUNNER &context, CBCHARA *battler, uint8_t kind, SJUDGE &judge);
// The battler's place in the battle's list; -1 outside a battle or when it is not there.
class CBATTLE;
int16_t battlerindex(CBATTLE *battle, const CBCHARA *battler);
// The record a battler was made from (kind 0 an enemy record, 1 a party member; -1 none): a
// member's is itself, an enemy's what its battle keeps.
void battlersource(SEVRUNNER &context, const CBCHARA &battler, int16_t &kind, int16_t &id);
