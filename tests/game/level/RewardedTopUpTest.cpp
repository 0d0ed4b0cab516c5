// The crowd topped up to 50 after a rewarded advert: the level scene from the game's content, a
// road of fixed length and a crowd that stands still, so that only the top-up changes its size.
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/ScriptedAdsProvider.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "game/ads/AdsManager.h"
#include "game/crowd/PlayerManager.h"
#include "game/crowd/StickmanSpawner.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

using engine::Preferences;
using game::PlayerManager;
using game::ProceduralLevelGenerator;
using Lines = std::vector<std::string>;
using testing_support::ScopedEnv;

namespace {

constexpr const char* kPositionLine = "ProceduralLevelGenerator: İlk stickman pozisyonu: ";

class RewardedTopUpTest : public testing_support::WorldFixture {
  protected:
    RewardedTopUpTest() {
        engine::Paths::setPersistentDirectory(saveDir.path());
        engine::Paths::setDataDirectory(dataDir.path());
        Preferences::open(saveDir.path());
        content::registerContent(world);
    }

    // Runs until the level scene being loaded replaces the builder, then fixes the new road's
    // length before its start-up; after its first frame the crowd is made to stand still.
    void startLevel(int maxFrames = 20) {
        engine::Ref<ProceduralLevelGenerator> old = ProceduralLevelGenerator::instance;
        for (int i = 0; i < maxFrames && old; ++i) step();
        ProceduralLevelGenerator* builder = ProceduralLevelGenerator::instance.get();
        ASSERT_NE(builder, nullptr);
        builder->road_scale_draw = [] { return 1.0f; };
        step();
        crowd = PlayerManager::instance.get();
        ASSERT_NE(crowd, nullptr);
        crowd->player_speed_vertical = 0;
    }

    // The level scene loaded as the rewarded reload leaves it: the flag stored, a fresh log.
    void startRewardedLevel() {
        log.clear();
        Preferences::setInt("FromRewardedAd", 1);
        world.loadSceneNow("Level");
        startLevel();
    }

    int count() const { return crowd ? crowd->parent_stickmans->childCount() : -1; }

    // The top-up's own lines and the start-up's announcement of it, the position text cut off.
    Lines topUpLines() const {
        Lines out;
        for (const std::string& t : log.texts()) {
            if (t.rfind("ProceduralLevelGenerator: ", 0) != 0) continue;
            if (t.find("tickman") == std::string::npos || t.find("_stickman_") != std::string::npos) continue;
            out.push_back(t.rfind(kPositionLine, 0) == 0 ? kPositionLine : t);
        }
        return out;
    }

