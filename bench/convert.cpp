// Conversion speed: a generated t_info/ a hundred times the size of a small game, converted
// whole; and the per-line work of the tokeniser and the text conversion. Reports lines per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "converter/consttable.h"
#include "converter/driver.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/textconv.h"
#include "converter/tokenizer.h"
#include "core/base/report.h"

namespace {

// Entries of a small game per data type; the generated game has a hundred times as many.
struct GENTYPE {
    int type;
    const char *file;
    int count;
};
const GENTYPE SMALLGAME[] = {{3, "member", 8},   {4, "party", 4},    {5, "enemy", 30},  {6, "group", 20},
                             {7, "item", 60},    {8, "skill", 60},   {9, "job", 8},     {10, "cond", 12},
                             {11, "elem", 8},    {12, "stat", 8},    {13, "cdp", 4},    {16, "music", 20},
                             {17, "sound", 30},  {18, "icon", 40},   {19, "face", 10},  {20, "fcp", 20},
                             {21, "bcp", 30},    {22, "efp", 20},    {26, "effect", 40}, {27, "btf", 10},
                             {28, "map", 20},    {29, "act", 10},    {32, "warp", 10},  {34, "flag", 60}};
constexpr int SCALE = 100;

class GENERATEDGAME {
public:
    GENERATEDGAME()
    {
        old = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "omrabench.XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::filesystem::current_path(dir);
        std::filesystem::create_directories("t_info");
        std::vector<std::string> source(40, "*()");
        source[0] = "*(dtp,sysm,nams,mem,pty,ene,eng,it,sk,job,cond,elem,stat,cdp,eqt,jbt,music,sound,icon,face,"
                    "fcp,bcp,efp,cur,frame,pict,efc,btf,map,act,t30,blrgn,warp,cev,evf,str,t36,t37,t38,val)";
        for (const GENTYPE &g : SMALLGAME) {
            std::string name = std::string("t_info/") + g.file + ".txt";
            std::ofstream out(name, std::ios::binary);
            int n = g.count * SCALE;
            for (int i = 0; i < n; i++) {
                out << g.file << i << ", 100, 0x1F, (a,b,c), 2*3^2, %sk[*skill" << (i % 50)
                    << "]\\+text\\n, *none, 1.5\n";
                if (i % 10 == 0)
                    out << "# a comment\n";
            }
            lines += n;
            source[size_t(g.type)] = name;
        }
        std::ofstream events("t_info/common.txt", std::ios::binary);
        for (int i = 0; i < 20 * SCALE; i++)
            events << "<event" << i << ">\nmes(\"hello\");\nwait(10);\n";
        lines += 60 * SCALE;
        source[33] = "/t_info/common.txt";
        std::ofstream sw("t_info/evflagsw.txt", std::ios::binary);
        for (int i = 0; i < 2 * SCALE; i++)
            sw << "sw" << i << ", flag" << i << ", " << (i % 32) << "\n";
        lines += 2 * SCALE;
        std::ofstream dtype("t_info/dtype.txt", std::ios::binary);
        for (int t = 0; t < 40; t++)
            dtype << t << ",t" << t << ",x,y," << source[size_t(t)] << "\n";
        lines += 40;
    }
    ~GENERATEDGAME()
    {
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    long lines = 0;

private:
    std::filesystem::path old;
    std::string dir;
};

void BM_ConvertGeneratedGame(benchmark::State &state)
{
    setenv("OMRA_NO_BOXES", "1", 1);
    GENERATEDGAME game;
    setlogpath("/dev/null");
    for (auto _ : state) {
        initconverter();
        benchmark::DoNotOptimize(convert());
    }
    state.counters["lines/s"] = benchmark::Counter(double(game.lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lines"] = double(game.lines);
}
BENCHMARK(BM_ConvertGeneratedGame)->Unit(benchmark::kMillisecond);

void BM_TokeniseLine(benchmark::State &state)
{
    const std::string line = "Fire Lance, 100, 0x1F, (a,b,c), 2*3^2, %sk[*x]\\+text\\n, *none, 1.5";
    for (auto _ : state) {
        std::string copy = line;
        SSCTOK tok;
        toksetpos(tok, copy.data());
        int64_t sum = 0;
        while (char *f = toknext(tok, ","))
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
    consttable.entries[8].keys = SSTR(skills.c_str());
    const char *text = "The %sk[*skill500] hits\\+ and %sk[*skill999] heals\\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(converttext(text, nullptr, nullptr, nullptr));
    state.counters["lines/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    consttable.clear();
}
BENCHMARK(BM_ConvertText);

} // namespace
