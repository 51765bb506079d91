#pragma once
// The game's parties as the rest of the runtime sees them: the current party, the subject of
// party messages, money with its message lines, and the event layer's view of the tables.
#include <cstdint>

#include "core/base/sstr.h"
#include "core/data/partyrecords.h"

class CMEMBER;
class SNMIC;
class SFORMATION;
struct SREWARD;

// The party at the game state's party index; null when there is none.
SPARTY *currentpartyrecord();
// Who a party message speaks of: the party when two or more slots hold members, else the
// leader slot's member; null when that slot is empty or out of range.
const SNMIC *partysubject(const SPARTY &party);
// Adds the amount within the money's limits and, with a text, appends the gain or loss line
// (a line feed first when the text is not empty). The new money.
int64_t addmoney(SPARTY &party, int64_t amount, SSTR *text);
// The money and items of a reward: the money added (its line as addmoney), the items added to
// the party's bag within their stack limits, and a line per rewarded pair stating the rewarded
// count whatever the limits let through; the items are recorded as met.
void rewardgoods(SPARTY &party, int64_t money, const SITEMBAG &items, SSTR *text);
// Experience, money or items of a reward scaled by a rate in 1/6000, rounded up.
int64_t scalereward(int64_t amount, int16_t rate);
// Grants a reward to the party: the experience shared among the formation (the share byte of
// the distribution) and gained, with the rate byte, by every member of the formation (member
// below -1), by nobody (-1) or by member alone; then the money and the items as rewardgoods;
// then the formation is placed again.
void partyreward(SPARTY &party, SSTR *text, const SREWARD &reward, const uint8_t distribution[2], int member);
// Every member of the formation gains the experience.
void formationgainexp(const SFORMATION &formation, int64_t amount, int mode, SSTR *text);
// The game's rewards: the experience distribution of the base settings.
void partyreward(SPARTY &party, SSTR *text, const SREWARD &reward, int member);

// Appends a line to a message text, after a line feed unless the text is empty; nothing for an
// empty line.
void appendline(SSTR &text, const SSTR &line);

// The attributes events read of a member (0 experience, 1 the job in a job slot, 2 the item in
// an equipment slot, 12 the icon) and of a party (5 its members, 7 its slots, 13 the icon,
// 14 the money); 0 for any other.
int64_t memberattribute(const CMEMBER &m, int attr, int16_t key);
int64_t partyattribute(const SPARTY &p, int attr);

// Points the message tags of members, parties and held or equipped items at the member table
// and the parties.
void installmembertags();
// Shows the rules the current party's formation, for what they count of the party outside a
// battle.
void installpartyview();
// Points the event layer's member and formation queries at the member table and the current
// party, with the message tags and the party view above.
void installmembers();
