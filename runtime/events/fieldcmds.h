#pragma once
// The event commands on the field and its characters, map cells, members, parties and items,
// and the operand readers they share with other families.
#include <cstdint>

#include "core/base/sbuffer.h"
#include "runtime/script/judge.h"

class SEVRUNNER;
class CFIELD;
class CBATTLE;

// Puts the handlers of these families into the command table.
void installfieldcommands();

// The field operator on a 16-bit value (null: no object): an operator byte and an expression;
// a copy sets event flag word 1, a judgement folds into the judge (undefined without a value),
// an assignment stores the low 16 bits and sets event flag word 1 to the new value.
void fieldop(SEVRUNNER &context, int16_t *value, SJUDGE &judge);

// The item command's bag sub-commands.
int itemcmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge);

// The map-cell command.
int mccmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge);
// A battle-field list: an id list, where -3 first stands for the selected value and -5 first
// for the current settings (for the map-cell command, source 42, the cell's own list in the map
// data; which 0 the back list, 1 the front list).
class SINDEXARRAY;
void readbtflist(SINDEXARRAY &out, SEVRUNNER &context, int source, int which, int cell);

// The party and member commands.
int partycmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge);
int membercmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge);

// The battler commands on a battler (null: none), and the battle's battler command.
class CBCHARA;
int battlercmd(SEVRUNNER &context, CBCHARA *battler, uint32_t start, SJUDGE &judge);
int bccmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge);

// The field-character command; 1 when the event must wait.
int fccmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge);
