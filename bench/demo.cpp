// The running game on the demo, headless: start to title, a step with its frame on the first map
// and in a battle, and the peak resident memory. Each reports a ratio against a floor measured
// in the same run: the empty step and frame (a root that does nothing), or the memory the
// process held before the game was loaded.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/benchclock.h"
#include "converter/consttable.h"
#include "converter/driver.h"
#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/namedrecords.h"
#include "platform/gldevice.h"
#include "runtime/dialogs/titledialog.h"
#include "runtime/field/field.h"
#include "runtime/game/game.h"
#include "runtime/game/runtimestart.h"
#include "runtime/host/display.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/picture.h"
#include "runtime/host/task.h"
#include "runtime/host/texture.h"
#include "runtime/script/evworld.h"

namespace fs = std::filesystem;

namespace {

long residentkb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The peak before anything of the game is loaded: the floor of the memory figure.
const long startkb = residentkb();

// The demo game copied into a temporary folder, converted there, and its database loaded; the
// benchmarks run inside the folder.
struct DEMO {
    bool ready = false;
    std::string error;
    std::string dir;

    bool setup()
    {
        setenv("OMRA_NO_BOXES", "1", 1);
        std::string pattern = (fs::temp_directory_path() / "omrabench.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return fail("no temporary folder");
        dir = pattern;
        std::error_code ec;
        fs::copy(std::string(OMRA_SOURCE_DIR) + "/games/demo", dir, fs::copy_options::recursive, ec);
        fs::current_path(dir);
        setlogpath("/dev/null");
        initconverter();
        bool written = convert();
        consttable.clear();
        if (!written || !loadgamedatabase())
            return fail("the demo did not convert");
        installgamesources();
        if (!createheadlessdisplay(gamedb.base.screenwidth, gamedb.base.screenheight))
            return fail(displayerror());
        setrandseed(1);
        return true;
    }
    bool fail(const std::string &why)
    {
        error = why;
        return false;
    }
    ~DEMO()
    {
        std::error_code ec;
        if (!dir.empty())
            fs::remove_all(dir, ec);
    }
};

DEMO &demo()
{
    static DEMO d;
    static bool tried = false;
    if (!tried) {
        tried = true;
        d.ready = d.setup();
    }
    return d;
}

// One step of the game and its frame, waiting for the renderer to finish.
void stepandframe(CESSENCE *root)
{
    keystate.clear();
    root->tick();
    drawframe();
    uint32_t pixel = 0;
    displaydevice()->readpixels(omra::TARGET_RENDER, screenrect.left, screenrect.top, 1, 1, &pixel);
    benchmark::DoNotOptimize(pixel);
}

// The root that does nothing: the fixed cost of a step and a frame.
class CEMPTYROOT : public CESSENCE {
public:
    int step() override { return 1; }
    void draw() override {}
};

// Real seconds (or CPU seconds) for n empty steps with their frames.
double floortime(int n, bool cpu = false)
{
    CEMPTYROOT root;
    CESSENCE *old = game;
    game = &root;
    double t = monoseconds();
    double c = cpuseconds();
    for (int i = 0; i < n; i++)
        stepandframe(&root);
    double s = cpu ? cpuseconds() - c : monoseconds() - t;
    game = old;
    return s;
}

// A fresh root task run until its child is of the given kind; the steps taken (-1 never).
int rununtil(CGAME *root, int kind, int limit = 5000)
{
    for (int i = 0; i < limit; i++) {
        if (root->child && root->childkind == kind)
            return i;
        stepandframe(root);
    }
    return -1;
}

struct RUNNING {
    std::unique_ptr<CGAME> root;
    ~RUNNING()
    {
        if (root)
            root->deletechildren();
        game = nullptr;
    }
    // From the opening through the title's new game into the first map.
    CFIELD *field()
    {
        root = std::make_unique<CGAME>();
        game = root.get();
        if (rununtil(root.get(), CHILD_TITLE) < 0)
            return nullptr;
        auto *title = dynamic_cast<CTITLEDLG *>(root->child.get());
        if (!title)
            return nullptr;
        title->selected(0, CMD_NEWGAME);
        stepandframe(root.get());
        if (rununtil(root.get(), CHILD_FIELD) < 0)
            return nullptr;
        return dynamic_cast<CFIELD *>(root->child.get());
    }
};

// Start to title: the opening's steps with their frames, against as many empty ones.
void BM_StartToTitle(benchmark::State &state)
{
    DEMO &d = demo();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    int steps = 0;
    double total = 0;
    for (auto _ : state) {
        double t = monoseconds();
        auto root = std::make_unique<CGAME>();
        game = root.get();
        steps = rununtil(root.get(), CHILD_TITLE);
        total += monoseconds() - t;
        root->deletechildren();
        game = nullptr;
    }
    if (steps < 0) {
        state.SkipWithError("the title never opened");
        return;
    }
    double floor = floortime(steps);
    state.counters["steps"] = steps;
    state.counters["ratio"] = floor > 0 ? total / double(state.iterations()) / floor : 0;
}
BENCHMARK(BM_StartToTitle)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start to title as the player meets it: the whole omrarun process, from its start through the
// window, the sound and the opening to its first title frame (written as a file) and its exit.
// The peak memory is the process's own.
void BM_StartToTitleProcess(benchmark::State &state)
{
    DEMO &d = demo();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    auto root = std::make_unique<CGAME>();
    game = root.get();
    int steps = rununtil(root.get(), CHILD_TITLE);
    root->deletechildren();
    game = nullptr;
    if (steps < 0) {
        state.SkipWithError("the title never opened");
        return;
    }
    std::string program = std::string(OMRA_BINARY_DIR) + "/omrarun";
    std::string frames = std::to_string(steps);
    std::string framedir = d.dir + "/titleframe";
    fs::create_directories(framedir);
    double total = 0, cpu = 0;
    long peakkb = 0;
    for (auto _ : state) {
        double t = monoseconds();
        pid_t pid = fork();
        if (pid == 0) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            if (!std::freopen("/dev/null", "w", stdout))
                _exit(127);
            execl(program.c_str(), "omrarun", "--frames", frames.c_str(), "--framedir", framedir.c_str(),
                  "--seed", "1", static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage u{};
        if (pid < 0 || wait4(pid, &status, 0, &u) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("omrarun did not write its title frame");
            return;
        }
        total += monoseconds() - t;
        cpu += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
        peakkb = std::max(peakkb, u.ru_maxrss);
    }
    double n = double(state.iterations());
    state.counters["steps"] = steps;
    state.counters["wall s"] = total / n;
    state.counters["cpu s"] = cpu / n;
    state.counters["omrarun peak MB"] = double(peakkb) / 1024;
}
BENCHMARK(BM_StartToTitleProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

// A step and its frame, on the first map or in a battle there, against the empty step.
void playing(benchmark::State &state, bool inbattle)
{
    DEMO &d = demo();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    RUNNING run;
    CFIELD *field = run.field();
    if (!field) {
        state.SkipWithError("the first map never opened");
        return;
    }
    auto battle = [&] {
        SBTLPARAM param;
        param.block.set16(SBTLPARAM_C::GROUP, 0);
        return evworld.startbattle && evworld.startbattle(field, param);
    };
    if (inbattle && !battle()) {
        state.SkipWithError("no battle started");
        return;
    }
    double cpu = 0;
    const uint64_t builds = texturebuilds;
    for (auto _ : state) {
        double c = cpuseconds();
        stepandframe(run.root.get());
        cpu += cpuseconds() - c;
        // A battle that ends starts again, so every step measured is one of a battle.
        if (inbattle && !field->child) {
            state.PauseTiming();
            battle();
            state.ResumeTiming();
        }
    }
    double perstep = cpu / double(state.iterations());
    double floor = floortime(200, true) / 200;
    state.counters["cpu ms"] = perstep * 1000;
    state.counters["ratio"] = floor > 0 ? perstep / floor : 0;
    state.counters["share of 10 ms"] = perstep / 0.010;
    // Textures made per frame: near 0 once the scene's pictures and glyphs are cached; more
    // means the caches free what the next frame needs again.
    state.counters["texture builds/frame"] = double(texturebuilds - builds) / double(state.iterations());
}
void BM_FieldStep(benchmark::State &state) { playing(state, false); }
void BM_BattleStep(benchmark::State &state) { playing(state, true); }
BENCHMARK(BM_FieldStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMillisecond);

// The peak resident memory after the game has played its field and a battle, against the peak
// before it was loaded.
void BM_PeakMemory(benchmark::State &state)
{
    DEMO &d = demo();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    for (auto _ : state) {
        RUNNING run;
        CFIELD *field = run.field();
        if (field) {
            SBTLPARAM param;
            param.block.set16(SBTLPARAM_C::GROUP, 0);
            if (evworld.startbattle && evworld.startbattle(field, param))
                for (int i = 0; i < 300 && field->child; i++)
                    stepandframe(run.root.get());
        }
    }
    long peak = residentkb();
    state.counters["peak MB"] = double(peak) / 1024;
    state.counters["ratio"] = startkb > 0 ? double(peak) / double(startkb) : 0;
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
