// DevMenu: the developer overlay (F1). It lists the developer commands of the scene's
// components, one group per component (its type and object name), and a click on a command
// runs it at once, outside the world's frame, even on a component that has switched itself
// off. While open it takes the pointer and the wheel scrolls it; F1 or Escape closes it.
// The list is rebuilt on every drawn frame, so commands of objects created meanwhile appear.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace frontend {

class TextRenderer;

// A developer command found in the scene.
struct FoundCommand {
    engine::Ref<engine::Component> component;
    std::string group;  // "TypeName (object name)"
    std::string label;
};

// Every developer command of the components of active objects, in creation order.
std::vector<FoundCommand> findDevCommands(const engine::World& world);
// Runs "Type/Label" on the first component of that type name that has it; false when none.
bool runDevCommand(const engine::World& world, const std::string& typeAndLabel);

class DevMenu {
  public:
    bool isOpen() const { return open_; }
    void toggle() { open_ = !open_; }
    void close() { open_ = false; }
    void scroll(float rows) { scroll_ = std::max(0.0f, scroll_ + rows); }

    // Lays the list out for the frame size and draws it.
    void draw(SDL_Renderer* renderer, TextRenderer& text, const engine::World& world, float width,
              float height);
    // A release at an SDL pixel: runs the command under it. Returns whether one ran.
    bool click(engine::Vec2 point);

  private:
    struct Row {
        SDL_FRect rect;
        std::string text;
        bool header;
        FoundCommand command;
    };
    std::vector<Row> rows_;
    bool open_ = false;
    float scroll_ = 0;
};

}  // namespace frontend
