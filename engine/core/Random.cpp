#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 g(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return g;
}

}  // namespace

void Random::seed(std::uint32_t seed) {
    generator().seed(seed);
}

int Random::range(int min, int max) {
    if (min >= max) return min;
    // 64-bit span: max - min can exceed the int range.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    std::uniform_int_distribution<std::uint64_t> d(0, span - 1);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(d(generator())));
}

float Random::value() {
    // 24 bits over [0, 2^24 - 1] so that both 0 and 1 are reachable.
    constexpr std::uint32_t kMax = (1u << 24) - 1;
    std::uint32_t u = generator()() >> 8;
    return static_cast<float>(u) / static_cast<float>(kMax);
}

float Random::range(float min, float max) {
    if (!(min < max)) return min;
    float t = value();
    float span = max - min;
    // A span beyond the float range is worked in double, or every draw would be the maximum.
    float v = std::isfinite(span)
                  ? min + span * t
                  : static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
    if (v > max) v = max;
    if (v < min) v = min;
    return v;
}

}  // namespace engine
