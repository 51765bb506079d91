/*
 * Connects the game's audio calls to the mixer, which SDL's audio thread pulls for samples.
 * Loading wraps a decoded clip in a segment with an id of its own, and playing hands clip, start,
 * repeats and id to the mixer, which later stops or queries playbacks by that id. The device must
 * be opened before anything is heard.
 */
#include "platform/audiodevice.h"

#include "platform/audioclip.h"
#include "platform/mixer.h"

#include <SDL.h>

namespace omra {

namespace {

// Repeats and start are only stored here; they are read when the segment is next played, so a
// change does not reach a playback already running.
class CDEVSEGMENT : public CAUDIOSEGMENT {
public:
    CDEVSEGMENT(std::shared_ptr<const SAUDIOCLIP> clip, std::weak_ptr<CMIXER> mixer, uint64_t id)
        : clip(std::move(clip)), mixer(std::move(mixer)), id(id)
    {
    }
    ~CDEVSEGMENT() override
    {
        // A released segment falls silent, whatever still played it.
        if (auto m = mixer.lock())
            m->stopowner(id);
    }
    void setrepeats(int32_t r) override { repeats = r; }
    void setstart(int32_t p) override { start = p; }
    void setstandardmidi() override { standardmidi = true; }

    std::shared_ptr<const SAUDIOCLIP> clip;
    // Weak, so that a segment outliving the device neither keeps the mixer alive nor calls into a
    // dead one.
    std::weak_ptr<CMIXER> mixer;
    uint64_t id;
    int32_t repeats = 0;
    int32_t start = 0;
    bool standardmidi = false;
};

class CDEVSTATE : public CAUDIOSTATE {
public:
    explicit CDEVSTATE(std::shared_ptr<CMIXVOICE> v) : voice(std::move(v)) {}
    int32_t seekposition() override { return voice->position(); }

private:
    // Shared ownership keeps the position readable for as long as the state exists, whatever the
    // mixer does with its own reference.
    std::shared_ptr<CMIXVOICE> voice;
};

void pullmixer(void *userdata, Uint8 *stream, int len)
{
    // SDL counts bytes, the mixer frames of two floats: 8192 bytes are 1024 frames.
    static_cast<CMIXER *>(userdata)->render(reinterpret_cast<float *>(stream), len / int(2 * sizeof(float)));
}

} // namespace

CAUDIODEVICE::CAUDIODEVICE() : mix(std::make_shared<CMIXER>()) {}

// Closing the device ends the callback, which holds a bare pointer to the mixer, so it must come
// before the mix member is released.
CAUDIODEVICE::~CAUDIODEVICE()
{
    if (device)
        SDL_CloseAudioDevice(device);
    if (sdlaudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each stage is done once and remembered, so a call after a failure resumes where it stopped, and
// one after success only pauses or resumes.
int CAUDIODEVICE::open(bool start)
{
    if (!sdlaudio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return OPEN_NOAUDIO;
        sdlaudio = true;
    }
    if (!device) {
        SDL_AudioSpec want;
        SDL_zero(want);
        want.freq = AUDIORATE;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = pullmixer;
        want.userdata = mix.get();
        SDL_AudioSpec have;
        // Allowing no changes makes SDL convert to the wanted format itself, so the mixer can rely
        // on it and have needs no look.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device)
            return OPEN_NODEVICE;
        // The music's sound font loads now (unless prepared before), beside whatever the
        // program does next.
        prepare();
    }
    SDL_PauseAudioDevice(device, start ? 0 : 1);
    return OPEN_OK;
}

void CAUDIODEVICE::prepare()
{
    mix->loadsynth(AUDIOPATH_MUSIC);
}

std::unique_ptr<CAUDIOSEGMENT> CAUDIODEVICE::loadsegment(const std::string &path)
{
    auto clip = std::make_shared<SAUDIOCLIP>();
    if (!loadaudioclip(path, *clip))
        return nullptr;
    return std::make_unique<CDEVSEGMENT>(std::move(clip), mix, nextsegment++);
}

bool CAUDIODEVICE::playsegment(CAUDIOSEGMENT &segment, int path, bool primary, std::unique_ptr<CAUDIOSTATE> *state)
{
    // The cast is unchecked: the segment must come from this class's loadsegment.
    auto &s = static_cast<CDEVSEGMENT &>(segment);
    std::shared_ptr<CMIXVOICE> v = mix->play(s.clip, path, s.id, s.start, s.repeats, primary);
    if (!v)
        return false;
    // Without a state pointer the voice still plays; on failure above, *state is left untouched.
    if (state)
        *state = std::make_unique<CDEVSTATE>(std::move(v));
    return true;
}

bool CAUDIODEVICE::stopsegment(CAUDIOSEGMENT &segment)
{
    // Succeeds even when nothing of the segment was playing.
    mix->stopowner(static_cast<CDEVSEGMENT &>(segment).id);
    return true;
}

bool CAUDIODEVICE::isplaying(CAUDIOSEGMENT &segment)
{
    return mix->ownerplaying(static_cast<CDEVSEGMENT &>(segment).id);
}

void CAUDIODEVICE::setvolume(int path, int32_t volume)
{
    mix->setvolume(path, volume);
}

bool CAUDIODEVICE::setreverb(int path, int32_t timems)
{
    if (path < 0 || path >= AUDIOPATH_COUNT)
        return false;
    mix->setreverb(path, timems);
    return true;
}

} // namespace omra
