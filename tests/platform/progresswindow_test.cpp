// The converter's progress window on the offscreen video driver: it opens hidden, draws its text
// in the Japanese face with word wrap, and handles events without ever waiting.
#include <gtest/gtest.h>

#include <string>

#include "platform/progresswindow.h"

namespace {

TEST(ProgressWindow, DrawsTextAndWrapsLongLines)
{
    omra::SPROGRESSWINDOW window;
    if (!window.open("omrabake test", 240, 120))
        GTEST_SKIP() << "no video driver";
    window.show();
    EXPECT_EQ(window.inkpixels(), 0);
    window.settext("基本情報を解読中…");
    int one = window.inkpixels();
    EXPECT_GT(one, 50);
    // Two lines of the same text draw about twice the ink.
    window.settext("基本情報を解読中…\n基本情報を解読中…");
    EXPECT_GT(window.inkpixels(), one * 3 / 2);
    // Text wider than the window wraps instead of running off its right edge.
    std::string longtext;
    for (int i = 0; i < 40; i++)
        longtext += "表";
    window.settext(longtext);
    int wrapped = window.inkpixels();
    window.settext(longtext.substr(0, 20));
    EXPECT_GT(wrapped, window.inkpixels() * 3 / 2);
    window.pumpone();
    window.droppending();
    EXPECT_FALSE(window.closerequested());
}

TEST(ProgressWindow, LatinTextWrapsAtBlanks)
{
    omra::SPROGRESSWINDOW window;
    if (!window.open("omrabake test", 200, 200))
        GTEST_SKIP() << "no video driver";
    window.settext("t_info/a_rather_long_file_name.txt could not be opened at all");
    EXPECT_GT(window.inkpixels(), 100);
    window.settext("");
    EXPECT_EQ(window.inkpixels(), 0);
}

} // namespace
