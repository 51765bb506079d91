#include "platform/audiomidi.h"

#include "platform/audiobackend.h"

#include <fluidsynth.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace omra {

namespace {

void quietfluidsynth()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // FluidSynth's own chatter would only clutter standard error; failures come back as results.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
}

// FluidSynth reads a sound font's samples in an OpenMP region that, left alone, runs a thread
// per core whose workers go on spinning once it is done. One thread loads our small font about
// as fast for a fraction of the CPU. The setting is the calling thread's own (the mixer's
// loader); the environment cannot say it for us, as the OpenMP runtime reads it when it is
// loaded, before main. A user's own OpenMP settings rule.
void samplesononethread()
{
    if (std::getenv("OMP_NUM_THREADS") || std::getenv("OMP_WAIT_POLICY"))
        return;
    // Looked up rather than linked: a FluidSynth built without OpenMP brings no runtime.
    using SETTHREADS = void (*)(int);
    if (auto set = reinterpret_cast<SETTHREADS>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        set(1);
}

bool isnote(const SMIDIMESSAGE &m)
{
    return (m.status & 0xF0) == 0x80 || (m.status & 0xF0) == 0x90;
}

} // namespace

std::string midisoundfont()
{
    static const char *const candidates[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
    };
    std::error_code ec;
    for (const char *c : candidates)
        if (std::filesystem::is_regular_file(c, ec))
            return c;
    return std::string();
}

std::unique_ptr<CMIDISYNTH> CMIDISYNTH::create(int rate)
{
    quietfluidsynth();
    std::string font = midisoundfont();
    if (font.empty())
        return nullptr;
    std::unique_ptr<CMIDISYNTH> s(new CMIDISYNTH());
    s->settings = new_fluid_settings();
    if (!s->settings)
        return nullptr;
    fluid_settings_setnum(s->settings, "synth.sample-rate", rate);
    fluid_settings_setint(s->settings, "synth.reverb.active", 0); // each audio path has its own reverb
    fluid_settings_setint(s->settings, "synth.chorus.active", 0);
    fluid_settings_setnum(s->settings, "synth.gain", 0.6);
    fluid_settings_setint(s->settings, "synth.cpu-cores", 1); // no rendering threads beside the mixer's
    samplesononethread();
    s->synth = new_fluid_synth(s->settings);
    if (!s->synth || fluid_synth_sfload(s->synth, font.c_str(), 1) == FLUID_FAILED)
        return nullptr;
    return s;
}

CMIDISYNTH::~CMIDISYNTH()
{
    if (synth)
        delete_fluid_synth(synth);
    if (settings)
        delete_fluid_settings(settings);
}

void CMIDISYNTH::render(const std::vector<CMIDIPLAYER *> &players, float *samples, int frames)
{
    if (frames <= 0)
        return;
    if (left.size() < size_t(frames)) {
        left.resize(size_t(frames));
        right.resize(size_t(frames));
    }
    for (CMIDIPLAYER *p : players)
        p->wrapped = false;
    bool alone = players.size() == 1;
    int done = 0;
    while (done < frames) {
        uint64_t n = uint64_t(frames - done);
        for (CMIDIPLAYER *p : players) {
            p->dispatch(*this, alone);
            n = std::min(n, p->untilnext());
        }
        n = std::max<uint64_t>(n, 1);
        if (fluid_synth_write_float(synth, int(n), left.data(), done, 1, right.data(), done, 1) != FLUID_OK)
            std::fill(left.begin() + done, left.begin() + done + int(n), 0.0f),
                std::fill(right.begin() + done, right.begin() + done + int(n), 0.0f);
        for (CMIDIPLAYER *p : players)
            p->advance(n);
        done += int(n);
    }
    for (int i = 0; i < frames; i++) {
        samples[2 * i] += left[size_t(i)];
        samples[2 * i + 1] += right[size_t(i)];
    }
}

void CMIDISYNTH::silence()
{
    fluid_synth_all_sounds_off(synth, -1);
}

void CMIDISYNTH::reset()
{
    fluid_synth_system_reset(synth);
}

void CMIDISYNTH::send(const SMIDIMESSAGE &m)
{
    int ch = m.status & 0x0F;
    switch (m.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, ch, m.data1);
        break;
    case 0x90:
        if (m.data2)
            fluid_synth_noteon(synth, ch, m.data1, m.data2);
        else
            fluid_synth_noteoff(synth, ch, m.data1);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, ch, m.data1, m.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, ch, m.data1, m.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, ch, m.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, ch, m.data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth, ch, m.data1 | (m.data2 << 7));
        break;
    default:
        break;
    }
}

CMIDIPLAYER::CMIDIPLAYER(std::shared_ptr<const SMIDISONG> s, int32_t start, int32_t repeats) : song(std::move(s))
{
    repeatsleft = repeats == AUDIO_REPEAT_FOREVER || repeats == INT32_MAX ? AUDIO_REPEAT_FOREVER : std::max(repeats, 0);
    uint32_t from = start > 0 ? std::min(uint32_t(start), song->lengthticks) : 0;
    at = song->sampleat(from);
    // Starting inside the song: the settings before the start point still apply, its notes do not.
    next = size_t(std::lower_bound(song->messages.begin(), song->messages.end(), from,
                                   [](const SMIDIMESSAGE &m, uint32_t t) { return m.tick < t; }) -
                  song->messages.begin());
    chaseto = next;
    next = 0;
    tick = int32_t(from);
}

void CMIDIPLAYER::dispatch(CMIDISYNTH &synth, bool alone)
{
    if (ended)
        return;
    const std::vector<SMIDIMESSAGE> &m = song->messages;
    for (;;) {
        if (passstart) {
            passstart = false;
            if (alone)
                synth.reset(); // each pass starts from the synth's defaults, as a freshly loaded file does
        }
        for (; next < m.size() && (next < chaseto || m[next].sample <= at); next++)
            if (next >= chaseto || !isnote(m[next]))
                synth.send(m[next]);
        if (at < song->lengthsamples || wrapped)
            return;
        if (repeatsleft == 0) {
            ended = true;
            return;
        }
        if (repeatsleft != AUDIO_REPEAT_FOREVER)
            repeatsleft--;
        // Round to the start; a song shorter than a render call goes round once a call, so an
        // empty song loops in silence rather than spinning.
        wrapped = true;
        passstart = true;
        at = 0;
        next = 0;
        chaseto = 0;
    }
}

uint64_t CMIDIPLAYER::untilnext() const
{
    if (ended || (wrapped && at >= song->lengthsamples))
        return UINT64_MAX;
    uint64_t due = song->lengthsamples;
    if (next < song->messages.size())
        due = std::min(due, song->messages[next].sample);
    return due > at ? due - at : 1;
}

void CMIDIPLAYER::advance(uint64_t samples)
{
    if (ended)
        return;
    at = std::min(at + samples, std::max(song->lengthsamples, at));
    tick = int32_t(song->tickat(at));
}

} // namespace omra
