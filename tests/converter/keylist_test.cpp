// Key lists, lookups, the constant table and typed references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/lines/linereader.h"
#include "converter/usage.h"
#include "core/base/report.h"
#include "cvdtype.h"
#include "cvfixture.h"

namespace {

using V = std::vector<std::string>;

// One lookup: expected is the position of the key from 0, or -1 for no match. Both list and name
// may be null.
struct FINDCASE {
    const char *list;
    const char *name;
    int32_t expected;
};

class FindKey : public ::testing::TestWithParam<FINDCASE> {};

TEST_P(FindKey, Index)
{
    REPORTCAPTURE capture;
    // A null context keeps a failed lookup quiet, which the empty capture at the end confirms for
    // the -1 rows.
    EXPECT_EQ(findkey(GetParam().list, ",", GetParam().name, nullptr), GetParam().expected) << GetParam().name;
    // A held list is looked up through its index, with the same results.
    KEYLIST held(GetParam().list);
    EXPECT_EQ(findkey(held.get(), ",", GetParam().name, nullptr), GetParam().expected) << GetParam().name;
    EXPECT_TRUE(capture.reports.empty());
}

TEST(KeyList, AHeldListLooksUpItsCurrentKeys)
{
    KEYLIST list("a,b,");
    EXPECT_EQ(findkey(list.get(), ",", "b", nullptr), 1);
    EXPECT_EQ(findkey(list.get(), ",", "*max", nullptr), 2);
    list = KEYLIST("b,c,d,");
    // b has moved from 1 to 0 and a is gone: an index kept from the old text would still answer 1
    // and 0.
    EXPECT_EQ(findkey(list.get(), ",", "b", nullptr), 0);
    EXPECT_EQ(findkey(list.get(), ",", "a", nullptr), -1);
    EXPECT_EQ(findkey(list.get(), ",", "*max", nullptr), 3);
    KEYLIST moved(std::move(list));
    // Moving and copying must leave the target with a working lookup of its text: in b,c,d, the
    // key d is 2 and c is 1.
    EXPECT_EQ(findkey(moved.get(), ",", "d", nullptr), 2);
    KEYLIST copy;
    copy = moved;
    EXPECT_EQ(findkey(copy.get(), ",", "c", nullptr), 1);
    // Other separators scan the text.
    EXPECT_EQ(findkey(copy.get(), ",c", "d", nullptr), 3);
    // A list of 16 or 32 keys, a power of two: every key is found, a missing name is not.
    for (int n : {16, 32}) {
        std::string text;
        for (int i = 0; i < n; i++)
            text += "k" + std::to_string(i) + ",";
        KEYLIST many(text.c_str());
        // The last key is sought, k15 or k31, so the index has to reach the end of the list.
        EXPECT_EQ(findkey(many.get(), ",", ("k" + std::to_string(n - 1)).c_str(), nullptr), n - 1) << n;
        EXPECT_EQ(findkey(many.get(), ",", "missing", nullptr), -1) << n;
    }
}

// The rows fix these rules: an empty key counts, so c in a,,c, is 2; of two equal keys the first
// wins; a comma inside brackets does not cut, so g after f(a,b) is 1; blanks before a key are
// dropped and those after it kept, so "b " matches and "b" does not; a last key without a comma
// counts. "*last" is the last index and "*max" one more, which is 0 for a null list.
INSTANTIATE_TEST_SUITE_P(
    Table, FindKey,
    ::testing::Values(FINDCASE{"Fire,Ice,Bolt,", "Ice", 1}, FINDCASE{"Fire,Ice,Bolt,", "Fire", 0},
                      FINDCASE{"Fire,Ice,Bolt,", "*last", 2}, FINDCASE{"Fire,Ice,Bolt,", "*max", 3},
                      FINDCASE{"Fire,Ice,Bolt,", "", -1}, FINDCASE{"Fire,Ice,Bolt,", nullptr, -1},
                      FINDCASE{"Fire,Ice,Bolt,", "Water", -1}, FINDCASE{"a,,c,", "c", 2},
                      FINDCASE{"a,a,", "a", 0}, FINDCASE{"f(a,b),g,", "g", 1}, FINDCASE{"f(a,b),g,", "f(a,b)", 0},
                      FINDCASE{" a, b ,", "b ", 1}, FINDCASE{" a, b ,", "b", -1}, FINDCASE{nullptr, "a", -1},
                      FINDCASE{nullptr, "*max", 0}, FINDCASE{"yes,no", "no", 1}, FINDCASE{"ソ,表,", "表", 1},
                      // k22352 and k85233 share their 32-bit hash with the standard library used
                      // here: a held list still tells them apart by their text.
                      FINDCASE{"k22352,k85233,", "k85233", 1}, FINDCASE{"k22352,k85233,", "k22352", 0},
                      FINDCASE{"k22352,b,", "k85233", -1}, FINDCASE{"b,k85233,", "k22352", -1}));

TEST(KeyList, FindKeyReportsAMissingNameWithAContext)
{
    REPORTCAPTURE capture;
    EXPECT_EQ(findkey("Fire,Ice,Bolt,", ",", "Water", "ctx"), -1);
    EXPECT_EQ(findkey("Fire,Ice,Bolt,", ",", "", "ctx"), -1);
    // One report for two lookups: an empty name is a silent -1 even with a context.
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "ctx：キー「Water」が見つかりません。");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
}

