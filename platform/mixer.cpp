/*
 * Mixes wave and MIDI voices on several audio paths into one clamped stereo stream, with a loader
 * thread making the synths that MIDI voices need. Voices enter the list through play(), and
 * render() advances them and removes those that have ended. Each render takes lock twice: first to
 * copy every path's synth state into jobs, then, after the synths have run under synthlock alone,
 * to add the waves, gain and reverb. A stop that arrives between the two is noticed through
 * synthcut and pendingsilence. Code that holds both mutexes takes synthlock first; the reverse
 * order could deadlock with a render.
 */
#include "platform/mixer.h"

#include "platform/audiobackend.h"
#include "platform/audiomidi.h"
#include "platform/audioreverb.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace omra {

// A path starts with no synth, passes through synthloading, and ends with either synth or
// synthfailed set for good. At most one of the three holds at a time.
struct CMIXER::SPATH {
    float gain = 1.0f;
    CREVERB reverb{AUDIORATE};
    std::unique_ptr<CMIDISYNTH> synth;
    bool synthfailed = false;
    bool synthloading = false;   // asked of the loader, not made yet
    bool synthcut = false;       // stopped at once: nothing more to hear until the next MIDI start
    bool pendingsilence = false; // the notes still to be cut by the next render
};

// What one render does with one path's synth, gathered under the lock and done outside it.
struct CMIXER::SSYNTHJOB {
    CMIDISYNTH *synth = nullptr;
    bool silence = false;
    bool sound = false;
    // Shared ownership keeps a player alive through the synth's work even when endvoice() drops
    // the voice's own reference meanwhile.
    std::vector<std::shared_ptr<CMIDIPLAYER>> players;
    std::vector<CMIDIPLAYER *> playing;
    std::vector<float> out;
};

CMIXER::CMIXER() : CMIXER(CMIDISYNTH::create) {}

CMIXER::CMIXER(SYNTHMAKER make) : makesynth(std::move(make))
{
    // Paths and jobs get their full size here and keep it, so a reference to a path stays good
    // while voices come and go.
    for (int i = 0; i < AUDIOPATH_COUNT; i++)
        paths.push_back(std::make_unique<SPATH>());
    jobs.resize(AUDIOPATH_COUNT);
}

CMIXER::~CMIXER()
{
    {
        // Set under the lock, so the loader cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard<std::mutex> g(lock);
        closing = true;
    }
    synthchange.notify_all();
    // A load under way cannot be interrupted: it ends, and what it made goes with its path.
    if (loader.joinable())
        loader.join();
    // Taking synthlock waits for a render in progress, which still holds references to players.
    std::lock_guard<std::mutex> s(synthlock);
    std::lock_guard<std::mutex> g(lock);
    // Players go before the synths they play on.
    for (auto &v : voices)
        endvoice(*v, true);
    voices.clear();
}

void CMIXER::setvolume(int path, int32_t volume)
{
    if (path < 0 || path >= AUDIOPATH_COUNT)
        return;
    // The value is in hundredths of a decibel: -2000 gives 10^-1 = 0.1, -600 gives about 0.5, and
    // 0 or more gives 1.
    float g = volume >= 0 ? 1.0f : float(std::pow(10.0, volume / 2000.0));
    std::lock_guard<std::mutex> l(lock);
    paths[size_t(path)]->gain = g;
}

float CMIXER::gain(int path) const
{
    return path >= 0 && path < AUDIOPATH_COUNT ? paths[size_t(path)]->gain : 0.0f;
}

void CMIXER::setreverb(int path, int32_t timems)
{
    if (path < 0 || path >= AUDIOPATH_COUNT)
        return;
    std::lock_guard<std::mutex> l(lock);
    paths[size_t(path)]->reverb.settime(timems);
}

