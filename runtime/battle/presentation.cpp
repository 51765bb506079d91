#include "runtime/battle/presentation.h"

#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/battle/battlerview.h"
#include "runtime/battle/popups.h"
#include "runtime/battle/visualeffects.h"

namespace {

// The battle's battlers as the effects place themselves over them.
class SEFCBATTLEVIEW : public SEFCBATTLERS {
public:
    explicit SEFCBATTLEVIEW(CBATTLE &b) : battle(b) {}
    int count() const override { return battle.battlercount(); }
    const CBCHARA *battler(int i) const override { return battle.battlerat(i); }
    SEFCRECT picrect(int i) const override
    {
        const CBCHARA *b = battle.battlerat(i);
        if (!b || i < 0 || size_t(i) >= battle.states.size())
            return SEFCRECT{};
        return ::picrect(*b, battle.states[size_t(i)].view);
    }
    CBATTLE &battle;
};

// The action's visual effect over its targets, each hit from its source: the target flags widen
// a target to its group or every side; the state mask (3, or 7 for a revival) picks who shows it.
void starteffectinbattle(CBATTLE &battle, const SBTLKOUKA &action, int statemask)
{
    if (action.visual() < 0)
        return;
    SEFCREF ref;
    ref.id = uint16_t(action.visual());
    ref.count = action.targetcount();
    SEFCBATTLEVIEW view(battle);
    battle.backobjects.add(
        new CEFFECT(ref, view, action.targets, action.sources, action.targetflags(), uint8_t(statemask), 1));
}

// The result's pop-up, rising from the top centre of the battler's picture.
void showresultinbattle(CBATTLE &battle, CBCHARA &battler, const SDMG &result)
{
    const int i = battle.indexof(&battler);
    if (i < 0 || size_t(i) >= battle.states.size())
        return;
    const SBCHARAVIEW &v = battle.states[size_t(i)].view;
    battle.frontobjects.add(new SDMGOBJ(result, scenex(battler, v), sceney(battler, v) - picheight(v) / 2));
}

} // namespace

void installbattlepresentation()
{
    battleseams.starteffect = starteffectinbattle;
    battleseams.showresult = showresultinbattle;
}
