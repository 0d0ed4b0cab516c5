// The level number typed on the navigation screen: a whole number in the int range, with an
// optional sign and blanks around it, parses to its value, and nothing else parses.
#include <cctype>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/flow/LevelUIManager.h"

namespace {

// What the screen promises, the slow way.
std::optional<int> expected(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\n\v\f\r");
    if (begin == std::string_view::npos) return std::nullopt;
    std::size_t end = text.find_last_not_of(" \t\n\v\f\r") + 1;
    std::string s(text.substr(begin, end - begin));
    std::size_t digits = s[0] == '+' || s[0] == '-' ? 1 : 0;
    if (digits == s.size()) return std::nullopt;
    for (std::size_t i = digits; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    std::size_t first = s.find_first_not_of('0', digits);
    if (first == std::string::npos) return 0;
    if (s.size() - first > 10) return std::nullopt;
    long long v = std::stoll(s.substr(first));
    if (s[0] == '-') v = -v;
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzzing::asText(data, size);
    std::optional<int> got = game::LevelUIManager::parseLevelNumber(text);
    if (got != expected(text)) fuzzing::broken("the level number parses otherwise", text);
    return 0;
}
