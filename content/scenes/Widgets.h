// The screen widgets the game's canvases are built from, placed in layout units of the
// 1080 x 1920 reference around their parent's centre.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace content {

// A text label centred in a rectangle of `size` at `position`.
engine::ScreenTextLabel& addLabel(engine::ObjectStore& store, engine::SceneObject& parent, const char* name,
                                  const std::string& text, float textSize, engine::Color color,
                                  engine::Vec2 size, engine::Vec2 position);

// A button of `color` with its white text on a child named "Text".
engine::Button& addButton(engine::ObjectStore& store, engine::SceneObject& parent, const char* name,
                          const char* text, float textSize, engine::Color color, engine::Vec2 size,
                          engine::Vec2 position);

}  // namespace content
