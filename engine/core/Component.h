// Component: a piece of behaviour or data attached to a scene object.
//
// Its life cycle (creation, enable, start, frame, disable and destroy steps, contacts and
// application events), driven by the world, is written down once in docs/engine.md ("Scene
// objects, components, templates"). A component switched off keeps its timed sequences and
// stays callable; switching its object off stops the sequences hosted on it.
//
// Components are copied with their object (template copies): the copy constructor copies
// every setting; the base part below resets the life-cycle state. Keep components copyable.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class World;
class Collider;
class Sequence;
class SequenceHandle;

// A labelled operation without arguments that a developer can run on a component.
struct DevCommand {
    std::string label;
    std::function<void()> run;
};

// Hears of the pose changes of many objects, each by a key of its own, in place of a call into
// the watching component (the contact service, for its colliders): a walk over a moving crowd
// then reads the objects and the sink's packed state, not the components.
class PoseSink {
  public:
    virtual void poseChanged(std::uint32_t key, bool frame) = 0;

  protected:
    ~PoseSink() = default;
};

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object this component is attached to. Always valid while the component is alive.
    SceneObject& object() const { return *object_; }
    // The live world, or nullptr on a template.
    World* world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Switched on, its object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool created() const { return created_; }

    // Starts a timed sequence hosted on this component; its first step runs inside this call.
    // The sequence ends when this component's object is destroyed or switched off.
    SequenceHandle startSequence(Sequence sequence);

    // Developer commands this component publishes (label and operation).
    virtual std::vector<DevCommand> devCommands() { return {}; }
    // Runs a developer command by label; false when there is none with that label.
    bool runDevCommand(std::string_view label);

    // Messages sent by name to the object (SceneObject::sendMessage). Return true when the
    // message was answered.
    virtual bool onMessage(std::string_view /*name*/) { return false; }

    // Short type name for logs and menus.
    virtual std::string typeName() const;

    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

  protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    // The base step marks the component as having no per-frame step, and the world stops
    // calling it: an override must not call Component::onFrame.
    virtual void onFrame();
    virtual void onDestroy() {}

    // While watching, onPoseChanged runs whenever the world pose or the layer of this
    // component's object may have changed (its own local pose, an ancestor's, its parent):
    // `frame` is false when only the world position may have changed, not the world rotation,
    // scale or layer. It runs inside the change and must only take note. Cost: one call per
    // change per watcher.
    void watchPose(bool watch);
    // As watchPose(true); while this is its object's only watcher, `sink.poseChanged(key,
    // frame)` is called in place of onPoseChanged, and must do what onPoseChanged does.
    void watchPoseThrough(PoseSink& sink, std::uint32_t key);
    // The key given to watchPoseThrough is now `key`.
    void setPoseKey(std::uint32_t key);
    virtual void onPoseChanged(bool /*frame*/) {}

  public:
    // Trigger contacts and application events (public so that the services can deliver them).
    virtual void onContactEnter(Collider& /*other*/) {}
    virtual void onContactExit(Collider& /*other*/) {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onFocus(bool /*focused*/) {}
    virtual void onQuit() {}

  private:
    friend class SceneObject;
    friend class SequenceScheduler;
    friend class World;

    using Cloner = std::shared_ptr<Component> (*)(const Component&);

    // Runs the creation step when due; then the enable step when due.
    void ensureCreated();
    void refreshEnabledState();
    void runStart();
    void runFrame();
    void runDestroy();

    SceneObject* object_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool notifiedEnabled_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool startQueued_ = false;
    // Set by the base onFrame: the class has no per-frame step (fixed by its type).
    bool noFrameStep_ = false;
    bool watchesPose_ = false;
};

}  // namespace engine