    testing_support::TempDir saveDir, dataDir;
    PlayerManager* crowd = nullptr;
};

TEST_F(RewardedTopUpTest, FillsTheCrowdUpToFiftyOnlyFromBelowFifty) {
    struct Case {
        const char* what;
        int crowdAtHalfASecond;  // 0: left as it starts, with its two stickmen
        int finalCount;
        Lines lines;
    };
    const Case cases[] = {
        {"two stickmen",
         0,
         50,
         {"ProceduralLevelGenerator: Rewarded ad sonrası 50 stickman ekleniyor...",
          "ProceduralLevelGenerator: Level başlangıcında 50 stickman ekleniyor...",
          "ProceduralLevelGenerator: 48 stickman ekleniyor...",
          "ProceduralLevelGenerator: 50 stickman eklendi! Yeni sayı: 50",
          "ProceduralLevelGenerator: Stickman'lar format ediliyor...",
          "ProceduralLevelGenerator: Format sonrası stickman sayısı: 50", kPositionLine,
          "ProceduralLevelGenerator: Add50StickmanAfterRewardedAd tamamlandı!"}},
        {"fifty", 50, 50, {}},
        {"sixty", 60, 60, {}},
    };
    const Lines alreadyFull = {"ProceduralLevelGenerator: Rewarded ad sonrası 50 stickman ekleniyor...",
                               "ProceduralLevelGenerator: Level başlangıcında 50 stickman ekleniyor...",
                               "ProceduralLevelGenerator: Stickman sayısı zaten 50 veya üzerinde!",
                               "ProceduralLevelGenerator: Add50StickmanAfterRewardedAd tamamlandı!"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startRewardedLevel();
        EXPECT_FALSE(Preferences::hasKey("FromRewardedAd"));
        stepSeconds(0.5);
        EXPECT_EQ(count(), 2);
        if (c.crowdAtHalfASecond)
            crowd->startSequence(crowd->updateNumberOfPlayerStickman(c.crowdAtHalfASecond));
        stepSeconds(0.5);
        const int before = count();
        // One stickman at a time, not all at once.
        stepSeconds(0.5);
        if (!c.crowdAtHalfASecond) {
            EXPECT_GT(count(), before);
            EXPECT_LT(count(), 50);
        }
        const int formatsBefore = log.count("=== formatStickman Fonksiyonu Başladı ===");
        stepSeconds(4.0);
        EXPECT_EQ(count(), c.finalCount);
        EXPECT_EQ(topUpLines(), c.lines.empty() ? alreadyFull : c.lines);
        // Re-formed once, after the last one; a full crowd is left as it stands.
        EXPECT_EQ(log.count("=== formatStickman Fonksiyonu Başladı ===") - formatsBefore,
                  c.crowdAtHalfASecond ? 0 : 1);
    }
}

TEST_F(RewardedTopUpTest, WithoutACrowdOrAPoolNothingIsAdded) {
    struct Case {
        const char* what;
        bool removeCrowd;
        Lines lines;
    };
    const Case cases[] = {
        {"no crowd",
         true,
         {"ProceduralLevelGenerator: Rewarded ad sonrası 50 stickman ekleniyor...",
          "ProceduralLevelGenerator: Level başlangıcında 50 stickman ekleniyor...",
          "ProceduralLevelGenerator: PlayerManager veya parent_stickmans bulunamadı!",
          "ProceduralLevelGenerator: Add50StickmanAfterRewardedAd tamamlandı!"}},
        {"no pool",
         false,
         {"ProceduralLevelGenerator: Rewarded ad sonrası 50 stickman ekleniyor...",
          "ProceduralLevelGenerator: Level başlangıcında 50 stickman ekleniyor...",
          "ProceduralLevelGenerator: 48 stickman ekleniyor...",
          "ProceduralLevelGenerator: StickmanSpawner bulunamadı!",
          "ProceduralLevelGenerator: Add50StickmanAfterRewardedAd tamamlandı!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startRewardedLevel();
        stepSeconds(0.3);
        if (c.removeCrowd) {
            world.destroy(crowd->object());
            crowd = nullptr;
        } else {
            world.destroy(
                *ProceduralLevelGenerator::instance->object().getComponent<game::StickmanSpawner>());
        }
        stepSeconds(2.0);
        EXPECT_EQ(topUpLines(), c.lines);
        if (!c.removeCrowd) {
            EXPECT_EQ(count(), 2);
        }
    }
}

// The whole road: start screen, level, a completed rewarded advert, the reload, the top-up.
TEST_F(RewardedTopUpTest, ACompletedRewardedAdvertRestartsTheLevelWithFiftyStickmen) {
    ScopedEnv gameId(engine::ads::gameIdVariable(), "7654321");
    world.service<engine::ads::AdsSdk>().useProvider<engine::ads::ScriptedAdsProvider>();

    world.loadSceneNow(content::firstSceneName());
    world.loadSceneNow("Level");
    startLevel();
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: Normal level başlangıcı, 50 stickman eklenmiyor."));
    // The flag set after the start-up starts nothing.
    ProceduralLevelGenerator::instance->SetRewardedAdFlag(true);
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: Rewarded Ad Flag: True"));
    step(3);
    EXPECT_FALSE(log.contains("ProceduralLevelGenerator: Level başlangıcında 50 stickman ekleniyor..."));
    game::AdsManager* ads = game::AdsManager::Instance.get();
    ASSERT_NE(ads, nullptr);
    ads->ShowRewardedAd();
    // Loaded and shown, on screen over the paused game for a step, then heard as completed.
    step(4);
    ASSERT_TRUE(log.contains("AdsManager: Rewarded reklam tamamlandı! OnRewardedAdCompleted çağrılıyor..."));
    log.clear();

    startLevel();
    EXPECT_TRUE(log.contains("AdsManager: FromRewardedAd flag'i kaydedildi!"));
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: Rewarded ad sonrası level yükleniyor!"));
    // As at the first load: the new builder's own build, then the kept progress keeper's level.
    EXPECT_EQ(log.count("ProceduralLevelGenerator: resetGameManager başladı!"), 2);
    EXPECT_EQ(log.count("Kullanıcı level 1'den devam ediyor"), 1);
    // Read, deleted and saved at the start-up: the next load is a normal one.
    EXPECT_FALSE(Preferences::hasKey("FromRewardedAd"));
    Preferences::open(saveDir.path());
    EXPECT_FALSE(Preferences::hasKey("FromRewardedAd"));
    stepSeconds(5.0);
    EXPECT_EQ(count(), 50);
    EXPECT_TRUE(log.contains("ProceduralLevelGenerator: Add50StickmanAfterRewardedAd tamamlandı!"));
}

}  // namespace