TEST(KeyList, CountAndKeyAt)
{
    // The last comma closes the key before it and opens no new one, so a,,c, has three keys, the
    // empty one included.
    EXPECT_EQ(countkeys("a,,c,", ","), 3);
    EXPECT_EQ(countkeys("", ","), 0);
    EXPECT_EQ(countkeys(nullptr, ","), 0);
    EXPECT_EQ(countkeys("f(a,b),g,", ","), 2);
    EXPECT_STREQ(keyat("Fire,Ice,Bolt,", ",", 1).c_str(), "Ice");
    EXPECT_STREQ(keyat("a,,c,", ",", 1).c_str(), "");
    // A null result means that there is no such position, past the end or below 0, and differs
    // from the empty string given for an empty key.
    EXPECT_EQ(keyat("Fire,Ice,Bolt,", ",", 3).get(), nullptr);
    EXPECT_EQ(keyat("Fire,", ",", -1).get(), nullptr);
}
// "*last" and "*max" count the keys at "," whatever separators the lookup cuts at.
TEST(KeyList, LastAndMaxCountAtCommas)
{
    // a;b;c; has no comma and counts as one key, so "*max" is 1 and "*last" is 0, although a plain
    // lookup of c with the same separator gives 2.
    EXPECT_EQ(findkey("a;b;c;", ";", "*max", nullptr), 1);
    EXPECT_EQ(findkey("a;b;c;", ";", "*last", nullptr), 0);
    EXPECT_EQ(findkey("a;b;c;", ";", "c", nullptr), 2);
    EXPECT_EQ(findkey("a,b;c,", ";", "*max", nullptr), 2);
}


TEST(KeyList, FileKeyList)
{
    TEMPGAME game;
    // Empty keys keep their places and are never duplicates of each other.
    game.write("t_info/k.txt", "a, 1, 2\n!\n  c(x,y), 3\n# comment\n, 4\n");
    game.write("t_info/d.txt", "a\na\n");
    REPORTCAPTURE capture;
    // The four keys are a, an empty one for the "!" line, c(x,y) with its inner comma, and an
    // empty one for ", 4"; the comment line takes no place.
    EXPECT_STREQ(filekeylist("t_info/k.txt").c_str(), "a,,c(x,y),,");
    EXPECT_TRUE(capture.reports.empty());
    KEYLIST d = filekeylist("t_info/d.txt");
    EXPECT_STREQ(d.c_str(), "a,a,");
    // Both equal keys stay in the list, which keeps the positions in step with the lines; the
    // lookup gives the first.
    EXPECT_EQ(findkey(d.get(), ",", "a", nullptr), 0);
    EXPECT_EQ(filekeylist("t_info/none.txt").get(), nullptr);
    ASSERT_EQ(capture.reports.size(), 2u);
    EXPECT_EQ(capture.reports[0].text, "t_info/d.txt：キー「a」が被っています。");
    EXPECT_EQ(capture.reports[0].caption, "警告");
    EXPECT_EQ(capture.reports[1].text, "t_info/none.txtが開けません！");
    EXPECT_EQ(capture.reports[1].caption, "エラー");
}

