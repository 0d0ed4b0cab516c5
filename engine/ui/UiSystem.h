// UiSystem: the screen interface of a world: draw order, hit test, and the routing of the
// pointer and of typing to the widgets. Reach it with world.service<UiSystem>().
//
// The front end calls, for each pointer event, first the UiSystem and then Input:
//   press:   ui.pointerDown(p); Input::setMouseButton(true);
//   release: ui.pointerUp(p);   Input::setMouseButton(false);
// When pointerDown lands on a control it returns true and captures the pointer, so the press
// that follows is not reported to the game (no drag starts) and neither is its release.
// A button is clicked on a release over the button that was pressed. Typing goes to the
// focused text field (typeText, backspace, submit).
// Clicks run the listeners at once, in the front end's call, outside the world's frame; a
// scene load a listener requests happens at the end of the next frame.
//
// Draw order: active canvases (switched on, on active objects, not inside another canvas) by
// `drawOrder`, then in creation order; inside each, the active objects depth first, parents
// before children. Later draws above; the hit test walks the same order backwards.
// Cost: drawOrder and the hit test walk the canvases' objects, the canvas search walks the
// scene: call them per event or per drawn frame, not per widget.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Button;
class Canvas;
class TextInputField;
class UiControl;

class UiSystem : public WorldService {
  public:
    explicit UiSystem(World& world);

    std::vector<Canvas*> activeCanvases() const;
    std::vector<SceneObject*> drawOrder() const;
    // The topmost switched-on control on an active object whose rectangle holds the point,
    // interactable or not; nullptr when the point is over none.
    UiControl* hitTest(Vec2 screenPoint) const;
    // The topmost control at the point when it is an interactable button, else nullptr.
    Button* buttonAt(Vec2 screenPoint) const;

    // Returns whether the interface took the press.
    bool pointerDown(Vec2 screenPoint);
    // Returns whether the interface had taken the press that this releases.
    bool pointerUp(Vec2 screenPoint);
    // Hover states follow the pointer.
    void pointerMove(Vec2 screenPoint);
    // A pause drops the press in progress: its release clicks nothing.
    void onApplicationPause(bool paused) override;

    void typeText(std::string_view utf8);
    void backspace();
    // Enter: ends the edit of the focused field.
    void submit();
    void moveCaret(int characters);
    TextInputField* focusedField() const;

  private:
    World& world_;
    Ref<UiControl> pressed_;
    Ref<UiControl> hovered_;
    Ref<TextInputField> focused_;
    bool captured_ = false;
};

}  // namespace engine
