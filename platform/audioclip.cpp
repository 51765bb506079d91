/*
 * Turns the bytes of a music or sound file into a clip the mixer can play. A path is read whole
 * and passed on as bytes, whose signature picks the route. MIDI is unwrapped from its RIFF shell
 * if it has one and read into a song, while WAV has its chunk lengths bounded before SDL loads and
 * converts it. The result is emptied first and its kind set last, so a failed decode leaves the
 * kind at none.
 */
#include "platform/audioclip.h"

#include <SDL.h>

#include "platform/codec/textcodec.h"

#include <cstdio>
#include <cstring>

namespace omra {

namespace {

uint32_t le32(const uint8_t *p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

bool isriff(const uint8_t *data, size_t size, const char *form)
{
    // The twelve bytes asked for here are what lets the chunk walks below start at offset 12
    // without a check of their own.
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, form, 4) == 0;
}

// The "data" chunk of a RIFF file, bounded by the bytes at hand.
bool riffdata(const uint8_t *data, size_t size, const uint8_t *&chunk, size_t &chunksize)
{
    size_t at = 12;
    // The subtraction is unsigned, so at must not pass size; the check at the end of the loop
    // keeps that true.
    while (size - at >= 8) {
        uint32_t len = le32(data + at + 4);
        if (len > size - at - 8)
            return false;
        if (std::memcmp(data + at, "data", 4) == 0) {
            chunk = data + at + 8;
            chunksize = len;
            return true;
        }
        // RIFF chunks are padded to an even length: a chunk of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size_t(len) + (len & 1);
        if (at > size)
            return false;
    }
    return false;
}

void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        p[i] = uint8_t(v >> (8 * i));
}

// The WAVE file as its decoder may see it. The decoder allocates what a chunk declares before
// it reads the chunk, so a chunk that claims more than the file holds (only the last can) is cut
// to the bytes present, and the file's own length with it: `copy` then holds the file and is
// what is returned; otherwise the file itself.
const uint8_t *boundchunks(const uint8_t *data, size_t size, std::vector<uint8_t> &copy)
{
    size_t at = 12;
    // The pad byte of an odd last chunk may be absent, which puts at one past size; testing that
    // first keeps the subtraction from wrapping.
    while (at <= size && size - at >= 8) {
        uint32_t len = le32(data + at + 4);
        size_t left = size - at - 8;
        if (len > left) {
            copy.assign(data, data + size);
            put32(copy.data() + at + 4, uint32_t(left));
            // The RIFF length leaves out the tag and the length field itself, hence 8 less than
            // the file.
            put32(copy.data() + 4, uint32_t(size - 8));
            return copy.data();
        }
        at += 8 + size_t(len) + (len & 1);
    }
    return data;
}

bool decodewave(const uint8_t *file, size_t size, SAUDIOCLIP &out)
{
    if (size > MAXCLIPBYTES)
        return false;
    std::vector<uint8_t> copy;
    const uint8_t *data = boundchunks(file, size, copy);
    SDL_AudioSpec spec;
    Uint8 *buf = nullptr;
    Uint32 len = 0;
    // The 1 has SDL close the stream, on failure too. The stream only points at the bytes, so copy
    // has to live until this returns.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, int(size)), 1, &spec, &buf, &len))
        return false;
    bool ok = false;
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, AUDIORATE);
    // SDL converts in place and needs len * len_mult bytes; the division checks that the product
    // fits an int before it is formed.
    if (built >= 0 && len <= Uint32(INT32_MAX) / Uint32(cvt.len_mult > 0 ? cvt.len_mult : 1)) {
        std::vector<Uint8> work(size_t(len) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
        if (len)
            std::memcpy(work.data(), buf, len);
        cvt.buf = work.data();
        cvt.len = int(len);
        if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
            size_t outbytes = built == 0 ? size_t(len) : size_t(cvt.len_cvt);
            // Rounds down to whole stereo frames: 28 bytes are 7 floats, of which 6 are kept.
            size_t samples = outbytes / sizeof(float) / 2 * 2;
            out.pcm.resize(samples);
            if (samples)
                std::memcpy(out.pcm.data(), work.data(), samples * sizeof(float));
            out.kind = AUDIOKIND::wave;
            ok = true;
        }
    }
    SDL_FreeWAV(buf);
    return ok;
}

} // namespace

AUDIOKIND audiokind(const uint8_t *data, size_t size)
{
    if (size >= 4 && std::memcmp(data, "MThd", 4) == 0)
        return AUDIOKIND::midi;
    if (isriff(data, size, "RMID"))
        return AUDIOKIND::midi;
    if (isriff(data, size, "WAVE"))
        return AUDIOKIND::wave;
    return AUDIOKIND::none;
}

bool decodeaudioclip(const uint8_t *data, size_t size, SAUDIOCLIP &out)
{
    out = SAUDIOCLIP();
    switch (audiokind(data, size)) {
    case AUDIOKIND::midi: {
        const uint8_t *smf = data;
        size_t smfsize = size;
        // A bare MIDI file goes on as it is; for a RIFF one, smf and smfsize are narrowed to the
        // data chunk.
        if (std::memcmp(data, "RIFF", 4) == 0 && !riffdata(data, size, smf, smfsize))
            return false;
        if (!readmidisong(smf, smfsize, AUDIORATE, out.song))
            return false;
        out.midi.assign(smf, smf + smfsize);
        out.kind = AUDIOKIND::midi;
        return true;
    }
    case AUDIOKIND::wave:
        return decodewave(data, size, out);
    default:
        return false;
    }
}

bool loadaudioclip(const std::string &path, SAUDIOCLIP &out)
{
    out = SAUDIOCLIP();
    std::vector<uint8_t> bytes;
    if (!readregular(path, MAXCLIPBYTES, bytes))
        return false;
    return decodeaudioclip(bytes.data(), bytes.size(), out);
}

} // namespace omra
