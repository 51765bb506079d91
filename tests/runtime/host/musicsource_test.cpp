// The game's own source of music and sound lists: sections 10 and 11 of the data file.
#include "core/base/datafile.h"
#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "core/data/namedrecords.h"
#include "runtime/host/musicsource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include "tests/support/tempfolder.h"

namespace {

using Bytes = std::string;

Bytes u32(uint32_t v) { return Bytes{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

Bytes scrambled(Bytes c)
{
    for (size_t i = 0; i < c.size(); i++)
        c[i] = char(c[i] ^ char(i & 0xFF));
    return c;
}

// A list section as the converter writes it: the count, then each record.
Bytes listsection(uint16_t count, const std::vector<const char *> &files)
{
    SBUFFER b;
    b.adddata(count, 2);
    for (const char *f : files) {
        SMSCINFO r;
        r.names.add("name");
        r.file = f;
        r.write(b);
    }
    return Bytes(reinterpret_cast<const char *>(b.data()), b.len());
}

class MusicSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = temp.path();
        path = (dir / "b_info.dat").string();
        saved = getdatafilepath();
        setdatafilepath(path.c_str());
        setaudiosource(nullptr);
    }
    void TearDown() override
    {
        setdatafilepath(saved.c_str());
    }
    // Every section scrambled whole; only 10 and 11 hold anything.
    void writedata(const Bytes &music, const Bytes &sound)
    {
        Bytes table, blocks;
        for (int s = 0; s < DATAFILESECTIONS; s++) {
            Bytes c = s == SECTION_MUSIC ? music : s == SECTION_SOUND ? sound : Bytes();
            table += u32(uint32_t(blocks.size()));
            blocks += u32(uint32_t(c.size())) + scrambled(c);
        }
        Bytes list = u32(uint32_t(table.size())) + table + blocks;
        Bytes file = u32(uint32_t(list.size())) + list;
        std::FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }
    std::vector<std::string> read(int section, int last, int32_t &count)
    {
        std::vector<SSTR> files;
        count = audiosource().readlist(section, last, files);
        std::vector<std::string> r;
        for (const SSTR &s : files)
            r.push_back(s.c_str());
        return r;
    }

    TEMPFOLDER temp;
    std::filesystem::path dir;
    std::string path, saved;
};

} // namespace

TEST_F(MusicSource, ReadsTheListsUpToTheRecordAskedFor)
{
    writedata(listsection(3, {"music\\title.mid", "music\\field.mid", "music\\battle.mid"}),
              listsection(2, {"sound\\cursor.wav", "sound\\hit.wav"}));
    int32_t count = 0;
    EXPECT_EQ(read(SECTION_MUSIC, 1, count), (std::vector<std::string>{"music\\title.mid", "music\\field.mid"}));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(read(SECTION_SOUND, 0xFFFF, count), (std::vector<std::string>{"sound\\cursor.wav", "sound\\hit.wav"}));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(read(SECTION_SOUND, -1, count).empty());
    EXPECT_EQ(count, 2);
}

TEST_F(MusicSource, EmptyShortAndOverstatedLists)
{
    int32_t count = -1;
    // No music list at all: the section is empty, not even a count.
    writedata(Bytes(), Bytes(1, '\x05'));
    EXPECT_TRUE(read(SECTION_MUSIC, 5, count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(read(SECTION_SOUND, 5, count).empty());
    EXPECT_EQ(count, 0);

    // A count above what the section holds (read unsigned), and a record cut short.
    Bytes cut = listsection(1, {"sound\\bell.wav"});
    cut.resize(cut.size() - 4);
    writedata(listsection(40000, {"a.mid"}), cut);
    EXPECT_EQ(read(SECTION_MUSIC, 10, count), std::vector<std::string>{"a.mid"});
    EXPECT_EQ(count, 40000);
    read(SECTION_SOUND, 0, count);
    EXPECT_EQ(count, 1);
}

TEST_F(MusicSource, NoDataFileNoLists)
{
    // The start of the game reports a missing data file; the lists stay quietly empty.
    REPORTCAPTURE capture;
    int32_t count = -1;
    EXPECT_TRUE(read(SECTION_MUSIC, 0, count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(capture.reports.empty());

    // A data file too short for its sections is reported by the loader.
    std::FILE *f = std::fopen(path.c_str(), "wb");
    std::fputs("xx", f);
    std::fclose(f);
    read(SECTION_SOUND, 0, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(capture.reports.size(), 1u);
}

// The count ends the list: records the section holds beyond it are not read, for one record and
// for several, and a count of 0 reads none.
TEST_F(MusicSource, RecordsBeyondTheCountAreNotRead)
{
    struct CASE {
        uint16_t count;
        std::vector<std::string> files;
    };
    for (const CASE &c : {CASE{0, {}}, CASE{1, {"a.mid"}}, CASE{2, {"a.mid", "b.mid"}}}) {
        writedata(listsection(c.count, {"a.mid", "b.mid", "c.mid"}), listsection(c.count, {"a.wav", "b.wav", "c.wav"}));
        int32_t count = -1;
        EXPECT_EQ(read(SECTION_MUSIC, 10, count), c.files) << c.count;
        EXPECT_EQ(count, c.count);
        std::vector<std::string> sounds;
        for (const std::string &f : c.files)
            sounds.push_back(f.substr(0, 2) + "wav");
        EXPECT_EQ(read(SECTION_SOUND, 0xFFFF, count), sounds) << c.count;
        EXPECT_EQ(count, c.count);
    }
}
