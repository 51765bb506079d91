#pragma once
// Sound effects: a table of lazily loaded segments, one per sound of the game data; the queue of
// sound ids that the next sound update starts (an id added twice before it plays once); the
// list of played ids, oldest first, by which the keep count unloads finished sounds.
#include "platform/audiobackend.h"
#include "core/data/containers.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SSOUNDTABLE {
    std::vector<std::unique_ptr<omra::CAUDIOSEGMENT>> segments; // one slot per sound record
    SINDEXCOMBI played;         // ids in the order of their last start, oldest first
    int32_t appliedvolume = 0;  // volume last set on the sound path
    uint8_t appliedreverb = 0;

    int32_t count() const { return int32_t(segments.size()); }
    bool loaded(int id) const { return id >= 0 && id < count() && segments[size_t(id)]; }
};

extern SSOUNDTABLE soundtable;
// Sound ids waiting to start; add with addunique.
extern SINDEXCOMBI soundqueue;

// Once at start-up: one empty slot per sound record; loads the first sounds ahead when the base
// settings ask for it.
void loadsoundtable();
// Once per main-loop pass, after the music update: volume and reverb, the queued sounds, the
// keep limit.
void updatesounds();
// Stops and releases every sound segment and empties the table.
void releasesounds();
