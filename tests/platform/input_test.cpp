/*
 * Checks the platform layer from the key table up to the real SDL window, event queue and message
 * boxes. The clock and event fakes are driven by hand, so their results do not depend on real time
 * or input. The tests that use the real window or event queue end with platformquit, so SDL state
 * is not carried into the next one.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/messagebox.h"
#include "platform/window.h"

namespace {

TEST(SDLKEYMAP, PhysicalKeysGiveTheWindowsScanCodes)
{
    struct CASE {
        int sdl;
        uint8_t key;
    };
    // Keys that share a base code differ by 0x80: Return is 0x1C and keypad Enter 0x9C, keypad 8
    // is 0x48 and the up arrow 0xC8.
    const CASE cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_X, 0x2D},
        {SDL_SCANCODE_C, 0x2E},      {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_5, 0x4C},
        {SDL_SCANCODE_KP_9, 0x49},   {SDL_SCANCODE_F3, 0x3D},     {SDL_SCANCODE_F9, 0x43},
        {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
        // The rest of the keys the game's buttons are made of.
        {SDL_SCANCODE_KP_6, 0x4D},   {SDL_SCANCODE_KP_4, 0x4B},   {SDL_SCANCODE_KP_2, 0x50},
        {SDL_SCANCODE_KP_8, 0x48},   {SDL_SCANCODE_KP_1, 0x4F},   {SDL_SCANCODE_KP_3, 0x51},
        {SDL_SCANCODE_KP_7, 0x47},   {SDL_SCANCODE_S, 0x1F},      {SDL_SCANCODE_D, 0x20},
        {SDL_SCANCODE_F, 0x21},      {SDL_SCANCODE_F4, 0x3E},     {SDL_SCANCODE_F6, 0x40},
        {SDL_SCANCODE_F7, 0x41},     {SDL_SCANCODE_F8, 0x42},
    };
    for (const auto &c : cases)
        EXPECT_EQ(omra::sdlscancodetokey(c.sdl), c.key) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.sdl));
    // 0 means that a scancode has no key, so no real key may map to it.
    EXPECT_EQ(omra::sdlscancodetokey(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(omra::sdlscancodetokey(SDL_SCANCODE_AC_BACK), 0);
}

TEST(SDLKEYMAP, NoTwoKeysShareACode)
{
    int seen[256] = {};
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        // Unmapped scancodes all give 0 and are skipped, or they would count as duplicates.
        if (uint8_t k = omra::sdlscancodetokey(s)) {
            // The count is compared before it goes up: the first scancode with a code sees 0, a
            // second sees 1 and fails.
            EXPECT_EQ(seen[k]++, 0) << "code " << int(k);
        }
    }
}

TEST(FAKES, ClockDifferencesAreSigned32Bit)
{
    // Starts 0x10 short of the 32-bit wrap, so advancing by 0x20 lands on 0x10 while the
    // difference must still come out as 0x20.
    omra::SFAKECLOCK clock(0xFFFFFFF0u);
    uint32_t before = clock.now();
    clock.advance(0x20);
    EXPECT_EQ(clock.now(), 0x10u);
    EXPECT_EQ(omra::clockdiff(clock.now(), before), 0x20);
    EXPECT_EQ(omra::clockdiff(before, clock.now()), -0x20);
    // A fake sleep returns with the clock moved on: 0x10 + 7 = 0x17.
    clock.sleep(7);
    EXPECT_EQ(clock.slept, 7u);
    EXPECT_EQ(clock.now(), 0x17u);
}

TEST(FAKES, EventsComeInOrder)
{
    omra::SFAKEEVENTS events;
    events.push(omra::WE_RESIZE, 800, 600);
    events.postclose();
    omra::SWINEVENT e;
    ASSERT_TRUE(events.next(e));
    EXPECT_EQ(e.kind, omra::WE_RESIZE);
    EXPECT_EQ(e.w, 800);
    ASSERT_TRUE(events.next(e));
    EXPECT_EQ(e.kind, omra::WE_CLOSE);
    EXPECT_FALSE(events.next(e));
}

TEST(SDLWINDOW, OffscreenWindowCarriesTheTitleAsUtf8)
{
    omra::SSDLWINDOW window;
    ASSERT_TRUE(window.create("テストゲーム", 10, 20, 320, 240, false)) << SDL_GetError();
    // Six characters of three UTF-8 bytes each, written as escapes so the expected bytes do not
    // depend on this source's encoding.
    EXPECT_EQ(window.title(), "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0");
    EXPECT_EQ(omra::mainsdlwindow(), window.sdlwindow());
    int w, h;
    window.clientsize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    window.destroy();
    EXPECT_FALSE(window.exists());
    EXPECT_EQ(omra::mainsdlwindow(), nullptr);
    omra::platformquit();
}

TEST(SDLEVENTS, PostedCloseArrives)
{
    ASSERT_TRUE(omra::platforminit());
    omra::SSDLEVENTS events;
    omra::SWINEVENT e;
    // Empties the queue first, so a close seen below can only come after postclose.
    while (events.next(e)) {
    }
    events.postclose();
    bool closed = false;
    while (events.next(e))
        closed = closed || e.kind == omra::WE_CLOSE;
    EXPECT_TRUE(closed);
    omra::platformquit();
}

TEST(MESSAGEBOX, TurnedOffBoxesGoToStandardError)
{
    // Must be set in the environment before the run; the assertion stops the test before a real
    // box could open.
    ASSERT_NE(std::getenv("OMRA_NO_BOXES"), nullptr);
    EXPECT_FALSE(omra::messageboxesavailable());
    testing::internal::CaptureStderr();
    omra::showmessagebox("読めません", "エラー");
    std::string out = testing::internal::GetCapturedStderr();
    // The title comes first, though it is the second argument, then a colon, the text and a
    // newline.
    EXPECT_EQ(out, "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC: \xE8\xAA\xAD\xE3\x82\x81\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93\n");
}

} // namespace
