// ScriptedInput: the pointer moves of --drag, replayed frame by frame as SDL mouse events.
//
// The events go through Frontend::handleEvent exactly as a person's would, so a scripted
// headless run steers the game the way a windowed one does. Drags are independent: each one
// presses on its start frame, moves on each of its frames and releases on the frame after.
#pragma once

#include <SDL.h>

#include <vector>

#include "app/Options.h"

namespace frontend {

class ScriptedInput {
  public:
    explicit ScriptedInput(std::vector<ScriptedDrag> drags) : drags_(std::move(drags)) {}

    // The events of frame `frame` (counted from 1), in order.
    std::vector<SDL_Event> eventsFor(long long frame) const;

  private:
    std::vector<ScriptedDrag> drags_;
};

SDL_Event mouseMotionEvent(float x, float y);
SDL_Event mouseButtonEvent(float x, float y, bool pressed);

}  // namespace frontend
