// omrarun: plays the game in the current folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "core/base/numeric.h"
#include "core/base/report.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "runtime/game/runtimestart.h"
#include "runtime/host/config.h"
#include "runtime/host/display.h"
#include "runtime/host/host.h"
#include "runtime/host/keyscript.h"

// Picks between a live run on the real clock and keyboard and a scripted run on a step-driven
// clock and a key script, plays the game through the host loop and turns the outcome into an exit
// code. Options and key script are checked first, then the database is loaded, the platform
// started, the host services filled in and the runtime started. The run ends by a posted close
// event once the script or step limit is reached. Codes: 2 for bad arguments or script, 1 for a
// failed start, frame or drawing device.
static const char usage[] =
    "usage: omrarun [options]\n"
    "Plays the game whose b_info.dat is in the current folder.\n"
    "\n"
    "  --keys FILE   play the key script FILE and stop when it ends; each line is a step count\n"
    "                and the logical keys held for those steps, e.g. \"30 right+decide\" or \"100 -\"\n"
    "                (keys: right left down up decide cancel extra1-extra5 esc f3 f4 f6 f7 f8 f9)\n"
    "  --steps N     stop after N steps of 10 ms\n"
    "  --seed N      start the random numbers from N\n"
    "  --frames LIST write the game area after the given steps as PNG files, e.g. \"100,250\"\n"
    "                (frame000100.png, ... in the folder given by --framedir, else the current one)\n"
    "  --framedir D  the folder for --frames\n"
    "  --help        show this text\n"
    "\n"
    "With --keys, --steps or --frames the run is scripted: game time advances one step per pass,\n"
    "without waiting, the window counts as active and only the frames asked for are drawn, so the\n"
    "same script and seed give the same run. --frames alone ends the run after its last frame; a\n"
    "frame that is not written makes the exit code 1.\n";

// Takes the text only when the whole of it is a decimal number: "250" passes, "" and "250x" fail.
// out is overwritten even on failure, so it must not be used then. Out-of-range values are clamped
// by strtoll, not refused.
static bool readnumber(const char *text, long long &out)
{
    char *end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == 0;
}

