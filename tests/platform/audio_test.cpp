#include "platform/audioclip.h"
#include "platform/audiodevice.h"
#include "platform/audiomidi.h"
#include "platform/audioreverb.h"
#include "platform/mixer.h"
#include "tests/platform/audiosamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>
#include "tests/support/hostilefiles.h"
#include "tests/support/limitedchild.h"
#include "tests/support/tempfolder.h"

using namespace omra;
using namespace omratest;

namespace {

std::vector<uint8_t> bytes(const char *s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

void put32at(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> riff(const char *form, const char *chunk, const std::vector<uint8_t> &body)
{
    std::vector<uint8_t> f = {'R', 'I', 'F', 'F'};
    put32le(f, uint32_t(12 + body.size()));
    f.insert(f.end(), form, form + 4);
    f.insert(f.end(), chunk, chunk + 4);
    put32le(f, uint32_t(body.size()));
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

std::vector<float> pull(CMIXER &m, double seconds)
{
    std::vector<float> out(2 * size_t(seconds * AUDIORATE));
    // In device-sized pieces, as the output pulls them.
    for (size_t at = 0; at < out.size(); at += 2048) {
        size_t n = std::min<size_t>(2048, out.size() - at);
        m.render(out.data() + at, int(n / 2));
    }
    return out;
}

// Pulled once the synths asked for are made.
std::vector<float> render(CMIXER &m, double seconds)
{
    m.waitsynths();
    return pull(m, seconds);
}

std::shared_ptr<SAUDIOCLIP> midiclip()
{
    std::vector<uint8_t> midi = onebarmidi();
    auto clip = std::make_shared<SAUDIOCLIP>();
    decodeaudioclip(midi.data(), midi.size(), *clip);
    return clip;
}

// Makes real synths, each only once the test lets it; counts those made.
class HELDSYNTHS {
public:
    CMIXER::SYNTHMAKER maker()
    {
        return [this](int rate) {
            std::unique_lock<std::mutex> l(lock);
            started = true;
            change.notify_all();
            change.wait(l, [&] { return released; });
            made++;
            return CMIDISYNTH::create(rate);
        };
    }
    void waitstarted()
    {
        std::unique_lock<std::mutex> l(lock);
        change.wait(l, [&] { return started; });
    }
    void release()
    {
        std::lock_guard<std::mutex> l(lock);
        released = true;
        change.notify_all();
    }
    int count()
    {
        std::lock_guard<std::mutex> l(lock);
        return made;
    }

private:
    std::mutex lock;
    std::condition_variable change;
    bool started = false, released = false;
    int made = 0;
};

size_t threadcount()
{
    std::error_code ec;
    auto tasks = std::filesystem::directory_iterator("/proc/self/task", ec);
    return size_t(std::distance(tasks, std::filesystem::directory_iterator()));
}

double db(double a, double b) { return 20 * std::log10(a / b); }

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0); // never a real sound card in a test
        dir = temp.path();
        ASSERT_EQ(device.open(false), CAUDIODEVICE::OPEN_OK);
    }
    std::string file(const char *name, const std::vector<uint8_t> &content)
    {
        std::string p = (dir / name).string();
        writefile(p, content);
        return p;
    }
    std::unique_ptr<CAUDIOSEGMENT> load(const char *name, const std::vector<uint8_t> &content)
    {
        return device.loadsegment(file(name, content));
    }
    TEMPFOLDER temp;
    std::filesystem::path dir;
    CAUDIODEVICE device;
};

} // namespace

TEST(AudioClip, RecognisesFilesByContent)
{
    struct {
        std::vector<uint8_t> data;
        AUDIOKIND kind;
    } cases[] = {
        {onebarmidi(), AUDIOKIND::midi},
        {riff("RMID", "data", onebarmidi()), AUDIOKIND::midi},
        {sinewav(440, 0.01), AUDIOKIND::wave},
        {bytes("RIFF\x10\0\0\0AVI LIST"), AUDIOKIND::none},
        {bytes("ID3\x03"), AUDIOKIND::none},
        {bytes("MTh"), AUDIOKIND::none},
        {{}, AUDIOKIND::none},
    };
    for (auto &c : cases)
        EXPECT_EQ(audiokind(c.data.data(), c.data.size()), c.kind);
}

