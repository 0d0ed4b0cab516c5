#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "engine/core/Blocks.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"

namespace engine {
namespace {

World* g_current = nullptr;

// Depth of component code running (steps, listeners, sequence steps). Immediate scene loads are
// refused while it is positive: they would free the objects whose code is on the stack.
int g_callbackDepth = 0;

struct CallbackScope {
    CallbackScope() { ++g_callbackDepth; }
    ~CallbackScope() { --g_callbackDepth; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

// Kept for the report of an exhausted memory: given back before that line is formatted.
std::unique_ptr<char[]> g_failureReserve;
constexpr std::size_t kFailureReserveBytes = std::size_t{64} * 1024;

// Logs a failure that escaped a step, a sequence or a listener, and never throws itself: with
// memory exhausted (std::bad_alloc) formatting the line can fail too, and a second exception
// here would end the process. The spare block goes first; should the line still fail, a fixed
// text that needs no memory goes to stderr.
void reportFailure(const char* where, const char* what, bool outOfMemory) noexcept {
    if (outOfMemory) g_failureReserve.reset();
    try {
        if (what)
            Log::error("{0} failed: {1}", where, what);
        else
            Log::error("{0} failed with an unknown error", where);
    } catch (...) {
        std::fputs("Error: ", stderr);
        std::fputs(where, stderr);
        std::fputs(outOfMemory ? " failed: out of memory\n" : " failed\n", stderr);
    }
    if (!g_failureReserve) g_failureReserve.reset(new (std::nothrow) char[kFailureReserveBytes]);
}

// Reports the exception being handled.
void reportCurrentFailure(const char* where) noexcept {
    try {
        throw;
    } catch (const std::bad_alloc& e) {
        reportFailure(where, e.what(), true);
    } catch (const std::exception& e) {
        reportFailure(where, e.what(), false);
    } catch (...) {
        reportFailure(where, nullptr, false);
    }
}

void preorder(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (SceneObject* c : root.children()) preorder(*c, out);
}

}  // namespace

World::World() : previous_(g_current) {
    g_current = this;
    keepFreedHeapMemory();
    if (!g_failureReserve) g_failureReserve.reset(new (std::nothrow) char[kFailureReserveBytes]);
    Time::reset();
}

World::~World() {
    // Sequence frames first: they may hold handles into the objects.
    sequences_.clear();
    objects_.clear();
    services_.clear();
    g_current = previous_;
}

World* World::current() {
    return g_current;
}

void World::guarded(const char* where, const std::function<void()>& fn) {
    CallbackScope scope;
    try {
        fn();
    } catch (...) {
        reportCurrentFailure(where);
    }
}

// --- Frame -----------------------------------------------------------------------------

void World::step(double deltaSeconds) {
    if (paused_) {
        stepPaused(deltaSeconds);
        return;
    }
    inFrame_ = true;
    // Outcomes of the writes that finished in the background since the last frame.
    Files::deliverWrites();
    Time::advance(deltaSeconds);
    runStartPhase();
    runPhase(FramePhase::Contacts);
    runFramePhase();
    runPhase(FramePhase::Frame);
    sequences_.resumeDue();
    runPhase(FramePhase::Late);
    runPhase(FramePhase::EndOfFrame);
    applyDestructions();
    if (pendingScene_ >= 0) performSceneLoad();
    inFrame_ = false;
    applyApplicationState();
    Log::endFrame();
}

void World::stepPaused(double deltaSeconds) {
    inFrame_ = true;
    Files::deliverWrites();
    Time::advancePaused(deltaSeconds);
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) {
        WorldService* s = serviceOrder_[i];
        guarded("service", [&] { s->runWhilePaused(); });
    }
    inFrame_ = false;
    applyApplicationState();
    Log::endFrame();
}

void World::run(int frames, double deltaSeconds) {
    for (int i = 0; i < frames; ++i) step(deltaSeconds);
}

void World::runPhase(FramePhase phase) {
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) {
        WorldService* s = serviceOrder_[i];
        guarded("service", [&] { s->runPhase(phase); });
    }
}

void World::registerComponent(Component& c) {
    const std::type_info* type = &typeid(c);
    if (std::find(framelessTypes_.begin(), framelessTypes_.end(), type) != framelessTypes_.end()) {
        c.noFrameStep_ = true;
        return;
    }
    frameOrder_.push_back(c.weak_from_this());
}

void World::noteFrameless(const Component& c) {
    const std::type_info* type = &typeid(c);
    if (std::find(framelessTypes_.begin(), framelessTypes_.end(), type) == framelessTypes_.end())
        framelessTypes_.push_back(type);
}

void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(c.weak_from_this());
}

