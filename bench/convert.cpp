// Conversion speed: the demo game, and copied 30, 100, 300 and 3,000 times over, converted whole (time
// per input byte, and the ratio to the floor: reading the same definitions and writing a file as
// large as the data file); and the per-line work of the tokeniser and the text conversion (lines
// per second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bench/benchclock.h"
#include "converter/consttable.h"
#include "converter/driver.h"
#include "converter/lines/linecursor.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/textconv.h"
#include "converter/lines/linereader.h"
#include "core/base/filewrite.h"
#include "core/base/report.h"
#include "tests/support/gamecopies.h"

namespace {

// The demo game written n times over with renamed keys (a valid game: no reports), in a
// temporary folder that the benchmark works in.
class COPIEDGAME {
public:
    explicit COPIEDGAME(int n)
    {
        old = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "omrabench.XXXXXX").string();
        dir = mkdtemp(pattern.data());
        gamecopies::COPIER(std::string(OMRA_SOURCE_DIR) + "/games/demo").write(dir + "/game", n);
        std::filesystem::current_path(dir + "/game");
        for (auto &e : std::filesystem::recursive_directory_iterator("t_info"))
            if (e.is_regular_file()) {
                files.push_back(e.path().string());
                bytes += double(e.file_size());
            }
    }
    ~COPIEDGAME()
    {
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Seconds to read every definition file whole and write as many bytes as "b_info.dat" holds
    // the way the data file is written (beside it, flushed to disk, renamed over the old one):
    // what any conversion must at least cost. The files are known beforehand, as the converter
    // knows its file names, so no folder listing is timed.
    double floortime() const
    {
        const auto size = size_t(std::filesystem::file_size("b_info.dat"));
        double best = 1e9;
        for (int round = 0; round < 3; round++) {
            double t = monoseconds();
            std::vector<std::string> texts;
            texts.reserve(files.size());
            for (const std::string &path : files)
                texts.push_back(readwhole(path.c_str()));
            std::string out(size, 'x');
            replacefile("floor.dat", [&out](int fd) { return writeall(fd, out.data(), out.size()); });
            benchmark::DoNotOptimize(texts.data());
            best = std::min(best, monoseconds() - t);
        }
        return best;
    }
    double bytes = 0;

private:
    static std::string readwhole(const char *path)
    {
        std::string text;
        int fd = ::open(path, O_RDONLY);
        if (fd < 0)
            return text;
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            text.resize(size_t(st.st_size));
            ssize_t got = ::read(fd, text.data(), text.size());
            text.resize(got > 0 ? size_t(got) : 0);
        }
        ::close(fd);
        return text;
    }
    std::filesystem::path old;
    std::string dir;
    std::vector<std::string> files;
};

// Time per input byte stays flat from 30 to 3,000 copies: every lookup and pass is linear. Each
// conversion starts as omrabake's one conversion does, on memory the process does not hold yet:
// the memory freed by the last one is handed back first. Otherwise the sizes converted many
// times reuse their pages while a size converted once (the largest) pays for all of its first
// touches, and time per byte would grow with the size for that alone. A conversion that fails
// or reports anything is no figure: the benchmark stops with the count.
void BM_ConvertCopiedDemo(benchmark::State &state)
{
    setenv("OMRA_NO_BOXES", "1", 1);
    COPIEDGAME game(int(state.range(0)));
    setlogpath("/dev/null");
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        consttable.clear();
        malloc_trim(0);
        state.ResumeTiming();
        resetreportcount();
        double t = monoseconds();
        initconverter();
        bool ok = convert();
        total += monoseconds() - t;
        if (!ok || getreportcount() != 0) {
            std::fprintf(stderr, "bench_convert: x%d: conversion %s, %d reports\n", int(state.range(0)),
                         ok ? "done" : "failed", getreportcount());
            state.SkipWithError("the conversion failed or reported");
            std::exit(1);
        }
    }
    double floor = game.floortime();
    state.counters["ratio"] = floor > 0 ? total / double(state.iterations()) / floor : 0;
    state.counters["time/byte"] = benchmark::Counter(game.bytes, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
    state.counters["bytes"] = game.bytes;
}
// The largest size stays within the tables: the demo has eleven common events a copy, and a
// table holds 32767, so 2900 copies is the largest round size that still converts without a
// report (3000 would leave 233 events out).
BENCHMARK(BM_ConvertCopiedDemo)
    ->Arg(1)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(2900)
    ->Unit(benchmark::kMillisecond);

void BM_TokeniseLine(benchmark::State &state)
{
    const std::string line = "Fire Lance, 100, 0x1F, (a,b,c), 2*3^2, %sk[*x]\\+text\\n, *none, 1.5";
    for (auto _ : state) {
        std::string copy = line;
        char *cursor = copy.data();
        int64_t sum = 0;
        while (char *f = nextfield(cursor, ","))
            sum += parseint(f, 0, nullptr);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["lines/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TokeniseLine);

void BM_ConvertText(benchmark::State &state)
{
    consttable.entries.resize(40);
    std::string skills;
    for (int i = 0; i < 1000; i++)
        skills += "skill" + std::to_string(i) + ",";
    consttable.entries[8].keys = KEYLIST(skills.c_str());
    const char *text = "The %sk[*skill500] hits\\+ and %sk[*skill999] heals\\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(converttext(text, nullptr, nullptr, nullptr));
    state.counters["lines/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    consttable.clear();
}
BENCHMARK(BM_ConvertText);

} // namespace
