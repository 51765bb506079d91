/*
 * Tests the music player against a recording fake audio backend and a fake source of file lists
 * and settings. A test states a track, flag and volume offset through ask(), which records the
 * request and runs one update, and then compares the calls the backend logged, the player's
 * fields, the reported boxes and the log file. Player, sound table, queue, backend and source are
 * globals of the host, so the fixture rebuilds them before each test, and table tests call reset()
 * again where cases must not affect each other. The backend's take() hands over the calls so far
 * and empties its log, so each comparison covers only what happened since the one before.
 */
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "runtime/host/config.h"
#include "runtime/host/host.h"
#include "runtime/host/music.h"
#include "runtime/host/musicsource.h"
#include "runtime/host/sound.h"
#include "tests/runtime/host/fakeaudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "tests/support/tempfolder.h"

using namespace omratest;

namespace {

class Music : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset();
        logfile = temp.path() + "/music_log.txt";
        // Kept as a string of its own so that TearDown can put the path back. TearDown runs before
        // the members are destroyed, so the log no longer points into temp when that folder goes.
        savedlog = getlogpath();
        setlogpath(logfile.c_str());
    }
    void TearDown() override
    {
        setaudiobackend(nullptr);
        setaudiosource(nullptr);
        musicplayer = SMUSICPLAYER();
        soundqueue.clear();
        setlogpath(savedlog.c_str());
    }
    // Also used in the middle of a test, to start a table row from a player that has done nothing.
    // It replaces the fakes, so flags set on the old ones and calls logged there are gone
    // afterwards.
    void reset()
    {
        setaudiobackend(nullptr);
        musicplayer = SMUSICPLAYER();
        soundtable = SSOUNDTABLE();
        soundqueue.clear();
        auto b = std::make_unique<FAKEBACKEND>();
        // The pointer has to be taken before the move, which leaves b empty. The host owns the
        // fake from then on and this is only a borrowed view of it; the same goes for source
        // below.
        backend = b.get();
        setaudiobackend(std::move(b));
        auto s = std::make_unique<FAKESOURCE>();
        source = s.get();
        setaudiosource(std::move(s));
        // A music number is an index into this list: 1 is field, 3 is the one track that is not
        // MIDI, 4 is a name that fails to load, and 5 is the first number out of range.
        source->music = {"bgm/title.mid", "bgm/field.mid", "bgm/battle.mid", "bgm/town.wav", "bgm/missing.mid"};
        source->sound = {"se/cursor.wav", "se/decide.wav", "se/buzzer.wav", "se/missing.wav", "se/bell.mid"};
    }
    // request() only stores the values and update() acts on them, so both are needed for a switch.
    // The offset travels in the mode field and is added to the music volume.
    void ask(int music, int flag, int32_t offset = 0)
    {
        SMUSICSET m;
        m.music = int16_t(music);
        m.mode = offset;
        musicplayer.request(m, flag);
        musicplayer.update();
    }
    // Null when no music is loaded. The unchecked cast holds because the segments here come from
    // the fake backend.
    FAKESEGMENT *playing() { return static_cast<FAKESEGMENT *>(musicsegment.get()); }
    // Reads the file afresh on each call; a log that was not written yet gives an empty list, not
    // a failure.
    std::vector<std::string> loglines()
    {
        std::vector<std::string> lines;
        std::ifstream in(logfile);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    bool logged(const char *text)
    {
        auto l = loglines();
        return std::any_of(l.begin(), l.end(), [&](const std::string &s) { return s.find(text) != std::string::npos; });
    }
    // Searching backwards from position 0 can match only at the start of the string, so this is a
    // prefix test and keeps the order of the calls.
    static std::vector<std::string> only(const std::vector<std::string> &log, const char *prefix)
    {
        std::vector<std::string> r;
        for (const std::string &s : log)
            if (s.rfind(prefix, 0) == 0)
                r.push_back(s);
        return r;
    }

    FAKEBACKEND *backend = nullptr;
    FAKESOURCE *source = nullptr;
    TEMPFOLDER temp;
    std::string logfile, savedlog;
};

} // namespace

