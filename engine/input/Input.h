// Input: the pointer and touch state of the current frame, as the game reads it.
//
// Game code reads it through static calls (`Input::mouseButtonDown(0)`, `Input::touchCount()`);
// the window front end and tests feed it with the set and touch calls below. The state is kept
// by an InputService of the live world (World::current()), so every new world starts with no
// button held and no touch; it survives scene loads. Without a live world every read gives the
// idle value and every feed is ignored.
//
// Frames: whatever is fed between two steps belongs to the next step. The edges (went down,
// went up) and the touch phases Began / Ended / Canceled hold for exactly that one step and are
// cleared at its end, so "went down" is seen by exactly one frame. A press and a release fed
// before one step give that step both edges, with the button no longer held; a touch that
// begins and ends before one step reports Began in that step and Ended in the next, so a game
// that tests touch phases still sees both.
//
// Positions are in pixels with the origin at the bottom left of the window (the front end flips
// its window coordinates); the window's size is the world's Viewport. Only mouse button 0 is
// tracked; other buttons read as idle.
//
// While the application is paused (World::setPaused: minimised, under an advert or the
// developer menu) the pointer feeds are ignored, so the position the game reads stays where it
// was; the pause itself releases a held button and ends the touches, and the first frame after
// it sees the release (phase Ended for a touch).
//
// The screen interface may capture the pointer (UiSystem::pointerDown): while it is captured,
// presses of button 0 and new touches are not reported to the game, so a click on a button
// never starts a drag.
//
// Cost: a few reads of plain state per call. Safe to read and feed anywhere on the main thread.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* enumName(TouchPhase phase);

struct Touch {
    int fingerId = -1;
    Vec2 position{};
    // Movement since the previous frame, in pixels.
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Canceled;
};

class Input {
  public:
    // --- Reads (game code) ---------------------------------------------------------------
    // Button 0 went down in this frame.
    static bool mouseButtonDown(int button);
    // Button 0 is held at the end of the feeds of this frame.
    static bool mouseButton(int button);
    // Button 0 went up in this frame.
    static bool mouseButtonUp(int button);
    static Vec2 mousePosition();

    static int touchCount();
    // Touch by index in order of first contact. An index out of range gives a touch with
    // fingerId -1 and phase Canceled; test touchCount() first.
    static Touch touch(int index);

    // --- Feeds (front end, tests) ---------------------------------------------------------
    static void setMouseButton(bool pressed);
    static void setMousePosition(Vec2 position);
    // A new finger id begins a touch; a known one that is not ended does nothing.
    static void touchBegin(int fingerId, Vec2 position);
    static void touchMove(int fingerId, Vec2 position);
    static void touchEnd(int fingerId, Vec2 position);
    static void touchCancel(int fingerId);

    // Set by the screen interface while it owns the pointer. Releasing the capture reports no
    // release to the game: the game never saw the press.
    static void setPointerCaptured(bool captured);
    static bool pointerCaptured();
};

// The state behind Input, one per world. Clears the frame's edges at the end of each frame.
class InputService : public WorldService {
  public:
    explicit InputService(World& world);
    void runPhase(FramePhase phase) override;
    // A pause releases the game's held button and ends its touches.
    void onApplicationPause(bool paused) override;

  private:
    friend class Input;

    struct TouchSlot {
        Touch touch;
        Vec2 previous{};
        bool moved = false;
        // Ended or canceled before its Began was seen: reported in the next frame.
        bool endPending = false;
        TouchPhase pendingPhase = TouchPhase::Ended;
    };

    TouchSlot* findTouch(int fingerId);
    static void finish(TouchSlot& slot, TouchPhase phase);
    void endFrame();

    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    bool captured_ = false;
    Vec2 mouse_{};
    std::vector<TouchSlot> touches_;
};

}  // namespace engine
