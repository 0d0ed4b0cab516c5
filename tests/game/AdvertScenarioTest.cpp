// Next Level with an interstitial, headless, with the simulated adverts of play and their real
// delays: the reloaded level runs until the advert covers it, stands still under it, and goes on
// from where it stood once the advert is closed.
#include "engine/ads/AdsSdk.h"
#include "engine/core/Time.h"
#include "game/crowd/PlayerManager.h"
#include "game/flow/GamePanelController.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/LevelSceneFixture.h"
#include "support/ScopedEnv.h"

using engine::Time;
using game::PlayerManager;
using game::ProceduralLevelGenerator;
using Lines = std::vector<std::string>;

namespace {

class AdvertScenario : public testing_support::LevelSceneFixture {
  protected:
    // Steps until `done` holds, at most `seconds` of frames; false when it never did.
    template <class Done>
    bool stepUntil(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / testing_support::kFrame); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    testing_support::ScopedEnv gameId{engine::ads::gameIdVariable(), "7654321"};
    engine::ads::AdsSdk& sdk = world.service<engine::ads::AdsSdk>();
};

TEST_F(AdvertScenario, ALevelAfterNextLevelWithAnInterstitialIsStillAtItsStartWhenTheAdvertCloses) {
    engine::Preferences::setInt("CurrentLevel", 2);
    content::registerContent(world);
    world.loadSceneNow(content::firstSceneName());
    ASSERT_TRUE(stepUntil([&] { return sdk.banner().view().visible; }, 3));
    world.loadScene("Level");
    ASSERT_TRUE(stepUntil([&] { return PlayerManager::instance.get() != nullptr; }, 1));
    step(10);
    auto* panels = world.findComponent<game::GamePanelController>();
    ASSERT_NE(panels, nullptr);
    log.clear();

    panels->OnNextLevelClicked();
    ASSERT_TRUE(stepUntil([&] { return world.applicationPaused(); }, 3));
    PlayerManager* crowd = PlayerManager::instance.get();
    ProceduralLevelGenerator* builder = ProceduralLevelGenerator::instance.get();
    ASSERT_TRUE(crowd && builder);
    const engine::Vec3 atOpen = crowd->object().position();
    const int stickmen = crowd->num_player_stickman;
    const double gameTime = Time::time();
    const std::size_t linesAtOpen = log.texts().size();

    // The advert plays its five seconds and waits to be closed; the level stands still.
    ASSERT_TRUE(stepUntil([&] { return sdk.fullscreen().finished; }, 10));
    step(100);
    EXPECT_EQ(crowd->object().position(), atOpen);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(log.texts().size(), linesAtOpen);
    ASSERT_TRUE(sdk.close());
    step();

    // One ordinary frame later the crowd has run one frame's length, and it is still on the
    // stretch before the first gate pair, with the crowd it started with.
    EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(testing_support::kFrame));
    EXPECT_NEAR(Time::time(), gameTime + testing_support::kFrame, 1e-9);
    engine::Vec3 after = crowd->object().position();
    EXPECT_NEAR(after.z - atOpen.z, crowd->player_speed_vertical * testing_support::kFrame, 1e-4);
    EXPECT_LT(after.z, -16 * builder->road_scale + builder->sep_by_distance);
    EXPECT_EQ(crowd->num_player_stickman, stickmen);

    // The sequence: the interstitial is asked for before the reload and arrives over the new
    // level; the pause saves the progress twice (pause, focus loss); nothing else happens until
    // the close; what the advert said reaches the game after it.
    const Lines expected = {
        "GamePanelController: Next Level button'a tıklandı!",
        "GamePanelController: Level 2 → 3 olarak kaydedildi!",
        "AdsManager: Level değişti! Yeni Level: 3",
        "AdsManager: Interstitial reklam gösteriliyor! Level: 3",
        "GamePanelController: Scene yükleme başarılı!",
        "ProceduralLevelGenerator: resetGameManager tamamlandı!",
        "AdsManager: Reklam yüklendi! Placement ID: Interstitial_Android",
        "World: application paused (Advert)",
        "Level progress kaydedildi: Level 1",
        "Level progress kaydedildi: Level 1",
        "World: application resumed",
        "AdsManager: Reklam gösterimi başladı! Placement ID: Interstitial_Android",
        "AdsManager: Interstitial reklam tamamlandı!",
    };
    Lines lines = log.texts();
    EXPECT_TRUE(testing_support::inOrder(lines, expected));
    auto paused = std::find(lines.begin(), lines.end(), "World: application paused (Advert)");
    ASSERT_NE(paused, lines.end());
    EXPECT_EQ(Lines(paused, paused + 4), Lines(expected.begin() + 7, expected.begin() + 11));
}

}  // namespace
