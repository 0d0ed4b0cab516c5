/*
 * Draws the banner and the full-screen advert that the world's AdsSdk service reports, and turns a
 * press and release on the full-screen one into a skip, close or click call on that service.
 * Drawing and hit testing share the same rectangle functions, so a button takes presses exactly
 * where it is seen. The one piece of state kept here is the pressed target: pointerDown sets it,
 * pointerUp consumes it and draw reads it to show a held button.
 */
#include "app/AdsOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/TextRenderer.h"
#include "app/UiRenderer.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/World.h"

namespace frontend {

namespace {

bool inside(const SDL_FRect& r, engine::Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

// Pixels per phone "point" of a 360-wide portrait layout.
float unit(float width, float height) {
    // The smaller ratio wins, so a wide frame does not inflate the overlay: 720 x 1280 gives 2,
    // while 1280 x 720 gives 720 / 640 = 1.125.
    return std::min(width / 360.0f, height / 640.0f);
}

}  // namespace

bool AdsOverlay::active(engine::World& world) {
    auto* sdk = world.findService<engine::ads::AdsSdk>();
    return sdk && sdk->fullscreen().showing;
}

SDL_FRect AdsOverlay::skipButton(float width, float height) {
    float u = unit(width, height);
    // At 360 x 640 (u = 1) this spans x 230 to 340 and y 560 to 604.
    return {width - 130 * u, height - 80 * u, 110 * u, 44 * u};
}

SDL_FRect AdsOverlay::closeButton(float width, float height) {
    float u = unit(width, height);
    return {width - 56 * u, 16 * u, 40 * u, 40 * u};
}

SDL_FRect AdsOverlay::bannerRect(int position, float width, float height) {
    using engine::ads::BannerPosition;
    float u = unit(width, height);
    float w = std::min(width, 320 * u), h = 50 * u;
    auto p = static_cast<BannerPosition>(position);
    bool top =
        p == BannerPosition::TOP_LEFT || p == BannerPosition::TOP_CENTER || p == BannerPosition::TOP_RIGHT;
    bool left = p == BannerPosition::TOP_LEFT || p == BannerPosition::BOTTOM_LEFT;
    bool right = p == BannerPosition::TOP_RIGHT || p == BannerPosition::BOTTOM_RIGHT;
    // A position that is neither left nor right is centred: at 1280 x 720 the strip is 320 * 1.125
    // = 360 wide and starts at (1280 - 360) / 2 = 460.
    float x = left ? 0 : (right ? width - w : (width - w) * 0.5f);
    return {x, top ? 0 : height - h, w, h};
}

AdsOverlay::Target AdsOverlay::targetAt(engine::World& world, engine::Vec2 p, float width,
                                        float height) const {
    // Both callers check active() first, so the service is known to exist here.
    auto view = world.service<engine::ads::AdsSdk>().fullscreen();
    if (view.finished && inside(closeButton(width, height), p)) return Target::Close;
    if (!view.finished && view.skipAllowed && inside(skipButton(width, height), p)) return Target::Skip;
    return Target::Advert;
}

bool AdsOverlay::pointerDown(engine::World& world, engine::Vec2 p, float width, float height) {
    if (!active(world)) {
        // Forgets any earlier press, so a later release is not taken for the advert's.
        pressed_ = Target::None;
        return false;
    }
    pressed_ = targetAt(world, p, width, height);
    return true;
}

bool AdsOverlay::pointerUp(engine::World& world, engine::Vec2 p, float width, float height) {
    Target pressed = pressed_;
    // Cleared before any return, so one press acts at most once.
    pressed_ = Target::None;
    if (!active(world)) return pressed != Target::None;
    // The target is worked out again from the advert's current state: if it finishes while Skip is
    // held, the same point no longer counts as Skip and the release does nothing.
    if (pressed == Target::None || targetAt(world, p, width, height) != pressed) return true;
    auto& sdk = world.service<engine::ads::AdsSdk>();
    switch (pressed) {
        case Target::Skip:
            sdk.skip();
            break;
        case Target::Close:
            sdk.close();
            break;
        case Target::Advert:
            sdk.click();
            break;
        case Target::None:
            break;
    }
    return true;
}

void AdsOverlay::draw(SDL_Renderer* renderer, TextRenderer& text, engine::World& world, float width,
                      float height) {
    auto* sdk = world.findService<engine::ads::AdsSdk>();
    if (!sdk) return;
    float u = unit(width, height);
    auto banner = sdk->banner().view();
    if (banner.visible) {
        SDL_FRect r = bannerRect(static_cast<int>(banner.position), width, height);
        fillRect(renderer, r, SDL_Color{250, 250, 250, 255});
        outlineRect(renderer, r, SDL_Color{120, 120, 120, 255});
        text.draw(sdk->testMode() ? "Test Ad · Banner" : "Advertisement", static_cast<int>(16 * u),
                  SDL_Color{60, 60, 60, 255}, r);
    }
    auto ad = sdk->fullscreen();
    if (!ad.showing) return;
    fillRect(renderer, {0, 0, width, height}, SDL_Color{24, 24, 32, 255});
    SDL_FRect middle{0, height * 0.35f, width, height * 0.2f};
    text.draw(ad.testMode ? "Test Ad" : "Advertisement", static_cast<int>(36 * u),
              SDL_Color{255, 255, 255, 255}, middle);
    SDL_FRect under{0, middle.y + middle.h, width, 40 * u};
    if (!ad.finished) {
        // Rounded up, so 4.2 seconds left reads 5, and 0 shows only when no time remains.
        int seconds = static_cast<int>(std::ceil(std::max(0.0, ad.remainingSeconds)));
        text.draw("Ends in " + std::to_string(seconds) + " s", static_cast<int>(18 * u),
                  SDL_Color{200, 200, 210, 255}, under);
        if (ad.skipAllowed) {
            SDL_FRect b = skipButton(width, height);
            fillRect(renderer, b,
                     SDL_Color{235, 235, 235, pressed_ == Target::Skip ? Uint8(160) : Uint8(230)});
            text.draw("Skip ›", static_cast<int>(18 * u), SDL_Color{20, 20, 20, 255}, b);
        }
    } else {
        SDL_FRect b = closeButton(width, height);
        fillRect(renderer, b, SDL_Color{235, 235, 235, pressed_ == Target::Close ? Uint8(160) : Uint8(230)});
        text.draw("×", static_cast<int>(28 * u), SDL_Color{20, 20, 20, 255}, b);
    }
}

}  // namespace frontend