std::shared_ptr<CMIXVOICE> CMIXER::play(std::shared_ptr<const SAUDIOCLIP> clip, int path, uint64_t owner,
                                        int32_t start, int32_t repeats, bool primary)
{
    if (!clip || path < 0 || path >= AUDIOPATH_COUNT || clip->kind == AUDIOKIND::none)
        return nullptr;
    SPATH &p = *paths[size_t(path)];
    std::lock_guard<std::mutex> l(lock);
    if (clip->kind == AUDIOKIND::midi) {
        if (p.synthfailed)
            return nullptr;
        asksynth(p, path);
    }
    if (primary) {
        // There is one primary voice across all paths, not one per path. The new voice joins the
        // list later, so it cannot be ended here.
        for (auto &v : voices)
            if (v->primary)
                endvoice(*v, true);
        std::erase_if(voices, [](const std::shared_ptr<CMIXVOICE> &v) { return !v->active(); });
    }
    auto v = std::make_shared<CMIXVOICE>();
    v->clip = clip;
    v->path = path;
    v->owner = owner;
    v->primary = primary;
    v->repeats = repeats;
    if (clip->kind == AUDIOKIND::midi) {
        // Lets the path be heard again after a cut. pendingsilence stays as it is, so notes of a
        // voice just ended are silenced by the next render before this one sounds.
        p.synthcut = false;
        // The pointer to the song shares ownership of the whole clip, so the clip lives as long as
        // its player.
        v->midi = std::make_shared<CMIDIPLAYER>(std::shared_ptr<const SMIDISONG>(clip, &clip->song), start, repeats);
    } else {
        // A start outside the clip falls back to the first frame.
        v->frame = start > 0 && size_t(start) < clip->frames() ? size_t(start) : 0;
    }
    v->lastposition = start > 0 ? start : 0;
    voices.push_back(v);
    return v;
}

void CMIXER::loadsynth(int path)
{
    if (path < 0 || path >= AUDIOPATH_COUNT)
        return;
    std::lock_guard<std::mutex> l(lock);
    asksynth(*paths[size_t(path)], path);
}

void CMIXER::asksynth(SPATH &p, int path)
{
    if (p.synth || p.synthfailed || p.synthloading || closing)
        return;
    p.synthloading = true;
    synthrequests.push_back(path);
    if (!loader.joinable())
        loader = std::thread([this] { loadsynths(); });
    // The loader and waitsynths() sleep on the same condition, so waking just one thread could
    // leave the loader asleep.
    synthchange.notify_all();
}

void CMIXER::waitsynths()
{
    std::unique_lock<std::mutex> l(lock);
    // A failed load also counts as finished, and the end of the mixer releases the wait.
    synthchange.wait(l, [&] {
        return closing || std::none_of(paths.begin(), paths.end(), [](const std::unique_ptr<SPATH> &p) {
                   return p->synthloading;
               });
    });
}

void CMIXER::loadsynths()
{
    std::unique_lock<std::mutex> l(lock);
    for (;;) {
        synthchange.wait(l, [&] { return closing || !synthrequests.empty(); });
        if (closing)
            return;
        int path = synthrequests.front();
        synthrequests.erase(synthrequests.begin());
        // Making a synth can take long, so the lock is released meanwhile and play() and render()
        // carry on.
        l.unlock();
        std::unique_ptr<CMIDISYNTH> s = makesynth(AUDIORATE);
        l.lock();
        SPATH &p = *paths[size_t(path)];
        p.synthloading = false;
        if (s) {
            // The voices that waited start with the next render, from where they were asked to.
            p.synth = std::move(s);
        } else {
            p.synthfailed = true;
            // No synth will come for the voices waiting on this path, so they end now; there are
            // no notes to cut.
            for (auto &v : voices)
                if (v->path == path && v->midi)
                    endvoice(*v, false);
            std::erase_if(voices, [](const std::shared_ptr<CMIXVOICE> &v) { return !v->active(); });
        }
        synthchange.notify_all();
    }
}

// Needs the lock held. It leaves the voice in the list, so callers can use it while looping and
// erase afterwards; a second call on the same voice does nothing.
void CMIXER::endvoice(CMIXVOICE &v, bool cut)
{
    if (!v.active())
        return;
    if (v.midi) {
        v.lastposition = v.midi->position();
        v.midi.reset();
        SPATH &p = *paths[size_t(v.path)];
        // Silencing the synth would also cut the notes of other voices on the path, so only the
        // last active MIDI voice triggers it. When an owner's two voices stop, the first leaves
        // the synth alone and the second cuts it.
        bool othermidi = std::any_of(voices.begin(), voices.end(), [&](const std::shared_ptr<CMIXVOICE> &o) {
            return o.get() != &v && o->active() && o->midi && o->path == v.path;
        });
        if (cut && p.synth && !othermidi) {
            p.pendingsilence = true; // a stop is at once, not a release
            p.synthcut = true;
        }
    }
    v.isactive = false;
}

void CMIXER::stopowner(uint64_t owner)
{
    std::lock_guard<std::mutex> l(lock);
    for (auto &v : voices)
        if (v->owner == owner)
            endvoice(*v, true);
    std::erase_if(voices, [](const std::shared_ptr<CMIXVOICE> &v) { return !v->active(); });
}

bool CMIXER::ownerplaying(uint64_t owner)
{
    std::lock_guard<std::mutex> l(lock);
    return std::any_of(voices.begin(), voices.end(),
                       [&](const std::shared_ptr<CMIXVOICE> &v) { return v->owner == owner && v->active(); });
}

