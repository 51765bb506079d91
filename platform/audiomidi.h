#pragma once
// MIDI through FluidSynth with the General MIDI sound font of the system. The synth renders on
// demand (the mixer pulls samples); the players are our own: they walk a song read by our own
// bounded reader and hand its messages to the synth at their sample, so no library ever parses
// a music file and every render call does a bounded amount of work.
#include "platform/midisong.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace omra {

// The sound font file used for MIDI; empty when none is installed.
std::string midisoundfont();

class CMIDIPLAYER;

class CMIDISYNTH {
public:
    // Null when FluidSynth cannot start or the sound font cannot be loaded. Slow (the sound
    // font): the mixer calls it on its loader thread.
    static std::unique_ptr<CMIDISYNTH> create(int rate);
    ~CMIDISYNTH();
    // Plays the players' messages that fall due and adds the synth's output (stereo,
    // interleaved) to the samples.
    void render(const std::vector<CMIDIPLAYER *> &players, float *samples, int frames);
    // Cuts every sounding note at once.
    void silence();

private:
    friend class CMIDIPLAYER;
    CMIDISYNTH() = default;
    void send(const SMIDIMESSAGE &m);
    void reset();
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    std::vector<float> left, right;
};

// One playback of a song: made by the game's thread, driven by the mixer's; playing() and
// position() may be asked from any thread.
class CMIDIPLAYER {
public:
    // Starts at start (ticks) and plays the song 1 + repeats times (AUDIO_REPEAT_FOREVER loops).
    CMIDIPLAYER(std::shared_ptr<const SMIDISONG> song, int32_t start, int32_t repeats);
    // False once the last pass has reached the end of the song (the notes may still ring).
    bool playing() const { return !ended.load(); }
    int32_t position() const { return tick.load(); }

private:
    friend class CMIDISYNTH;
    // Sends what is due now; alone: the only player on its synth, which may then be reset at
    // the start of a pass.
    void dispatch(CMIDISYNTH &synth, bool alone);
    // Samples until the next thing to do; UINT64_MAX when nothing more happens in this call.
    uint64_t untilnext() const;
    void advance(uint64_t samples);

    std::shared_ptr<const SMIDISONG> song;
    int32_t repeatsleft = 0; // AUDIO_REPEAT_FOREVER: no end
    uint64_t at = 0;         // sample within the pass
    size_t next = 0;         // next message
    size_t chaseto = 0;      // messages before this one are skipped notes or settings to restore
    bool passstart = true;
    bool wrapped = false;    // went round in this render call: at most once a call
    std::atomic<bool> ended{false};
    std::atomic<int32_t> tick{0};
};

} // namespace omra
