#include "converter/keylist.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "converter/cvreport.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/linereader.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"

namespace {

// Calls f(index, start, length) for every key of list; f returns true to stop.
template <typename F> void forkeys(const char *list, const char *seps, F f)
{
    if (!list)
        return;
    const char *p = list;
    int32_t index = 0;
    for (;;) {
        p = skipchars(p, BLANKS);
        if (!*p)
            return;
        const char *end = splitfieldsquiet(p, seps, 0, nullptr, nullptr);
        if (f(index, p, size_t(end - p)))
            return;
        index++;
        p = *end ? end + cvcharlen(end) : end;
    }
}

bool iskey(const char *start, size_t n, const char *name)
{
    return std::strlen(name) == n && std::memcmp(start, name, n) == 0;
}

void reportduplicate(const char *file, const std::string &key)
{
    cvreport(std::string(file) + "：キー「" + key + "」が被っています。", CAPTION_WARNING);
}

// The key of one logical line of a plain list: the first field, cut bracket-aware at ",".
std::string linekey(char *line)
{
    char *p = skipchars(line, BLANKS);
    if (!*p)
        return std::string();
    char *end = splitfields(p, ",", 0, nullptr);
    return std::string(p, end);
}

// The index of one held list: the first index of every key cut at ",", and the key count. The
// keys sit in one open-addressed table of views into the list's text, so a lookup reads a slot
// or two instead of walking a chain of separately allocated nodes.
struct KEYINDEX {
    bool built = false;
    int32_t count = 0;

    void build(const char *list)
    {
        text = list;
        std::vector<std::string_view> keys;
        forkeys(list, ",", [&](int32_t, const char *s, size_t n) {
            keys.emplace_back(s, n);
            return false;
        });
        count = int32_t(keys.size());
        size_t size = 16;
        while (size < keys.size() * 2)
            size *= 2;
        slots.assign(size, SLOT{});
        mask = size - 1;
        for (size_t i = 0; i < keys.size(); i++) {
            const uint32_t hash = hashof(keys[i]);
            size_t at = hash & mask;
            // The first of equal keys keeps its index.
            while (slots[at].index >= 0 && !matches(slots[at], hash, keys[i]))
                at = (at + 1) & mask;
            if (slots[at].index < 0)
                slots[at] = SLOT{hash, uint32_t(keys[i].data() - list), uint32_t(keys[i].size()), int32_t(i)};
        }
        built = true;
    }

    int32_t find(std::string_view name) const
    {
        const uint32_t hash = hashof(name);
        for (size_t at = hash & mask; slots[at].index >= 0; at = (at + 1) & mask)
            if (matches(slots[at], hash, name))
                return slots[at].index;
        return -1;
    }

private:
    // A key as its place in the list's text.
    struct SLOT {
        uint32_t hash = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
        int32_t index = -1;
    };
    static uint32_t hashof(std::string_view key) { return uint32_t(std::hash<std::string_view>{}(key)); }
    bool matches(const SLOT &slot, uint32_t hash, std::string_view key) const
    {
        return slot.hash == hash && std::string_view(text + slot.offset, slot.length) == key;
    }

    const char *text = nullptr;
    std::vector<SLOT> slots;
    size_t mask = 0;
};

// Held lists by the address of their text. Never freed, so lists destroyed at exit can still
// let go of their entries.
std::unordered_map<const char *, KEYINDEX> &heldlists()
{
    static auto *lists = new std::unordered_map<const char *, KEYINDEX>;
    return *lists;
}

// The held list looked up last: lookups come in runs against one list. Forgotten when that
// list is let go of.
struct LASTLIST {
    const char *list = nullptr;
    const KEYINDEX *index = nullptr;
};
LASTLIST lastlist;

// The index of a held list, built on its first use; null for a text no KEYLIST holds.
const KEYINDEX *indexof(const char *list)
{
    if (!list)
        return nullptr;
    if (list == lastlist.list)
        return lastlist.index;
    auto it = heldlists().find(list);
    if (it == heldlists().end())
        return nullptr;
    KEYINDEX &index = it->second;
    if (!index.built)
        index.build(list);
    lastlist = {list, &index};
    return &index;
}

bool commaonly(const char *seps) { return seps && seps[0] == ',' && seps[1] == 0; }

} // namespace

