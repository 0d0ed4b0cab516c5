// A component that writes its life-cycle steps to a shared journal, with optional hooks, so
// that tests can assert on the exact order of the engine's calls.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "support/WorldFixture.h"

namespace testing_support {

// Engine calls become text lines in this one process-wide list. A Probe's overrides append its id
// and the step's name, then run the hook of that step if one is set, so the lines of several
// probes stand in the order of the calls. As the list outlives a single test, CoreTest empties it
// at both ends.
inline std::vector<std::string> journal;
using Lines = std::vector<std::string>;

inline void expectNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Probe : public engine::Component {
  public:
    explicit Probe(std::string id = "P") : id(std::move(id)) {}

    std::string id;
    std::function<void(Probe&)> onCreateHook, onStartHook, onFrameHook, onEnableHook, onDestroyHook;

    void onContactEnter(engine::Collider& other) override;

  protected:
    void onCreate() override { note("create", onCreateHook); }
    void onEnable() override { note("enable", onEnableHook); }
    void onStart() override { note("start", onStartHook); }
    void onFrame() override { note("frame", onFrameHook); }
    void onDisable() override { journal.push_back(id + " disable"); }
    void onDestroy() override { note("destroy", onDestroyHook); }

  private:
    // The line goes in before the hook runs, so whatever the hook sets off is journalled after the
    // step that caused it.
    void note(const char* what, const std::function<void(Probe&)>& hook) {
        journal.push_back(id + " " + what);
        if (hook) hook(*this);
    }
};

// Names the other side by its tag, not its object name: a default Probe touching an object tagged
// "gate" adds "P contact gate".
inline void Probe::onContactEnter(engine::Collider& other) {
    journal.push_back(id + " contact " + other.object().tag());
}

// WorldFixture with the journal emptied.
class CoreTest : public WorldFixture {
  protected:
    // Needed besides the clearing in the destructor, whose body runs before the base fixture is
    // torn down; a probe could still add lines after it.
    CoreTest() { journal.clear(); }
    ~CoreTest() override { journal.clear(); }

    engine::SceneObject& make(const std::string& name) { return world.createObject(name); }
};

}  // namespace testing_support