TEST(KeyList, NamedListAndEntryText)
{
    TEMPGAME game;
    game.write("t_info/n.txt", "grp, fire:2, ice,\nsolo\n");
    KEYLIST list = namedlist("t_info/n.txt");
    // What follows the first comma of a line goes into brackets behind the key, with its blanks
    // kept and one comma at the end dropped. A line with nothing after its key gets an empty pair.
    EXPECT_STREQ(list.c_str(), "grp( fire:2, ice),solo(),");
    REPORTCAPTURE capture;
    // The text starts behind the opening bracket and keeps the closing one, so an entry without
    // content gives ")" and not an empty text.
    EXPECT_STREQ(keyentrytext(list.get(), ",", "grp", "ctx").c_str(), " fire:2, ice)");
    EXPECT_STREQ(keyentrytext(list.get(), ",", "solo", "ctx").c_str(), ")");
    // An empty or null name gives "-1" without a report, where an unknown name gives an empty text
    // and a report.
    EXPECT_STREQ(keyentrytext(list.get(), ",", "", "ctx").c_str(), "-1");
    // A name given twice is its first entry, as findkey has it.
    EXPECT_STREQ(keyentrytext("a(1),b(2),a(3)", ",", "a", "ctx").c_str(), "1)");
    EXPECT_STREQ(keyentrytext(list.get(), ",", nullptr, "ctx").c_str(), "-1");
    EXPECT_TRUE(capture.reports.empty());
    // gr is only the beginning of grp and must not match it.
    SSTR none = keyentrytext(list.get(), ",", "gr", "ctx");
    EXPECT_STREQ(none.c_str(), "");
    EXPECT_EQ(capture.texts(), V{"ctx：キー「gr」が見つかりません。"});
}
// A named entry loses one trailing comma only; a block line's key is cut bracket-aware.
TEST(KeyList, NamedContentAndBracketedBlockKeys)
{
    TEMPGAME game;
    game.write("t_info/n.txt", "two, x,,\n");
    game.write("t_info/b.txt", "<a>\nf(p,q), 1\n g\n");
    REPORTCAPTURE capture;
    EXPECT_STREQ(namedlist("t_info/n.txt").c_str(), "two( x,),");
    EXPECT_STREQ(blockkeylist("t_info/b.txt", "a", nullptr).c_str(), "f(p,q),g,");
    EXPECT_TRUE(capture.reports.empty());
}


TEST(KeyList, BlockKeyList)
{
    TEMPGAME game;
    game.write("t_info/b.txt", "<a>\nx, 1\ny\n<b>\nz\n<a>\nw\n!\nafter\n<a>\ninit\n");
    REPORTCAPTURE capture;
    // x, y and w come from two blocks named a. z belongs to b, and after is left out because "!"
    // has closed the block until the next header. The start keys take part in the duplicate check,
    // so the init in the last block is warned about and still added.
    EXPECT_STREQ(blockkeylist("t_info/b.txt", "a", "init,").c_str(), "init,x,y,w,init,");
    EXPECT_EQ(capture.texts(), V{"t_info/b.txt：キー「init」が被っています。"});
    // Without a block name the start keys are dropped as well; with a name that does not occur
    // they are all that comes back.
    EXPECT_STREQ(blockkeylist("t_info/b.txt", "", "init,").c_str(), "-1");
    EXPECT_STREQ(blockkeylist("t_info/b.txt", nullptr, "init,").c_str(), "-1");
    EXPECT_STREQ(blockkeylist("t_info/b.txt", "none", "i,").c_str(), "i,");
}
// Each builder reports a file it cannot open and gives its empty result; a block list without a
// block name is "-1" before any file is opened.
TEST(KeyList, BuildersReportAFileThatCannotBeOpened)
{
    TEMPGAME game;
    REPORTCAPTURE capture;
    EXPECT_STREQ(blockkeylist("t_info/none.txt", "", "i,").c_str(), "-1");
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_STREQ(namedlist("t_info/none.txt").c_str(), "");
    EXPECT_STREQ(blockkeylist("t_info/none.txt", "a", "i,").c_str(), "i,");
    EXPECT_EQ(headerkeylist("t_info/none.txt").get(), nullptr);
    const std::string report = "t_info/none.txtが開けません！";
    EXPECT_EQ(capture.texts(), (V{report, report, report}));
    for (const auto &r : capture.reports)
        EXPECT_EQ(r.caption, "エラー");
}


TEST(KeyList, HeaderKeyListKeysEveryHeaderLine)
{
    TEMPGAME game;
    game.write("t_info/e.txt", "<start>\nmes(a);\n!\n<open\nx;\n<close>junk\n");
    // A header does not need its ">": the key ends there or with the line, and text behind the
    // bracket is ignored. The "!" line does not stop the search for further headers.
    EXPECT_STREQ(headerkeylist("t_info/e.txt").c_str(), "start,open,close,");
    EXPECT_EQ(countheaders("t_info/e.txt"), countkeys(headerkeylist("t_info/e.txt").get(), ","));
}

