/*
 * Checks how a gate draws its operation and value, how the range stored on the gates and the
 * builder moves with it, and when the choice happens. Codes 1, 2 and 3 stand for add, multiply and
 * subtract, and 0 means no choice yet. Most tests call selectMethod directly without stepping the
 * world; the others step it so that the pair's start and the delayed choice run. Gates and builder
 * share the stickman range, so a test sets it before the draw or the first step that depends on
 * it.
 */
#include "game/crowd/GateManager.h"

#include <algorithm>
#include <limits>
#include <map>

#include "content/templates/ObstacleTemplates.h"
#include "engine/io/Resources.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/GateValueCollector.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/WorldFixture.h"

using engine::SceneObject;

namespace {

class GateManagerTest : public testing_support::WorldFixture {
  protected:
    // The templates are registered first because copyPair loads the pair by its path. The builder
    // supplies the range that the gates read.
    GateManagerTest() {
        content::registerObstacleTemplates();
        builder = &world.createObject("GameManager").addComponent<game::ProceduralLevelGenerator>();
        setRange(100, 80);
    }
    // The maximum comes first, in the same order as the case tables.
    void setRange(int max, int min) {
        builder->max_stickman_possible = max;
        builder->min_stickman_possible = min;
    }
    SceneObject& copyPair() { return world.copy(*engine::Resources::load(content::kGatePairPath)); }
    static game::GateManager& gate(SceneObject& pair, int i) {
        return *pair.child(i)->getComponent<game::GateManager>();
    }