void World::runStartPhase() {
    bool progressed = true;
    while (progressed && !pendingStart_.empty()) {
        progressed = false;
        // The batch's room is kept between frames: a gate queues thousands at once.
        std::vector<std::weak_ptr<Component>> batch;
        batch.swap(startBatch_);
        batch.swap(pendingStart_);
        for (auto& w : batch) {
            auto c = w.lock();
            if (!c || c->destroyed_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                // Not due yet: it starts once switched on and active.
                pendingStart_.push_back(w);
                continue;
            }
            c->startQueued_ = false;
            c->runStart();
            progressed = true;
        }
        batch.clear();
        startBatch_.swap(batch);
    }
}

void World::runFramePhase() {
    // Compacted as it goes, keeping creation order: entries of destroyed components and of
    // components found to have no per-frame step are dropped. Steps may register new
    // components (appended past `n`), so entries are reached by index, never by reference.
    const std::size_t n = frameOrder_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto c = frameOrder_[i].lock();
        if (!c) continue;
        if (c->started_ && c->isActiveAndEnabled()) c->runFrame();
        if (c->noFrameStep_) continue;
        if (kept != i) frameOrder_[kept] = std::move(frameOrder_[i]);
        ++kept;
    }
    frameOrder_.erase(frameOrder_.begin() + static_cast<std::ptrdiff_t>(kept),
                      frameOrder_.begin() + static_cast<std::ptrdiff_t>(n));
}

// --- Sequences ---------------------------------------------------------------------------

SequenceHandle World::startSequence(Component& host, Sequence sequence) {
    return sequences_.start(host, std::move(sequence));
}

int World::runningSequenceCount() const {
    return sequences_.runningCount();
}

// --- Copies and destruction -------------------------------------------------------------

// Room for copies, reused from one copy to the next: a crowd copies the same template
// thousands of times in a frame, and apart from what each copy keeps, the walk, the list of
// made objects, the map of counterparts and the list of copied references allocate nothing once
// they have grown.
struct World::CopyScratch {
    // The source hierarchy in preorder, with the index of each node's parent (-1 for the root).
    std::vector<const SceneObject*> nodes;
    std::vector<int> parents;
    std::vector<std::shared_ptr<SceneObject>> made;
    CopyMap map;
    std::vector<RefBase*> refs;
    bool inUse = false;
};

namespace {

void preorderWithParents(const SceneObject& root, std::vector<const SceneObject*>& nodes,
                         std::vector<int>& parents, int parent) {
    int self = static_cast<int>(nodes.size());
    nodes.push_back(&root);
    parents.push_back(parent);
    for (SceneObject* c : root.children()) preorderWithParents(*c, nodes, parents, self);
}

}  // namespace

