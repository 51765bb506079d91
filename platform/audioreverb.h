#pragma once
// A small stereo reverberator of the Schroeder kind: eight damped feedback combs in parallel,
// then four allpasses in series, per channel. The comb feedback comes from the reverb time
// (the time a tail takes to fall by 60 dB), so a longer time gives a longer tail.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace omra {

class CREVERB {
public:
    explicit CREVERB(int rate);
    // 0 or less switches the reverb off and clears its tail.
    void settime(int32_t timems);
    int32_t time() const { return timems; }
    bool active() const { return timems > 0; }
    // Adds the reverb to interleaved stereo samples in place (dry stays at full level).
    void process(float *samples, int frames);
    void clear();

private:
    struct SCOMB {
        std::vector<float> buf;
        size_t at = 0;
        float feedback = 0;
        float level = 0; // evens out the loudness of short and long tails
        float store = 0;
    };
    struct SALLPASS {
        std::vector<float> buf;
        size_t at = 0;
    };
    int rate;
    int32_t timems = 0;
    SCOMB combs[2][8];
    SALLPASS allpasses[2][4];
};

} // namespace omra
