/*
 * Drives colliders through world steps and compares the contact calls they receive, written as
 * text, with the expected order. Components write to the list behind g_events, which the fixture,
 * or playShuffledWorld for its own world, sets before anything steps. The small tests spell out
 * their events by hand, the grid test counts pairs by brute force, and the shuffled world is
 * played twice from one seed, once with each kind of pass. A last test compares WorldPose with the
 * pose the scene object itself gives.
 */
#include "engine/physics/ContactService.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "support/WorldFixture.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vec3;

// The recording components reach the current list through this pointer and use it without a null
// check, so it must be set for as long as a contact call can arrive.
std::vector<std::string>* g_events = nullptr;

// Writes "<own object>: enter <other object>" for each contact call it receives.
struct Recorder : engine::Component {
    void onContactEnter(Collider& other) override { record("enter", other); }
    void onContactExit(Collider& other) override { record("exit", other); }
    void record(const char* what, Collider& other) {
        g_events->push_back(object().name() + ": " + what + " " + other.object().name());
    }
};

// Switches off the colliders of both gates of its pair when the crowd enters (as a gate does).
struct PairGate : engine::Component {
    // Runs on the gate that was hit and switches off each child of the shared parent, itself
    // included. The result of getComponent is used unchecked, so each sibling needs a collider.
    void onContactEnter(Collider& other) override {
        if (!other.object().compareTag("player")) return;
        for (SceneObject* gate : object().parent()->children())
            gate->getComponent<Collider>()->setEnabled(false);
    }
};

class ContactServiceTest : public testing_support::WorldFixture {
  protected:
    // The constructor body runs after the members are built, so events exists when its address is
    // taken; the destructor body runs before they go.
    ContactServiceTest() { g_events = &events; }
    ~ContactServiceTest() override { g_events = nullptr; }

    // Creates an object with a Recorder and a collider of type C. The order of these calls matters
    // to the tests, since the expected lists put the collider made earlier first in each pair.
    template <class C = SphereCollider>
    C& collider(const std::string& name, Vec3 at, bool trigger = true, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.setPosition(at);
        o.addComponent<Recorder>();
        C& c = o.addComponent<C>();
        c.trigger = trigger;
        return c;
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }

