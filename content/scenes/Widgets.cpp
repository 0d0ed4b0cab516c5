/*
 * Makes each widget as a new child object with its own rectangle and returns the label or button
 * component rather than the object, so the caller can go on setting it up.
 */
#include "content/scenes/Widgets.h"

#include "engine/ui/UiRect.h"

namespace content {

engine::ScreenTextLabel& addLabel(engine::ObjectStore& store, engine::SceneObject& parent, const char* name,
                                  const std::string& text, float textSize, engine::Color color,
                                  engine::Vec2 size, engine::Vec2 position) {
    engine::SceneObject& o = store.createObject(name, &parent);
    // The anchor is the parent's centre, so position is an offset from there: {0, 420} lies above
    // it.
    o.addComponent<engine::UiRect>().place({0.5f, 0.5f}, size, position);
    auto& label = o.addComponent<engine::ScreenTextLabel>();
    label.text = text;
    label.size = textSize;
    label.color = color;
    return label;
}

engine::Button& addButton(engine::ObjectStore& store, engine::SceneObject& parent, const char* name,
                          const char* text, float textSize, engine::Color color, engine::Vec2 size,
                          engine::Vec2 position) {
    engine::SceneObject& o = store.createObject(name, &parent);
    o.addComponent<engine::UiRect>().place({0.5f, 0.5f}, size, position);
    auto& button = o.addComponent<engine::Button>();
    button.color = color;
    // The text child is not returned, so changing the caption later means finding it under the
    // button.
    engine::SceneObject& textObject = store.createObject("Text", &o);
    auto& label = textObject.addComponent<engine::ScreenTextLabel>();
    label.text = text;
    label.size = textSize;
    label.color = {1, 1, 1, 1};
    // No click handler is bound here; that is left to the caller.
    return button;
}

}  // namespace content