KEYLIST::KEYLIST(const char *text) : text(text)
{
    if (this->text.get())
        heldlists().try_emplace(this->text.get());
}

KEYLIST &KEYLIST::operator=(const KEYLIST &other)
{
    if (this != &other)
        *this = KEYLIST(other);
    return *this;
}

KEYLIST &KEYLIST::operator=(KEYLIST &&other) noexcept
{
    if (this != &other) {
        release();
        text = std::move(other.text);
    }
    return *this;
}

KEYLIST::~KEYLIST() { release(); }

void KEYLIST::release()
{
    if (text.get() && text.get() == lastlist.list)
        lastlist = {};
    if (text.get())
        heldlists().erase(text.get());
    text.clear();
}

KEYLIST filekeylist(const char *file)
{
    SFGETS reader;
    if (!openreport(reader, file))
        return KEYLIST();
    // Keys go straight into the list, each kept as its place there; duplicates are found once
    // the file is read (reading reports nothing, so the reports keep their order) in one
    // open-addressed table of key numbers, rather than a set holding a copy of every key.
    std::string list;
    std::vector<std::pair<uint32_t, uint32_t>> keys;
    while (char *line = reader.nextline()) {
        char *p = skipchars(line, BLANKS);
        char *end = *p ? splitfields(p, ",", 0, nullptr) : p;
        if (end > p)
            keys.emplace_back(uint32_t(list.size()), uint32_t(end - p));
        list.append(p, end);
        list += ',';
    }
    auto keyat = [&](size_t i) { return std::string_view(list.data() + keys[i].first, keys[i].second); };
    size_t size = 16;
    while (size < keys.size() * 2)
        size *= 2;
    std::vector<int32_t> slots(size, -1);
    for (size_t i = 0; i < keys.size(); i++) {
        const std::string_view key = keyat(i);
        size_t at = std::hash<std::string_view>{}(key) & (size - 1);
        while (slots[at] >= 0 && keyat(size_t(slots[at])) != key)
            at = (at + 1) & (size - 1);
        if (slots[at] >= 0)
            reportduplicate(file, std::string(key));
        else
            slots[at] = int32_t(i);
    }
    return KEYLIST(list.c_str());
}

KEYLIST namedlist(const char *file)
{
    SFGETS reader;
    if (!openreport(reader, file))
        return KEYLIST("");
    std::string list;
    while (char *line = reader.nextline()) {
        char *p = skipchars(line, BLANKS);
        char *comma = std::strchr(p, ',');
        std::string name = comma ? std::string(p, comma) : std::string(p);
        std::string content = comma ? std::string(comma + 1) : std::string();
        if (!content.empty() && content.back() == ',')
            content.pop_back();
        list += name;
        list += '(';
        list += content;
        list += "),";
    }
    return KEYLIST(list.c_str());
}

KEYLIST blockkeylist(const char *file, const char *block, const char *initial)
{
    if (!block || !*block)
        return KEYLIST("-1");
    SFGETS reader;
    if (!openreport(reader, file))
        return KEYLIST(initial);
    std::string header = std::string("<") + block + ">";
    std::string list = initial ? initial : "";
    std::unordered_set<std::string> seen;
    forkeys(initial, ",", [&](int32_t, const char *s, size_t n) {
        if (n)
            seen.emplace(s, n);
        return false;
    });
    while (char *line = reader.nextline()) {
        if (header != line)
            continue;
        while (readblockline(reader)) {
            std::string key = linekey(reader.line.get());
            if (!key.empty() && !seen.insert(key).second)
                reportduplicate(file, key);
            list += key;
            list += ',';
        }
    }
    return KEYLIST(list.c_str());
}