// A track resumes only if it was left while it held the flag, for one asked without the flag, and
// is then itself asked back with the flag.
TEST_F(Music, ResumeTable)
{
    struct STEP {
        int music, flag;
    };
    struct {
        std::vector<STEP> steps;
        int32_t start; // where the last step's music starts
        const char *what;
    } cases[] = {
        {{{1, 1}, {2, 0}, {1, 1}}, 1000, "field, battle, field again: resumes"},
        {{{1, 1}, {2, 0}, {0, 0}, {1, 1}}, 1000, "a second interruption keeps the saved place"},
        {{{1, 1}, {-1, 0}, {1, 1}}, 1000, "silence asked without the flag counts as an interruption"},
        {{{0, 1}, {1, 1}}, 0, "title, then field: from the beginning"},
        {{{1, 1}, {2, 0}, {3, 1}}, 0, "another track than the one left"},
        {{{1, 0}, {2, 0}, {1, 0}}, 0, "no flags"},
        {{{1, 1}, {2, 0}, {1, 0}}, 0, "asked back without the flag"},
        {{{1, 1}, {2, 1}, {1, 1}}, 0, "left for a track with the flag: not remembered"},
        {{{1, 1}, {2, 0}, {2, 1}, {1, 1}}, 0, "the battle took the flag on the way: no longer an interruption"},
    };
    for (auto &c : cases) {
        reset();
        // Each step leaves its music at its own position, 1000, 2000 and so on, so the start of
        // the last play tells which step's place was saved. In the second row field is left at
        // 1000 and battle at 2000; a start at 1000 shows that the second interruption did not
        // overwrite the first.
        for (size_t i = 0; i < c.steps.size(); i++) {
            ask(c.steps[i].music, c.steps[i].flag);
            if (playing())
                playing()->position = int32_t(1000 * (i + 1));
        }
        auto plays = only(backend->log, "play ");
        ASSERT_FALSE(plays.empty()) << c.what;
        // The spaces on both sides delimit the number, so 1000 does not match 10000. The assertion
        // above stops the test first if nothing was played, since back() needs an element.
        EXPECT_NE(plays.back().find(" @" + std::to_string(c.start) + " "), std::string::npos) << c.what << ": " << plays.back();
        EXPECT_EQ(musicplayer.current, c.steps.back().music) << c.what;
    }
}

TEST_F(Music, SwitchLoadsPlaysAndReleases)
{
    ask(1, 1);
    EXPECT_EQ(backend->take(), (std::vector<std::string>{"load bgm/field.mid", "play bgm/field.mid @0 path 0 primary x-1"}));
    EXPECT_TRUE(playing()->midi);
    EXPECT_EQ(playing()->repeats, omra::AUDIO_REPEAT_FOREVER);

    // The same track again: nothing happens, but a flag asked for now is taken.
    ask(1, 0);
    // What this later flag changes is seen in the last row of ResumeTable, where battle takes the
    // flag while playing and so stops counting as an interruption.
    ask(1, 1);
    EXPECT_TRUE(backend->take().empty());
    EXPECT_EQ(musicplayer.currentresume, 1);

    ask(3, 0);
    // The old segment is stopped and released before the new file is loaded, so a load that fails
    // leaves silence and not the previous track.
    EXPECT_EQ(backend->take(), (std::vector<std::string>{"stop bgm/field.mid", "release bgm/field.mid", "load bgm/town.wav",
                                                         "play bgm/town.wav @0 path 0 primary x-1"}));
    EXPECT_FALSE(playing()->midi);

    // -1 silences: stop and release, nothing loaded.
    ask(-1, 0);
    EXPECT_EQ(backend->take(), (std::vector<std::string>{"stop bgm/town.wav", "release bgm/town.wav"}));
    EXPECT_FALSE(musicsegment);
    EXPECT_EQ(musicplayer.current, -1);
}

TEST_F(Music, RequestKeepsTheLowByteOfTheFlag)
{
    SMUSICSET m;
    m.music = 2;
    m.mode = -300;
    // The low byte is read as signed: 0x100 leaves 0, 0xFF gives -1, and 0x181 keeps 0x81, which
    // is 129 - 256 = -127. The offset of -300 would not fit a byte and must come through whole.
    for (auto [flag, kept] : {std::pair{0, 0}, {1, 1}, {0x100, 0}, {0xFF, -1}, {0x181, -127}}) {
        musicplayer.request(m, flag);
        EXPECT_EQ(musicplayer.requestedresume, kept) << flag;
    }
    EXPECT_EQ(musicplayer.requested, 2);
    EXPECT_EQ(musicplayer.requestedoffset, -300);
    EXPECT_TRUE(backend->log.empty()); // nothing until the update
}

