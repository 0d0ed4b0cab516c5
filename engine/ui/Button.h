// Button: a control that runs its click listeners when clicked.
//
// A click is a press and a release over the button (UiSystem), or click() (front end, tests).
// It does nothing while the button is not interactable, switched off or on an inactive
// object. Listeners: see UiEvent (scene-bound ones first, then those added by code;
// removeCodeListeners keeps the scene-bound ones).
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public UiControl {
  public:
    // Runs the click listeners; returns whether the click was taken.
    bool click();

    UiEvent<> onClick;
    Color color{1, 1, 1, 1};
};

}  // namespace engine
