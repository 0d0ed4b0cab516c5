// Projection: the perspective of a camera pose onto a screen, shared by the pointer's ray
// (Camera) and the renderer, so what the pointer hits is what is drawn under it.
//
// Camera space has +z ahead of the camera, +x right and +y up. Screen points are pixels with
// the origin at the bottom left, as Input reports the pointer; a renderer whose y runs down
// flips it (height - y). Only points in front of the near plane (z >= nearClip) may be taken
// to the screen; a renderer clips its polygons against that plane first.
//
// Edge values: the field of view is used clamped to 1..179 degrees, a non-finite one as 60; a
// screen side below 1 pixel as 1; a near plane below 0.0001 (or not a number) as 0.0001. The
// rotation is used as given: a scene object's is unit already, and normalising it again would
// move the ray by a rounding step.
// Cost: making one is a tangent and a quaternion inverse; each projection a rotation and a few
// multiplies. A plain value, safe anywhere.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/Ray.h"

namespace engine {

struct Projection {
    Vec3 position;
    Quat rotation;
    Quat inverseRotation;
    float width = 1, height = 1;
    float nearClip = 0.1f;
    // tan(fov / 2) of the vertical field of view.
    float tanHalfFov = 1;
    // Pixels per unit of x/z at depth 1: a thing of size s at depth z is s * focal / z pixels.
    float focal = 1;

    static Projection make(const Vec3& position, const Quat& rotation, float fovYDegrees, float nearClip,
                           float width, float height);

    Vec3 toCamera(const Vec3& world) const { return inverseRotation * (world - position); }
    // Camera space point (z >= nearClip) to screen pixels, origin bottom left.
    Vec2 toScreen(const Vec3& cam) const {
        float inv = focal / cam.z;
        return {width * 0.5f + cam.x * inv, height * 0.5f + cam.y * inv};
    }
    // The ray from the near plane through a screen point (pixels, origin bottom left).
    Ray rayThrough(Vec2 screenPoint) const;
};

}  // namespace engine
