// TweenService: timed transitions of a scene object's local position and local scale, and of
// any colour reached through a setter (a sprite's colour), over game time with an easing curve.
//
//   auto& tweens = world.service<engine::TweenService>();
//   tweens.moveLocal(stickman, spot, 0.5f, engine::Ease::OutBack);
//   tweens.scaleTo(zoneVisual, 0.8f, 1.0f);              // library default easing (OutQuad)
//   tweens.fadeSprite(zoneSprite, targetColor, 1.0f);
//
// Guarantees:
// - A transition captures its start value inside the call that starts it, and first moves in
//   the late phase of the next frame; it reaches its end value exactly in the first late phase
//   at which its duration of game time has passed since its start.
// - Transitions advance in the late phase, in start order, so that when several run on one
//   property the one started last writes last and wins; an earlier one is not cancelled.
// - Game time stands still at time scale 0, and so do transitions.
// - A transition ends silently, leaving the property where it stands, when its target is
//   destroyed or its object is inactive in the hierarchy at an update (a pooled object
//   given back to its pool is inactive). Taken again before the next late phase, the object
//   keeps its transitions: start a new one, which wins.
// - A duration of 0 or less (or not finite) sets the end value at once and starts nothing.
// Costs: one entry per running transition, updated once per frame; finished ones are dropped
// after each pass. Safe inside a frame: starting and killing transitions is allowed anywhere,
// including from components run by the late phase.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/tween/Ease.h"

namespace engine {

// Refers to one transition; reads as not running once it finished, ended or was killed.
// Copyable; a default-constructed handle refers to nothing.
class TweenHandle {
  public:
    TweenHandle() = default;
    bool running() const { return state_ && !state_->done; }
    explicit operator bool() const { return running(); }
    // Stops it where it stands; a finished transition is left alone.
    void kill() {
        if (state_) state_->done = true;
    }

  private:
    friend class TweenService;
    struct State {
        bool done = false;
    };
    explicit TweenHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

class TweenService : public WorldService {
  public:
    explicit TweenService(World& world);

    // Moves the local position to `to`.
    TweenHandle moveLocal(SceneObject& target, const Vec3& to, float duration, Ease ease = kDefaultEase);
    // Scales the local scale to `to`, or to the uniform scale (s, s, s).
    TweenHandle scaleTo(SceneObject& target, const Vec3& to, float duration, Ease ease = kDefaultEase);
    TweenHandle scaleTo(SceneObject& target, float uniform, float duration, Ease ease = kDefaultEase);
    // Fades a colour read by `get` and written by `set`, for as long as `target` (the
    // component holding the colour) lives on an active object.
    TweenHandle colorTo(const Ref<Component>& target, const std::function<Color()>& get,
                        std::function<void(const Color&)> set, const Color& to, float duration,
                        Ease ease = kDefaultEase);
    // Fades a sprite's colour: colorTo bound to the sprite's `color`.
    TweenHandle fadeSprite(SpriteRenderer& sprite, const Color& to, float duration, Ease ease = kDefaultEase);

    // Kills every running transition of the object (its colours included); returns how many.
    int killAll(const SceneObject& target);
    int runningCount() const;

    void runPhase(FramePhase phase) override;

  private:
    enum class Property : unsigned char { LocalPosition, LocalScale, Colour };
    // What only a colour needs, apart, so that the crowd's many moves stay small.
    struct ColourPart {
        // The component that holds the colour.
        Ref<Component> holder;
        std::function<void(const Color&)> setColor;
        Color from, to;
    };
    struct Tween {
        // The target, as a Ref holds it (missing once the weak part expired).
        std::weak_ptr<SceneObject> objectOwner;
        SceneObject* object = nullptr;
        Vec3 fromVec{}, toVec{};
        Property property{};
        Ease ease{};
        double startTime = 0;
        double duration = 0;
        long startFrame = 0;
        std::shared_ptr<TweenHandle::State> state;
        std::unique_ptr<ColourPart> colour;

        SceneObject* target() const { return objectOwner.expired() ? nullptr : object; }
    };

    TweenHandle startVector(Property property, SceneObject& target, const Vec3& to, float duration,
                            Ease ease);
    TweenHandle add(Tween tween);
    // Target gone or inactive in the hierarchy.
    static bool targetLost(const Tween& tween);
    static void apply(Tween& tween, float eased);

    std::vector<Tween> tweens_;
};

}  // namespace engine
