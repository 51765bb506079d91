/*
 * Lets tests drive the music and sound code without a sound device and then check what was asked
 * of it. FAKEBACKEND hands out segments, logs loads, plays, stops, volumes and reverbs, and can be
 * told to fail; a segment adds its own release line when destroyed. That line goes through the
 * owner pointer, so the backend must outlive its segments. FAKESOURCE answers from plain fields
 * that a test fills in.
 */
#pragma once
// A fake audio system and a fake source of settings and lists for the music and sound tests.
#include "platform/audiobackend.h"
#include "runtime/host/music.h"
#include "runtime/host/musicsource.h"
#include "runtime/host/sound.h"

#include <map>
#include <string>
#include <vector>

namespace omratest {

struct FAKEBACKEND;

struct FAKESEGMENT : omra::CAUDIOSEGMENT {
    std::string path;
    int32_t repeats = 0, start = 0;
    bool midi = false, playing = false;
    int32_t position = 0; // what a state of it reports
    FAKEBACKEND *owner = nullptr;
    ~FAKESEGMENT() override;
    void setrepeats(int32_t r) override { repeats = r; }
    void setstart(int32_t p) override { start = p; }
    void setstandardmidi() override { midi = true; }
};

// Reads the position from the segment at each call, so a test can move playback by setting that
// field. The pointer is not owned: the segment must still exist when asked.
struct FAKESTATE : omra::CAUDIOSTATE {
    FAKESEGMENT *seg;
    explicit FAKESTATE(FAKESEGMENT *s) : seg(s) {}
    int32_t seekposition() override { return seg->position; }
};

// Records every call as a line of text: "load PATH", "play PATH @START path P primary",
// "stop PATH", "volume PATH V", "reverb PATH MS".
struct FAKEBACKEND : omra::CAUDIOBACKEND {
    std::vector<std::string> log;
    // Not owned: whoever called loadsegment holds the segment. Loading a path again points its
    // entry at the newer segment.
    std::map<std::string, FAKESEGMENT *> segments; // live ones by path
    // With nostate a play succeeds but leaves the caller's state untouched; with failstop the
    // segment does stop, though the call returns false.
    bool failplay = false, nostate = false, failstop = false, failreverb = false;

    std::unique_ptr<omra::CAUDIOSEGMENT> loadsegment(const std::string &path) override
    {
        log.push_back("load " + path);
        if (path.find("missing") != std::string::npos)
            return nullptr;
        auto s = std::make_unique<FAKESEGMENT>();
        s->path = path;
        s->owner = this;
        segments[path] = s.get();
        return s;
    }
    bool playsegment(omra::CAUDIOSEGMENT &segment, int path, bool primary, std::unique_ptr<omra::CAUDIOSTATE> *state) override
    {
        auto &s = static_cast<FAKESEGMENT &>(segment);
        // Logged before failplay is looked at, so refused plays show too. Segment "a" with start 0
        // and 1 repeat, played as primary on path 2, gives "play a @0 path 2 primary x1".
        log.push_back("play " + s.path + " @" + std::to_string(s.start) + " path " + std::to_string(path) +
                      (primary ? " primary" : " secondary") + " x" + std::to_string(s.repeats));
        if (failplay)
            return false;
        // A primary play silences every listed segment, this one included, so its own flag must be
        // set after the loop.
        if (primary)
            for (auto &[p, other] : segments)
                other->playing = false;
        s.playing = true;
        s.position = s.start;
        if (state && !nostate)
            *state = std::make_unique<FAKESTATE>(&s);
        return true;
    }
    bool stopsegment(omra::CAUDIOSEGMENT &segment) override
    {
        auto &s = static_cast<FAKESEGMENT &>(segment);
        log.push_back("stop " + s.path);
        s.playing = false;
        return !failstop;
    }
    bool isplaying(omra::CAUDIOSEGMENT &segment) override { return static_cast<FAKESEGMENT &>(segment).playing; }
    void setvolume(int path, int32_t volume) override { log.push_back("volume " + std::to_string(path) + " " + std::to_string(volume)); }
    bool setreverb(int path, int32_t ms) override
    {
        log.push_back("reverb " + std::to_string(path) + " " + std::to_string(ms));
        return !failreverb;
    }
    // The log since the last take.
    std::vector<std::string> take()
    {
        std::vector<std::string> l;
        l.swap(log);
        return l;
    }
};

inline FAKESEGMENT::~FAKESEGMENT()
{
    owner->log.push_back("release " + path);
    auto it = owner->segments.find(path);
    // After a second load of the same path the entry belongs to the newer segment, and releasing
    // the older one must leave it there.
    if (it != owner->segments.end() && it->second == this)
        owner->segments.erase(it);
}

struct FAKESOURCE : CAUDIOSOURCE {
    SAUDIOPREFS values;
    int16_t loadcount = -1;
    uint8_t preload = 0;
    std::vector<std::string> music, sound;
    int32_t musiccount = -1, soundcount = -1; // -1: the list's size
    int reads = 0;

    SAUDIOPREFS prefs() override { return values; }
    int16_t soundloadcount() override { return loadcount; }
    uint8_t soundpreload() override { return preload; }
    int32_t readlist(int section, int last, std::vector<SSTR> &files) override
    {
        reads++;
        const std::vector<std::string> &l = section == SECTION_MUSIC ? music : sound;
        files.clear();
        // last is inclusive: with three names and last 1, two files are filled in while the count
        // returned is still 3.
        for (int i = 0; i <= last && size_t(i) < l.size(); i++)
            files.push_back(SSTR(l[size_t(i)].c_str()));
        int32_t c = section == SECTION_MUSIC ? musiccount : soundcount;
        return c >= 0 ? c : int32_t(l.size());
    }
};

} // namespace omratest
