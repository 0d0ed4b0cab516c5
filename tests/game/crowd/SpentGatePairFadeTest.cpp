// A gate pair the crowd has gone through fades out and stops drawing, so it does not stand
// between the camera and the crowd; a pair still ahead keeps its looks.
#include "game/crowd/SpentGatePairFade.h"

#include "content/templates/ObstacleTemplates.h"
#include "engine/io/Resources.h"
#include "engine/render/Shape.h"
#include "engine/ui/TextLabel.h"
#include "support/CrowdFixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class SpentGatePairFadeTest : public testing_support::CrowdFixture {
  protected:
    SceneObject& pairAhead(float distance) {
        return world.copy(*engine::Resources::load(content::kGatePairPath),
                          root().position() + Vec3{0.06f, 1.12f, distance}, engine::Quat::identity());
    }
    // Whether any shape or label of the pair still draws, and with what largest alpha.
    static float visible(SceneObject& pair) {
        float alpha = 0;
        for (auto* s : pair.getComponentsInChildren<engine::Shape>(true))
            if (s->enabled()) alpha = std::max(alpha, s->color.a);
        for (auto* l : pair.getComponentsInChildren<engine::TextLabel>(true))
            if (l->enabled()) alpha = std::max(alpha, l->color.a);
        return alpha;
    }
};

TEST_F(SpentGatePairFadeTest, PassedPairFadesOutAndAPairAheadStays) {
    SceneObject& passed = pairAhead(1.0f);
    SceneObject& ahead = pairAhead(12.0f);
    step();
    const float before = visible(passed);
    ASSERT_GT(before, 0.4f);
    auto* fade = passed.getComponent<game::SpentGatePairFade>();
    ASSERT_NE(fade, nullptr);
    crowd->player_speed_vertical = 2.5f;
    int frames = 0;
    while (!fade->spent() && frames++ < 100) step();
    ASSERT_TRUE(fade->spent());
    // Half way through the fade it is fainter; after it nothing of the pair draws.
    step(5);
    EXPECT_LT(visible(passed), before);
    EXPECT_GT(visible(passed), 0);
    stepSeconds(0.2);
    EXPECT_EQ(visible(passed), 0);
    // Presentation only: the gates' values and colliders are as the contact left them.
    EXPECT_FALSE(passed.child(1)->getComponentsInChildren<engine::TextLabel>(true).front()->text.empty());
    EXPECT_FALSE(ahead.getComponent<game::SpentGatePairFade>()->spent());
    EXPECT_EQ(visible(ahead), before);
}

}  // namespace
