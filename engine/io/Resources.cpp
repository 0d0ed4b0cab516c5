/*
 * Keeps templates in one path-keyed map that owns them: add fills it, load looks up a root without
 * copying it, and remove, clear or a second add at the same path destroys the template.
 */
#include "engine/io/Resources.h"

#include <map>
#include <memory>

namespace engine {

namespace {

// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& registry() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> r;
    return r;
}

}  // namespace

Template& Resources::add(std::string_view path, std::string rootName) {
    auto t = std::make_unique<Template>(std::move(rootName));
    // Taken before the move empties t; the template stays at its heap address, so the reference
    // holds until that entry is replaced or erased.
    Template& ref = *t;
    registry().insert_or_assign(std::string(path), std::move(t));
    return ref;
}

Ref<SceneObject> Resources::load(std::string_view path) {
    auto it = registry().find(path);
    if (it == registry().end()) return {};
    return Ref<SceneObject>(it->second->root());
}

std::vector<std::string> Resources::paths() {
    std::vector<std::string> out;
    for (const auto& [path, t] : registry()) out.push_back(path);
    return out;
}

void Resources::remove(std::string_view path) {
    auto it = registry().find(path);
    // An unregistered path is a no-op; erasing end() would be undefined.
    if (it != registry().end()) registry().erase(it);
}

void Resources::clear() {
    registry().clear();
}

}  // namespace engine