SceneObject& World::cloneTree(const SceneObject& source) {
    // A component's copy constructor that copies a hierarchy itself gets room of its own.
    std::unique_ptr<CopyScratch> nested;
    if (!copyScratch_) copyScratch_ = std::make_unique<CopyScratch>();
    CopyScratch* scratch = copyScratch_.get();
    if (scratch->inUse) {
        nested = std::make_unique<CopyScratch>();
        scratch = nested.get();
    }
    struct InUse {
        CopyScratch& s;
        explicit InUse(CopyScratch& x) : s(x) { s.inUse = true; }
        ~InUse() { s.inUse = false; }
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;
    } inUse(*scratch);
    CopyScratch& s = *scratch;
    s.nodes.clear();
    s.parents.clear();
    s.made.clear();
    s.map.clear();
    // Copying reads the source only.
    preorderWithParents(source, s.nodes, s.parents, -1);
    {
        RefCopyScope scope(s.refs);
        for (std::size_t i = 0; i < s.nodes.size(); ++i) {
            const SceneObject* src = s.nodes[i];
            auto o = std::allocate_shared<SceneObject>(BlockAllocator<SceneObject>{}, src->name_);
            o->tag_ = src->tag_;
            o->layer_ = src->layer_;
            o->activeSelf_ = src->activeSelf_;
            o->localPosition_ = src->localPosition_;
            o->localRotation_ = src->localRotation_;
            o->localScale_ = src->localScale_;
            if (s.parents[i] >= 0) o->attachTo(s.made[static_cast<std::size_t>(s.parents[i])].get());
            o->components_.reserve(src->components_.size());
            for (const auto& c : src->components_) {
                if (c->destroyed_) continue;
                std::shared_ptr<Component> copy = c->cloner_(*c);
                copy->object_ = o.get();
                copy->cloner_ = c->cloner_;
                s.map.add(c, static_cast<const void*>(c.get()), copy);
                o->components_.push_back(std::move(copy));
            }
            s.map.add(std::const_pointer_cast<SceneObject>(src->shared_from_this()),
                      static_cast<const void*>(src), o);
            s.made.push_back(std::move(o));
        }
        scope.remapAll(s.map);
    }
    for (auto& o : s.made) {
        o->store_ = this;
        objects_.push_back(o);
    }
    SceneObject& root = *s.made.front();
    s.made.clear();
    s.map.clear();
    return root;
}

void World::activateNewTree(SceneObject& root) {
    auto activate = [](SceneObject& n) {
        if (n.dead_ || !n.activeInHierarchy()) return;
        // The steps may add components to the object: the ones present now are taken first.
        // Plain pointers serve, since no component is freed before the end of the frame.
        constexpr std::size_t kInline = 8;
        Component* inline_[kInline];
        std::vector<Component*> many;
        Component** comps = inline_;
        const std::size_t count = n.components_.size();
        if (count > kInline) {
            many.resize(count);
            comps = many.data();
        }
        for (std::size_t i = 0; i < count; ++i) comps[i] = n.components_[i].get();
        for (std::size_t i = 0; i < count; ++i) {
            comps[i]->ensureCreated();
            comps[i]->refreshEnabledState();
        }
    };
    // A single object (a crowd stickman) needs no walk.
    if (root.childCount() == 0) {
        activate(root);
        return;
    }
    std::vector<SceneObject*> nodes;
    preorder(root, nodes);
    for (SceneObject* n : nodes) activate(*n);
}

SceneObject& World::copy(const SceneObject& source, const Vec3& position, const Quat& rotation) {
    return copy(source, position, rotation, nullptr);
}

SceneObject& World::copy(const SceneObject& source) {
    SceneObject& o = cloneTree(source);
    activateNewTree(o);
    return o;
}

SceneObject& World::copy(const SceneObject& source, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
    SceneObject& o = cloneTree(source);
    if (parent && o.acceptsParent(parent)) o.attachTo(parent);
    o.setPosition(position);
    o.setRotation(rotation);
    activateNewTree(o);
    return o;
}

SceneObject& World::copyUnder(const SceneObject& source, SceneObject* parent) {
    SceneObject& o = cloneTree(source);
    if (parent && o.acceptsParent(parent)) o.attachTo(parent);
    activateNewTree(o);
    return o;
}

void World::destroy(SceneObject& object) {
    if (object.destroyPending_ || object.dead_ || object.world() != this) return;
    object.destroyPending_ = true;
    pendingDestroy_.push_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroyPending_ || component.destroyed_ || component.world() != this) return;
    component.destroyPending_ = true;
    pendingComponentDestroy_.push_back(&component);
}

void World::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root != &object)
        Log::warning("only root objects can be kept across scene loads; keeping '{0}'", root->name_);
    root->survivor_ = true;
}

