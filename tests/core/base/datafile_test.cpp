/*
 * Builds a small data file in memory, writes it to a temporary folder and checks that SBUFFER and
 * the path-based loaders give back what went in. The same offset-table layout is used twice, once
 * for the sections and again inside sections that hold records, so one helper makes both levels.
 * SetUp keeps unscrambled copies of all content, and the tests compare loaded bytes with those.
 * Later tests damage the file, replace it or point the loaders at a missing one, and check
 * returned values and captured reports. The data file path is shared state, so tests that set it
 * put the default back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/base/datafile.h"
#include "core/base/report.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/tempfolder.h"

namespace {

using Bytes = std::string;

// Writes the lowest byte first whatever the host's byte order: 0x1234 becomes 34 12 00 00.
Bytes u32(uint32_t v)
{
    return Bytes{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)};
}

// The length prefix counts the content only, not its own four bytes, and is never scrambled.
Bytes block(const Bytes &content)
{
    return u32((uint32_t)content.size()) + content;
}

// XORs each byte with the low byte of its index, so applying it twice restores the input. The
// index starts at 0 for every block, which means a block must be scrambled on its own before it is
// joined to others.
Bytes scrambled(Bytes content)
{
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = (char)(content[i] ^ (char)(i & 0xFF));
    return content;
}

// An offset-table list of blocks made from the given contents.
Bytes offsetlist(const std::vector<Bytes> &contents)
{
    Bytes table, blocks;
    for (const Bytes &c : contents) {
        // The offset is taken before the block is appended and counts from the end of the table,
        // not from the start of the file. Contents of 2 and 1 bytes get offsets 0 and 6, because
        // the first block takes 4 + 2 bytes.
        table += u32((uint32_t)blocks.size());
        blocks += block(c);
    }
    // The leading number is the table's size in bytes, four per entry: 23 sections give 92.
    return u32((uint32_t)table.size()) + table + blocks;
}

// Sections whose content is itself an offset list. SetUp writes every other section as one
// scrambled block, so tests load those with record -1.
const std::set<int> RECORDLISTS = {5, 6, 7, 8, 9, 20, 22};

// Passes the length explicitly, so NUL bytes inside the content survive the comparison.
Bytes bytesof(const SBUFFER &b)
{
    return Bytes((const char *)b.data(), b.len());
}

// A data file of 23 sections written out byte by byte, with what each section and record holds.
class DataFile : public testing::Test {
protected:
    void SetUp() override
    {
        dir = folder.path();
        path = dir + "/b_info.dat";
        std::vector<Bytes> sections;
        for (int s = 0; s < DATAFILESECTIONS; ++s) {
            if (RECORDLISTS.count(s)) {
                // Section 6 has no records; the others have s % 4 + 2 records.
                int n = s == 6 ? 0 : s % 4 + 2;
                std::vector<Bytes> records;
                for (int k = 0; k < n; ++k) {
                    // Each record has a NUL inside and a tail that grows by 7 bytes, so lengths
                    // differ and a wrong offset or a stop at the NUL shows up. Record 7.2 is 10 +
                    // 1 + 14 = 25 bytes long.
                    Bytes r = "record " + std::to_string(s) + "." + std::to_string(k) + Bytes(1, '\0') + Bytes(k * 7, (char)0xA5);
                    records.push_back(r);
                    records.back() = scrambled(r);
                    plainrecords[s].push_back(r);
                }
                // Only the record contents are scrambled here; the list's table and block lengths
                // stay plain, unlike a section without records, which is scrambled whole.
                sections.push_back(offsetlist(records));
            } else {
                Bytes c = "section " + std::to_string(s);
                if (s == 0)
                    c += Bytes(300, '\0'); // past 256, where the scramble wraps
                plainsections[s] = c;
                sections.push_back(scrambled(c));
            }
        }
        Bytes list = offsetlist(sections);
        // The outermost length covers the whole list. The section table therefore starts at byte
        // 8, and the first section block at 8 + 4 * 23 = 100.
        write(path, u32((uint32_t)list.size()) + list);
    }
    void TearDown() override
    {
        // Results of remove are ignored, so a name listed twice or already gone does no harm.
        for (const std::string &p : files)
            std::remove(p.c_str());
        std::remove(path.c_str());
    }
    void write(const std::string &p, const Bytes &bytes)
    {
        std::FILE *f = std::fopen(p.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // TearDown removes the main file separately, so only other names are noted. A test that
        // creates a file without this helper must add its name to the list itself.
        if (p != path)
            files.push_back(p);
    }
    TEMPFOLDER folder;
    std::string dir, path;
    std::vector<std::string> files;
    std::map<int, Bytes> plainsections;
    std::map<int, std::vector<Bytes>> plainrecords;
};

} // namespace

TEST_F(DataFile, LoadsEverySectionAndRecord)
{
    REPORTCAPTURE capture;
    for (const auto &[s, content] : plainsections) {
        SBUFFER buffer;
        buffer.loadsection(path.c_str(), s, -1);
        EXPECT_EQ(bytesof(buffer), content) << "section " << s;
    }
    // Section 6 never gets an entry in this map, because SetUp adds one only when it stores a
    // record.
    for (const auto &[s, records] : plainrecords) {
        for (size_t k = 0; k < records.size(); ++k) {
            SBUFFER buffer;
            buffer.loadsection(path.c_str(), s, (int)k);
            EXPECT_EQ(bytesof(buffer), records[k]) << "section " << s << " record " << k;
        }
    }
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(DataFile, WalksRecordListsRecordByRecord)
{
    REPORTCAPTURE capture;
    for (int s : RECORDLISTS) {
        SBUFFER section;
        uint32_t cursor = 0;
        section.loadrawsection(path.c_str(), s, cursor);
        std::vector<Bytes> seen;
        // The raw load has already moved the cursor past the table, and each readrecord moves it
        // past one block. This relies on the records lying back to back in table order, as
        // offsetlist writes them.
        while (cursor < section.len()) {
            SBUFFER record;
            record.readrecord(section, cursor);
            seen.push_back(bytesof(record));
        }
        // For section 6 the lookup creates an empty vector, which matches a walk that never enters
        // the loop.
        EXPECT_EQ(seen, plainrecords[s]) << "section " << s;
        EXPECT_EQ(cursor, section.len());
        if (s == 6) {
            EXPECT_EQ(bytesof(section), u32(0)) << "an empty record list is its table length alone";
        }
    }
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(DataFile, IndexPastATableIsReported)
{
    struct Case {
        int section, record;
    };
    // Section 5 has 3 records; section 6 none; 23 sections in all.
    const Case cases[] = {{5, 3}, {6, 0}, {23, -1}, {23, 0}, {100000, -1}};
    for (const Case &c : cases) {
        REPORTCAPTURE capture;
        SBUFFER buffer;
        // Old content makes the length check meaningful: a failed load must empty the buffer, not
        // leave what it held.
        buffer.addbytes("old", 3);
        buffer.loadsection(path.c_str(), c.section, c.record);
        EXPECT_EQ(buffer.len(), 0u);
        // Stops the test here if the count is wrong, since the next lines read reports[0].
        ASSERT_EQ(capture.reports.size(), 1u) << c.section << "/" << c.record;
        EXPECT_EQ(capture.reports[0].text, "サーチ番号が最大値を超えています。");
        EXPECT_EQ(capture.reports[0].caption, "エラー");
    }
    REPORTCAPTURE capture;
    SBUFFER buffer;
    uint32_t cursor = 0;
    buffer.loadrawsection(path.c_str(), 30, cursor);
    EXPECT_EQ(buffer.len(), 0u);
    EXPECT_EQ(cursor, 0u);
    EXPECT_EQ(capture.reports.size(), 1u);
}

TEST_F(DataFile, MissingFileIsReportedByName)
{
    REPORTCAPTURE capture;
    std::string missing = dir + "/nothing.dat";
    SBUFFER buffer;
    buffer.addbytes("old", 3);
    buffer.loadsection(missing.c_str(), 0, -1);
    EXPECT_EQ(buffer.len(), 0u);
    uint32_t cursor = 0;
    buffer.loadrawsection(missing.c_str(), 5, cursor);
    EXPECT_EQ(cursor, 0u);
    ASSERT_EQ(capture.reports.size(), 2u);
    EXPECT_EQ(capture.reports[0].text, missing + "が読み出せません。");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    EXPECT_EQ(opensection(missing.c_str(), -1, -1), nullptr);
}

// A named pipe or an endless device in place of the data file is reported as a file that
// cannot be opened, at once: no reader waits for a writer or reads for ever.
TEST_F(DataFile, APipeOrADeviceIsReportedAsAFileThatCannotBeOpened)
{
    for (HOSTILEFILE kind : {HOSTILEFILE::PIPE, HOSTILEFILE::ZEROLINK}) {
        std::string path = dir + "/b_info.dat";
        ASSERT_TRUE(makehostilefile(path, kind)) << hostilename(kind);
        // The lambda returns true when something is wrong, so 0 means both checks held. The
        // captured texts are compared before checkdatafile runs, as that call makes a report of
        // its own for a file it cannot open.
        EXPECT_EQ(tryhostilefile([&path] {
                      REPORTCAPTURE capture;
                      SBUFFER buffer;
                      buffer.loadsection(path.c_str(), 0, -1);
                      bool said = capture.texts() == std::vector<std::string>{path + "が読み出せません。"};
                      return !said || checkdatafile(path.c_str()) != DATAFILESHAPE::UNOPENED;
                  }),
                  0)
            << hostilename(kind);
    }
}

TEST_F(DataFile, GameDataFileByItsSetName)
{
    REPORTCAPTURE capture;
    std::string saved = getdatafilepath();
    EXPECT_EQ(saved, "b_info.dat");
    setdatafilepath(path.c_str());
    SBUFFER buffer;
    EXPECT_EQ(loadsection(&buffer, 9, 1), 1);
    EXPECT_EQ(bytesof(buffer), plainrecords[9][1]);
    EXPECT_EQ(loadsection(&buffer, 4, -1), 1);
    EXPECT_EQ(bytesof(buffer), plainsections[4]);
    // Null brings back the default name. Without this, later tests in the same process would start
    // with a path into this test's folder.
    setdatafilepath(nullptr);
    EXPECT_STREQ(getdatafilepath(), "b_info.dat");
}

TEST_F(DataFile, RecordCountsOfTheRecordLists)
{
    REPORTCAPTURE capture;
    setdatafilepath(path.c_str());
    // Section 6 must give 0, which keeps an empty list distinct from the -1 for a bad section
    // number or a missing file.
    for (int s : RECORDLISTS)
        EXPECT_EQ(recordcount(s), int(plainrecords[s].size())) << s;
    EXPECT_EQ(recordcount(DATAFILESECTIONS), -1);
    EXPECT_EQ(recordcount(-1), -1);
    setdatafilepath((dir + "/missing.dat").c_str());
    EXPECT_EQ(recordcount(9), -1);
    setdatafilepath(nullptr);
    // The caller says what a missing record means.
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(DataFile, OpensectionStandsAtTheBlockLength)
{
    std::FILE *f = opensection(path.c_str(), 7, 2);
    ASSERT_NE(f, nullptr);
    uint8_t len[4];
    ASSERT_EQ(std::fread(len, 1, 4, f), 4u);
    // Comparing one byte is enough because the record is 25 bytes long, so the upper three length
    // bytes are zero.
    EXPECT_EQ(len[0], plainrecords[7][2].size());
    std::fclose(f);
}

TEST_F(DataFile, CorruptLengthsNeverAllocateMoreThanTheFile)
{
    REPORTCAPTURE capture;
    // A section block that claims nearly 4 GB, then 5 bytes.
    Bytes bad = u32(4) + u32(0) + u32(0xFFFFFFF0) + "hello";
    std::string badpath = dir + "/bad.dat";
    write(badpath, u32((uint32_t)bad.size()) + bad);
    SBUFFER buffer;
    buffer.loadsection(badpath.c_str(), 0, -1);
    // The load stops at the five bytes present. They were written plain, so undoing the scramble
    // alters them: "hello" comes out as "hdnok".
    EXPECT_EQ(bytesof(buffer), scrambled("hello"));

    // A table that claims a million entries but is cut short.
    Bytes hugetable = u32(4000000) + u32(0);
    // Entry 500000 lies inside the claimed 4000000-byte table, but its place at byte 2000008 is
    // far past the end of this 12-byte file. Checking the index against the claimed size alone
    // would let it through.
    write(badpath, u32((uint32_t)hugetable.size()) + hugetable);
    buffer.loadsection(badpath.c_str(), 500000, -1);
    EXPECT_EQ(buffer.len(), 0u);

    // A file cut inside its first length.
    write(badpath, Bytes("\x05\x00", 2));
    buffer.loadsection(badpath.c_str(), 0, -1);
    EXPECT_EQ(buffer.len(), 0u);
    EXPECT_EQ(capture.reports.size(), 2u);
}

TEST_F(DataFile, SaveBlocksRoundTrip)
{
    std::string savepath = dir + "/game01.dat";
    files.push_back(savepath);
    SBUFFER state, empty;
    // Stores only the low byte of each value, and runs past 256 bytes so that the scramble index
    // wraps.
    for (int i = 0; i < 300; ++i)
        state.adddata((uint32_t)(i * 7), 1);
    std::FILE *f = std::fopen(savepath.c_str(), "wb");
    state.saveto(f);
    empty.saveto(f);
    std::fclose(f);

    f = std::fopen(savepath.c_str(), "rb");
    Bytes onfile(308, '\0');
    ASSERT_EQ(std::fread(onfile.data(), 1, onfile.size(), f), onfile.size());
    std::fclose(f);
    // 304 is the 4-byte length plus 300 bytes of content; the empty buffer then adds just a zero
    // length, making 308.
    EXPECT_EQ(onfile.substr(0, 304), u32(300) + scrambled(bytesof(state)));
    EXPECT_EQ(onfile.substr(304), u32(0));
    EXPECT_EQ(state.data()[1], 7) << "the buffer itself stays plain";

    f = std::fopen(savepath.c_str(), "rb");
    SBUFFER back, backempty;
    // Starts with content so that reading a zero-length block has to clear it.
    backempty.addbytes("x", 1);
    back.loadfrom(f);
    backempty.loadfrom(f);
    std::fclose(f);
    EXPECT_EQ(bytesof(back), bytesof(state));
    EXPECT_EQ(backempty.len(), 0u);
}

TEST_F(DataFile, WholeFileCheckFindsEachKindOfDamage)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    Bytes whole;
    // The character is held in an int so that a 0xFF byte is not taken for EOF.
    for (int c; (c = std::fgetc(f)) != EOF;)
        whole += char(c);
    std::fclose(f);
    // Section 7's first record offset (its table follows its block length and table length).
    uint32_t section7 = 0;
    for (int i = 0; i < 4; ++i)
        section7 |= uint32_t(uint8_t(whole[8 + 4 * 7 + i])) << (8 * i);
    // Byte 100 is where the section blocks begin. Adding section 7's offset reaches its block, and
    // 8 more skips that block's length and its table length, landing on its first table entry.
    const size_t record7 = 8 + 4 * DATAFILESECTIONS + section7 + 8;
    // Patches a fresh copy at equal length, so each case carries one kind of damage and the other
    // offsets stay true.
    auto with = [&](size_t at, const Bytes &bytes) { return Bytes(whole).replace(at, bytes.size(), bytes); };
    struct CASE {
        const char *what;
        Bytes bytes;
        DATAFILESHAPE shape;
    } cases[] = {
        {"as written", whole, DATAFILESHAPE::WHOLE},
        {"cut inside the last section", whole.substr(0, whole.size() - 3), DATAFILESHAPE::CUTSHORT},
        {"a table of 22 sections", with(4, u32(4 * 22)), DATAFILESHAPE::CUTSHORT},
        {"a section past the end", with(8 + 4 * 3, u32(uint32_t(whole.size()))), DATAFILESHAPE::BROKEN},
        {"a record past its section", with(record7, u32(0x10000)), DATAFILESHAPE::BROKEN},
    };
    REPORTCAPTURE capture;
    for (const CASE &c : cases) {
        write(path, c.bytes);
        EXPECT_EQ(checkdatafile(path.c_str()), c.shape) << c.what;
    }
    // Damage is told through the return value alone; only a failure to open produces a report.
    EXPECT_TRUE(capture.reports.empty());
    // A file that cannot be opened is reported by opening it.
    EXPECT_EQ(checkdatafile((dir + "/none.dat").c_str()), DATAFILESHAPE::UNOPENED);
    EXPECT_EQ(capture.reports.size(), 1u);
}
