/*
 * Turns the latest music request into sound on the music path. A request is only stored; the next
 * update compares it with the current music, stops and drops the old segment, loads the new one
 * from the source's list and plays it, then brings volume and reverb into line. Player, segment
 * and backend are shared globals, and play state and segment must be released before the backend
 * that made them. With no backend, loading, playing and setting do nothing, so the game goes on
 * silent.
 */
#include "runtime/host/music.h"

#include "core/base/report.h"
#include "core/base/sjis.h"
#include "platform/audiodevice.h"
#include "platform/codec/textcodec.h"
#include "runtime/host/musicsource.h"
#include "runtime/host/sound.h"

#include <algorithm>
#include <string>
#include <vector>

SMUSICPLAYER musicplayer;
std::unique_ptr<omra::CAUDIOSEGMENT> musicsegment;
SMUSICSET musicoverride = [] {
    SMUSICSET m;
    m.music = -2;
    m.mode = 2;
    return m;
}();

namespace {

std::unique_ptr<omra::CAUDIOBACKEND> backend;

// The quietest volume a music is set to.
constexpr int32_t MUSICFLOOR = -9600;

} // namespace

omra::CAUDIOBACKEND *audiobackend()
{
    return backend.get();
}

void setaudiobackend(std::unique_ptr<omra::CAUDIOBACKEND> next)
{
    // Segments belong to the system that loaded them.
    musicplayer.segmentstate.reset();
    musicsegment.reset();
    releasesounds();
    backend = std::move(next);
}

int checkresult(bool ok, const char *text)
{
    if (ok)
        return 1;
    if (text)
        report(text, "エラー");
    return 0;
}

int32_t reverbtime(int level)
{
    switch (level) {
    case 0:
        return 0;
    case 1:
        return 500;
    case 2:
        return 1000;
    default:
        return 3000;
    }
}

int setreverb(int path, int level)
{
    if (!backend)
        return 0;
    return checkresult(backend->setreverb(path, reverbtime(level)), "SetFX失敗");
}

bool ismidiname(const char *name)
{
    if (!name)
        return false;
    // Counted in characters, so a double-byte character at the end is one character; a name
    // of fewer than three has no third character from the end.
    std::vector<const char *> starts;
    for (const char *p = name; *p; p += sjischarlen(p))
        starts.push_back(p);
    if (starts.size() < 3)
        return false;
    // In "bgm.mid" the seven starts put starts[4] on the m of the extension; in "bgm.wav" it is
    // the w.
    const char *c = starts[starts.size() - 3];
    return sjischarlen(c) == 1 && (*c == 'm' || *c == 'M');
}

int loadsegmentfile(const char *name, int32_t repeats, std::unique_ptr<omra::CAUDIOSEGMENT> &out)
{
    // Emptied first, so a failed load leaves no segment rather than the old one.
    out.reset();
    if (!backend || !name || !*name)
        return 0;
    std::unique_ptr<omra::CAUDIOSEGMENT> seg = backend->loadsegment(omra::resolvepath(name));
    if (!seg)
        return 0;
    if (ismidiname(name))
        seg->setstandardmidi();
    seg->setrepeats(repeats);
    out = std::move(seg);
    return 1;
}

static std::unique_ptr<omra::CAUDIODEVICE> prepareddevice;

void prepareaudio()
{
    prepareddevice = std::make_unique<omra::CAUDIODEVICE>();
    prepareddevice->prepare();
}

int openaudio()
{
    // The move leaves prepareddevice empty: a device that fails to open is destroyed on return,
    // and a later call starts with a new one.
    std::unique_ptr<omra::CAUDIODEVICE> device = std::move(prepareddevice);
    if (!device)
        device = std::make_unique<omra::CAUDIODEVICE>();
    switch (device->open(true)) {
    case omra::CAUDIODEVICE::OPEN_NOAUDIO:
        return checkresult(false, "Performance作成失敗");
    case omra::CAUDIODEVICE::OPEN_NODEVICE:
        return checkresult(false, "InitAudio失敗");
    default:
        break;
    }
    setaudiobackend(std::move(device));
    return 1;
}

