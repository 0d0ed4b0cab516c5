// The preferences file, through the store itself: a file the reference decodes opens with the
// same entries, and saves the same text the reference encodes; any other file opens as an
// empty store and is set aside.
#include <filesystem>

#include "engine/io/Preferences.h"
#include "fuzz/FuzzSupport.h"

namespace {
std::string directory;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setConsoleEnabled(false);
    // The path holds the process id, so fuzzing processes running side by side do not overwrite
    // each other's store.
    directory = fuzzing::scratchDirectory("preferences");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzzing::asText(data, size);
    // Each input starts from an empty directory; otherwise a file left by the previous input could
    // influence this one.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::string file = directory + "/" + engine::Preferences::kFileName;
    fuzzing::putFile(file, text);

    reference_json::PreferenceEntries expected;
    reference_json::OtherSections others;
    // The reference gets the text without its byte order mark, while the file on disk keeps it, so
    // the store has to cope with the mark itself.
    std::string body(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    engine::Status decoded = reference_json::decodePreferences(body, expected, &others);
    engine::Preferences::open(directory);

    if (!decoded) {
        if (std::filesystem::exists(file))
            fuzzing::broken("an unreadable store file stays in place", decoded.error);
        // From here on an empty store is expected, whatever the failed decoding had already put
        // into the two containers.
        expected.clear();
        others.clear();
    }
    for (const auto& entry : expected) {
        const std::string& key = entry.first;
        if (!engine::Preferences::hasKey(key)) fuzzing::broken("a key is missing", key);
        bool same = std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The default passed to each getter always differs from the expected value, so a
                // getter that falls back to it is caught: 0 is asked for with default 1, 5 with
                // default 0, and a string with itself plus one character. Floats also compare the
                // sign bit, since -0.0 == 0.0.
                if constexpr (std::is_same_v<V, int>)
                    return engine::Preferences::getInt(key, v == 0 ? 1 : 0) == v;
                else if constexpr (std::is_same_v<V, float>)
                    return std::signbit(engine::Preferences::getFloat(key, 1)) == std::signbit(v) &&
                           engine::Preferences::getFloat(key, v == 0 ? 1.0f : 0.0f) == v;
                else
                    return engine::Preferences::getString(key, v + "x") == v;
            },
            entry.second);
        if (!same) fuzzing::broken("a key holds another value", key);
    }
    if (!engine::Preferences::save()) fuzzing::broken("the store cannot be saved");
    engine::Result<std::string> saved = engine::Files::readText(file);
    engine::Result<std::string> encoded = reference_json::encodePreferences(expected, others);
    // The loop above visits only expected keys; comparing the whole text is what can reveal a
    // surplus one.
    if (saved.value != encoded.value)
        fuzzing::broken("the saved store differs from the reference", saved.value);
    return 0;
}
