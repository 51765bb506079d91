#pragma once
// What the battle's presentation (target selection, battler display, pop-ups, effects) reads of
// the battle task: its battlers with their display state, its chosen-target list, the acting
// battler and its action, and its view. The battle task implements it.
#include <cstdint>
#include <memory>

#include "core/base/sstr.h"
#include "runtime/host/task.h"
#include "runtime/rules/battlerset.h"

class SDMG;
class SINDEXCOMBI;
struct SBCHARAVIEW;
struct SWINSTYLE;

// The preview of an action on one battler: its result in test mode and the value of the
// condition-defence equation for that battler.
struct SACTIONPREVIEW {
    const SDMG *result = nullptr;
    int16_t hitcount = 0;        // the effect's hit count
    double conddefence = 0;      // the condition-defence equation for the battler
};

class SBATTLESCENE : public SBATTLERSET {
public:
    // The display state of battler i; null for an empty place.
    virtual SBCHARAVIEW *battlerview(int i) = 0;
    // The picked battlers of a target selection.
    virtual SINDEXCOMBI &chosentargets() = 0;
    // The battler whose action is being chosen or performed, -1 none.
    virtual int16_t actingbattler() const { return -1; }
    // The acting battler's current action computed on battler i without changing anything;
    // false when it has no action, or none aimed at single targets or groups.
    virtual bool previewaction(int i, SDMG &result, SACTIONPREVIEW &preview)
    {
        (void)i, (void)result, (void)preview;
        return false;
    }
    // The display name of the acting battler's current action (empty without one).
    virtual SSTR actionname() const { return SSTR(); }
    // The description dialog of battler i, opened by an inspecting target selection.
    virtual std::unique_ptr<CESSENCE> descriptiondialog(int i)
    {
        (void)i;
        return nullptr;
    }
    virtual int32_t viewx() const { return 0; }
    virtual int32_t viewy() const { return 0; }
    // Where the view moves to (scene coordinates of its top-left corner).
    virtual void setviewtarget(int32_t x, int32_t y) { (void)x, (void)y; }
    // Whether the current map shows the values of every battler.
    virtual bool mapshowsvalues() const { return false; }
    // The battle's escape flag and its phase counter (0..511) for the glow.
    virtual uint8_t escapeflag() const { return 0; }
    virtual int32_t phase() const { return 0; }
    // Battler i is choosing a command or targets (action state 1 or 4, with no action or one
    // with a caster); framed also in state 9 with no one-shot pose pending.
    virtual bool choosing(int i) const
    {
        (void)i;
        return false;
    }
    virtual bool framed(int i) const { return choosing(i); }
    // An event holds the poses.
    virtual bool poseheld() const { return false; }
    virtual const SWINSTYLE *scenestyle() const { return nullptr; }
};

// Whether some battler not of the party is still able to act.
bool enemiesable(const SBATTLERSET &battlers);

// The battler nearest beyond start in a direction (1 down, -1 up, 2 right, -2 left) among those
// that pass the filter, by battle position and then index; wraps to the first or last. -1 when
// no battler passes. side and group: 0xFF / -1 any.
int16_t nextindirection(const SBATTLERSET &battlers, int16_t start, int direction, uint8_t side, int8_t group,
                        uint8_t statefilter);
