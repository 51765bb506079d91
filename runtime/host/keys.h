#pragma once
// The logical keys of the current step. The raw keyboard is folded into 18 buttons and four
// derived values once per step; every task reads only these.
#include <cstdint>

namespace omra {
class SKEYBOARD;
}

enum KEYINDEX {
    KEY_RIGHT = 0,
    KEY_LEFT = 1,
    KEY_DOWN = 2,
    KEY_UP = 3,
    KEY_DECIDE = 4,
    KEY_CANCEL = 5,
    KEY_EXTRA1 = 6, // also the key that advances a waiting screen
    KEY_EXTRA2 = 7,
    KEY_EXTRA3 = 8,
    KEY_EXTRA4 = 9,
    KEY_EXTRA5 = 10,
    KEY_ESC = 11,
    KEY_F3 = 12,
    KEY_F4 = 13,
    KEY_F6 = 14,
    KEY_F7 = 15,
    KEY_F8 = 16,
    KEY_F9 = 17, // F9 and F12
    KEY_BUTTONS = 18,
    KEY_FIRSTPRESS = 18,
    KEY_REPEAT = 19,
    KEY_FIRE = 20,
    KEY_ANYHELD = 21,
    KEY_STATECOUNT = 22,
};

struct SKEYSTATE {
    // A button byte is 0x80 while down; the repeat counter (19) is a signed byte.
    uint8_t b[KEY_STATECOUNT] = {};

    uint8_t &operator[](int i) { return b[i]; }
    uint8_t operator[](int i) const { return b[i]; }
    bool down(int button) const { return b[button] != 0; }
    bool firstpress() const { return b[KEY_FIRSTPRESS] != 0; }
    bool fire() const { return b[KEY_FIRE] != 0; }

    // Rebuilds the state from the global key buffer.
    void update();
    // Rebuilds the state from 256 key bytes indexed by scan code.
    void update(const uint8_t keys[256]);
    void clear();
};

extern SKEYSTATE keystate;

// The scan codes that make up a button (0-terminated lists), and the button of a scan code (-1 none).
const uint8_t *buttonkeys(int button);
int keybutton(uint8_t scancode);

// The last key bytes read from the keyboard.
extern uint8_t keybuffer[256];

// Takes the keyboard to read from (the caller keeps it alive until closeinput). 1 on success.
int openinput(omra::SKEYBOARD *keyboard);
// Reads the keyboard into keybuffer. 1 when read. When the keys cannot be read (the window has
// lost the focus) every key counts as up, so that no key stays held while the game is away.
int pollkeyboard();
void closeinput();
