#pragma once
// The root of the task tree: the opening, then the title screen (its layers, music and menu),
// and the game the title menu starts. The field is its child while a game runs; when the field
// ends, the title comes back.
#include <cstdint>

#include "core/data/basesettings.h"
#include "runtime/host/task.h"

class CGAME : public CFLBTBASE {
public:
    CGAME();
    ~CGAME() override;

    int step() override;
    void childended() override;
    void draw() override;
    void drawtree() override;

    SMUSICSET titlemusic;
};

// The save file of a slot number ("game00.dat" and on).
void savefilename(int slot, char (&name)[16]);
