// FollowCamera: moves its object after a follow target and turns it towards a look-at target.
//
// Each frame, in the late phase (after the per-frame steps and the timed sequences, so the
// targets have made this frame's move), the object moves towards the follow target's position
// plus `offset` (world axes: the default sits behind, -z, and above, +y, a target running
// towards +z) and turns towards the look-at target. Both approaches are exponential: each frame
// covers the fraction 1 - exp(-damping * frame time) of the remaining way, so they stand
// still at time scale 0; a damping of 0 or less (or not finite) jumps at once.
// The look point is the look-at target's position plus `lookOffset` (world axes), so a camera
// can aim ahead of its target and show it low on the screen.
// With `followSideways` off the camera ignores its targets' x: it holds x = `offset`.x and
// looks along the plane x = its own x, so it never turns sideways. A scene steered by a
// pointer ray wants that: a camera that moves or turns after the steered object moves the
// ground under a still pointer, which steers the object on.
// A missing target is skipped: without a follow target the camera stays, without a look-at
// target it keeps its rotation. Only switched-on cameras on active objects move.
// Cost: one service call per frame and camera. Setting targets is safe anywhere.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

class FollowCamera : public Component {
  public:
    Ref<SceneObject> followTarget;
    Ref<SceneObject> lookAtTarget;
    Vec3 offset{0, 8, -10};
    Vec3 lookOffset{0, 0, 0};
    bool followSideways = true;
    float followDamping = 5.0f;
    float lookDamping = 10.0f;

    // Puts the camera at its place behind the follow target and turns it fully towards the
    // look-at target, at once (after a level build, so the camera does not sweep in).
    void snapToTargets();
    // One step of tracking over `deltaSeconds` of game time (the late phase calls it).
    void track(float deltaSeconds);

  protected:
    void onEnable() override;
    void onDisable() override;
};

// Runs the follow cameras in the late phase, in the order they were switched on.
class FollowCameraService : public WorldService {
  public:
    explicit FollowCameraService(World& world);
    void runPhase(FramePhase phase) override;

  private:
    friend class FollowCamera;
    std::vector<Ref<FollowCamera>> cameras_;
};

}  // namespace engine
