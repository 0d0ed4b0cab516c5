// Many seeded random operations from inside steps and sequences: under the sanitizers nothing
// may touch freed memory, and the hierarchy must stay consistent.
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;

namespace {

// Acts on random objects from its create, start, frame and destroy steps and from sequences, so
// that changes land in the middle of whatever the world is doing.
class Chaos : public Component {
  public:
    // Shared by all actors and read without a null check. It must be set before the first Chaos is
    // added, since onCreate already acts; an empty pool is fine.
    static inline std::vector<Ref<SceneObject>>* pool = nullptr;
    SequenceHandle running;
    int actsPerFrame = 1;

    // Acts again after each wait. When act() starts this on another actor's component, that one
    // runs the sequence while the body still works through the component that called wander(), so
    // the two can have different lifetimes.
    Sequence wander(Component& partner) {
        for (int i = 0; i < 6; ++i) {
            act();
            if (Random::range(0, 2) == 0)
                co_await nextFrame();
            else
                co_await waitSeconds(Random::range(0.0f, 0.06f));
            partner.object().setName("partner");  // the owner may have moved on: still live here
        }
    }

  protected:
    void onCreate() override { act(); }
    void onStart() override { act(); }
    void onFrame() override {
        for (int i = 0; i < actsPerFrame; ++i) act();
    }
    void onDestroy() override {
        // Acting here lets one destruction set off further copies, moves and destructions while
        // the first is still under way.
        if (Random::range(0, 4) == 0) act();
    }

  private:
    SceneObject* pick() {
        if (pool->empty()) return nullptr;
        // Relies on the integer range leaving out its upper end: 12 handles give indexes 0 to 11.
        // The same holds for the 12 cases in act().
        Ref<SceneObject>& r =
            (*pool)[static_cast<std::size_t>(Random::range(0, static_cast<int>(pool->size())))];
        return r.get();
    }
    void act() {
        // Either pick may be null, and both may be the same object or lie in one subtree, so
        // re-parenting and copying are also tried on an object and itself or its own descendant.
        World& w = *world();
        SceneObject* a = pick();
        SceneObject* b = pick();
        // Copies make more actors: keep the world small.
        bool roomy = w.objects().size() < 150;
        switch (Random::range(0, 12)) {
            case 0:
                // The copy is finished before push_back touches the vector. That matters because
                // actors created by the copy may push into the same pool themselves.
                if (a && roomy) pool->push_back(w.copy(*a));
                break;
            case 1:
                if (a) w.destroy(*a);
                break;
            case 2:
                if (a) a->setActive(!a->activeSelf());
                break;
            case 3:
                // A null b is passed on deliberately: it makes the object a root.
                if (a) a->setParent(b, Random::range(0, 2) == 0);
                break;
            case 4:
                if (a && object().activeInHierarchy()) running = startSequence(wander(*this));
                break;
            case 5:
                if (a)
                    if (auto* c = a->getComponent<Chaos>(); c && c->object().activeInHierarchy())
                        c->running = c->startSequence(wander(*this));
                break;
            case 6:
                running.stop();
                break;
            case 7:
                if (a)
                    if (auto* c = a->getComponent<Chaos>()) w.destroy(*c);
                break;
            case 8:
                if (a && roomy && a->getComponents<Chaos>().size() < 3) a->addComponent<Chaos>();
                break;
            case 9:
                // Kept rare, about one act in 12 * 40 = 480, so that a scene lives long enough to
                // get tangled before it is replaced.
                if (Random::range(0, 40) == 0) w.loadScene("Chaos");
                break;
            case 10:
                if (a)
                    if (auto* c = a->getComponent<Chaos>()) c->setEnabled(!c->enabled());
                break;
            case 11:
                if (a && b && roomy) w.copy(*a, {}, Quat::identity(), b);
                break;
        }
    }
};

// Checks the links both ways: a parent must be in the world and list its child, and a listed child
// must point back. ASSERT only returns from this function, so the caller has to check for a fatal
// failure itself.
void expectConsistent(const World& w) {
    for (const auto& o : w.objects()) {
        if (SceneObject* p = o->parent()) {
            ASSERT_NE(std::find(p->children().begin(), p->children().end(), o.get()), p->children().end());
            ASSERT_NE(
                std::find_if(w.objects().begin(), w.objects().end(), [&](auto& x) { return x.get() == p; }),
                w.objects().end());
        }
        for (SceneObject* c : o->children()) ASSERT_EQ(c->parent(), o.get());
    }
}

}  // namespace

TEST_F(CoreTest, RandomOperationsInsideFramesKeepTheWorldSound) {
    std::vector<Ref<SceneObject>> pool;
    Chaos::pool = &pool;
    auto build = [&](ObjectStore& s) {
        for (int i = 0; i < 12; ++i) {
            SceneObject& o = s.createObject("o" + std::to_string(i));
            o.addComponent<Chaos>();
            pool.push_back(o);
        }
    };
    world.registerScene({"Chaos", "Scenes/Chaos", build});
    // Outside the pool, kept across loads, so that something always acts.
    SceneObject& driver = make("driver");
    // Adding the component already runs one act() while the pool is still empty, so both picks are
    // null there.
    driver.addComponent<Chaos>().actsPerFrame = 8;
    world.keepAcrossLoads(driver);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // Seeded before the load, because the actors that the load creates draw random numbers at
        // once.
        Random::seed(seed);
        world.loadSceneNow("Chaos");
        for (int f = 0; f < 150; ++f) {
            step();
            // Dead handles are dropped after each frame; otherwise they would pile up and more and
            // more picks would be null, leaving little to happen.
            std::erase_if(pool, [](const Ref<SceneObject>& r) { return !r; });
            expectConsistent(world);
            if (HasFatalFailure()) return;
        }
    }
    Chaos::pool = nullptr;
    // An exception inside a step is caught and logged as "failed", so without this check the test
    // would pass over it.
    EXPECT_EQ(log.countContaining("failed"), 0);
}
