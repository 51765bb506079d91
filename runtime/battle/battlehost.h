#pragma once
// The battle task as its presentation and its command menu see it: the battlers with their
// display state, the chosen targets, the acting battler's action and its preview, the view, and
// what the command menu asks of a battler (its action state, its skills, starting an action,
// the dialogs the commands open). One per battle, owned by the battle task.
#include <cstdint>
#include <memory>

#include "runtime/battle/battlescene.h"
#include "runtime/dialogs/btlcmddialog.h"

class CBATTLE;
class SNMIC;
class SSKILLINFO0;

class SBATTLEHOST final : public SBATTLESCENE, public SBTLCMDHOST {
public:
    explicit SBATTLEHOST(CBATTLE &battle) : owner(battle) {}

    // The battlers.
    int battlercount() const override;
    CBCHARA *battlerat(int i) const override;
    const SINDEXARRAY *globalconds() const override;

    // The presentation's view.
    SBCHARAVIEW *battlerview(int i) override;
    SINDEXCOMBI &chosentargets() override;
    int16_t actingbattler() const override;
    bool previewaction(int i, SDMG &result, SACTIONPREVIEW &preview) override;
    SSTR actionname() const override;
    std::unique_ptr<CESSENCE> descriptiondialog(int i) override;
    int32_t viewx() const override;
    int32_t viewy() const override;
    void setviewtarget(int32_t x, int32_t y) override;
    bool mapshowsvalues() const override;
    uint8_t escapeflag() const override;
    int32_t phase() const override;
    bool choosing(int i) const override;
    bool framed(int i) const override;
    bool poseheld() const override;
    const SWINSTYLE *scenestyle() const override;

    // The command menu's view.
    CESSENCE &battletask() override;
    CFIELD *fieldtask() override;
    CBATTLE *battle() override { return &owner; }
    CBCHARA *battler(int i) override { return battlerat(i); }
    int16_t actionstate(int i) const override;
    void setactionstate(int i, int16_t state) override;
    int32_t battleflags() const override;
    void setmenustate(int8_t state) override;
    int16_t lastcommand(int i) const override;
    void setlastcommand(int i, int16_t id) override;
    bool knowsskill(int i, int16_t skill) override;
    bool freeskill(int16_t skill) override;
    const SSRCSHORTARRAY *skillfolder(int16_t skill) override;
    int testskill(int i, int16_t skill, bool fromlist) override;
    bool startskill(int i, int16_t skill, bool fromlist, SSTR &refusal, CESSENCE *task) override;
    bool useitem(int i, int16_t item, SSTR &refusal, CESSENCE *task) override;
    SSTR escapetext(int i, int16_t skill) override;
    SSTR itemescapetext(int i, int16_t item) override;
    std::unique_ptr<CESSENCE> partymenu(CESSENCE &menu) override;
    std::unique_ptr<CSELECTBASE> skilllist(CSELECTBASE &menu, int i, const SSRCSHORTARRAY *filter) override;
    std::unique_ptr<CSELECTBASE> itemlist(CSELECTBASE &menu, int i) override;

    CBATTLE &owner;

private:
    // The escape-chance line of an escape effect for the battler (empty for other effects or
    // when event flag word 4 shows no chance).
    SSTR escapeline(CBCHARA &b, const SNMIC &record, const SSKILLINFO0 &definition) const;
};

// The battle's host, made on first use.
SBATTLEHOST &battlehost(CBATTLE &battle);
