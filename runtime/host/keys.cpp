#include "runtime/host/keys.h"

#include <cstring>

#include "platform/input.h"

SKEYSTATE keystate;
uint8_t keybuffer[256];

static omra::SKEYBOARD *keyboard = nullptr;

// Scan codes per button, as the Windows design assigns them.
static const uint8_t buttonmap[KEY_BUTTONS][5] = {
    {0xCD, 0x4D},             // right: arrow, pad 6
    {0xCB, 0x4B},             // left: arrow, pad 4
    {0xD0, 0x50},             // down: arrow, pad 2
    {0xC8, 0x48},             // up: arrow, pad 8
    {0x9C, 0x1C, 0x2C, 0x39}, // decide: pad Enter, Enter, Z, Space
    {0x52, 0x0E, 0x2D},       // cancel: pad 0, Backspace, X
    {0x4C, 0x2E},             // extra 1: pad 5, C
    {0x4F, 0x1E},             // extra 2: pad 1, A
    {0x51, 0x1F},             // extra 3: pad 3, S
    {0x47, 0x20},             // extra 4: pad 7, D
    {0x49, 0x21},             // extra 5: pad 9, F
    {0x01},                   // Esc
    {0x3D},                   // F3
    {0x3E},                   // F4
    {0x40},                   // F6
    {0x41},                   // F7
    {0x42},                   // F8
    {0x58, 0x43},             // F12, F9
};

const uint8_t *buttonkeys(int button)
{
    static const uint8_t none[1] = {0};
    return button >= 0 && button < KEY_BUTTONS ? buttonmap[button] : none;
}

int keybutton(uint8_t scancode)
{
    if (scancode == 0)
        return -1;
    for (int i = 0; i < KEY_BUTTONS; ++i)
        for (const uint8_t *k = buttonmap[i]; *k; ++k)
            if (*k == scancode)
                return i;
    return -1;
}

void SKEYSTATE::update() { update(keybuffer); }

void SKEYSTATE::update(const uint8_t keys[256])
{
    bool held = false;
    for (int i = 0; i < KEY_BUTTONS; ++i) {
        uint8_t v = 0;
        for (const uint8_t *k = buttonmap[i]; *k; ++k)
            v |= keys[*k] & 0x80;
        b[i] = v;
        held = held || v;
    }
    bool washeld = b[KEY_ANYHELD] != 0;
    b[KEY_ANYHELD] = held;
    b[KEY_FIRE] = 0;
    b[KEY_FIRSTPRESS] = 0;
    int8_t repeat = static_cast<int8_t>(b[KEY_REPEAT]);
    if (washeld && held) {
        if (repeat < 20) {
            ++repeat;
        } else {
            b[KEY_FIRE] = 1;
            repeat = static_cast<int8_t>(repeat - 8);
        }
    } else if (!washeld && held) {
        b[KEY_FIRSTPRESS] = 1;
        b[KEY_FIRE] = 1;
        repeat = 0;
    }
    b[KEY_REPEAT] = static_cast<uint8_t>(repeat);
}

void SKEYSTATE::clear() { std::memset(b, 0, sizeof b); }

int openinput(omra::SKEYBOARD *kb)
{
    keyboard = kb;
    std::memset(keybuffer, 0, sizeof keybuffer);
    return kb != nullptr;
}

int pollkeyboard()
{
    if (!keyboard)
        return 0;
    if (keyboard->poll(keybuffer))
        return 1;
    std::memset(keybuffer, 0, sizeof keybuffer);
    return 0;
}

void closeinput() { keyboard = nullptr; }