    engine::ContactService& contacts = world.service<engine::ContactService>();
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(ContactServiceTest, EnterOnceOnBothSidesThenExit) {
    SphereCollider& crowd = collider("Crowd", {0, 0, 0});
    // At z 0 the sphere ends at 0.5, far from the box face, so the first step is silent; at 4.4 it
    // ends at 4.9 and overlaps by 0.4.
    collider<BoxCollider>("Gate", {0, 0, 5});
    step();
    EXPECT_EQ(take(), Events{});
    crowd.object().setPosition({0, 0, 4.4f});  // radius 0.5 reaches the box face at 4.5
    step();
    EXPECT_EQ(take(), (Events{"Crowd: enter Gate", "Gate: enter Crowd"}));
    step(3);
    EXPECT_EQ(take(), Events{});
    crowd.object().setPosition({0, 0, 10});
    step();
    EXPECT_EQ(take(), (Events{"Crowd: exit Gate", "Gate: exit Crowd"}));
}

TEST_F(ContactServiceTest, SwitchingOffForgetsOverlapsSoSwitchingOnEntersAgain) {
    struct Case {
        const char* what;
        bool sameFrame;
        void (*off)(Collider&, bool on);
    };
    const Case cases[] = {
        {"collider", false, [](Collider& c, bool on) { c.setEnabled(on); }},
        {"object", false, [](Collider& c, bool on) { c.object().setActive(on); }},
        {"parent", false, [](Collider& c, bool on) { c.object().parent()->setActive(on); }},
        {"collider off and on between passes", true, [](Collider& c, bool on) { c.setEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& holder = world.createObject("Holder");
        SphereCollider& a = collider("A", {0, 0, 0}, true, &holder);
        SphereCollider& b = collider("B", {0, 0, 0.5f});
        step();
        EXPECT_EQ(take(), (Events{"A: enter B", "B: enter A"}));
        c.off(a, false);
        if (!c.sameFrame) {
            step();
            EXPECT_EQ(take(), Events{});  // no exit for a switch-off
        }
        // With sameFrame no pass ran while A was off, so a pass comparing only current states
        // would see an unbroken overlap. The expected second enter shows that the switch itself
        // makes the service forget the pair.
        c.off(a, true);
        step();
        EXPECT_EQ(take(), (Events{"A: enter B", "B: enter A"}));
        // B is not under the holder, so it is destroyed by itself. The extra step and the
        // discarded take() keep teardown events out of the next case.
        world.destroy(holder);
        world.destroy(b.object());
        step();
        take();
    }
}

TEST_F(ContactServiceTest, DeliveryDroppedForCollidersSwitchedOffEarlierInThePass) {
    // The crowd registers first, so its side of each pair is delivered first.
    SphereCollider& crowd = collider("Crowd", {0, 0, 0});
    crowd.object().setTag("player");
    SceneObject& pair = world.createObject("Pair");
    // The gates' near faces are at x -0.1 and 0.1, inside the crowd's radius of 0.5, so one pass
    // finds both pairs.
    for (float x : {-0.6f, 0.6f}) {
        BoxCollider& g = collider<BoxCollider>(x < 0 ? "Right" : "Left", {x, 0, 0}, true, &pair);
        g.object().addComponent<PairGate>();
    }
    step();
    // Right's PairGate switches off both gates while the pass is still delivering, so the pair
    // with Left, which also overlaps, reaches neither side.
    EXPECT_EQ(take(), (Events{"Crowd: enter Right", "Right: enter Crowd"}));

    // A stickman that switches off the red stickman it hits: no other stickman hits it.
    struct Killer : engine::Component {
        void onContactEnter(Collider& other) override { other.setEnabled(false); }
    };
    // Red is 0.6 from each blue, within the summed radii of 1, while the blues are 1.2 apart and
    // do not touch. Red is solid, so its contacts rest on the blues being triggers.
    SphereCollider& red = collider("Red", {10, 0, 0}, false);
    collider("Blue1", {10, 0, -0.6f}).object().addComponent<Killer>();
    collider("Blue2", {10, 0, 0.6f}).object().addComponent<Killer>();
    step();
    EXPECT_EQ(take(), (Events{"Red: enter Blue1", "Blue1: enter Red"}));
    EXPECT_FALSE(red.enabled());
}

TEST_F(ContactServiceTest, ContactsReachTheObjectAndItsBody) {
    SceneObject& root = world.createObject("Root");
    root.addComponent<engine::Body>();
    root.addComponent<Recorder>().setEnabled(false);  // switched off: still hears contacts
    SceneObject& mid = world.createObject("Mid", &root);
    collider("Part", {0, 0, 0}, true, &mid);
    // A collider on the body's own object is told once.
    collider("Root2", {5, 0, 0}).object().addComponent<engine::Body>();
    collider("Other", {0, 0, 0.3f}, false);
    collider("Other2", {5, 0, 0.3f}, false);
    step();
    // The collider's own object hears first, then the object of the Body above it, and both come
    // before the other side of the pair.
    EXPECT_EQ(take(), (Events{"Part: enter Other", "Root: enter Other", "Other: enter Part",
                              "Root2: enter Other2", "Other2: enter Root2"}));
}

TEST_F(ContactServiceTest, LayerMatrixAndTriggerRule) {
    constexpr int kCrowd = 8, kRed = 9;
    contacts.setLayersCollide(kCrowd, kCrowd, false);
    contacts.setLayersCollide(kRed, kRed, false);
    EXPECT_FALSE(contacts.layersCollide(kCrowd, kCrowd));
    EXPECT_TRUE(contacts.layersCollide(kCrowd, kRed));
    auto on = [](SphereCollider& c, int layer) { c.object().setLayer(layer); };
    on(collider("Blue1", {0, 0, 0}), kCrowd);
    on(collider("Blue2", {0, 0, 0.1f}), kCrowd);
    on(collider("Red1", {0, 0, 0.2f}, false), kRed);
    on(collider("Red2", {0, 0, 0.3f}, false), kRed);
    // Two solid colliders never report: trigger contacts only.
    collider("Solid", {0, 0, 0.4f}, false);
    step();
    // All five spheres overlap one another, which makes ten pairs. The matrix removes Blue1 with
    // Blue2 and Red1 with Red2, the trigger rule removes Solid with each red, and the six left
    // give two calls each.
    EXPECT_EQ(take(),
              (Events{"Blue1: enter Red1", "Red1: enter Blue1", "Blue1: enter Red2", "Red2: enter Blue1",
                      "Blue1: enter Solid", "Solid: enter Blue1", "Blue2: enter Red1", "Red1: enter Blue2",
                      "Blue2: enter Red2", "Red2: enter Blue2", "Blue2: enter Solid", "Solid: enter Blue2"}));
    // Out-of-range layers count as layer 0.
    EXPECT_TRUE(contacts.layersCollide(-1, 40));
}

// The grid must find exactly the pairs that a test of every pair finds.
TEST_F(ContactServiceTest, BroadPhaseMatchesEveryPairTest) {
    engine::Random::seed(7);
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        SceneObject& o = world.createObject("C" + std::to_string(i));
        o.setPosition({engine::Random::range(-10.f, 10.f), engine::Random::range(-1.f, 1.f),
                       engine::Random::range(-30.f, 30.f)});
        o.setLocalScale(Vec3::one() * engine::Random::range(0.5f, 2.f));
        o.setLayer(engine::Random::range(0, 3));
        Collider* c;
        if (i % 2) {
            auto& s = o.addComponent<SphereCollider>();
            s.radius = engine::Random::range(0.05f, 1.f);
            c = &s;
        } else {
            // Only even i come here, so the 200 wide size goes to i = 0, 50, 100, 150, 200 and
            // 250, six of the 150 boxes.
            auto& b = o.addComponent<BoxCollider>();
            // A few huge ones, covering far more cells than the others.
            b.size = i % 25 == 0 ? Vec3{200, 1, 8} : Vec3{engine::Random::range(0.1f, 3.f), 1, 1};
            c = &b;
        }
        c->trigger = engine::Random::range(0, 3) == 0;
        all.push_back(c);
    }
    contacts.setLayersCollide(1, 1, false);
    contacts.setLayersCollide(0, 2, false);
    step();

    // The reference test for one pair. Bounds reject first; two boxes need nothing more, because
    // no object here is rotated and the bounds are the box itself. Touching counts as overlap,
    // with 1e-5 allowed for rounding.
    auto overlap = [](const Collider* a, const Collider* b) {
        engine::Bounds x = a->worldBounds(), y = b->worldBounds();
        if (x.min.x > y.max.x || y.min.x > x.max.x || x.min.y > y.max.y || y.min.y > x.max.y ||
            x.min.z > y.max.z || y.min.z > x.max.z)
            return false;
        auto sphere = [](const Collider* c) { return c->shape() == Collider::Shape::Sphere; };
        auto r = [](const Collider* c) { return static_cast<const SphereCollider*>(c)->worldRadius(); };
        if (sphere(a) && sphere(b))
            return (a->worldCenter() - b->worldCenter()).length() <= r(a) + r(b) + 1e-5f;
        if (!sphere(a) && !sphere(b)) return true;
        const Collider* s = sphere(a) ? a : b;
        engine::Bounds box = sphere(a) ? y : x;
        Vec3 c = s->worldCenter();
        // Clamping the centre to the box gives the box point nearest the sphere: a centre at x 3
        // against a box from -1 to 1 gives 1, a gap of 2.
        Vec3 n{engine::clampf(c.x, box.min.x, box.max.x), engine::clampf(c.y, box.min.y, box.max.y),
               engine::clampf(c.z, box.min.z, box.max.z)};
        return (c - n).length() <= r(s) + 1e-5f;
    };
    int expected = 0;
    // Starting j at i + 1 takes each pair once, as overlapCount() is expected to: 300 colliders
    // make 44850 pairs.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if ((all[i]->trigger || all[j]->trigger) &&
                contacts.layersCollide(all[i]->object().layer(), all[j]->object().layer()) &&
                overlap(all[i], all[j]))
                ++expected;
    // Guards against a scene so sparse that equal counts would prove little.
    EXPECT_GT(expected, 20);
    EXPECT_EQ(contacts.overlapCount(), expected);
}

// A world of colliders in motion, played twice from the same seed: once with the pass as it is,
// once with the reference pass that gathers every collider afresh each pass. Contact calls
// switch colliders off and destroy objects, as kills do; objects move, turn, scale, change
// layer, settings, activation and parent, and new ones appear. Both runs must deliver the same
// calls in the same order.
struct Shuffler : engine::Component {
    void onContactEnter(Collider& other) override {
        g_events->push_back(object().name() + " enter " + other.object().name());
        // Each enter call draws from the same seeded generator as the world's changes. One call
        // missing, added or out of order therefore shifts the later draws, and the two runs drift
        // apart visibly instead of hiding a small difference.
        int roll = engine::Random::range(0, 40);
        if (roll == 0) other.setEnabled(false);
        if (roll == 1 && other.object().world()) other.object().world()->destroy(other.object());
        if (roll == 2) object().setActive(false);
    }
    void onContactExit(Collider& other) override {
        g_events->push_back(object().name() + " exit " + other.object().name());
    }
};

std::vector<std::string> playShuffledWorld(bool reference) {
    std::vector<std::string> events;
    g_events = &events;
    engine::Random::seed(2024);
    engine::World world;
    auto& contacts = world.service<engine::ContactService>();
    contacts.setReferencePass(reference);
    contacts.setLayersCollide(1, 1, false);
    contacts.setLayersCollide(2, 3, false);
    std::vector<engine::Ref<SceneObject>> objects;
    auto any = [](float span) {
        return Vec3{engine::Random::range(-span, span), engine::Random::range(-span / 4, span / 4),
                    engine::Random::range(-span, span)};
    };
    int made = 0;
    auto make = [&](SceneObject* parent) {
        SceneObject& o = world.createObject("O" + std::to_string(made++), parent);
        o.setLocalPosition(any(3));
        o.setLayer(engine::Random::range(0, 4));
        if (engine::Random::range(0, 3) == 0) o.addComponent<engine::Body>();
        o.addComponent<Shuffler>();
        Collider* c;
        if (engine::Random::range(0, 2)) {
            auto& sphere = o.addComponent<SphereCollider>();
            sphere.radius = engine::Random::range(0.1f, 1.0f);
            c = &sphere;
        } else {
            auto& box = o.addComponent<BoxCollider>();
            box.size = Vec3{engine::Random::range(0.2f, 3.0f), 1, engine::Random::range(0.2f, 3.0f)};
            c = &box;
        }
        c->trigger = engine::Random::range(0, 2) == 0;
        objects.emplace_back(o);
    };
    auto pick = [&]() -> SceneObject* {
        if (objects.empty()) return nullptr;
        return objects[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(objects.size())))]
            .get();
    };
    // Every third object is a root, 40 of the 120, and the rest hang under random earlier ones.
    // Object 0 is a root, so the list is not empty when pick() is first called.
    for (int i = 0; i < 120; ++i) make(i % 3 == 0 ? nullptr : pick());
    for (int frame = 0; frame < 200; ++frame) {
        // Frame marks make a call that arrives one frame late differ in the comparison, even if
        // the calls keep their order.
        events.push_back("frame " + std::to_string(frame));
        for (int k = 0; k < 12; ++k) {
            SceneObject* o = pick();
            // Null means an empty list or a Ref whose object is gone; either ends this frame's
            // changes.
            if (!o) break;
            switch (engine::Random::range(0, 20)) {
                case 0:
                case 1:
                case 2:
                    o->setLocalPosition(o->localPosition() + any(0.5f));
                    break;
                case 3:
                    o->rotate(Vec3::up(), engine::Random::range(-40.0f, 40.0f));
                    break;
                case 4:
                    o->setLocalScale(Vec3::one() * engine::Random::range(0.5f, 1.5f));
                    break;
                case 5:
                    o->setLayer(engine::Random::range(0, 4));
                    break;
                case 6:
                    o->setActive(!o->activeSelf());
                    break;
                case 7:
                    if (auto* c = o->getComponent<Collider>()) c->setEnabled(!c->enabled());
                    break;
                case 8:
                    // Radius, centre and, in case 9, trigger are changed by plain assignment on
                    // the collider, so a pass that keeps data between frames has to notice the new
                    // values itself.
                    if (auto* s = o->getComponent<SphereCollider>())
                        s->radius = engine::Random::range(0.1f, 1.2f);
                    if (auto* b = o->getComponent<BoxCollider>()) b->center = any(0.5f);
                    break;
                case 9:
                    if (auto* c = o->getComponent<Collider>()) c->trigger = !c->trigger;
                    break;
                case 10:
                    o->setParent(engine::Random::range(0, 3) == 0 ? nullptr : pick(),
                                 engine::Random::range(0, 2) == 0);
                    break;
                case 11:
                    make(engine::Random::range(0, 2) ? pick() : nullptr);
                    break;
                case 12:
                    // Only the top of the copied tree joins the list; its copied children are not
                    // picked for changes themselves.
                    objects.emplace_back(world.copy(*o, any(6), engine::Quat::euler(any(90)), pick()));
                    break;
                case 13:
                    world.destroy(*o);
                    break;
                default:
                    o->setPosition(any(3));
                    break;
            }
        }
        world.step(0.02);
        // Callbacks and case 13 destroy objects, so Refs that became empty are dropped before the
        // next frame picks from the list.
        std::erase_if(objects, [](const engine::Ref<SceneObject>& r) { return !r; });
    }
    // Adds the final overlap state to the comparison, which the calls alone do not show.
    events.push_back("overlaps " + std::to_string(contacts.overlapCount()));
    g_events = nullptr;
    return events;
}

