// SpriteRenderer: a flat coloured patch that the front end draws on the object (the patch of
// an enemy area on the road, for instance).
//
// Plain state: the front end draws a `size` rectangle in the object's local x-z plane (lying
// on the road), scaled by the object's scale, tinted with `color` (alpha included), while the
// component is switched on and its object active. Colour tweens change `color`.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    Color color{1, 1, 1, 1};
    // Width (x) and length (z) in world units before the object's scale.
    Vec2 size{1, 1};
    // Draw order among sprites at one place; higher draws later (Shape.h has the order of
    // sprites among shapes).
    int drawOrder = 0;
    // A name for the picture, free for the front end to interpret; empty draws a plain patch.
    std::string sprite;
};

}  // namespace engine
