#pragma once
// The id list behind soundqueue and the played list.
#include <cstdint>
#include <vector>

// Stand-in with the id list's operations until the shared container is in; then this
// becomes an alias of it.
class SOUNDIDLIST {
public:
    int16_t count() const { return int16_t(items.size()); }
    int16_t operator[](int i) const { return items[size_t(i)]; }
    void add(int16_t id) { items.push_back(id); }
    void addunique(int16_t id)
    {
        if (find(id) < 0)
            add(id);
    }
    void remove(int16_t id)
    {
        int16_t at = find(id);
        if (at >= 0)
            items.erase(items.begin() + at);
    }
    int16_t find(int16_t id) const
    {
        for (size_t i = 0; i < items.size(); i++)
            if (items[i] == id)
                return int16_t(i);
        return -1;
    }
    void clear() { items.clear(); }

private:
    std::vector<int16_t> items;
};
