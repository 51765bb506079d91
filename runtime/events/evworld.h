#pragma once
// What events read and change of the scenes they run in. The field, the battle and the member
// and party tables fill this table when they start; a missing entry reads as "not there" (0, -1
// or null), so events run on any task, also before a field exists. Tests put fakes in.
#include <cstdint>
#include <memory>

class CFIELD;
class CBATTLE;
class CSELECTBOX;
class CFCHARA;
class CBCHARA;
struct SCOST;
class CFLBTBASE;
class CESSENCE;
class SINDEXARRAY;
class SCODETABLE;
class SLONGVECTOR;

struct SEVWORLD {
    // The field task as a scene, and its current map: number, flag words, event code.
    CFLBTBASE *(*fieldtask)(CFIELD *field) = nullptr;
    int16_t (*mapnumber)(const CFIELD *field) = nullptr;
    SLONGVECTOR *(*mapflags)(CFIELD *field) = nullptr;
    const SCODETABLE *(*mapevents)(CFIELD *field) = nullptr;
    // 1 when the player character rides another character.
    int (*riding)(CFIELD *field) = nullptr;
    // 1 when a condition in force on the party, the map or under the player forbids saving.
    int (*savelocked)(CFIELD *field) = nullptr;

    // Field characters: the list's length; whether entry i holds a character, with its id and
    // the member it shows; the player's index; the index of the character entry i rides (-1).
    int (*charcount)(CFIELD *field) = nullptr;
    bool (*chara)(CFIELD *field, int i, int16_t *id, int16_t *member) = nullptr;
    int16_t (*player)(CFIELD *field) = nullptr;
    int16_t (*carrier)(CFIELD *field, int i) = nullptr;
    // An attribute of character i or of map event cell i by its expression code; 0 when absent.
    int64_t (*charattr)(CFIELD *field, int i, int attr) = nullptr;
    int64_t (*cellattr)(CFIELD *field, int i, int attr) = nullptr;
    // The map a field character's record names (-6 when unknown); the current party's stored
    // return map (-3 when none); the map of an entry of a warp-position list (-5 when none).
    int16_t (*charamap)(CFIELD *field, int16_t character) = nullptr;
    int16_t (*returnmap)() = nullptr;
    int16_t (*warpmap)(int64_t list, int16_t key) = nullptr;
    // The map event cell under the player character; -1 when none.
    int16_t (*cellunderplayer)(CFIELD *field) = nullptr;

    // The battle task as a scene, its flag words and its result byte.
    CFLBTBASE *(*battletask)(CBATTLE *battle) = nullptr;
    SLONGVECTOR *(*battleflags)(CBATTLE *battle) = nullptr;
    uint8_t *(*battleresult)(CBATTLE *battle) = nullptr;
    // The battlers: their count; whether entry i holds one, with its side and its source
    // reference (kind and record); its action target; whether it passes the state test at a
    // level; the battler of a member's battler part; a draw at the actor's control-loss level.
    int (*battlercount)(CBATTLE *battle) = nullptr;
    bool (*battler)(CBATTLE *battle, int i, uint8_t *side, int16_t *sourcekind, int16_t *sourceid) = nullptr;
    int16_t (*actiontarget)(CBATTLE *battle, int i) = nullptr;
    bool (*teststate)(CBATTLE *battle, int i, int level) = nullptr;
    bool (*memberteststate)(int member, int level) = nullptr;
    int16_t (*memberbattler)(CBATTLE *battle, int member) = nullptr;
    bool (*controllossdraw)(CBATTLE *battle, int actor) = nullptr;
    // The battler at an index of the battle's list; null when there is none.
    CBCHARA *(*battlerat)(CBATTLE *battle, int i) = nullptr;

    // Members and parties: an attribute by its expression code (initial: as the data file has
    // the record), the member count, the current party's members by formation slot (-1 empty).
    int64_t (*memberattr)(int member, int initial, int attr, int16_t key) = nullptr;
    int64_t (*partyattr)(int party, int initial, int attr) = nullptr;
    int (*membercount)() = nullptr;
    int (*formationsize)() = nullptr;
    int16_t (*formationmember)(int slot) = nullptr;
    int16_t (*leaderslot)() = nullptr;

    // Makes the text-entry dialog (its result: 0 or more when a text was entered into string
    // variable 0); null when there is none. The event attaches it to the owner as its child.
    std::unique_ptr<CESSENCE> (*textinputdialog)(CESSENCE *owner, const char *prompt, const char *initial, const SINDEXARRAY &pages,
                                 uint8_t initialpage, int16_t maxlength, uint8_t cancelable) = nullptr;

    // A field character plays a picture kind once per loop; a battler takes a pose; either
    // blinks at an interval (0 also stops the blink at once).
    void (*playanimation)(CFCHARA *character, int64_t kind, int16_t loops) = nullptr;
    void (*setpose)(CBCHARA *battler, int64_t kind, int16_t loops) = nullptr;
    void (*setblink)(CFCHARA *character, CBCHARA *battler, int16_t interval) = nullptr;

    // The id of the select box's cell under the cursor when it can be chosen, else -1.
    int16_t (*selectboxcell)(CSELECTBOX *box) = nullptr;
    // An event's own copy of the cost of the item or skill that started it, and its deletion.
    SCOST *(*copycost)(const SCOST *cost) = nullptr;
    void (*deletecost)(SCOST *cost) = nullptr;
};
extern SEVWORLD evworld;

// The scene of an event: the battle, else the field, else the root task (null when the root is
// no scene).
CFLBTBASE *eventscene(CFIELD *field, CBATTLE *battle);
CFLBTBASE *fieldscene(CFIELD *field);
CFLBTBASE *battlescene(CBATTLE *battle);
// The field's current map; -1 without a field.
int16_t fieldmap(const CFIELD *field);
SLONGVECTOR *fieldmapflags(CFIELD *field);
SLONGVECTOR *battleflags(CBATTLE *battle);
