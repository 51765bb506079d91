#include "converter/usage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "converter/consttable.h"
#include "converter/lines/linecursor.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/scanner.h"

SUSAGETRACKER usedskills, useditems, usedenemies, usedgroups, usedevents;

namespace {
// Switches whose "*sw:" references run in a circle or into one.
std::unordered_set<std::string> loopingswitches;
} // namespace

void SUSAGETRACKER::markused(int16_t index)
{
    auto it = std::find(ids.begin(), ids.end(), index);
    if (it != ids.end())
        ids.erase(it);
}

void inittracker(SUSAGETRACKER &tracker, int16_t type)
{
    const SCONSTENTRY &entry = consttable.entry(type);
    tracker.keys = entry.keys.get();
    tracker.type = type;
    int32_t count = std::min<int32_t>(countkeys(tracker.keys, ","), 0x7FFF);
    std::vector<bool> held(size_t(count), false);
    for (int16_t id : tracker.ids)
        if (id >= 0 && id < count)
            held[size_t(id)] = true;
    for (int32_t i = 0; i < count; i++)
        if (!held[size_t(i)])
            tracker.ids.push_back(int16_t(i));
}

void markused(int32_t type, int32_t index)
{
    if (index < 0 || index > 0x7FFF)
        return;
    switch (type) {
    case DATATYPE_ENEMY: usedenemies.markused(int16_t(index)); break;
    case DATATYPE_ENEMYGROUP: usedgroups.markused(int16_t(index)); break;
    case DATATYPE_ITEM: useditems.markused(int16_t(index)); break;
    case DATATYPE_SKILL: usedskills.markused(int16_t(index)); break;
    case DATATYPE_COMMONEVENT: usedevents.markused(int16_t(index)); break;
    default: break;
    }
}

void reportunused(const SUSAGETRACKER &tracker, const char *label)
{
    if (tracker.ids.empty())
        return;
    cvreport(std::string(label) + "を検出しました。", CAPTION_WARNING);
    writelog((std::string("----") + label + "----").c_str());
    std::vector<std::string> keys = allkeys(tracker.keys, ",");
    for (int16_t id : tracker.ids)
        writelog(id >= 0 && size_t(id) < keys.size() ? keys[size_t(id)].c_str() : "");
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
            cvreport("evflagsw.txt：識別子「" + entries[i].name + "」が*sw:で自分自身を参照しています。", CAPTION_ERROR);
    }
}

bool switchloops(const char *name)
{
    return name && loopingswitches.count(name) != 0;
}

SSTR switchentrytext(const char *name, const char *context)
{
    if (switchloops(name))
        return SSTR("");
    return keyentrytext(keyevflagsw.get(), ",", name, context);
}