TEST(ContactPassTest, DeliversWhatTheReferencePassDelivers) {
    engine::Log::setConsoleEnabled(false);
    std::vector<std::string> packed = playShuffledWorld(false);
    std::vector<std::string> reference = playShuffledWorld(true);
    engine::Log::setConsoleEnabled(true);
    EXPECT_GT(std::count_if(packed.begin(), packed.end(),
                            [](const std::string& e) { return e.find(" enter ") != std::string::npos; }),
              1000);
    ASSERT_EQ(packed.size(), reference.size());
    // Stops at the first difference, since later entries would differ merely as a result of it.
    // The sizes are checked beforehand because reference is indexed by packed's length.
    for (std::size_t i = 0; i < packed.size(); ++i) ASSERT_EQ(packed[i], reference[i]) << "event " << i;
}

}  // namespace

namespace {

TEST(WorldPoseTest, MatchesTheSceneModelExactly) {
    engine::World world;
    SceneObject* o = nullptr;
    for (int i = 0; i < 4; ++i) {
        o = &world.createObject("Level", o);
        o->setLocalPosition({1.5f * i, -0.25f, 3.0f - i});
        o->setLocalRotation(engine::Quat::euler(10.0f * i, 33.0f + i, -7.0f));
        o->setLocalScale({1.1f, 0.9f + 0.1f * i, -1.0f});
    }
    engine::WorldPose pose = engine::WorldPose::of(*o);
    // No tolerance is given, so WorldPose has to reach the same values as the object through four
    // nested levels with rotation, uneven scale and a negative z scale.
    EXPECT_EQ(pose.position, o->position());
    EXPECT_EQ(pose.rotation, o->rotation());
    EXPECT_EQ(pose.scale, o->worldScale());
    EXPECT_EQ(pose.transformPoint({0.3f, 0.2f, -0.1f}), o->transformPoint({0.3f, 0.2f, -0.1f}));
}

}  // namespace
