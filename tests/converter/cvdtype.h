#pragma once
// Writes a "t_info/dtype.txt" of 40 types (or fewer) for converter tests: the named lines get
// their fifth field (and second field), every other line an empty inline list.
#include <map>
#include <string>

#include "cvfixture.h"

struct DTYPELINE {
    std::string source;   // fifth field
    std::string typetext; // second field
};

inline void writedtype(const TEMPGAME &game, const std::map<int, DTYPELINE> &lines, int types = 40)
{
    std::string text = "# id, name, x, y, source\n";
    for (int i = 0; i < types; i++) {
        auto it = lines.find(i);
        std::string source = it != lines.end() ? it->second.source : "*()";
        std::string typetext = it != lines.end() && !it->second.typetext.empty() ? it->second.typetext : "t" + std::to_string(i);
        text += std::to_string(i) + "," + typetext + ",x,y," + source + "\n";
    }
    game.write("t_info/dtype.txt", text);
}

// The type names of type 0 in the usual order, so that "sk" is type 8 and so on.
inline const char *TYPENAMES =
    "*(dtp,sysm,nams,mem,pty,ene,eng,it,sk,job,cond,elem,stat,cdp,eqt,jbt,music,sound,icon,face,fcp,bcp,efp,"
    "cur,frame,pict,efc,btf,map,act,t30,blrgn,warp,cev,evf,str,t36,t37,t38,val)";
