/*
 * Drives the sound table through a fake audio backend and a fake source in place of a real device
 * and real files. A test queues ids, calls updatesounds, and compares three things: the backend's
 * text log, the list of played sounds and the set of loaded slots. The table and the queue are
 * globals, so the fixture resets both around each test. Changes to the source's record count or
 * preload setting take effect through another loadsoundtable call.
 */
#include "core/base/report.h"
#include "runtime/host/music.h"
#include "runtime/host/musicsource.h"
#include "runtime/host/sound.h"
#include "tests/runtime/host/fakeaudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using namespace omratest;

namespace {

class Sound : public ::testing::Test {
protected:
    // The backend and the source must be in place before loadsoundtable, which builds the table
    // from them.
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time from sharing a
        // log file.
        logfile = (std::filesystem::temp_directory_path() / ("omra_sound_log_" + std::to_string(getpid()) + ".txt")).string();
        savedlog = getlogpath();
        setlogpath(logfile.c_str());
        auto b = std::make_unique<FAKEBACKEND>();
        // The raw pointer is taken before the move, because ownership passes to the audio code
        // while the tests still read the fake.
        backend = b.get();
        setaudiobackend(std::move(b));
        auto s = std::make_unique<FAKESOURCE>();
        source = s.get();
        setaudiosource(std::move(s));
        // The position in this list is the sound's id: 0 is the cursor, 3 is the file that fails
        // to load, and 4 is told apart as MIDI by its extension.
        source->sound = {"se/cursor.wav", "se/decide.wav", "se/buzzer.wav", "se/missing.wav", "se/bell.mid"};
        soundtable = SSOUNDTABLE();
        soundqueue.clear();
        loadsoundtable();
        // Drops whatever the set-up logged, so a test sees only its own calls.
        backend->take();
    }
    void TearDown() override
    {
        setaudiobackend(nullptr);
        setaudiosource(nullptr);
        soundtable = SSOUNDTABLE();
        soundqueue.clear();
        setlogpath(savedlog.c_str());
        std::filesystem::remove(logfile);
    }
    // addunique skips an id that is already waiting, so {1, 1, 0, 1} leaves 1 and 0 in that order.
    void queue(std::initializer_list<int> ids)
    {
        for (int id : ids)
            soundqueue.addunique(int16_t(id));
    }
    // Ids in the order of their last play, oldest first; this is the order in which unloading
    // looks at them.
    std::vector<int> played()
    {
        std::vector<int> r;
        for (int i = 0; i < soundtable.played.count(); i++)
            r.push_back(soundtable.played[i]);
        return r;
    }
    std::vector<int> loaded()
    {
        std::vector<int> r;
        for (int i = 0; i < soundtable.count(); i++)
            if (soundtable.loaded(i))
                r.push_back(i);
        return r;
    }
    // Acts as if the sound had run out. The slot must hold a segment, because the pointer is used
    // unchecked.
    void finish(int id) { static_cast<FAKESEGMENT *>(soundtable.segments[size_t(id)].get())->playing = false; }

    FAKEBACKEND *backend = nullptr;
    FAKESOURCE *source = nullptr;
    std::string logfile, savedlog;
};

} // namespace

