#pragma once
// Music and sound files in memory: recognised by their content (standard MIDI file, MIDI in a
// RIFF "RMID" wrapper, or RIFF WAVE), WAV decoded to the mixer's format.
#include "platform/midisong.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace omra {

// The mixer's format: interleaved stereo float at this rate.
constexpr int AUDIORATE = 44100;

enum class AUDIOKIND { none, midi, wave };

struct SAUDIOCLIP {
    AUDIOKIND kind = AUDIOKIND::none;
    std::vector<uint8_t> midi; // the standard MIDI file (unwrapped from RMID)
    SMIDISONG song;            // what it plays
    std::vector<float> pcm;    // decoded WAV, interleaved stereo at AUDIORATE
    size_t frames() const { return pcm.size() / 2; }
};

// The kind of a file by its first bytes.
AUDIOKIND audiokind(const uint8_t *data, size_t size);

// Decodes file bytes; false when they are neither a sound MIDI file nor a decodable WAV.
bool decodeaudioclip(const uint8_t *data, size_t size, SAUDIOCLIP &out);

// The largest clip file: the WAV decoder reads at most this much. A larger file is refused
// before it is read.
constexpr uint64_t MAXCLIPBYTES = INT32_MAX;

// Reads and decodes a file given as an OS path (a regular file of at most MAXCLIPBYTES).
bool loadaudioclip(const std::string &path, SAUDIOCLIP &out);

} // namespace omra
