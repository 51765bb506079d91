/*
 * Loads, starts and unloads sound effects. Other code only queues ids; each update applies changed
 * settings, starts the queued sounds, loading a missing segment first, and then trims what is kept
 * in memory. The played list carries the start order from one update to the next and decides which
 * segments go first.
 */
#include "runtime/host/sound.h"

#include "core/base/report.h"
#include "runtime/host/music.h"
#include "runtime/host/musicsource.h"

#include <algorithm>
#include <string>
#include <vector>

SSOUNDTABLE soundtable;
SINDEXCOMBI soundqueue;

void releasesounds()
{
    // Segments are stopped while they still exist; clearing the table then destroys them.
    omra::CAUDIOBACKEND *backend = audiobackend();
    for (auto &seg : soundtable.segments)
        if (seg && backend)
            backend->stopsegment(*seg);
    soundtable.segments.clear();
    soundtable.played.clear();
}

void loadsoundtable()
{
    releasesounds();
    CAUDIOSOURCE &source = audiosource();
    std::vector<SSTR> files;
    // A negative count means no limit, here and in the keep pass. A count of 5 asks readlist for
    // index 4 and loads sounds 0 to 4.
    int16_t preload = source.soundloadcount();
    bool ahead = source.soundpreload() != 0;
    // The count comes from the file as 16 unsigned bits: read it so, never as a negative size.
    int32_t count = source.readlist(SECTION_SOUND, ahead ? (preload >= 0 ? preload - 1 : 0xFFFF) : -1, files);
    soundtable.segments.resize(size_t(std::clamp<int32_t>(count, 0, 0xFFFF)));
    if (!ahead)
        return;
    for (int32_t i = 0; i < soundtable.count() && size_t(i) < files.size(); i++) {
        if (preload >= 0 && i >= preload)
            break;
        loadsegmentfile(files[size_t(i)].c_str(), 0, soundtable.segments[size_t(i)]);
    }
}

void updatesounds()
{
    omra::CAUDIOBACKEND *backend = audiobackend();
    CAUDIOSOURCE &source = audiosource();
    SAUDIOPREFS prefs = source.prefs();
    if (backend) {
        // The last applied values are remembered so that the backend is called only on a change.
        if (prefs.soundvol != soundtable.appliedvolume) {
            backend->setvolume(omra::AUDIOPATH_SOUND, prefs.soundvol);
            soundtable.appliedvolume = prefs.soundvol;
        }
        if (uint8_t(prefs.soundrev) != soundtable.appliedreverb) {
            soundtable.appliedreverb = uint8_t(prefs.soundrev);
            setreverb(omra::AUDIOPATH_SOUND, soundtable.appliedreverb);
        }
        for (int i = 0; i < soundqueue.count(); i++) {
            int16_t id = soundqueue[i];
            if (id < 0 || id >= soundtable.count())
                continue;
            std::unique_ptr<omra::CAUDIOSEGMENT> &seg = soundtable.segments[size_t(id)];
            if (seg) {
                backend->stopsegment(*seg); // a repeated sound starts again
            } else {
                std::vector<SSTR> files;
                source.readlist(SECTION_SOUND, id, files);
                if (size_t(id) >= files.size() || !loadsegmentfile(files[size_t(id)].c_str(), 0, seg))
                    report("サウンドロード失敗", "エラー");
            }
            // While muted, a queued sound is still loaded and a running one stopped, but it is
            // neither started nor listed as played.
            if (!prefs.soundmute && seg) {
                seg->setrepeats(0);
                backend->playsegment(*seg, omra::AUDIOPATH_SOUND, false, nullptr);
                // Removing first keeps one entry per id and moves it to the end: 3, 7, 9 becomes
                // 7, 9, 3 when 3 starts again.
                soundtable.played.remove(id);
                soundtable.played.add(id);
            }
        }
    }
    // Emptied even without a backend, so old requests do not pile up.
    soundqueue.clear();

    // Unload finished sounds beyond the keep count, oldest first; playing ones stay.
    int16_t keep = source.soundloadcount();
    if (keep < 0 || soundtable.played.count() <= keep)
        return;
    // The ids are copied first because remove shifts the list. With five played and a keep count
    // of 3, the first two are candidates; one still playing is passed over, not replaced by a
    // newer one, and is tried again in a later update.
    std::vector<int16_t> oldest;
    for (int i = 0; i < soundtable.played.count() - keep; i++)
        oldest.push_back(soundtable.played[i]);
    for (int16_t id : oldest) {
        if (!soundtable.loaded(id))
            continue;
        std::unique_ptr<omra::CAUDIOSEGMENT> &seg = soundtable.segments[size_t(id)];
        if (backend && backend->isplaying(*seg))
            continue;
        seg.reset();
        soundtable.played.remove(id);
    }
}
