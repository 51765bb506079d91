// Commands that open a list dialog over the field: the dialog becomes the field's child, and a
// command that waits for it runs again and takes its result after it has ended.
#include "core/data/datatypes.h"
#include "fieldcmdfixture.h"
#include "runtime/dialogs/itemdialog.h"

namespace {

class LISTDIALOGTEST : public PARTYCMDTEST {
protected:
    void SetUp() override
    {
        PARTYCMDTEST::SetUp();
        saveddatatypes = consttable.entries[0].keys;
        consttable.entries[0].keys = "dtype,sysmsg,namekind,member,party,enemy,group,item,skill,";
        consttable.entries[8].keys = "Fire,Heal,";
        consttable.entries[14].keys = "weapon,armor,";
        gamedb.eqtypes.atgrow(1);
    }
    void TearDown() override
    {
        fieldtask.deletechildren();
        gamedb.eqtypes.clear();
        consttable.entries[0].keys = saveddatatypes;
        PARTYCMDTEST::TearDown();
    }
    CITEMDIALOG *opened() { return dynamic_cast<CITEMDIALOG *>(fieldtask.child.get()); }
    // The dialog ends with a result and is reaped; the command runs again: its judgement.
    int8_t ended(SEVRUNNER *context, int16_t result)
    {
        fieldtask.child.reset();
        fieldtask.resultpending = 1;
        fieldtask.childresult = result;
        SJUDGE judge;
        EXPECT_EQ(context->command(judge), 0);
        EXPECT_EQ(fieldtask.resultpending, 0);
        return judge.value;
    }
    // Runs the script's first command: whether it yielded; the context is kept.
    int first(const char *script, SEVRUNNER **context)
    {
        code = ev(script);
        *context = new SEVRUNNER(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        return (*context)->command(judge);
    }
    SBUFFER code;
    decltype(SCONSTENTRY::keys) saveddatatypes;
};

} // namespace

namespace {

constexpr int ANY = -99; // a field the case does not look at

// A command that opens a list dialog, what the dialog is, and how the command goes on.
struct OPENS {
    const char *script;
    uint8_t mode;
    int16_t datatype;
    int slot;         // ANY or the dialog's slot
    int battler;      // ANY or the member whose battler the list belongs to
    int party;        // ANY or the party it lists
    int32_t kind;     // the child kind the owner gets
    bool waits;       // the command runs again for the result
    int16_t result;   // the result the dialog ends with (when it waits)
    bool takes;       // the command takes that result as selected value and judgement
    int detail = ANY; // ANY or whether the dialog opens with its detail panel
};

const OPENS OPENCASES[] = {
    // The enemy groups of map cell 1; the choice comes back.
    {"mc(1, eneselect, Groups, (x=10, rows=4, mode=slcable));", ITEMDLG_READONLY, DATATYPE_ENEMYGROUP, 1, ANY, ANY,
     CHILD_ASK, true, 1, true},
    // A cell list that gives nothing back does not wait.
    {"mc(1, eneselect, Groups, ());", ITEMDLG_READONLY, DATATYPE_ENEMYGROUP, 1, ANY, ANY, CHILD_NONE, false, 0,
     false},
    // A member's slots by hand: all slots, then one slot with what may go into it.
    {"member(*A, equip, *all, manual);", ITEMDLG_EQUIP, DATATYPE_EQTYPE, ANY, 0, ANY, CHILD_ASK, true, 0, false},
    {"member(*B, equip, armor, manual);", ITEMDLG_EQUIP, DATATYPE_ITEM, 1, 1, ANY, CHILD_ASK, true, 0, false},
    // The members of a party.
    {"party(P1, stcd);", ITEMDLG_READONLY, DATATYPE_MEMBER, ANY, ANY, 1, CHILD_NONE, false, 0, false, 0},
    // The skill chooser of a battler.
    {"member(*A, skill, select);", ITEMDLG_READONLY, DATATYPE_SKILL, ANY, 0, ANY, CHILD_ASK, true, 1, true, 0},
};

// A command that opens nothing: no cell or member, or another dialog already showing.
struct OPENSNOTHING {
    const char *script;
    bool busy; // another child shows before
};

const OPENSNOTHING NOTHINGCASES[] = {
    {"mc(9, eneselect, Groups, (mode=slcable));", false},
    {"member(_7, job, *all, manual);", false},
    {"member(*A, skill, select);", true},
    {"member(*A, equip, *all, manual);", true},
    {"member(*B, equip, armor, manual);", true},
    {"mc(1, eneselect, Groups, (mode=slcable));", true},
};

} // namespace

TEST_F(LISTDIALOGTEST, CommandsOpenTheirListDialog)
{
    for (const OPENS &t : OPENCASES) {
        SCOPED_TRACE(t.script);
        SEVRUNNER *context = nullptr;
        EXPECT_EQ(first(t.script, &context), 1);
        CITEMDIALOG *dialog = opened();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mode, t.mode);
        EXPECT_EQ(dialog->datatype, t.datatype);
        if (t.slot != ANY) {
            EXPECT_EQ(dialog->slot, t.slot);
        }
        if (t.battler != ANY) {
            EXPECT_EQ(dialog->battler, members.at(t.battler));
        }
        if (t.party != ANY) {
            EXPECT_EQ(dialog->party, &party(t.party));
        }
        EXPECT_EQ(fieldtask.childkind, t.kind);
        if (t.detail != ANY) {
            EXPECT_EQ(dialog->detailon, t.detail);
        }
        if (!t.waits) {
            EXPECT_EQ(context->pc, code.len());
        } else {
            // It runs again for the result.
            EXPECT_EQ(context->pc, 0u);
            context->selected = -5;
            int8_t judged = ended(context, t.result);
            EXPECT_EQ(context->pc, code.len());
            if (t.takes) {
                EXPECT_EQ(judged, t.result >= 0 ? 1 : 0);
                EXPECT_EQ(context->selected, t.result);
            } else {
                EXPECT_EQ(judged, -1);
                EXPECT_EQ(context->selected, -5);
            }
        }
        delete context;
        fieldtask.deletechildren();
    }
}

