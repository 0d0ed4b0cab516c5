#include "content/scenes/EndOfLevelPanels.h"

#include "content/scenes/Widgets.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRect.h"
#include "game/flow/GamePanelController.h"

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Writes the panels' level counter into the panel's title each time the panel shows.
class PanelLevelTitle : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> title;
    // "{0}" stands for the level.
    std::string format = "LEVEL {0}";

  protected:
    void onEnable() override {
        if (title)
            title->text = engine::Log::format(
                format, engine::Preferences::getInt(game::GamePanelController::kLevelKey, 1));
    }
};

const Vec2 kPanelSize{900, 1100};
const Vec2 kButtonSize{700, 170};
const Color kTitleColor{1, 1, 1, 1};

// A panel-wide label, its height following its text size.
engine::ScreenTextLabel& addPanelLabel(engine::ObjectStore& store, SceneObject& panel, const char* name,
                                       const char* text, float size, Color color, Vec2 position) {
    return addLabel(store, panel, name, text, size, color, {kPanelSize.x - 60, size * 1.4f}, position);
}

SceneObject& addPanel(engine::ObjectStore& store, SceneObject& canvas, const char* name, Color color,
                      const char* subtitle, Color subtitleColor) {
    SceneObject& panel = store.createObject(name, &canvas);
    panel.addComponent<engine::UiRect>().place({0.5f, 0.5f}, kPanelSize);
    panel.addComponent<engine::Panel>().color = color;
    auto& title = addPanelLabel(store, panel, kPanelTitleName, "LEVEL", 120, kTitleColor, {0, 380});
    addPanelLabel(store, panel, "Subtitle", subtitle, 90, subtitleColor, {0, 230});
    panel.addComponent<PanelLevelTitle>().title = engine::Ref<engine::TextLabel>(title);
    return panel;
}

engine::Button& addPanelButton(engine::ObjectStore& store, SceneObject& panel, const char* name,
                               const char* text, Color color, Vec2 position) {
    return addButton(store, panel, name, text, 64, color, kButtonSize, position);
}

}  // namespace

game::GamePanelController& addEndOfLevelPanels(engine::ObjectStore& store, SceneObject& canvas) {
    // An opaque backdrop over the whole screen, under the panels: the level behind them is
    // cleared and, at a win, the next road is already being built, none of which should show.
    SceneObject& backdrop = store.createObject(kBackdropName, &canvas);
    backdrop.addComponent<engine::UiRect>().stretch();
    backdrop.addComponent<engine::Panel>().color = {0.08f, 0.1f, 0.16f, 1};

    SceneObject& win = addPanel(store, canvas, kWinPanelName, {0.1f, 0.16f, 0.32f, 0.92f}, "TAMAMLANDI!",
                                {1.0f, 0.85f, 0.2f, 1});
    engine::Button& next =
        addPanelButton(store, win, kNextLevelButtonName, "SONRAKİ LEVEL", {0.2f, 0.7f, 0.3f, 1}, {0, -250});

    SceneObject& lose = addPanel(store, canvas, kLosePanelName, {0.3f, 0.08f, 0.1f, 0.92f}, "KAYBETTİN!",
                                 {1.0f, 0.45f, 0.4f, 1});
    engine::Button& retry =
        addPanelButton(store, lose, kRetryButtonName, "TEKRAR DENE", {0.95f, 0.55f, 0.15f, 1}, {0, -120});
    // The rewarded advert restarts the level with the crowd topped up to 50 stickmen.
    engine::Button& rewarded = addPanelButton(store, lose, kRewardedButtonName, "REKLAM İZLE: +50",
                                              {0.55f, 0.3f, 0.85f, 1}, {0, -340});

    // The controller binds the buttons itself; a scene binding as well would run each handler
    // twice per click (Next Level would skip a level).
    SceneObject& owner = store.createObject(kPanelControllerName);
    auto& controller = owner.addComponent<game::GamePanelController>();
    controller.winPanel = win;
    controller.losePanel = lose;
    controller.nextLevelButton = next;
    controller.retryButton = retry;
    controller.showRewardedAdButton = rewarded;
    return controller;
}

}  // namespace content
