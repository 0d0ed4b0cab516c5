/*
 * Checks how blue stickmen are pooled, handed out and taken back, and what contacts do to the ones
 * in a running crowd. The first fixture builds a bare world with one spawner and an empty
 * container, so pool counts and log lines can be compared exactly. The second runs on the crowd
 * fixture and drops tagged trigger boxes onto stickmen, then steps frames so the contacts happen.
 * Both read results from the object tree and from the log, whose Turkish lines are compared word
 * for word.
 */
#include "game/crowd/StickmanSpawner.h"

#include "content/templates/LevelTemplates.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/present/AnimationController.h"
#include "game/crowd/BloodSpawner.h"
#include "game/crowd/PlayerStickmanManager.h"
#include "support/CrowdFixture.h"
#include "support/WorldFixture.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using game::PlayerStickmanManager;
using game::StickmanSpawner;

namespace {

class StickmanSpawnerTest : public testing_support::WorldFixture {
  protected:
    StickmanSpawnerTest() {
        content::registerLevelTemplates();
        SceneObject& gm = world.createObject("GameManager");
        // The object stays inactive until the prefab reference is assigned, so activation never
        // finds the spawner without it.
        gm.setActive(false);
        spawner = &gm.addComponent<StickmanSpawner>();
        spawner->player_stickman =
            engine::Resources::load(content::kStickmanPath)->getComponent<PlayerStickmanManager>();
        gm.setActive(true);
        container = &world.createObject("Stickmen");
        container->setPosition(Vec3{0.3f, 0, -16});
    }
    // Counts creation lines over the whole log, so it includes the stickmen made in advance and
    // grows only when the pool has to make another.
    int made() { return log.countContaining("StickmanSpawner: Yeni stickman oluşturuldu: "); }

