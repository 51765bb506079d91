#pragma once
// The real audio backend: SDL output pulling our mixer, MIDI through FluidSynth, WAV through SDL.
#include "platform/audiobackend.h"

#include <cstdint>
#include <memory>

namespace omra {

class CMIXER;

class CAUDIODEVICE : public CAUDIOBACKEND {
public:
    enum { OPEN_OK = 0, OPEN_NOAUDIO = 1, OPEN_NODEVICE = 2 };

    CAUDIODEVICE();
    ~CAUDIODEVICE() override;
    // Starts SDL audio, opens the output and starts loading the music path's synth. With start
    // false the output stays paused and the mixer is only pulled by whoever calls its render
    // (tests), who waits for the synths first.
    int open(bool start);
    // Starts loading the music path's synth ahead of the opening.
    void prepare();
    CMIXER &mixer() { return *mix; }

    std::unique_ptr<CAUDIOSEGMENT> loadsegment(const std::string &path) override;
    bool playsegment(CAUDIOSEGMENT &segment, int path, bool primary, std::unique_ptr<CAUDIOSTATE> *state) override;
    bool stopsegment(CAUDIOSEGMENT &segment) override;
    bool isplaying(CAUDIOSEGMENT &segment) override;
    void setvolume(int path, int32_t volume) override;
    bool setreverb(int path, int32_t timems) override;

private:
    std::shared_ptr<CMIXER> mix;
    uint32_t device = 0;
    bool sdlaudio = false;
    uint64_t nextsegment = 1;
};

} // namespace omra