TEST_F(Music, BadNumberIsReportedAndNothingPlays)
{
    REPORTCAPTURE capture;
    ask(1, 1);
    backend->take();
    ask(5, 0); // one past the last record
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"不正な音楽番号が指定されました"});
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    // The old track still ends, and the bad number becomes the current one although nothing plays.
    EXPECT_EQ(backend->take(), (std::vector<std::string>{"stop bgm/field.mid", "release bgm/field.mid"}));
    EXPECT_EQ(musicplayer.current, 5);

    // An empty music list (the section holds not even a count).
    reset();
    source->music.clear();
    ask(0, 0);
    // The capture has been running since the start of the test, so this is the earlier report plus
    // one new one.
    EXPECT_EQ(capture.reports.size(), 2u);
    EXPECT_TRUE(backend->log.empty());
}

TEST_F(Music, LoadAndPlayFailuresGoToTheLog)
{
    REPORTCAPTURE capture;
    ask(4, 0); // a file that does not load
    EXPECT_TRUE(logged("音楽ロード失敗"));
    EXPECT_FALSE(musicsegment);

    backend->failplay = true;
    ask(1, 0);
    EXPECT_TRUE(logged("音楽：PlaySegment失敗"));
    EXPECT_TRUE(logged("音楽：SegmentState取得失敗"));
    backend->failplay = false;
    backend->nostate = true;
    ask(2, 0);
    // One line for the failed load, two for the refused play and its missing state, and one for
    // the state that could not be read this time.
    EXPECT_EQ(loglines().size(), 4u);
    backend->failstop = true;
    // Muting makes the next update stop the music, which is how the failing stop is reached.
    source->values.musicmute = 1;
    musicplayer.update();
    EXPECT_TRUE(logged("stopsegment失敗"));
    EXPECT_TRUE(capture.reports.empty()); // log lines only, no boxes
}

