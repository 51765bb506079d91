#pragma once
// MIDI through FluidSynth with the General MIDI sound font of the system. A synth renders on
// demand (the mixer pulls samples), and its players are timed by the samples rendered, so
// the whole thing runs in the mixer's thread with no timer of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;

namespace omra {

// The sound font file used for MIDI; empty when none is installed.
std::string midisoundfont();

class CMIDIPLAYER;

class CMIDISYNTH {
public:
    // Null when FluidSynth cannot start or the sound font cannot be loaded.
    static std::unique_ptr<CMIDISYNTH> create(int rate);
    ~CMIDISYNTH();
    // Adds the synth's output (stereo, interleaved) to the samples.
    void renderadd(float *samples, int frames);
    // Cuts every sounding note at once.
    void silence();
    // A player for one MIDI file; null when FluidSynth refuses the file. It starts at start
    // (ticks) and plays the file 1 + repeats times (AUDIO_REPEAT_FOREVER loops).
    std::unique_ptr<CMIDIPLAYER> play(const std::vector<uint8_t> &smf, int32_t start, int32_t repeats);

private:
    CMIDISYNTH() = default;
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    std::vector<float> left, right;
};

class CMIDIPLAYER {
public:
    ~CMIDIPLAYER();
    // Called after each rendered block: counts the passes.
    void update();
    // False once the last pass has reached the end of the file (FluidSynth itself lingers a
    // while after that until the notes have died away).
    bool playing() const;
    int32_t position() const;

private:
    friend class CMIDISYNTH;
    fluid_player_t *player = nullptr;
    int32_t repeatsleft = 0; // AUDIO_REPEAT_FOREVER: no end
    int32_t lasttick = 0;
};

} // namespace omra