TEST(KeyList, SpecialWordsAndTracker)
{
    SUSAGETRACKER tracker;
    for (int16_t i : {0, 1, 2})
        tracker.add(i);
    struct {
        const char *name;
        int16_t expected;
    } cases[] = {{"*none", -1}, {"*nochange", -2}, {"*selected", -3}, {"*reset", -4},
                 {"*def", -5},  {"*field", -6},    {"*nowval", -7},   {"Ice", 1}};
    // The special words give -1 to -7, below any index, and leave the tracker alone; the plain
    // name Ice at the end takes out its 1.
    for (auto &c : cases)
        EXPECT_EQ(findkeyspecial("Fire,Ice,Bolt,", ",", c.name, &tracker, nullptr), c.expected) << c.name;
    EXPECT_EQ(tracker.ids(), (std::vector<int16_t>{0, 2}));
    // -1 is also the result for "*none", so the returned value alone does not tell a missing name
    // from that word.
    EXPECT_EQ(findkeyspecial("Fire,Ice,Bolt,", ",", "Water", &tracker, nullptr), -1);
    EXPECT_EQ(tracker.ids(), (std::vector<int16_t>{0, 2}));
    // The first name is used like any other.
    EXPECT_EQ(findkeyspecial("Fire,Ice,Bolt,", ",", "Fire", &tracker, nullptr), 0);
    EXPECT_EQ(tracker.ids(), (std::vector<int16_t>{2}));
}

// A name of each tracked type removes its index from the tracker of that type only; other types
// touch no tracker.
TEST(KeyList, MarkUsedReachesTheTrackerOfItsType)
{
    // The order matters, since CASE::tracker is a position in this array.
    SUSAGETRACKER *trackers[] = {&usedenemies, &usedgroups, &useditems, &usedskills, &usedevents};
    struct CASE {
        int type;
        int tracker; // index into trackers, -1 for none
    };
    // The tracked types are 5 to 8 and 33; the others include their direct neighbours 4, 9, 32 and
    // 34, to catch a range that is too wide.
    for (const CASE &c : {CASE{5, 0}, CASE{6, 1}, CASE{7, 2}, CASE{8, 3}, CASE{33, 4}, CASE{3, -1}, CASE{4, -1},
                          CASE{9, -1}, CASE{32, -1}, CASE{34, -1}}) {
        // Refilled for each case, so that an index removed by an earlier case cannot hide a wrong
        // removal.
        for (SUSAGETRACKER *t : trackers) {
            t->clear();
            t->add(0);
            t->add(1);
        }
        markused(c.type, 1);
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(trackers[k]->ids(), k == c.tracker ? std::vector<int16_t>{0} : (std::vector<int16_t>{0, 1}))
                << "type " << c.type << ", tracker " << k;
    }
    // The trackers are global and would carry these indexes into other tests.
    for (SUSAGETRACKER *t : trackers)
        t->clear();
}

TEST(KeyList, UndefinedReports)
{
    REPORTCAPTURE capture;
    reportundefined("モード", "abc", "ctx");
    // Hands back its last argument after the report, so a caller can report and return a fallback
    // in one statement.
    EXPECT_EQ(reportundefinedret("種類", "x", "ctx", 42), 42);
    reportundefinedhere("ctx「y」");
    EXPECT_EQ(capture.texts(), (V{"ctx：モード「abc」は定義されていません。", "ctx：種類「x」は定義されていません。",
                                  "ctx「y」は定義されていません。"}));
    for (const auto &r : capture.reports)
        EXPECT_EQ(r.caption, "エラー");
}

// Loads a small definition table into the global consttable and fills the global usedskills from
// it. The skills are numbered Cure 0, Heal 1, Wind 2 and Fire 3. The entries show three forms of a
// definition: a file of plain keys, keys given inline after "*", and, after "/", a file keyed by
// its block headers.
class ConstTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.write("t_info/skill.txt", "Cure\nHeal\nWind\nFire\n");
        game.write("t_info/ev.txt", "<first>\na;\n<second>\nb;\n");
        writedtype(game, {{0, {TYPENAMES, ""}},
                          {8, {"t_info/skill.txt", ""}},
                          {18, {"*(ic1,ic2)", "t_info/icon.txt"}},
                          {33, {"/t_info/ev.txt", ""}}});
        REPORTCAPTURE capture;
        // The files named in the table must be written by now, since their keys are read here.
        loadconsttable();
        EXPECT_TRUE(capture.reports.empty());
        // inittracker adds only the indexes that are missing, so some left by an earlier test
        // would change the order. It needs the loaded table for the keys of type 8.
        usedskills.clear();
        inittracker(usedskills, 8);
    }
    void TearDown() override { consttable.clear(); }
    TEMPGAME game;
};

