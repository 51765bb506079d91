#pragma once
// The keyboard as 256 key bytes indexed by the Windows design's scan codes (Esc 0x01, Enter 0x1C,
// arrows 0xC8/0xCB/0xCD/0xD0, ...): a byte is 0x80 while its key is down.
#include <cstdint>

namespace omra {

constexpr int KEYCOUNT = 256;

class SKEYBOARD {
public:
    virtual ~SKEYBOARD() = default;
    // Fills the 256 key bytes; false when the keys cannot be read now (no keyboard focus).
    virtual bool poll(uint8_t keys[KEYCOUNT]) = 0;
};

// The keyboard of the SDL window. Creating it stops SDL's text input, so that an input method
// does not swallow key presses.
class SSDLKEYBOARD : public SKEYBOARD {
public:
    SSDLKEYBOARD();
    bool poll(uint8_t keys[KEYCOUNT]) override;
};

// Keys set by the caller.
class SFAKEKEYBOARD : public SKEYBOARD {
public:
    SFAKEKEYBOARD() { clear(); }
    bool poll(uint8_t out[KEYCOUNT]) override
    {
        ++polls;
        if (!focused)
            return false;
        for (int i = 0; i < KEYCOUNT; ++i)
            out[i] = keys[i];
        return true;
    }
    void clear()
    {
        for (auto &k : keys)
            k = 0;
    }
    void press(int code) { keys[code & 0xFF] = 0x80; }
    void release(int code) { keys[code & 0xFF] = 0; }

    uint8_t keys[KEYCOUNT];
    bool focused = true;
    int polls = 0;
};

// The scan code of an SDL scancode; 0 for keys that have none.
uint8_t sdlscancodetokey(int sdlscancode);

} // namespace omra
