// Random: the one shared random source.
//
// Unseeded it starts from the clock, as the game wants; tests seed it for repeatable runs.
// Integer draws are from [min, max), float draws from [min, max] with both ends reachable.
// A range with min >= max returns min, never undefined behaviour.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    static void seed(std::uint32_t seed);
    static int range(int min, int max);
    static float range(float min, float max);
    // Float in [0, 1].
    static float value();
};

}  // namespace engine
