#include "engine/tween/TweenService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {
namespace {

// Game time is a sum of frame times in double: 25 frames of 0.02 s may fall a hair short of
// 0.5 s, and a transition must still end on the frame a person would count.
constexpr double kClockSlack = 1e-9;

bool validDuration(float duration) {
    return std::isfinite(duration) && duration > 0;
}

}  // namespace

TweenService::TweenService(World& /*world*/) {}

TweenHandle TweenService::add(Tween tween) {
    tween.startTime = Time::time();
    tween.startFrame = Time::frameCount();
    tween.state = std::allocate_shared<TweenHandle::State>(BlockAllocator<TweenHandle::State>{});
    TweenHandle handle(tween.state);
    tweens_.push_back(std::move(tween));
    return handle;
}

TweenHandle TweenService::startVector(Property property, SceneObject& target, const Vec3& to, float duration,
                                      Ease ease) {
    auto write = [&](const Vec3& v) {
        property == Property::LocalPosition ? target.setLocalPosition(v) : target.setLocalScale(v);
    };
    if (!validDuration(duration)) {
        write(to);
        return {};
    }
    Tween t;
    t.property = property;
    t.objectOwner = target.sharedAs<SceneObject>();
    t.object = &target;
    t.fromVec = property == Property::LocalPosition ? target.localPosition() : target.localScale();
    t.toVec = to;
    t.duration = duration;
    t.ease = ease;
    return add(std::move(t));
}

TweenHandle TweenService::moveLocal(SceneObject& target, const Vec3& to, float duration, Ease ease) {
    return startVector(Property::LocalPosition, target, to, duration, ease);
}

TweenHandle TweenService::scaleTo(SceneObject& target, const Vec3& to, float duration, Ease ease) {
    return startVector(Property::LocalScale, target, to, duration, ease);
}

TweenHandle TweenService::scaleTo(SceneObject& target, float uniform, float duration, Ease ease) {
    return scaleTo(target, Vec3{uniform, uniform, uniform}, duration, ease);
}

TweenHandle TweenService::colorTo(const Ref<Component>& target, const std::function<Color()>& get,
                                  std::function<void(const Color&)> set, const Color& to, float duration,
                                  Ease ease) {
    Component* holder = target.get();
    if (!holder || !get || !set) return {};
    if (!validDuration(duration)) {
        set(to);
        return {};
    }
    Tween t;
    t.property = Property::Colour;
    t.objectOwner = holder->object().sharedAs<SceneObject>();
    t.object = &holder->object();
    t.colour = std::make_unique<ColourPart>(ColourPart{target, std::move(set), get(), to});
    t.duration = duration;
    t.ease = ease;
    return add(std::move(t));
}

TweenHandle TweenService::fadeSprite(SpriteRenderer& sprite, const Color& to, float duration, Ease ease) {
    Ref<SpriteRenderer> ref(sprite);
    return colorTo(
        ref, [ref] { return ref->color; }, [ref](const Color& c) { ref->color = c; }, to, duration, ease);
}

int TweenService::killAll(const SceneObject& target) {
    int n = 0;
    for (Tween& t : tweens_) {
        if (!t.state->done && t.target() == &target) {
            t.state->done = true;
            ++n;
        }
    }
    return n;
}

int TweenService::runningCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.state->done; }));
}

bool TweenService::targetLost(const Tween& tween) {
    SceneObject* o = tween.target();
    if (!o || !o->activeInHierarchy()) return true;
    return tween.property == Property::Colour && !tween.colour->holder;
}

void TweenService::apply(Tween& tween, float eased) {
    switch (tween.property) {
        case Property::LocalPosition:
            tween.object->setLocalPosition(Vec3::lerpUnclamped(tween.fromVec, tween.toVec, eased));
            break;
        case Property::LocalScale:
            tween.object->setLocalScale(Vec3::lerpUnclamped(tween.fromVec, tween.toVec, eased));
            break;
        case Property::Colour: {
            const Color& a = tween.colour->from;
            const Color& b = tween.colour->to;
            // Unclamped, like the vectors, so an overshooting curve overshoots here too.
            Color c{a.r + (b.r - a.r) * eased, a.g + (b.g - a.g) * eased, a.b + (b.b - a.b) * eased,
                    a.a + (b.a - a.a) * eased};
            // A copy: the setter may start a transition, which moves the vector holding `tween`.
            auto set = tween.colour->setColor;
            World::guarded("colour transition", [&] { set(c); });
            break;
        }
    }
}

void TweenService::runPhase(FramePhase phase) {
    if (phase != FramePhase::Late) return;
    const double now = Time::time();
    const long frame = Time::frameCount();
    // By index over the entries present at the start: a setter may start new transitions,
    // which push to the vector (and may move it), and those wait for the next frame anyway.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (t.state->done || t.startFrame == frame) continue;
        if (targetLost(t)) {
            t.state->done = true;
            continue;
        }
        double elapsed = now - t.startTime;
        bool finished = elapsed + kClockSlack >= t.duration;
        float progress = finished ? 1.0f : static_cast<float>(elapsed / t.duration);
        std::shared_ptr<TweenHandle::State> state = t.state;
        apply(t, evaluateEase(t.ease, progress));
        // `t` may be gone here: a colour setter may start a transition and move the vector.
        if (finished) state->done = true;
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.state->done; }),
        tweens_.end());
}

}  // namespace engine
