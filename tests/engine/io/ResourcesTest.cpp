/*
 * Registers templates by path, loads them back through Refs and copies one into the world, to pin
 * down exact path matching and what becomes of a Ref once its template is gone.
 */
#include "engine/io/Resources.h"

#include "support/WorldFixture.h"

using engine::Resources;
using testing_support::WorldFixture;

namespace {

class ResourcesTest : public WorldFixture {};

}  // namespace

TEST_F(ResourcesTest, LoadsTheRegisteredTemplateByExactPath) {
    engine::Template& spikes = Resources::add("Prefabs/Spikes Area", "Spikes Area");
    spikes.createObject("Spike", &spikes.root());
    Resources::add("Prefabs/Gate Manager", "Gate Manager");

    engine::Ref<engine::SceneObject> loaded = Resources::load("Prefabs/Spikes Area");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), "Spikes Area");
    EXPECT_FALSE(Resources::load("Prefabs/spikes area"));
    EXPECT_FALSE(Resources::load("Spikes Area"));
    // Gate Manager was added second yet is expected first. The whole list is compared, so a path
    // left registered by another test would fail this.
    EXPECT_EQ(Resources::paths(), (std::vector<std::string>{"Prefabs/Gate Manager", "Prefabs/Spikes Area"}));

    engine::SceneObject& copy = world.copy(*loaded, {0, 0, 5}, engine::Quat::identity());
    EXPECT_EQ(copy.name(), "Spikes Area");
    EXPECT_EQ(copy.childCount(), 1);
    EXPECT_EQ(copy.position(), (engine::Vec3{0, 0, 5}));
}

TEST_F(ResourcesTest, HandleReadsAsMissingOnceTheTemplateIsReplacedOrRemoved) {
    Resources::add("Prefabs/Enemy Area", "Enemy Area");
    engine::Ref<engine::SceneObject> first = Resources::load("Prefabs/Enemy Area");
    Resources::add("Prefabs/Enemy Area", "Enemy Area v2");
    // Adding under a path in use ends the template registered there, so the earlier Ref reads as
    // empty with no new load.
    EXPECT_FALSE(first);
    engine::Ref<engine::SceneObject> second = Resources::load("Prefabs/Enemy Area");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name(), "Enemy Area v2");
    Resources::remove("Prefabs/Enemy Area");
    EXPECT_FALSE(second);
    EXPECT_FALSE(Resources::load("Prefabs/Enemy Area"));
}
