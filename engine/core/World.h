// World: the live scene, its frame loop, scene loading and lookups.
//
// The order of a frame's phases, the life cycle of components and what is allowed inside a
// frame are written down once, in docs/engine.md ("One frame", "Scene objects, components,
// templates", "What is allowed inside a frame"); a change to step() changes that page too.
// A failure escaping any step, contact call, listener or sequence step is caught and logged
// as an error with its message; the frame goes on and nothing reaches the caller of step().
//
// Only one World is live at a time (World::current()).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceScheduler.h"

namespace engine {

class SceneLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The developer commands of one component type, for a menu: "Type/Label" runs one.
struct DevCommandGroup {
    std::string component;  // Component::typeName()
    std::vector<std::string> labels;
};

// A scene of the build list: its objects are made by `build` into the given store, roots in
// scene order; the world then runs their creation steps in that order.
struct SceneDefinition {
    std::string name;
    std::string path;
    std::function<void(ObjectStore&)> build;
};

enum class FramePhase { Contacts, Frame, Late, EndOfFrame };

// What pauses the application, as a phone's system would: the window minimised, a full-screen
// advert over the game, the developer menu over it. The two covers also take the focus.
enum class PauseCause { Minimised, Advert, DeveloperMenu };

const char* enumName(PauseCause cause);

// An engine service owned by the world (contacts, tweens, adverts...). Created on first use.
class WorldService {
  public:
    virtual ~WorldService() = default;
    virtual void runPhase(FramePhase /*phase*/) {}
    // After a scene load has destroyed the old scene, before the new one is built.
    virtual void onSceneUnloaded() {}
    // The application pauses or resumes; called before the components hear of it.
    virtual void onApplicationPause(bool /*paused*/) {}
    // Once per step while the application is paused, in place of the frame: the platform's own
    // work (the advert on screen plays on). Real time has advanced; game time has not.
    virtual void runWhilePaused() {}
};

class World : public ObjectStore {
  public:
    World();
    ~World() override;

    static World* current();
    World* asWorld() override { return this; }

    // --- Frame -------------------------------------------------------------------------
    // Runs one frame of `deltaSeconds` of real time (game time advances by it times the time
    // scale); while the application is paused, only advances real time and the platform's
    // paused work (see Application state). Called by the front end's loop and by tests, never
    // from inside a frame.
    //
    // The delta is taken as given: a negative or non-finite one counts as 0, and nothing clamps
    // a long one. Clamp it before the call. One long frame moves everything its whole way
    // between two contact passes (a crowd can pass through a gate unseen) and ends at once every
    // wait that falls due in it. Where runs must repeat, give a fixed delta (tests 0.02 s,
    // --frames runs 1/60 s); in play, give the real time since the previous frame clamped to at
    // most 0.1 s, as the front end does, so that a stall (a dragged window, a breakpoint) costs a
    // slow frame, not a jump.
    void step(double deltaSeconds);
    // Runs `frames` frames of fixed length.
    void run(int frames, double deltaSeconds);
    // Components the frame phase still visits: those with a per-frame step, and those not yet
    // called once (a component that never overrode the step leaves after its first call). A
    // component of a type already seen to have no step in this world never joins.
    std::size_t frameListSize() const { return frameOrder_.size(); }

    // --- Copies and destruction --------------------------------------------------------
    // Deep copy of an object hierarchy (a template's root or a live object) with no parent,
    // at a world position and rotation. Components keep their settings; references inside
    // the copied hierarchy point to the copy.
    SceneObject& copy(const SceneObject& source, const Vec3& position, const Quat& rotation);
    // At the source's own local pose, with no parent.
    SceneObject& copy(const SceneObject& source);
    // At a world pose, under `parent` (nullptr: root).
    SceneObject& copy(const SceneObject& source, const Vec3& position, const Quat& rotation,
                      SceneObject* parent);
    // Under `parent`, keeping the source's local pose.
    SceneObject& copyUnder(const SceneObject& source, SceneObject* parent);

    // Destroys the object and its subtree at the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // Keeps a root object (and its subtree, components and sequences) across scene loads.
    void keepAcrossLoads(SceneObject& object);

    // --- Scenes -----------------------------------------------------------------------
    void registerScene(SceneDefinition scene);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    // Path by build index; throws SceneLoadError when out of range.
    const std::string& scenePath(int index) const;
    // Requests a load at the end of the frame. A name or index not in the build list throws
    // SceneLoadError at once with a message.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Builds a scene at once (set-up and tests). Called from inside a frame or from component
    // code (a step, a listener, a sequence) it is only a request, like loadScene, since an
    // immediate load would free the objects whose code is running.
    void loadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }

    // --- Lookups (active objects, creation order) --------------------------------------
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // First component of type T on an active object, switched-off components included.
    template <class T>
    T* findComponent() const {
        for (const auto& o : objects_)
            if (!o->dead_ && o->activeInHierarchy())
                if (auto p = o->getComponent<T>()) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (!o->dead_ && o->activeInHierarchy())
                for (auto* p : o->getComponents<T>()) out.push_back(p);
        return out;
    }

    // --- Developer commands -----------------------------------------------------------
    // Every developer command of the scene's components (active or not, switched off or not),
    // grouped by component type in creation order of the type's first component; each label
    // once per type.
    std::vector<DevCommandGroup> devCommandMenu();
    // Runs "Type/Label" on the first component of that type (creation order) that publishes the
    // label, switched off or on an inactive object included; a failure is logged. False when
    // no component has it.
    bool runDevCommand(std::string_view path);

    // --- Application state -------------------------------------------------------------
    // The platform reports what pauses the application and whether its window has the focus.
    // The application is paused while any cause holds, and focused while its window is and no
    // cover (advert, developer menu) is up. Each change raises, once and in this order, the
    // pause or resume event, then the focus-loss or focus-gain event; the preferences store is
    // flushed after a pause and after a focus loss. A change made outside a step takes effect
    // at once; one made inside a step (an advert opening in the services' phase) at the end of
    // that step, so the frame in progress completes.
    //
    // While paused, step() runs no frame: real time advances (real-time waits that come due
    // end on the first frame after), but game time, the frame count, start and frame steps,
    // contacts, timed sequences, tweens, destructions and scene loads all wait; only the
    // services' runWhilePaused runs. The game's held press and touches are released for it
    // when the pause begins, and pointer feeds are ignored until it ends.
    void setPaused(PauseCause cause, bool on);
    void setWindowFocused(bool focused);
    bool applicationPaused() const { return paused_; }
    bool applicationFocused() const { return focused_; }
    bool pausedBy(PauseCause cause) const { return (causes_ & causeBit(cause)) != 0; }

    // --- Application events -----------------------------------------------------------
    // Straight to the components, with no state kept (tests; setPaused and setWindowFocused
    // call these).
    // Pausing, losing focus and quitting wait, after the components' steps, until every
    // background file write has finished, and deliver the outcomes.
    void raisePause(bool paused);
    void raiseFocus(bool focused);
    void raiseQuit();
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- Services ---------------------------------------------------------------------
    template <class S>
    S& service() {
        auto it = services_.find(std::type_index(typeid(S)));
        if (it != services_.end()) return static_cast<S&>(*it->second);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        services_.emplace(std::type_index(typeid(S)), std::move(s));
        serviceOrder_.push_back(&ref);
        return ref;
    }
    template <class S>
    S* findService() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // --- Sequences --------------------------------------------------------------------
    SequenceHandle startSequence(Component& host, Sequence sequence);
    int runningSequenceCount() const;

    // Runs `fn`, logging any failure as an error instead of passing it on.
    static void guarded(const char* where, const std::function<void()>& fn);

  private:
    friend class SceneObject;
    friend class Component;

    struct CopyScratch;

    void registerComponent(Component& c);
    void noteFrameless(const Component& c);
    void queueStart(Component& c);
    void runStartPhase();
    void runFramePhase();
    void applyDestructions();
    void performSceneLoad();
    void buildScene(const SceneDefinition& def);
    void runPhase(FramePhase phase);
    void stepPaused(double deltaSeconds);
    // Raises the events of the changes to the pause causes and the window focus, once each.
    void applyApplicationState();
    static unsigned causeBit(PauseCause cause) { return 1u << static_cast<unsigned>(cause); }
    SceneObject& cloneTree(const SceneObject& source);
    void activateNewTree(SceneObject& root);

    std::vector<std::weak_ptr<Component>> frameOrder_;
    // Dynamic types whose components were found to have no per-frame step: a crowd's
    // thousands of copies then skip the list (calling the base step has no other effect).
    std::vector<const std::type_info*> framelessTypes_;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    std::vector<std::weak_ptr<Component>> startBatch_;
    SequenceScheduler sequences_;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<SceneDefinition> scenes_;
    std::string activeScene_;
    int pendingScene_ = -1;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    unsigned causes_ = 0;
    // The cause that began the pause, for its log line.
    PauseCause firstCause_ = PauseCause::Minimised;
    bool windowFocused_ = true;
    bool paused_ = false;
    bool focused_ = true;
    std::map<std::type_index, std::unique_ptr<WorldService>> services_;
    std::vector<WorldService*> serviceOrder_;
    World* previous_ = nullptr;
    std::unique_ptr<CopyScratch> copyScratch_;
};

}  // namespace engine
