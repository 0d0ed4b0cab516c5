/*
 * Keeps pointer and touch state in the live world's InputService: feeds write it between steps,
 * and static reads return it during the step. Most feeds go through a lookup that refuses a paused
 * world, while reads use one that does not. Touches live in slots that outlast the finger by up to
 * one reported end, and endFrame retires those slots and clears the edges. A pause turns what is
 * still held or touching into releases, which then wait for the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {

InputService* state() {
    // The service is created on first use, so even a read can add it to the world's services; null
    // means only that no world is live.
    World* w = World::current();
    return w ? &w->service<InputService>() : nullptr;
}

// The state to feed the pointer into: none while the application is paused, whose game must
// not see the pointer move or press under an advert or the developer menu.
InputService* feedState() {
    World* w = World::current();
    return w && !w->applicationPaused() ? &w->service<InputService>() : nullptr;
}

}  // namespace

const char* enumName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "Unknown";
}

// --- Reads ---------------------------------------------------------------------------------

bool Input::mouseButtonDown(int button) {
    InputService* s = state();
    return button == 0 && s && s->down_;
}

bool Input::mouseButton(int button) {
    InputService* s = state();
    return button == 0 && s && s->held_;
}

bool Input::mouseButtonUp(int button) {
    InputService* s = state();
    return button == 0 && s && s->up_;
}

Vec2 Input::mousePosition() {
    InputService* s = state();
    return s ? s->mouse_ : Vec2{};
}

int Input::touchCount() {
    InputService* s = state();
    return s ? static_cast<int>(s->touches_.size()) : 0;
}

Touch Input::touch(int index) {
    InputService* s = state();
    if (!s || index < 0 || index >= static_cast<int>(s->touches_.size())) return Touch{};
    return s->touches_[static_cast<std::size_t>(index)].touch;
}

bool Input::pointerCaptured() {
    InputService* s = state();
    return s && s->captured_;
}

// --- Feeds ---------------------------------------------------------------------------------

void Input::setMouseButton(bool pressed) {
    InputService* s = feedState();
    if (!s) return;
    if (pressed) {
        // A repeated press while held raises no second edge. A press dropped under capture leaves
        // held_ false, so its later release is dropped too.
        if (s->captured_ || s->held_) return;
        s->held_ = true;
        s->down_ = true;
    } else if (s->held_) {
        // Capture is not tested here, so a press made before the capture still gets its release.
        // down_ stays set for a press and release fed before the same step.
        s->held_ = false;
        s->up_ = true;
    }
}

void Input::setMousePosition(Vec2 position) {
    if (InputService* s = feedState()) s->mouse_ = position;
}

void Input::touchBegin(int fingerId, Vec2 position) {
    InputService* s = feedState();
    // findTouch skips ending touches, so a finger id can be reused while its old slot is still
    // reported; two slots may then share the id.
    if (!s || s->captured_ || s->findTouch(fingerId)) return;
    InputService::TouchSlot slot;
    slot.touch = Touch{fingerId, position, Vec2{}, TouchPhase::Began};
    slot.previous = position;
    s->touches_.push_back(slot);
}

void Input::touchMove(int fingerId, Vec2 position) {
    InputService* s = feedState();
    InputService::TouchSlot* t = s ? s->findTouch(fingerId) : nullptr;
    if (!t) return;
    t->touch.position = position;
    // Measured from the position at the last frame's end, so several moves add up: from x 10,
    // moves to 14 and then 20 give 10, not 6.
    t->touch.deltaPosition = Vec2{position.x - t->previous.x, position.y - t->previous.y};
    if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
}

void InputService::finish(TouchSlot& t, TouchPhase phase) {
    // A touch whose Began no frame has seen yet keeps it for one frame; the end follows.
    if (t.touch.phase == TouchPhase::Began) {
        t.endPending = true;
        t.pendingPhase = phase;
    } else {
        t.touch.phase = phase;
    }
}

void Input::touchEnd(int fingerId, Vec2 position) {
    InputService* s = feedState();
    InputService::TouchSlot* t = s ? s->findTouch(fingerId) : nullptr;
    if (!t) return;
    // For a touch begun at x 5 and ended at x 9 before one step, the Began frame shows x 9 with
    // delta 4, and the Ended frame x 9 with delta 0.
    t->touch.deltaPosition = Vec2{position.x - t->previous.x, position.y - t->previous.y};
    t->touch.position = position;
    InputService::finish(*t, TouchPhase::Ended);
}

void Input::touchCancel(int fingerId) {
    InputService* s = state();
    InputService::TouchSlot* t = s ? s->findTouch(fingerId) : nullptr;
    if (t) InputService::finish(*t, TouchPhase::Canceled);
}

void Input::setPointerCaptured(bool captured) {
    // Only new presses and touches test this flag; those already under way carry on.
    if (InputService* s = state()) s->captured_ = captured;
}

// --- Service -------------------------------------------------------------------------------

InputService::InputService(World& /*world*/) {}

void InputService::runPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame) endFrame();
}

void InputService::onApplicationPause(bool paused) {
    if (!paused) return;
    // The first frame after the pause sees the release of a press it saw go down; a press no
    // frame has seen yet simply never happened.
    if (held_) up_ = !down_;
    held_ = false;
    // Cleared only after it has decided up_ above: a held press already seen has down_ false and
    // gives up_ true.
    down_ = false;
    captured_ = false;
    // Ended rather than Canceled: a game that ends its drag on a lifted finger must see it end.
    for (TouchSlot& t : touches_)
        if (!t.endPending && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled)
            finish(t, TouchPhase::Ended);
}

InputService::TouchSlot* InputService::findTouch(int fingerId) {
    for (TouchSlot& t : touches_) {
        bool ending =
            t.endPending || t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
        if (t.touch.fingerId == fingerId && !ending) return &t;
    }
    return nullptr;
}

void InputService::endFrame() {
    down_ = false;
    up_ = false;
    // Erasing must come before the loop below, which turns a pending end into its final phase; the
    // other way round, that touch would vanish before a frame saw it end.
    std::erase_if(touches_, [](const TouchSlot& t) {
        return !t.endPending && (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled);
    });
    for (TouchSlot& t : touches_) {
        t.previous = t.touch.position;
        t.touch.deltaPosition = Vec2{};
        if (t.endPending) {
            t.endPending = false;
            t.touch.phase = t.pendingPhase;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }
}

}  // namespace engine
