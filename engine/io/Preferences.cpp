#include "engine/io/Preferences.h"

#include <cmath>
#include <map>
#include <variant>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;
using Document = json_detail::Document;

struct Store {
    std::string directory;
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value, std::less<>> entries;
};

Store& store() {
    static Store s;
    return s;
}

std::string pathIn(const std::string& directory) {
    return Paths::combine(directory, Preferences::kFileName);
}

// The file's sections, one per kind; a key in two sections takes the later one.
constexpr const char* kSections[] = {"ints", "floats", "strings"};

Status decode(const std::string& text, std::map<std::string, Value, std::less<>>& out) {
    Result<std::optional<Document>> doc = Json::parse(text);
    if (!doc) return Status::failure(doc.error);
    if (!doc.value) return Status::failure("the file is empty");
    if (!doc.value->is_object()) return Status::failure(json_detail::typeMismatch("an object", *doc.value));
    for (int kind = 0; kind < 3; ++kind) {
        auto section = doc.value->find(kSections[kind]);
        if (section == doc.value->end()) continue;
        if (!section->is_object())
            return Status::failure(
                fmt::format("{}: {}", kSections[kind], json_detail::typeMismatch("an object", *section)));
        for (const auto& [key, v] : section->items()) {
            Status s;
            Value value;
            if (kind == 0) {
                int i = 0;
                s = json_detail::readInt(v, i);
                value = i;
            } else if (kind == 1) {
                float f = 0;
                s = json_detail::readFloat(v, f);
                value = f;
            } else if (v.is_string()) {
                value = v.get<std::string>();
            } else {
                s = Status::failure(json_detail::typeMismatch("a string", v));
            }
            if (!s) return Status::failure(fmt::format("{}.{}: {}", kSections[kind], key, s.error));
            out[key] = std::move(value);
        }
    }
    return {};
}

void load(Store& s, std::string directory) {
    s.directory = directory.empty() ? Paths::persistentDirectory() : std::move(directory);
    s.loaded = true;
    s.dirty = false;
    s.entries.clear();
    std::string path = pathIn(s.directory);
    if (!Files::exists(path)) return;

    Result<std::string> text = Files::readText(path);
    Status decoded = text ? decode(text.value, s.entries) : Status::failure(text.error);
    if (decoded) return;
    s.entries.clear();
    std::string aside = Files::setAside(path);
    if (aside.empty())
        Log::error(
            "Preferences: cannot read {0}: {1}; it could not be set aside, starting with an empty store",
            path, decoded.error);
    else
        Log::error("Preferences: cannot read {0}: {1}; set aside as {2}, starting with an empty store", path,
                   decoded.error, aside);
}

Store& loaded() {
    Store& s = store();
    if (!s.loaded) load(s, {});
    return s;
}

template <class T>
const T* find(std::string_view key) {
    Store& s = loaded();
    auto it = s.entries.find(key);
    return it == s.entries.end() ? nullptr : std::get_if<T>(&it->second);
}

void set(std::string_view key, Value value) {
    Store& s = loaded();
    auto it = s.entries.find(key);
    if (it == s.entries.end())
        s.entries.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    s.dirty = true;
}

}  // namespace

int Preferences::getInt(std::string_view key, int defaultValue) {
    const int* v = find<int>(key);
    return v ? *v : defaultValue;
}

float Preferences::getFloat(std::string_view key, float defaultValue) {
    const float* v = find<float>(key);
    return v ? *v : defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Preferences::setInt(std::string_view key, int value) {
    set(key, value);
}

void Preferences::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::warning("Preferences: {0} not stored: the value is not a finite number", key);
        return;
    }
    set(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

bool Preferences::hasKey(std::string_view key) {
    Store& s = loaded();
    return s.entries.find(key) != s.entries.end();
}

void Preferences::deleteKey(std::string_view key) {
    Store& s = loaded();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return;
    s.entries.erase(it);
    s.dirty = true;
}

void Preferences::deleteAll() {
    Store& s = loaded();
    if (s.entries.empty()) return;
    s.entries.clear();
    s.dirty = true;
}

Status Preferences::save() {
    Store& s = loaded();
    Document doc = Document::object();
    for (const char* section : kSections) doc[section] = Document::object();
    for (const auto& [key, value] : s.entries) {
        if (const int* i = std::get_if<int>(&value))
            doc["ints"][key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            doc["floats"][key] = json_detail::shortestDouble(*f);
        else
            doc["strings"][key] = std::get<std::string>(value);
    }
    Status status;
    Result<std::string> text = Json::dump(doc, JsonStyle::Pretty);
    if (!text) status = Status::failure(text.error);
    if (status) status = Files::createDirectories(s.directory);
    if (status) status = Files::writeText(pathIn(s.directory), text.value);
    if (!status) {
        Log::error("Preferences: cannot save: {0}", status.error);
        return status;
    }
    s.dirty = false;
    return status;
}

Status Preferences::flush() {
    if (!loaded().dirty) return {};
    return save();
}

void Preferences::open(std::string_view directory) {
    load(store(), std::string(directory));
}

std::string Preferences::filePath() {
    return pathIn(loaded().directory);
}

}  // namespace engine
