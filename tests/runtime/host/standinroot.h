#pragma once
// A small task tree that stands in for the game's screens in the host's tests: Decide opens a
// covering screen as child kind 1, Cancel closes it. The root runs its scene parts as a scene
// task does (timers, queued and timed events, layers and objects), so the host, the keys and the
// task protocol run end to end.
#include "runtime/host/task.h"

class CHOSTROOT : public CFLBTBASE {
public:
    CHOSTROOT();
    void pretick() override;
    int step() override;
    void childended() override;
    void draw() override;

    int opened = 0;
    int closed = 0;
};

class CHOSTSCREEN : public CESSENCE {
public:
    explicit CHOSTSCREEN(const CESSENCE *creator);
    int step() override;
    void draw() override {}
};