TEST_F(ConstTable, Entries)
{
    // Forty entries, 0 to 39, although SetUp gives a definition to only four of them.
    ASSERT_EQ(consttable.count(), 40);
    EXPECT_STREQ(consttable.entry(8).keys.c_str(), "Cure,Heal,Wind,Fire,");
    EXPECT_STREQ(consttable.entry(8).file.c_str(), "t_info/skill.txt");
    // Inline keys are kept as written, with no comma added at the end, and their entry has no
    // file.
    EXPECT_STREQ(consttable.entry(18).keys.c_str(), "ic1,ic2");
    EXPECT_STREQ(consttable.entry(18).file.c_str(), "");
    EXPECT_STREQ(consttable.entry(18).typetext.c_str(), "t_info/icon.txt");
    EXPECT_STREQ(consttable.entry(33).keys.c_str(), "first,second,");
    EXPECT_STREQ(consttable.entry(33).file.c_str(), "t_info/ev.txt");
    REPORTCAPTURE capture;
    // 40 is one past the last entry. An index outside the table gives an empty entry and a
    // warning.
    EXPECT_STREQ(consttable.entry(40).keys.c_str(), "");
    EXPECT_STREQ(consttable.entry(-1).file.c_str(), "");
    ASSERT_EQ(capture.reports.size(), 2u);
    EXPECT_EQ(capture.reports[0].text, "定数取得：不正なインデックスが指定されました。");
    EXPECT_EQ(capture.reports[0].caption, "警告");
}

TEST_F(ConstTable, TypedReferences)
{
    REPORTCAPTURE capture;
    // With false the call only asks whether the text is a reference of a known type, answers 1 or
    // 0 and reports nothing; with true it resolves the text to a number.
    EXPECT_EQ(parsetypedref("sk:Fire", "ctx", false), 1);
    EXPECT_EQ(parsetypedref("42", "ctx", false), 0);
    EXPECT_EQ(parsetypedref("zz:Fire", "ctx", false), 0);
    EXPECT_EQ(parsetypedref("", "ctx", false), 0);
    EXPECT_EQ(parsetypedref("", "ctx", true), -1);
    EXPECT_EQ(parsetypedref("42", "ctx", true), 42);
    // A lone sign is a plain number: parseint with the default -1 gives -1 for "+", 1 for "-".
    EXPECT_EQ(parsetypedref("+", "ctx", true), -1);
    EXPECT_EQ(parsetypedref("-", "ctx", true), 1);
    EXPECT_EQ(parsetypedref("-", "ctx", false), 0);
    // Plain numbers in every form, a negative one too, are numbers and no references.
    EXPECT_EQ(parsetypedref("-42", "ctx", true), -42);
    EXPECT_EQ(parsetypedref("0x10", "ctx", true), 16);
    EXPECT_EQ(parsetypedref("-42", "ctx", false), 0);
    EXPECT_TRUE(capture.reports.empty());
    // Fire is the fourth skill, index 3. Resolving it also marks it as used, so 3 leaves the
    // tracker.
    EXPECT_EQ(parsetypedref("sk:Fire", "ctx", true), 3);
    EXPECT_EQ(usedskills.ids(), (std::vector<int16_t>{0, 1, 2}));
    // A negated reference becomes -(index + 2): Heal, 1, gives -3 and Fire, 3, gives -5. The shift
    // keeps the results clear of the failure value -1.
    EXPECT_EQ(parsetypedref("-sk:Heal", "ctx", true), -3);
    EXPECT_EQ(parsetypedref("-sk:Fire", "ctx", true), -5);
    EXPECT_EQ(usedskills.ids(), (std::vector<int16_t>{0, 2}));
    // The entry name ends at the next ":".
    EXPECT_EQ(parsetypedref("sk:Heal:Fire", "ctx", true), 1);
    EXPECT_TRUE(capture.reports.empty());
    // The same text that is a quiet 0 with false is reported here.
    EXPECT_EQ(parsetypedref("zz:Fire", "ctx", true), -1);
    EXPECT_EQ(parsetypedref("sk:Water", "ctx", true), -1);
    EXPECT_EQ(capture.texts(), (V{"ctx：キー「zz」が見つかりません。", "ctx：キー「Water」が見つかりません。"}));
}

