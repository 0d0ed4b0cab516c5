/*
 * Keeps the parameters in a flat list: setting a name overwrites its entry or appends one, so
 * names stay unique, and both queries share one linear search.
 */
#include "engine/present/AnimationController.h"

namespace engine {

void AnimationController::setBool(std::string_view name, bool value) {
    for (auto& p : bools_) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    bools_.emplace_back(std::string(name), value);
}

bool AnimationController::getBool(std::string_view name) const {
    const auto* p = find(name);
    return p && p->second;
}

bool AnimationController::hasParameter(std::string_view name) const {
    return find(name) != nullptr;
}

// The pointer goes into the vector, so a later append may leave it dangling.
const std::pair<std::string, bool>* AnimationController::find(std::string_view name) const {
    for (const auto& p : bools_)
        if (p.first == name) return &p;
    return nullptr;
}

}  // namespace engine
