// UiRenderer: draws the screen interface (canvases, panels, buttons, labels, input fields).
//
// Widgets are drawn in the UiSystem's draw order, each from its object's screen rectangle, so
// the layout scales with the window exactly as the hit test does. Buttons show their state:
// lighter while hovered, darker while pressed, faded and grey when not interactable. A focused
// input field shows a caret that blinks on real time (it does not stop when the game pauses).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
class World;
struct ScreenRect;
}  // namespace engine

namespace frontend {

class TextRenderer;

// Pixel size of a text of `layoutSize` layout units on a canvas of `scale`.
int uiPixelSize(float layoutSize, float scale);
// Screen rectangle (origin bottom left) to an SDL rectangle (origin top left).
SDL_FRect toSdlRect(const engine::ScreenRect& r, float frameHeight);
// Fills with a colour, alpha blended.
void fillRect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color color);
void outlineRect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color color);

// How a button of `color` looks in a state.
engine::Color buttonLook(const engine::Color& color, bool interactable, bool hovered, bool pressed);

// What a frame's screen interface draws: its objects in draw order, from `first` on. Nothing
// drawn before an enabled opaque panel that covers the whole frame shows, the world under the
// interface included, so `first` is the last such panel and `coversFrame` says there is one.
struct UiPlan {
    std::vector<engine::SceneObject*> order;
    std::size_t first = 0;
    bool coversFrame = false;
};
UiPlan planUi(engine::World& world, float frameWidth, float frameHeight);

// With `target`, the surface a software renderer draws into, translucent panels are blended
// into it directly (DirectFill), with the pixels SDL would give them.
void drawUi(SDL_Renderer* renderer, TextRenderer& text, const UiPlan& plan, float frameHeight,
            SDL_Surface* target = nullptr);

}  // namespace frontend
