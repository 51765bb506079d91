#pragma once
// The moving objects of a scene (visual effects, damage and recovery numbers), kept by the scene
// task in two owning lists: one drawn behind its common parts and one in front.
#include <cstdint>
#include <memory>
#include <vector>

struct SWINSTYLE;

class SOBJECT {
public:
    virtual ~SOBJECT() = default;
    // One step; the life left, 0 once finished (the list then deletes the object).
    virtual int step() = 0;
    virtual void draw(int32_t viewx, int32_t viewy, const SWINSTYLE &style) = 0;
    // True while the scene must wait for this object (an effect that holds the battle).
    virtual bool busy() const { return false; }
};

class SOBJARRAY {
public:
    SOBJARRAY() = default;
    SOBJARRAY(const SOBJARRAY &) = delete;
    SOBJARRAY &operator=(const SOBJARRAY &) = delete;
    virtual ~SOBJARRAY() = default;

    int count() const { return int(slots.size()); }
    SOBJECT *get(int i) const { return i >= 0 && i < count() ? slots[size_t(i)].get() : nullptr; }
    // Deletes every object.
    virtual void clear() { slots.clear(); }
    // Steps every object; a finished one is deleted and the gap closed at once, so the object
    // that moves into its slot is stepped only in the next pass.
    virtual void stepall();
    // Draws every object in slot order.
    virtual void drawall(int32_t viewx, int32_t viewy, const SWINSTYLE &style);
    // Moves each later object into each free slot, in order; drops the free tail.
    virtual void compact();
    // Takes the object (owned from now on) into the first free slot, else at the end.
    virtual void add(SOBJECT *object);
    // True when some object is busy.
    bool busy() const;

private:
    std::vector<std::unique_ptr<SOBJECT>> slots;
};