// An event's list dialog keeps the size it asks for: a minimum of rows or columns left out (0)
// takes the maximum, however few cells the list holds; a minimum that is given is kept. The
// columns are those of the layout: 1 beside the detail panel (on unless the options say
// otherwise), 2 without it.
TEST_F(LISTDIALOGTEST, AListWithoutAMinimumKeepsItsMaximumSize)
{
    struct SIZECASE {
        const char *script;
        int rows, columns;
    };
    const SIZECASE cases[] = {
        {"mc(1, eneselect, Groups, (rows=6, cols=2, dspdetail=0));", 6, 2},
        {"mc(1, eneselect, Groups, (rows=6, cols=2));", 6, 1},
        {"mc(1, eneselect, Groups, (rows=6, cols=2, minrows=4, mincols=1, dspdetail=0));", 4, 1},
        // Sizes below 1 mean 16 rows and 2 columns; 1 is a size like any other.
        {"mc(1, eneselect, Groups, (rows=1, cols=1, dspdetail=0));", 1, 1},
        {"mc(1, eneselect, Groups, (rows=0, cols=0, dspdetail=0));", 16, 2},
        {"mc(1, eneselect, Groups, (rows=-1, cols=-1, dspdetail=0));", 16, 2},
        {"mc(1, eneselect, Groups, (rows=2, cols=2, dspdetail=0));", 2, 2},
    };
    for (const SIZECASE &t : cases) {
        SCOPED_TRACE(t.script);
        SEVRUNNER *context = nullptr;
        first(t.script, &context);
        CITEMDIALOG *dialog = opened();
        ASSERT_NE(dialog, nullptr);
        ASSERT_LT(dialog->cells.count(), 4);
        EXPECT_EQ(dialog->visiblerows, t.rows);
        EXPECT_EQ(dialog->visiblecolumns, t.columns);
        delete context;
        fieldtask.deletechildren();
    }
}

