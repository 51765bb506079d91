// Laying out marked-up text: a message box lays its text out once per step while the typewriter
// runs, and centred or right-aligned text measures each line once more. Reports items per second.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/text/layout/taglayout.h"

namespace {

// Six lines of a message with colours, a speed change, ruby and an icon, wrapped at 40 cells.
std::string message()
{
    std::string s;
    for (int i = 0; i < 6; i++)
        s += "%c700勇者%cdは%s3%rs洞窟%rcどうくつ%reの奥で%o[12]古い鍵を見つけた。扉が開きそうだ。\n";
    return s;
}

void layoutwhole(benchmark::State &state)
{
    std::string text = message();
    TAGPARAMS p;
    p.wrap = 40;
    p.pagelines = 4;
    p.flags = TAG_RUBY;
    p.align = int8_t(state.range(0));
    int64_t items = 0;
    for (auto _ : state) {
        TAGLAYOUT r = tagtextlayout(text.c_str(), p, nullptr);
        items += r.shown;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(items);
}
BENCHMARK(layoutwhole)->Arg(1)->Arg(0);

// The typewriter: one layout per item shown, as the message box does.
void typewriter(benchmark::State &state)
{
    std::string text = message();
    TAGPARAMS p;
    p.wrap = 40;
    p.pagelines = 4;
    p.flags = TAG_RUBY;
    int64_t items = 0;
    for (auto _ : state) {
        for (uint32_t n = 0;; n++) {
            p.limit = n;
            TAGLAYOUT r = tagtextlayout(text.c_str(), p, nullptr);
            items++;
            if (r.speed == 0)
                break;
        }
    }
    state.SetItemsProcessed(items);
}
BENCHMARK(typewriter);

} // namespace
