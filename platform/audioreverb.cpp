#include "platform/audioreverb.h"

#include <cmath>

namespace omra {

namespace {

// Mutually prime delay lengths (samples at 44.1 kHz); the right channel is a little longer
// so the tail comes out wide.
const int combtuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int allpasstuning[4] = {556, 441, 341, 225};
const int stereospread = 23;
const float inputgain = 0.015f;
const float wetgain = 1.0f;
const float damping = 0.4f;
const float allpassfeedback = 0.5f;
const double combnormal = 1.5;

} // namespace

CREVERB::CREVERB(int rate) : rate(rate)
{
    double scale = rate / 44100.0;
    for (int ch = 0; ch < 2; ch++) {
        for (int i = 0; i < 8; i++)
            combs[ch][i].buf.assign(size_t((combtuning[i] + ch * stereospread) * scale) + 1, 0.0f);
        for (int i = 0; i < 4; i++)
            allpasses[ch][i].buf.assign(size_t((allpasstuning[i] + ch * stereospread) * scale) + 1, 0.0f);
    }
}

void CREVERB::settime(int32_t ms)
{
    timems = ms > 0 ? ms : 0;
    if (!timems) {
        clear();
        return;
    }
    for (auto &side : combs)
        for (SCOMB &c : side) {
            // Each pass round the loop takes the comb's delay; after the reverb time the
            // tail is down by 60 dB.
            double delay = double(c.buf.size()) / rate;
            c.feedback = float(std::pow(10.0, -3.0 * delay / (timems / 1000.0)));
            // A comb rings louder the longer it rings: scale by the square root of its energy
            // so that a long reverb is longer, not louder.
            c.level = float(std::sqrt(1.0 - double(c.feedback) * c.feedback)) * combnormal;
        }
}

void CREVERB::clear()
{
    for (auto &side : combs)
        for (SCOMB &c : side) {
            std::fill(c.buf.begin(), c.buf.end(), 0.0f);
            c.store = 0;
            c.at = 0;
        }
    for (auto &side : allpasses)
        for (SALLPASS &a : side) {
            std::fill(a.buf.begin(), a.buf.end(), 0.0f);
            a.at = 0;
        }
}

void CREVERB::process(float *samples, int frames)
{
    if (!timems)
        return;
    for (int f = 0; f < frames; f++) {
        float in = (samples[2 * f] + samples[2 * f + 1]) * inputgain;
        for (int ch = 0; ch < 2; ch++) {
            float out = 0;
            for (SCOMB &c : combs[ch]) {
                float y = c.buf[c.at];
                c.store = y * (1 - damping) + c.store * damping;
                if (std::fabs(c.store) < 1e-20f)
                    c.store = 0; // no denormals in a dying tail
                c.buf[c.at] = in + c.store * c.feedback;
                if (++c.at == c.buf.size())
                    c.at = 0;
                out += y * c.level;
            }
            for (SALLPASS &a : allpasses[ch]) {
                float b = a.buf[a.at];
                a.buf[a.at] = out + b * allpassfeedback;
                out = b - out;
                if (++a.at == a.buf.size())
                    a.at = 0;
            }
            samples[2 * f + ch] += out * wetgain;
        }
    }
}

} // namespace omra
