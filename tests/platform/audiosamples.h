/*
 * Builds small MIDI and WAV files byte by byte in memory, can write them to disk, and measures the
 * level of float samples. The put helpers append to the end of a vector, so a file's layout is the
 * order of the calls. WAV fields go through the little-endian helpers, MIDI chunk lengths through
 * the big-endian one.
 */
#pragma once
// Small music and sound files made on the spot for the audio tests.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace omratest {

inline void put16le(std::vector<uint8_t> &b, uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
inline void put32le(std::vector<uint8_t> &b, uint32_t v) { put16le(b, v & 0xFFFF); put16le(b, v >> 16); }
inline void put32be(std::vector<uint8_t> &b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(v >> s));
}

// One bar of 4/4, by default at 120 beats a minute (2 s): four quarter-note chords on a piano,
// 480 ticks a beat.
inline std::vector<uint8_t> onebarmidi(uint32_t usperbeat = 500000)
{
    // The tempo event holds the low 24 bits of usperbeat, high byte first: 500000 is 07 A1 20.
    std::vector<uint8_t> trk = {0x00, 0xFF, 0x51, 0x03, uint8_t(usperbeat >> 16), uint8_t(usperbeat >> 8), uint8_t(usperbeat),
                                0x00, 0xC0, 0x00}; // piano
    for (int beat = 0; beat < 4; beat++) {
        trk.insert(trk.end(), {0x00, 0x90, 60, 100, 0x00, 0x90, 64, 100, 0x00, 0x90, 67, 100});
        // 0x83 0x60 is a variable-length wait, 3 * 128 + 96 = 480; the other two releases wait 0,
        // so the chord ends together.
        trk.insert(trk.end(), {0x83, 0x60, 0x80, 60, 0, 0x00, 0x80, 64, 0, 0x00, 0x80, 67, 0}); // 480 ticks later
    }
    trk.insert(trk.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd'};
    put32be(f, 6);
    // Format 0, one track, 0x01E0 = 480 ticks a beat, which must agree with the waits above.
    f.insert(f.end(), {0, 0, 0, 1, 0x01, 0xE0});
    f.insert(f.end(), {'M', 'T', 'r', 'k'});
    put32be(f, uint32_t(trk.size()));
    f.insert(f.end(), trk.begin(), trk.end());
    return f;
}

// A 16-bit mono WAV: a sine of the given frequency and amplitude (0..1), then silence.
inline std::vector<uint8_t> sinewav(double hz, double seconds, double amplitude = 0.5, int rate = 22050,
                                    double silence = 0)
{
    int n = int(seconds * rate), quiet = int(silence * rate);
    std::vector<uint8_t> f = {'R', 'I', 'F', 'F'};
    // The RIFF length leaves out its own first 8 bytes: 220 samples give 36 + 440 = 476 in a file
    // of 484.
    put32le(f, uint32_t(36 + 2 * (n + quiet)));
    f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32le(f, 16);
    put16le(f, 1);
    put16le(f, 1);
    put32le(f, uint32_t(rate));
    put32le(f, uint32_t(rate * 2));
    put16le(f, 2);
    put16le(f, 16);
    f.insert(f.end(), {'d', 'a', 't', 'a'});
    put32le(f, uint32_t(2 * (n + quiet)));
    for (int i = 0; i < n; i++)
        put16le(f, uint32_t(uint16_t(int16_t(std::lround(32767 * amplitude * std::sin(2 * M_PI * hz * i / rate))))));
    for (int i = 0; i < quiet; i++)
        put16le(f, 0);
    return f;
}

inline void writefile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    // The temporary stream closes at the end of this statement, so the file can be read on return;
    // a failed write is not reported.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

inline double rms(const std::vector<float> &s, size_t from = 0, size_t to = SIZE_MAX)
{
    // The bounds count single floats, not stereo frames, and an empty range gives 0 rather than a
    // division by zero.
    to = std::min(to, s.size());
    if (to <= from)
        return 0;
    double sum = 0;
    for (size_t i = from; i < to; i++)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

} // namespace omratest
