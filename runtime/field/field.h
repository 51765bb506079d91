#pragma once
// The field: the task that shows a map with its characters and runs the game outside battles
// and menus. It owns the current map, the character list and the grid; the global field
// characters live beside it for as long as it exists.
#include <cstdint>
#include <vector>

#include "core/data/fieldchara.h"
#include "runtime/field/fieldgrid.h"
#include "runtime/host/task.h"
#include "runtime/members/fieldhooks.h"

class SBUFFER;
class SSAVESTATE;
class SWARPPOS;
class SDMG;
class SOBJECT;
class SEVRUNNER;
class CBATTLE;

// The global field characters (data section 3), shared by every map.
extern SFCHARALIST fieldcharas;

// What the field reads of the battle it started, without its class: filled in where the battle
// is defined. The music is null for a child that is not a battle.
struct SBATTLEVIEW {
    const SMUSICSET *(*music)(const CESSENCE *child);
};
extern const SBATTLEVIEW battleview;

class CFIELD : public CFLBTBASE, public SFIELDGRID {
public:
    // A field for a new game (savefile null) or for a saved one, as a child of the game task.
    CFIELD(CESSENCE *parentgame, const char *savefile);
    // An empty field that starts nothing (tests build their maps by hand).
    CFIELD();
    ~CFIELD() override;

    int step() override;
    void pretick() override;
    void animate() override;
    void posttick() override;
    void childended() override;
    void draw() override;
    void clampview() override;

    // Entering the field and changing maps.
    void start(const char *savefile);
    void changemap(int map);
    // False when the map's record could not be read (reported by the load; the information is
    // then a new one).
    bool loadmapinfo();
    void applymapinfo();
    void drawmap();
    void drawcharasrow(int row, int dy, int copy, int mode);

    void buildcharalist();
    void refreshcharas();
    bool charasmoving() const;
    int32_t mapflags() const;
    bool keyevents();
    // The player's completed step on a cell of the map: encounters, the party's conditions and
    // the party-down test.
    void playerstep(const CFCHARA &player, int cellkind, bool charathere);
    // A result's pop-up over every visible character that shows the member.
    void showmemberdamage(const SDMG &result, int member);
    bool partydown();
    // A map event, or the game's default for it when the map leaves it unset (index -1); any
    // other index, -2 ("none") included, is the map's own choice.
    static const SEVREF &ordefault(const SEVREF &own, const SEVREF &game);
    static const SEVREF &ordefault(const SEVREF &own, int general);
    // The general events that hold the defaults of map events.
    enum {
        DEFAULT_NEWGAME = 0,
        DEFAULT_AFTERLOAD = 1,
        DEFAULT_ENCOUNTER = 2,
        DEFAULT_PARTYDOWN = 3,
        DEFAULT_WON = 4,
        DEFAULT_MAPLOAD = 5,
        DEFAULT_LOST = 6,
        DEFAULT_ESCAPE = 7
    };

    // The character at an index of the list, or null.
    CFCHARA *chara(int i) const { return i >= 0 && i < int(charas.size()) ? charas[size_t(i)] : nullptr; }
    CFCHARA *player() const { return chara(playerindex); }
    bool eventrunning() const { return evchain != nullptr; }
    // Starts an event on the field's chain; true when it was started.
    bool startevent(const SEVREF &ref, int16_t character);

    // Reads move-point list id of the game data and records it as met; false when there is
    // no such list (out is then empty).
    static bool loadwarp(int id, SWARPPOS &out);

    // The save file (savefile.cpp).
    void makestate(SSAVESTATE &state) const;
    // False when the state holds what the map cannot show (a grid cell that is no kind of the
    // map, now an empty cell): damage in the save the caller warns of.
    bool applystate(const SSAVESTATE &state);
    void writestate(SBUFFER &target) const;
    // False when the state is damaged (what was read before the damage is applied).
    bool readstate(const SBUFFER &source, uint32_t &cursor);
    // True when the slot's file was written whole.
    bool savegame(const char *filename) const;

    int16_t playerkey = -1, camerakey = -1;
    int16_t balloon = 0;
    SMUSICSET musicfield{-2, 2};
    // The map's own settings block as it was loaded, the defaults that events go back to.
    CFLDMAPINFO_C loadedsettings;
    std::vector<CFCHARA *> charas;
    int16_t playerindex = -1, cameraindex = -1;
    // Whether a key event took this step's first press (the player's check then waits).
    bool keytaken = false;
    // Whether the map's parallel event was reported looping; a new map's event may be again.
    bool parallellooped = false;
};

// The first entry of a move-point list meant for key; -1 when none is, or when that entry's
// condition (an expression, judged in the asking event's context) does not hold.
int findentry(const SWARPPOS &list, int16_t key, SEVRUNNER *context, CFIELD *field, CBATTLE *battle);
