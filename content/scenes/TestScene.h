// A small scene for checking the renderer and input: a ground box, a stick figure (running,
// with a name label above it), a screen label and a button that counts its clicks.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace content {

inline constexpr const char* kTestSceneName = "Test";
inline constexpr engine::Vec3 kTestCameraPosition{0, 4, -6};
inline constexpr float kTestCameraPitch = 20;
inline constexpr engine::Color kTestGroundColor{0.45f, 0.45f, 0.5f, 1};
inline constexpr engine::Color kTestFigureColor{0.1f, 0.35f, 0.95f, 1};
inline constexpr engine::Color kTestLabelColor{1, 1, 1, 1};
inline constexpr engine::Color kTestButtonColor{1, 0.8f, 0.1f, 1};
// In the canvas's layout units (1080 x 1920 reference): centred, low on the screen.
inline constexpr engine::Vec2 kTestButtonAnchor{0.5f, 0.15f};
inline constexpr engine::Vec2 kTestButtonSize{500, 160};

void registerTestScene(engine::World& world);

}  // namespace content