int CMIXER::voicecount()
{
    std::lock_guard<std::mutex> l(lock);
    // Whatever ends voices also erases them before releasing the lock, so this counts active
    // voices only.
    return int(voices.size());
}

void CMIXER::mixwave(CMIXVOICE &v, float *buf, int frames)
{
    const std::vector<float> &pcm = v.clip->pcm;
    size_t total = v.clip->frames();
    int done = 0;
    while (done < frames) {
        // With 100 frames, frame at 90, one repeat left and 30 frames wanted, the loop adds 10,
        // rewinds, adds 20 and leaves frame at 20.
        if (v.frame >= total) {
            // An empty clip ends even when it should loop forever; otherwise n would be 0 on each
            // pass and the loop would not finish.
            if (v.repeats == 0 || total == 0) {
                v.isactive = false;
                break;
            }
            if (v.repeats != AUDIO_REPEAT_FOREVER)
                v.repeats = v.repeats > 0 ? v.repeats - 1 : 0;
            v.frame = 0;
        }
        size_t n = std::min(total - v.frame, size_t(frames - done));
        const float *src = pcm.data() + 2 * v.frame;
        float *dst = buf + 2 * done;
        for (size_t i = 0; i < 2 * n; i++)
            dst[i] += src[i];
        v.frame += n;
        done += int(n);
    }
    v.lastposition = int32_t(std::min(v.frame, size_t(INT32_MAX)));
}

void CMIXER::render(float *out, int frames)
{
    if (frames <= 0)
        return;
    std::fill(out, out + 2 * size_t(frames), 0.0f);
    std::lock_guard<std::mutex> s(synthlock);
    {
        std::lock_guard<std::mutex> l(lock);
        for (int pi = 0; pi < AUDIOPATH_COUNT; pi++) {
            SPATH &p = *paths[size_t(pi)];
            SSYNTHJOB &j = jobs[size_t(pi)];
            j.synth = p.synth.get();
            // Takes the request and clears it in one go, so a set flag seen later in this render
            // means a new stop.
            j.silence = std::exchange(p.pendingsilence, false);
            j.sound = j.synth && !p.synthcut; // without a synth yet, its voices wait where they are
            j.players.clear();
            if (j.sound)
                for (auto &v : voices)
                    if (v->path == pi && v->active() && v->midi)
                        j.players.push_back(v->midi);
        }
    }
    // The synths' work, with the game's lock free.
    for (SSYNTHJOB &j : jobs) {
        if (j.silence)
            j.synth->silence();
        if (!j.sound)
            continue;
        j.out.assign(2 * size_t(frames), 0.0f);
        j.playing.clear();
        for (auto &pl : j.players)
            j.playing.push_back(pl.get());
        j.synth->render(j.playing, j.out.data(), frames);
        // Dropped while synthlock is held, so the destructor finds no player still in use here.
        j.players.clear();
    }
    std::lock_guard<std::mutex> l(lock);
    pathbuf.resize(2 * size_t(frames));
    for (int pi = 0; pi < AUDIOPATH_COUNT; pi++) {
        SPATH &p = *paths[size_t(pi)];
        SSYNTHJOB &j = jobs[size_t(pi)];
        std::fill(pathbuf.begin(), pathbuf.end(), 0.0f);
        for (auto &v : voices)
            if (v->path == pi && v->active() && !v->midi)
                mixwave(*v, pathbuf.data(), frames);
        // A stop that came while the synth ran: what it rendered is not heard.
        if (j.sound && !p.synthcut && !p.pendingsilence)
            for (size_t i = 0; i < pathbuf.size(); i++)
                pathbuf[i] += j.out[i];
        for (auto &v : voices)
            if (v->path == pi && v->active() && v->midi) {
                v->lastposition = v->midi->position();
                // A song that reaches its end is not cut: the synth keeps rendering without
                // players, so its last notes can ring out.
                if (!v->midi->playing())
                    endvoice(*v, false);
            }
        for (float &x : pathbuf)
            x *= p.gain;
        // Runs even when the path has no voices, so the echo of ended ones can fade. The gain has
        // already acted on what goes in.
        p.reverb.process(pathbuf.data(), frames);
        for (size_t i = 0; i < pathbuf.size(); i++)
            out[i] += pathbuf[i];
    }
    std::erase_if(voices, [](const std::shared_ptr<CMIXVOICE> &v) { return !v->active(); });
    for (size_t i = 0; i < 2 * size_t(frames); i++)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace omra
