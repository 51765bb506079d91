// The command families of the statement compiler. A family defines its own table of words and
// rules in its own file and is listed here once; the first table holding a word decides.
#include "converter/script/battlecmds.h"
#include "converter/script/battlecommand.h"
#include "converter/script/fccommands.h"
#include "converter/script/itemcommands.h"
#include "converter/script/mapcommands.h"
#include "converter/script/membercmds.h"
#include "converter/script/memdialogs.h"
#include "converter/script/statements.h"

const SSTMTFAMILY *statementfamilies()
{
    static const SSTMTFAMILY families[] = {
        {controlcommands},
        {messagecommands},
        {flowcommands},
        {variablecommands},
        {settingcommands},
        {screencommands},
        {fccommands},
        {mapcommands},
        {battlecommands},
        {itemcommands},
        {memdialogcommands},
        {membercommands},
        {battlescenecommands},
        {nullptr},
    };
    return families;
}
