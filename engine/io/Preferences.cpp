#include "engine/io/Preferences.h"

#include <cmath>
#include <iterator>
#include <map>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::string directory;
    // The file has been looked at (once per open, however it went).
    bool opened = false;
    // Set while the file could be neither read nor set aside: the store then runs on in
    // memory, and a save must first move that file out of the way. Holds the reason.
    std::string unreadable;
    bool dirty = false;
    std::map<std::string, Value, std::less<>> entries;
    // Sections of the file that this store does not know, kept in file order and written back.
    JsonMembers otherSections;
};

Store& store() {
    static Store s;
    return s;
}

std::string pathIn(const std::string& directory) {
    return Paths::combine(directory, Preferences::kFileName);
}

// The file: one section per kind, each an object of keys in key order, and after them any
// sections of other programs. A key in two sections takes the later one.
struct StoreFile {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    JsonMembers others;

    template <class V>
    void describe(V& v) {
        v("ints", ints);
        v("floats", floats);
        v("strings", strings);
        v("*", others, JsonField::OtherMembers);
    }
};

Status decode(const std::string& text, Store& store) {
    Result<std::optional<StoreFile>> file = Json::read<StoreFile>(text);
    if (!file) return Status::failure(file.error);
    if (!file.value) return Status::failure("the file is empty");
    // Each section is in key order, so the place after the last key is the hint for the next.
    auto merge = [&store](auto& section) {
        auto hint = store.entries.begin();
        for (auto& [key, v] : section)
            hint = std::next(store.entries.insert_or_assign(hint, key, std::move(v)));
    };
    merge(file.value->ints);
    merge(file.value->floats);
    merge(file.value->strings);
    store.otherSections = std::move(file.value->others);
    return {};
}

void load(Store& s, std::string directory) {
    s.directory = directory.empty() ? Paths::persistentDirectory() : std::move(directory);
    s.opened = true;
    s.unreadable.clear();
    s.dirty = false;
    s.entries.clear();
    s.otherSections.clear();
    std::string path = pathIn(s.directory);
    Result<FileKind> kind = Files::kindOf(path);
    if (kind && kind.value == FileKind::Missing) return;

    Result<std::string> text =
        kind ? Files::readText(path, Json::kMaxTextBytes) : Result<std::string>::failure(kind.error);
    Status decoded = text ? decode(text.value, s) : Status::failure(text.error);
    if (decoded) return;
    s.entries.clear();
    s.otherSections.clear();
    Result<std::string> aside = Files::setAside(path);
    if (!aside) {
        s.unreadable = fmt::format("{} could not be read and could not be set aside ({})", path, aside.error);
        Log::error(
            "Preferences: cannot read {0}: {1}; it could not be set aside ({2}), starting with an empty "
            "store",
            path, decoded.error, aside.error);
    } else {
        Log::error("Preferences: cannot read {0}: {1}; set aside as {2}, starting with an empty store", path,
                   decoded.error, aside.value);
    }
}

Store& loaded() {
    Store& s = store();
    if (!s.opened) load(s, {});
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
    if (!s.unreadable.empty()) {
        // The file that could not be read is never overwritten without a copy kept: one more
        // try to move it aside, or no save.
        Result<std::string> aside = Files::setAsideIfPresent(pathIn(s.directory));
        if (!aside) {
            Log::error("Preferences: cannot save: {0}", s.unreadable);
            return Status::failure(s.unreadable);
        }
        if (!aside.value.empty())
            Log::warning("Preferences: the unreadable store file is set aside as {0}", aside.value);
        s.unreadable.clear();
    }
    StoreFile file;
    for (const auto& [key, value] : s.entries) {
        if (const int* i = std::get_if<int>(&value))
            file.ints.emplace_hint(file.ints.end(), key, *i);
        else if (const float* f = std::get_if<float>(&value))
            file.floats.emplace_hint(file.floats.end(), key, *f);
        else
            file.strings.emplace_hint(file.strings.end(), key, std::get<std::string>(value));
    }
    file.others = s.otherSections;
    Status status;
    Result<std::string> text = Json::write(file, JsonStyle::Pretty);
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
