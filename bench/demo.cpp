// The running game on the demo, headless, played by keys as a player would: start to title, a
// step with its frame walking the village and in a battle, and omrarun's own peak resident
// memory. Each reports a ratio against a floor measured in the same run: the empty step and
// frame (a root that does nothing), or the memory of a run that stops after its first frame.
#include <benchmark/benchmark.h>

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "bench/benchclock.h"
#include "converter/consttable.h"
#include "converter/driver.h"
#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/fieldchara.h"
#include "core/data/namedrecords.h"
#include "platform/input.h"
#include "platform/gldevice.h"
#include "runtime/field/field.h"
#include "runtime/game/game.h"
#include "runtime/game/runtimestart.h"
#include "runtime/host/display.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/keyscript.h"
#include "runtime/host/picture.h"
#include "runtime/host/task.h"
#include "runtime/host/texture.h"
#include "runtime/script/evworld.h"

namespace fs = std::filesystem;

namespace {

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

// Draws the frame of the step just run and waits for the renderer to finish.
void frameonly()
{
    drawframe();
    uint32_t pixel = 0;
    displaydevice()->readpixels(omra::TARGET_RENDER, screenrect.left, screenrect.top, 1, 1, &pixel);
    benchmark::DoNotOptimize(pixel);
}

// One step of the game with no key held, and its frame.
void stepandframe(CESSENCE *root)
{
    keystate.clear();
    root->tick();
    frameonly();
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

// The keys a player presses, as key-script text (10 ms steps; a cell takes 8 steps to walk):
// the opening, the title's new game and its two messages, each closed with decide. The party
// then stands on the village's south path, at (10, 12).
const char *const NEWGAMEKEYS = "300 -\n1 decide\n80 -\n1 decide\n40 -\n1 decide\n28 -\n";
// Up the path onto the village's east-west road (row 8), then a loop along it: west to the trees
// at its end, east to the trees at the other, and back to the path. The villager paces beside
// the road. Each end is walked one cell too far, so a step lost to anything is made up there.
const char *const ROADKEYS = "32 up\n";
const char *const ROADLOOPKEYS = "80 left\n144 right\n64 left\n";
// Up the path to the stairs at its north end, into the cave, one cell down onto its floor,
// then west and east on it until bats meet the party.
const char *const CAVEKEYS = "88 up\n80 -\n8 down\n";
const char *const CAVELOOPKEYS = "8 left\n8 right\n";
// A battle round after round: attack, the first target, for each member in turn; the same key
// closes the rewards.
const char *const ATTACKLOOPKEYS = "1 decide\n29 -\n";

// A key script played once, then another played again and again.
class SLOOPKEYS : public omra::SKEYBOARD {
public:
    bool set(const std::string &once, const std::string &loop)
    {
        std::string error;
        first = SKEYSCRIPT();
        again = SKEYSCRIPT();
        looptext = loop;
        return first.parse(once, error) && again.parse(loop, error) && again.length() > 0;
    }
    bool poll(uint8_t keys[omra::KEYCOUNT]) override
    {
        if (!first.finished())
            return first.poll(keys);
        if (again.finished()) {
            std::string error;
            again = SKEYSCRIPT();
            again.parse(looptext, error);
        }
        return again.poll(keys);
    }
    bool oncedone() const { return first.finished(); }

private:
    SKEYSCRIPT first, again;
    std::string looptext;
};

// A game played by keys through the host's own step, from a fresh root and the same seed.
struct PLAYER {
    std::unique_ptr<CGAME> root;
    SLOOPKEYS keys;
    SHOSTLOOP loop;

    explicit PLAYER()
    {
        setrandseed(1);
        root = std::make_unique<CGAME>();
        game = root.get();
        alwaysactive = true;
        openinput(&keys);
    }
    ~PLAYER()
    {
        closeinput();
        root->deletechildren();
        game = nullptr;
    }
    // One step on the keys; the frame only when asked. False when the game has ended.
    bool step(bool frame)
    {
        if (!loop.step())
            return false;
        if (frame)
            frameonly();
        return true;
    }
    // Plays the keys given once, without frames; the field when it then stands free (no
    // message, menu or battle open).
    CFIELD *playonce()
    {
        while (!keys.oncedone())
            if (!step(false))
                return nullptr;
        auto *field = root->childkind == CHILD_FIELD ? dynamic_cast<CFIELD *>(root->child.get()) : nullptr;
        return field && !field->child ? field : nullptr;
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

// A child program run to its end: its exit code (-1 when it did not exit), its CPU seconds and
// its own peak resident memory in kB (-1 unread).
struct TRACEDRUN {
    int status = -1;
    double cpu = 0;
    long peakkb = -1;
};

// The peak resident memory of a live process, from its status file (-1 unread).
long processpeakkb(pid_t pid)
{
    std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::atol(line + 6);
    std::fclose(f);
    return kb;
}

// Runs a program headless with its output dropped. Its peak memory is read from its status
// file when it stops at its exit (it is traced for that one stop): the peak the kernel hands to
// a waiting parent would not do, as it also counts this process's pages, copied at the fork.
TRACEDRUN runtraced(const std::string &program, const std::vector<std::string> &args)
{
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    TRACEDRUN run;
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!std::freopen("/dev/null", "w", stdout) || ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0)
        return run;
    bool started = false;
    for (;;) {
        int status = 0;
        rusage u{};
        if (wait4(pid, &status, 0, &u) != pid)
            return run;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                      double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
            return run;
        }
        int signal = WSTOPSIG(status);
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            run.peakkb = processpeakkb(pid);
            signal = 0;
        } else if (signal == SIGTRAP && !started) {
            // The stop at the program's start: from here on only its exit stops it.
            started = true;
            ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void *>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
            signal = 0;
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void *>(static_cast<intptr_t>(signal)));
    }
}

// Start to title as the player meets it: the whole omrarun process, from its start through the
// window, the sound and the opening to its first title frame (written as a file) and its exit.
// The peak memory is the process's own, read at its exit.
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
        TRACEDRUN run = runtraced(program, {"--frames", frames, "--framedir", framedir, "--seed", "1"});
        if (run.status != 0) {
            state.SkipWithError("omrarun did not write its title frame");
            return;
        }
        if (run.peakkb < 0) {
            state.SkipWithError("omrarun's peak memory could not be read");
            return;
        }
        total += monoseconds() - t;
        cpu += run.cpu;
        peakkb = std::max(peakkb, run.peakkb);
    }
    double n = double(state.iterations());
    state.counters["steps"] = steps;
    state.counters["wall s"] = total / n;
    state.counters["cpu s"] = cpu / n;
    state.counters["omrarun peak MB"] = double(peakkb) / 1024;
}
BENCHMARK(BM_StartToTitleProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

// The main thread's CPU per step, against the empty step's, and the textures made per frame:
// near 0 once the scene's pictures and glyphs are cached; more means the caches free what the
// next frame needs again.
void stepcounters(benchmark::State &state, double cpu, uint64_t builds)
{
    double n = double(state.iterations());
    double perstep = n > 0 ? cpu / n : 0;
    double floor = floortime(200, true) / 200;
    state.counters["cpu ms"] = perstep * 1000;
    state.counters["ratio"] = floor > 0 ? perstep / floor : 0;
    state.counters["share of 10 ms"] = perstep / 0.010;
    state.counters["texture builds/frame"] = n > 0 ? double(builds) / n : 0;
}

// A step and its frame while the party walks the village's road by keys, the villager pacing
// beside it.
void BM_FieldStep(benchmark::State &state)
{
    DEMO &d = demo();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    PLAYER player;
    CFIELD *field = nullptr;
    if (player.keys.set(std::string(NEWGAMEKEYS) + ROADKEYS, ROADLOOPKEYS))
        field = player.playonce();
    if (!field) {
        state.SkipWithError("the new game never stood free in the village");
        return;
    }
    double cpu = 0;
    const uint64_t builds = texturebuilds;
    int64_t cells = 0;
    int x = field->player()->chara.x, y = field->player()->chara.y;
    for (auto _ : state) {
        double c = cpuseconds();
        bool going = player.step(true);
        cpu += cpuseconds() - c;
        if (!going || player.root->child.get() != field || field->child) {
            state.SkipWithError("something stopped the walk");
            return;
        }
        const CFCHARA *hero = field->player();
        cells += hero->chara.x != x || hero->chara.y != y;
        x = hero->chara.x;
        y = hero->chara.y;
    }
    if (state.iterations() >= 400 && cells == 0) {
        state.SkipWithError("the party never moved");
        return;
    }
    stepcounters(state, cpu, texturebuilds - builds);
    state.counters["cells walked/100 steps"] = double(cells) * 100 / double(state.iterations());
}
BENCHMARK(BM_FieldStep)->Unit(benchmark::kMillisecond);

// A step and its frame in a battle played by keys: a new game walks into the cave until bats
// meet the party, then every member attacks, round after round, with its actions,
// damage pop-ups and effects, until the rewards are closed. Each battle is met from a fresh
// game with the same seed, outside the timing, so every one is the same battle.
void BM_BattleStep(benchmark::State &state)
{
    DEMO &d = demo();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    std::unique_ptr<PLAYER> player;
    CFIELD *field = nullptr;
    auto inbattle = [&] {
        return player->root->child.get() == field && field->child && field->childkind == CHILD_BATTLE;
    };
    auto meet = [&] {
        player.reset();
        player = std::make_unique<PLAYER>();
        field = player->keys.set(std::string(NEWGAMEKEYS) + CAVEKEYS, CAVELOOPKEYS) ? player->playonce() : nullptr;
        for (int i = 0; field && i < 5000 && !inbattle(); i++)
            if (!player->step(false) || player->root->child.get() != field)
                field = nullptr;
        return field && inbattle() && player->keys.set("", ATTACKLOOPKEYS);
    };
    if (!meet()) {
        state.SkipWithError("no battle was met in the cave");
        return;
    }
    double cpu = 0;
    uint64_t builds = 0;
    int64_t battles = 0, steps = 0, stepsended = 0;
    for (auto _ : state) {
        const uint64_t before = texturebuilds;
        double c = cpuseconds();
        bool going = player->step(true);
        cpu += cpuseconds() - c;
        builds += texturebuilds - before;
        if (!going || player->root->child.get() != field) {
            state.SkipWithError("the battle was lost");
            return;
        }
        steps++;
        if (!inbattle()) {
            state.PauseTiming();
            battles++;
            stepsended = steps;
            bool met = meet();
            state.ResumeTiming();
            if (!met) {
                state.SkipWithError("no battle was met in the cave");
                return;
            }
        }
    }
    stepcounters(state, cpu, builds);
    state.counters["battles ended"] = double(battles);
    if (battles > 0)
        state.counters["steps/battle"] = double(stepsended) / double(battles);
}
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMillisecond);

