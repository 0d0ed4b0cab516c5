#include "app/DevMenu.h"

#include <algorithm>

#include "app/TextRenderer.h"
#include "app/UiRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace frontend {

void DevMenu::draw(SDL_Renderer* renderer, TextRenderer& text, engine::World& world, float width,
                   float height) {
    rows_.clear();
    if (!open_) return;
    float rowHeight = std::max(22.0f, height / 28.0f);
    int size = static_cast<int>(rowHeight * 0.55f);
    fillRect(renderer, {0, 0, width, height}, SDL_Color{10, 12, 20, 215});
    text.draw("Developer commands (F1 closes)", size, SDL_Color{255, 220, 120, 255},
              {12, 0, width - 24, rowHeight}, TextAlign::Left);

    std::vector<engine::DevCommandGroup> groups = world.devCommandMenu();
    float y = rowHeight * (1.2f - scroll_);
    for (const engine::DevCommandGroup& g : groups) {
        rows_.push_back({{12, y, width - 24, rowHeight}, g.component, true, {}});
        y += rowHeight;
        for (const std::string& label : g.labels) {
            rows_.push_back(
                {{32, y + 2, width - 52, rowHeight - 4}, label, false, g.component + "/" + label});
            y += rowHeight;
        }
    }
    if (groups.empty())
        rows_.push_back(
            {{12, y, width - 24, rowHeight}, "No component in this scene has developer commands", true, {}});
    for (const Row& r : rows_) {
        if (r.rect.y + r.rect.h < rowHeight || r.rect.y > height) continue;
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
