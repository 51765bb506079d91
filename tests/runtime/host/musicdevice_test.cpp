// The music player and the sound table over the real audio system, pulled by hand on SDL's
// dummy driver.
#include "core/base/report.h"
#include "platform/audiodevice.h"
#include "platform/mixer.h"
#include "runtime/host/music.h"
#include "runtime/host/musicsource.h"
#include "runtime/host/sound.h"
#include "tests/platform/audiosamples.h"
#include "tests/runtime/host/fakeaudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>
#include "tests/support/tempfolder.h"

using namespace omratest;

namespace {

// Joins a real audio device, whose mixer the test pulls itself, to a fake source that supplies
// file lists and settings. The backend and the source are owned by the audio code; device and
// source are plain pointers to them, valid only until TearDown replaces both with null.
class MusicDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver that the environment already names.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = temp.path();
        writefile((dir / "bar.mid").string(), onebarmidi());
        writefile((dir / "tone.wav").string(), sinewav(440, 2.0, 0.5));
        writefile((dir / "beep.wav").string(), sinewav(880, 0.3, 0.5));
        auto d = std::make_unique<omra::CAUDIODEVICE>();
        ASSERT_EQ(d->open(false), omra::CAUDIODEVICE::OPEN_OK);
        // The pointer is taken before the move, which leaves d empty.
        device = d.get();
        setaudiobackend(std::move(d));
        auto s = std::make_unique<FAKESOURCE>();
        source = s.get();
        setaudiosource(std::move(s));
        source->music = {(dir / "bar.mid").string(), (dir / "tone.wav").string()};
        source->sound = {(dir / "beep.wav").string()};
        musicplayer = SMUSICPLAYER();
        loadsoundtable();
    }
    void TearDown() override
    {
        setaudiobackend(nullptr);
        setaudiosource(nullptr);
        musicplayer = SMUSICPLAYER();
        soundqueue.clear();
    }
    // Returns interleaved samples, two floats to a frame. The mixer is pulled at most 1024 frames
    // at a time: 5000 floats would go as 1024, 1024 and 452 frames.
    std::vector<float> render(double seconds)
    {
        device->mixer().waitsynths();
        std::vector<float> out(2 * size_t(seconds * omra::AUDIORATE));
        for (size_t at = 0; at < out.size(); at += 2048)
            device->mixer().render(out.data() + at, int(std::min<size_t>(2048, out.size() - at) / 2));
        return out;
    }
    // Makes one request and runs one update of music and sounds. The number is an index into
    // source->music, and -1 asks for none.
    void ask(int music, int flag)
    {
        SMUSICSET m;
        m.music = int16_t(music);
        musicplayer.request(m, flag);
        musicplayer.update();
        updatesounds();
    }

    TEMPFOLDER temp;
    std::filesystem::path dir;
    omra::CAUDIODEVICE *device = nullptr;
    FAKESOURCE *source = nullptr;
};

} // namespace

TEST_F(MusicDevice, MusicPlaysAndMuteIsSilence)
{
    ask(0, 1);
    EXPECT_GT(rms(render(0.3)), 0.01);

    source->values.musicmute = 1;
    musicplayer.update();
    EXPECT_EQ(rms(render(0.2)), 0.0);

    // Back from the beginning: the first beat again.
    source->values.musicmute = 0;
    // The position advances by 960 a second, so 0.25 s from the start gives 240. Going on from the
    // 0.3 s played before the mute would give about 528, outside the tolerance.
    musicplayer.update();
    render(0.25);
    ASSERT_TRUE(musicplayer.segmentstate);
    EXPECT_NEAR(musicplayer.segmentstate->seekposition(), 240, 60);
}

TEST_F(MusicDevice, ResumedMusicGoesOnWhereItWasLeft)
{
    ask(0, 1);
    render(0.5);
    ask(1, 0); // the battle
    render(0.2);
    ask(0, 1);
    render(0.25);
    // 0.5 s before the change gives 480 and 0.25 s after it 240, so 720 is expected. A restart
    // would read about 240.
    EXPECT_NEAR(musicplayer.segmentstate->seekposition(), 480 + 240, 60);
}

TEST_F(MusicDevice, VolumesAndSounds)
{
    ask(1, 0);
    double full = rms(render(0.2));
    // Volume is in hundredths of a decibel: -600 is -6 dB, about half the amplitude.
    source->values.musicvol = -600;
    musicplayer.update();
    double lower = rms(render(0.2));
    EXPECT_NEAR(20 * std::log10(lower / full), -6.0, 0.1);

    // A sound on top, then the sound path muted for the next one.
    ask(-1, 0);
    soundqueue.addunique(0);
    updatesounds();
    EXPECT_GT(rms(render(0.2)), 0.1);
    // The beep lasts 0.3 s, so this second 0.2 s plays out its tail before silence is measured.
    render(0.2);
    source->values.soundmute = 1;
    soundqueue.addunique(0);
    updatesounds();
    EXPECT_EQ(rms(render(0.2)), 0.0);
}

TEST_F(MusicDevice, DemoGameMusicAndSoundsPlay)
{
    // Every music and sound file of the demo game, through the player and the sound table.
    namespace fs = std::filesystem;
    fs::path demo = fs::path(OMRA_SOURCE_DIR) / "games" / "demo";
    std::vector<std::string> music, sound;
    for (auto [folder, list] : {std::pair{"music", &music}, {"sound", &sound}})
        if (fs::is_directory(demo / folder))
            for (const auto &e : fs::directory_iterator(demo / folder))
                list->push_back(e.path().string());
    if (music.empty() && sound.empty())
        GTEST_SKIP() << "no demo game";
    // Directory order is unspecified; sorting makes the indices the same on each run.
    std::sort(music.begin(), music.end());
    std::sort(sound.begin(), sound.end());
    source->music = music;
    source->sound = sound;
    // SetUp loaded the table for the single beep, so it is loaded again for the new list.
    loadsoundtable();
    REPORTCAPTURE capture;
    for (size_t i = 0; i < music.size(); i++) {
        ask(int(i), 0);
        EXPECT_TRUE(musicplayer.segmentstate) << music[i];
        EXPECT_GT(rms(render(0.3)), 0.001) << music[i];
    }
    ask(-1, 0);
    for (size_t i = 0; i < sound.size(); i++) {
        soundqueue.addunique(int16_t(i));
        updatesounds();
        EXPECT_GT(rms(render(0.2)), 0.001) << sound[i];
        // Stops the test here if the sound isn't loaded, before its segment is dereferenced below.
        ASSERT_TRUE(soundtable.loaded(int(i))) << sound[i];
        audiobackend()->stopsegment(*soundtable.segments[i]); // the next one is heard alone
    }
    EXPECT_TRUE(capture.reports.empty());
}
