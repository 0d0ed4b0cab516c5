// A level builder over bare tagged templates (road, player, finish line, gate) with its camera
// and canvas, outside any scene; its start-up runs at the first step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/io/Preferences.h"
#include "engine/present/FollowCamera.h"
#include "engine/ui/Canvas.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace testing_support {

class BuilderFixture : public WorldFixture {
  protected:
    BuilderFixture() {
        engine::Preferences::open(prefsDir.path());
        road = bare("Road", "Road");
        player = bare("Player", "Player");
        finish = bare("Finish Line", "Finish");
        gate = bare("Gate Manager", "gate");
    }

    static std::shared_ptr<engine::Template> bare(const std::string& name, const std::string& tag) {
        auto t = std::make_shared<engine::Template>(name);
        t->root().setTag(tag);
        return t;
    }

    // Creates the builder (its creation step runs here) with `obstacles` as its template list
    // and a road of length `roadScale`.
    game::ProceduralLevelGenerator& makeBuilder(
        const std::vector<std::shared_ptr<engine::Template>>& obstacles, float roadScale = 1.0f) {
        camera = &world.createObject("Main Camera").addComponent<engine::FollowCamera>();
        canvas = &world.createObject("Canvas").addComponent<engine::Canvas>();
        auto& b = world.createObject("GameManager").addComponent<game::ProceduralLevelGenerator>();
        b.player = player->root();
        b.finish_line = finish->root();
        b.road = road->root();
        b.gate = gate->root();
        b.obstacles.emplace();
        for (const auto& t : obstacles) b.obstacles->push_back(t->root());
        b.follow_camera = *camera;
        b.canvas = *canvas;
        b.road_scale_draw = [roadScale] { return roadScale; };
        return b;
    }

    std::vector<engine::SceneObject*> tagged(const char* tag) { return world.findAllWithTag(tag); }

    TempDir prefsDir;
    std::shared_ptr<engine::Template> road, player, finish, gate;
    engine::FollowCamera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace testing_support
