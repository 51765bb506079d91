#pragma once
// The field's hooks into the members and parties, declared here so the members fill them in
// without the field's class.
#include <cstdint>
#include <vector>

class CFIELD;
class SBUFFER;
class SDMG;
class SOBJECT;
class SPICSET;

// What the field needs from the party rules, which live elsewhere: set by their owner, each
// may stay null (the field then does without).
struct SFIELDHOOKS {
    // The member and party records in their save form, one block each; loading applies saved
    // entries onto the table's entries of the same index.
    void (*savemembers)(std::vector<SBUFFER> &blocks) = nullptr;
    void (*loadmembers)(const std::vector<SBUFFER> &blocks) = nullptr;
    void (*saveparties)(std::vector<SBUFFER> &blocks) = nullptr;
    void (*loadparties)(const std::vector<SBUFFER> &blocks) = nullptr;
    // Rebuilds the member and party tables from the data file (a new field); empties them (the
    // field goes).
    void (*loadtables)() = nullptr;
    void (*cleartables)() = nullptr;
    // The first name and level of the current party's leader, for a save header.
    bool (*leader)(const char *&name, int16_t &level) = nullptr;
    // A new game's party set-up (recalculation, healing, formations); after a load, the checks;
    // every member recalculated (a new game's map has been entered).
    void (*newgame)() = nullptr;
    void (*afterload)() = nullptr;
    void (*recalcmembers)() = nullptr;
    // The picture set of a member (null when unknown).
    const SPICSET *(*memberpictures)(int member) = nullptr;
    // The product of the condition rates of the whole party for encounters, with the two map
    // flag selectors (1.0 without the rules).
    double (*encounterrate)(bool first, bool second) = nullptr;
    // One encounter step of the current party at chance c; true when a battle is met.
    bool (*encounterstep)(int32_t chance) = nullptr;
    // A completed player step for the party's conditions: they tick, and their field effects
    // run when `effects` is set, with the cell kind the player stands on (-1 none).
    void (*conditionstep)(CFIELD *field, int cellkind, bool effects) = nullptr;
    // Whether any member of the current party's formation can act.
    bool (*partycanact)() = nullptr;
    // The member a party position shows (SPARTY walker) and the party's record of where it stands.
    int16_t (*walker)(int position) = nullptr;
    void (*recordposition)(int16_t map, int16_t x, int16_t y, uint8_t dir) = nullptr;
    // The pop-up object that shows an effect result at a point of the map (null: none).
    SOBJECT *(*damagepopup)(const SDMG &result, int32_t x, int32_t y) = nullptr;
};
extern SFIELDHOOKS fieldhooks;
