// Blood effects, one template of each kind: a splash that plays as soon as the pooled effect
// is shown and ends well within the 1.5 s before it goes back to its pool.
//
//   Blood Red Blue   Blood, ParticleEffect (red and blue)
//   Blood Blue       Blood, ParticleEffect (blue)
#include "content/templates/LevelTemplates.h"
#include "engine/io/Resources.h"
#include "engine/present/ParticleEffect.h"
#include "game/crowd/Blood.h"

namespace content {

namespace {

void addBlood(const char* path, const char* name, engine::Color color) {
    engine::Template& t = engine::Resources::add(path, name);
    t.root().addComponent<game::Blood>();
    auto& splash = t.root().addComponent<engine::ParticleEffect>();
    splash.color = color;
    splash.duration = 0.8f;
    splash.size = 0.45f;
    splash.playOnEnable = true;
}

}  // namespace

void addBloodTemplates() {
    addBlood(kBloodRedBluePath, "Blood Red Blue", engine::Color{0.75f, 0.05f, 0.35f, 1});
    addBlood(kBloodBluePath, "Blood Blue", engine::Color{0.1f, 0.25f, 0.85f, 1});
}

}  // namespace content
