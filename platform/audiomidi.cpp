#include "platform/audiomidi.h"

#include "platform/audiobackend.h"

#include <fluidsynth.h>

#include <cstdint>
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
    fluid_settings_setstr(s->settings, "player.timing-source", "sample");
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

void CMIDISYNTH::renderadd(float *samples, int frames)
{
    if (left.size() < size_t(frames)) {
        left.resize(size_t(frames));
        right.resize(size_t(frames));
    }
    if (fluid_synth_write_float(synth, frames, left.data(), 0, 1, right.data(), 0, 1) != FLUID_OK)
        return;
    for (int i = 0; i < frames; i++) {
        samples[2 * i] += left[size_t(i)];
        samples[2 * i + 1] += right[size_t(i)];
    }
}

void CMIDISYNTH::silence()
{
    fluid_synth_all_sounds_off(synth, -1);
}

std::unique_ptr<CMIDIPLAYER> CMIDISYNTH::play(const std::vector<uint8_t> &smf, int32_t start, int32_t repeats)
{
    std::unique_ptr<CMIDIPLAYER> p(new CMIDIPLAYER());
    p->player = new_fluid_player(synth);
    if (!p->player || fluid_player_add_mem(p->player, smf.data(), smf.size()) != FLUID_OK)
        return nullptr;
    int loop = repeats == AUDIO_REPEAT_FOREVER || repeats == INT32_MAX ? -1 : repeats < 0 ? 1 : repeats + 1;
    fluid_player_set_loop(p->player, loop);
    p->repeatsleft = loop < 0 ? AUDIO_REPEAT_FOREVER : loop - 1;
    if (start > 0)
        fluid_player_seek(p->player, start);
    p->lasttick = start > 0 ? start : 0;
    if (fluid_player_play(p->player) != FLUID_OK)
        return nullptr;
    return p;
}

CMIDIPLAYER::~CMIDIPLAYER()
{
    if (player)
        delete_fluid_player(player);
}

void CMIDIPLAYER::update()
{
    int32_t t = position();
    if (t < lasttick && repeatsleft > 0)
        repeatsleft--; // went round to the start
    lasttick = t;
}

bool CMIDIPLAYER::playing() const
{
    if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING)
        return false;
    int total = fluid_player_get_total_ticks(player);
    return repeatsleft != 0 || total <= 0 || position() < total;
}

int32_t CMIDIPLAYER::position() const
{
    int t = fluid_player_get_current_tick(player);
    return t > 0 ? t : 0;
}

} // namespace omra