int main(int argc, char **argv)
{
    const char *keyfile = nullptr;
    long long maxsteps = -1, seed = 0;
    bool seedgiven = false;
    std::set<long long> framesteps;
    std::string framedir = ".";
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        bool hasvalue = i + 1 < argc;
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        } else if (std::strcmp(a, "--keys") == 0 && hasvalue) {
            keyfile = argv[++i];
        } else if (std::strcmp(a, "--steps") == 0 && hasvalue && readnumber(argv[i + 1], maxsteps) && maxsteps >= 0) {
            // The condition has read the value as argv[i + 1]. If it is missing, malformed or
            // negative, the chain falls to the last branch and the program ends, so a rejected
            // maxsteps is not used.
            ++i;
        } else if (std::strcmp(a, "--seed") == 0 && hasvalue && readnumber(argv[i + 1], seed)) {
            seedgiven = true;
            ++i;
        } else if (std::strcmp(a, "--frames") == 0 && hasvalue) {
            std::string list = argv[++i];
            // With <= a last empty item is still seen, so "100," and an empty list are refused.
            // For "100,250" p goes 0, 4, 8, and 8 is past the size of 7.
            for (size_t p = 0; p <= list.size();) {
                size_t q = list.find(',', p);
                if (q == std::string::npos)
                    q = list.size();
                long long n = 0;
                if (!readnumber(list.substr(p, q - p).c_str(), n) || n < 0) {
                    std::fprintf(stderr, "omrarun: bad step list \"%s\"\n", list.c_str());
                    return 2;
                }
                framesteps.insert(n);
                p = q + 1;
            }
        } else if (std::strcmp(a, "--framedir") == 0 && hasvalue) {
            framedir = argv[++i];
        } else {
            std::fprintf(stderr, "omrarun: bad argument \"%s\"\n\n%s", a, usage);
            return 2;
        }
    }
    // Frames alone make a scripted run too, one that ends after its last frame.
    bool scripted = keyfile || maxsteps >= 0 || !framesteps.empty();
    // "100,250" gives a limit of 250. With --keys or --steps that option decides the end, and
    // frames beyond it are reported as not written.
    if (!keyfile && maxsteps < 0 && !framesteps.empty())
        maxsteps = *framesteps.rbegin();

    SKEYSCRIPT script;
    if (keyfile) {
        std::string error;
        if (!script.load(keyfile, error)) {
            std::fprintf(stderr, "omrarun: %s\n", error.c_str());
            return 2;
        }
    }

    setreportbox(omra::reportbox);
    if (!loadgamedatabase())
        return 1;

    // The host services get plain pointers to these objects, which must therefore outlive the
    // loop.
    omra::SSYSTEMCLOCK systemclock;
    omra::SFAKECLOCK scriptclock;
    omra::SSDLEVENTS events;
    omra::SSDLWINDOW window;
    std::unique_ptr<omra::SSDLKEYBOARD> keyboard;
    if (!omra::platforminit()) {
        report("ウインドウ作成失敗", "エラー");
        return 1;
    }
    // Made only after platforminit has succeeded; a scripted run leaves it empty and takes its
    // keys from the script.
    if (!scripted)
        keyboard = std::make_unique<omra::SSDLKEYBOARD>();
    hostservices.clock = scripted ? static_cast<omra::SCLOCK *>(&scriptclock) : &systemclock;
    hostservices.events = &events;
    hostservices.window = &window;
    hostservices.keyboard = scripted ? static_cast<omra::SKEYBOARD *>(&script) : keyboard.get();
    alwaysactive = scripted;
    windowunseen = scripted && omra::videounseen();
    // Seeded before startruntime, so any random number drawn there already follows the seed. Only
    // the low 32 bits count: -1 becomes 4294967295.
    if (seedgiven) {
        setrandseed(static_cast<uint32_t>(seed));
        fixedseed = true;
    }

    if (!startruntime()) {
        report("ウインドウ作成失敗", "エラー");
        omra::platformquit();
        return 1;
    }

    SHOSTLOOP loop;
    loop.scripted = scripted;
    // A scripted run draws only the frames it writes.
    if (scripted)
        loop.wantframe = [&](int64_t steps) { return framesteps.count(steps) != 0; };
    bool closing = false;
    loop.afterstep = [&] {
        bool ended = (keyfile && script.finished()) || (maxsteps >= 0 && loop.totalsteps >= maxsteps);
        if (ended && !closing) {
            closing = true;
            events.postclose();
        }
    };
    loop.begin();
    // afterstep would notice a limit of 0 only after a step had run, so the close is posted before
    // the first pass.
    if (scripted && maxsteps == 0)
        events.postclose();
    std::set<long long> written, unsaved;
    while (loop.pass()) {
        // The script clock moves only here, by the length of one step a pass, so real time has no
        // part in the run.
        if (scripted)
            scriptclock.advance(10);
        // A pass that ran no step leaves the count where it was; the first test keeps it from
        // writing the same frame again.
        if (loop.laststeps > 0 && framesteps.count(loop.totalsteps)) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame%06lld.png", static_cast<long long>(loop.totalsteps));
            if (savegamearea(framedir + name, true))
                written.insert(loop.totalsteps);
            else
                unsaved.insert(loop.totalsteps);
        }
    }
    // Every frame asked for and not written (it could not be saved, or the run ended first) fails the run.
    int exitcode = 0;
    for (long long n : framesteps)
        if (!written.count(n)) {
            // A step in neither set was not reached. The joined string is a temporary that lives
            // until the fprintf call is complete, so its c_str() is valid there.
            std::fprintf(stderr, "omrarun: frame %lld not written: %s\n", n,
                         unsaved.count(n) ? ("cannot write a picture file in " + framedir).c_str()
                                          : "the run ended before that step");
            exitcode = 1;
        }
    // A run without its drawing device has been reported; it played, but blind.
    if (drawingfailed())
        exitcode = 1;

    if (settings.changed())
        writeconfig(settings);
    if (scripted)
        std::printf("omrarun: %lld steps, %d frames\n", static_cast<long long>(loop.totalsteps), loop.frames);
    omra::platformquit();
    return exitcode;
}
