/*
 * Loads and saves the player's preferences as key=value text. readconfig passes the file line by
 * line to readconfigline, which looks the key up in a table and stores the number at that field's
 * byte offset, then takes the snapshot that changed compares against. writeconfig builds the whole
 * text in memory before replacefile puts it on disk. A setting needs an entry in the table and a
 * line in writeconfig to survive a save and a load.
 */
#include "runtime/host/config.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "core/base/filewrite.h"
#include "core/base/report.h"
#include "core/base/sfgets.h"

SCONFIG settings;

// The cast leaves the snapshot member out of the comparison, so a setting altered and then put
// back counts as unchanged.
int SCONFIG::changed() const { return !(static_cast<const SCONFIGDATA &>(*this) == snapshot); }

// The snapshot is left alone, so a value this moves away from what was read makes changed return
// 1.
void SCONFIG::reset()
{
    soundmute = musicmute = automute = 0;
    soundvol = musicvol = 0;
    soundrev = musicrev = 0;
    dspdrewtime = scshomode = usesleep = 0;
    redrawparent = autopause = 1;
}

namespace {

enum FIELDWIDTH { W8, W16, W32 };

struct CONFIGKEY {
    const char *name;
    FIELDWIDTH width;
    size_t offset;
};

// Offsets are counted from SCONFIGDATA, not from SCONFIG; readconfigline has to start from the
// same base.
#define CONFIGFIELD(name, width) {#name, width, offsetof(SCONFIGDATA, name)}
// The order in which lines are tried; a key given twice takes its last value.
const CONFIGKEY configkeys[] = {
    CONFIGFIELD(winmode, W8),     CONFIGFIELD(winposx, W32),     CONFIGFIELD(winposy, W32),
    CONFIGFIELD(windoww, W32),    CONFIGFIELD(windowh, W32),     CONFIGFIELD(soundmute, W8),
    CONFIGFIELD(soundvol, W32),   CONFIGFIELD(soundrev, W8),     CONFIGFIELD(musicmute, W8),
    CONFIGFIELD(musicvol, W32),   CONFIGFIELD(musicrev, W8),     CONFIGFIELD(automute, W8),
    CONFIGFIELD(redrawparent, W8), CONFIGFIELD(autopause, W8),   CONFIGFIELD(usesleep, W8),
    CONFIGFIELD(scshomode, W8),   CONFIGFIELD(dspdrewtime, W8),  CONFIGFIELD(svfind, W16),
};
#undef CONFIGFIELD

// A decimal integer after optional blanks, as scanf's %d reads it; the value wraps to 32 bits.
bool readdecimal(const char *p, int32_t &out)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Without a digit the result is not written, so "soundvol=" keeps the earlier value.
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    // Unsigned arithmetic wraps where a signed overflow would be undefined: 4294967297 ends as 1.
    uint32_t v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        v = v * 10 + static_cast<uint32_t>(*p - '0');
    // Negating while still unsigned lets -2147483648 through, the winposx default that writeconfig
    // saves for a window never placed.
    out = static_cast<int32_t>(negative ? 0u - v : v);
    return true;
}

} // namespace

bool readconfigline(SCONFIG &config, const char *line)
{
    bool matched = false;
    for (const auto &k : configkeys) {
        size_t n = std::strlen(k.name);
        // The equals sign must follow the name directly, so "winmode =1" and lines starting with #
        // match nothing.
        if (std::strncmp(line, k.name, n) != 0 || line[n] != '=')
            continue;
        int32_t v;
        if (!readdecimal(line + n + 1, v))
            continue;
        char *field = reinterpret_cast<char *>(static_cast<SCONFIGDATA *>(&config)) + k.offset;
        if (k.width == W8) {
            // Only the low byte is kept, as a signed value: 257 is stored as 1 and 200 as -56.
            int8_t b = static_cast<int8_t>(v & 0xFF);
            std::memcpy(field, &b, 1);
        } else if (k.width == W16) {
            int16_t s = static_cast<int16_t>(v & 0xFFFF);
            std::memcpy(field, &s, 2);
        } else {
            std::memcpy(field, &v, 4);
        }
        matched = true;
    }
    return matched;
}

void readconfig(SCONFIG &config, const char *path)
{
    // The file the runtime writes is under a kilobyte; anything far larger (or not a regular
    // file at all) is not a settings file, and reading it could take all memory. Kept out like
    // a missing file.
    constexpr off_t MAXCONFIGBYTES = 64 * 1024;
    struct stat st;
    bool usable = path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MAXCONFIGBYTES;
    SFGETS reader;
    if (usable && reader.tryopen(path))
        while (const char *line = reader.nextline())
            readconfigline(config, line);
    // Taken even when no file was read, so untouched defaults do not count as a change.
    config.takesnapshot();
}

void writeconfig(const SCONFIG &c, const char *path)
{
    std::string text;
    auto line = [&text](const char *format, int value) {
        char buf[256];
        // snprintf returns the length it wanted, which can exceed the buffer; the append is capped
        // at the 255 bytes really stored, and an error adds nothing.
        int n = std::snprintf(buf, sizeof buf, format, value);
        text.append(buf, n > 0 ? std::min(size_t(n), sizeof buf - 1) : 0);
    };
    line("#ウインドウモード（0:フルスクリーン、1:ウインドウ）\nwinmode=%d\n", c.winmode);
    line("#ウインドウ位置（ウインドウモード用）\nwinposx=%d\n", c.winposx);
    line("winposy=%d\n", c.winposy);
    line("#ウインドウサイズ（ウインドウモード用）\nwindoww=%d\n", c.windoww);
    line("windowh=%d\n", c.windowh);
    text += "\n";
    line("#効果音\nsoundmute=%d\n", c.soundmute);
    line("#効果音音量\nsoundvol=%d\n", c.soundvol);
    line("#効果音反響\nsoundrev=%d\n", c.soundrev);
    line("#ＢＧＭ\nmusicmute=%d\n", c.musicmute);
    line("#ＢＧＭ音量\nmusicvol=%d\n", c.musicvol);
    line("#ＢＧＭ反響\nmusicrev=%d\n", c.musicrev);
    line("#ウインドウ非アクティブ時の自動ミュート\nautomute=%d\n", c.automute);
    text += "\n";
    line("#ウインドウ下の再描画\nredrawparent=%d\n", c.redrawparent);
    line("#ウインドウ非アクティブ時の自動ポーズ\nautopause=%d\n", c.autopause);
    line("#ＣＰＵ使用率軽減\nusesleep=%d\n", c.usesleep);
    line("#スクショモード\nscshomode=%d\n", c.scshomode);
    line("#描画時間の表示\ndspdrewtime=%d\n", c.dspdrewtime);
    text += "\n";
    line("#初期選択セーブファイル\nsvfind=%d\n", c.svfind);
    // Replaced whole, never rewritten in place: a full disk keeps the settings that were there.
    if (replacefile(path, [&text](int fd) { return writeall(fd, text.data(), text.size()); }) != REPLACEFILE::WRITTEN)
        report("config.iniを開けませんでした。", "エラー");
}
