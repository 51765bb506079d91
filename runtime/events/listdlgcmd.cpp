/*
 * Opens item dialogs as children of the event's owner and brings a choice back into the event. A
 * command that asks runs twice: the first pass attaches the dialog, sets pc back to the command's
 * start and returns 1 so that the event waits; the second finds the owner's resultpending set,
 * takes the result and lets the event go on. The state between the passes lives in the owner
 * (child, resultpending, childresult), so the pending result has to be tested before a new dialog
 * is opened.
 */
#include "runtime/events/listdlgcmd.h"

#include <algorithm>
#include <memory>

#include "core/data/battler.h"
#include "core/data/datatypes.h"
#include "core/data/gamestate.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/host/screengeometry.h"
#include "runtime/host/task.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/expreval.h"
#include "runtime/script/flagref.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/msgexpand.h"

namespace {

// The list flag that makes the dialog give its choice back to the event.
constexpr int64_t RETURNSCHOICE = 0x02;
constexpr int PARTYLISTTITLE = 9; // system message

// The options hold the caller as a plain array, so the order of the five values is what tells them
// apart.
void setcaller(SSELECTOPTS &o, const SEVRUNNER &context)
{
    const SEVCALLER &c = context.caller;
    const int16_t caller[5] = {c.character, c.actor, c.member, c.fchara, c.battler};
    std::copy(caller, caller + 5, o.caller);
}

// Takes the result of the dialog the command opened: the selected value and the judgement.
bool takeresult(SEVRUNNER &context, SJUDGE &judge)
{
    CESSENCE *owner = context.owner;
    if (!owner || !owner->resultpending)
        return false;
    // A negative result still becomes the selected value but judges false: -1 gives selected -1
    // and judgement 0, while 0 is a valid choice and judges true.
    context.selected = owner->childresult;
    judge.apply(owner->childresult >= 0);
    // Left set, the mark would make the next dialog command take this old answer instead of
    // opening its own dialog.
    owner->resultpending = 0;
    return true;
}

} // namespace

// Reads all operands before the first return, so pc stands behind the command on every path that
// does not rewind it. Returns 1 only when a dialog was opened.
int listdialogcmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge, uint8_t mode, int16_t datatype, int16_t slot,
                  bool expandtitle, bool open)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    const char *title = codetext(code, pc);
    SSELECTOPTS o = itemdialogopts();
    o.anchorx = codes16(code, pc) + screenrect.left;
    o.anchory = codes16(code, pc) + screenrect.top;
    int16_t rows = codes16(code, pc);
    int16_t columns = codes16(code, pc);
    // Limits below 1 fall back to the defaults: rows 0 and columns 0 give 16 rows by 2 columns.
    o.maxrows = rows < 1 ? int16_t(16) : rows;
    o.maxcolumns = columns < 1 ? int16_t(2) : columns;
    o.minrows = codes16(code, pc);
    o.mincolumns = codes16(code, pc);
    o.maxcolwidth = codes16(code, pc);
    o.mincolwidth = codes16(code, pc);
    o.helpwrap = codes32(code, pc);
    o.helpwidth = codes32(code, pc);
    o.cursorid = readid(code, pc, context.selected);
    uint8_t detailon = codeu8(code, pc);
    SBUFFER build, cell, flagblock;
    codeblock(code, pc, build);
    codeblock(code, pc, cell);
    codeblock(code, pc, flagblock);

    CESSENCE *owner = context.owner;
    if (!owner)
        return 0;
    // Comes before the blocks are evaluated, so on the second pass their expressions, with any
    // effects they have, do not run again.
    if (takeresult(context, judge))
        return 0;
    // With a child still attached, or when told not to open, the command is passed over and leaves
    // the judgement as it was.
    if (owner->child || !open)
        return 0;
    readallargs(o.buildevent, build, &context, context.field, context.battle, &judge);
    readallargs(o.cellevent, cell, &context, context.field, context.battle, &judge);
    int64_t flags = flagblock.empty() ? 0 : evalexpr(flagblock, &context, context.field, context.battle, &judge);
    setcaller(o, context);
    SSTR text;
    if (expandtitle && *title)
        expandmessage(text, title, contextenv(context, 0));
    else
        text = title;
    // The flags are evaluated in 64 bits but the dialog gets the low byte: 0x102 reaches it as
    // 0x02, and the event waits for a choice.
    bool returns = flags & RETURNSCHOICE;
    owner->attachchild(std::make_unique<CITEMDIALOG>(owner, context.field, context.battle, nullptr, nullptr, mode,
                                                     uint8_t(flags), datatype, text.c_str(), slot, fullformlimits(o),
                                                     nullptr, detailon, 100),
                       returns ? CHILD_ASK : CHILD_NONE);
    // start is where the command's own code word begins, so the next run dispatches the same
    // command again. Without a choice to return, pc stays behind the command and the event goes on
    // there after this step.
    if (returns)
        pc = start;
    return 1;
}

// Works in the same two passes, but the second only clears the pending mark: neither the selected
// value nor the judgement changes.
int memberslotdialog(SEVRUNNER &context, uint32_t start, CMEMBER *member, int kind, int16_t slot)
{
    CESSENCE *owner = context.owner;
    if (!owner)
        return 0;
    if (owner->resultpending) {
        owner->resultpending = 0;
        return 0;
    }
    if (owner->child)
        return 0;
    // Job slots are listed by job type; any other kind falls to the equipment types.
    int datatype = kind == DATATYPE_JOB ? DATATYPE_JOBTYPE : DATATYPE_EQTYPE;
    std::unique_ptr<CITEMDIALOG> dialog =
        makememberslots(owner, context.field, context.battle, member, nullptr, datatype, slot);
    // Without a dialog pc is not rewound, so the event goes straight on to the next command.
    if (!dialog)
        return 0;
    owner->attachchild(std::move(dialog), CHILD_ASK);
    context.pc = start;
    return 1;
}

// Always asks for a choice. The battler is tested only after the pending result, so an answer is
// still taken when the second pass comes with no battler.
int skillselectdialog(SEVRUNNER &context, uint32_t start, CBCHARA *battler, SJUDGE &judge)
{
    CESSENCE *owner = context.owner;
    if (!owner)
        return 0;
    if (takeresult(context, judge))
        return 0;
    if (owner->child || !battler)
        return 0;
    SSELECTOPTS o = itemdialogopts();
    setcaller(o, context);
    owner->attachchild(std::make_unique<CITEMDIALOG>(owner, context.field, context.battle, battler, nullptr,
                                                     ITEMDLG_READONLY, 0, int16_t(DATATYPE_SKILL), "", -1, o, nullptr,
                                                     0, 100),
                       CHILD_ASK);
    context.pc = start;
    return 1;
}

// Only shows the list: it takes no start and leaves pc alone, so no second pass follows and no
// result reaches the event.
int partylistdialog(SEVRUNNER &context, SPARTY *party)
{
    CESSENCE *owner = context.owner;
    if (!owner || owner->child)
        return 0;
    // A missing system message gives an empty title; the dialog opens all the same.
    const SNMICEX *message = getsysmsg(PARTYLISTTITLE);
    SSTR title = message ? message->names.getat(0) : SSTR("");
    owner->attachchild(std::make_unique<CITEMDIALOG>(owner, context.field, context.battle, nullptr, party,
                                                     ITEMDLG_READONLY, 0, int16_t(DATATYPE_MEMBER), title.c_str(), -1,
                                                     itemdialogopts(), nullptr, 0, 100),
                       CHILD_NONE);
    return 1;
}
