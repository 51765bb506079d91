#pragma once
// The list dialogs that event commands open over the owner task: the item dialog over a data type
// (a map cell's enemy groups, a dictionary list), a member's slots, a battler's skills and the
// party's members. Each takes the owner's pending result on the run after its dialog has ended.
#include <cstdint>

#include "runtime/script/judge.h"

class SEVRUNNER;
class CBCHARA;
class CMEMBER;
class SPARTY;

// The operands of a list over a data type at pc (title, place, layout, cursor id, detail byte,
// the build and cell events, the flags expression) and its dialog: with a result pending, the
// selected value and the judgement take it; otherwise, when the owner has no child and open is
// set, the item dialog in the mode opens as its child (a returning one, run again for its result,
// when flag bit 1 is set). 1 when the event must yield.
int listdialogcmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge, uint8_t mode, int16_t datatype, int16_t slot,
                  bool expandtitle, bool open);

// A member's slot table (kind 7 equipment, 9 jobs; slot negative) or the candidates for one slot,
// as a returning child of the owner; the pending result ends the command. 1 to yield.
int memberslotdialog(SEVRUNNER &context, uint32_t start, CMEMBER *member, int kind, int16_t slot);
// A battler's skills to choose from, as a returning child of the owner; the pending result becomes
// the selected value and the judgement. 1 to yield.
int skillselectdialog(SEVRUNNER &context, uint32_t start, CBCHARA *battler, SJUDGE &judge);
// The party's members as a read-only list over the owner. 1 when it opened.
int partylistdialog(SEVRUNNER &context, SPARTY *party);
