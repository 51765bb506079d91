#pragma once
// A small constant table for a test, as the script compiler consults it: 40 types, the type names
// of type 0, the key lists a test gives by type, and the event-flag and battle-flag key lists.
// The table that was there before comes back when the fixture goes.
#include <initializer_list>
#include <utility>
#include <vector>

#include "converter/consttable.h"

class CONSTTABLEFIXTURE {
public:
    CONSTTABLEFIXTURE() : savedtable(consttable.entries), savedsw(keyevflagsw), savedbtl(keybtlflag) {}
    ~CONSTTABLEFIXTURE()
    {
        consttable.entries = savedtable;
        keyevflagsw = savedsw;
        keybtlflag = savedbtl;
    }
    CONSTTABLEFIXTURE(const CONSTTABLEFIXTURE &) = delete;
    CONSTTABLEFIXTURE &operator=(const CONSTTABLEFIXTURE &) = delete;

    // Replaces the table: each pair is a type and its comma-ended key list.
    void install(std::initializer_list<std::pair<int, const char *>> lists, const char *flagsw, const char *btlflags)
    {
        consttable.entries.assign(40, SCONSTENTRY());
        consttable.entries[0].keys = "dtp,sysm,nams,mem,pty,ene,eng,it,sk,job,cond,elem,stat,cdp,eqt,jbt,music,"
                                     "sound,icon,face,fcp,bcp,efp,cur,frame,pict,efc,btf,map,act,t30,blrgn,warp,"
                                     "cev,evf,str,t36,t37,t38,val,";
        for (const auto &[type, keys] : lists)
            consttable.entries[size_t(type)].keys = keys;
        keyevflagsw = flagsw;
        keybtlflag = btlflags;
    }

private:
    std::vector<SCONSTENTRY> savedtable;
    KEYLIST savedsw, savedbtl;
};
