#pragma once
// Our mixer: voices (playing WAV data or MIDI players) grouped on two audio paths; each path
// has a gain from its volume in hundredths of a decibel and its own reverb. The output device
// pulls render() from its thread; tests call render() directly. The lock the game's thread
// takes is only ever held for our own short bookkeeping: the synths run outside it, so a call
// into the synth library can never hold up the game. Nor can the sound font: the synths are
// made on the mixer's own loader thread, and MIDI voices asked for before theirs is ready wait
// at their start and play once it is.
#include "platform/audioclip.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace omra {

class CMIDISYNTH;
class CMIDIPLAYER;
class CREVERB;

// One playback: what CAUDIOSTATE reports on.
class CMIXVOICE {
public:
    bool active() const { return isactive.load(); }
    // Sample frame for WAV, tick for MIDI; last known position once the voice has ended.
    int32_t position() const { return lastposition.load(); }

private:
    friend class CMIXER;
    std::shared_ptr<const SAUDIOCLIP> clip;
    int path = 0;
    uint64_t owner = 0;
    bool primary = false;
    int32_t repeats = 0;
    size_t frame = 0;
    std::shared_ptr<CMIDIPLAYER> midi; // shared with a render in progress
    std::atomic<bool> isactive{true};
    std::atomic<int32_t> lastposition{0};
};

class CMIXER {
public:
    // Makes a path's synth at the given rate; null when none can be had.
    using SYNTHMAKER = std::function<std::unique_ptr<CMIDISYNTH>(int rate)>;
    CMIXER();
    explicit CMIXER(SYNTHMAKER makesynth);
    ~CMIXER();
    CMIXER(const CMIXER &) = delete;
    CMIXER &operator=(const CMIXER &) = delete;

    // Volume in hundredths of a decibel: gain 10^(v/2000), never above 1.
    void setvolume(int path, int32_t volume);
    float gain(int path) const;
    void setreverb(int path, int32_t timems);

    // Starts a clip on a path for an owner (a segment): from start (frame or tick), playing
    // 1 + repeats times (AUDIO_REPEAT_FOREVER loops). A primary voice ends every other
    // primary voice. Null when the clip cannot play (file refused, the path's MIDI synth
    // failed). A MIDI voice whose synth is still loading waits, active, at its start.
    std::shared_ptr<CMIXVOICE> play(std::shared_ptr<const SAUDIOCLIP> clip, int path, uint64_t owner,
                                    int32_t start, int32_t repeats, bool primary);
    void stopowner(uint64_t owner);
    bool ownerplaying(uint64_t owner);
    int voicecount();

    // Starts making the path's MIDI synth on the loader thread, unless it is made or on its way.
    void loadsynth(int path);
    // Waits until no synth is on its way (for whoever pulls render by hand).
    void waitsynths();

    // Mixes the next frames into out (interleaved stereo float, overwritten).
    void render(float *out, int frames);

private:
    struct SPATH;
    // cut: silence the notes at once rather than let them ring out
    void endvoice(CMIXVOICE &v, bool cut);
    void mixwave(CMIXVOICE &v, float *buf, int frames);

    // With the lock held: hands the path's synth to the loader, started if need be.
    void asksynth(SPATH &p, int path);
    // The loader thread: makes the synths asked for, one after the other, until the end.
    void loadsynths();

    struct SSYNTHJOB;
    std::mutex lock;      // voices, path settings and synth requests: the game's thread, render(), the loader
    std::mutex synthlock; // the synths' work: render() alone (and the end of the mixer)
    std::vector<std::unique_ptr<SPATH>> paths;
    std::vector<std::shared_ptr<CMIXVOICE>> voices;
    std::vector<float> pathbuf;
    std::vector<SSYNTHJOB> jobs;
    SYNTHMAKER makesynth;
    std::vector<int> synthrequests;
    bool closing = false;
    std::condition_variable synthchange; // a request, a synth made or failed, the end
    std::thread loader;                  // started by the first request
};

} // namespace omra