void World::applyDestructions() {
    bool any = false;
    std::vector<std::shared_ptr<Component>> dyingComponents;
    // Every object killed here; only these can be dead in objects_.
    std::vector<SceneObject*> killed;
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        any = true;
        std::vector<SceneObject*> roots;
        roots.swap(pendingDestroy_);
        for (SceneObject* root : roots) {
            if (root->dead_) continue;
            std::vector<SceneObject*> nodes;
            preorder(*root, nodes);
            for (SceneObject* n : nodes) {
                if (n->dead_) continue;
                for (auto& c : std::vector<std::shared_ptr<Component>>(n->components_))
                    if (!c->destroyed_) c->runDestroy();
                n->dead_ = true;
                killed.push_back(n);
            }
        }
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            auto keep = c->shared_from_this();
            c->runDestroy();
            auto& list = c->object_->components_;
            list.erase(std::remove(list.begin(), list.end(), keep), list.end());
            dyingComponents.push_back(std::move(keep));
        }
        // Destroy steps may re-parent: an object moved under a dead one dies with it. Such an
        // object is a live child of a killed one; when there is one, the scan in creation order
        // keeps the order of their destruction.
        bool moved = std::any_of(killed.begin(), killed.end(), [](const SceneObject* n) {
            return std::any_of(n->children_.begin(), n->children_.end(),
                               [](const SceneObject* c) { return c && !c->dead_; });
        });
        if (moved) {
            for (const auto& o : objects_) {
                if (!o->dead_ && o->parent_ && o->parent_->dead_) {
                    o->destroyPending_ = true;
                    pendingDestroy_.push_back(o.get());
                }
            }
        }
    }
    if (!any) return;
    // ... and one moved out from under a dead one (or the root of a destroyed subtree) leaves
    // its live parent now, in any order: each leaves a gap of its own.
    for (SceneObject* o : killed)
        if (o->parent_ && !o->parent_->dead_) o->detachFromParent();
    sequences_.dropEnded();
    // Components and objects go last: sequence frames and services may still hold handles
    // into them.
    dyingComponents.clear();
    // The dead leave objects_ keeping the order of both parts, and are freed in their order.
    // The scan reads every object of the world, a crowd's thousands included: each is asked for
    // some steps ahead.
    std::vector<std::shared_ptr<SceneObject>> dying;
    dying.reserve(killed.size());
    const std::size_t n = objects_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) prefetchBytes<1>(&objects_[i + kPrefetchAhead]->dead_);
        std::shared_ptr<SceneObject>& o = objects_[i];
        if (o->dead_) {
            dying.push_back(std::move(o));
            continue;
        }
        if (kept != i) objects_[kept] = std::move(o);
        ++kept;
    }
    objects_.resize(kept);
    dying.clear();
}

// --- Scenes ------------------------------------------------------------------------------

void World::registerScene(SceneDefinition scene) {
    scenes_.push_back(std::move(scene));
}

const std::string& World::scenePath(int index) const {
    if (index < 0 || index >= sceneCount())
        throw SceneLoadError("Scene index " + std::to_string(index) + " is out of the build list range");
    return scenes_[static_cast<std::size_t>(index)].path;
}

void World::loadScene(std::string_view name) {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) {
            pendingScene_ = static_cast<int>(i);
            return;
        }
    }
    throw SceneLoadError("Scene '" + std::string(name) +
                         "' couldn't be loaded because it has not been added to the build list");
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount())
        throw SceneLoadError("Scene with build index " + std::to_string(buildIndex) +
                             " couldn't be loaded because it is not in the build list");
    pendingScene_ = buildIndex;
}

void World::loadSceneNow(std::string_view name) {
    loadScene(name);
    if (!inFrame_ && g_callbackDepth == 0) performSceneLoad();
}

void World::performSceneLoad() {
    int index = pendingScene_;
    pendingScene_ = -1;
    if (index < 0 || index >= sceneCount()) return;
    for (auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_))
        if (!o->parent_ && !o->survivor_ && !o->dead_) destroy(*o);
    applyDestructions();
    for (WorldService* s : serviceOrder_) guarded("service", [&] { s->onSceneUnloaded(); });
    buildScene(scenes_[static_cast<std::size_t>(index)]);
    // The load happens at the end of a frame, so what its creation steps destroy (a duplicate
    // of a survivor removing itself) goes at once, before the new scene's first frame.
    applyDestructions();
}

void World::buildScene(const SceneDefinition& def) {
    activeScene_ = def.name;
    // Built outside the world first, so that every setting is in place before the creation
    // steps run, then adopted in scene order.
    ObjectStore staging;
    guarded("scene build", [&] { def.build(staging); });
    std::vector<std::shared_ptr<SceneObject>> adopted = staging.objects();
    for (auto& o : adopted) {
        o->store_ = this;
        objects_.push_back(o);
    }
    for (auto& o : adopted)
        if (!o->parent_) activateNewTree(*o);
}

