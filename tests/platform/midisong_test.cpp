#include "platform/audiobackend.h"
#include "platform/audioclip.h"
#include "platform/midisong.h"
#include "platform/mixer.h"
#include "tests/platform/audiosamples.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace omra;
using namespace omratest;

namespace {

// A standard MIDI file of the given division and tracks, with the track count it declares.
std::vector<uint8_t> smf(uint16_t division, const std::vector<std::vector<uint8_t>> &tracks, int declared = -1)
{
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    uint16_t n = uint16_t(declared >= 0 ? declared : int(tracks.size()));
    f.insert(f.end(), {uint8_t(n >> 8), uint8_t(n), uint8_t(division >> 8), uint8_t(division)});
    for (const std::vector<uint8_t> &t : tracks) {
        f.insert(f.end(), {'M', 'T', 'r', 'k'});
        put32be(f, uint32_t(t.size()));
        f.insert(f.end(), t.begin(), t.end());
    }
    return f;
}

const std::vector<uint8_t> EMPTYTRACK = {0x00, 0xFF, 0x2F, 0x00};
// A middle C held for a quarter note of 96 ticks (0x60), the tempo given first.
std::vector<uint8_t> onenote(uint32_t usperquarter)
{
    return {0x00, 0xFF, 0x51, 0x03, uint8_t(usperquarter >> 16), uint8_t(usperquarter >> 8), uint8_t(usperquarter),
            0x00, 0xC0, 0x00, 0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
}

} // namespace

TEST(MidiSong, TimesComeFromTheDivisionAndTheTempo)
{
    struct CASE {
        const char *name;
        std::vector<uint8_t> file;
        bool reads;
        uint32_t lengthticks;
        uint64_t lengthsamples;
        size_t messages;
    };
    std::vector<uint8_t> half = onebarmidi();
    half.resize(half.size() / 2);
    std::vector<uint8_t> longmeta = {0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'x'};
    std::vector<uint8_t> pastend = smf(96, {onenote(500000)});
    pastend[18] = 0x7F; // the track claims far more than the file holds
    const CASE cases[] = {
        // 96 ticks a quarter at 0.5 s a quarter: a quarter note is 22050 samples.
        {"one note", smf(96, {onenote(500000)}), true, 96, 22050, 3},
        {"only the end of the track", smf(96, {EMPTYTRACK}), true, 0, 0, 0},
        {"no track at all", smf(96, {}), false, 0, 0, 0},
        {"division 0", smf(0, {onenote(500000)}), false, 0, 0, 0},
        // 25 frames of 40 ticks: 1000 ticks a second whatever the tempo says.
        {"time code division", smf(0xE728, {onenote(250000)}), true, 96, 4234, 3},
        {"time code with no ticks a frame", smf(0xE700, {onenote(500000)}), false, 0, 0, 0},
        // A tempo of 0 is no speed at all: the default of 0.5 s a quarter stays.
        {"tempo 0", smf(96, {onenote(0)}), true, 96, 22050, 3},
        {"65535 tracks declared, one there", smf(96, {onenote(500000)}, 65535), true, 96, 22050, 3},
        // Cut in the second chord of the bar (480 ticks a quarter): the messages read up to the cut.
        {"cut in half", half, true, 480, 22050, 9},
        // A length of five bytes ends the track there.
        {"meta length over four bytes", smf(96, {longmeta}), true, 0, 0, 1},
        {"track length past the end", pastend, true, 96, 22050, 3},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        SMIDISONG song;
        ASSERT_EQ(readmidisong(c.file.data(), c.file.size(), AUDIORATE, song), c.reads);
        if (!c.reads)
            continue;
        EXPECT_EQ(song.lengthticks, c.lengthticks);
        EXPECT_EQ(song.lengthsamples, c.lengthsamples);
        EXPECT_EQ(song.messages.size(), c.messages);
    }
}

TEST(MidiSong, TempoChangesTakeEffectAtTheirTick)
{
    // Two quarters: the first at 0.5 s, then 0.25 s a quarter from tick 96 on.
    std::vector<uint8_t> t = {0x00, 0x90, 60, 100, 0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x00, 0x80, 60, 0,
                              0x00, 0x90, 62, 100, 0x60, 0x80, 62, 0, 0x00, 0xFF, 0x2F, 0x00};
    std::vector<uint8_t> f = smf(96, {t});
    SMIDISONG song;
    ASSERT_TRUE(readmidisong(f.data(), f.size(), AUDIORATE, song));
    ASSERT_EQ(song.messages.size(), 4u);
    EXPECT_EQ(song.messages[2].sample, 22050u);
    EXPECT_EQ(song.messages[3].sample, 22050u + 11025u);
    EXPECT_EQ(song.lengthsamples, 33075u);
    EXPECT_EQ(song.tickat(22050 + 5513), 144u);
    EXPECT_EQ(song.sampleat(144), 22050u + 5513u);
}

// Each small file played looping through the mixer, pulled from another thread as the output
// device does: the game's questions are answered and a stop is heard, whatever the file holds.
// A mixer that hangs on one fails the test through the watchdog rather than hanging the run.
TEST(MidiSong, BrokenFilesNeverHoldUpTheMixer)
{
    std::vector<uint8_t> half = onebarmidi();
    half.resize(half.size() / 2);
    std::vector<uint8_t> flipped = onebarmidi();
    for (size_t i = 22; i < flipped.size(); i += 7)
        flipped[i] ^= 0xA5;
    std::vector<uint8_t> longmeta = {0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'x'};
    const std::vector<std::vector<uint8_t>> files = {
        smf(96, {EMPTYTRACK}), half, flipped, smf(0xE728, {onenote(500000)}), smf(96, {onenote(0)}),
        smf(96, {onenote(500000)}, 65535), smf(96, {longmeta}), smf(96, {EMPTYTRACK, EMPTYTRACK}),
        // A song far shorter than a render: one tick of 256 microseconds.
        smf(1, {{0x00, 0xFF, 0x51, 0x03, 0x00, 0x01, 0x00, 0x00, 0x90, 60, 100, 0x01, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}}),
    };
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !finished; i++)
            usleep(10000);
        if (!finished) {
            std::fprintf(stderr, "the mixer did not answer within 10 s\n");
            std::_Exit(1);
        }
    });
    int played = 0;
    for (size_t i = 0; i < files.size(); i++) {
        SCOPED_TRACE(i);
        auto clip = std::make_shared<SAUDIOCLIP>();
        if (!decodeaudioclip(files[i].data(), files[i].size(), *clip))
            continue;
        played++;
        CMIXER mixer;
        ASSERT_TRUE(mixer.play(clip, AUDIOPATH_MUSIC, 7, 0, AUDIO_REPEAT_FOREVER, true));
        mixer.waitsynths();
        std::atomic<int> renders{0};
        std::atomic<bool> stop{false};
        std::thread output([&] {
            std::vector<float> out(2 * 1024);
            while (!stop) {
                mixer.render(out.data(), 1024);
                renders++;
            }
        });
        while (renders < 20)
            std::this_thread::yield();
        EXPECT_TRUE(mixer.ownerplaying(7)) << "a looping song plays on";
        mixer.stopowner(7);
        EXPECT_FALSE(mixer.ownerplaying(7));
        int after = renders;
        while (renders < after + 3)
            std::this_thread::yield();
        stop = true;
        output.join();
        std::vector<float> out(2 * 1024);
        mixer.render(out.data(), 1024);
        EXPECT_EQ(rms(out), 0.0) << "a stop is heard at once";
    }
    finished = true;
    watchdog.join();
    EXPECT_EQ(played, 9) << "every one of these files plays";
}

