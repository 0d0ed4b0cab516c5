#include "engine/present/AnimationController.h"

namespace engine {

void AnimationController::setBool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end())
        bools_.emplace(std::string(name), value);
    else
        it->second = value;
}

bool AnimationController::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool AnimationController::hasParameter(std::string_view name) const {
    return bools_.find(name) != bools_.end();
}

}  // namespace engine