TEST(AudioClip, RejectsBrokenOrForeignFiles)
{
    std::vector<uint8_t> midi = onebarmidi();
    std::vector<uint8_t> longheader = midi;
    longheader[7] = 0x7F; // header length past the end
    std::vector<uint8_t> notrack(midi.begin(), midi.begin() + 14);
    std::vector<uint8_t> cutwave = sinewav(440, 0.1);
    cutwave.resize(30);
    std::vector<uint8_t> rmidnodata = riff("RMID", "LIST", midi);
    std::vector<uint8_t> rmidbadlen = riff("RMID", "data", midi);
    rmidbadlen[16] = 0xFF; // data chunk longer than the file
    const std::vector<uint8_t> *bad[] = {&longheader, &notrack, &cutwave, &rmidnodata, &rmidbadlen};
    for (const auto *b : bad) {
        SAUDIOCLIP clip;
        EXPECT_FALSE(decodeaudioclip(b->data(), b->size(), clip));
        EXPECT_EQ(clip.kind, AUDIOKIND::none);
    }
    SAUDIOCLIP clip;
    std::vector<uint8_t> text = bytes("just some text, neither MIDI nor WAV");
    EXPECT_FALSE(decodeaudioclip(text.data(), text.size(), clip));
    EXPECT_FALSE(loadaudioclip("/nonexistent/omra/file.mid", clip));
}

// A chunk that claims more than the file holds is cut to the bytes present before anything is
// allocated: the data chunk then plays what is there; a format chunk cut so is refused. Each is
// tried with little memory to spare, where a 4 GiB allocation fails.
TEST(AudioClip, WaveChunksAreBoundByTheFile)
{
    std::vector<uint8_t> whole = sinewav(440, 0.01);
    SAUDIOCLIP intact;
    ASSERT_TRUE(decodeaudioclip(whole.data(), whole.size(), intact));
    std::vector<uint8_t> longdata = whole, longformat = whole;
    put32at(longdata, 40, 0xFFFFFFFF);  // the data chunk's length
    put32at(longformat, 16, 0xFFFFFFFF); // the format chunk's length
    struct {
        const char *what;
        const std::vector<uint8_t> &file;
        bool decodes;
    } cases[] = {{"data", longdata, true}, {"format", longformat, false}};
    for (auto &c : cases) {
        int rc = runlimitedchild([&] {
            SAUDIOCLIP clip;
            bool ok = decodeaudioclip(c.file.data(), c.file.size(), clip);
            if (ok != c.decodes)
                return 1;
            return !ok || clip.pcm == intact.pcm ? 0 : 2;
        });
        EXPECT_EQ(rc, 0) << c.what;
    }
}

// Sound and music files larger than the largest clip, endless devices and pipes are refused as
// files that cannot be read: never taken whole, never waited on.
TEST(AudioClip, FilesLargerThanAClipOrNotRegularAreRefused)
{
    TEMPFOLDER temp;
    std::vector<uint8_t> wav = sinewav(440, 0.01), midi = onebarmidi();
    const std::string heads[] = {std::string(wav.begin(), wav.end()), std::string(midi.begin(), midi.end())};
    for (const char *name : {"cursor.wav", "town.mid"})
        for (HOSTILEFILE kind : HOSTILEFILES) {
            ASSERT_TRUE(makehostilefile(name, kind, heads[name[0] == 't'])) << name << ", " << hostilename(kind);
            EXPECT_EQ(tryhostilefile([name] {
                          SAUDIOCLIP clip;
                          return loadaudioclip(name, clip);
                      }),
                      0)
                << name << ", " << hostilename(kind);
        }
}

TEST(AudioClip, UnwrapsRmidAndDecodesWav)
{
    std::vector<uint8_t> midi = onebarmidi();
    std::vector<uint8_t> rmid = riff("RMID", "data", midi);
    SAUDIOCLIP clip;
    ASSERT_TRUE(decodeaudioclip(rmid.data(), rmid.size(), clip));
    EXPECT_EQ(clip.kind, AUDIOKIND::midi);
    EXPECT_EQ(clip.midi, midi);

    // 22.05 kHz mono becomes 44.1 kHz stereo with the same level.
    std::vector<uint8_t> wav = sinewav(440, 0.5, 0.5);
    ASSERT_TRUE(decodeaudioclip(wav.data(), wav.size(), clip));
    EXPECT_EQ(clip.kind, AUDIOKIND::wave);
    EXPECT_NEAR(double(clip.frames()), 0.5 * AUDIORATE, 64);
    EXPECT_NEAR(rms(clip.pcm, 2000, clip.pcm.size() - 2000), 0.5 / std::sqrt(2.0), 0.01);
}

