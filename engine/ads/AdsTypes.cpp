/*
 * Gives the advert enums printable names, with one overload per enum that looks its value up in a
 * table through a shared helper.
 */
#include "engine/ads/AdsTypes.h"

#include <array>
#include <cstddef>

namespace engine::ads {

namespace {

// The value is used directly as the index, so each table must list its names in the order of the
// enumerators' values. A negative value becomes a huge index in the cast, so one comparison
// catches both ends.
template <std::size_t N, class E>
const char* nameIn(const std::array<const char*, N>& names, E value) {
    auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : "?";
}

}  // namespace

const char* enumName(BannerPosition value) {
    static constexpr std::array<const char*, 7> names = {
        "TOP_LEFT", "TOP_CENTER", "TOP_RIGHT", "BOTTOM_LEFT", "BOTTOM_CENTER", "BOTTOM_RIGHT", "CENTER"};
    return nameIn(names, value);
}

const char* enumName(InitializationError value) {
    static constexpr std::array<const char*, 4> names = {"UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT",
                                                         "AD_BLOCKER_DETECTED"};
    return nameIn(names, value);
}

const char* enumName(LoadError value) {
    // With six names, value 3 gives "NO_FILL" and value 6 gives "?".
    static constexpr std::array<const char*, 6> names = {
        "INITIALIZE_FAILED", "INTERNAL_ERROR", "INVALID_ARGUMENT", "NO_FILL", "TIMEOUT", "UNKNOWN"};
    return nameIn(names, value);
}

const char* enumName(ShowError value) {
    static constexpr std::array<const char*, 8> names = {
        "NOT_INITIALIZED", "NOT_READY",       "VIDEO_PLAYER_ERROR", "INVALID_ARGUMENT",
        "NO_CONNECTION",   "ALREADY_SHOWING", "INTERNAL_ERROR",     "UNKNOWN"};
    return nameIn(names, value);
}

const char* enumName(ShowCompletionState value) {
    static constexpr std::array<const char*, 3> names = {"SKIPPED", "COMPLETED", "UNKNOWN"};
    return nameIn(names, value);
}

}  // namespace engine::ads
