/*
 * Loads the table of data types, each with its key list, and the fixed key lists of the t_info
 * files, which parsers use to turn names into indexes. loadconsttable fills the table and
 * initkeylists the lists; lookups work on whatever is loaded, so both have to run before them.
 * checkevflagsw then examines the switch list for equal contents and circular references and
 * leaves the looping names in a set that switchloops and switchentrytext consult.
 */
#include "converter/consttable.h"
#include "converter/lines/loadlines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "converter/cvreport.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/linereader.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"

SCONSTTABLE consttable;

namespace {
// Switches whose "*sw:" references run in a circle or into one.
std::unordered_set<std::string> loopingswitches;
} // namespace

KEYLIST keybtlflag, keycondflag, keydefmapflag, keydmgeq, keydskflag, keyelemflag, keyevflagsw, keyjobflag, keymvpat,
    keyshop, keytimerflag, keyustime;

void SCONSTENTRY::parse(char *&cursor)
{
    // The first, third and fourth fields are read just to move the cursor on.
    splitorempty(cursor, ",)");
    typetext = splitorempty(cursor, ",)");
    nextorempty(cursor, ",)");
    splitorempty(cursor, ",)");
    const char *source = nextorempty(cursor, ",)");
    // The first character tells where the keys come from: *(a,b) gives the list a,b itself and an
    // empty file name, / names a header file, and anything else is a key file.
    if (source[0] == '*') {
        const char *list = skipparen(source + 1);
        const char *close = std::strchr(list, ')');
        keys = KEYLIST(std::string(list, close ? close : list + std::strlen(list)).c_str());
        file = SSTR("");
    } else if (source[0] == '/') {
        file = SSTR(source + 1);
        keys = headerkeylist(source + 1);
    } else {
        file = SSTR(source);
        keys = filekeylist(source);
    }
}

const SCONSTENTRY &SCONSTTABLE::entry(int32_t n) const
{
    // Static, so that the reference returned for a bad index stays valid.
    static const SCONSTENTRY none;
    if (n < 0 || n >= int32_t(entries.size())) {
        report("定数取得：不正なインデックスが指定されました。", CAPTION_WARNING);
        return none;
    }
    return entries[size_t(n)];
}

void loadconsttable()
{
    // Cleared before opening, so a file that cannot be opened leaves an empty table. References
    // got from entry() do not survive this.
    consttable.clear();
    SFGETSTK reader;
    if (!openreport(reader, "t_info/dtype.txt"))
        return;
    loadlines(reader, consttable.entries, MAXRECORDS, nullptr,
              [](int32_t k, char *&cursor) { consttable.entries[size_t(k)].parse(cursor); });
}

int32_t picturecategory(int32_t type)
{
    // Indexed by the distance from the first picture type: the first gives 7, the sixth 0. With
    // eight values here, the range from first to last must not cover more than eight types.
    static const int32_t categories[] = {7, 6, 3, 4, 5, 0, 1, 2};
    if (type < DATATYPE_PICTURE_FIRST || type > DATATYPE_PICTURE_LAST)
        return -1;
    return categories[type - DATATYPE_PICTURE_FIRST];
}

void initkeylists()
{
    keybtlflag = filekeylist("t_info/btlflag.txt");
    keycondflag = namedlist("t_info/condflag.txt");
    keydefmapflag = filekeylist("t_info/defmapflag.txt");
    keydmgeq = filekeylist("t_info/dmgeq.txt");
    keydskflag = filekeylist("t_info/dskflag.txt");
    keyelemflag = namedlist("t_info/elemflag.txt");
    keyevflagsw = namedlist("t_info/evflagsw.txt");
    keyjobflag = namedlist("t_info/jobflag.txt");
    keymvpat = filekeylist("t_info/mvpat.txt");
    keyshop = filekeylist("t_info/shop.txt");
    keytimerflag = filekeylist("t_info/timerflag.txt");
    keyustime = filekeylist("t_info/ustime.txt");
}

void inittracker(SUSAGETRACKER &tracker, int16_t type)
{
    const SCONSTENTRY &entry = consttable.entry(type);
    tracker.keys = entry.keys.get();
    tracker.type = type;
    // Indexes are passed as int16_t, so at most 32767 keys are added, the last with index 32766.
    int32_t count = std::min<int32_t>(countkeys(tracker.keys, ","), 0x7FFF);
    for (int32_t i = 0; i < count; i++)
        tracker.add(int16_t(i));
}

