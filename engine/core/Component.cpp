/*
 * Moves a component through its life cycle with a few flags, running its steps through
 * World::guarded. ensureCreated runs the creation step once and queues the start;
 * refreshEnabledState compares the wanted state with the last one notified, so that enable and
 * disable steps alternate; runDestroy ends the cycle. The pose functions keep a watcher count on
 * the object and, for a lone watcher, a direct pointer to it.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// The base's copy shares no ownership with the source: the copy is owned anew when it is added.
Component::Component(const Component& other)
    : std::enable_shared_from_this<Component>(other), cloner_(other.cloner_), enabled_(other.enabled_) {}

void Component::watchPose(bool watch) {
    if (watch == watchesPose_ || !object_) return;
    watchesPose_ = watch;
    SceneObject& o = *object_;
    if (watch)
        ++o.poseWatchers_;
    else
        --o.poseWatchers_;
    // The direct pointer is set only for exactly one watcher: with 2 it stays null, and when one
    // of them leaves, the scan finds the one that remains. The sink is dropped on every switch, so
    // a remaining watcher is without it until it calls watchPoseThrough again.
    o.poseWatcher_ = nullptr;
    o.poseSink_ = nullptr;
    if (o.poseWatchers_ == 1)
        for (const auto& c : o.components_)
            if (c->watchesPose_) o.poseWatcher_ = c.get();
}

void Component::watchPoseThrough(PoseSink& sink, std::uint32_t key) {
    watchPose(true);
    if (!object_ || object_->poseWatcher_ != this) return;
    object_->poseSink_ = &sink;
    object_->poseKey_ = key;
}

void Component::setPoseKey(std::uint32_t key) {
    if (object_ && object_->poseSink_ && object_->poseWatcher_ == this) object_->poseKey_ = key;
}

World* Component::world() const {
    return object_ ? object_->world() : nullptr;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component created while switched off was not queued by ensureCreated, so switching it on
    // queues the start here.
    if (enabled && created_ && !started_) {
        if (World* w = world()) w->queueStart(*this);
    }
    refreshEnabledState();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->world() && object_->activeInHierarchy();
}

void Component::ensureCreated() {
    if (created_ || destroyed_ || !object_ || !object_->world() || !object_->activeInHierarchy()) return;
    // Set before onCreate runs, so a nested call from that step returns at once.
    created_ = true;
    World* w = object_->world();
    w->registerComponent(*this);
    World::guarded("creation step", [this] { onCreate(); });
    if (enabled_) w->queueStart(*this);
}

void Component::refreshEnabledState() {
    bool want = created_ && isActiveAndEnabled();
    if (want == notifiedEnabled_) return;
    // Recorded before the step runs, so a setEnabled call inside onEnable or onDisable compares
    // against the new state.
    notifiedEnabled_ = want;
    if (want)
        World::guarded("enable step", [this] { onEnable(); });
    else
        World::guarded("disable step", [this] { onDisable(); });
}

void Component::runStart() {
    started_ = true;
    World::guarded("start step", [this] { onStart(); });
}

void Component::onFrame() {
    noFrameStep_ = true;
    if (World* w = world()) w->noteFrameless(*this);
}

void Component::runFrame() {
    World::guarded("frame step", [this] { onFrame(); });
}

void Component::runDestroy() {
    // A component that was notified as enabled gets its disable step before the destroy step.
    if (notifiedEnabled_) {
        notifiedEnabled_ = false;
        World::guarded("disable step", [this] { onDisable(); });
    }
    if (created_) World::guarded("destroy step", [this] { onDestroy(); });
    destroyed_ = true;
}

SequenceHandle Component::startSequence(Sequence sequence) {
    World* w = world();
    if (!w) {
        Log::error("{0}: a timed sequence cannot start on a component outside the scene", typeName());
        return {};
    }
    return w->startSequence(*this, std::move(sequence));
}

bool Component::runDevCommand(std::string_view label) {
    for (auto& cmd : devCommands()) {
        if (cmd.label == label) {
            World::guarded("developer command", cmd.run);
            return true;
        }
    }
    return false;
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

}  // namespace engine
