/*
 * Turns scripted drags into the SDL events of left-button drags. Each call works from the frame
 * number and the stored drags alone, so frames may be asked for in any order.
 */
#include "app/ScriptedInput.h"

#include <cmath>

namespace frontend {

SDL_Event mouseMotionEvent(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(std::lround(x));
    e.motion.y = static_cast<Sint32>(std::lround(y));
    e.motion.state = 0;
    return e;
}

SDL_Event mouseButtonEvent(float x, float y, bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(x));
    e.button.y = static_cast<Sint32>(std::lround(y));
    return e;
}

std::vector<SDL_Event> ScriptedInput::eventsFor(long long frame) const {
    std::vector<SDL_Event> out;
    for (const ScriptedDrag& d : drags_) {
        // In 64 bits: a drag may be given the largest frame counts.
        long long step = frame - d.startFrame;
        // With startFrame 10 and frames 3, the press falls on frame 10, the moves on 11 to 13 and
        // the release on 14. With frames 0 there is no move and the release comes on frame 11.
        if (step < 0 || step > static_cast<long long>(d.frames) + 1) continue;
        if (step == 0) {
            out.push_back(mouseMotionEvent(d.fromX, d.fromY));
            out.push_back(mouseButtonEvent(d.fromX, d.fromY, true));
        } else if (step <= d.frames) {
            // Here 1 <= step <= frames, so the divisor is never zero and t reaches 1 on the last
            // move.
            float t = static_cast<float>(step) / static_cast<float>(d.frames);
            out.push_back(mouseMotionEvent(d.fromX + (d.toX - d.fromX) * t, d.fromY + (d.toY - d.fromY) * t));
        } else {
            out.push_back(mouseButtonEvent(d.toX, d.toY, false));
        }
    }
    return out;
}

}  // namespace frontend