TEST_F(LISTDIALOGTEST, CommandsWithoutTheirSubjectOrWhileAnotherDialogShowsOpenNothing)
{
    for (const OPENSNOTHING &t : NOTHINGCASES) {
        SCOPED_TRACE(t.script);
        if (t.busy)
            fieldtask.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_NONE);
        CESSENCE *before = fieldtask.child.get();
        SEVRUNNER *context = nullptr;
        EXPECT_EQ(first(t.script, &context), 0);
        EXPECT_EQ(context->pc, code.len());
        EXPECT_EQ(fieldtask.child.get(), before);
        EXPECT_EQ(opened(), nullptr);
        delete context;
        // The operands are read as the code layout says and no judgement is made.
        EXPECT_EQ(once(t.script), -1);
        EXPECT_EQ(fieldtask.child.get(), before);
        fieldtask.deletechildren();
    }
}

TEST_F(LISTDIALOGTEST, TheDictionaryListYieldsEveryTime)
{
    // Opened: the list of a data type; it runs again for the choice.
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(first("zukan(item:*select, Items, (mode=slcable|dspall));", &context), 1);
    CITEMDIALOG *dialog = opened();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mode, ITEMDLG_PLAIN);
    EXPECT_EQ(dialog->datatype, DATATYPE_ITEM);
    EXPECT_EQ(fieldtask.childkind, CHILD_ASK);
    EXPECT_EQ(context->pc, 0u);
    // Cancelled: nothing chosen, and it still yields once more, past the command.
    fieldtask.child.reset();
    fieldtask.resultpending = 1;
    fieldtask.childresult = -1;
    SJUDGE judge;
    EXPECT_EQ(context->command(judge), 1);
    EXPECT_EQ(fieldtask.resultpending, 0);
    EXPECT_EQ(judge.value, 0);
    EXPECT_EQ(context->selected, -1);
    EXPECT_EQ(context->pc, code.len());
    delete context;
    fieldtask.deletechildren();

    // Another dialog showing: nothing opens, and it yields past the command.
    fieldtask.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_NONE);
    CESSENCE *before = fieldtask.child.get();
    EXPECT_EQ(first("zukan(item:*select, Items, ());", &context), 1);
    EXPECT_EQ(context->pc, code.len());
    EXPECT_EQ(fieldtask.child.get(), before);
    delete context;
    EXPECT_EQ(once("zukan(item:*select, Items, ());"), -1);
    fieldtask.deletechildren();
}

