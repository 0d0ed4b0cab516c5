// Camera: a perspective camera on a scene object, looking along the object's forward (+z) axis.
//
// The screen is the window as Input reports it (pixels, origin at the bottom left). The
// scene's main camera is the switched-on camera on an active object tagged "MainCamera", or,
// without one, the first switched-on camera on an active object in creation order.
// Cost: a projection is a quaternion rotation and a few multiplies; findMain walks the scene.
// Safe anywhere on the main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Ray.h"

namespace engine {

class Camera : public Component {
  public:
    // The scene's main camera of the live world, or nullptr. Look it up once (at creation or
    // start) and keep a Ref: the lookup walks every object.
    static Camera* findMain();

    // The ray from the near plane through a screen point (pixels, origin bottom left).
    Ray rayThroughScreenPoint(Vec2 screenPoint) const;
    // Screen pixels (x, y, origin bottom left) and, in z, the depth in world units along the
    // camera's forward axis: a point with z <= near clip is not in front of the camera and
    // its x and y are meaningless.
    Vec3 worldToScreen(const Vec3& worldPoint) const;
    // Pixels per world unit at depth 1; a thing of size s at depth z is s * this / z pixels.
    float focalLengthPixels() const;

    // Vertical field of view in degrees, used clamped to 1..179.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;

  private:
    float tanHalfFov() const;
};

}  // namespace engine
