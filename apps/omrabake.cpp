// omrabake: converts the definitions under t_info/ into "b_info.dat" in the current directory.
//
// With a display it shows its progress in a window and waits for a left click when done.
// Without one, or with --batch, each progress text goes to standard output and the program
// ends when done. Exit status 0 when "b_info.dat" was written whole.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "converter/driver.h"
#include "converter/progress.h"
#include "core/base/report.h"
#include "platform/codec/textcodec.h"
#include "platform/progresswindow.h"

namespace {

class BATCHSINK : public SPROGRESSSINK {
public:
    void show(const char *text) override
    {
        // Nothing waits for a click here: the window's closing prompt is left out.
        std::string shown = text;
        const std::string prompt = "\n（左クリックで終了）";
        if (shown.size() >= prompt.size() && shown.compare(shown.size() - prompt.size(), prompt.size(), prompt) == 0)
            shown.resize(shown.size() - prompt.size());
        std::string utf8 = omra::sjistoutf8(shown.c_str());
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
};

class WINDOWSINK : public SPROGRESSSINK {
public:
    explicit WINDOWSINK(omra::SPROGRESSWINDOW &w) : window(w) {}
    void show(const char *text) override { window.settext(text); }
    void pumpone() override { window.pumpone(); }
    void droppending() override { window.droppending(); }

private:
    omra::SPROGRESSWINDOW &window;
};

// A window only makes sense where someone can see it and click it.
bool displayavailable()
{
    const char *driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")))
        return false;
    const char *x = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void usage()
{
    std::fputs("usage: omrabake [--batch]\n"
               "Converts t_info/ in the current directory into b_info.dat.\n"
               "  --batch  no window and no message boxes: progress on standard output\n",
               stdout);
}

} // namespace

int main(int argc, char **argv)
{
    bool batch = false;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--batch")) {
            batch = true;
        } else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "omrabake: unknown option %s\n", argv[i]);
            usage();
            return 2;
        }
    }
    // A file-size limit must fail the write (and be reported), not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);

    omra::SPROGRESSWINDOW window;
    if (!batch && !displayavailable())
        batch = true;
    if (!batch && !window.open("omrabake"))
        batch = true;
    if (batch)
        setenv("OMRA_NO_BOXES", "1", 1);
    else
        setreportbox(omra::showprogressbox);

    // Without its definitions folder nothing can be converted: say so once and keep the old file.
    if (!infofolderusable())
        return 1;
    // The key lists are built before the window shows, so their reports come first.
    initconverter();
    if (!batch)
        window.show();

    BATCHSINK batchsink;
    WINDOWSINK windowsink(window);
    setprogresssink(batch ? static_cast<SPROGRESSSINK *>(&batchsink) : &windowsink);
    bool written = convert();
    if (!batch)
        window.waitforclose();
    setprogresssink(nullptr);
    return written ? 0 : 1;
}
