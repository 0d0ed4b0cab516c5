/*
 * Walks the scene's canvases and hands the text of labels that are currently hidden to the text
 * renderer at the pixel size they would be drawn with. The canvas list is kept between calls and
 * rebuilt now and then, while the labels below it are visited on each call.
 */
#include "app/HiddenTexts.h"

#include <algorithm>

#include "app/TextRenderer.h"
#include "app/UiRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace frontend {

namespace {

constexpr long kFindEvery = 60;

// activeSelf covers one object only, so the hidden state is passed down to the children. A label
// that is itself disabled is skipped, as showing its panel would not draw it.
void prepareUnder(const engine::SceneObject& o, bool hidden, bool atOnce, TextRenderer& text) {
    hidden = hidden || !o.activeSelf();
    if (hidden)
        if (auto* l = o.getComponent<engine::ScreenTextLabel>(); l && l->enabled())
            if (const engine::Canvas* canvas = engine::canvasOf(o))
                text.prepare(l->text, uiPixelSize(l->size, canvas->scale()), atOnce);
    for (const engine::SceneObject* c : o.children()) prepareUnder(*c, hidden, atOnce, text);
}

}  // namespace

void HiddenTexts::findCanvases(engine::World& world) {
    canvases_.clear();
    for (const auto& o : world.objects()) {
        auto* canvas = o->getComponent<engine::Canvas>();
        if (!canvas) continue;
        const engine::SceneObject* p = o->parent();
        // A canvas nested in another is reached by the walk from the outer one; listing it too
        // would visit its labels twice.
        if (p && p->getComponentInParent<engine::Canvas>()) continue;
        canvases_.emplace_back(*canvas);
    }
}

void HiddenTexts::prepare(engine::World& world, TextRenderer& text) {
    // A new scene (the first, another, or the same one loaded again, whose canvases are new
    // objects): its texts are prepared at once, in a frame that is long anyway.
    const bool newScene =
        frame_ == 0 || world.activeSceneName() != scene_ ||
        std::any_of(canvases_.begin(), canvases_.end(), [](const auto& c) { return c.get() == nullptr; });
    if (newScene || frame_ % kFindEvery == 0) findCanvases(world);
    scene_ = world.activeSceneName();
    ++frame_;
    for (const engine::Ref<engine::Canvas>& ref : canvases_)
        if (const engine::Canvas* canvas = ref.get())
            prepareUnder(canvas->object(), !canvas->isActiveAndEnabled(), newScene, text);
}

}  // namespace frontend
