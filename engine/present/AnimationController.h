// AnimationController: the animation state of an object, as named boolean parameters ("run").
//
// There is no animation system behind it: the front end reads the parameters to pose what it
// draws. Parameters can be set and read at any time, also while the component is switched off
// or its object inactive; they keep their values through both. Switching the component off
// stops the animation as a whole (the front end draws the object at rest) without changing
// any parameter. An unknown name reads as false. Cost: a look along the few parameters per call.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AnimationController : public Component {
  public:
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;
    // Whether the front end should animate now: switched on and active.
    bool animating() const { return isActiveAndEnabled(); }

  private:
    // A flat list: an object has a handful of parameters, and a crowd copies thousands of
    // controllers, each of which sets "run".
    std::vector<std::pair<std::string, bool>> bools_;
    const std::pair<std::string, bool>* find(std::string_view name) const;
};

}  // namespace engine
