/*
 * Picks the main camera and converts between screen and world. Each conversion builds a new
 * Projection from the current pose and viewport size, so a move or resize needs no update here.
 */
#include "engine/present/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/present/Viewport.h"

namespace engine {

Camera* Camera::findMain() {
    World* w = World::current();
    if (!w) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : w->findComponents<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().compareTag("MainCamera")) return c;
        // Only a fallback: a tagged camera later in the walk still wins.
        if (!first) first = c;
    }
    return first;
}

Projection Camera::projection() const {
    return projection(static_cast<float>(Viewport::width()), static_cast<float>(Viewport::height()));
}

Projection Camera::projection(float width, float height) const {
    return Projection::make(object().position(), object().rotation(), fieldOfView, nearClip, width, height);
}

float Camera::focalLengthPixels() const {
    return projection().focal;
}

Ray Camera::rayThroughScreenPoint(Vec2 p) const {
    return projection().rayThrough(p);
}

Vec3 Camera::worldToScreen(const Vec3& worldPoint) const {
    Projection view = projection();
    Vec3 local = view.toCamera(worldPoint);
    // Dividing by a depth of 0 fails and a negative one mirrors the point. Depths between 0 and
    // the near plane are still projected, so callers must compare z with nearClip.
    if (local.z <= 0) return {0, 0, local.z};
    Vec2 screen = view.toScreen(local);
    return {screen.x, screen.y, local.z};
}

}  // namespace engine
