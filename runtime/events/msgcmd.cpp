// The message command and the dialogs that events open: number entry, item lists and shops,
// the member choice, the save list, the camp menu and the caption roll. Each opens its window as
// the owner task's child; those that give a value run again once it has closed and take it.
#include <algorithm>
#include <memory>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/dialogs/campdialog.h"
#include "runtime/dialogs/filedialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/events/caproll.h"
#include "runtime/events/cmdskip.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/evoptions.h"
#include "runtime/host/screengeometry.h"
#include "runtime/host/task.h"
#include "runtime/rules/condpictures.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/flagref.h"
#include "runtime/text/msgexpand.h"
#include "runtime/text/tagtext.h"

namespace {

// Takes a fixed SWINSTYLEHEAD::size bytes whatever they hold, so pc lands right behind the
// options.
void readwinopts(const SBUFFER &code, uint32_t &pc, SWINOPTS &opts)
{
    uint8_t raw[SWINSTYLEHEAD::size] = {};
    for (uint8_t &b : raw)
        b = codeu8(code, pc);
    opts.fromraw(raw);
}

// The entry of a key in a picture table; -1 when none.
int16_t pictureentry(const SSRCINDARRAY &pictures, int16_t key)
{
    for (const SSRCIND &e : pictures.items)
        if (e.key == key)
            return e.value;
    return -1;
}

// A face of a member or battler: chosen by its conditions for a negative index, else the face
// of that kind or of the first of the kind's fallbacks the battler has.
int16_t battlerface(const CBCHARA *battler, int16_t index)
{
    if (!battler)
        return -1;
    if (index < 0)
        return condpicture(*battler, 19);
    return findpicture(battler->current.pictures.facepics, index, false);
}

// A field character's face: the entry of the index, else that of key 0.
int16_t charaface(CFIELD *field, int16_t character, int16_t index)
{
    const SPICSET *set = field && character >= 0 && evworld.charapictures ? evworld.charapictures(field, character)
                                                                          : nullptr;
    if (!set)
        return -1;
    // An entry that is present but negative counts as missing too, and falls back to key 0.
    int16_t face = index >= 0 ? pictureentry(set->facepics, index) : int16_t(-1);
    return face >= 0 ? face : pictureentry(set->facepics, 0);
}

int16_t battlerindexface(CBATTLE *battle, int16_t index, int16_t picture)
{
    if (!battle || index < 0 || !evworld.battlerchara)
        return -1;
    return battlerface(evworld.battlerchara(battle, index), picture);
}

int16_t memberface(int16_t member, int16_t picture)
{
    if (member < 0 || !evworld.memberchara)
        return -1;
    return battlerface(evworld.memberchara(member), picture);
}

} // namespace

// Turns a message's face kind and operands into a face id, where -1 means no face. Kinds 0 and 1
// use the operand, 2 the party's leader, 3 to 7 the caller's member, character or battler, 8 flag
// 1 and 9 the selected enemy. A hook that is not set gives -1, except for kind 1.
int16_t messageface(SEVRUNNER &context, int kind, int16_t faceid, int16_t picture)
{
    switch (kind) {
    case 0:
        return faceid;
    case 1: {
        const CBCHARA *member = faceid >= 0 && evworld.memberchara ? evworld.memberchara(faceid) : nullptr;
        // An id with no member behind it is itself taken as the face id.
        return member ? battlerface(member, picture) : faceid;
    }
    case 2: {
        if (!context.field || !evworld.leaderslot || !evworld.formationmember)
            return -1;
        int16_t slot = evworld.leaderslot();
        return memberface(slot >= 0 ? evworld.formationmember(slot) : int16_t(-1), picture);
    }
    case 3:
        return memberface(context.caller.member, picture);
    case 4:
        return charaface(context.field, context.caller.character, picture);
    case 5:
        return charaface(context.field, context.caller.fchara, picture);
    case 6:
        return battlerindexface(context.battle, context.caller.actor, picture);
    case 7:
        return battlerindexface(context.battle, context.caller.battler, picture);
    case 8:
        // With fewer than two flags there is no flag 1 to read, and the result is face 0, not
        // "none".
        return gamestate.flags.count() >= 2 ? int16_t(gamestate.flags.get(1)) : int16_t(0);
    case 9: {
        const SPICSET *set = context.selected >= 0 && evworld.enemypictures ? evworld.enemypictures(context.selected)
                                                                             : nullptr;
        return set ? pictureentry(set->facepics, 0) : int16_t(-1);
    }
    default:
        return -1;
    }
}