// The omrarun process's own peak resident memory over a game played from a key script: a new
// game, the village road walked twice, the cave, and there a walk that also attacks, so that
// the bats met are fought; a frame is drawn (and written) every 10 steps. Against the peak of
// a run that stops after its first frame.
void BM_PeakMemory(benchmark::State &state)
{
    DEMO &d = demo();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    std::string script = std::string(NEWGAMEKEYS) + ROADKEYS + ROADLOOPKEYS + ROADLOOPKEYS + "32 down\n" + CAVEKEYS;
    for (int i = 0; i < 40; i++)
        script += std::string(CAVELOOPKEYS) + ATTACKLOOPKEYS;
    std::string keyfile = d.dir + "/peak.keys";
    std::string framedir = d.dir + "/peakframes";
    fs::create_directories(framedir);
    if (FILE *f = std::fopen(keyfile.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    SKEYSCRIPT parsed;
    std::string error;
    parsed.parse(script, error);
    std::string frames;
    for (int64_t n = 10; n <= parsed.length(); n += 10) {
        if (!frames.empty())
            frames += ',';
        frames += std::to_string(n);
    }
    std::string program = std::string(OMRA_BINARY_DIR) + "/omrarun";
    long peakkb = 0, titlekb = 0;
    for (auto _ : state) {
        TRACEDRUN run = runtraced(program, {"--keys", keyfile, "--frames", frames, "--framedir", framedir, "--seed", "1"});
        TRACEDRUN title = runtraced(program, {"--frames", "1", "--framedir", framedir, "--seed", "1"});
        if (run.status != 0 || title.status != 0 || run.peakkb < 0 || title.peakkb < 0) {
            state.SkipWithError("omrarun did not play the script to its end");
            return;
        }
        peakkb = std::max(peakkb, run.peakkb);
        titlekb = std::max(titlekb, title.peakkb);
    }
    state.counters["steps"] = double(parsed.length());
    state.counters["omrarun peak MB"] = double(peakkb) / 1024;
    state.counters["ratio"] = titlekb > 0 ? double(peakkb) / double(titlekb) : 0;
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
