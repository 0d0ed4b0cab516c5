// Shared by the fuzz targets: how a target reports a broken promise, and the checks that
// every JSON reader and writer must pass against the mapping the game first had
// (tests/support/ReferenceJson.h).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "tests/support/ReferenceJson.h"

namespace fuzzing {

[[noreturn]] inline void broken(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// A fresh directory for the target's files, on a memory file system where there is one.
inline std::string scratchDirectory(const char* target) {
    std::string base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string dir = base + "/crowdrun-" + target + "-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void putFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The two messages that say more than they did: an integer written with an exponent, and a
// whole number beyond 64 bits, were both "a number with a fraction".
inline std::string asFirstWorded(const std::string& message) {
    if (message.find("not a whole number") == std::string::npos &&
        message.find("out of range") == std::string::npos)
        return message;
    static const std::regex clearer(
        "expected an integer, found [-+.0-9eE]+: not a whole number as written \\(an integer has no "
        "exponent\\)$|"
        "integer -?[0-9]+ is out of range \\(outside the signed 32-bit range\\)$");
    return std::regex_replace(message, clearer, "expected an integer, found a number with a fraction");
}

// The text of the big buffer that stands one byte over the size limit, with `text` at its
// start: the size guard must refuse it before anything is parsed.
inline std::string_view oversized(std::string_view text) {
    static std::string buffer(engine::Json::kMaxTextBytes + 1, ' ');
    static std::size_t dirty = 0;
    std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(dirty), ' ');
    dirty = std::min(text.size(), buffer.size());
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(dirty), buffer.begin());
    return buffer;
}

// Two records are the same when the reference writes the same compact text for them (which
// also tells -0.0 from 0.0).
template <class T>
bool same(const T& a, const T& b) {
    return reference_json::Json::write(a, engine::JsonStyle::Compact).value ==
           reference_json::Json::write(b, engine::JsonStyle::Compact).value;
}

// Writes `record` with both mappings: the same text, or the same failure.
template <class T>
void writeAsReference(const T& record) {
    for (engine::JsonStyle style : {engine::JsonStyle::Pretty, engine::JsonStyle::Compact}) {
        engine::Result<std::string> ours = engine::Json::write(record, style);
        engine::Result<std::string> theirs = reference_json::Json::write(record, style);
        if (ours.ok() != theirs.ok() || ours.error != theirs.error)
            broken("write fails unlike the reference", ours.error + " | " + theirs.error);
        if (ours.value != theirs.value)
            broken("written text differs from the reference", ours.value + "\n---\n" + theirs.value);
    }
}

// Reads `text` with both mappings and holds the answers to each other; a record read is then
// written and read back. Returns the record read, if any.
template <class T>
std::optional<T> readAsReference(std::string_view text) {
    engine::JsonReadReport report;
    engine::Result<std::optional<T>> ours = engine::Json::read<T>(text, &report);
    const std::vector<std::string>& notes = report.notes;
    engine::Result<std::optional<T>> theirs = reference_json::Json::read<T>(text);
    if (!ours && ours.error.empty()) broken("failure without a message");
    if (!notes.empty()) {
        // An informational member that does not fit: the reference refused the text for it.
        if (!ours || theirs || notes.size() != 1 || theirs.error != notes[0])
            broken("a note where the reference does otherwise", notes[0] + " | " + theirs.error);
    } else if (ours.ok() != theirs.ok() || asFirstWorded(ours.error) != theirs.error) {
        // A date the reference could not take but an informational member can.
        bool stamped = ours && ours.value && !theirs && theirs.error.starts_with("generationDate: ");
        if (!stamped) broken("read answers unlike the reference", ours.error + " | " + theirs.error);
    } else if (ours && ours.value.has_value() != theirs.value.has_value()) {
        broken("one reads a record, the other none");
    } else if (ours && ours.value && !same(*ours.value, *theirs.value)) {
        broken("the records read differ", text);
    }

    engine::Result<std::optional<T>> big = engine::Json::read<T>(oversized(text));
    if (big || big.error != "the text is 67108865 bytes, more than the limit of 64 MiB")
        broken("oversized text read", big.error);

    if (!ours || !ours.value) return std::nullopt;
    writeAsReference(*ours.value);
    engine::Result<std::string> written = engine::Json::write(*ours.value);
    if (!written) broken("a record that was read cannot be written", written.error);
    engine::Result<std::optional<T>> again = engine::Json::read<T>(written.value);
    if (!again || !again.value || !same(*again.value, *ours.value))
        broken("written text does not read back", written.value);
    return ours.value;
}

}  // namespace fuzzing
