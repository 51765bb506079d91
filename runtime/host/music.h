#pragma once
// Music and sound effects. One background music plays at a time on the music path, any number
// of short sounds on the sound path. Game code never touches the audio system: it asks
// musicplayer for a music (request) and adds sound ids to soundqueue; the host runs the music
// update and then the sound update once per main-loop pass.
#include "core/data/basesettings.h"
#include "platform/audiobackend.h"

#include <cstdint>
#include <memory>

// Reverb levels: 0 off, 1 short, 2 middle, anything else long. The time in milliseconds.
int32_t reverbtime(int level);

class SMUSICPLAYER {
public:
    int16_t current = -1;       // music loaded now (negative: none)
    int16_t currentresume = 0;  // resume flag of the current music
    int16_t requested = -1;     // music asked for by the last request
    int16_t requestedresume = 0;
    int16_t remembered = -1;    // music whose position was saved when it was left
    int32_t appliedvolume = 0;  // volume last set on the music path
    int32_t requestedoffset = 0;
    uint8_t appliedreverb = 0;
    uint8_t muted = 0;
    int32_t savedposition = 0;  // where the remembered music was left
    std::unique_ptr<omra::CAUDIOSTATE> segmentstate;

    // Asks for a music; nothing happens until the next update. The resume flag keeps only its
    // low 8 bits, sign-extended. A music number below 0 silences the music.
    void request(const SMUSICSET &music, int resume);
    // Once per main-loop pass: mute, switch, volume, reverb.
    void update();
    void load();
    void play(int32_t position);
    void stop();
};

extern SMUSICPLAYER musicplayer;
// The loaded segment of the current music.
extern std::unique_ptr<omra::CAUDIOSEGMENT> musicsegment;
// The music set by the event command "music" with slot 5: -2 none, volume offset 2 keep.
extern SMUSICSET musicoverride;

// The audio system in use; null when there is none (every operation then does nothing).
omra::CAUDIOBACKEND *audiobackend();
// Replaces the audio system (tests put in a fake); the old one is released after the segments.
void setaudiobackend(std::unique_ptr<omra::CAUDIOBACKEND> backend);

// Makes the audio device, unopened, and starts loading the music's sound font, so that the
// load runs while the window and its drawing device are made. Only the opening touches the
// audio output, in its place in the start-up.
void prepareaudio();
// Opens the audio output with both paths (on the prepared device, when there is one). 1 on success; on failure the step's text is shown
// and 0 returned, and the game goes on without sound.
int openaudio();
// At shutdown, before the tasks go: stops everything and releases every segment; the current
// and requested music become -1.
void stopaudio();
// Releases the audio system (and a prepared device never opened).
void closeaudio();

// 1 when ok; otherwise the text (when given) is shown under "エラー" and the result is 0.
int checkresult(bool ok, const char *text);
// Whether a file name is that of a standard MIDI file: its third character from the end is
// "m" or "M". Names shorter than three characters are not.
bool ismidiname(const char *name);
// Loads a file named in the game data (Shift-JIS, Windows separators) with a repeat count.
// 1 when loaded.
int loadsegmentfile(const char *name, int32_t repeats, std::unique_ptr<omra::CAUDIOSEGMENT> &out);
// Sets a path's reverb by level; 1 on success.
int setreverb(int path, int level);
