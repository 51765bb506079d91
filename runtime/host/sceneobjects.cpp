/*
 * Steps, draws and stores scene objects in owning slots; a gap left by a finished object is closed
 * before the loop goes on, so slot order is kept.
 */
#include "runtime/host/sceneobjects.h"

void SOBJARRAY::stepall()
{
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] && slots[i]->step() == 0) {
            slots[i].reset();
            compact();
        }
    }
}

void SOBJARRAY::drawall(int32_t viewx, int32_t viewy, const SWINSTYLE &style)
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i])
            slots[i]->draw(viewx, viewy, style);
}

void SOBJARRAY::compact()
{
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i])
            continue;
        // With slots A, empty, empty, D, slot 1 takes D; at slot 2 the search runs off the end and
        // the list shrinks to 2.
        size_t j = i + 1;
        while (j < slots.size() && !slots[j])
            ++j;
        if (j == slots.size()) {
            slots.resize(i);
            return;
        }
        slots[i] = std::move(slots[j]);
    }
}

void SOBJARRAY::add(SOBJECT *object)
{
    if (!object)
        return;
    for (auto &s : slots)
        if (!s) {
            s.reset(object);
            return;
        }
    slots.emplace_back(object);
}

bool SOBJARRAY::busy() const
{
    for (const auto &s : slots)
        if (s && s->busy())
            return true;
    return false;
}