// A list that ends before the music asked for (its count says more records than it holds): the
// music does not load, which goes to the log only.
TEST_F(Music, AListShorterThanItsCountLoadsNothing)
{
    REPORTCAPTURE capture;
    source->music = {"bgm/title.mid", "bgm/field.mid"};
    // Number 2 lies below the count of 5, so it passes the range check and gives no box, yet the
    // list holds only 0 and 1.
    source->musiccount = 5;
    ask(2, 0);
    EXPECT_TRUE(logged("音楽ロード失敗"));
    EXPECT_FALSE(musicsegment);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(Music, MuteAndAutomute)
{
    ask(1, 1);
    playing()->position = 777;
    backend->take();

    source->values.musicmute = 1;
    musicplayer.update();
    EXPECT_EQ(backend->take(), std::vector<std::string>{"stop bgm/field.mid"});
    EXPECT_FALSE(musicplayer.segmentstate);
    // The mute is remembered, so a second update under it does not stop the music again.
    musicplayer.update();
    EXPECT_TRUE(backend->take().empty());

    // A switch while muted loads but does not play.
    ask(2, 1);
    EXPECT_EQ(only(backend->take(), "play").size(), 0u);
    source->values.musicmute = 0;
    musicplayer.update();
    EXPECT_EQ(backend->take(), std::vector<std::string>{"play bgm/battle.mid @0 path 0 primary x-1"});

    // Automute: silent while the window is inactive, back from the beginning after.
    source->values.automute = 1;
    // A position other than 0 makes the play at @0 below prove a restart and not a continuation.
    playing()->position = 555;
    source->values.windowactive = 0;
    musicplayer.update();
    EXPECT_EQ(backend->take(), std::vector<std::string>{"stop bgm/battle.mid"});
    source->values.windowactive = 1;
    musicplayer.update();
    EXPECT_EQ(backend->take(), std::vector<std::string>{"play bgm/battle.mid @0 path 0 primary x-1"});

    // Without automute an inactive window changes nothing.
    source->values.automute = 0;
    source->values.windowactive = 0;
    musicplayer.update();
    EXPECT_TRUE(backend->take().empty());
}

TEST_F(Music, VolumeFloorAndReverb)
{
    struct {
        int32_t musicvol, offset;
        // The rows depend on their order, because a call is made only when the sum of volume and
        // offset differs from the one applied last. -5000 - 5000 = -10000 is raised to the floor
        // of -9600, and -9601 lands there again, so no call follows. INT32_MIN - 2000 does not fit
        // 32 bits and must still end at the floor, not wrap to a loud value.
        const char *expect; // the volume call, or null for none
    } cases[] = {
        {0, 0, nullptr},           // already applied
        {-1000, 0, "volume 0 -1000"},
        {-1000, -500, "volume 0 -1500"},
        {-1000, -500, nullptr},    // unchanged: no call
        {-5000, -5000, "volume 0 -9600"},
        {-9600, -1, nullptr},      // still the floor
        {INT32_MIN, -2000, nullptr},
        {0, 0, "volume 0 0"},
    };
    for (auto &c : cases) {
        source->values.musicvol = c.musicvol;
        ask(-1, 0, c.offset);
        auto v = only(backend->take(), "volume");
        if (c.expect)
            EXPECT_EQ(v, std::vector<std::string>{c.expect});
        else
            EXPECT_TRUE(v.empty()) << c.musicvol << " " << c.offset;
    }
    // Levels 3 and -1 both mean 3000, yet the second still makes a call: a change is judged by the
    // level, not by the time. The two updates per level must give one call between them.
    for (auto [level, expect] : {std::pair{1, "reverb 0 500"}, {2, "reverb 0 1000"}, {3, "reverb 0 3000"},
                                 {-1, "reverb 0 3000"}, {0, "reverb 0 0"}}) {
        source->values.musicrev = int8_t(level);
        musicplayer.update();
        musicplayer.update();
        EXPECT_EQ(backend->take(), std::vector<std::string>{expect});
    }
}

// A call that fails is shown with its text under "エラー" when it has one; the answer is 1 for a
// call that went through and 0 for one that failed. A reverb the audio path refuses is one.
TEST_F(Music, AFailedCallIsShownWithItsText)
{
    REPORTCAPTURE capture;
    EXPECT_EQ(checkresult(true, "InitAudio失敗"), 1);
    EXPECT_EQ(checkresult(false, nullptr), 0);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(checkresult(false, "InitAudio失敗"), 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "InitAudio失敗");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    capture.reports.clear();
    backend->failreverb = true;
    EXPECT_EQ(setreverb(omra::AUDIOPATH_MUSIC, 2), 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "SetFX失敗");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    backend->failreverb = false;
    EXPECT_EQ(setreverb(omra::AUDIOPATH_MUSIC, 2), 1);
    EXPECT_EQ(capture.reports.size(), 1u);
}

TEST_F(Music, WithoutAnAudioSystemNothingHappens)
{
    setaudiobackend(nullptr);
    REPORTCAPTURE capture;
    // Volume and reverb differ from the applied 0, so the updates have something to apply and must
    // cope with having no backend.
    source->values.musicvol = -500;
    source->values.musicrev = 2;
    ask(1, 1);
    ask(2, 0);
    EXPECT_EQ(musicplayer.current, 2);
    EXPECT_FALSE(musicsegment);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_TRUE(loglines().empty());
    // The number is checked against the list even without a backend, so the box still appears.
    ask(9, 0);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"不正な音楽番号が指定されました"});
    stopaudio();
    EXPECT_EQ(musicplayer.current, -1);
    EXPECT_EQ(musicplayer.requested, -1);
}

TEST_F(Music, MidiNames)
{
    // The rows fit a test of a single character, the third from the end, for m in either case,
    // counted in characters and not bytes. The last row is true without any "id" because its m is
    // followed by two two-byte characters; "a.rmi" has an r in that place.
    struct {
        const char *name;
        bool midi;
    } cases[] = {
        {"bgm/field.mid", true}, {"FIELD.MID", true}, {"song.Mid", true}, {"mid", true},
        {"se/bell.wav", false},  {"a.rmi", false},     {"", false},        {"m", false},
        {"md", false},           {"mx", false},
        // "ノ" is 0x83 0x6D: its second byte is an "m", but the character is not.
        {"x\x83\x6D" "ab", false}, {"\x83\x6D" "id", false}, {"m\x83\x6D\x83\x6D", true},
    };
    for (auto &c : cases)
        EXPECT_EQ(ismidiname(c.name), c.midi) << c.name;
    EXPECT_FALSE(ismidiname(nullptr));
    EXPECT_EQ(reverbtime(0), 0);
    EXPECT_EQ(reverbtime(1), 500);
    EXPECT_EQ(reverbtime(2), 1000);
    EXPECT_EQ(reverbtime(3), 3000);
    // Levels outside 0 to 3 take the longest time, so -1 and 255, the same byte read signed or
    // unsigned, agree.
    EXPECT_EQ(reverbtime(7), 3000);
    EXPECT_EQ(reverbtime(-1), 3000);
    EXPECT_EQ(reverbtime(255), 3000);
}

