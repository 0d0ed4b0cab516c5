/*
 * Turns anchors and offsets into pixel rectangles. screenRectOf finds the canvas, takes one scale
 * from it, lets layoutRect resolve the ancestor chain in layout units and multiplies by that scale
 * only at the end. Nothing is cached here, so a changed parent, offset or viewport shows in the
 * next call.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/present/Viewport.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UiRect::place(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchor;
    anchorMax = anchor;
    offsetMin = {position.x - size.x * 0.5f, position.y - size.y * 0.5f};
    offsetMax = {position.x + size.x * 0.5f, position.y + size.y * 0.5f};
}

void UiRect::stretch(float margin) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = {margin, margin};
    // The far corner moves inward only with a negative offset: margin 10 in a parent 300 wide
    // spans 10 to 290.
    offsetMax = {-margin, -margin};
}

float Canvas::scale() const {
    float rw = referenceResolution.x, rh = referenceResolution.y;
    // Written as !(x > 0) so that NaN, which fails every comparison, also takes the fallback.
    if (!(rw > 0) || !(rh > 0) || !std::isfinite(rw) || !std::isfinite(rh)) rw = 1080, rh = 1920;
    // The smaller ratio wins, so the whole reference area fits: 540 by 1920 pixels against 1080 by
    // 1920 gives min(0.5, 1) = 0.5, and the root rectangle becomes 1080 by 3840 units.
    return std::min(static_cast<float>(Viewport::width()) / rw, static_cast<float>(Viewport::height()) / rh);
}

Canvas* canvasOf(const SceneObject& object) {
    return object.getComponentInParent<Canvas>();
}

namespace {

// Rectangle in layout units of `canvas`, from the canvas's object down to `object`.
ScreenRect layoutRect(const SceneObject& object, const Canvas& canvas, float scale) {
    if (&object == &canvas.object())
        return {
            {0, 0},
            {static_cast<float>(Viewport::width()) / scale, static_cast<float>(Viewport::height()) / scale}};
    // The parent needs no null check: the canvas was found on this same chain, so the walk stops
    // at its object first.
    ScreenRect parent = layoutRect(*object.parent(), canvas, scale);
    const UiRect* r = object.getComponent<UiRect>();
    if (!r) return parent;
    float w = parent.width(), h = parent.height();
    return {{parent.min.x + r->anchorMin.x * w + r->offsetMin.x,
             parent.min.y + r->anchorMin.y * h + r->offsetMin.y},
            {parent.min.x + r->anchorMax.x * w + r->offsetMax.x,
             parent.min.y + r->anchorMax.y * h + r->offsetMax.y}};
}

}  // namespace

std::optional<ScreenRect> screenRectOf(const SceneObject& object) {
    const Canvas* canvas = canvasOf(object);
    if (!canvas) return std::nullopt;
    float s = canvas->scale();
    ScreenRect r = layoutRect(object, *canvas, s);
    return ScreenRect{{r.min.x * s, r.min.y * s}, {r.max.x * s, r.max.y * s}};
}

}  // namespace engine
