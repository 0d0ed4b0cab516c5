// The level's screens as the window draws them: the crowd's count label keeps clear of the
// gate values and the enemy counts through whole levels, and the win shows its panel over a
// steady, opaque backdrop while the level behind it is cleared and the next road built, with
// its texts made ahead of it.
#include <gtest/gtest.h>

#include <cstring>

#include "app/Frontend.h"
#include "app/SceneRenderer.h"
#include "app/View.h"
#include "app/WorldLabels.h"
#include "content/scenes/EndOfLevelPanels.h"
#include "engine/present/Viewport.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/PlayerManager.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/LevelSceneFixture.h"
#include "support/Pixels.h"
#include "tools/LevelBot.h"

namespace {

constexpr int kW = 450, kH = 800;

bool overlap(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(LevelScreens, CrowdCountNeverOverlapsAGateValueOrAnEnemyCount) {
    frontend::Frontend fe(frontend::FrontendSettings{.headless = true, .width = kW, .height = kH});
    ASSERT_TRUE(fe.ok()) << fe.error();
    ASSERT_TRUE(fe.text()->ok());
    // Levels with gate pairs, hazards and enemy areas, played to the end as a good player would.
    for (unsigned seed : {12u, 19u, 35u}) {
        SCOPED_TRACE(seed);
        int frame = 0, checked = 0;
        tools::PlayOptions options;
        options.afterStep = [&](engine::World& world) {
            if (++frame % 3) return;
            auto* crowd = game::PlayerManager::instance.get();
            if (!crowd || !crowd->gamestate) return;
            frontend::SceneRenderer scene;
            scene.build(world, frontend::View::ofMainCamera(kW, kH));
            const frontend::PlacedLabel* own = nullptr;
            for (const auto& l : scene.labels())
                if (l.label == crowd->player_stickman_counter.get()) own = &l;
            if (!own) return;
            const SDL_FRect mine = frontend::labelBox(*own, *fe.text());
            for (const auto& l : scene.labels()) {
                if (&l == own || l.label->text.empty()) continue;
                const SDL_FRect other = frontend::labelBox(l, *fe.text());
                ++checked;
                EXPECT_FALSE(overlap(mine, other)) << "frame " << frame << ": \"" << own->label->text
                                                   << "\" over \"" << l.label->text << "\"";
            }
        };
        tools::LevelPlay play = tools::playLevel(seed, tools::BotKind::Perfect, options);
        EXPECT_TRUE(play.won) << play.end;
        EXPECT_FALSE(play.fights.empty());
        EXPECT_GT(checked, 100);
    }
}

class WinScreen : public testing_support::LevelSceneFixture {
  protected:
    WinScreen() : fe(frontend::FrontendSettings{.headless = true, .width = kW, .height = kH}) {
        engine::Viewport::setSize(kW, kH);
    }
    std::vector<unsigned char> frame() {
        fe.render(world);
        SDL_Surface* s = fe.frameSurface();
        const auto* p = static_cast<const unsigned char*>(s->pixels);
        return {p, p + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h)};
    }
    frontend::Frontend fe;
};

TEST_F(WinScreen, PanelShowsOverASteadyBackdropWhileTheNextRoadIsBuilt) {
    ASSERT_TRUE(fe.ok()) << fe.error();
    loadLevelScene();
    step(30);
    auto* crowd = game::PlayerManager::instance.get();
    ASSERT_NE(crowd, nullptr);
    engine::SceneObject* finish = world.findWithTag("finish");
    ASSERT_NE(finish, nullptr);
    crowd->object().setPosition({0, 0, finish->position().z});
    step();
    ASSERT_TRUE(log.contains("Won"));
    // Within the clear-all's 0.3 s the level is destroyed and, with the next level loaded at
    // the win, a new road is placed: none of it shows.
    const std::vector<unsigned char> first = frame();
    for (int i = 0; i < 25; ++i) {
        step();
        EXPECT_TRUE(frame() == first) << "frame " << i << " after the win differs";
    }
    // What shows is the backdrop's colour round the panel, and the panel.
    SDL_Surface* s = fe.frameSurface();
    const testing_support::Rgb corner = testing_support::pixelAt(s, 5, 5);
    EXPECT_LT(corner.r, 40);
    EXPECT_LT(corner.b, 60);
    const testing_support::Rgb middle = testing_support::pixelAt(s, kW / 2, kH / 2);
    EXPECT_FALSE(middle.r == corner.r && middle.g == corner.g && middle.b == corner.b);
}

// The panel's texts are made while it is hidden (its title too, written when the scene was
// built), so the frames of the win rasterise none, and draw what a front end that made none
// ahead draws.
TEST_F(WinScreen, TheWinPanelsTextsAreMadeBeforeItShows) {
    ASSERT_TRUE(fe.ok()) << fe.error();
    ASSERT_TRUE(fe.text()->ok());
    loadLevelScene();
    step(30);
    frame();
    const long before = fe.text()->drawnUnprepared();
    auto* crowd = game::PlayerManager::instance.get();
    engine::SceneObject* finish = world.findWithTag("finish");
    ASSERT_TRUE(crowd && finish);
    crowd->object().setPosition({0, 0, finish->position().z});
    for (int i = 0; i < 200 && !log.contains("Won"); ++i) {
        step();
        frame();
    }
    ASSERT_TRUE(log.contains("Won"));
    step();
    const std::vector<unsigned char> shown = frame();
    EXPECT_EQ(fe.text()->drawnUnprepared(), before);

    frontend::Frontend fresh(frontend::FrontendSettings{.headless = true, .width = kW, .height = kH});
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    fresh.render(world);
    SDL_Surface* s = fresh.frameSurface();
    const auto* p = static_cast<const unsigned char*>(s->pixels);
    EXPECT_TRUE(shown ==
                std::vector<unsigned char>(p, p + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h)));
}

}  // namespace
