#pragma once
// The commands that the event families run (messages and dialogs, field characters, map cells,
// members and parties, battlers, battles, screen and sound): each family puts its handlers in
// this table when the runtime starts. A command without a handler is read whole and passed
// over, so the code after it runs.
#include <cstdint>

#include "core/base/sstr.h"
#include "runtime/script/judge.h"

class SEVRUNNER;

// Runs the command whose word stands at start (the context's pc is just past the word): 0
// when the event goes on at pc, 1 when it must yield (the handler has set pc, back to start to
// run again at the next step).
using EVCOMMAND = int (*)(SEVRUNNER &context, uint32_t start, SJUDGE &judge);
extern EVCOMMAND evcommands[256];
// The item command's dialog sub-commands (10 to 19), with pc at the sub-command byte; while
// none is set they are read whole and passed over.
extern EVCOMMAND itemdialogcommand;

// Shared sub-commands on a position (a character's or a map cell's): ability set, event,
// trigger flags, ground height. Without a position the operands are read and nothing happens.
class SPOSINFO0;
void posinfocmd(SEVRUNNER &context, SPOSINFO0 *position, SJUDGE &judge);

// The name sub-commands on a record (a battler's or a party's; null when there is none): the
// name, a further name or the comment through the string command, or the icon number. member
// and party are what the string command names with its source -4. 1 when the event must wait.
// Without a record the operands are read, nothing changes and a judgement is left undefined.
class SNMIC;
int namescmd(SEVRUNNER &context, SNMIC *record, int16_t member, int16_t party, uint32_t start, SJUDGE &judge);
// The string command on a target (a string variable, a cell text or a name); 1 when the event
// must yield for a dialog. Without a target (a cell or record that is not there) its operands are
// read and nothing happens: no entry opens, string variable 0 stays, no judgement is made.
int stringcmd(SEVRUNNER &context, SSTR *target, int16_t member, int16_t party, uint32_t start, SJUDGE &judge);
// The text a name sub-command works on: sub 0 the first name, 1 name number index (the list
// grows to hold it), any other the comment; null for a record without one.
SSTR *nametext(SNMIC &record, int sub, int index);

// The animation sub-commands on a character's or battler's animation player: start a one-shot
// picture, wait for it, end it, set and wait for an action motion, blink. Without a player the
// operands are read and nothing happens. 1 when the event must wait (pc is back at start).
class SANIPLAYER;
class CFCHARA;
class CBCHARA;
int animcmd(SEVRUNNER &context, SANIPLAYER *player, int category, CFCHARA *character, CBCHARA *battler,
            uint32_t start, SJUDGE &judge);

// The picture-set command on a battler's picture set (base or current, as the code says) or a
// character's. Without either the operands are read and nothing changes.
class SEVRUNNER;
int picsetcmd(SEVRUNNER &context, CBCHARA *battler, CFCHARA *character, SJUDGE &judge);
// The pictures of another member or record for the picture-set command: selector -8 the
// selected member, -7 the party's leader (on the field), -6 a member read from the code (each
// then reads a byte: 0 the base picture set, else the current one), -5 the character's stored
// record, else the battler's base record. The table of the type and its accompanying picture
// are copied out (members also name the member); other selectors, or a member or record that is
// not there, leave everything as it is and give false.
class SSRCINDARRAY;
class SBCHLOAD;
bool readmembertable(SEVRUNNER &context, int selector, SSRCINDARRAY &table, int16_t &value, const SBCHLOAD *enemy,
                     const CFCHARA *character, int16_t &member, int type);
// The families of this folder put their handlers into the table.
void installselectcommands();
void installmessagecommands();
void installscreencommands();
void installbattlecommands();

// A music reference at the context's pc for a record type (the music command's slot, the
// battle's 6 to 8, none -1): the setting, its number or volume taken from the code's
// expressions or from the scene's music when the code asks.
struct SMUSICSET;
SMUSICSET readmusicref(SEVRUNNER &context, int type, SJUDGE &judge);

// The face picture of a message by its face kind (-1 none): the face id itself, a member's, the
// leader's, the selected member's, a field character's, a battler's, event flag word 1, or an
// enemy's by the selected value.
int16_t messageface(SEVRUNNER &context, int kind, int16_t faceid, int16_t picture);