TEST_F(ConstTable, UsageTrackers)
{
    EXPECT_EQ(usedskills.type, 8);
    EXPECT_STREQ(usedskills.keys, "Cure,Heal,Wind,Fire,");
    EXPECT_EQ(usedskills.ids(), (std::vector<int16_t>{0, 1, 2, 3}));
    markused(9, 1);  // not a tracked type
    markused(8, 99); // not in the tracker
    markused(8, -1);
    EXPECT_EQ(usedskills.ids(), (std::vector<int16_t>{0, 1, 2, 3}));
    markused(8, 2);
    // The second mark finds nothing to remove and changes nothing.
    markused(8, 2);
    EXPECT_EQ(usedskills.ids(), (std::vector<int16_t>{0, 1, 3}));
    // Filling again adds only what is missing.
    inittracker(usedskills, 8);
    // 2 comes back at the end, so ids() follows the order of adding and is not sorted.
    EXPECT_EQ(usedskills.ids(), (std::vector<int16_t>{0, 1, 3, 2}));
    // Events are keyed by their block headers.
    SUSAGETRACKER events;
    inittracker(events, 33);
    EXPECT_EQ(events.ids(), (std::vector<int16_t>{0, 1}));
    SUSAGETRACKER empty;
    REPORTCAPTURE capture;
    reportunused(empty, "未使用スキル");
    EXPECT_TRUE(capture.reports.empty());
}

TEST(ConstTableFile, MissingDtypeLeavesTheTableEmpty)
{
    TEMPGAME game;
    REPORTCAPTURE capture;
    loadconsttable();
    EXPECT_EQ(consttable.count(), 0);
    EXPECT_EQ(capture.texts(), V{"t_info/dtype.txtが開けません！"});
}

// Every fixed key list comes from its own file, as plain keys or as named entries.
TEST(ConstTableFile, FixedKeyListsComeFromTheirFiles)
{
    struct CASE {
        const char *file;
        KEYLIST *list;
        bool named;
    } cases[] = {
        {"btlflag", &keybtlflag, false},     {"condflag", &keycondflag, true},   {"defmapflag", &keydefmapflag, false},
        {"dmgeq", &keydmgeq, false},         {"dskflag", &keydskflag, false},    {"elemflag", &keyelemflag, true},
        {"evflagsw", &keyevflagsw, true},    {"jobflag", &keyjobflag, true},     {"mvpat", &keymvpat, false},
        {"shop", &keyshop, false},           {"timerflag", &keytimerflag, false}, {"ustime", &keyustime, false},
    };
    // Copies of the global lists in the order of cases. The last loop puts them back by index, so
    // that other tests find what was there before.
    std::vector<KEYLIST> saved;
    TEMPGAME game;
    for (const CASE &c : cases) {
        saved.push_back(*c.list);
        game.write(std::string("t_info/") + c.file + ".txt", std::string(c.file) + "1,x\n" + c.file + "2,y\n");
    }
    REPORTCAPTURE capture;
    initkeylists();
    for (const CASE &c : cases) {
        const std::string f = c.file;
        // For condflag the lines condflag1,x and condflag2,y become condflag1(x),condflag2(y),
        // while a plain list such as btlflag drops what follows the key and becomes
        // btlflag1,btlflag2,
        const std::string expected = c.named ? f + "1(x)," + f + "2(y)," : f + "1," + f + "2,";
        EXPECT_STREQ(c.list->c_str(), expected.c_str()) << c.file;
    }
    EXPECT_TRUE(capture.reports.empty());
    for (size_t i = 0; i < saved.size(); i++)
        *cases[i].list = saved[i];
}

TEST(ConstTableFile, PictureCategories)
{
    // Indexed by the type minus 18, so type 18 is category 7 and type 23 category 0. The values 0
    // to 7 come up once each but not in type order, so a plain subtraction cannot replace the
    // mapping.
    const int32_t expected[] = {7, 6, 3, 4, 5, 0, 1, 2};
    for (int t = 18; t <= 25; t++)
        EXPECT_EQ(picturecategory(t), expected[t - 18]);
    EXPECT_EQ(picturecategory(17), -1);
    EXPECT_EQ(picturecategory(26), -1);
}

} // namespace
