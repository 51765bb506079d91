/*
 * Turns a text script into a keyboard that plays itself back. load checks and reads the file and
 * hands the text to parse, which builds a list of step counts with button masks; poll then walks
 * that list, one call per step. The keys come out as raw scan codes, so they pass through the same
 * folding into buttons as a real keyboard.
 */
#include "runtime/host/keyscript.h"

#include <cstdio>
#include <sys/stat.h>

#include "runtime/host/keys.h"

static const char *const keynames[KEY_BUTTONS] = {
    "right", "left", "down", "up", "decide", "cancel", "extra1", "extra2", "extra3",
    "extra4", "extra5", "esc", "f3", "f4", "f6", "f7", "f8", "f9",
};

int keynamebutton(std::string_view name)
{
    for (int i = 0; i < KEY_BUTTONS; ++i)
        if (name == keynames[i])
            return i;
    return -1;
}

static std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool SKEYSCRIPT::parse(std::string_view text, std::string &error)
{
    // Parsing also rewinds playback. After a failure the entries before the bad line remain, so
    // the script is complete only when this returns true.
    entries.clear();
    position = 0;
    entry = 0;
    inentry = 0;
    total = 0;
    int lineno = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        // A last line without a newline takes all the remaining text, which ends the loop.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineno;
        if (line.empty() || line.front() == '#')
            continue;
        auto fail = [&](const char *what) {
            error = "key script line " + std::to_string(lineno) + ": " + what;
            return false;
        };
        size_t i = 0;
        int64_t count = 0;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
            count = count * 10 + (line[i++] - '0');
            // Tested after each digit, so count stays far below the int64_t limit however many
            // digits follow.
            if (count > 100000000)
                return fail("step count too large");
        }
        if (i == 0 || count <= 0)
            return fail("expected a step count above 0");
        std::string_view keys = trim(line.substr(i));
        if (keys.empty())
            return fail("expected keys or \"-\"");
        uint32_t buttons = 0;
        if (keys != "-") {
            while (!keys.empty()) {
                size_t plus = keys.find('+');
                std::string_view name = trim(keys.substr(0, plus));
                int b = keynamebutton(name);
                if (b < 0)
                    return fail("unknown key name");
                // Bit n stands for button n, so "right+up" gives 1 | 8 = 9, and a name given twice
                // changes nothing.
                buttons |= 1u << b;
                keys.remove_prefix(plus == std::string_view::npos ? keys.size() : plus + 1);
            }
        }
        entries.push_back({count, buttons});
        total += count;
    }
    return true;
}

bool SKEYSCRIPT::load(const char *path, std::string &error)
{
    std::FILE *f = std::fopen(path, "rb");
    if (!f) {
        error = std::string("cannot open key script ") + path;
        return false;
    }
    // Only a regular file of a sane size: a device or a folder would be read without end or
    // not at all.
    struct stat st;
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAXSCRIPTBYTES) {
        std::fclose(f);
        error = std::string("key script ") + path + " is not a regular file of at most " +
                std::to_string(MAXSCRIPTBYTES >> 20) + " MiB";
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    // The size is checked again while reading, because the file can grow after fstat; the text
    // passes the limit by less than one buffer.
    while (text.size() <= size_t(MAXSCRIPTBYTES) && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    if (text.size() > size_t(MAXSCRIPTBYTES)) {
        error = std::string("key script ") + path + " is larger than " + std::to_string(MAXSCRIPTBYTES >> 20) + " MiB";
        return false;
    }
    if (!parse(text, error))
        return false;
    // A script of only blank and "#" lines parses without error and is refused here; every entry
    // holds at least one step.
    if (total == 0) {
        error = std::string("key script ") + path + " holds no steps";
        return false;
    }
    return true;
}

bool SKEYSCRIPT::poll(uint8_t keys[omra::KEYCOUNT])
{
    for (int i = 0; i < omra::KEYCOUNT; ++i)
        keys[i] = 0;
    // The entry of this step, found from the one of the step before.
    while (entry < entries.size() && inentry >= entries[entry].count) {
        // With "2 right" then "1 up", the third call finds inentry at 2, moves to the second entry
        // and plays up; the fourth runs past the list and leaves all keys up.
        inentry = 0;
        ++entry;
    }
    if (entry < entries.size()) {
        for (int b = 0; b < KEY_BUTTONS; ++b)
            if (entries[entry].buttons & (1u << b))
                keys[buttonkeys(b)[0]] = 0x80;
        ++inentry;
    }
    // Counts calls after the end as well, so steps() can exceed length().
    ++position;
    return true;
}
