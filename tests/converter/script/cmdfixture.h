#pragma once
// Command tests of the field, map, battle, item, party and member-dialog families: key lists for
// every name they look up, and one runner for tables of (script, bytes, reports).
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "converter/baseloaders.h"
#include "converter/consttable.h"
#include "converter/usage.h"
#include "core/code/oplayout.h"
#include "scriptfixture.h"

struct CMDREPORT {
    std::string text;
    std::string caption = "エラー";
};

struct CMDCASE {
    const char *name;
    const char *script;
    BYTES code;
    std::vector<CMDREPORT> reports;
};

// Tables generated from (word, value) rows keep their case names and scripts here: CMDCASE
// holds plain pointers.
inline const char *keep(std::string text)
{
    static std::deque<std::string> texts;
    texts.push_back(std::move(text));
    return texts.back().c_str();
}

// One row of a word table: the word put into a script and the bytes the script compiles to.
struct WORDROW {
    const char *word;
    BYTES code;
};
// A case per row: the script is the pattern with its "@" replaced by the row's word, the name the
// prefix and the row's number; no row reports anything.
inline std::vector<CMDCASE> wordcases(const char *prefix, const std::string &pattern, const std::vector<WORDROW> &rows)
{
    std::vector<CMDCASE> cases;
    for (size_t i = 0; i < rows.size(); i++) {
        std::string script = pattern;
        script.replace(script.find('@'), 1, rows[i].word);
        cases.push_back({keep(prefix + std::to_string(i)), keep(script), rows[i].code, {}});
    }
    return cases;
}

class CMDTEST : public SCRIPTTEST {
protected:
    void SetUp() override
    {
        SCRIPTTEST::SetUp();
        saved = {keymvpat, keyshop, keycondflag};
        savedflags = initbtlflags;
        savedgroups = usedgroups;
        saveditems = useditems;
        auto &e = consttable.entries;
        e[2].keys = "nick,title,";
        e[6].keys = "G1,G2,";
        e[10].keys = "Poison,Sleep,";
        e[19].keys = "F0,F1,";
        e[20].keys = "P0,P1,P2,";
        e[21].keys = "B0,B1,";
        e[27].keys = "Plain,Cave,";
        e[28].keys = "Town,Dungeon,";
        e[29].keys = "walk,run,jump,";
        e[30].keys = "fall,fade,";
        e[30].file = "t_info/downefc.txt";
        e[31].keys = "R0,R1,";
        e[35].keys = "name,msg,";
        keymvpat = "wander,patrol,";
        keyshop = "Inn,Smith,";
        keycondflag = "bad(Poison,Sleep),";
        initbtlflags.clear();
    }
    void TearDown() override
    {
        keymvpat = saved[0];
        keyshop = saved[1];
        keycondflag = saved[2];
        initbtlflags = savedflags;
        usedgroups = savedgroups;
        useditems = saveditems;
        SCRIPTTEST::TearDown();
    }

    // Compiles the case's script and checks bytes, reports and the decode walk.
    void check(const CMDCASE &c)
    {
        SBUFFER code = ev(c.script);
        EXPECT_EQ(hex(code), hex(c.code));
        std::vector<std::string> texts = capture.texts();
        ASSERT_EQ(capture.reports.size(), c.reports.size()) << ::testing::PrintToString(texts);
        for (size_t i = 0; i < c.reports.size(); i++) {
            EXPECT_EQ(capture.reports[i].text, c.reports[i].text);
            EXPECT_EQ(capture.reports[i].caption, c.reports[i].caption);
        }
        std::string why;
        EXPECT_TRUE(walkevent(code, &why)) << why;
    }

private:
    std::vector<KEYLIST> saved;
    SLONGVECTOR savedflags;
    SUSAGETRACKER savedgroups, saveditems;
};

// A character reference: target, ride byte, index.
inline BYTES cref(int16_t target, uint8_t ride = 0, uint8_t index = 0)
{
    return u16(uint16_t(target)) + u8(ride) + u8(index);
}
inline BYTES str(const char *text)
{
    BYTES b(text, text + std::char_traits<char>::length(text));
    b.push_back(0);
    return b;
}
// An id list: count and 16-bit ids.
inline BYTES ids(std::vector<int16_t> v)
{
    BYTES b = u16(v.size());
    for (int16_t i : v)
        b = b + u16(uint16_t(i));
    return b;
}
// A music setting without expressions.
inline BYTES music(int16_t m, int32_t mode)
{
    return u16(uint16_t(m)) + u16(0) + u32(uint32_t(mode)) + blk({}) + blk({});
}
inline const BYTES EMPTYBLOCK = u32(0);
