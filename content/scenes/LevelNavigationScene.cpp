/*
 * Builds the level navigation strip and hands its widgets to the screen component, which drives
 * them from then on. Wiring creates the strip, then its labels, buttons and field, and last sets
 * the references and binds the field's event. The developer scene runs the whole level build first
 * and then adds a canvas, a screen component and the strip within the same build, so the
 * references are in place before the screen starts.
 */
#include "content/scenes/LevelNavigationScene.h"

#include "content/scenes/LevelScene.h"
#include "content/scenes/Widgets.h"
#include "engine/ui/Canvas.h"

#include "engine/ui/Panel.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/UiRect.h"
#include "game/flow/LevelUIManager.h"

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// In layout units of the 1080 x 1920 reference, inside the strip: two columns of 490 with a
// gap of 20, four rows from the top.
const Vec2 kStripSize{1040, 560};
const Vec2 kHalfSize{490, 110};
// Column centres, measured from the strip's middle: the left cell covers -500 to -10 and the right
// one 10 to 500, which leaves 20 free at each edge of the 1040 wide strip.
const float kLeft = -255, kRight = 255;
// Row centres with y pointing up from the strip's middle. A button 110 high in the second row
// covers 15 to 125 and one in the third -110 to 0, so a change to the button height has to keep
// these gaps.
const float kRows[] = {190, 70, -55, -180};
const Color kStripColor{0.08f, 0.1f, 0.16f, 0.88f};
const Color kStepColor{0.2f, 0.45f, 0.85f, 1};
const Color kFileColor{0.45f, 0.3f, 0.7f, 1};
const Color kGoColor{0.2f, 0.65f, 0.3f, 1};
const Color kTextColor{1, 1, 1, 1};

engine::ScreenTextLabel& addCellLabel(engine::ObjectStore& store, SceneObject& strip, const char* name,
                                      const char* text, float x, float y) {
    return addLabel(store, strip, name, text, 64, kTextColor, {kHalfSize.x, 90}, {x, y});
}

engine::Button& addStripButton(engine::ObjectStore& store, SceneObject& strip, const char* name,
                               const char* text, Color color, Vec2 size, Vec2 position) {
    return addButton(store, strip, name, text, 52, color, size, position);
}

}  // namespace

void wireLevelNavigationScreen(game::LevelUIManager& screen, engine::ObjectStore& store,
                               SceneObject& canvas) {
    SceneObject& strip = store.createObject(kLevelNavigationScreenName, &canvas);
    // Anchored to the middle of the canvas's top edge. The offset places the strip's centre, so
    // half its height is added to the margin: -20 - 280 = -300, and the strip covers 20 to 580
    // below the edge.
    strip.addComponent<engine::UiRect>().place({0.5f, 1}, kStripSize, {0, -20 - kStripSize.y / 2});
    strip.addComponent<engine::Panel>().color = kStripColor;

    auto& current = addCellLabel(store, strip, kCurrentLevelTextName, "Level: -", kLeft, kRows[0]);
    auto& total = addCellLabel(store, strip, kTotalLevelsTextName, "Toplam: -", kRight, kRows[0]);

    auto& previous = addStripButton(store, strip, kPreviousLevelRecordButtonName, "< ÖNCEKİ", kStepColor,
                                    kHalfSize, {kLeft, kRows[1]});
    auto& next = addStripButton(store, strip, kNextLevelRecordButtonName, "SONRAKİ >", kStepColor, kHalfSize,
                                {kRight, kRows[1]});
    auto& generate = addStripButton(store, strip, kGenerateLevelsButtonName, "LEVEL ÜRET", kFileColor,
                                    kHalfSize, {kLeft, kRows[2]});
    auto& load = addStripButton(store, strip, kLoadLevelsButtonName, "LEVEL YÜKLE", kFileColor, kHalfSize,
                                {kRight, kRows[2]});

    SceneObject& fieldObject = store.createObject(kLevelInputFieldName, &strip);
    // The last row is split unevenly but keeps the columns' outer edges: the field covers -500 to
    // 240 and the go-to button 280 to 500.
    fieldObject.addComponent<engine::UiRect>().place({0.5f, 0.5f}, {740, kHalfSize.y}, {-130, kRows[3]});
    auto& field = fieldObject.addComponent<engine::TextInputField>();
    field.placeholder = "Level numarası";
    field.characterLimit = 12;
    field.textSize = 56;
    // Greyed out until a usable number is typed.
    auto& goTo = addStripButton(store, strip, kGoToLevelButtonName, "GİT", kGoColor, {220, kHalfSize.y},
                                {390, kRows[3]});
    goTo.interactable = false;

    screen.currentLevelText = engine::Ref<engine::TextLabel>(current);
    screen.totalLevelsText = engine::Ref<engine::TextLabel>(total);
    screen.previousLevelButton = previous;
    screen.nextLevelButton = next;
    screen.generateLevelsButton = generate;
    screen.loadLevelsButton = load;
    screen.levelInputField = field;
    screen.goToLevelButton = goTo;
    // The screen adds the button listeners itself; only the field's change event is scene data.
    field.onValueChanged.bindInScene(screen, &game::LevelUIManager::OnLevelInputChanged);
}

game::LevelUIManager& addLevelNavigationScreen(engine::ObjectStore& store, SceneObject& canvas) {
    auto& screen = store.createObject(kLevelUIManagerName).addComponent<game::LevelUIManager>();
    wireLevelNavigationScreen(screen, store, canvas);
    return screen;
}

void registerLevelNavigationScene(engine::World& world) {
    world.registerScene(
        {kLevelNavigationSceneName, "Scenes/Level Navigation", [](engine::ObjectStore& store) {
             buildLevelScene(store);
             SceneObject& canvas = store.createObject("DeveloperCanvas");
             // Above the end-of-level canvas, which buildLevelScene gives draw order 10.
             canvas.addComponent<engine::Canvas>().drawOrder = 20;
             addLevelNavigationScreen(store, canvas);
         }});
}

}  // namespace content
