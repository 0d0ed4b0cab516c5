// AdsOverlay: the simulated adverts of the ads SDK stand-in, on screen.
//
// The banner is a strip at its position. A full-screen advert covers the frame with a
// countdown, a skip button once skipping is allowed and a close button once it has played;
// while it shows it takes every press (the game and its interface see none), and a release
// over the button that was pressed skips or closes it; a release elsewhere on the advert is a
// click on it. Nothing is drawn or taken when the world has no ads SDK.
#pragma once

#include <SDL.h>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace frontend {

class TextRenderer;

class AdsOverlay {
  public:
    // A full-screen advert is on screen and owns the pointer.
    static bool active(engine::World& world);

    // Pointer in SDL pixels (origin top left). Both return whether the overlay took it.
    bool pointerDown(engine::World& world, engine::Vec2 point, float width, float height);
    bool pointerUp(engine::World& world, engine::Vec2 point, float width, float height);

    void draw(SDL_Renderer* renderer, TextRenderer& text, engine::World& world, float width, float height);

    static SDL_FRect skipButton(float width, float height);
    static SDL_FRect closeButton(float width, float height);
    static SDL_FRect bannerRect(int position, float width, float height);

  private:
    enum class Target { None, Skip, Close, Advert };
    Target targetAt(engine::World& world, engine::Vec2 point, float width, float height) const;
    Target pressed_ = Target::None;
};

}  // namespace frontend
