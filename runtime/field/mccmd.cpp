// The map-cell command: the animation, damage, encounter and battle-field settings and the
// position information of an event cell of the current map.
#include "core/code/evcode.h"
#include "core/data/datatypes.h"
#include "core/data/mapinfo.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/events/listdlgcmd.h"
#include "runtime/field/field.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"

namespace {

// The subcommand byte that mccmd reads from the event code selects one of these by value, so their
// order is part of the code format: a name inserted in the middle would renumber the ones after
// it.
enum : uint8_t {
    MC_PIC, MC_ANI, MC_ANS, MC_ANW, MC_DMG, MC_BTF, MC_BTFREFC, MC_ENCOUNT, MC_ENEGR, MC_ENEGREF, MC_ENEEXIS,
    MC_ENESELECT, MC_REGION, MC_RESET,
};

// A frame number within a picture list: the truncated remainder, 0 for an empty list.
int16_t framein(int64_t frame, int count) { return count > 0 ? int16_t(frame % count) : int16_t(0); }

// The operator and the value are taken from the code before the null test, so the program counter
// lands on the next command even when there is no cell. Operators below 20 compare and feed the
// judge; the others assign, and the result is narrowed to 16 bits.
void rawop(SEVRUNNER &context, int16_t *value, SJUDGE &judge)
{
    uint8_t op = codeu8(context.code, context.pc);
    int16_t v = codes16(context.code, context.pc);
    if (!value)
        return;
    if (op < 20)
        judge.apply(judgeint(*value, v, op));
    else
        *value = int16_t(assignint(*value, v, op));
}

// A count followed by key and value pairs. The length test ends the loop early when the count
// promises more pairs than the code holds.
void readtable(const SBUFFER &code, uint32_t &pc, SSRCSHORTARRAY &table)
{
    uint16_t n = codeu16(code, pc);
    for (uint16_t i = 0; i < n && pc < code.len(); i++) {
        int16_t key = codes16(code, pc);
        int16_t value = codes16(code, pc);
        table.set(key, value);
    }
}

// The cell's record as the map's data has it.
bool storedcell(CFIELD *field, int index, SMAPCELL &out)
{
    // Loads the map a second time into a local record, so changes made to the field's own mapinfo
    // during play do not show in the result. The cell is copied out because the pointer into this
    // record ends with the function.
    CFLDMAPINFO fresh;
    if (!field || field->mapnumber < 0 || !fresh.load(field->mapnumber))
        return false;
    const SMAPCELL *c = fresh.cells.get(index);
    if (!c)
        return false;
    out = *c;
    return true;
}

} // namespace

// Reads an id list in which a first id of -5 or -3 is a marker, not a battle field. -3 stands for
// the selected entry; when nothing is selected (-5) it falls through and is treated like -5, which
// takes the list from the source: the stored cell, the battle's layers or the map's layers.
void readbtflist(SINDEXARRAY &out, SEVRUNNER &context, int source, int which, int cell)
{
    out.clear();
    codeidlist(context.code, context.pc, out);
    int16_t first = out.first();
    if (out.count() == 0 || (first != -5 && first != -3))
        return;
    if (first == -3 && context.selected != -5) {
        out.setsingle(context.selected);
        return;
    }
    // Drops the marker id, so that the list ends up empty when no source below can supply one.
    out.clear();
    CFIELD *field = fieldscene(context.field) ? context.field : nullptr;
    if (source == EV_MC) {
        SMAPCELL stored;
        if (storedcell(field, cell, stored))
            out.copyfrom(which ? stored.battlefieldref : stored.battlefields);
    } else if (context.battle) {
        if (const SINDEXCOMBI *list = evworld.battlelayers ? evworld.battlelayers(context.battle, which != 0) : nullptr)
            out.copyfrom(*list);
    } else if (field) {
        out.copyfrom(which ? field->mapinfo.frontlayers : field->mapinfo.backlayers);
    }
}

int mccmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    CFIELD *field = fieldscene(context.field) ? context.field : nullptr;
    int16_t index = readmapcellref(code, pc, field);
    // The cell may be null from here on. The cases still read their operands in full and only then
    // skip the change, which keeps the program counter in step.
    SMAPCELL *cell = field ? field->cellkind(index) : nullptr;
    uint8_t sub = codeu8(code, pc);
    int pictures = cell ? cell->pictures.count() : 0;
    switch (sub) {
    case MC_PIC: {
        SINDEXARRAY list;
        codeidlist(code, pc, list);
        if (cell) {
            cell->pictures.copyfrom(list);
            // Brings the frame into the new list: frame 5 with three pictures becomes 2. The count
            // taken before the switch belongs to the old list and would not do here.
            cell->cell.ani = framein(cell->cell.ani, list.count());
        }
        break;
    }
    case MC_ANI: {
        uint8_t op = codeu8(code, pc);
        int16_t v = codes16(code, pc);
        if (!cell)
            break;
        // With four pictures an assigned 6 is stored as 2, while -1 stays -1, a frame that drawmap
        // skips.
        if (op < 20)
            judge.apply(judgeint(cell->cell.ani, v, op));
        else
            cell->cell.ani = framein(assignint(cell->cell.ani, v, op), pictures);
        break;
    }
    case MC_ANS: rawop(context, cell ? &cell->cell.ans : nullptr, judge); break;
    case MC_ANW: rawop(context, cell ? &cell->cell.anw : nullptr, judge); break;
    case MC_ENCOUNT: rawop(context, cell ? &cell->cell.encount : nullptr, judge); break;
    case MC_DMG:
    case MC_ENEGREF: {
        uint8_t op = codeu8(code, pc);
        SINDEXARRAY list;
        codeidlist(code, pc, list);
        if (cell)
            setop(sub == MC_DMG ? cell->conds : cell->groupref, list, op, &judge);
        break;
    }
    case MC_BTF:
    case MC_BTFREFC: {
        SINDEXARRAY list;
        readbtflist(list, context, EV_MC, sub == MC_BTFREFC, index);
        if (cell)
            (sub == MC_BTF ? cell->battlefields : cell->battlefieldref).copyfrom(list);
        break;
    }
    case MC_ENEGR: {
        uint8_t op = codeu8(code, pc);
        SSRCSHORTARRAY table;
        readtable(code, pc, table);
        if (cell)
            tableop(cell->enemygroups, table, op, &judge);
        break;
    }
    case MC_ENEEXIS:
        // A cell is found only through a field, so the cell test covers the use of field as well.
        if (cell)
            judge.apply(enegrlist(*cell, field->mapinfo.cells).count() > 0);
        break;
    case MC_ENESELECT:
        // The enemy groups of the cell, its own and those it refers to.
        return listdialogcmd(context, start, judge, ITEMDLG_READONLY, DATATYPE_ENEMYGROUP, index, true, cell != nullptr);
    case MC_REGION:
        posinfocmd(context, cell, judge);
        break;
    case MC_RESET: {
        SMAPCELL stored;
        // Undoes what earlier map-cell commands changed. If the map cannot be loaded again or has
        // no such cell, the current values stay.
        if (cell && storedcell(field, index, stored))
            cell->copy(stored);
        break;
    }
    default:
        break;
    }
    return 0;
}
