#include "runtime/host/music.h"

SMUSICPLAYER musicplayer;

int openaudio() { return 1; }
void stopaudio() {}
void closeaudio() {}
void loadsoundtable() {}
void updatesounds() {}
