/*
 * Runs the command menu of one battler: it fills the cells, then turns the chosen id into an
 * action state, a child dialog or the start of a skill. Cell choices and shortcut keys meet in
 * selected, which handles the fixed commands itself, sends skills to useskill and leaves other ids
 * to CSELECTBOX. The host holds the battle's state, and a child reports its choice through it, so
 * afterchild reads the action state again to decide whether the menu closes or stays.
 */
#include "runtime/dialogs/btlcmddialog.h"

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/dialogs/gdposdialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/script/dialogseams.h"
#include "runtime/text/msgtemplate.h"

namespace {

// Event flag word 4: 0x1000 the cursor starts on the member's last command, 0x80000 auto battle.
constexpr int32_t SWITCH_LASTCOMMAND = 0x1000;
constexpr int32_t SWITCH_AUTOBATTLE = 0x80000;
// The battle flag that forbids the party command menu.
constexpr int32_t BATTLE_NOPARTYMENU = 0x40;

SSELECTOPTS commandopts(SBTLCMDHOST &host, int battler)
{
    const SMENUDEF &m = gamedb.battlemenu;
    SSELECTOPTS o;
    o.anchorx = screenrect.left + 138;
    o.anchory = screenrect.top + 464;
    o.margin = m.margin;
    o.linegap = m.linegap;
    o.frames = m.frames;
    o.mincolwidth = 24;
    o.helpwrap = 48;
    o.cancelallowed = 0;
    o.buildevent = m.opened;
    o.cellevent = m.closed;
    o.caller[1] = int16_t(battler);
    o.clearonrebuild = 1;
    o.cursorid = 0;
    if (gamestate.flags.get(4) & SWITCH_LASTCOMMAND)
        o.cursorid = host.lastcommand(battler);
    return o;
}

bool isskill(int16_t id) { return id >= 0 && id < gamedb.skills.count(); }

} // namespace

std::unique_ptr<CSELECTBASE> SBTLCMDHOST::slotlist(CSELECTBASE &menu, int index, int datatype)
{
    CBCHARA *b = battler(index);
    // The ismember test is what makes the cast to CMEMBER below valid. Callers must expect null
    // and then attach nothing.
    if (!b || !b->ismember || !dialogseams.slotlist)
        return nullptr;
    return dialogseams.slotlist(&menu, static_cast<CMEMBER *>(b), datatype);
}

CBTLBASESLCDIALOG::CBTLBASESLCDIALOG(SBTLCMDHOST &h, int battler)
    : CSELECTBOX(&h.battletask(), h.fieldtask(), h.battle(), commandopts(h, battler)), host(h), battlerindex(battler)
{
    // Called in the body, when host and battlerindex are already set; buildlist reads both.
    start(commandopts(h, battler));
}

void CBTLBASESLCDIALOG::buildlist()
{
    CSELECTBOX::buildlist();
    for (int i = 0; i < cells.count(); i++) {
        SSLCCELL *cell = cells.at(i);
        if (!cell || !isskill(cell->id))
            continue;
        // A skill the battler neither knows nor may use freely keeps the cell as CSELECTBOX built
        // it; useskill refuses it with a message if it is picked.
        if (!host.knowsskill(battlerindex, cell->id) && !host.freeskill(cell->id))
            continue;
        // A result of 0 gives flags 1 and any other result gives flags 3; a result of 2 also
        // changes the colour to COLOUR_T2. The escape text is added as a new line in each of these
        // cases.
        int usable = host.testskill(battlerindex, cell->id, false);
        cell->text.addwithsep("\n", host.escapetext(battlerindex, cell->id).c_str());
        cell->flags = usable ? 3 : 1;
        if (usable == 2)
            cell->colour = COLOUR_T2;
    }
}

// The index is -1 because no cell was picked. n must be a valid position in keyskills.
void CBTLBASESLCDIALOG::command(int n) { selected(-1, gamedb.base.keyskills[n]); }

