#pragma once
// What events read and change of the scenes they run in. The field, the battle and the member
// and party tables fill this table at the runtime's start-up; without a field or a battle their
// entries answer "not there" (0, -1 or null), as a missing entry reads, so events run on any task,
// also before a field exists. Tests start from that installation and replace what they fake.
#include <cstdint>
#include <memory>

class CFIELD;
class CBATTLE;
class CSELECTBOX;
class CFCHARA;
class CBCHARA;
class SANIPLAYER;
struct SCOST;
class CFLBTBASE;
class CESSENCE;
class SINDEXARRAY;
class SCODETABLE;
class SLONGVECTOR;
class SNMICEX;
class SPICSET;
class SBTLPARAM;
class SMAPCELL;
class SSRCSHORTARRAY;
class SINDEXCOMBI;
class SINDEXARRAY;
class SNMIC;
class SSTR;
class SEVRUNNER;
class SEVREF;
struct CFLDMAPINFO_C;
struct SMUSICSET;
struct SFADEMAP;
class SSLCLIST;

// What the number-entry command passes to its dialog, in the order of the code.
struct SNUMBERENTRY {
    const char *prompt = "";
    uint8_t digits = 0;
    int32_t x = 0, y = 0;
    int64_t rate = 0, minimum = 0, maximum = 0, initial = 0;
    uint8_t mode = 0;
    uint8_t cancelable = 1;
    int16_t source = -1;
};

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
    // return map (-1 when none); the map of an entry of a warp-position list (-5 when none).
    int16_t (*charamap)(CFIELD *field, int16_t character) = nullptr;
    int16_t (*returnmap)() = nullptr;
    int16_t (*warpmap)(int64_t list, int16_t key, SEVRUNNER *context, CFIELD *field, CBATTLE *battle) = nullptr;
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
    // A battler's pending result shown and the battle's sides checked; battler i refilled from a
    // source record (kind 0 an enemy record, 1 a party member; merge keeps its rewards and drops;
    // false when nothing was loaded); an action queued for battler i at a target.
    void (*showbattlerresult)(CBATTLE *battle, CBCHARA *battler) = nullptr;
    bool (*setenemy)(CBATTLE *battle, int i, int16_t kind, int16_t id, bool merge, int16_t parameter) = nullptr;
    void (*queueaction)(CBATTLE *battle, int16_t battler, int16_t skill, int16_t target, uint8_t flag1,
                        uint8_t flag2) = nullptr;
    // Battler i has been made absent or present by an event: shown no more (hide), or made to
    // appear again from no picture at all, with the re-appear motion when it was shown (appear).
    void (*battlerhidden)(CBATTLE *battle, int i) = nullptr;
    void (*battlerappears)(CBATTLE *battle, int i) = nullptr;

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

    // A field character plays a picture kind once per loop; a battler takes a pose. The animation
    // player of a battler of the battle (its sprite; null when it has none).
    void (*playanimation)(CFCHARA *character, int64_t kind, int16_t loops) = nullptr;
    void (*setpose)(CBCHARA *battler, int64_t kind, int16_t loops) = nullptr;
    SANIPLAYER *(*battlerplayer)(CBATTLE *battle, const CBCHARA *battler) = nullptr;

    // The enemies of an enemy group: how many entries it has, and the name record of the battler
    // that entry i loads (false when the entry names no valid enemy).
    int (*groupsize)(int16_t group) = nullptr;
    bool (*groupenemy)(int16_t group, int i, SNMICEX *record) = nullptr;

    // Faces for messages: a member's battler, a battler of the battle, a field character's picture
    // set, an enemy record's picture set (null when there is none); the player character's
    // screen y, counted from the game area's top, when it exists and is visible.
    const CBCHARA *(*memberchara)(int member) = nullptr;
    const CBCHARA *(*battlerchara)(CBATTLE *battle, int i) = nullptr;
    const SPICSET *(*charapictures)(CFIELD *field, int i) = nullptr;
    const SPICSET *(*enemypictures)(int16_t enemy) = nullptr;
    bool (*playerscreeny)(CFIELD *field, int32_t *y) = nullptr;

    // Dialogs that events open, made by the dialogs' own code; null (or a null dialog) and the
    // command passes. The event attaches what it gets to the owner as its child.
    // Number entry (it stores the number itself; its result is 0 or more when one was entered).
    std::unique_ptr<CESSENCE> (*numberdialog)(CESSENCE *owner, CFIELD *field, CBATTLE *battle,
                                              const SNUMBERENTRY &entry) = nullptr;
    // The item dialog over the current party in a mode (13 a shop: count is the shop id, param
    // the shop operand) with the owner's window style.
    std::unique_ptr<CESSENCE> (*itemdialog)(CESSENCE *owner, CFIELD *field, CBATTLE *battle, int32_t x, int32_t y,
                                            int16_t count, int mode, int flag, int16_t param) = nullptr;
    // A cell for a member with one attribute beside its name; whether a member is listed among
    // all members (its first flag bit).
    void (*memberinfocell)(SSLCLIST &list, int16_t member, int16_t attribute, int16_t index) = nullptr;
    bool (*memberlisted)(int member) = nullptr;

    // The field's screen state: the current map information's settings block (music, battle
    // fades, main fade, spotlight, scroll bends) and the copy taken when the map was loaded
    // (its defaults); the field's own music; the view let go of its character; the view put at
    // a place; the map name shown for a count of steps; the transitions the map adds.
    CFLDMAPINFO_C *(*mapsettings)(CFIELD *field) = nullptr;
    const CFLDMAPINFO_C *(*maploaded)(CFIELD *field) = nullptr;
    SMUSICSET *(*fieldmusic)(CFIELD *field) = nullptr;
    void (*freecamera)(CFIELD *field) = nullptr;
    void (*placeview)(CFIELD *field, int32_t x, int32_t y) = nullptr;
    void (*showmapname)(CFIELD *field, int16_t count) = nullptr;
    bool (*fademap)(CFIELD *field, SFADEMAP *map) = nullptr;
    // A visual effect on the field over characters.
    void (*fieldeffect)(CFIELD *field, int16_t effect, uint8_t side, const SINDEXARRAY &charas, int16_t last,
                        uint8_t busy) = nullptr;
    // The battle's music settings now (0 battle, 1 win, 2 lose) and as its parameter block gave
    // them; its main fade from the parameter block (false when none).
    SMUSICSET *(*battlemusic)(CBATTLE *battle, int which) = nullptr;
    const SMUSICSET *(*battleparammusic)(CBATTLE *battle, int which) = nullptr;
    // The battle's back (front) battle-field list as its parameter block gave it.
    const SINDEXCOMBI *(*battlelayers)(CBATTLE *battle, bool front) = nullptr;
    bool (*battlemainfade)(CBATTLE *battle, int32_t *colour, int16_t *strength) = nullptr;

    // Battles. Starts the battle for a parameter block as the field's child (kind 7); false when
    // none started. The map's event for an outcome (1 won, 2 lost, 3 escaped) with the game's
    // defaults; a map cell kind and its enemy groups with those it refers to; the map's
    // conditions.
    bool (*startbattle)(CFIELD *field, const SBTLPARAM &param) = nullptr;
    SEVREF (*outcomeevent)(CFIELD *field, int outcome) = nullptr;
    const SMAPCELL *(*mapcell)(CFIELD *field, int i) = nullptr;
    SSRCSHORTARRAY (*cellgroups)(CFIELD *field, int i) = nullptr;
    const SINDEXCOMBI *(*mapconditions)(CFIELD *field) = nullptr;
    // The current map information's back (front) battle-field list.
    SINDEXCOMBI *(*maplayers)(CFIELD *field, bool front) = nullptr;
    // In a battle: the target selection for a battler (attached as the battle's child, kind 9;
    // false when none) and the targets chosen; a battle-form visual effect; the id set of
    // condition changes; the end with an outcome (negative: the battle's own result); a line of
    // the top display; whether a down animation still runs; the rewards with their text; the
    // battlers' start events put on a chain (true when one was started).
    bool (*targetselect)(CBATTLE *battle, int16_t battler, uint8_t kind, int mode) = nullptr;
    const SINDEXCOMBI *(*chosentargets)(CBATTLE *battle) = nullptr;
    void (*battleeffect)(CBATTLE *battle, int16_t effect, uint8_t count, const SINDEXARRAY &elements,
                         const SINDEXARRAY &area, uint8_t mode, uint8_t mask, uint8_t busy) = nullptr;
    SINDEXCOMBI *(*condchanges)(CBATTLE *battle) = nullptr;
    void (*endbattle)(CBATTLE *battle, int16_t outcome) = nullptr;
    void (*topdisplay)(CBATTLE *battle, const SNMIC &record) = nullptr;
    bool (*downpending)(CBATTLE *battle) = nullptr;
    void (*battlerewards)(CBATTLE *battle, SSTR *text, uint8_t mode) = nullptr;
    bool (*firstevents)(CBATTLE *battle, SEVRUNNER **chain) = nullptr;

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