int16_t parsetypedref(const char *text, const char *context, bool resolve)
{
    // Without resolve the result just tells whether the text is a reference with a known type, 1
    // or 0; the name is not looked up and nothing is marked used.
    if (!text || !*text)
        return resolve ? -1 : 0;
    if (checknumber(text, nullptr))
        return resolve ? int16_t(parseint(text, -1, context)) : 0;
    std::string copy(text);
    char *cursor = copy.data();
    bool negative = false;
    if (*cursor == '-') {
        negative = true;
        cursor++;
    }
    char *type = splitorempty(cursor, ":");
    int32_t typeindex = findkey(consttable.entry(DATATYPE_DATATYPE).keys.get(), ",", type, resolve ? context : nullptr);
    if (typeindex < 0)
        return resolve ? -1 : 0;
    if (!resolve)
        return 1;
    char *name = splitorempty(cursor, ":");
    int32_t index = findkey(consttable.entry(typeindex).keys.get(), ",", name, context);
    markused(typeindex, index);
    // A leading minus turns index 0 into -2 and 3 into -5, which keeps it apart from -1 for not
    // found; -1 itself stays -1, since -2 + 1 = -1.
    return int16_t(negative ? -2 - index : index);
}

namespace {

struct SWITCHENTRY {
    std::string name;
    std::string content;
    std::string target; // the switch named by a first field "*sw:name", else empty
};

// name(first,second): the name before "(", the content "first,second" with each field cut at
// "," or ")" and its leading blanks skipped.
SWITCHENTRY switchentry(const char *start, size_t n)
{
    // For example, a(*sw:b,1) becomes name a, content *sw:b,1 and target b.
    std::string key(start, n);
    SWITCHENTRY e;
    size_t open = key.find('(');
    e.name = key.substr(0, open);
    std::string inside = open == std::string::npos ? std::string() : key.substr(open + 1);
    char *cursor = inside.data();
    std::string first = splitorempty(cursor, ",)");
    std::string second = splitorempty(cursor, ",)");
    e.content = first + "," + second;
    if (first.compare(0, 4, "*sw:") == 0)
        e.target = first.substr(4);
    return e;
}

} // namespace

void checkevflagsw()
{
    std::vector<SWITCHENTRY> entries;
    for (const std::string &key : allkeys(keyevflagsw.get(), ","))
        entries.push_back(switchentry(key.data(), key.size()));
    // Each entry against every earlier one with the same content, earlier ones first.
    std::unordered_map<std::string, std::vector<size_t>> earlier;
    for (size_t i = 0; i < entries.size(); i++) {
        std::vector<size_t> &same = earlier[entries[i].content];
        // Three entries with equal content give three warnings: the second against the first, the
        // third against both.
        for (size_t j : same)
            cvreport("evflagsw.txt：識別子「" + entries[i].name + "」の内容が「" + entries[j].name +
                         "」と被っています。",
                     CAPTION_WARNING);
        same.push_back(i);
    }

    // Follow each switch's "*sw:" chain; a chain that meets a switch twice never ends.
    loopingswitches.clear();
    std::unordered_map<std::string, size_t> byname; // the first switch of each name, as lookups find it
    for (size_t i = 0; i < entries.size(); i++)
        if (!entries[i].name.empty())
            byname.emplace(entries[i].name, i);
    for (size_t i = 0; i < entries.size(); i++) {
        if (entries[i].target.empty())
            continue;
        // A fresh seen list per start limits the walk to one visit per entry. With a to b, b to c
        // and c to b, the start a meets b again: a is remembered as looping, but the error goes
        // just to b and c, which come back to themselves.
        std::vector<bool> seen(entries.size(), false);
        size_t at = i;
        bool loops = false, self = false;
        while (!entries[at].target.empty()) {
            seen[at] = true;
            auto next = byname.find(entries[at].target);
            if (next == byname.end())
                break;
            at = next->second;
            if (seen[at]) {
                loops = true;
                self = at == i;
                break;
            }
        }
        if (!loops)
            continue;
        loopingswitches.insert(entries[i].name);
        if (self)
            cvreport("evflagsw.txt：識別子「" + entries[i].name + "」が*sw:で自分自身を参照しています。",
                     CAPTION_ERROR);
    }
}

bool switchloops(const char *name) { return name && loopingswitches.count(name) != 0; }

// A looping switch yields empty text, so a caller that follows *sw: names comes to an end. This
// needs checkevflagsw to have run; before that no name counts as looping.
SSTR switchentrytext(const char *name, const char *context)
{
    if (switchloops(name))
        return SSTR("");
    return keyentrytext(keyevflagsw.get(), ",", name, context);
}