void CBTLBASESLCDIALOG::selected(int index, int16_t id)
{
    CBCHARA *b = host.battler(battlerindex);
    // Stored before the command is carried out, so a command that is then refused is remembered as
    // well.
    if (b && b->ismember)
        host.setlastcommand(battlerindex, id);
    switch (id) {
    case BTLCMD_PARTY:
        if (host.battleflags() & BATTLE_NOPARTYMENU) {
            MSGTEMPLATE t;
            t.text = gamedb.systexts[31];
            t.actor = b;
            openmessage(this, t, rect);
        } else if (!child) {
            if (std::unique_ptr<CESSENCE> menu = host.partymenu(*this))
                attachchild(std::move(menu), CHILD_PARTYCOMMAND);
        }
        playdialogsound(DLGSOUND_CURSOR);
        return;
    case BTLCMD_AUTO:
        // The bit is or-ed in to keep the other switches of the word. The battler's action state
        // is not touched here.
        gamestate.flags.set(4, gamestate.flags.get(4) | SWITCH_AUTOBATTLE);
        close(0);
        return;
    case BTLCMD_PASS:
        host.setactionstate(battlerindex, BTLSTATE_PASS);
        close(0);
        playdialogsound(DLGSOUND_CURSOR);
        return;
    case BTLCMD_INSPECT:
        host.setactionstate(battlerindex, BTLSTATE_INSPECT);
        close(0);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    case BTLCMD_JOBS:
    case BTLCMD_EQUIPMENT:
        // With a child already open no second one is attached, but the sound plays all the same;
        // the other commands that open a dialog follow the same pattern.
        if (b && b->ismember && !child)
            if (std::unique_ptr<CSELECTBASE> d = host.slotlist(*this, battlerindex, id == BTLCMD_JOBS ? 15 : 14))
                attachchild(std::move(d), CHILD_SUBDIALOG);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    case BTLCMD_ITEMS:
        if (!child)
            if (std::unique_ptr<CSELECTBASE> d = host.itemlist(*this, battlerindex))
                attachchild(std::move(d), CHILD_SUBDIALOG);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    case BTLCMD_SKILLS:
        if (!child)
            if (std::unique_ptr<CSELECTBASE> d = host.skilllist(*this, battlerindex, nullptr))
                attachchild(std::move(d), CHILD_SUBDIALOG);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    case BTLCMD_POSITION:
        // The dialog needs at least one position record, and a member, since the battler is cast
        // to CMEMBER.
        if (gamedb.positions.count() > 0 && !child && b && b->ismember)
            attachchild(std::make_unique<CGDPOSDIALOG>(this, static_cast<CMEMBER *>(b), rect), CHILD_SUBDIALOG);
        playdialogsound(DLGSOUND_CURSOR);
        return;
    case BTLCMD_MEMBERINFO:
        if (!child && dialogseams.memberselect)
            // From the battle menu the list is the compact one: no camp panel stands beside it.
            if (std::unique_ptr<CSELECTBASE> d = dialogseams.memberselect(this, 5, nullptr))
                attachchild(std::move(d), CHILD_MEMBERSELECT);
        playdialogsound(DLGSOUND_CURSOR);
        return;
    default:
        break;
    }
    // Ids past the skill table are ordinary cells.
    if (!isskill(id)) {
        CSELECTBOX::selected(index, id);
        return;
    }
    useskill(id);
}

void CBTLBASESLCDIALOG::useskill(int16_t id)
{
    // Tested before the knowledge check, so a folder opens its list even if the battler does not
    // know the folder skill itself.
    if (const SSRCSHORTARRAY *filter = host.skillfolder(id)) {
        if (!child)
            if (std::unique_ptr<CSELECTBASE> d = host.skilllist(*this, battlerindex, filter))
                attachchild(std::move(d), CHILD_SUBDIALOG);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    SSTR refusal;
    // Kept for startskill, which is told whether the skill is one the battler knows or one let
    // through by freeskill.
    bool listed = host.knowsskill(battlerindex, id);
    if (!listed && !host.freeskill(id)) {
        MSGTEMPLATE t;
        t.text = gamedb.systexts[37];
        t.actor = host.battler(battlerindex);
        t.second = gamedb.skills.at(id);
        openmessage(this, t, rect);
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    if (host.startskill(battlerindex, id, listed, refusal, nullptr)) {
        close(0);
        return;
    }
    // A start can fail without a refusal text; then the buzzer is the only answer and the menu
    // stays open.
    if (refusal.notempty())
        openmessagebox(this, refusal.c_str(), rect);
    playdialogsound(DLGSOUND_BUZZER);
}

void CBTLBASESLCDIALOG::afterchild()
{
    // A state other than choosing means that the action was settled while the child was open, so
    // the menu has nothing left to ask. This comes first, so the party menu's result below counts
    // just while the battler is still choosing.
    if (host.actionstate(battlerindex) != BTLSTATE_CHOOSING) {
        close(0);
        return;
    }
    // Result 0 of the party menu ends this battler's choice: the menu state becomes 2 and the
    // battler passes. Other results fall through to layout, and the command menu goes on.
    if (childkind == CHILD_PARTYCOMMAND && childresult == 0) {
        host.setmenustate(2);
        host.setactionstate(battlerindex, BTLSTATE_PASS);
        close(0);
        return;
    }
    layout();
}
