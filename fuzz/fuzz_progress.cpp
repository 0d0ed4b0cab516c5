// The progress record: any text reads as the reference reads it, a record read writes the same
// text as the reference and reads back the same, and the members the text lacks are those
// the reference finds missing.
#include <type_traits>

#include "fuzz/FuzzSupport.h"
#include "game/flow/LevelProgressManager.h"

namespace {

// Each field read again into an optional of its own type, which stays empty when the member
// is missing or null: this works with the reference, which visits each field once.
template <class R>
struct MissingMembers {
    std::vector<std::string> names;

    template <class V>
    void describe(V& v) {
        R shape{};
        auto each = [&](const char* name, auto& field, engine::JsonField = engine::JsonField::Strict) {
            std::optional<std::decay_t<decltype(field)>> seen;
            v(name, seen);
            if (!seen) names.push_back(name);
        };
        shape.describe(each);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzzing::asText(data, size);
    std::optional<game::LevelProgress> read = fuzzing::readAsReference<game::LevelProgress>(text);
    if (!read) return 0;
    engine::JsonReadReport report;
    engine::Json::read<game::LevelProgress>(text, &report);
    auto missing = reference_json::Json::read<MissingMembers<game::LevelProgress>>(text);
    if (!missing || !missing.value || missing.value->names != report.absent)
        fuzzing::broken("the members found lacking differ from the reference's", text);
    return 0;
}
