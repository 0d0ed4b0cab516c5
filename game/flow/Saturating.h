// Whole-number counters of the game flow (levels, totals, per-level counts) stop at the ends of
// the int range instead of wrapping: a player at level 2147483647 stays there.
#pragma once

#include <limits>

namespace game {

inline int saturatingAdd(int a, int b) {
    int out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace game
