#pragma once
// What the music player and the sound table need of an audio system: files loaded as segments,
// segments played on one of two audio paths, and a volume and a reverb per path.
// The real backend is CAUDIODEVICE (SDL output, FluidSynth, our mixer); tests use a fake.
#include <cstdint>
#include <memory>
#include <string>

namespace omra {

enum { AUDIOPATH_MUSIC = 0, AUDIOPATH_SOUND = 1, AUDIOPATH_COUNT = 2 };

// Repeat count meaning "loop without end".
constexpr int32_t AUDIO_REPEAT_FOREVER = -1;

// One playback of a segment. The position is in the segment's own time unit (MIDI ticks,
// sample frames); a position read here is what play takes to continue from the same spot.
class CAUDIOSTATE {
public:
    virtual ~CAUDIOSTATE() = default;
    virtual int32_t seekposition() = 0;
};

// A loaded music or sound file.
class CAUDIOSEGMENT {
public:
    virtual ~CAUDIOSEGMENT() = default;
    // Extra passes after the first; AUDIO_REPEAT_FOREVER loops.
    virtual void setrepeats(int32_t repeats) = 0;
    // Where the next play starts.
    virtual void setstart(int32_t position) = 0;
    // The file was named as a standard MIDI file. Content decides how a file is played, so
    // this is only a mark.
    virtual void setstandardmidi() = 0;
};

class CAUDIOBACKEND {
public:
    virtual ~CAUDIOBACKEND() = default;
    // Loads a file (an OS path); null when it is missing or neither MIDI nor WAV.
    virtual std::unique_ptr<CAUDIOSEGMENT> loadsegment(const std::string &path) = 0;
    // Starts the segment at its start point on a path. A primary segment replaces the primary
    // segment playing; secondary ones play alongside. False when it cannot play; otherwise
    // *state (when given) receives the new playback, or stays empty when none is to be had.
    virtual bool playsegment(CAUDIOSEGMENT &segment, int path, bool primary,
                             std::unique_ptr<CAUDIOSTATE> *state) = 0;
    // Stops every playback of the segment at once. False on failure.
    virtual bool stopsegment(CAUDIOSEGMENT &segment) = 0;
    virtual bool isplaying(CAUDIOSEGMENT &segment) = 0;
    // Path volume in hundredths of a decibel (0 full, negative quieter).
    virtual void setvolume(int path, int32_t volume) = 0;
    // Path reverb with the given reverb time in milliseconds; 0 switches it off.
    virtual bool setreverb(int path, int32_t timems) = 0;
};

} // namespace omra