    StickmanSpawner* spawner = nullptr;
    SceneObject* container = nullptr;
};

// An idle stickman must pass three tests at once: it has the manager component, is switched off
// itself and has no parent.
TEST_F(StickmanSpawnerTest, SetUpHoldsAHundredInactiveStickmenWithoutParent) {
    EXPECT_EQ(spawner->pool_player_stickman->heldCount(), 100);
    EXPECT_EQ(made(), 100);
    int idle = 0;
    for (const auto& o : world.objects())
        if (o->getComponent<PlayerStickmanManager>() && !o->activeSelf() && !o->parent()) ++idle;
    EXPECT_EQ(idle, 100);
    EXPECT_TRUE(log.contains("StickmanSpawner: 100 stickman pre-instantiate edildi"));
}

// The container stands away from the world origin, so a zero local position shows that the
// stickman was placed relative to its new parent.
TEST_F(StickmanSpawnerTest, TakenStickmanStandsAtTheContainerOriginRunning) {
    spawner->getBlueStickman(container->position(), container);
    ASSERT_EQ(container->childCount(), 1);
    SceneObject& s = *container->child(0);
    EXPECT_EQ(s.localPosition(), Vec3::zero());
    EXPECT_EQ(s.rotation(), engine::Quat::identity());
    EXPECT_TRUE(s.activeInHierarchy());
    EXPECT_TRUE(s.getComponent<engine::AnimationController>()->getBool("run"));
    EXPECT_TRUE(
        log.contains("StickmanSpawner: Stickman başarıyla spawn edildi - Position: (0.30, 0.00, -16.00)"));
}

// 100 takes empty the prepared pool, the next one creates number 101, and 149 more bring the
// container to 250. Returning them all fills the pool to its cap of 200 and leaves 50 marked for
// destruction.
TEST_F(StickmanSpawnerTest, HundredAndFirstTakeIsMadeNewAndReturnsBeyondTwoHundredDestroy) {
    for (int i = 0; i < 100; ++i) spawner->getBlueStickman(container->position(), container);
    EXPECT_EQ(made(), 100);
    spawner->getBlueStickman(container->position(), container);
    EXPECT_EQ(made(), 101);
    for (int i = 0; i < 149; ++i) spawner->getBlueStickman(container->position(), container);
    ASSERT_EQ(container->childCount(), 250);
    // A copy of the child list is needed, because destroySelf takes stickmen out of the container
    // while the loop runs.
    std::vector<SceneObject*> taken = container->children();
    for (SceneObject* s : taken) s->getComponent<PlayerStickmanManager>()->destroySelf();
    EXPECT_EQ(container->childCount(), 0);
    EXPECT_EQ(spawner->pool_player_stickman->heldCount(), 200);
    int doomed = 0;
    // Read before any step, while the surplus objects are still waiting to be destroyed and their
    // pointers can be used.
    for (SceneObject* s : taken) doomed += s->destroyPending() ? 1 : 0;
    EXPECT_EQ(doomed, 50);
}

// The held count stays at 100, so the null parent is refused before anything leaves the pool.
TEST_F(StickmanSpawnerTest, RequestWithoutParentTakesNothing) {
    spawner->getBlueStickman(Vec3::zero(), nullptr);
    EXPECT_EQ(spawner->pool_player_stickman->heldCount(), 100);
    EXPECT_TRUE(log.contains("StickmanSpawner: getBlueStickman - Parent null! İşlem iptal ediliyor."));
}

TEST_F(StickmanSpawnerTest, HeldStickmanDestroyedElsewhereIsReportedAndNothingIsPlaced) {
    // The pool hands out the one returned last: the last one made in advance.
    SceneObject* last = nullptr;
    // The loop has no break on purpose: it ends with the last match in creation order.
    for (const auto& o : world.objects())
        if (o->getComponent<PlayerStickmanManager>()) last = o.get();
    world.destroy(*last);
    step();
    spawner->getBlueStickman(container->position(), container);
    EXPECT_EQ(container->childCount(), 0);
    EXPECT_TRUE(log.contains("StickmanSpawner: onTakeStickmanFromPool - Stickman null!"));
    EXPECT_TRUE(log.contains("StickmanSpawner: pool'dan stickman alınamadı!"));
    // The failed request used up the dead entry, so the next one gets a live stickman.
    spawner->getBlueStickman(container->position(), container);
    EXPECT_EQ(container->childCount(), 1);
}

// Contacts of a crowd stickman in the running level.
class CrowdStickmanTest : public testing_support::CrowdFixture {
  protected:
    // Makes a trigger box one unit high, with size as its width and depth; the tag serves as the
    // object's name too.
    SceneObject& hazard(const char* tag, Vec3 at, float size = 0.3f) {
        SceneObject& o = world.createObject(tag);
        o.setTag(tag);
        o.setPosition(at);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.trigger = true;
        box.size = Vec3{size, 1, size};
        return o;
    }
    int liveBlood(const char* name) {
        int n = 0;
        for (const auto& o : world.objects())
            if (o->name() == name && o->activeInHierarchy()) ++n;
        return n;
    }
};

TEST_F(CrowdStickmanTest, HazardSendsTheStickmanBackWithBlueBloodAndReformsLater) {
    resizeTo(10);
    step(30);
    SceneObject* s = container().child(9);
    Vec3 at = s->position();
    // A box of 0.05 is small enough to touch just the tenth stickman, so the count drops from 10
    // to 9.
    hazard("obstacle", at, 0.05f);
    log.clear();
    step();
    EXPECT_EQ(count(), 9);
    EXPECT_FALSE(s->activeSelf());
    ASSERT_EQ(liveBlood("Blood Blue"), 1);
    for (const auto& o : world.objects()) {
        if (o->name() == "Blood Blue" && o->activeInHierarchy()) {
            EXPECT_EQ(o->position(), (at + Vec3{0, 0.4f, 0}));
        }
    }
    // The reform must not have begun after 1.48 s, but must begin once within the next two frames.
    stepSeconds(1.48);
    EXPECT_FALSE(log.contains("=== formatStickman Fonksiyonu Başladı ==="));
    step(2);
    EXPECT_EQ(log.count("=== formatStickman Fonksiyonu Başladı ==="), 1);
}

TEST_F(CrowdStickmanTest, RedStickmanKillsOneBlueAndGoesAtTheEndOfTheFrame) {
    SceneObject& group = world.createObject("Enemy Group");
    group.setPosition(container().position());
    SceneObject& red = hazard("red_stickman", container().position());
    red.setParent(&group);
    // This reference turns false when the object is destroyed, so it can be tested after the step,
    // unlike the plain reference.
    Ref<SceneObject> redRef(red);
    step();
    // The first stickman to touch it switched its collider off: only one blue dies.
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(redRef);
    EXPECT_EQ(liveBlood("Blood Red Blue"), 1);

    // A red stickman without a parent group is ignored: no blue dies and it stays in the world.
    SceneObject& orphan = hazard("red_stickman", container().position());
    step();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(Ref<SceneObject>(orphan));
}

TEST_F(CrowdStickmanTest, StickmanTakenAgainKeepsItsBloodSpawner) {
    SceneObject* s = container().child(1);
    s->getComponent<PlayerStickmanManager>()->destroySelf();
    step();
    resizeTo(2);
    step();
    // The log is not cleared here, so two lines mean one check per stickman and no third when the
    // pooled one is taken again.
    EXPECT_EQ(log.count("PlayerStickmanManager: Tüm gerekli component'ler mevcut!"), 2);
    container().child(1)->getComponent<PlayerStickmanManager>()->destroySelf();
    // The first splash is still live, so a second one proves that the reused stickman can still
    // spawn blood.
    EXPECT_EQ(liveBlood("Blood Blue"), 2);
}

}  // namespace
