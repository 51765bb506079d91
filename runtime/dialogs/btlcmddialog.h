#pragma once
// The battle command menu of one player-controlled battler: a select box filled by the battle
// menu's events, whose skill cells are annotated with the battler's action test and escape chance.
// Reserved command ids open the party command menu, the skill, item, equipment and job lists,
// the standing position dialog and the member selection, or set the battler's action state.
#include <cstdint>
#include <memory>

#include "runtime/dialogs/selectbox.h"

class CBCHARA;
class SSRCSHORTARRAY;

enum BTLCOMMAND {
    BTLCMD_MEMBERINFO = -12, // member selection, mode 5
    BTLCMD_POSITION = -14,   // standing position dialog
    BTLCMD_SKILLS = -16,
    BTLCMD_ITEMS = -17,
    BTLCMD_EQUIPMENT = -18,
    BTLCMD_JOBS = -19,
    BTLCMD_INSPECT = -20,    // action state 2
    BTLCMD_PASS = -21,       // action state 10
    BTLCMD_AUTO = -22,       // auto battle on
    BTLCMD_PARTY = -23,      // party command menu
};

// Action states of a battler that the menu reads and sets.
enum : int16_t { BTLSTATE_CHOOSING = 1, BTLSTATE_INSPECT = 2, BTLSTATE_PASS = 10 };

// What the menu needs of the battle and of the dialogs made elsewhere. The battle provides it;
// every dialog it cannot make comes back null and the command does nothing.
class SBTLCMDHOST {
public:
    virtual ~SBTLCMDHOST() = default;
    virtual CESSENCE &battletask() = 0;
    virtual CFIELD *fieldtask() { return nullptr; }
    virtual CBATTLE *battle() { return nullptr; }
    virtual CBCHARA *battler(int i) = 0;
    virtual int16_t actionstate(int battler) const = 0;
    virtual void setactionstate(int battler, int16_t state) = 0;
    // The battle's flag word: 0x40 forbids the party command menu.
    virtual int32_t battleflags() const { return 0; }
    virtual void setmenustate(int8_t state) { (void)state; }
    // The member's last command (-1 none); a battler that is not a member keeps none.
    virtual int16_t lastcommand(int battler) const
    {
        (void)battler;
        return -1;
    }
    virtual void setlastcommand(int battler, int16_t id) { (void)battler, (void)id; }

    // Skills: whether the battler's list holds it; whether the skill may be used without
    // (flag bit 0); whether it is a folder of skills and the element table it filters by.
    virtual bool knowsskill(int battler, int16_t skill)
    {
        (void)battler, (void)skill;
        return false;
    }
    virtual bool freeskill(int16_t skill)
    {
        (void)skill;
        return false;
    }
    virtual const SSRCSHORTARRAY *skillfolder(int16_t skill)
    {
        (void)skill;
        return nullptr;
    }
    // The battler's action test: 0 unusable, 1 usable, 2 usable as a sure escape. From the list,
    // the test of the skill's entry in the battler's skill-use list (none there: unusable).
    virtual int testskill(int battler, int16_t skill, bool fromlist)
    {
        (void)battler, (void)skill, (void)fromlist;
        return 1;
    }
    // The escape-chance line of the skill's effect for the battler (empty without one).
    virtual SSTR escapetext(int battler, int16_t skill)
    {
        (void)battler, (void)skill;
        return SSTR();
    }
    // Starts the skill as the battler's action (from its list, or the record itself); false
    // with the refusals appended. An effect that opens an event starts it on the task's chain
    // (the battle's without one).
    virtual bool startskill(int battler, int16_t skill, bool fromlist, SSTR &refusal, CESSENCE *task)
    {
        (void)battler, (void)skill, (void)fromlist, (void)refusal, (void)task;
        return false;
    }

    // The escape-chance line of the item's use effect for the battler (empty without one).
    virtual SSTR itemescapetext(int battler, int16_t item)
    {
        (void)battler, (void)item;
        return SSTR();
    }
    // Starts using the item as the battler's action; false with the refusals appended. The task
    // as for startskill.
    virtual bool useitem(int battler, int16_t item, SSTR &refusal, CESSENCE *task)
    {
        (void)battler, (void)item, (void)refusal, (void)task;
        return false;
    }

    // The dialogs the commands open, as the menu's child.
    // The party command menu, as a child of the command menu.
    virtual std::unique_ptr<CESSENCE> partymenu(CESSENCE &menu)
    {
        (void)menu;
        return nullptr;
    }
    virtual std::unique_ptr<CSELECTBASE> skilllist(CSELECTBASE &menu, int battler, const SSRCSHORTARRAY *filter)
    {
        (void)menu, (void)battler, (void)filter;
        return nullptr;
    }
    virtual std::unique_ptr<CSELECTBASE> itemlist(CSELECTBASE &menu, int battler)
    {
        (void)menu, (void)battler;
        return nullptr;
    }
    // The member's equipment (data type 14) or job (15) slot list; the dialogs' own by default.
    virtual std::unique_ptr<CSELECTBASE> slotlist(CSELECTBASE &menu, int battler, int datatype);
};

class CBTLBASESLCDIALOG : public CSELECTBOX {
public:
    CBTLBASESLCDIALOG(SBTLCMDHOST &host, int battler);

    void buildlist() override;
    void selected(int index, int16_t id) override;
    void afterchild() override;
    void extra1() override { command(0); }
    void extra2() override { command(1); }
    void extra3() override { command(2); }
    void extra4() override { command(3); }
    void extra5() override { command(4); }

    SBTLCMDHOST &host;
    int battlerindex;

private:
    // The command the database binds to button 6 + n.
    void command(int n);
    void useskill(int16_t id);
};