// The demo's music through the mixer: each file at the tempo it gives, round to its start at
// its end, and on from there.
TEST(MidiSong, TheDemoMusicKeepsItsTempoAndGoesRound)
{
    for (const char *name : {"title", "village", "cave", "battle"}) {
        SCOPED_TRACE(name);
        auto clip = std::make_shared<SAUDIOCLIP>();
        ASSERT_TRUE(loadaudioclip(std::string(OMRA_SOURCE_DIR) + "/games/demo/music/" + name + ".mid", *clip));
        // Each file: 96 ticks a quarter, its one tempo first in its first track.
        ASSERT_EQ(clip->midi.size() > 29 ? clip->midi[25] : 0, 0x03);
        const double tempo = (clip->midi[26] << 16) | (clip->midi[27] << 8) | clip->midi[28];
        const double ticksasecond = 96 * 1e6 / tempo;
        const SMIDISONG &song = clip->song;
        ASSERT_GT(song.lengthticks, 0u);
        EXPECT_NEAR(double(song.lengthsamples), song.lengthticks * AUDIORATE / ticksasecond, 1.0);

        CMIXER mixer;
        auto voice = mixer.play(clip, AUDIOPATH_MUSIC, 1, 0, AUDIO_REPEAT_FOREVER, true);
        ASSERT_TRUE(voice);
        mixer.waitsynths();
        std::vector<float> out(2 * 1024);
        auto render = [&](uint64_t frames, double &level) {
            std::vector<float> all;
            for (uint64_t done = 0; done < frames; done += 1024) {
                mixer.render(out.data(), 1024);
                all.insert(all.end(), out.begin(), out.end());
            }
            level = rms(all);
        };
        const double slack = 1024 / double(AUDIORATE) * ticksasecond + 1; // one render call
        double level = 0;
        render(AUDIORATE / 2, level);
        EXPECT_GT(level, 0.01);
        EXPECT_NEAR(voice->position(), ticksasecond / 2, slack);
        // Past the end: round to the start and a quarter of a second into it.
        render(song.lengthsamples - AUDIORATE / 2 + AUDIORATE / 4, level);
        EXPECT_TRUE(mixer.ownerplaying(1));
        EXPECT_NEAR(voice->position(), ticksasecond / 4, 2 * slack);
        render(AUDIORATE / 2, level);
        EXPECT_GT(level, 0.01) << "the second pass sounds too";
    }
}
