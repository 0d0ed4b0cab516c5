// UiRect: where a widget's object sits on the screen, as anchors and offsets in the units of
// its canvas's reference resolution.
//
// The object's rectangle is made from its parent's: the anchors pick two points of the parent
// rectangle (0..1 of its width and height, from its bottom left) and the offsets move them, in
// reference units: min = parent.min + anchorMin * parent.size + offsetMin, likewise max. A
// canvas's object is the whole screen; an object without a UiRect fills its parent. Equal
// anchors give a fixed size; anchors 0 and 1 stretch with the parent.
// Cost: screenRectOf walks the ancestors up to the canvas. Safe anywhere.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class SceneObject;

// A rectangle in screen pixels, origin at the bottom left.
struct ScreenRect {
    Vec2 min{}, max{};
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    // Edges included.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UiRect : public Component {
  public:
    // A fixed `size` centred `position` units away from the anchor point.
    void place(Vec2 anchor, Vec2 size, Vec2 position = {});
    // Fills the parent, `margin` units inside its edges.
    void stretch(float margin = 0);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{-100, -50};
    Vec2 offsetMax{100, 50};
};

// The canvas an object belongs to: on the object or its nearest ancestor; nullptr when none.
Canvas* canvasOf(const SceneObject& object);
// The object's rectangle in screen pixels, or nothing outside any canvas.
std::optional<ScreenRect> screenRectOf(const SceneObject& object);

}  // namespace engine
