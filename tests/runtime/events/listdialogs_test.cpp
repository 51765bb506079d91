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

TEST_F(LISTDIALOGTEST, CellEnemyGroupsReturnTheChoice)
{
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(first("mc(1, eneselect, Groups, (x=10, rows=4, mode=slcable));", &context), 1);
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(opened()->mode, ITEMDLG_READONLY);
    EXPECT_EQ(opened()->datatype, DATATYPE_ENEMYGROUP);
    EXPECT_EQ(opened()->slot, 1);
    EXPECT_EQ(fieldtask.childkind, CHILD_ASK);
    // It runs again for the result.
    EXPECT_EQ(context->pc, 0u);
    EXPECT_EQ(ended(context, 1), 1);
    EXPECT_EQ(context->selected, 1);
    EXPECT_EQ(context->pc, code.len());
    delete context;
}

TEST_F(LISTDIALOGTEST, ACellListThatGivesNothingBackDoesNotWait)
{
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(first("mc(1, eneselect, Groups, ());", &context), 1);
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(fieldtask.childkind, CHILD_NONE);
    EXPECT_EQ(context->pc, code.len());
    delete context;
}

TEST_F(LISTDIALOGTEST, NoCellOpensNothing)
{
    EXPECT_EQ(once("mc(9, eneselect, Groups, (mode=slcable));"), -1);
    EXPECT_EQ(fieldtask.child, nullptr);
}

TEST_F(LISTDIALOGTEST, DictionaryListOfADataType)
{
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(first("zukan(item:*select, Items, (mode=slcable|dspall));", &context), 1);
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(opened()->mode, ITEMDLG_PLAIN);
    EXPECT_EQ(opened()->datatype, DATATYPE_ITEM);
    EXPECT_EQ(fieldtask.childkind, CHILD_ASK);
    // Cancelled: nothing chosen.
    EXPECT_EQ(ended(context, -1), 0);
    EXPECT_EQ(context->selected, -1);
    delete context;
}

TEST_F(LISTDIALOGTEST, DictionaryListWaitsForTheDialogShownBefore)
{
    fieldtask.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_NONE);
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(first("zukan(item:*select, Items, ());", &context), 0);
    EXPECT_EQ(opened(), nullptr);
    EXPECT_EQ(context->pc, code.len());
    delete context;
}

TEST_F(LISTDIALOGTEST, MemberSlotsByHand)
{
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(first("member(*A, equip, *all, manual);", &context), 1);
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(opened()->mode, ITEMDLG_EQUIP);
    EXPECT_EQ(opened()->datatype, DATATYPE_EQTYPE);
    EXPECT_EQ(opened()->battler, members.at(0));
    EXPECT_EQ(fieldtask.childkind, CHILD_ASK);
    ended(context, 0);
    EXPECT_EQ(context->pc, code.len());
    delete context;
    // One slot: what may go into it.
    EXPECT_EQ(first("member(*B, equip, armor, manual);", &context), 1);
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(opened()->datatype, DATATYPE_ITEM);
    EXPECT_EQ(opened()->slot, 1);
    delete context;
}

TEST_F(LISTDIALOGTEST, NoMemberNoSlotDialog)
{
    once("member(_7, job, *all, manual);");
    EXPECT_EQ(fieldtask.child, nullptr);
}

TEST_F(LISTDIALOGTEST, PartyMembersList)
{
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(first("party(P1, stcd);", &context), 1);
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(opened()->datatype, DATATYPE_MEMBER);
    EXPECT_EQ(opened()->party, &party(1));
    EXPECT_EQ(context->pc, code.len());
    delete context;
}

TEST_F(LISTDIALOGTEST, SkillChooserOfABattler)
{
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(first("member(*A, skill, select);", &context), 1);
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(opened()->datatype, DATATYPE_SKILL);
    EXPECT_EQ(opened()->battler, members.at(0));
    EXPECT_EQ(ended(context, 1), 1);
    EXPECT_EQ(context->selected, 1);
    delete context;
}

TEST_F(LISTDIALOGTEST, SkillChooserWhileAnotherDialogShowsDoesNothing)
{
    fieldtask.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_NONE);
    EXPECT_EQ(once("member(*A, skill, select);"), -1);
    EXPECT_EQ(opened(), nullptr);
}
