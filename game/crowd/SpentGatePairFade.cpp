/*
 * Waits until the gate pair is spent, then scales the alpha of its shapes and labels down to zero
 * over fadeSeconds and switches them off.
 */
#include "game/crowd/SpentGatePairFade.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Shape.h"
#include "engine/ui/TextLabel.h"

namespace game {

bool SpentGatePairFade::spent() const {
    // Child 0 stands for the whole pair. With no such child or no box collider the pair never
    // counts as spent and stays visible.
    engine::SceneObject* gate = object().child(0);
    auto* box = gate ? gate->getComponent<engine::BoxCollider>() : nullptr;
    return box && !box->enabled();
}

// Keeps each part's starting alpha, because the fade multiplies that and not the current value:
// 0.8 at half visibility gives 0.4, however many frames have passed.
void SpentGatePairFade::onStart() {
    for (engine::Shape* s : object().getComponentsInChildren<engine::Shape>(true))
        parts_.push_back({engine::Ref<engine::Shape>(*s), {}, s->color.a});
    for (engine::TextLabel* l : object().getComponentsInChildren<engine::TextLabel>(true))
        parts_.push_back({{}, engine::Ref<engine::TextLabel>(*l), l->color.a});
}

void SpentGatePairFade::setFraction(float visible) {
    for (Faded& p : parts_) {
        if (engine::Shape* s = p.shape.get()) {
            s->color.a = p.alpha * visible;
            if (visible <= 0) s->setEnabled(false);
        }
        if (engine::TextLabel* l = p.label.get()) {
            l->color.a = p.alpha * visible;
            if (visible <= 0) l->setEnabled(false);
        }
    }
}

void SpentGatePairFade::onFrame() {
    if (done_ || !spent()) return;
    elapsed_ += engine::Time::deltaTime();
    // With 0.2 s, 0.05 s elapsed gives 0.75. A fadeSeconds of 0 or less hides the pair in the
    // first spent frame.
    float visible = fadeSeconds > 0 ? std::max(0.0f, 1.0f - elapsed_ / fadeSeconds) : 0.0f;
    setFraction(visible);
    done_ = visible <= 0;
}

}  // namespace game
