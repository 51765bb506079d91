#pragma once
// Skills: the loader of one line of the skill list and the skill specification that skills and
// the use effects of items share.
#include <cstdint>

class SVOID;
class SSKILLINFO0;
class SEQLIST;

// Fills an SSKILLINFO from its definition line (a RECORDLOADER): the header, the skill
// specification in brackets, the tail.
bool loadskill(SVOID &record, char *&cursor, const char *listcontext, int32_t index);

// A skill specification (the text behind its opening bracket): kind, flags, usable times and
// jobs, visual effect, action, event, the fields of the kind, costs, consumed items and the last
// byte. owner: the item whose use effect this is (the "*self" of the consumed items), -1 for a
// skill. Returns 1.
int32_t parseskillspec(SSKILLINFO0 &skill, const char *text, int16_t owner, const char *context);

// Effect kind words "none", "recv", "attk", "wait", "escp", "event", "dlgev", "popup" to 0..7;
// an unknown word is reported and gives 0.
int32_t parseeffectkind(const char *word, const char *context);

// Cost equations "cdp:equation, ..." (behind the opening bracket); replaces the list.
int32_t parsecosts(SEQLIST &list, const char *text, const char *context);
