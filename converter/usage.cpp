#include "converter/usage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "core/data/datatypes.h"

SUSAGETRACKER usedskills, useditems, usedenemies, usedgroups, usedevents;

const std::vector<int16_t> &SUSAGETRACKER::ids() const
{
    if (dropped) {
        const std::vector<uint8_t> &keep = listed;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&keep](int16_t i) { return i < 0 || size_t(i) >= keep.size() || !keep[size_t(i)]; }),
                   list.end());
        dropped = 0;
    }
    return list;
}

void SUSAGETRACKER::add(int16_t index)
{
    if (index < 0)
        return;
    if (size_t(index) >= listed.size())
        listed.resize(size_t(index) + 1, 0);
    if (listed[size_t(index)])
        return;
    ids(); // a dropped copy of the index must not stay ahead of the new one
    listed[size_t(index)] = 1;
    list.push_back(index);
}

void SUSAGETRACKER::clear()
{
    list.clear();
    listed.clear();
    dropped = 0;
}

void SUSAGETRACKER::markused(int16_t index)
{
    if (index < 0 || size_t(index) >= listed.size() || !listed[size_t(index)])
        return;
    listed[size_t(index)] = 0;
    dropped++;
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
    if (tracker.ids().empty())
        return;
    cvreport(std::string(label) + "を検出しました。", CAPTION_WARNING);
    writelog((std::string("----") + label + "----").c_str());
    std::vector<std::string> keys = allkeys(tracker.keys, ",");
    for (int16_t id : tracker.ids())
        writelog(id >= 0 && size_t(id) < keys.size() ? keys[size_t(id)].c_str() : "");
}

int16_t findkeyspecial(const char *list, const char *seps, const char *name, SUSAGETRACKER *tracker,
                       const char *context)
{
    static const struct {
        const char *word;
        int16_t value;
    } specials[] = {{"*none", -1}, {"*nochange", -2}, {"*selected", -3}, {"*reset", -4},
                    {"*def", -5},  {"*field", -6},    {"*nowval", -7}};
    if (name)
        for (const auto &s : specials)
            if (!std::strcmp(name, s.word))
                return s.value;
    int32_t index = findkey(list, seps, name, context);
    if (tracker && index >= 0)
        tracker->markused(int16_t(index));
    return int16_t(index);
}
