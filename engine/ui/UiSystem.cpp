/*
 * Finds the control under a point by walking the draw list backwards, and keeps references to the
 * pressed control, the hovered control and the edited field between pointer events. Typing passes
 * through focusedField, which yields nothing once the field has lost its focus. captured_ is kept
 * apart from pressed_, so a release is still claimed when the pressed control can no longer be
 * reached.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    // An inactive object cuts off its whole subtree, whatever the children's own flags say.
    if (!o.activeSelf()) return;
    out.push_back(&o);
    for (SceneObject* c : o.children()) collect(*c, out);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}

std::vector<Canvas*> UiSystem::activeCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : world_.findComponents<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        // The search starts at the parent because it also looks at the object it starts from,
        // where it would find this very canvas. Nested canvases are left out since collect reaches
        // their objects through the outer one; listing them would draw them twice.
        SceneObject* p = c->object().parent();
        if (p && p->getComponentInParent<Canvas>()) continue;
        roots.push_back(c);
    }
    // The sort must be stable: canvases with equal drawOrder keep the order in which
    // findComponents gave them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->drawOrder < b->drawOrder; });
    return roots;
}

std::vector<SceneObject*> UiSystem::drawOrder() const {
    std::vector<SceneObject*> out;
    for (Canvas* c : activeCanvases()) collect(c->object(), out);
    return out;
}

UiControl* UiSystem::hitTest(Vec2 p) const {
    std::vector<SceneObject*> order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (UiControl* c : (*it)->getComponents<UiControl>()) {
            // A switched-off control lets the point through to what lies below, while one that is
            // merely not interactable still blocks it.
            if (!c->enabled()) continue;
            std::optional<ScreenRect> r = screenRectOf(**it);
            if (r && r->contains(p)) return c;
        }
    }
    return nullptr;
}

Button* UiSystem::buttonAt(Vec2 p) const {
    auto* b = dynamic_cast<Button*>(hitTest(p));
    return b && b->interactable ? b : nullptr;
}

bool UiSystem::pointerDown(Vec2 p) {
    Input::setMousePosition(p);
    UiControl* hit = hitTest(p);
    TextInputField* field = focused_.get();
    if (field && field != hit) {
        // Cleared before endEdit, so focusedField no longer returns this field while the edit is
        // ending. This also happens for a press on empty space, before the return below.
        focused_.reset();
        field->endEdit();
    }
    if (!hit) return false;
    captured_ = true;
    Input::setPointerCaptured(true);
    // A second press can arrive without a release between; the earlier control must not stay
    // marked as pressed.
    if (UiControl* old = pressed_.get()) old->pressed_ = false;
    pressed_ = Ref<UiControl>(*hit);
    if (hit->interactable) hit->pressed_ = true;
    if (auto* f = dynamic_cast<TextInputField*>(hit); f && f != focused_.get()) {
        f->focus();
        // The field is asked again after focus(), and is remembered only if it really took the
        // focus.
        if (f->focused()) focused_ = Ref<TextInputField>(*f);
    }
    return true;
}

bool UiSystem::pointerUp(Vec2 p) {
    Input::setMousePosition(p);
    if (!captured_) return false;
    captured_ = false;
    Input::setPointerCaptured(false);
    UiControl* pressed = pressed_.get();
    // The press state is cleared before click(), because listeners run inside that call and may
    // come back into this system.
    pressed_.reset();
    if (!pressed) return true;
    pressed->pressed_ = false;
    if (auto* b = dynamic_cast<Button*>(pressed); b && hitTest(p) == b) b->click();
    return true;
}

void UiSystem::onApplicationPause(bool paused) {
    if (!paused) return;
    if (UiControl* pressed = pressed_.get()) pressed->pressed_ = false;
    pressed_.reset();
    captured_ = false;
}

void UiSystem::pointerMove(Vec2 p) {
    Input::setMousePosition(p);
    UiControl* hit = hitTest(p);
    UiControl* old = hovered_.get();
    if (old == hit) return;
    if (old) old->hovered_ = false;
    hovered_.reset();
    if (hit) {
        hit->hovered_ = true;
        hovered_ = Ref<UiControl>(*hit);
    }
}

TextInputField* UiSystem::focusedField() const {
    TextInputField* f = focused_.get();
    return f && f->focused() ? f : nullptr;
}

void UiSystem::typeText(std::string_view utf8) {
    if (TextInputField* f = focusedField()) f->insertText(utf8);
}

void UiSystem::backspace() {
    if (TextInputField* f = focusedField()) f->backspace();
}

void UiSystem::moveCaret(int characters) {
    if (TextInputField* f = focusedField()) f->moveCaret(characters);
}

void UiSystem::submit() {
    // Fetched before the reset, after which focusedField would return nullptr and the edit would
    // never be ended.
    TextInputField* f = focusedField();
    focused_.reset();
    if (f) f->endEdit();
}

}  // namespace engine