    game::ProceduralLevelGenerator* builder = nullptr;
};

TEST_F(GateManagerTest, ValueRangesFollowTheBuilderMaximumAtTheChoice) {
    struct Case {
        int M, code, lo, hi;
    };
    // The maxima straddle the limits where the ranges change: 40/41, 80/81 and 100/101. For
    // example, multiply can give 2 at M 80 but only 1 at M 81, and subtract starts at 1 for M 100
    // but at 50 for M 101.
    const Case cases[] = {
        {101, 1, 10, 29}, {101, 2, 1, 1},   {101, 3, 50, 100}, {100, 1, 20, 39},
        {100, 2, 1, 1},   {100, 3, 1, 100}, {41, 1, 20, 39},   {41, 2, 1, 2},
        {40, 1, 30, 100}, {81, 2, 1, 1},    {80, 2, 1, 2},
    };
    std::map<int, std::map<int, std::pair<int, int>>> seen;  // M -> code -> (min, max)
    SceneObject& pair = copyPair();
    game::GateManager& g = gate(pair, 0);
    engine::TextLabel& label = *g.gate_value;
    for (int M : {101, 100, 41, 40, 81, 80}) {
        setRange(M, M - 20);
        // The table is compared with the exact smallest and largest value seen, so there must be
        // enough draws for both ends of a range to turn up.
        for (int n = 0; n < 6000; ++n) {
            g.selectMethod();
            const int v = g.increaseCount();
            const char sign = g.select_method == 1 ? '+' : g.select_method == 2 ? 'x' : '-';
            ASSERT_EQ(label.text, sign + std::to_string(v));
            // The gate's stored maximum is what the builder's maximum becomes after passing it: M
            // 80 with x2 gives 160, M 101 with -100 gives 1.
            const int moved = g.select_method == 1 ? M + v : g.select_method == 2 ? M * v : M - v;
            ASSERT_EQ(g.stickman_max, moved);
            // The first value for a code starts the pair as (v, v); later ones leave the entry in
            // place and only widen it.
            auto [it, fresh] = seen[M].try_emplace(g.select_method, v, v);
            it->second = {std::min(it->second.first, v), std::max(it->second.second, v)};
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "M " << c.M << " code " << c.code);
        // A code that was never drawn reads as (0, 0) here and fails against its case.
        EXPECT_EQ(seen[c.M][c.code], std::make_pair(c.lo, c.hi));
    }
}

TEST_F(GateManagerTest, FirstChoiceDrawsFromSixCodesAndRefillsWhenEmpty) {
    SceneObject& pair = copyPair();
    game::GateManager& g = gate(pair, 1);
    std::map<int, int> counts;
    // Each draw uses up one code, so six draws empty the list and must show its whole content:
    // three adds, two multiplies and one subtract, in any order.
    for (int n = 0; n < 6; ++n) {
        g.selectMethod();
        ++counts[g.select_method];
    }
    EXPECT_EQ(counts, (std::map<int, int>{{1, 3}, {2, 2}, {3, 1}}));
    EXPECT_TRUE(g.remainingNumbers().empty());
    // The seventh draw finds the list empty, refills it with six codes and takes one, which leaves
    // five.
    g.selectMethod();
    EXPECT_TRUE(log.contains("GateManager: Numbers listesi boş! Yeni sayılar ekleniyor."));
    EXPECT_EQ(g.remainingNumbers().size(), 5u);
}

TEST_F(GateManagerTest, SumsBeyondIntSaturate) {
    // Only 3 below the largest int, so the sum passes the limit and has to stop at it instead of
    // wrapping to a negative number.
    setRange(std::numeric_limits<int>::max() - 3, 0);
    SceneObject& pair = copyPair();
    game::GateManager& g = gate(pair, 0);
    // Half of the six codes are adds, so one comes up by the fourth draw at the latest.
    do g.selectMethod();
    while (g.select_method != 1);
    EXPECT_EQ(g.stickman_max, std::numeric_limits<int>::max());
}

TEST_F(GateManagerTest, GatesChooseOneTenthOfASecondAfterCreation) {
    SceneObject& pair = copyPair();
    // At 0.02 s a frame this is 0.08 s, just short of the delay; the two further steps reach 0.12
    // s.
    step(4);
    EXPECT_EQ(gate(pair, 0).select_method, 0);
    EXPECT_EQ(gate(pair, 0).gate_value->text, "");
    step(2);
    EXPECT_NE(gate(pair, 0).select_method, 0);
    EXPECT_NE(gate(pair, 1).select_method, 0);
}

TEST_F(GateManagerTest, PairStartWritesTheStoredRangeBackFloored) {
    struct Case {
        int max0, min0, max1, min1, wantMax, wantMin;
    };
    // The builder gets the larger maximum and the smaller minimum of the two gates: 90/60 and
    // 120/70 give 120/60. Negative results are raised to 1, while 0 stays 0.
    for (const Case& c : {Case{100, 80, 100, 80, 100, 80}, Case{90, 60, 120, 70, 120, 60},
                          Case{-5, -2, -5, -2, 1, 1}, Case{0, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.wantMax);
        // A range that no case expects, so a start that wrote nothing back would fail.
        setRange(7, 7);
        SceneObject& pair = copyPair();
        // The fields have to be filled before the first step, since the pair reads them when it
        // starts.
        gate(pair, 0).stickman_max = c.max0;
        gate(pair, 0).stickman_min = c.min0;
        gate(pair, 1).stickman_max = c.max1;
        gate(pair, 1).stickman_min = c.min1;
        step();
        EXPECT_EQ(builder->max_stickman_possible, c.wantMax);
        EXPECT_EQ(builder->min_stickman_possible, c.wantMin);
        world.destroy(pair);
        step();
    }
}

TEST_F(GateManagerTest, PairStoringTheSameSubtractCodeReChoosesOneGate) {
    SceneObject& pair = copyPair();
    // Stored before the first step so that the pair's start finds two equal subtract codes.
    for (int i : {0, 1}) gate(pair, i).select_method = 3;
    step();
    // One gate chose at once, from the full list; the other still stores 3.
    const size_t left0 = gate(pair, 0).remainingNumbers().size();
    const size_t left1 = gate(pair, 1).remainingNumbers().size();
    // Either gate may be the one that chooses again, so the sizes are compared as smaller and
    // larger: 6 - 1 = 5 for that gate, and 6 for the untouched one.
    EXPECT_EQ(std::min(left0, left1), 5u);
    EXPECT_EQ(std::max(left0, left1), 6u);
    stepSeconds(0.12);
    // Both make their delayed choice; the re-chosen one from its five remaining codes.
    EXPECT_EQ(std::min(gate(pair, 0).remainingNumbers().size(), gate(pair, 1).remainingNumbers().size()), 4u);
}

// The only label hangs on the sibling, which does not count for the left gate. The gate is off as
// soon as the component is added, and waiting twice the choice delay shows that it never draws.
TEST_F(GateManagerTest, GateWithoutLabelSwitchesItselfOff) {
    SceneObject& pair = world.createObject("Pair");
    world.createObject("Right", &pair).addComponent<engine::WorldTextLabel>();
    SceneObject& left = world.createObject("Left", &pair);
    game::GateManager& g = left.addComponent<game::GateManager>();
    EXPECT_FALSE(g.enabled());
    EXPECT_TRUE(log.contains("GateManager: Gerekli component'ler eksik! Script devre dışı bırakılıyor."));
    stepSeconds(0.2);
    EXPECT_EQ(g.select_method, 0);
}

}  // namespace
