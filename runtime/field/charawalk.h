#pragma once
// What field characters do: the walk step with its collision tests and event triggers, the cell
// probe, following, riding, animation and drawing. Every operation reaches its field through the
// character's owner.
#include <cstdint>

#include "core/data/fieldchara.h"

class SANIPLAYER;

// Move request bits.
enum : uint16_t {
    MOVE_RIGHT = 0x01,
    MOVE_LEFT = 0x02,
    MOVE_DOWN = 0x04,
    MOVE_UP = 0x08,
    MOVE_CHECK = 0x10,
    MOVE_NORMAL = 0x40,
    MOVE_TEMPORARY = 0x80,
};

// What stands at a cell: a copy of the position part that wins there and where it came from.
struct SCELLPROBE {
    SPOSINFO0 pos;
    int16_t chara = -1;    // index of the character found, -1 none
    int16_t cellkind = -1; // the map cell kind under it
    uint8_t outside = 0;
};

// Movement pattern: the next request (marker and bits, 0 for none); *commandstart takes the
// position of the last command read so a refused move can run it again.
uint16_t runmvpat(CFCHARA &c, uint32_t *commandstart = nullptr);

void walkstep(CFCHARA &c);
SCELLPROBE probecell(CFCHARA &c, int x, int y);
int trymove(CFCHARA &c, int dx, int dy);
// The way to a coordinate: 0 there, +1 or -1, the other way round a looping side when shorter,
// 2 when both ways are equally long.
int towardx(const CFCHARA &c, int x);
int towardy(const CFCHARA &c, int y);
// The view position that keeps the character within the margins, clamped to the map.
int cameraviewx(const CFCHARA &c, int a, int b);
int cameraviewy(const CFCHARA &c, int a, int b);
bool isbusy(const CFCHARA &c);
// A result's pop-up at the character's place on the map, in the field's front objects; nothing
// for a result marked as not to be shown (flag 0x200).
class SDMG;
void showdamage(CFCHARA &c, const SDMG &result);
// The character's picture state as an animation player, and back.
SANIPLAYER playerof(const SFCHLOAD_C &k);
void takeplayer(SFCHLOAD_C &k, const SANIPLAYER &p);
bool airborne(const CFCHARA &c);
void animatechara(CFCHARA &c);
void drawchara(const CFCHARA &c, int copy);
void setvisible(CFCHARA &c, int flag);
void syncattached(CFCHARA &c);
// Shifts the characters that follow this one by whole cells, keeping their places behind it.
void moveattached(CFCHARA &c, int dx, int dy);
void rideon(CFCHARA &c, int index);
void getoff(CFCHARA &c);
void updatepicture(CFCHARA &c);
int playanimation(CFCHARA &c, int kind, int loops);
// Takes a stored character's definition and state; the field's own members stay.
void assignchara(CFCHARA &c, const SFCHLOAD &record);
// Restores the definition of the character at an index of the field's list: a global character
// from the data file, a map character from the current map's record.
// False, changing nothing, when there is no definition to take.
bool reloadchara(CFCHARA &c, int index);
// The stored definition of the character at an index of the field's list; false when the
// data has none.
bool storedchara(const CFIELD &field, int index, SFCHLOAD &out);
// The first picture of a kind in a picture list (-1 none).
int16_t picturekind(const SPICSET &set, int kind);
// The carrier when riding, else the character itself.
const CFCHARA &mover(const CFCHARA &c);
// Speed of the step: the mover's speed, doubled when hurried and hasty.
int movespeed(const CFCHARA &c);
