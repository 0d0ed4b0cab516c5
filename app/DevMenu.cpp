/*
 * Turns the world's developer commands into a scrolled list of rows, draws it and runs the command
 * a click lands on. draw calls layout first and click searches the rows layout left behind, so
 * hits match the list as last laid out. The scroll offset counts rows, not pixels, and layout
 * works out its upper limit from the list's length.
 */
#include "app/DevMenu.h"

#include <algorithm>
#include <cmath>

#include "app/TextRenderer.h"
#include "app/UiRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace frontend {

float DevMenu::rowHeightFor(float height) {
    // Heights of 616 and less get the 22 pixel minimum; a height of 1120 gives 40.
    return std::max(22.0f, height / 28.0f);
}

void DevMenu::layout(engine::World& world, float width, float height) {
    rows_.clear();
    if (!open_) return;
    const float rowHeight = rowHeightFor(height);
    // The list's space: from a fifth of a row under the title to the bottom of the frame.
    const float top = rowHeight * 1.2f;
    const float space = std::max(0.0f, height - top);

    std::vector<Row> all;
    std::vector<engine::DevCommandGroup> groups = world.devCommandMenu();
    float y = 0;
    for (const engine::DevCommandGroup& g : groups) {
        all.push_back({{12, y, width - 24, rowHeight}, g.component, true, {}});
        y += rowHeight;
        for (const std::string& label : g.labels) {
            // The row is inset by 2 pixels above and below, while y still advances by a whole row,
            // which the length and scroll sums rely on.
            all.push_back({{32, y + 2, width - 52, rowHeight - 4}, label, false, g.component + "/" + label});
            y += rowHeight;
        }
    }
    if (groups.empty())
        all.push_back(
            {{12, y, width - 24, rowHeight}, "No component in this scene has developer commands", true, {}});
    const float length = static_cast<float>(all.size()) * rowHeight;

    // Rounded up so the last row can come wholly into view: with 30 rows of 40 in a space of 1072,
    // (1200 - 1072) / 40 = 3.2 becomes 4.
    maxScroll_ = std::max(0.0f, std::ceil((length - space) / rowHeight));
    scroll_ = std::clamp(scroll_, 0.0f, maxScroll_);
    const float shift = top - scroll_ * rowHeight;
    for (Row& r : all) {
        // Rows keep their full height: a row cut by the title or the frame's edge is left out.
        float rowTop = r.rect.y + shift - (r.header ? 0 : 2);
        // The half pixel of slack keeps float rounding from dropping a row that just fits.
        if (rowTop < top - 0.5f || rowTop + rowHeight > height + 0.5f) continue;
        r.rect.y += shift;
        rows_.push_back(std::move(r));
    }
}

void DevMenu::draw(SDL_Renderer* renderer, TextRenderer& text, engine::World& world, float width,
                   float height) {
    layout(world, width, height);
    if (!open_) return;
    const float rowHeight = rowHeightFor(height);
    int size = static_cast<int>(rowHeight * 0.55f);
    fillRect(renderer, {0, 0, width, height}, SDL_Color{10, 12, 20, 215});
    text.draw("Developer commands (F1 closes)", size, SDL_Color{255, 220, 120, 255},
              {12, 0, width - 24, rowHeight}, TextAlign::Left);
    for (const Row& r : rows_) {
        if (!r.header) fillRect(renderer, r.rect, SDL_Color{60, 70, 100, 255});
        text.draw(r.text, size, r.header ? SDL_Color{170, 200, 255, 255} : SDL_Color{255, 255, 255, 255},
                  {r.rect.x + 8, r.rect.y, r.rect.w - 16, r.rect.h}, TextAlign::Left);
    }
}

bool DevMenu::click(engine::World& world, engine::Vec2 p) {
    for (const Row& r : rows_)
        if (!r.header && p.x >= r.rect.x && p.x <= r.rect.x + r.rect.w && p.y >= r.rect.y &&
            p.y <= r.rect.y + r.rect.h)
            return world.runDevCommand(r.path);
    return false;
}

}  // namespace frontend
