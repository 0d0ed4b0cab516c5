/*
 * Draws the screen interface in two passes. Planning takes the widgets in draw order and looks for
 * the topmost opaque panel that hides everything below it; drawing then starts at that panel and
 * paints each object's parts. Both passes place objects through the same helper, so they agree on
 * rectangles and on which objects are skipped. The plan holds raw object pointers and must be
 * drawn while those objects still exist.
 */
#include "app/UiRenderer.h"

#include <cmath>
#include <string>

#include "app/DirectFill.h"
#include "app/SceneRenderer.h"
#include "app/TextRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace frontend {

namespace {

frontend::TextAlign toAlign(engine::TextAlign a) {
    switch (a) {
        case engine::TextAlign::Left:
            return frontend::TextAlign::Left;
        case engine::TextAlign::Right:
            return frontend::TextAlign::Right;
        case engine::TextAlign::Center:
            break;
    }
    return frontend::TextAlign::Centre;
}

void drawField(SDL_Renderer* renderer, TextRenderer& text, const engine::TextInputField& field,
               const SDL_FRect& box, float scale) {
    // A disabled field borrows the look of a disabled button; the hover and press flags do not
    // matter there.
    engine::Color look = field.interactable ? field.color : buttonLook(field.color, false, false, false);
    fillRect(renderer, box, toSdlColor(look));
    outlineRect(renderer, box, SDL_Color{60, 60, 60, 255});
    int size = uiPixelSize(field.textSize, scale);
    // The padding is 6 for a box 40 high, and stays at 4 for one 20 high, where 15% would give
    // only 3.
    float pad = std::max(4.0f, box.h * 0.15f);
    SDL_FRect inner{box.x + pad, box.y, box.w - 2 * pad, box.h};
    bool empty = field.text().empty();
    engine::Color colour = field.textColor;
    if (empty) colour.a *= 0.45f;
    text.draw(empty ? field.placeholder : field.text(), size, toSdlColor(colour), inner, TextAlign::Left);
    // On for the first half of each second of real time: shown at 12.3, hidden at 12.7.
    bool caretOn = std::fmod(engine::Time::realTime(), 1.0) < 0.5;
    if (field.focused() && caretOn) {
        // The caret counts bytes of the text. Without the clamp, a negative value would become a
        // huge length in substr and put the bar after the whole text.
        int caret = std::clamp(field.caret(), 0, static_cast<int>(field.text().size()));
        // The width of the text before the caret, measured at the drawn size, gives the offset;
        // this fits because the text is left-aligned at inner.x. At position 0 the empty prefix
        // measures 0.
        float x = inner.x + static_cast<float>(text.measure(field.text().substr(0, caret), size).x);
        float h = static_cast<float>(size);
        // The bar is 8% of the text size wide but at least one pixel: 1.92 at size 24, 1 at size
        // 10.
        SDL_FRect bar{x, box.y + (box.h - h) * 0.5f, std::max(1.0f, h * 0.08f), h};
        fillRect(renderer, bar, toSdlColor(field.textColor));
    }
}

}  // namespace

// 14 layout units at scale 1.5 give 21 pixels. Clamping comes before rounding so that a huge
// product cannot overflow the integer, and NaN or infinity gives 1.
int uiPixelSize(float layoutSize, float scale) {
    float px = layoutSize * scale;
    return std::isfinite(px) ? static_cast<int>(std::lround(engine::clampf(px, 1.0f, 1000.0f))) : 1;
}

SDL_FRect toSdlRect(const engine::ScreenRect& r, float frameHeight) {
    // The top edge is max.y measured from the bottom: in a frame 600 high, a max.y of 580 becomes
    // y 20.
    return {r.min.x, frameHeight - r.max.y, r.width(), r.height()};
}

void fillRect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color c) {
    if (c.a == 0) return;
    // An opaque colour blends to itself: drawn without blending, which the software renderer
    // does as a plain fill, several times faster.
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &rect);
}

void outlineRect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color c) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderDrawRectF(renderer, &rect);
}

// The first state that applies wins: disabled, then pressed, then hovered. Opaque red when
// disabled is averaged to a grey of 0.33, moved halfway to 0.6 (about 0.47) and drawn at alpha
// 0.5.
engine::Color buttonLook(const engine::Color& c, bool interactable, bool hovered, bool pressed) {
    if (!interactable) {
        float grey = (c.r + c.g + c.b) / 3.0f;
        return engine::Color::lerp({grey, grey, grey, c.a * 0.5f}, {0.6f, 0.6f, 0.6f, c.a * 0.5f}, 0.5f);
    }
    if (pressed) return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
    if (hovered) return engine::Color::lerp(c, {1, 1, 1, c.a}, 0.25f);
    return c;
}

