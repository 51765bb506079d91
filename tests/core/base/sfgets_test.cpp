/*
 * Checks a reader that turns the physical lines of a text file into logical ones, dropping
 * comments and blank lines and joining lines that end in a backslash. The fixture writes the bytes
 * of a case to a temporary file, opens it with a reader and calls nextline until it returns null.
 * Other tests cover raw lines, the token cursor, going back to an earlier position, and a store
 * that keeps file contents for as long as it lives.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/base/sfgets.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/tempfolder.h"

namespace {

// Writes small Shift-JIS files into a folder of their own.
class LineFiles : public testing::Test {
protected:
    void SetUp() override
    {
        dir = folder.path();
    }
    // The fixture's members still exist at this point, so the files are removed before folder is
    // destroyed.
    void TearDown() override
    {
        for (const std::string &p : written)
            std::remove(p.c_str());
    }
    // Binary mode keeps CR and LF exactly as given on any platform. An existing file of the same
    // name is overwritten, which lines() and the store test rely on; its path is then listed twice
    // and the second remove simply fails.
    std::string make(const std::string &name, const std::string &bytes)
    {
        std::string path = dir + "/" + name;
        std::FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        written.push_back(path);
        return path;
    }
    // Every logical line of a file.
    std::vector<std::string> lines(const std::string &bytes)
    {
        SFGETS reader;
        EXPECT_TRUE(reader.tryopen(make("t.txt", bytes).c_str()));
        std::vector<std::string> out;
        // Each line is copied before the next call, because the reader reuses its own line for the
        // next one.
        while (const char *line = reader.nextline())
            out.push_back(line);
        // The end is lasting: a further call gives null again, and the reader no longer holds a
        // line.
        EXPECT_EQ(reader.nextline(), nullptr);
        EXPECT_EQ(reader.line.get(), nullptr);
        return out;
    }
    TEMPFOLDER folder;
    std::string dir;
    std::vector<std::string> written;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(LineFiles, LogicalLines)
{
    struct Case {
        const char *name;
        std::string bytes;
        Lines expect;
    };
    const std::string longline(1000, 'x');
    // Comments and empty lines inside a continuation are passed over, so "ab\", "#note", "cd"
    // gives "abcd". A bang line gives an empty line on its own, but after a continuation it only
    // ends it: "ab", "cd". After two backslashes it does not, and the lines still join. The second
    // byte of ソ and 表 is 5C, the code of a backslash, so the end of a line has to be judged by
    // whole characters. Texts with a NUL need their length given, as the std::string would
    // otherwise stop there.
    const Case cases[] = {
        {"comments, blanks and bang lines", "#comment\n\na\n!\nb\n", {"a", "", "b"}},
        {"continuation over a comment", "ab\\\n#note\ncd\n", {"abcd"}},
        {"continuation over an empty line", "ab\\\n\ncd\n", {"abcd"}},
        {"bang ends a continuation", "ab\\\n!\ncd\n", {"ab", "cd"}},
        {"bang with text is empty", "!ignored text\nz\n", {"", "z"}},
        {"double backslash then bang", "ab\\\\\n!\ncd\n", {"abcd"}},
        {"ソ is not continued", "アソ\nx\n", {"アソ", "x"}},
        {"表 is not continued", "表\nx\n", {"表", "x"}},
        {"backslash after ソ continues", "ソ\\\nx\n", {"ソx"}},
        {"CRLF file", "a\r\n#c\r\n\r\nb\\\r\nc\r\n", {"a", "bc"}},
        {"no final line feed", "a\nb", {"a", "b"}},
        {"backslash on the last line", "a\\", {"a"}},
        {"continued into the end", "a\\\n#only a comment", {"a"}},
        {"line of 1000 bytes", longline + "\nz\n", {longline, "z"}},
        {"long line continued", longline + "\\\r\n" + longline + "\r\n", {longline + longline}},
        {"CR alone stays", "a\rb\n", {"a\rb"}},
        {"empty file", "", {}},
        {"only comments", "#a\n\n#b", {}},
        // A NUL ends its line's text; the lines after it are whole.
        {"NUL inside a line", std::string("ab\0cd\nef\n", 9), {"ab", "ef"}},
        {"NUL before a backslash", std::string("ab\0\\\ncd\n", 8), {"ab", "cd"}},
        {"NUL starts a line", std::string("\0x\ny\n", 5), {"y"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lines(c.bytes), c.expect) << c.name;
}

// Physical lines keep comments and empty lines and lose only their line ending, whether CR LF or
// LF; a last line without one still counts.
TEST_F(LineFiles, RawLines)
{
    std::string path = make("raw.txt", "#a\r\n\n" + std::string(300, 'y') + "\nlast");
    SFGETS reader;
    ASSERT_TRUE(reader.tryopen(path.c_str()));
    // The line comes as a start and a length, so it is copied by length. An empty optional keeps
    // the end of the file apart from an empty line, which is a valid result.
    auto raw = [&reader]() -> std::optional<std::string> {
        const char *start = nullptr;
        size_t n = 0;
        if (!reader.nextphysical(start, n))
            return std::nullopt;
        return std::string(start, n);
    };
    EXPECT_EQ(raw(), "#a");
    EXPECT_EQ(raw(), "");
    EXPECT_EQ(raw().value_or("").size(), 300u);
    EXPECT_EQ(raw(), "last");
    EXPECT_EQ(raw(), std::nullopt);
}

TEST_F(LineFiles, OpeningAndTheTokenCursor)
{
    SFGETS none;
    EXPECT_FALSE(none.tryopen((dir + "/missing.txt").c_str()));
    // A reader whose open failed may still be asked for lines and answers as if at the end.
    EXPECT_EQ(none.nextline(), nullptr);

    make("Mixed.TXT", "one,two\n");
    SFGETSTK reader;
    EXPECT_EQ(reader.cursor, nullptr);
    // Names from game data use Windows separators and any case.
    ASSERT_TRUE(reader.tryopen((dir + "\\mixed.txt").c_str()));
    char *line = reader.nextline();
    ASSERT_NE(line, nullptr);
    // Each new line puts the cursor at the start of the reader's own line buffer, so a tokenizer
    // moves within that buffer and not within a copy. At the end the cursor becomes null together
    // with the line.
    EXPECT_EQ(reader.cursor, line);
    EXPECT_EQ(reader.cursor, reader.line.get());
    EXPECT_STREQ(reader.cursor, "one,two");
    EXPECT_EQ(reader.nextline(), nullptr);
    EXPECT_EQ(reader.cursor, nullptr);

    // Opening again starts over.
    ASSERT_TRUE(reader.tryopen((dir + "/Mixed.TXT").c_str()));
    EXPECT_STREQ(reader.nextline(), "one,two");
}

TEST_F(LineFiles, LookingAheadAndComingBack)
{
    SFGETS reader;
    ASSERT_TRUE(reader.tryopen(make("ahead.txt", "#c\r\none\r\ntw\\\r\no\r\n<three>\r\n").c_str()));
    EXPECT_EQ(reader.tell(), 0u);
    EXPECT_STREQ(reader.nextline(), "one");
    // The mark lies after "one" and before "tw\", so seeking to it later has to rebuild the joined
    // line.
    const size_t mark = reader.tell();
    // One call passes a whole logical line: both "tw\" and "o" are skipped, and the next read
    // gives "<three>".
    EXPECT_TRUE(reader.skipline());
    // Passing over a line keeps the line last read.
    EXPECT_STREQ(reader.line.c_str(), "one");
    EXPECT_STREQ(reader.nextline(), "<three>");
    EXPECT_FALSE(reader.skipline());
    reader.seek(mark);
    EXPECT_STREQ(reader.nextline(), "two");
    // A position far beyond the file is accepted and reads as the end.
    reader.seek(1u << 30);
    EXPECT_EQ(reader.nextline(), nullptr);
    reader.close();
    EXPECT_FALSE(reader.isopen());
    EXPECT_EQ(reader.nextline(), nullptr);
}

TEST_F(LineFiles, AStoreReadsEachFileOnce)
{
    const std::string path = make("kept.txt", "first\n");
    const std::string missing = dir + "/later.txt";
    SFGETS reader;
    {
        SFILESTORE store;
        ASSERT_TRUE(reader.tryopen(path.c_str()));
        EXPECT_FALSE(reader.tryopen(missing.c_str()));
        // Both files change on disk while the store lives: one gets new contents, the other comes
        // into being after a failed open. The checks below must see neither change.
        make("kept.txt", "second\n");
        make("later.txt", "now\n");
        {
            // The inner store ends at this brace, before the checks, so they also show that its
            // end does not empty the outer one.
            SFILESTORE inner; // shares the outer store
        }
        // Within the store a file is what it was when first read, a missing file stays missing.
        ASSERT_TRUE(reader.tryopen(path.c_str()));
        EXPECT_STREQ(reader.nextline(), "first");
        EXPECT_FALSE(reader.tryopen(missing.c_str()));
    }
    // With the outer store gone the same reader goes back to the disk and sees both changes.
    ASSERT_TRUE(reader.tryopen(path.c_str()));
    EXPECT_STREQ(reader.nextline(), "second");
    EXPECT_TRUE(reader.tryopen(missing.c_str()));
}

// A named pipe at a definition file's name is a file that cannot be opened: no wait for a writer.
TEST_F(LineFiles, APipeIsNotOpened)
{
    std::string path = dir + "/item.txt";
    // Creating the pipe is asserted first because tryopen also returns false for a missing file,
    // so without the pipe the check below would prove nothing.
    ASSERT_TRUE(makehostilefile(path, HOSTILEFILE::PIPE));
    EXPECT_EQ(tryhostilefile([&path] {
                  SFGETS reader;
                  return reader.tryopen(path.c_str());
              }),
              0);
}