TEST(AudioReverb, TimeSetsTheTailLength)
{
    auto tail = [](int32_t ms) {
        CREVERB r(AUDIORATE);
        r.settime(ms);
        std::vector<float> s(2 * AUDIORATE); // one second: a click, then what rings on
        s[0] = s[1] = 1.0f;
        r.process(s.data(), AUDIORATE);
        return rms(s, AUDIORATE / 2 * 2); // the second half second
    };
    EXPECT_EQ(tail(0), 0.0);
    EXPECT_GT(tail(500), 0.0);
    EXPECT_GT(tail(1000), 2 * tail(500));
    EXPECT_GT(tail(3000), 2 * tail(1000));
}

TEST_F(AudioDevice, MidiIsAudibleAndKeepsItsPosition)
{
    auto seg = load("bar.mid", onebarmidi());
    ASSERT_TRUE(seg);
    seg->setrepeats(AUDIO_REPEAT_FOREVER);
    std::unique_ptr<CAUDIOSTATE> state;
    ASSERT_TRUE(device.playsegment(*seg, AUDIOPATH_MUSIC, true, &state));
    ASSERT_TRUE(state);
    std::vector<float> out = render(device.mixer(), 0.5);
    EXPECT_GT(rms(out), 0.01);
    EXPECT_TRUE(device.isplaying(*seg));
    int32_t at = state->seekposition();
    EXPECT_NEAR(at, 480, 60); // half a second is one beat

    // Stopped, it falls silent; started again from the saved point, it goes on from there.
    EXPECT_TRUE(device.stopsegment(*seg));
    EXPECT_FALSE(device.isplaying(*seg));
    EXPECT_EQ(rms(render(device.mixer(), 0.1)), 0.0);
    seg->setstart(at);
    ASSERT_TRUE(device.playsegment(*seg, AUDIOPATH_MUSIC, true, &state));
    render(device.mixer(), 0.25);
    EXPECT_NEAR(state->seekposition(), at + 240, 60);
}

TEST_F(AudioDevice, MidiOnceEndsAndForeverLoops)
{
    auto seg = load("fastbar.mid", onebarmidi(250000)); // one second
    ASSERT_TRUE(seg);
    ASSERT_TRUE(device.playsegment(*seg, AUDIOPATH_SOUND, false, nullptr));
    render(device.mixer(), 0.9);
    EXPECT_TRUE(device.isplaying(*seg));
    render(device.mixer(), 0.2);
    EXPECT_FALSE(device.isplaying(*seg));

    seg->setrepeats(AUDIO_REPEAT_FOREVER);
    std::unique_ptr<CAUDIOSTATE> state;
    seg->setstart(1800);
    ASSERT_TRUE(device.playsegment(*seg, AUDIOPATH_MUSIC, true, &state));
    render(device.mixer(), 0.25);
    EXPECT_TRUE(device.isplaying(*seg));
    EXPECT_LT(state->seekposition(), 1000); // went round to the start
}

TEST_F(AudioDevice, WavIsAudibleAndVolumeIsInHundredthsOfADecibel)
{
    auto seg = load("a440.wav", sinewav(440, 1.0, 0.5));
    ASSERT_TRUE(seg);
    ASSERT_TRUE(device.playsegment(*seg, AUDIOPATH_SOUND, false, nullptr));
    double full = rms(render(device.mixer(), 0.2));
    EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.02);

    device.setvolume(AUDIOPATH_SOUND, -600);
    double lower = rms(render(device.mixer(), 0.2));
    EXPECT_NEAR(db(lower, full), -6.0, 0.1);

    // The other path's volume leaves this one alone; positive volumes do not amplify.
    device.setvolume(AUDIOPATH_MUSIC, -9600);
    EXPECT_NEAR(db(rms(render(device.mixer(), 0.2)), full), -6.0, 0.1);
    device.setvolume(AUDIOPATH_SOUND, 500);
    EXPECT_FLOAT_EQ(device.mixer().gain(AUDIOPATH_SOUND), 1.0f);
    EXPECT_FLOAT_EQ(device.mixer().gain(AUDIOPATH_MUSIC), float(std::pow(10.0, -4.8)));
}

