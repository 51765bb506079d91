#pragma once
// The player's window and sound preferences, kept in "config.ini" in the current folder.
#include <cstdint>

struct SCONFIGDATA {
    int8_t winmode = 1; // 0 full screen, 1 window
    int32_t winposx = INT32_MIN; // INT32_MIN: the window was never placed
    int32_t winposy = 0;
    int32_t windoww = 0; // 0 or less: base size times the best whole scale
    int32_t windowh = 0;
    int8_t soundmute = 0;
    int8_t musicmute = 0;
    int8_t automute = 0;
    int32_t soundvol = 0; // hundredths of a decibel
    int32_t musicvol = 0;
    int8_t soundrev = 0;
    int8_t musicrev = 0;
    int8_t dspdrewtime = 0;
    int8_t redrawparent = 1;
    int8_t autopause = 1;
    int8_t scshomode = 0;
    int8_t usesleep = 0;
    int16_t svfind = -1;

    bool operator==(const SCONFIGDATA &) const = default;
};

struct SCONFIG : SCONFIGDATA {
    SCONFIGDATA snapshot; // as read, to tell whether the file needs writing

    // 1 when a setting differs from what was read.
    int changed() const;
    // The sound and display options back to their defaults; placement, mode and svfind stay.
    void reset();
    void takesnapshot() { snapshot = static_cast<const SCONFIGDATA &>(*this); }
};

extern SCONFIG settings;

// Reads the file when it exists (silently keeping the defaults otherwise), then takes the snapshot.
void readconfig(SCONFIG &config, const char *path = "config.ini");
// Writes the whole file; reports when it cannot be created.
void writeconfig(const SCONFIG &config, const char *path = "config.ini");
// Applies one line of the file to the settings; false when it matches no key.
bool readconfigline(SCONFIG &config, const char *line);
