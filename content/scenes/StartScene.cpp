/*
 * Sets up the start scene's objects in an object store: the advertising object first, then a
 * canvas, then the widgets as its children. The two text lines go through addLabel, while the
 * button is put together in place, with the script that its click calls on the same object.
 */
#include "content/scenes/StartScene.h"

#include "content/scenes/AdsObject.h"
#include "content/scenes/ClickSound.h"
#include "content/scenes/Widgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/flow/StartButtonScript.h"

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

void addTitleLabel(engine::ObjectStore& store, SceneObject& canvas, const char* name, const char* text,
                   float size, Color color, Vec2 position) {
    // The box height follows the text size: 130 gives 182 units and 60 gives 84, while the width
    // stays at 1000 of the reference's 1080.
    addLabel(store, canvas, name, text, size, color, {1000, size * 1.4f}, position);
}

void buildStart(engine::ObjectStore& store) {
    addAdsManager(store);

    SceneObject& canvas = store.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    // The canvas's object covers the screen: its panel is the background.
    canvas.addComponent<engine::Panel>().color = {0.33f, 0.62f, 0.9f, 1};
    addTitleLabel(store, canvas, "Title", "HAZIR MISIN?", 130, {1, 1, 1, 1}, {0, 420});
    addTitleLabel(store, canvas, "Hint", "Kalabalığı sürükle, kapıları seç!", 60, {0.95f, 0.97f, 1, 1},
                  {0, 250});

    SceneObject& buttonObject = store.createObject(kStartButtonName, &canvas);
    // Positive y is up, so -250 puts the button below the centre, opposite the hint at 250.
    buttonObject.addComponent<engine::UiRect>().place({0.5f, 0.5f}, {640, 200}, {0, -250});
    auto& button = buttonObject.addComponent<engine::Button>();
    button.color = {0.2f, 0.75f, 0.3f, 1};
    auto& starter = buttonObject.addComponent<game::StartButtonScript>();
    starter.clickSound = clickSound();
    // The binding needs the script component itself, so the script is added to the button before
    // this.
    button.onClick.bindInScene(starter, &game::StartButtonScript::OnStartButtonClicked);
    SceneObject& text = store.createObject("Text", &buttonObject);
    auto& label = text.addComponent<engine::ScreenTextLabel>();
    label.text = "BAŞLA";
    label.size = 96;
    label.color = {1, 1, 1, 1};
}

}  // namespace

void registerStartScene(engine::World& world) {
    world.registerScene(
        {kStartSceneName, "Scenes/Start", [](engine::ObjectStore& store) { buildStart(store); }});
}

}  // namespace content
