#include "app/View.h"

#include "engine/core/SceneObject.h"
#include "engine/present/Camera.h"

namespace frontend {

namespace {

View fromPose(const engine::Vec3& position, const engine::Quat& rotation, float fovYDegrees, float nearClip,
              float width, float height) {
    // The frame is drawn from the normalised pose; the pointer's ray takes the camera's, unit
    // already, as it stands. The two differ by a rounding step at most.
    return {engine::Projection::make(position, rotation.normalized(), fovYDegrees, nearClip, width, height)};
}

}  // namespace

View View::ofMainCamera(float width, float height) {
    if (const engine::Camera* c = engine::Camera::findMain())
        return fromPose(c->object().position(), c->object().rotation(), c->fieldOfView, c->nearClip, width,
                        height);
    // Behind and above the origin, looking down the road.
    return fromPose({0, 6, -10}, engine::Quat::euler(25, 0, 0), 60, 0.3f, width, height);
}

}  // namespace frontend
