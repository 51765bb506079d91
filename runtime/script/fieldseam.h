#pragma once
// What the members, dialogs and events do to the field they were given, without its class: the
// task it is, its map, its characters redrawn, a result shown over them, the party-down test and
// a save written. The field fills the table in where it is defined, so it is never empty.
#include <cstdint>

class CESSENCE;
class CFIELD;
class CFLDMAPINFO;
class SDMG;

struct SFIELDSEAM {
    CESSENCE *(*task)(CFIELD *field);
    int16_t (*mapnumber)(const CFIELD *field);
    CFLDMAPINFO *(*mapinfo)(CFIELD *field);
    void (*refreshcharas)(CFIELD *field);
    void (*showmemberdamage)(CFIELD *field, const SDMG &result, int member);
    bool (*partydown)(CFIELD *field);
    bool (*savegame)(const CFIELD *field, const char *filename);
};
extern const SFIELDSEAM fieldseam;
