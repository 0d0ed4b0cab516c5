#include "app/View.h"

#include <cmath>

#include "engine/core/World.h"

namespace frontend {

View View::make(const engine::Vec3& position, const engine::Quat& rotation, float fovYDegrees, float nearClip,
                float width, float height) {
    View v;
    v.position = position;
    v.rotation = rotation.normalized();
    v.inverseRotation = v.rotation.inverse();
    v.width = width > 1 ? width : 1;
    v.height = height > 1 ? height : 1;
    v.nearClip = nearClip > 1e-4f ? nearClip : 1e-4f;
    float fov = engine::clampf(fovYDegrees, 1.0f, 179.0f);
    v.focal = (v.height * 0.5f) / std::tan(fov * 0.5f * engine::kDeg2Rad);
    return v;
}

View View::ofWorld(const engine::World& /*world*/, float width, float height) {
    // Behind and above the origin, looking down the road.
    return make({0, 6, -10}, engine::Quat::euler(25, 0, 0), 60, 0.3f, width, height);
}

}  // namespace frontend