namespace {

// The top of a message window of text height h by its vertical mode.
int32_t messagey(SEVRUNNER &context, int mode, int16_t y, int32_t h, int margin)
{
    const SRECT &s = screenrect;
    // Both edges keep 64 clear. On an area from 0 to 480 with h = 80 and y = 0, top is 64, bottom
    // is 336 and the middle of mode 3 is 200.
    int32_t top = s.top + 64 + y;
    int32_t bottom = s.bottom - h - 64 + y;
    switch (mode) {
    case 0:
        return s.top + y;
    case 2:
        return top;
    case 3:
        return (s.top + s.bottom) / 2 - h / 2 + y;
    case 1: {
        int32_t playery = 0;
        if (context.field && !context.battle && evworld.playerscreeny &&
            evworld.playerscreeny(context.field, &playery)) {
            // Keeps the window off the player, who sends it to the top when standing low. With
            // that area and a margin of 8 the limit is max(328, 240), so a player at 340 gives the
            // top and one at 300 the bottom.
            int32_t limit = std::max(s.bottom - h - margin - s.top - 64, (s.bottom - s.top) / 2);
            return playery >= limit ? top : bottom;
        }
        return bottom;
    }
    default:
        return bottom;
    }
}

// Opens a message box as the owner's child. With a choice text, pc goes back to start, so the
// command runs again when the box has closed and takes its result as the selection; without one,
// the event yields once and goes on behind the command. Every operand is read first, as the event
// code has to be passed in any case.
int textcmd(SEVRUNNER &context, uint32_t start, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t centre = codeu8(code, pc);
    int16_t x = codes16(code, pc);
    uint8_t vmode = codeu8(code, pc);
    int16_t y = codes16(code, pc);
    int16_t width = codes16(code, pc);
    int16_t maxlines = codes16(code, pc);
    int16_t minlines = codes16(code, pc);
    SMESSAGEOPTS o;
    o.speedfactor = codes16(code, pc);
    o.closetime = codes16(code, pc);
    o.frames = codes16(code, pc);
    int8_t facekind = int8_t(codeu8(code, pc));
    // The operands depend on the kind: kind 0 has an id, kind 1 an id and a picture, kinds 2 to 7
    // a picture, and the rest neither. A wrong condition here would shift all the operands that
    // follow.
    int16_t faceid = facekind == 0 || facekind == 1 ? codes16(code, pc) : int16_t(-1);
    int16_t facepicture = facekind >= 1 && facekind <= 7 ? codes16(code, pc) : int16_t(-1);
    o.faceanimation = codes16(code, pc);
    o.alignment = int8_t(codeu8(code, pc));
    uint8_t margin = codeu8(code, pc);
    uint8_t spacing = codeu8(code, pc);
    o.styleflags = codeu8(code, pc);
    o.boxflags = codeu8(code, pc);
    o.choice = codetext(code, pc);
    o.initialchoice = codes16(code, pc);
    SWINOPTS opts;
    readwinopts(code, pc, opts);
    const char *message = codetext(code, pc);

    // The top bit asks for the database's value, so a margin of the command's own goes up to 127.
    if (margin & 0x80)
        margin = gamedb.base.margins[0];
    if (spacing & 0x80)
        spacing = gamedb.base.margins[1];
    o.margin = margin;
    o.linegap = int8_t(spacing);
    SWINSTYLE style;
    style.copyhead(eventwinstyle(context, opts));
    SSTR text;
    expandmessage(text, message, contextenv(context, 0));

    CESSENCE *owner = context.owner;
    if (!owner)
        return 0;
    // The result is cleared once taken, or the next command that looks for one would take it as
    // its own.
    if (owner->resultpending) {
        context.selected = owner->childresult;
        owner->resultpending = 0;
        return 0;
    }
    o.face = messageface(context, facekind, faceid, facepicture);

    TAGLAYOUT laid = layouttext(text.c_str(), UINT32_MAX, width, 0, 0, 0, owner->winstyle);
    int32_t columns = width > 0 ? width : laid.widest;
    // The maximum is applied last and wins: six lines of text with a maximum of 4 give pages of
    // four lines, and so does a minimum of 5. A maximum below 1 sets no limit.
    int32_t lines = std::max<int32_t>(laid.lines, minlines);
    if (maxlines >= 1)
        lines = std::min<int32_t>(lines, maxlines);
    // Positions count from the game area's corner; a centred window is placed by the area's
    // middle, which already holds its left edge.
    int32_t left = x;
    // A face shifts the window left by half its room, which is 36 with a margin of 8.
    if (o.face >= 0)
        left -= (margin + 64) / 2;
    // A column is 8 wide. On an area from 0 to 640, 40 columns are 320, so the left edge is 320 -
    // 160 = 160 plus x.
    if (centre)
        left += (screenrect.left + screenrect.right) / 2 - columns * 8 / 2;
    else
        left += screenrect.left;
    // The gap lies between lines only, hence one is taken off: three lines with a gap of 4 give 20
    // * 3 - 4 = 56.
    int32_t h = (int8_t(spacing) + 16) * lines - int8_t(spacing);
    o.x = left;
    o.y = messagey(context, vmode, y, h, margin);
    o.columns = int16_t(std::clamp<int32_t>(columns, INT16_MIN, INT16_MAX));
    o.linesperpage = int16_t(std::clamp<int32_t>(lines, INT16_MIN, INT16_MAX));

    // Another window is still open, so the command waits by running again from its start.
    if (owner->child) {
        pc = start;
        return 1;
    }
    o.style = &style;
    bool asks = o.choice.notempty();
    owner->attachchild(std::make_unique<CMESSAGEBOX>(owner, context.field, context.battle, text.c_str(), o),
                       asks ? CHILD_ASK : CHILD_NONE);
    if (asks)
        pc = start;
    return 1;
}

// Opens the number dialog and runs again from start until its result is pending; the judgement is
// then true for a result of 0 or more. When no dialog can be made, the event goes on without a
// judgement.
int inpnum(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    SNUMBERENTRY entry;
    const char *prompt = codetext(code, pc);
    entry.digits = codeu8(code, pc);
    entry.x = codes16(code, pc) + screenrect.left;
    entry.y = codes16(code, pc) + screenrect.top;
    entry.rate = codes64(code, pc);
    entry.minimum = codes64(code, pc);
    entry.maximum = codes64(code, pc);
    entry.initial = codes64(code, pc);
    entry.mode = codeu8(code, pc);
    entry.cancelable = codeu8(code, pc);
    entry.source = codes16(code, pc);
    // A negative initial value is a reference, not a number: its low 16 bits are resolved with the
    // current selection.
    if (entry.initial < 0)
        entry.initial = resolveid(int16_t(uint16_t(uint64_t(entry.initial))), context.selected);

    // Without an owner (an event that an expression runs) there is nothing to wait on.
    CESSENCE *owner = context.owner;
    if (!owner)
        return 0;
    if (owner->resultpending) {
        judge.apply(owner->childresult >= 0);
        owner->resultpending = 0;
        return 0;
    }
    if (!owner->child) {
        if (!evworld.numberdialog)
            return 0;
        SSTR shown;
        if (*prompt)
            expandmessage(shown, prompt, contextenv(context, 0));
        // The entry points into shown, so the dialog has to be created inside this block, while
        // that string lives.
        entry.prompt = shown.c_str();
        std::unique_ptr<CESSENCE> dialog = evworld.numberdialog(owner, context.field, context.battle, entry);
        if (!dialog)
            return 0;
        owner->attachchild(std::move(dialog), CHILD_ASK);
    }
    // Reached both after opening and while a child is still open, so each run until the result
    // comes ends here.
    pc = start;
    return 1;
}

struct SITEMMODE {
    int mode, flag;
    bool returns;
};
// Indexed by sub-command minus 10, so 12 takes the third row: mode 6, flag 0, with a result. The
// length must match the range that item lets through.
constexpr SITEMMODE ITEMMODES[10] = {
    {2, 1, false}, {0, 0, false}, {6, 0, true}, {7, 0, true}, {8, 0, true},
    {9, 0, false}, {9, 1, false}, {10, 0, false}, {10, 1, false}, {11, 0, false},
};

// The item command's other sub-commands belong to the item family: its handler, when it was in
// the table before this one, runs them; else they are passed over.
EVCOMMAND itemfamily = nullptr;

int skipunrun(SEVRUNNER &context, uint32_t start)
{
    // If the command's end cannot be found, the rest of the code is dropped, so that operand bytes
    // are not run as commands.
    if (!skipcommand(context.code, start, context.pc))
        context.pc = context.code.len();
    return 0;
}

// Handles sub-commands 10 to 19, which open the item dialog, and hands the others on. Modes that
// return a value set pc back to start and take the result as selection and judgement on the later
// run.
int item(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    // The byte is read through a copy, so the item family's handler finds pc where it expects it.
    uint32_t at = pc;
    uint8_t sub = codeu8(code, at);
    if (pc >= code.len() || sub < 10 || sub > 19) {
        if (itemfamily)
            return itemfamily(context, start, judge);
        return skipunrun(context, start);
    }
    pc = at;
    int16_t count = sub == 10 ? codes16(code, pc) : int16_t(100);
    CESSENCE *owner = context.owner;
    if (!owner)
        return 0;
    if (owner->resultpending) {
        context.selected = owner->childresult;
        judge.apply(owner->childresult >= 0);
        owner->resultpending = 0;
        return 0;
    }
    // With a child already open the command is passed over, not retried, as pc is already behind
    // it.
    if (owner->child)
        return 0;
    const SITEMMODE &m = ITEMMODES[sub - 10];
    if (!evworld.itemdialog)
        return 0;
    std::unique_ptr<CESSENCE> dialog = evworld.itemdialog(owner, context.field, context.battle, screenrect.left + 64,
                                                          screenrect.top + 48, count, m.mode, m.flag, -1);
    if (!dialog)
        return 0;
    owner->attachchild(std::move(dialog), m.returns ? CHILD_ASK : CHILD_NONE);
    if (m.returns)
        pc = start;
    return 1;
}

// Opens the shop over the item dialog and takes no result, so pc is not set back. It yields even
// when nothing opens. The sign bit of value becomes the dialog's flag, and the whole value is
// passed as well.
int buy(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int16_t shop = codes16(code, pc);
    int16_t value = codes16(code, pc);
    CESSENCE *owner = context.owner;
    if (shop < 0 || !owner || owner->child || !evworld.itemdialog)
        return 1;
    std::unique_ptr<CESSENCE> dialog =
        evworld.itemdialog(owner, context.field, context.battle, screenrect.left + 64, screenrect.top + 48, shop, 13,
                           (uint16_t(value) & 0x8000) ? 1 : 0, value);
    if (dialog)
        owner->attachchild(std::move(dialog), CHILD_NONE);
    return 1;
}

// A member's cell: its name record, and beside it the attribute the command asks for.
void membercell(SSLCLIST &list, int16_t member, int16_t attribute, int16_t parameter)
{
    // An empty formation slot arrives as a negative member and adds no cell.
    if (member < 0)
        return;
    if (evworld.memberinfocell) {
        evworld.memberinfocell(list, member, attribute, parameter);
        return;
    }
    const SNMIC *record = expandsources.member ? expandsources.member(member) : nullptr;
    SNMICEX name;
    if (record) {
        name.names = record->names;
        name.icon = record->icon;
    }
    // Without the hook only name and icon are shown, and the attribute goes unused; a member
    // without a record still gets a cell, with a blank name.
    list.addcell(name, nullptr, 3, COLOUR_T1, member, CELLSOUND_DECIDE, COLOUR_LABEL, 2);
}

// Lists all members or the formation and makes the one chosen the caller's member, not the
// selection. A cancelled choice is stored too, as a negative index with a false judgement.
int memslcbox(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t all = codeu8(code, pc);
    int16_t attribute = codes16(code, pc);
    // Only attributes 1 to 3 have a parameter in the code.
    int16_t parameter = attribute >= 1 && attribute <= 3 ? codes16(code, pc) : int16_t(0);
    const char *title = codetext(code, pc);
    SSELECTOPTS o;
    o.anchorx = codes16(code, pc) + screenrect.left;
    o.anchory = codes16(code, pc) + screenrect.top;
    o.cancelallowed = codeu8(code, pc);

    CESSENCE *owner = context.owner;
    if (!owner)
        return 0;
    if (owner->resultpending) {
        context.caller.member = owner->childresult;
        judge.apply(owner->childresult >= 0);
        owner->resultpending = 0;
        return 0;
    }
    if (owner->child)
        return 0;
    SSLCLIST list;
    if (all) {
        int n = evworld.membercount ? evworld.membercount() : 0;
        for (int i = 0; i < n; i++)
            if (!evworld.memberlisted || evworld.memberlisted(i))
                membercell(list, int16_t(i), attribute, parameter);
    } else {
        int slots = evworld.formationsize && evworld.formationmember ? evworld.formationsize() : 0;
        for (int slot = 0; slot < slots; slot++)
            membercell(list, evworld.formationmember(slot), attribute, parameter);
    }
    if (*title)
        expandmessage(o.help, title, contextenv(context, 0));
    // The cursor starts on the caller's present member.
    o.cursorid = context.caller.member;
    o.style = &owner->winstyle;
    o.clearonrebuild = 0;
    owner->attachchild(std::make_unique<CSELECTBOX>(owner, context.field, context.battle, list, o), CHILD_ASK);
    pc = start;
    return 1;
}

int savebox(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    if (CESSENCE *owner = context.owner; owner && !owner->child)
        owner->attachchild(std::make_unique<CFILEDIALOG>(owner, context.field, 'S'), CHILD_NONE);
    return 1;
}

int campbox(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    // The camp menu hangs on the field scene, not on the event's owner, so it needs a field, no
    // battle and no other child there.
    CFLBTBASE *field = fieldscene(context.field);
    if (field && !context.battle && !field->child)
        field->attachchild(std::make_unique<CCAMPDIALOG>(field, context.field), CHILD_CAMP);
    return 1;
}

int caproll(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    const char *text = codetext(code, pc);
    int32_t colour = codes32(code, pc);
    int32_t outline = codes32(code, pc);
    int16_t size = codes16(code, pc);
    int16_t wait = codes16(code, pc);
    int16_t lines = codes16(code, pc);
    int16_t speed = codes16(code, pc);
    // A roll needs a task to run under; an event without an owner goes on at once.
    CESSENCE *owner = context.owner;
    if (!owner)
        return 0;
    // With a child already open the roll is dropped, yet the event still yields.
    if (!owner->child)
        owner->attachchild(std::make_unique<CCAPROLL>(owner, text, colour, outline, size, wait, lines, speed),
                           CHILD_NONE);
    return 1;
}

} // namespace

void installmessagecommands()
{
    evcommands[20] = textcmd;
    evcommands[23] = inpnum;
    // On a second call the entry is already item; saving it as the family handler would make item
    // call itself without end. The item family must be installed before this, or its handler would
    // replace item and the dialogs would not open.
    if (evcommands[43] != item)
        itemfamily = evcommands[43];
    evcommands[43] = item;
    evcommands[45] = buy;
    evcommands[50] = memslcbox;
    evcommands[55] = savebox;
    evcommands[56] = campbox;
    evcommands[58] = caproll;
}
