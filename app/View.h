// View: the main camera's projection (engine::Projection, the one the pointer's ray uses) onto
// the frame, with y flipped for SDL, so what the pointer hits is what is drawn under it.
//
// Frame points are pixels with the origin at the top left and y down, as SDL draws. Only points
// in front of the near plane may be taken to the frame; the scene renderer clips polygons
// against it first.
#pragma once

#include "engine/core/Math.h"
#include "engine/present/Projection.h"

namespace frontend {

struct View : engine::Projection {
    // The view of the live world's main camera (engine::Camera::findMain) onto a frame of width
    // x height, or a default pose looking down the road when the scene has none.
    static View ofMainCamera(float width, float height);

    // Camera space point (z >= nearClip) to frame pixels, origin top left.
    engine::Vec2 toFrame(const engine::Vec3& cam) const {
        float inv = focal / cam.z;
        return {width * 0.5f + cam.x * inv, height * 0.5f - cam.y * inv};
    }
};

}  // namespace frontend