TEST_F(AudioDevice, MidiVolumeLowersByTheSameRule)
{
    auto seg = load("bar.mid", onebarmidi());
    ASSERT_TRUE(seg);
    ASSERT_TRUE(device.playsegment(*seg, AUDIOPATH_MUSIC, true, nullptr));
    double full = rms(render(device.mixer(), 0.4));

    // The same notes through a second mixer, 6 dB down.
    CMIXER quiet;
    quiet.setvolume(AUDIOPATH_MUSIC, -600);
    auto clip = std::make_shared<SAUDIOCLIP>();
    ASSERT_TRUE(loadaudioclip((dir / "bar.mid").string(), *clip));
    ASSERT_TRUE(quiet.play(clip, AUDIOPATH_MUSIC, 1, 0, 0, true));
    double lower = rms(render(quiet, 0.4));
    EXPECT_NEAR(db(lower, full), -6.0, 0.2);
}

TEST_F(AudioDevice, ReverbLengthensTheTail)
{
    auto tail = [&](int32_t ms) {
        device.setreverb(AUDIOPATH_SOUND, ms);
        auto seg = load("burst.wav", sinewav(440, 0.1, 0.5));
        EXPECT_TRUE(device.playsegment(*seg, AUDIOPATH_SOUND, false, nullptr));
        std::vector<float> out = render(device.mixer(), 0.6);
        EXPECT_FALSE(device.isplaying(*seg));
        device.setreverb(AUDIOPATH_SOUND, 0); // clears what still rings
        return rms(out, 2 * size_t(0.4 * AUDIORATE)); // from 0.3 s after the burst
    };
    EXPECT_EQ(tail(0), 0.0);
    double shortt = tail(500), longt = tail(3000);
    EXPECT_GT(shortt, 0.0);
    EXPECT_GT(longt, 0.01);
    EXPECT_GT(longt, 5 * shortt);
}

TEST_F(AudioDevice, RepeatsStartPointAndPrimaries)
{
    auto seg = load("tone.wav", sinewav(440, 0.1, 0.5, 44100));
    ASSERT_TRUE(seg);
    seg->setrepeats(2);
    ASSERT_TRUE(device.playsegment(*seg, AUDIOPATH_SOUND, false, nullptr));
    render(device.mixer(), 0.25);
    EXPECT_TRUE(device.isplaying(*seg));
    render(device.mixer(), 0.1);
    EXPECT_FALSE(device.isplaying(*seg));

    seg->setrepeats(0);
    seg->setstart(4410 - 100);
    std::unique_ptr<CAUDIOSTATE> state;
    ASSERT_TRUE(device.playsegment(*seg, AUDIOPATH_SOUND, false, &state));
    render(device.mixer(), 0.01);
    EXPECT_FALSE(device.isplaying(*seg));
    EXPECT_EQ(state->seekposition(), 4410);

    // A second primary ends the first; secondaries stay.
    auto a = load("a.wav", sinewav(440, 1.0)), b = load("b.wav", sinewav(660, 1.0)), c = load("c.wav", sinewav(880, 1.0));
    ASSERT_TRUE(device.playsegment(*a, AUDIOPATH_MUSIC, true, nullptr));
    ASSERT_TRUE(device.playsegment(*c, AUDIOPATH_SOUND, false, nullptr));
    ASSERT_TRUE(device.playsegment(*b, AUDIOPATH_MUSIC, true, nullptr));
    EXPECT_FALSE(device.isplaying(*a));
    EXPECT_TRUE(device.isplaying(*b));
    EXPECT_TRUE(device.isplaying(*c));
    // Releasing a segment silences it.
    b.reset();
    c.reset();
    EXPECT_EQ(device.mixer().voicecount(), 0);
}

TEST_F(AudioDevice, FilesOfNeitherKindDoNotLoad)
{
    EXPECT_FALSE(load("song.mid", bytes("not really a MIDI file at all")));
    EXPECT_FALSE(load("noise.wav", bytes("RIFF\x04\0\0\0WAVE")));
    EXPECT_FALSE(device.loadsegment((dir / "missing.wav").string()));
    // The name does not decide: a WAV named .mid plays as WAV.
    auto seg = load("tone.mid", sinewav(440, 0.2));
    ASSERT_TRUE(seg);
    ASSERT_TRUE(device.playsegment(*seg, AUDIOPATH_SOUND, false, nullptr));
    EXPECT_GT(rms(render(device.mixer(), 0.1)), 0.1);
}

