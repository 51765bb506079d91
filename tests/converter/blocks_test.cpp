// Blocks of definition files, line counts and opening with a report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/lines/linecursor.h"
#include "converter/lines/linereader.h"
#include "core/base/report.h"
#include "cvfixture.h"
#include "tests/support/logfile.h"

namespace {

TEST(Blocks, ReadBlockLineStopsAtHeaderAndEmptyLine)
{
    TEMPGAME game;
    game.write("t_info/b.txt", "<one>\na\n# comment\nb\n<two>\nc\n!\nd\n<one>\ne\n");
    SFGETSTK reader;
    ASSERT_TRUE(openreport(reader, "t_info/b.txt"));
    ASSERT_STREQ(reader.nextline(), "<one>");
    ASSERT_EQ(readblockline(reader), 1);
    EXPECT_STREQ(reader.cursor, "a");
    ASSERT_EQ(readblockline(reader), 1);
    EXPECT_STREQ(reader.line.c_str(), "b");
    EXPECT_EQ(readblockline(reader), 0); // the header of the next block
    EXPECT_STREQ(reader.nextline(), "<two>"); // read again by the next search
    ASSERT_EQ(readblockline(reader), 1);
    EXPECT_STREQ(reader.line.c_str(), "c");
    EXPECT_EQ(readblockline(reader), 0); // the "!" line ends the block and is consumed
    EXPECT_STREQ(reader.nextline(), "d");
    EXPECT_STREQ(reader.nextline(), "<one>");
    EXPECT_EQ(readblockline(reader), 1);
    EXPECT_EQ(readblockline(reader), 0); // end of file
}

TEST(Blocks, ReadBlockText)
{
    TEMPGAME game;
    game.write("t_info/b.txt", "<a>\nx\ny\n<b>\n<c>\np\n!\nq\n<d>\n");
    SFGETS reader;
    ASSERT_TRUE(reader.tryopen("t_info/b.txt"));
    reader.nextline();
    EXPECT_STREQ(readblocktext(reader, "|").c_str(), "x|y");
    EXPECT_STREQ(reader.nextline(), "<b>");
    EXPECT_EQ(readblocktext(reader, "|").get(), nullptr); // a block without lines gives no text
    EXPECT_STREQ(reader.nextline(), "<c>");
    // Event scripts run to the next header: the "!" line adds nothing and ends nothing.
    EXPECT_STREQ(readblocktext(reader, "", false).c_str(), "pq");
    EXPECT_STREQ(reader.nextline(), "<d>");
}

TEST(Blocks, CountLinesRewindsAndCountHeaders)
{
    TEMPGAME game;
    game.write("t_info/c.txt", "a\n# note\nb\\\nc\n<h>\n!\n");
    SFGETS reader;
    ASSERT_TRUE(reader.tryopen("t_info/c.txt"));
    EXPECT_EQ(countlines(reader), 4); // a, bc, <h>, the empty line
    EXPECT_STREQ(reader.nextline(), "a");
    EXPECT_EQ(countheaders("t_info/c.txt"), 1);

    REPORTCAPTURE capture;
    EXPECT_EQ(countheaders("t_info/none.txt"), 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "t_info/none.txtが開けません！");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
}

TEST(Blocks, OpenWithContextAndFirstField)
{
    TEMPGAME game;
    game.write("t_info/f.txt", "name, 1, 2\nsecond\n");
    REPORTCAPTURE capture;
    SFGETSTK reader;
    EXPECT_FALSE(openctx(reader, "t_info/missing.txt", "敵情報"));
    ASSERT_EQ(capture.texts(), std::vector<std::string>{"敵情報が開けません！"});
    ASSERT_TRUE(openctx(reader, "t_info/f.txt", "x"));
    EXPECT_STREQ(firstfield(reader, ","), "name");
    EXPECT_STREQ(nextfield(reader.cursor, ","), "1");
    EXPECT_STREQ(firstfield(reader, ","), "second");
    EXPECT_EQ(firstfield(reader, ","), nullptr);
}

// A log line made of three texts (an absent one adds nothing), and a string as one line.
TEST(Blocks, LogLinesJoinTheirTexts)
{
    TEMPGAME game;
    writelog3("one", "two", "three");
    writelog3("a", nullptr, "c");
    writelogstr(SSTR("whole line"));
    EXPECT_EQ(logmessages(game.read("log.txt")), (std::vector<std::string>{"onetwothree", "ac", "whole line"}));
}

} // namespace
