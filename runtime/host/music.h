#pragma once
// Music and sound as the host drives them. Minimal stand-ins so the host links and runs before
// the music lands; the music replaces this pair whole.
#include <cstdint>

class SMUSICPLAYER {
public:
    int16_t current = -1;
    int16_t requested = -1;
    // Once per main-loop pass.
    void update() {}
};

extern SMUSICPLAYER musicplayer;

int openaudio();
// At shutdown, before the tasks go: stops everything playing and releases every segment.
void stopaudio();
void closeaudio();
void loadsoundtable();
// Once per main-loop pass, after the music update.
void updatesounds();
