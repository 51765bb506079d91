#pragma once
// A standard MIDI file read into timed channel messages by our own bounded reader, so that a
// broken file can never make playback run away: every length is checked against the bytes at
// hand, a cut or garbled track simply ends where it stops making sense, and times are in
// samples of the mixer's rate, worked out once at load.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace omra {

struct SMIDIMESSAGE {
    uint64_t sample = 0; // from the start of the song
    uint32_t tick = 0;
    uint8_t status = 0, data1 = 0, data2 = 0;
};

struct SMIDISONG {
    // One stretch of constant speed: from tick (at sample) on, samplespertick samples a tick.
    struct SSPEED {
        uint32_t tick = 0;
        uint64_t sample = 0;
        double samplespertick = 0;
    };
    std::vector<SMIDIMESSAGE> messages; // in time order, track order within one tick
    std::vector<SSPEED> speeds;         // never empty once read
    uint32_t lengthticks = 0;           // end of the longest track
    uint64_t lengthsamples = 0;

    uint64_t sampleat(uint32_t tick) const;
    uint32_t tickat(uint64_t sample) const;
};

// Reads a standard MIDI file (not RIFF-wrapped) for playback at rate samples a second. False
// when it is no MIDI file or has no usable timing (division 0, SMPTE with 0 ticks a frame) or
// no track chunk; an empty track is a silent song.
bool readmidisong(const uint8_t *data, size_t size, int rate, SMIDISONG &out);

} // namespace omra
