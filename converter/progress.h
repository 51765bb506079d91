#pragma once
// The converter's progress text and the switches that the base settings set.
#include <cstdint>

// Where progress goes: a window (repaint now, then handle one pending event), standard
// output, or a test. The driver never talks to a window directly.
class SPROGRESSSINK {
public:
    virtual ~SPROGRESSSINK() = default;
    // Shows the text at once.
    virtual void show(const char *text) = 0;
    // Handles at most one pending event.
    virtual void pumpone() {}
    // Drops every pending event (clicks made during the conversion).
    virtual void droppending() {}
};

// The text being shown: at most 199 bytes, cut on a whole Shift-JIS character.
inline constexpr int PROGRESSTEXTSIZE = 200;
extern char progresstext[PROGRESSTEXTSIZE];
// 1 while the conversion runs; a click closes the window only once it is 0.
extern uint8_t converting;
// Bit 0: count checks; bit 1: zero state-effect degree warnings; bit 2: log every progress text.
extern uint8_t warnlevel;
// Non-zero: key-value tables report a key given twice.
extern uint8_t warnduplicates;

// Null: progress texts are only kept (and logged when bit 2 of warnlevel is set).
void setprogresssink(SPROGRESSSINK *sink);
SPROGRESSSINK *getprogresssink();

// Shows a progress text. Every section builder and list loader calls it when it starts a file.
void setprogress(const char *text);
