// DevMenu: the developer overlay (F1). It lists the developer commands of the scene's
// components (World::devCommandMenu: one group per component type), and a click on a command
// runs it (World::runDevCommand) at once, outside the world's frame, even on a component that
// has switched itself off. While open it takes the pointer and the wheel scrolls it, and the
// front end keeps the game paused (World::setPaused); F1 or Escape closes it.
// The list is rebuilt on every drawn frame, so commands of objects created meanwhile appear.
#pragma once

#include <SDL.h>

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
    bool isOpen() const { return open_; }
    void toggle() { open_ = !open_; }
    void close() { open_ = false; }
    void scroll(float rows) { scroll_ = std::max(0.0f, scroll_ + rows); }

    // Lays the list out for the frame size and draws it.
    void draw(SDL_Renderer* renderer, TextRenderer& text, engine::World& world, float width, float height);
    // A release at an SDL pixel: runs the command under it. Returns whether one ran.
    bool click(engine::World& world, engine::Vec2 point);

  private:
    struct Row {
        SDL_FRect rect;
        std::string text;
        bool header;
        // "Type/Label" for a command row.
        std::string path;
    };
    std::vector<Row> rows_;
    bool open_ = false;
    float scroll_ = 0;
};

}  // namespace frontend
