// View: the perspective projection of the world onto the frame, through the main camera.
// It projects exactly as engine::Camera does (its screen ray and worldToScreen), with y
// flipped for SDL, so what the pointer hits is what is drawn under it.
//
// Camera space has +z ahead of the camera, +x right and +y up; screen space is in pixels with
// the origin at the top left and y down, as SDL draws. Only points in front of the near plane
// may be projected; the scene renderer clips polygons against it first.
#pragma once

#include "engine/core/Math.h"

namespace frontend {

struct View {
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Quat inverseRotation;
    float width = 1, height = 1;
    float nearClip = 0.1f;
    // Pixels per unit of x/z at depth 1.
    float focal = 1;

    // A view of `fovYDegrees` vertical field from a camera pose onto a frame of width x height.
    static View make(const engine::Vec3& position, const engine::Quat& rotation, float fovYDegrees,
                     float nearClip, float width, float height);
    // The view of the live world's main camera (engine::Camera::findMain), or a default pose
    // looking down the road when the scene has none.
    static View ofMainCamera(float width, float height);

    engine::Vec3 toCamera(const engine::Vec3& world) const { return inverseRotation * (world - position); }
    // Camera space point (z >= nearClip) to pixels.
    engine::Vec2 toScreen(const engine::Vec3& cam) const {
        float inv = focal / cam.z;
        return {width * 0.5f + cam.x * inv, height * 0.5f - cam.y * inv};
    }
};

}  // namespace frontend
