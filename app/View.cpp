#include "app/View.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/present/Camera.h"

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

View View::ofMainCamera(float width, float height) {
    if (const engine::Camera* c = engine::Camera::findMain())
        return make(c->object().position(), c->object().rotation(), c->fieldOfView, c->nearClip, width,
                    height);
    // Behind and above the origin, looking down the road.
    return make({0, 6, -10}, engine::Quat::euler(25, 0, 0), 60, 0.3f, width, height);
}

}  // namespace frontend
