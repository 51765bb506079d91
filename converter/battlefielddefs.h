#pragma once
// Battlefield layers (section 8): one layer per definition line.
class CBTFLOAD;

// One battlefield line; the result of the record tail, true for a line without identifier.
bool parsebattlefield(CBTFLOAD &layer, char *&cursor);