KEYLIST headerkeylist(const char *file)
{
    SFGETS reader;
    if (!openreport(reader, file))
        return KEYLIST();
    std::string list;
    // Every line that begins with "<" is one block and so one event: the name runs to the ">"
    // when there is one, else to the end of the line, so key indexes and event numbers agree.
    while (char *line = reader.nextline()) {
        if (line[0] != '<')
            continue;
        const char *name = line + 1;
        const char *close = name;
        while (*close && *close != '>')
            close += cvcharlen(close);
        list.append(name, close);
        list += ',';
    }
    return KEYLIST(list.c_str());
}

int32_t findkey(const char *list, const char *seps, const char *name, const char *context)
{
    if (!name || !*name)
        return -1;
    if (*name == '*' && !std::strcmp(name, "*last"))
        return countkeys(list, ",") - 1;
    if (*name == '*' && !std::strcmp(name, "*max"))
        return countkeys(list, ",");
    int32_t found = -1;
    if (const KEYINDEX *index = commaonly(seps) ? indexof(list) : nullptr) {
        found = index->find(std::string_view(name));
    } else {
        forkeys(list, seps, [&](int32_t index, const char *s, size_t n) {
            if (!iskey(s, n, name))
                return false;
            found = index;
            return true;
        });
    }
    if (found < 0 && context)
        cvreport(std::string(context) + "：キー「" + name + "」が見つかりません。", CAPTION_ERROR);
    return found;
}

int32_t countkeys(const char *list, const char *seps)
{
    if (const KEYINDEX *index = commaonly(seps) ? indexof(list) : nullptr)
        return index->count;
    int32_t count = 0;
    forkeys(list, seps, [&](int32_t, const char *, size_t) {
        count++;
        return false;
    });
    return count;
}

SSTR keyat(const char *list, const char *seps, int32_t index)
{
    SSTR key;
    forkeys(list, seps, [&](int32_t i, const char *s, size_t n) {
        if (i != index)
            return false;
        key = SSTR(std::string(s, n).c_str());
        return true;
    });
    return key;
}

std::vector<std::string> allkeys(const char *list, const char *seps)
{
    std::vector<std::string> keys;
    forkeys(list, seps, [&](int32_t, const char *s, size_t n) {
        keys.emplace_back(s, n);
        return false;
    });
    return keys;
}

SSTR keyentrytext(const char *list, const char *seps, const char *name, const char *context)
{
    if (!name || !*name)
        return SSTR("-1");
    const size_t namelen = std::strlen(name);
    SSTR content;
    bool found = false;
    forkeys(list, seps, [&](int32_t, const char *s, size_t n) {
        const char *open = static_cast<const char *>(std::memchr(s, '(', n));
        size_t entrylen = open ? size_t(open - s) : n;
        if (entrylen != namelen || std::memcmp(s, name, namelen) != 0)
            return false;
        found = true;
        content = open ? SSTR(std::string(open + 1, s + n).c_str()) : SSTR("");
        return true;
    });
    if (!found) {
        if (context)
            cvreport(std::string(context) + "：キー「" + name + "」が見つかりません。", CAPTION_ERROR);
        return SSTR("");
    }
    return content;
}

void reportundefined(const char *kind, const char *word, const char *context)
{
    std::string msg = context ? context : "";
    msg += "：";
    msg += kind ? kind : "";
    msg += "「";
    msg += word ? word : "";
    msg += "」は定義されていません。";
    cvreport(msg, CAPTION_ERROR);
}

int32_t reportundefinedret(const char *kind, const char *word, const char *context, int32_t value)
{
    reportundefined(kind, word, context);
    return value;
}

void reportundefinedhere(const char *context)
{
    cvreport(std::string(context ? context : "") + "は定義されていません。", CAPTION_ERROR);
}
