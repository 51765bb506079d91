// The command families of the statement compiler. A family defines its own table of words and
// rules in its own file and is listed here once; the first table holding a word decides.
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