namespace {

// The object's screen rectangle as SDL draws it, and its canvas's scale; false when it has no
// place on a canvas or its rectangle comes from bad layout numbers (NaN, huge), which SDL
// would take to integers.
bool placeOf(const engine::SceneObject& o, float frameHeight, SDL_FRect& box, float& scale) {
    auto rect = engine::screenRectOf(o);
    const engine::Canvas* canvas = engine::canvasOf(o);
    if (!rect || !canvas) return false;
    scale = canvas->scale();
    box = toSdlRect(*rect, frameHeight);
    constexpr float kMax = 1e6f;
    // Comparisons with NaN are false, so a NaN in any of the four numbers fails this test as a
    // huge one does. The outputs may already be written when the result is false, so callers must
    // not use them then.
    return std::fabs(box.x) < kMax && std::fabs(box.y) < kMax && std::fabs(box.w) < kMax &&
           std::fabs(box.h) < kMax;
}

// Every pixel of the frame, as the rectangle is given and as the software renderer takes it
// to integers (by truncation).
bool coversFrame(const SDL_FRect& box, float width, float height) {
    // These casts rely on placeOf having bounded the box first. Both forms are tested because a
    // left edge at 0.5 truncates to 0: the integer test alone would accept it, although the box as
    // given starts inside the frame.
    auto x = static_cast<int>(box.x), y = static_cast<int>(box.y);
    auto w = static_cast<int>(box.w), h = static_cast<int>(box.h);
    return box.x <= 0 && box.y <= 0 && box.x + box.w >= width && box.y + box.h >= height && x <= 0 &&
           y <= 0 && static_cast<float>(x + w) >= width && static_cast<float>(y + h) >= height;
}

}  // namespace

UiPlan planUi(engine::World& world, float frameWidth, float frameHeight) {
    UiPlan plan;
    plan.order = world.service<engine::UiSystem>().drawOrder();
    // Walks from the topmost object down, so the first match hides the most. The decrement inside
    // the condition lets the unsigned index stop after 0 and handles an empty order.
    for (std::size_t i = plan.order.size(); i-- > 0;) {
        const engine::SceneObject& o = *plan.order[i];
        auto* p = o.getComponent<engine::Panel>();
        SDL_FRect box;
        float scale = 1;
        // Opacity is judged on the converted 8-bit colour, the one drawUi paints with. The order
        // matters: placeOf fills box before coversFrame reads it.
        if (!p || !p->enabled() || toSdlColor(p->color).a != 255 || !placeOf(o, frameHeight, box, scale) ||
            !coversFrame(box, frameWidth, frameHeight))
            continue;
        // The covering panel itself is still drawn, as is everything after it. Without a match,
        // first stays 0 and the whole order is drawn.
        plan.first = i;
        plan.coversFrame = true;
        break;
    }
    return plan;
}

void drawUi(SDL_Renderer* renderer, TextRenderer& text, const UiPlan& plan, float frameHeight,
            SDL_Surface* target) {
    // Decided once for the whole pass, so the renderer's scale, viewport and clip rectangle must
    // not change while the loop runs.
    const bool direct = target && canFillDirectly(renderer, target);
    auto fill = [&](const SDL_FRect& box, SDL_Color c) {
        if (direct && c.a == 255)
            opaqueFillRect(renderer, target, &box, c);
        else
            fillRect(renderer, box, c);
    };
    for (std::size_t i = plan.first; i < plan.order.size(); ++i) {
        engine::SceneObject* o = plan.order[i];
        SDL_FRect box;
        float scale = 1;
        if (!placeOf(*o, frameHeight, box, scale)) continue;
        // These are separate tests, not alternatives: one object may carry several widgets. They
        // paint over each other in this order, so a label lies on top of its own object's panel or
        // button.
        if (auto* p = o->getComponent<engine::Panel>(); p && p->enabled()) {
            const SDL_Color c = toSdlColor(p->color);
            // A panel over the plain backdrop: one blend for all its pixels.
            if (direct && c.a > 0 && c.a < 255)
                blendFillRect(renderer, target, box, c);
            else
                fill(box, c);
        }
        if (auto* b = o->getComponent<engine::Button>(); b && b->enabled()) {
            engine::Color look = buttonLook(b->color, b->interactable, b->hovered(), b->pressed());
            fill(box, toSdlColor(look));
            // The border fades with the face: look.a of 1 gives alpha 200, and a disabled button
            // at 0.5 gives 100.
            outlineRect(renderer, box, SDL_Color{40, 40, 40, static_cast<Uint8>(look.a * 200)});
        }
        if (auto* f = o->getComponent<engine::TextInputField>(); f && f->enabled())
            drawField(renderer, text, *f, box, scale);
        if (auto* l = o->getComponent<engine::ScreenTextLabel>(); l && l->enabled())
            text.draw(l->text, uiPixelSize(l->size, scale), toSdlColor(l->color), box, toAlign(l->align));
    }
}

}  // namespace frontend
