#include "platform/midisong.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace omra {

namespace {

constexpr uint32_t DEFAULTTEMPO = 500000; // microseconds a quarter note until the file says otherwise
constexpr uint32_t MAXTICK = 0x7FFFFFFF;   // positions are reported as signed 32-bit ticks

uint32_t be32(const uint8_t *p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// Reads the bytes of one track chunk; every read is checked against its end.
class CTRACKREADER {
public:
    CTRACKREADER(const uint8_t *p, size_t n) : p(p), end(p + n) {}
    bool done() const { return p >= end; }
    bool byte(uint8_t &b)
    {
        if (p >= end)
            return false;
        b = *p++;
        return true;
    }
    // A variable-length number: at most four bytes, as the format allows.
    bool number(uint32_t &v)
    {
        v = 0;
        for (int i = 0; i < 4; i++) {
            uint8_t b;
            if (!byte(b))
                return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool skip(uint32_t n)
    {
        if (size_t(end - p) < n)
            return false;
        p += n;
        return true;
    }
    const uint8_t *at() const { return p; }

private:
    const uint8_t *p;
    const uint8_t *end;
};

struct STEMPO {
    uint32_t tick;
    uint32_t usperquarter;
};

// Reads one track into messages and tempo changes; returns the tick where it ends. A track
// that stops making sense ends there.
uint32_t readtrack(const uint8_t *data, size_t size, std::vector<SMIDIMESSAGE> &messages, std::vector<STEMPO> &tempos)
{
    CTRACKREADER r(data, size);
    uint32_t tick = 0;
    uint8_t running = 0;
    while (!r.done()) {
        uint32_t delta;
        if (!r.number(delta) || delta > MAXTICK - tick)
            break;
        tick += delta;
        uint8_t status;
        if (!r.byte(status))
            break;
        if (status == 0xFF) {
            running = 0;
            uint8_t type;
            uint32_t len;
            if (!r.byte(type) || !r.number(len))
                break;
            const uint8_t *body = r.at();
            if (!r.skip(len))
                break;
            if (type == 0x2F)
                return tick;
            if (type == 0x51 && len >= 3)
                tempos.push_back({tick, (uint32_t(body[0]) << 16) | (uint32_t(body[1]) << 8) | body[2]});
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            running = 0;
            uint32_t len;
            if (!r.number(len) || !r.skip(len))
                break;
            continue;
        }
        if (status >= 0xF0)
            break; // no other system message belongs in a file
        SMIDIMESSAGE m;
        m.tick = tick;
        if (status & 0x80) {
            running = status;
            if (!r.byte(m.data1))
                break;
        } else {
            if (!running)
                break;
            m.data1 = status;
            status = running;
        }
        m.status = status;
        uint8_t kind = status & 0xF0;
        if (kind != 0xC0 && kind != 0xD0 && !r.byte(m.data2))
            break;
        m.data1 &= 0x7F;
        m.data2 &= 0x7F;
        messages.push_back(m);
    }
    return tick;
}

} // namespace

uint64_t SMIDISONG::sampleat(uint32_t tick) const
{
    auto s = std::upper_bound(speeds.begin(), speeds.end(), tick,
                              [](uint32_t t, const SSPEED &sp) { return t < sp.tick; });
    if (s == speeds.begin())
        return 0;
    --s;
    return s->sample + uint64_t(std::llround(double(tick - s->tick) * s->samplespertick));
}

uint32_t SMIDISONG::tickat(uint64_t sample) const
{
    auto s = std::upper_bound(speeds.begin(), speeds.end(), sample,
                              [](uint64_t x, const SSPEED &sp) { return x < sp.sample; });
    if (s == speeds.begin())
        return 0;
    --s;
    double t = double(s->tick) + double(sample - s->sample) / s->samplespertick;
    return t >= double(MAXTICK) ? MAXTICK : uint32_t(t);
}

bool readmidisong(const uint8_t *data, size_t size, int rate, SMIDISONG &out)
{
    out = SMIDISONG();
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0 || rate <= 0)
        return false;
    uint32_t hlen = be32(data + 4);
    if (hlen < 6 || hlen > size - 8)
        return false;
    uint16_t division = uint16_t((data[12] << 8) | data[13]);
    double smpteticksasecond = 0;
    if (division & 0x8000) {
        int fps = -int(int8_t(division >> 8));
        int perframe = division & 0xFF;
        if (fps <= 0 || perframe == 0)
            return false;
        smpteticksasecond = (fps == 29 ? 29.97 : double(fps)) * perframe;
    } else if (division == 0) {
        return false;
    }

    // Chunks as far as the file goes: the declared track count is not trusted, and a last chunk
    // cut short is read as far as it is there.
    std::vector<SMIDIMESSAGE> pending; // in file order, which a stable sort keeps within a tick
    std::vector<STEMPO> tempos;
    bool track = false;
    size_t at = 8 + size_t(hlen);
    while (size - at >= 8) {
        size_t len = std::min<size_t>(be32(data + at + 4), size - at - 8);
        if (std::memcmp(data + at, "MTrk", 4) == 0) {
            track = true;
            out.lengthticks = std::max(out.lengthticks, readtrack(data + at + 8, len, pending, tempos));
        }
        at += 8 + len;
    }
    if (!track)
        return false;

    std::stable_sort(pending.begin(), pending.end(),
                     [](const SMIDIMESSAGE &a, const SMIDIMESSAGE &b) { return a.tick < b.tick; });
    std::stable_sort(tempos.begin(), tempos.end(), [](const STEMPO &a, const STEMPO &b) { return a.tick < b.tick; });

    double persecond = double(rate);
    if (smpteticksasecond > 0) {
        out.speeds.push_back({0, 0, persecond / smpteticksasecond}); // time code: tempo changes do not apply
    } else {
        auto perquarter = [&](uint32_t us) { return persecond * us / 1e6 / division; };
        out.speeds.push_back({0, 0, perquarter(DEFAULTTEMPO)});
        for (const STEMPO &t : tempos) {
            if (t.usperquarter == 0)
                continue; // no speed at all: the one before goes on
            SMIDISONG::SSPEED &last = out.speeds.back();
            uint64_t sample = last.sample + uint64_t(std::llround(double(t.tick - last.tick) * last.samplespertick));
            if (t.tick == last.tick)
                last.samplespertick = perquarter(t.usperquarter);
            else
                out.speeds.push_back({t.tick, sample, perquarter(t.usperquarter)});
        }
    }
    for (SMIDIMESSAGE &m : pending)
        m.sample = out.sampleat(m.tick);
    out.messages = std::move(pending);
    out.lengthsamples = out.sampleat(out.lengthticks);
    return true;
}

} // namespace omra