void stopaudio()
{
    if (backend && musicsegment)
        backend->stopsegment(*musicsegment);
    releasesounds();
    musicplayer.segmentstate.reset();
    musicsegment.reset();
    musicplayer.current = -1;
    musicplayer.requested = -1;
}

void closeaudio()
{
    prepareddevice.reset();
    setaudiobackend(nullptr);
}

void SMUSICPLAYER::request(const SMUSICSET &music, int resume)
{
    requested = music.music;
    requestedoffset = music.mode;
    requestedresume = int16_t(int8_t(uint8_t(resume)));
}

void SMUSICPLAYER::update()
{
    SAUDIOPREFS prefs = audiosource().prefs();

    uint8_t m = prefs.musicmute || (!prefs.windowactive && prefs.automute) ? 1 : 0;
    if (m != muted) {
        // Stopping keeps the segment loaded, so the end of the mute can play it again without a
        // load.
        if (!muted)
            stop();
        muted = m;
        if (!m)
            play(0); // back from silence: the same track from its beginning
    }

    if (current != requested) {
        // The position is kept when a resumable music gives way to one that is not: music 3 with
        // the flag, then 7 without, then 3 with it again goes on where it was left. Two resumable
        // musics in a row save nothing.
        if (currentresume && !requestedresume) {
            remembered = current;
            // Read before the stop below; with no play state, as while muted, 0 is saved.
            savedposition = current >= 0 && musicsegment && segmentstate ? segmentstate->seekposition() : 0;
        }
        if (musicsegment) {
            if (backend)
                backend->stopsegment(*musicsegment);
            musicsegment.reset();
        }
        // The old flag is kept past the overwrite below, as play resumes only when coming from a
        // music without it.
        int16_t r = currentresume;
        current = requested;
        currentresume = requestedresume;
        if (current >= 0) {
            load();
            if (!muted)
                play(currentresume && !r && remembered == current ? savedposition : 0);
        }
    } else if (!currentresume && requestedresume) {
        // Asking again for the music already current can raise the flag but neither drops it nor
        // restarts the track.
        currentresume = requestedresume;
    }

    // Added in 64 bits so the sum cannot overflow; -9000 with an offset of -1000 is held at -9600.
    int64_t v = std::max<int64_t>(int64_t(prefs.musicvol) + requestedoffset, MUSICFLOOR);
    int32_t volume = int32_t(std::min<int64_t>(v, INT32_MAX));
    if (backend && volume != appliedvolume) {
        backend->setvolume(omra::AUDIOPATH_MUSIC, volume);
        appliedvolume = volume;
    }
    if (backend && uint8_t(prefs.musicrev) != appliedreverb) {
        // Stored before the attempt, so a failure shows its message once and not on every pass.
        appliedreverb = uint8_t(prefs.musicrev);
        setreverb(omra::AUDIOPATH_MUSIC, appliedreverb);
    }
}

void SMUSICPLAYER::load()
{
    std::vector<SSTR> files;
    int32_t count = audiosource().readlist(SECTION_MUSIC, current, files);
    if (current >= count) {
        report("不正な音楽番号が指定されました", "エラー");
        return;
    }
    if (!backend)
        return;
    // The list may hold fewer names than its count; that is logged like a failed load, and play
    // then finds no segment.
    if (size_t(current) >= files.size() || !loadsegmentfile(files[size_t(current)].c_str(), omra::AUDIO_REPEAT_FOREVER, musicsegment))
        writelog("音楽ロード失敗");
}

void SMUSICPLAYER::play(int32_t position)
{
    if (!musicsegment || !backend)
        return;
    musicsegment->setstart(position);
    segmentstate.reset();
    if (!backend->playsegment(*musicsegment, omra::AUDIOPATH_MUSIC, true, &segmentstate))
        writelog("音楽：PlaySegment失敗");
    if (!segmentstate)
        writelog("音楽：SegmentState取得失敗");
}

void SMUSICPLAYER::stop()
{
    if (!musicsegment || !backend)
        return;
    if (!backend->stopsegment(*musicsegment))
        writelog("stopsegment失敗");
    segmentstate.reset();
}
