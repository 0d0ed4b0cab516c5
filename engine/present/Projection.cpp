/*
 * Derives the tangent and focal length once from the lens and screen values, then uses the same
 * tangent to turn pixels into rays.
 */
#include "engine/present/Projection.h"

#include <cmath>

namespace engine {

Projection Projection::make(const Vec3& position, const Quat& rotation, float fovYDegrees, float nearClip,
                            float width, float height) {
    Projection p;
    p.position = position;
    p.rotation = rotation;
    p.inverseRotation = rotation.inverse();
    // A NaN fails the comparison and so also becomes 1.
    p.width = width > 1 ? width : 1;
    p.height = height > 1 ? height : 1;
    p.nearClip = nearClip > 1e-4f ? nearClip : 1e-4f;
    float fov = std::isfinite(fovYDegrees) ? clampf(fovYDegrees, 1.0f, 179.0f) : 60.0f;
    p.tanHalfFov = std::tan(fov * 0.5f * kDeg2Rad);
    // At 90 degrees and height 600 the tangent is 1, so focal is 300.
    p.focal = (p.height * 0.5f) / p.tanHalfFov;
    return p;
}

Ray Projection::rayThrough(Vec2 screenPoint) const {
    float nx = 2.0f * screenPoint.x / width - 1.0f;
    float ny = 2.0f * screenPoint.y / height - 1.0f;
    // Depth is 1 before the rotation, so scaling by nearClip puts the origin on the near plane.
    Vec3 dir = rotation * Vec3{nx * tanHalfFov * (width / height), ny * tanHalfFov, 1.0f};
    return Ray(position + dir * nearClip, dir);
}

}  // namespace engine