// Run with no owner task, as an expression runs an event, the dialog commands read their operands,
// open nothing and let the event go on.
TEST_F(LISTDIALOGTEST, WithoutAnOwnerTheDialogCommandsOpenNothingAndGoOn)
{
    for (const char *script : {"mc(1, eneselect, Groups, (mode=slcable));", "member(*A, equip, *all, manual);",
                               "member(*B, equip, armor, manual);", "member(*A, skill, select);",
                               "party(P1, stcd);"}) {
        SCOPED_TRACE(script);
        code = ev(script);
        SEVRUNNER context(SEVSCENE{nullptr, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        EXPECT_EQ(context.command(judge), 0);
        EXPECT_EQ(context.pc, code.len());
        EXPECT_EQ(judge.value, -1);
        EXPECT_EQ(fieldtask.child, nullptr);
    }
}

// The members list shows each member's display name cut to 24 bytes, whole characters kept.
TEST_F(LISTDIALOGTEST, TheMembersListCutsEachNameToTwentyFourBytes)
{
    const struct {
        std::string name, shown;
    } rows[] = {
        {std::string(24, 'a'), std::string(24, 'a')},
        {std::string(25, 'b'), std::string(24, 'b')},
        {std::string(23, 'c') + "表", std::string(23, 'c')},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        CMEMBER *m = members.at(party(1).slotmember(0));
        ASSERT_NE(m, nullptr);
        *m->names.atgrow(0) = SSTR(r.name.c_str());
        SEVRUNNER *context = nullptr;
        first("party(P1, stcd);", &context);
        CITEMDIALOG *dialog = opened();
        ASSERT_NE(dialog, nullptr);
        ASSERT_GE(dialog->cells.count(), 1);
        EXPECT_EQ(std::string(dialog->cells.at(0)->getname().c_str()), r.shown);
        delete context;
        fieldtask.deletechildren();
    }
}

// A party's member list is titled with the first name of system message 9, not of its
// neighbours; without that message the title is empty.
TEST_F(LISTDIALOGTEST, APartysMemberListIsTitledBySystemMessageNine)
{
    for (int n : {8, 9, 10}) {
        SNMICEX m;
        m.names.add(n == 9 ? "Members" : "Other");
        m.names.add("Second");
        *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(n)) = m;
    }
    for (const char *title : {"Members", ""}) {
        SEVRUNNER *context = nullptr;
        first("party(P1, stcd);", &context);
        const CITEMDIALOG *dialog = opened();
        EXPECT_STREQ(dialog ? dialog->title.c_str() : "(none)", title);
        delete context;
        fieldtask.deletechildren();
        gamedb.sysmsgs.clear();
    }
}

// The title of a map cell's list is expanded as a window title is: a map flag stands in for its
// code, a doubled "%" stays doubled.
TEST_F(LISTDIALOGTEST, ACellListsTitleIsExpandedAsATitle)
{
    fieldtask.mapinfo.flags.set(2, 7);
    const struct {
        const char *script, *title;
    } rows[] = {
        {"mc(1, eneselect, G 5%%, (mode=slcable));", "G 5%%"},
        {"mc(1, eneselect, G %evm[2], (mode=slcable));", "G 7"},
    };
    for (const auto &r : rows) {
        SEVRUNNER *context = nullptr;
        first(r.script, &context);
        CITEMDIALOG *dialog = opened();
        ASSERT_NE(dialog, nullptr) << r.script;
        EXPECT_STREQ(dialog->title.c_str(), r.title) << r.script;
        delete context;
        fieldtask.deletechildren();
    }
}

// The dictionary list shows its title as written: unlike a cell's list, no tag in it is expanded.
TEST_F(LISTDIALOGTEST, TheDictionaryListsTitleIsKeptAsWritten)
{
    fieldtask.mapinfo.flags.set(2, 7);
    for (const char *title : {"G %evm[2]", "G 5%%", "Items"}) {
        SEVRUNNER *context = nullptr;
        std::string script = std::string("zukan(item:*select, ") + title + ", ());";
        first(script.c_str(), &context);
        CITEMDIALOG *dialog = opened();
        ASSERT_NE(dialog, nullptr) << title;
        EXPECT_STREQ(dialog->title.c_str(), title);
        delete context;
        fieldtask.deletechildren();
    }
}

// The list dialog is placed by the command, its corner counted from the game area's.
TEST_F(LISTDIALOGTEST, TheListDialogIsPlacedFromTheGameAreasCorner)
{
    const SRECT saved = screenrect;
    screenrect = SRECT{192, 272, 832, 752};
    SEVRUNNER *context = nullptr;
    first("mc(1, eneselect, Groups, (x=10, y=20));", &context);
    CITEMDIALOG *dialog = opened();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->anchorx, 192 + 10);
    EXPECT_EQ(dialog->anchory, 272 + 20);
    delete context;
    screenrect = saved;
}

// An item list's help line is expanded on the list's own field: a map flag of the field stands
// in for its code.
TEST_F(LISTDIALOGTEST, AnItemListsHelpReadsTheFieldsMapFlags)
{
    fieldtask.mapinfo.flags.set(2, 7);
    parties.at(0)->bag.additem(0, 1);
    auto *d = fieldtask.attachchild(makeitemdialog(&fieldtask, &fieldtask, nullptr, ITEMDLG_USE, 0, 100), CHILD_DIALOG);
    SSLCCELL *cell = d->cells.at(d->cursorindex());
    ASSERT_NE(cell, nullptr);
    cell->text = "G %evm[2]";
    SSTR help;
    d->describe(help);
    EXPECT_STREQ(help.c_str(), "G 7");
}
