/*
 * Moves a gate pair onto the standing crowd and checks what the contact does to the count, the
 * gate label, the colliders and the level state. A test copies a pair three units ahead, lets its
 * gates choose or forces a choice, then shifts it over the crowd root so that the next step
 * reports the contact. The choice has to come before that step, because the contact uses whatever
 * the gate holds at that moment.
 */
#include "content/templates/ObstacleTemplates.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/GateManager.h"
#include "game/crowd/PlayerManager.h"
#include "support/CrowdFixture.h"

using engine::SceneObject;
using engine::Vec3;
using game::GateManager;

namespace {

// The level scene's crowd standing still with a gate pair of the level's template brought
// onto it.
class GateContactTest : public testing_support::CrowdFixture {
  protected:
    // A pair right in front of the crowd, off its path until moved onto it.
    SceneObject& pairAhead() {
        SceneObject& pair = world.copy(*engine::Resources::load(content::kGatePairPath));
        pair.setPosition(root().position() + Vec3{0.06f, 1.12f, 3});
        return pair;
    }
    static GateManager& gate(SceneObject& pair, int i) { return *pair.child(i)->getComponent<GateManager>(); }
    // Draws again until the gate shows `method` with `value`.
    void choose(GateManager& g, int method, int value) {
        // The try limit keeps a value outside the current range from looping forever; the asserts
        // below then report it. They leave only this helper, so the calling test runs on after
        // such a failure.
        for (int tries = 0; tries < 100000 && !(g.select_method == method && g.increaseCount() == value);
             ++tries)
            g.selectMethod();
        ASSERT_EQ(g.select_method, method);
        ASSERT_EQ(g.increaseCount(), value);
    }
    // Over the crowd; `rightOnly` shifts the pair so that only its right gate meets it.
    void moveOnto(SceneObject& pair, bool rightOnly) {
        // The two x offsets differ by 0.84: at 0.06 both gates meet the crowd, at -0.78 the pair
        // sits further left and only child 0 does.
        Vec3 at = root().position() + Vec3{rightOnly ? -0.78f : 0.06f, 1.12f, 0};
        pair.setPosition(at);
    }
    // True while either gate can still be hit, so expecting false demands that both colliders are
    // off.
    static bool collidersOn(SceneObject& pair) {
        return pair.child(0)->getComponent<engine::BoxCollider>()->enabled() ||
               pair.child(1)->getComponent<engine::BoxCollider>()->enabled();
    }
};

TEST_F(GateContactTest, AddAndMultiplyGrowTheCrowdInTheContactStep) {
    struct Case {
        int start, method, value, range, want;
        const char* line;
    };
    const Case cases[] = {{12, 1, 25, 100, 37, "GateManager: ADD - Yeni stickman sayısı: 37"},
                          {150, 2, 2, 50, 300, "GateManager: MULTIPLY - Yeni stickman sayısı: 300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        resizeTo(c.start);
        step();
        // Set before the draw because a gate picks its value from the builder's maximum at that
        // time. A maximum of 100 allows adds of 20 to 39, which covers 25; x2 needs a lower one
        // such as 50.
        builder->max_stickman_possible = c.range;
        SceneObject& pair = pairAhead();
        choose(gate(pair, 0), c.method, c.value);
        moveOnto(pair, true);
        // One step is enough since growth happens at once: 12 + 25 gives 37 and 150 * 2 gives 300
        // within the contact step.
        step();
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(count(), c.want);
        EXPECT_EQ(gate(pair, 0).gate_value->text,
                  std::string(c.method == 1 ? "+" : "x") + std::to_string(c.value));
        world.destroy(pair);
        step();
    }
}

// 12 - 5 = 7. The contact step already takes the first stickman, leaving 11, and the next four
// steps take one each. The repeated 7 at the end of the list shows that the removal stops there.
TEST_F(GateContactTest, SubtractRemovesOnePerFrameFromTheLast) {
    resizeTo(12);
    step();
    // Index 11 is the last of the twelve. The pointer is taken before the contact because that
    // stickman leaves the container in it.
    SceneObject* eleventh = container().child(11);
    SceneObject& pair = pairAhead();
    choose(gate(pair, 0), 3, 5);
    moveOnto(pair, true);
    step();
    EXPECT_TRUE(log.contains("GateManager: SUBTRACT - Yeni stickman sayısı: 7"));
    EXPECT_EQ(count(), 11);
    EXPECT_FALSE(eleventh->isChildOf(container()));
    for (int want : {10, 9, 8, 7, 7}) {
        step();
        EXPECT_EQ(count(), want);
    }
    EXPECT_TRUE(crowd->gamestate);
}

// 40 - 60 = -20 is logged as it is, and a target below zero empties the crowd in the same step
// instead of one per frame. The loss follows one step later, when the crowd's own check finds
// nobody left.
TEST_F(GateContactTest, SubtractBeyondTheCrowdEmptiesItAndLosesTheLevel) {
    resizeTo(40);
    step();
    SceneObject& pair = pairAhead();
    choose(gate(pair, 0), 3, 60);
    moveOnto(pair, true);
    step();
    EXPECT_TRUE(log.contains("GateManager: SUBTRACT - Yeni stickman sayısı: -20"));
    EXPECT_EQ(count(), 0);
    step();
    EXPECT_TRUE(log.contains("PlayerManager: checkForLoose - Stickman sayısı: 0, GameState: True"));
    EXPECT_FALSE(crowd->gamestate);
}

TEST_F(GateContactTest, TouchingBothGatesSpendsThePairOnce) {
    SceneObject& pair = pairAhead();
    // Longer than the tenth of a second the gates wait before choosing, so the contact meets a
    // pair that has its values.
    stepSeconds(0.2);
    ASSERT_NE(gate(pair, 0).select_method, 0);
    moveOnto(pair, false);
    step();
    EXPECT_EQ(log.countContaining("GateManager: Player gate'e girdi!"), 1);
    EXPECT_FALSE(collidersOn(pair));
    // Passing on through the pair does nothing more.
    pair.setPosition(pair.position() + Vec3{0, 0, 0.3f});
    step(5);
    EXPECT_EQ(log.countContaining("GateManager: Player gate'e girdi!"), 1);
}

TEST_F(GateContactTest, ContactBeforeTheChoiceSpendsThePairAndKeepsTheCrowd) {
    SceneObject& pair = pairAhead();
    moveOnto(pair, true);
    step();
    EXPECT_TRUE(log.contains("GateManager: Player gate'e girdi! Method: 0, Increase: 0"));
    EXPECT_TRUE(log.contains("GateManager: Mevcut stickman sayısı: 2"));
    EXPECT_TRUE(log.contains("GateManager: updateNumberOfPlayerStickman başlatıldı"));
    EXPECT_FALSE(collidersOn(pair));
    // Ten steps run past the moment of the delayed choice, so a change applied late would show up
    // in the count.
    step(10);
    EXPECT_EQ(count(), 2);
}

}  // namespace