TEST_F(Music, ShortNamesLoadWithoutTheMark)
{
    // Two-byte names load as files like any other, without reading before the name.
    source->music = {"ab", "m", "x.mid"};
    ask(0, 0);
    ASSERT_TRUE(playing());
    EXPECT_FALSE(playing()->midi);
    ask(1, 0);
    ASSERT_TRUE(playing());
    EXPECT_FALSE(playing()->midi);
    ask(2, 0);
    EXPECT_TRUE(playing()->midi);
}

TEST_F(Music, StopAudioReleasesEverything)
{
    ask(1, 1);
    // One slot for each name in the fake sound list; sound 0 is then queued and loaded by the
    // update, so there is a sound to release as well.
    soundtable.segments.resize(5);
    soundqueue.addunique(0);
    updatesounds();
    backend->take();
    stopaudio();
    auto log = backend->take();
    EXPECT_NE(std::find(log.begin(), log.end(), "release bgm/field.mid"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "release se/cursor.wav"), log.end());
    EXPECT_FALSE(musicsegment);
    EXPECT_EQ(soundtable.count(), 0);
    EXPECT_EQ(musicplayer.current, -1);
    EXPECT_EQ(musicplayer.requested, -1);
    // The override rests at -2, distinct from the -1 that asks for silence.
    EXPECT_EQ(musicoverride.music, -2);
    EXPECT_EQ(musicoverride.mode, 2);
}

TEST_F(Music, TheGameSourceReadsSettingsAndWindowState)
{
    // With no source set, audiosource() answers from the game's own settings and window state.
    // Those are globals, so they are saved here and put back at the end; the checks in between are
    // EXPECTs, which do not leave the test early.
    setaudiosource(nullptr);
    SCONFIG saved = settings;
    uint8_t savedactive = windowactive;
    settings.musicvol = -700;
    settings.musicrev = 2;
    settings.automute = 1;
    windowactive = 1;
    ask(-1, 0);
    EXPECT_EQ(backend->take(), (std::vector<std::string>{"volume 0 -700", "reverb 0 1000"}));
    settings.soundvol = -300;
    updatesounds();
    EXPECT_EQ(backend->take(), std::vector<std::string>{"volume 1 -300"});
    EXPECT_EQ(audiosource().soundloadcount(), gamedb.base.soundloadmode);
    EXPECT_EQ(audiosource().soundpreload(), gamedb.base.soundloadvalue);
    windowactive = 0;
    musicplayer.update();
    EXPECT_EQ(musicplayer.muted, 1);
    // A scripted run counts its window as active, whatever the window system says.
    alwaysactive = true;
    musicplayer.update();
    EXPECT_EQ(musicplayer.muted, 0);
    alwaysactive = false;
    settings = saved;
    windowactive = savedactive;
}

// A player that has done nothing yet.
TEST(MUSICPLAYERSTART, EveryFieldHasItsInitialValue)
{
    const SMUSICPLAYER p;
    struct CASE {
        const char *field;
        // Wide enough for each listed field, so one table serves them all and small integers print
        // as numbers, not characters.
        int64_t value, expected;
    };
    const CASE cases[] = {
        {"current", p.current, -1},           {"currentresume", p.currentresume, 0},
        {"requested", p.requested, -1},       {"requestedresume", p.requestedresume, 0},
        {"remembered", p.remembered, -1},     {"appliedvolume", p.appliedvolume, 0},
        {"requestedoffset", p.requestedoffset, 0}, {"appliedreverb", p.appliedreverb, 0},
        {"muted", p.muted, 0},                {"savedposition", p.savedposition, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value, c.expected) << c.field;
    EXPECT_FALSE(p.segmentstate);
}
