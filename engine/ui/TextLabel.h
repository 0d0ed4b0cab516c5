// TextLabel: a line of text the front end draws; in screen space (ScreenTextLabel, placed by
// its object's UiRect under a canvas) or in world space (WorldTextLabel, at its object's
// position, facing the camera). Code that only sets the text holds a Ref<TextLabel> and works
// with either kind.
//
// Plain state; drawn while switched on and active. Text is UTF-8.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class TextLabel : public Component {
  public:
    std::string text;
    Color color{1, 1, 1, 1};
    // Height of a line: layout units for a screen label, world units for a world label.
    float size = 48;
    TextAlign align = TextAlign::Center;

    virtual bool worldSpace() const = 0;
};

class ScreenTextLabel : public TextLabel {
  public:
    bool worldSpace() const override { return false; }
};

class WorldTextLabel : public TextLabel {
  public:
    WorldTextLabel() { size = 0.5f; }
    // A plate drawn behind the text, a little larger than it; alpha 0 draws none.
    Color plate{0, 0, 0, 0};
    // World labels draw by layer, lowest first, and far to near within a layer: a label on a
    // higher layer is never covered by one on a lower layer.
    int layer = 0;
    bool worldSpace() const override { return true; }
};

}  // namespace engine
