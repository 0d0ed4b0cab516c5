// The start scene "Start", the first of the build list: the advertising object (kept across
// scene loads from here on) and a canvas with the title and the start button, whose click is
// bound to StartButtonScript::OnStartButtonClicked and whose clickSound is the synthesised click.
#pragma once

#include "engine/core/World.h"

namespace content {

inline constexpr const char* kStartSceneName = "Start";
inline constexpr const char* kStartButtonName = "StartButton";

void registerStartScene(engine::World& world);

}  // namespace content
