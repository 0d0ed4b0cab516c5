#include "engine/present/Camera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

Camera* Camera::findMain() {
    World* w = World::current();
    if (!w) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : w->findComponents<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::tanHalfFov() const {
    float fov = std::isfinite(fieldOfView) ? clampf(fieldOfView, 1.0f, 179.0f) : 60.0f;
    return std::tan(fov * 0.5f * kDeg2Rad);
}

float Camera::focalLengthPixels() const {
    return static_cast<float>(Input::screenHeight()) * 0.5f / tanHalfFov();
}

Ray Camera::rayThroughScreenPoint(Vec2 p) const {
    float w = static_cast<float>(Input::screenWidth());
    float h = static_cast<float>(Input::screenHeight());
    float t = tanHalfFov();
    float nx = 2.0f * p.x / w - 1.0f;
    float ny = 2.0f * p.y / h - 1.0f;
    Vec3 local{nx * t * (w / h), ny * t, 1.0f};
    Quat rot = object().rotation();
    Vec3 dir = rot * local;
    return Ray(object().position() + dir * nearClip, dir);
}

Vec3 Camera::worldToScreen(const Vec3& worldPoint) const {
    Vec3 local = object().rotation().inverse() * (worldPoint - object().position());
    float w = static_cast<float>(Input::screenWidth());
    float h = static_cast<float>(Input::screenHeight());
    if (local.z <= 0) return {0, 0, local.z};
    float f = focalLengthPixels();
    return {w * 0.5f + local.x * f / local.z, h * 0.5f + local.y * f / local.z, local.z};
}

}  // namespace engine