TEST_F(Sound, QueuedSoundsLoadOnceAndPlayOncePerUpdate)
{
    EXPECT_EQ(soundtable.count(), 5);
    EXPECT_TRUE(loaded().empty());

    queue({1, 1, 0, 1});
    EXPECT_EQ(soundqueue.count(), 2);
    updatesounds();
    EXPECT_EQ(backend->take(), (std::vector<std::string>{"load se/decide.wav", "play se/decide.wav @0 path 1 secondary x0",
                                                         "load se/cursor.wav", "play se/cursor.wav @0 path 1 secondary x0"}));
    EXPECT_EQ(soundqueue.count(), 0);
    EXPECT_EQ(played(), (std::vector<int>{1, 0}));

    // Played again: stopped and restarted, not loaded again; it moves to the end of the list.
    queue({1});
    updatesounds();
    EXPECT_EQ(backend->take(), (std::vector<std::string>{"stop se/decide.wav", "play se/decide.wav @0 path 1 secondary x0"}));
    EXPECT_EQ(played(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(static_cast<FAKESEGMENT *>(soundtable.segments[1].get())->playing);

    // A MIDI sound is marked by its name.
    queue({4});
    updatesounds();
    EXPECT_TRUE(static_cast<FAKESEGMENT *>(soundtable.segments[4].get())->midi);
}

// The table has five slots, so 5 is the first id past the end; the others are a negative id and
// the two ends of the 16-bit range.
TEST_F(Sound, IdsOutsideTheTableAreIgnoredSilently)
{
    REPORTCAPTURE capture;
    queue({-1, 5, 32767, -32768});
    updatesounds();
    EXPECT_TRUE(backend->log.empty());
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(soundqueue.count(), 0);
}

// A failed load leaves the slot empty, so queueing the id again tries the file again and reports
// again.
TEST_F(Sound, LoadFailureIsReportedEachTime)
{
    REPORTCAPTURE capture;
    queue({3});
    updatesounds();
    queue({3});
    updatesounds();
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"サウンドロード失敗", "サウンドロード失敗"}));
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    EXPECT_EQ(std::count_if(backend->log.begin(), backend->log.end(), [](const std::string &s) { return s.rfind("load", 0) == 0; }), 2);
    EXPECT_TRUE(played().empty());
}

TEST_F(Sound, MuteLoadsButDoesNotPlay)
{
    source->values.soundmute = 1;
    queue({2});
    updatesounds();
    EXPECT_EQ(backend->take(), std::vector<std::string>{"load se/buzzer.wav"});
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(loaded(), std::vector<int>{2});
}

// The volume passes through unclamped, and the reverb switch becomes 500 or 0. The second update
// logs nothing, since the values are sent only when they change.
TEST_F(Sound, VolumeWithoutFloorAndReverb)
{
    source->values.soundvol = -20000;
    source->values.soundrev = 1;
    updatesounds();
    updatesounds();
    EXPECT_EQ(backend->take(), (std::vector<std::string>{"volume 1 -20000", "reverb 1 500"}));
    source->values.soundrev = 0;
    source->values.soundvol = 0;
    updatesounds();
    EXPECT_EQ(backend->take(), (std::vector<std::string>{"volume 1 0", "reverb 1 0"}));
}

TEST_F(Sound, KeepCountUnloadsFinishedSoundsOldestFirst)
{
    source->loadcount = 2;
    queue({0, 1, 2});
    updatesounds();
    // Three played, two kept: the oldest is still playing, so it stays.
    EXPECT_EQ(loaded(), (std::vector<int>{0, 1, 2}));
    finish(0);
    // Sounds 0 and 1 have both finished, but removing 0 brings the list from three to the two
    // allowed, so 1 stays loaded.
    finish(1);
    updatesounds();
    EXPECT_EQ(loaded(), (std::vector<int>{1, 2}));
    EXPECT_EQ(played(), (std::vector<int>{1, 2}));

    // Keep count 0: every finished sound goes after each update; playing ones stay.
    source->loadcount = 0;
    finish(2);
    // Sound 4 starts in the same update that unloads 1 and 2, and is spared because it is playing.
    queue({4});
    updatesounds();
    EXPECT_EQ(loaded(), std::vector<int>{4});
    EXPECT_EQ(played(), std::vector<int>{4});
    finish(4);
    updatesounds();
    EXPECT_TRUE(loaded().empty());
    EXPECT_TRUE(played().empty());

    // A negative count keeps everything.
    source->loadcount = -1;
    queue({0, 1});
    updatesounds();
    finish(0);
    finish(1);
    updatesounds();
    EXPECT_EQ(loaded(), (std::vector<int>{0, 1}));
}

