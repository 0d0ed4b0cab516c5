// WorldLabels: draws the world-space labels that the scene renderer placed, each over its
// plate when it has one, in the renderer's order (by layer, far to near).
//
// A label's text is as high as its placed pixel height (capped at kMaxLabelPixels) and centred
// on its placed point; its plate reaches a fixed share of that height beyond the text on every
// side. labelBox gives the rectangle a label covers on the screen, plate included, for layout
// checks.
#pragma once

#include <SDL.h>

#include <vector>

#include "app/SceneRenderer.h"

namespace frontend {

class TextRenderer;

inline constexpr float kMaxLabelPixels = 400.0f;

// Pixel size the label's text is drawn at.
int labelPixelSize(const PlacedLabel& label);
// The screen rectangle (SDL pixels) that the label covers, its plate included.
SDL_FRect labelBox(const PlacedLabel& label, TextRenderer& text);
void drawWorldLabels(SDL_Renderer* renderer, TextRenderer& text, const std::vector<PlacedLabel>& labels);

}  // namespace frontend
