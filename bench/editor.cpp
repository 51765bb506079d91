// The map editor as a user drives it: CPU per scripted action of the real program under a
// virtual X server, against the same program started and closed with no action (the floor).
// An editor at rest must cost nothing, so the figure is what one click really costs.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/map/cmap.h"
#include "platform/image.h"

namespace {

double childcpuseconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string programdir()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// A folder with a tile sheet, its list and a 40 x 30 map.
struct EDITORFOLDER {
    EDITORFOLDER()
    {
        dir = (std::filesystem::temp_directory_path() / ("omra_bench_editor." + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        std::vector<uint32_t> pixels(256 * 128);
        for (size_t i = 0; i < pixels.size(); i++)
            pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        omra::savepng(dir + "/tiles.png", 256, 128, pixels.data(), true);
        std::ofstream(dir + "/imagesrc.txt") << "tiles,tiles.png\n";
        CMAP map(40, 30, 2, 0);
        map.save(dir + "/in.dat");
    }
    ~EDITORFOLDER() { std::filesystem::remove_all(dir); }
    // The editor's CPU seconds for a script.
    double run(const std::string &script) const
    {
        std::string cmd = "cd '" + dir + "' && OMRA_NO_BOXES=1 xvfb-run -a -s '-screen 0 1280x800x24' '" +
                          programdir() + "/omratiler' --play '" + script + "' >/dev/null 2>&1";
        double t = childcpuseconds();
        if (std::system(cmd.c_str()) != 0)
            return -1;
        return childcpuseconds() - t;
    }
    std::string dir;
};

// Each click is one step of the script's timer (150 ms apart), as a user's clicks come apart.
void BM_EditorCpuPerAction(benchmark::State &state)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0 ||
        !std::filesystem::exists(programdir() + "/omratiler")) {
        state.SkipWithError("needs xvfb-run and omratiler beside the benchmark");
        return;
    }
    const int actions = int(state.range(0));
    EDITORFOLDER folder;
    std::string open = "open " + folder.dir + "/in.dat;wait;";
    std::string script = open;
    for (int i = 0; i < actions; i++)
        script += "click " + std::to_string(i % 40) + " " + std::to_string(i / 40 % 30) + ";";
    script += "quit";
    double cpu = 0, floor = 0;
    for (auto _ : state) {
        floor = folder.run(open + "quit");
        cpu = folder.run(script);
        if (cpu < 0 || floor < 0) {
            state.SkipWithError("omratiler failed");
            return;
        }
    }
    state.counters["cpu/action_ms"] = (cpu - floor) / actions * 1000;
    state.counters["floor_s"] = floor;
}
BENCHMARK(BM_EditorCpuPerAction)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