TEST_F(Sound, PreloadFillsTheFirstSlots)
{
    struct {
        uint8_t on;
        int16_t count;
        std::vector<int> loaded;
    } cases[] = {
        {1, 2, {0, 1}},
        {1, 0, {}},
        {1, -1, {0, 1, 2, 4}}, // every sound; one that fails stays empty, silently
        {0, -1, {}},
    };
    for (auto &c : cases) {
        REPORTCAPTURE capture;
        source->preload = c.on;
        source->loadcount = c.count;
        // Loading anew replaces the whole table, so no slot filled by an earlier case carries
        // over.
        loadsoundtable();
        EXPECT_EQ(loaded(), c.loaded) << int(c.on) << " " << c.count;
        EXPECT_TRUE(capture.reports.empty());
    }
    // Preloaded sounds that never played are never unloaded.
    source->preload = 1;
    source->loadcount = 1;
    loadsoundtable();
    // The preload fills slot 0 only. Then 2 and 1 play, one more than the count of 1 allows, so
    // the finished 2 goes. Sound 0 is not in the played list and so is not considered.
    queue({2});
    updatesounds();
    finish(2);
    queue({1});
    updatesounds();
    EXPECT_EQ(loaded(), (std::vector<int>{0, 1}));
    // A preloaded sound plays once, as any other, and is not loaded again.
    backend->take();
    queue({0});
    updatesounds();
    const std::vector<std::string> log = backend->take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "play se/cursor.wav @0 path 1 secondary x0"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "load se/cursor.wav"), 0);
}

TEST_F(Sound, CountFromTheListHeader)
{
    // The header's count is what counts, read as 16 unsigned bits, even with fewer records.
    source->soundcount = 40000;
    loadsoundtable();
    EXPECT_EQ(soundtable.count(), 40000);
    REPORTCAPTURE capture;
    // Ids are signed, so 40000 wraps to 40000 - 65536 = -25536 and is ignored like other negative
    // ids. Id 10 has a slot but no record, which counts as a failed load.
    queue({-25536 /* 40000 as signed 16 bits */, 10});
    updatesounds();
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"サウンドロード失敗"}); // id 10 has no record
    source->soundcount = 0;
    loadsoundtable();
    EXPECT_EQ(soundtable.count(), 0);
}

TEST_F(Sound, WithoutAnAudioSystemTheQueueEmpties)
{
    setaudiobackend(nullptr);
    REPORTCAPTURE capture;
    queue({0, 1});
    updatesounds();
    EXPECT_EQ(soundqueue.count(), 0);
    EXPECT_TRUE(capture.reports.empty());
}

// A list whose header counts more sounds than it holds preloads the records it has and no more:
// the table still has a slot for every sound counted.
TEST_F(Sound, PreloadStopsAtTheLastRecordWhenTheHeaderCountsMore)
{
    source->preload = 1;
    struct CASE {
        int32_t header;
        int16_t count;
        std::vector<int> loaded;
    };
    // Five records stand behind each header. Counts of -1, 7 and 30000 reach past them and 5 just
    // covers them, so the result is the same; id 3 is absent because its file fails.
    const CASE cases[] = {{8, -1, {0, 1, 2, 4}},     {8, 7, {0, 1, 2, 4}},     {8, 5, {0, 1, 2, 4}},
                          {8, 2, {0, 1}},            {40000, -1, {0, 1, 2, 4}}, {40000, 30000, {0, 1, 2, 4}}};
    for (const CASE &c : cases) {
        REPORTCAPTURE capture;
        source->soundcount = c.header;
        source->loadcount = c.count;
        loadsoundtable();
        EXPECT_EQ(soundtable.count(), c.header) << c.header << " " << c.count;
        EXPECT_EQ(loaded(), c.loaded) << c.header << " " << c.count;
        EXPECT_TRUE(capture.reports.empty()) << c.header << " " << c.count;
    }
}
