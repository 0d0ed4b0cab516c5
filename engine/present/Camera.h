// Camera: a perspective camera on a scene object, looking along the object's forward (+z) axis.
//
// It projects onto the world's Viewport (pixels, origin at the bottom left) through
// Projection, the projection the renderer draws with. The scene's main camera is the
// switched-on camera on an active object tagged "MainCamera", or, without one, the first
// switched-on camera on an active object in creation order.
// Cost: a projection is a tangent, a quaternion rotation and a few multiplies; findMain walks
// the scene. Safe anywhere on the main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Ray.h"
#include "engine/present/Projection.h"

namespace engine {

class Camera : public Component {
  public:
    // The scene's main camera of the live world, or nullptr. Look it up once (at creation or
    // start) and keep a Ref: the lookup walks every object.
    static Camera* findMain();

    // The projection from the object's pose onto the viewport, or onto a screen of
    // width x height pixels.
    Projection projection() const;
    Projection projection(float width, float height) const;

    // The ray from the near plane through a screen point (pixels, origin bottom left).
    Ray rayThroughScreenPoint(Vec2 screenPoint) const;
    // Screen pixels (x, y, origin bottom left) and, in z, the depth in world units along the
    // camera's forward axis: a point with z <= near clip is not in front of the camera and
    // its x and y are meaningless.
    Vec3 worldToScreen(const Vec3& worldPoint) const;
    // Pixels per world unit at depth 1; a thing of size s at depth z is s * this / z pixels.
    float focalLengthPixels() const;

    // Vertical field of view in degrees, used clamped to 1..179 (60 when not a number).
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
};

}  // namespace engine
