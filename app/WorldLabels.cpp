/*
 * Sizes, measures and paints labels that already have a place on the screen. One text rectangle,
 * centred on the label's point, underlies both the plate and the drawn text, so the two stay
 * aligned.
 */
#include "app/WorldLabels.h"

#include <algorithm>
#include <cmath>

#include "app/TextRenderer.h"
#include "app/UiRenderer.h"
#include "engine/ui/TextLabel.h"

namespace frontend {

namespace {

// Beyond the text on each side, as shares of the text's height.
constexpr float kPlateSide = 0.35f;
constexpr float kPlateTopBottom = 0.08f;

// The width is measured, but the height is the label's pixel size, not the texture's height.
SDL_FRect textBox(const PlacedLabel& l, SDL_Point size) {
    const float h = static_cast<float>(labelPixelSize(l));
    const float w = static_cast<float>(size.x);
    return {l.centre.x - w * 0.5f, l.centre.y - h * 0.5f, w, h};
}

}  // namespace

int labelPixelSize(const PlacedLabel& l) {
    // 31.6 becomes 32; the cap is applied before rounding, so a huge height cannot overflow the
    // integer.
    return static_cast<int>(std::lround(std::min(l.pixelHeight, kMaxLabelPixels)));
}

SDL_FRect labelBox(const PlacedLabel& l, TextRenderer& text) {
    SDL_FRect box = textBox(l, text.measure(l.label->text, labelPixelSize(l)));
    if (l.label->plate.a <= 0) return box;
    // Text 100 high gets a plate reaching 35 beyond each side and 8 above and below.
    const float dx = box.h * kPlateSide, dy = box.h * kPlateTopBottom;
    return {box.x - dx, box.y - dy, box.w + 2 * dx, box.h + 2 * dy};
}

void drawWorldLabels(SDL_Renderer* renderer, TextRenderer& text, const std::vector<PlacedLabel>& labels) {
    for (const PlacedLabel& l : labels) {
        const int px = labelPixelSize(l);
        // The plate goes first, or it would cover the text.
        if (l.label->plate.a > 0) fillRect(renderer, labelBox(l, text), toSdlColor(l.label->plate));
        const SDL_FRect box = textBox(l, text.measure(l.label->text, px));
        // Wide enough for any text: the renderer centres the text in it.
        text.draw(l.label->text, px, toSdlColor(l.label->color),
                  {box.x - box.h, box.y, box.w + 2 * box.h, box.h});
    }
}

}  // namespace frontend