// --- Lookups -----------------------------------------------------------------------------

SceneObject* World::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->dead_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->dead_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->dead_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// --- Developer commands ------------------------------------------------------------------

std::vector<DevCommandGroup> World::devCommandMenu() {
    std::vector<DevCommandGroup> groups;
    for (auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_)) {
        if (o->dead_) continue;
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) {
            if (c->destroyed_) continue;
            std::vector<DevCommand> commands = c->devCommands();
            if (commands.empty()) continue;
            std::string type = c->typeName();
            auto g = std::find_if(groups.begin(), groups.end(),
                                  [&](const DevCommandGroup& x) { return x.component == type; });
            if (g == groups.end()) g = groups.insert(groups.end(), DevCommandGroup{type, {}});
            for (auto& cmd : commands)
                if (std::find(g->labels.begin(), g->labels.end(), cmd.label) == g->labels.end())
                    g->labels.push_back(cmd.label);
        }
    }
    return groups;
}

bool World::runDevCommand(std::string_view path) {
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return false;
    std::string_view type = path.substr(0, slash), label = path.substr(slash + 1);
    for (auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_)) {
        if (o->dead_) continue;
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
            if (!c->destroyed_ && c->typeName() == type && c->runDevCommand(label)) return true;
    }
    return false;
}

// --- Application events ------------------------------------------------------------------

namespace {
template <class Fn>
void forEachLiveComponent(const std::vector<std::shared_ptr<SceneObject>>& objects, Fn fn) {
    std::vector<std::shared_ptr<SceneObject>> snapshot = objects;
    for (auto& o : snapshot) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->components()))
            if (c->created()) World::guarded("application event", [&] { fn(*c); });
    }
}
}  // namespace

const char* enumName(PauseCause cause) {
    switch (cause) {
        case PauseCause::Minimised:
            return "Minimised";
        case PauseCause::Advert:
            return "Advert";
        case PauseCause::DeveloperMenu:
            return "DeveloperMenu";
    }
    return nullptr;
}

void World::setPaused(PauseCause cause, bool on) {
    if (on && causes_ == 0) firstCause_ = cause;
    causes_ = on ? (causes_ | causeBit(cause)) : (causes_ & ~causeBit(cause));
    if (!inFrame_) applyApplicationState();
}

void World::setWindowFocused(bool focused) {
    windowFocused_ = focused;
    if (!inFrame_) applyApplicationState();
}

void World::applyApplicationState() {
    constexpr unsigned covers = (1u << static_cast<unsigned>(PauseCause::Advert)) |
                                (1u << static_cast<unsigned>(PauseCause::DeveloperMenu));
    bool paused = causes_ != 0;
    bool focused = windowFocused_ && (causes_ & covers) == 0;
    if (paused != paused_) {
        paused_ = paused;
        if (paused)
            Log::info("World: application paused ({0})", firstCause_);
        else
            Log::info("World: application resumed");
        for (std::size_t i = 0; i < serviceOrder_.size(); ++i) {
            WorldService* s = serviceOrder_[i];
            guarded("service", [&] { s->onApplicationPause(paused); });
        }
        raisePause(paused);
        if (paused) Preferences::flush();
    }
    if (focused != focused_) {
        focused_ = focused;
        raiseFocus(focused);
        if (!focused) Preferences::flush();
    }
}

// Leaving the game (pause, focus loss, quit) may be the last chance to run: what was saved
// must be on disk before these return.
void World::raisePause(bool paused) {
    forEachLiveComponent(objects_, [&](Component& c) { c.onPause(paused); });
    if (paused) Files::finishWrites();
}
void World::raiseFocus(bool focused) {
    forEachLiveComponent(objects_, [&](Component& c) { c.onFocus(focused); });
    if (!focused) Files::finishWrites();
}
void World::raiseQuit() {
    forEachLiveComponent(objects_, [&](Component& c) { c.onQuit(); });
    Files::finishWrites();
    quitRequested_ = true;
}

}  // namespace engine
