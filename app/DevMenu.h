// DevMenu: the developer overlay (F1). It lists the developer commands of the scene's
// components (World::devCommandMenu: one group per component type), and a click on a command
// runs it (World::runDevCommand) at once, outside the world's frame, even on a component that
// has switched itself off. While open it takes the pointer and the wheel scrolls it, and the
// front end keeps the game paused (World::setPaused); F1 or Escape closes it.
// The list is rebuilt on every drawn frame, so commands of objects created meanwhile appear.
//
// The title keeps the top row; the list scrolls in the space below it. The scroll stops when
// the first row is at the top of that space and when the last one has come into view, and
// only rows wholly inside the space are drawn or take clicks.
#pragma once

#include <SDL.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace frontend {

class TextRenderer;

class DevMenu {
  public:
    struct Row {
        SDL_FRect rect;
        std::string text;
        bool header;
        // "Type/Label" for a command row.
        std::string path;
    };

    bool isOpen() const { return open_; }
    void toggle() { open_ = !open_; }
    void close() { open_ = false; }
    // By rows, positive downwards; held within the list's ends at the next layout.
    void scroll(float rows) { scroll_ = std::clamp(scroll_ + rows, 0.0f, maxScroll_); }
    float scrollRows() const { return scroll_; }

    // Lays the list out for the frame size: the rows that are in view, scroll applied.
    void layout(engine::World& world, float width, float height);
    // Lays the list out and draws it.
    void draw(SDL_Renderer* renderer, TextRenderer& text, engine::World& world, float width, float height);
    // A release at an SDL pixel: runs the command under it. Returns whether one ran.
    bool click(engine::World& world, engine::Vec2 point);

    // Height of one row, and so of the title, for a frame height.
    static float rowHeightFor(float height);
    const std::vector<Row>& rows() const { return rows_; }

  private:
    std::vector<Row> rows_;
    bool open_ = false;
    float scroll_ = 0;
    // Known from the last layout; before any, the first scroll may run past the end once.
    float maxScroll_ = 1e9f;
};

}  // namespace frontend