TEST(AudioClip, CutFilesNeverReadPastTheirEnd)
{
    // Every prefix of a MIDI and a WAV file: decoded when whole enough, played a moment when
    // it decodes. The sanitizers watch the reads.
    CMIXER mixer;
    std::vector<float> out(2 * 256);
    for (const std::vector<uint8_t> &whole : {onebarmidi(), sinewav(440, 0.01)}) {
        for (size_t n = 0; n <= whole.size(); n++) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
            auto clip = std::make_shared<SAUDIOCLIP>();
            if (!decodeaudioclip(cut.data(), cut.size(), *clip))
                continue;
            mixer.play(clip, AUDIOPATH_MUSIC, 1, 0, 0, true);
            mixer.waitsynths();
            mixer.render(out.data(), 256);
            mixer.stopowner(1);
        }
    }
}

TEST(AudioMixer, MidiAskedForBeforeItsSynthIsMadeWaitsAndPlaysFromItsStart)
{
    HELDSYNTHS held;
    CMIXER mixer(held.maker());
    mixer.loadsynth(AUDIOPATH_MUSIC);
    held.waitstarted();
    // Asked for while the synth loads: the call does not wait for it, and the voice waits.
    std::shared_ptr<CMIXVOICE> v = mixer.play(midiclip(), AUDIOPATH_MUSIC, 1, 0, AUDIO_REPEAT_FOREVER, true);
    ASSERT_TRUE(v);
    EXPECT_EQ(rms(pull(mixer, 0.3)), 0.0);
    EXPECT_TRUE(v->active());
    EXPECT_TRUE(mixer.ownerplaying(1));
    EXPECT_EQ(v->position(), 0);

    held.release();
    EXPECT_GT(rms(render(mixer, 0.5)), 0.01);
    EXPECT_NEAR(v->position(), 480, 60); // half a second from the first beat
    EXPECT_EQ(held.count(), 1);
}

TEST(AudioMixer, MidiWaitingForASynthThatCannotBeMadeEnds)
{
    CMIXER mixer([](int) { return std::unique_ptr<CMIDISYNTH>(); });
    std::shared_ptr<CMIXVOICE> v = mixer.play(midiclip(), AUDIOPATH_MUSIC, 1, 0, AUDIO_REPEAT_FOREVER, true);
    ASSERT_TRUE(v);
    mixer.waitsynths();
    EXPECT_FALSE(v->active());
    EXPECT_FALSE(mixer.ownerplaying(1));
    EXPECT_FALSE(mixer.play(midiclip(), AUDIOPATH_MUSIC, 2, 0, 0, true));
    // The path's other sounds are not held up by it.
    std::vector<uint8_t> wav = sinewav(440, 0.2);
    auto tone = std::make_shared<SAUDIOCLIP>();
    ASSERT_TRUE(decodeaudioclip(wav.data(), wav.size(), *tone));
    ASSERT_TRUE(mixer.play(tone, AUDIOPATH_MUSIC, 3, 0, 0, false));
    EXPECT_GT(rms(pull(mixer, 0.1)), 0.1);
}

TEST(AudioMixer, ClosingWhileASynthLoadsEndsTheLoadAndDropsTheRest)
{
    HELDSYNTHS held;
    auto mixer = std::make_unique<CMIXER>(held.maker());
    std::shared_ptr<CMIXVOICE> music = mixer->play(midiclip(), AUDIOPATH_MUSIC, 1, 0, 0, true);
    std::shared_ptr<CMIXVOICE> sound = mixer->play(midiclip(), AUDIOPATH_SOUND, 2, 0, 0, false);
    ASSERT_TRUE(music && sound);
    held.waitstarted();
    std::thread closer([&] { mixer.reset(); });
    held.release();
    closer.join();
    // The music's load ran to its end and was freed with the mixer (the sanitizers watch);
    // the sound's, still to start, never ran.
    EXPECT_EQ(held.count(), 1);
    EXPECT_FALSE(music->active());
    EXPECT_FALSE(sound->active());
}

TEST(AudioMidi, TheSoundFontLoadsWithoutHelperThreads)
{
    if (midisoundfont().empty())
        GTEST_SKIP() << "no sound font";
    if (std::getenv("OMP_NUM_THREADS") || std::getenv("OMP_WAIT_POLICY"))
        GTEST_SKIP() << "the user's own OpenMP settings rule";
    size_t before = threadcount();
    std::unique_ptr<CMIDISYNTH> synth = CMIDISYNTH::create(AUDIORATE);
    ASSERT_TRUE(synth);
    EXPECT_EQ(threadcount(), before);
}
