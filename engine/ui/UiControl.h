// UiControl: a widget that takes the pointer (button, text input field).
//
// A control on an active object of an active canvas, switched on, catches a press inside its
// rectangle whether or not it is interactable; only an interactable one acts on it, so a press
// on a greyed-out button does nothing and still starts no drag. The hover and pressed states
// are set by the UiSystem for drawing.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class UiControl : public Component {
  public:
    UiControl() = default;
    // A copy is neither hovered nor pressed.
    UiControl(const UiControl& other) : Component(other), interactable(other.interactable) {}

    bool interactable = true;
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }

  private:
    friend class UiSystem;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace engine
