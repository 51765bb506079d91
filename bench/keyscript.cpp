// Playing a key script: one poll per step of a scripted run. A script of many one-step lines
// costs what one line of as many steps costs. Reports steps per second.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/host/keys.h"
#include "runtime/host/keyscript.h"

namespace {

void polls(benchmark::State &state)
{
    const int lines = int(state.range(0));
    std::string text;
    for (int i = 0; i < lines; i++)
        text += i % 2 ? "1 decide\n" : "1 -\n";
    int64_t steps = 0;
    for (auto _ : state) {
        SKEYSCRIPT script;
        std::string error;
        script.parse(text, error);
        uint8_t keys[omra::KEYCOUNT];
        while (!script.finished()) {
            script.poll(keys);
            steps++;
        }
        benchmark::DoNotOptimize(keys);
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK(polls)->Arg(1000)->Arg(80000);

} // namespace
