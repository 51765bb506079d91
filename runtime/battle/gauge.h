#pragma once
// The battle's clock: the action gauges that decide who acts next, and the turn counter.
#include <cstdint>
#include <vector>

constexpr int32_t GAUGEFULL = 99999999;
constexpr int32_t TURNWRAP = 12252240;
constexpr int32_t TURNWRAPBACK = 6126120;

// One battler's part in a gauge step: whether it takes part, its speed and its gauge.
struct SGAUGESLOT {
    bool eligible = false;
    double speed = 0;
    int32_t gauge = 0;
};

// Jumps every eligible gauge to the next moment one fills (speeds of 0 take no part in the
// jump and gain nothing; speeds below 1 count as 1 for the jump); with hold set (the party
// escapes) the jump is 0. Returns the first eligible slot whose gauge is full, -1 when none.
int gaugestep(std::vector<SGAUGESLOT> &slots, bool hold);

// The turn counter after one more turn: once past the wrap value it stays within the upper
// half of it.
int32_t nextturn(int32_t turn);
