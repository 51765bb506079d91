#pragma once
// Description pages of records as the item dialog shows them: items, skills, jobs and the
// effect sections items and skills share, with the cost section and the held-count text.
#include <cstdint>

#include "core/base/sstr.h"

class SPARTY;
class SITEMINFO;
class SSKILLINFO;
class SSKILLINFO0;
class SJOBINFO;
class SKOUKA2;
class SNMICEX;
class SCONDINFO;
class SBCHLOAD;
class SENEMYGROUP;
class SSRCSHORTARRAY;

// "held label：count", and for equipment " E：equipped count" over the party's members.
SSTR helditemtext(const SPARTY &party, int16_t item);
// The cost equation of a point kind as text; empty when the cost has none.
SSTR costeqtext(const SKOUKA2 &cost, int16_t pointkind);
// The cost section: point costs shown in lists, then consumed items ("－" without any). owner:
// the item whose own use cost this is, named by the fixed word instead of its name.
void costtext(const SKOUKA2 &cost, const SNMICEX *owner, SSTR &description);
// The effect sections shared by items and skills.
void describeeffect(const SSKILLINFO0 &effect, const SNMICEX *owner, SSTR &description);
void describeitem(const SITEMINFO &item, int16_t id, SSTR *description, SSTR *title);
void describeskill(const SSKILLINFO &skill, SSTR *description, SSTR *title);
void describejob(const SJOBINFO &job, SSTR *description, SSTR *title);
// A condition: header lines, its effect entries, stat rates, resistances and chances.
void describecond(const SCONDINFO &cond, SSTR *description, SSTR *title);
// An enemy record: names, stats, rewards and drops, the defeat count of the enemy id (bag 0).
// With switch bit 18 (brief) only the title and the rewards.
void describeenemy(const SBCHLOAD &enemy, int16_t id, SSTR *description, SSTR *title);
// A party: its members, its money and its items.
void describeparty(const SPARTY &party, SSTR *description, SSTR *title);
// An enemy group: its enemies and members with their counts, the reward totals ("ex: ", "gd: ")
// and, with a weight table, how often the group is met ("freq: " weight of key "/" total).
void describeenemygroup(const SENEMYGROUP &group, SSTR *description, SSTR *title, const SSRCSHORTARRAY *weights,
                        int16_t key);
