/*
 * Lays out a world part and a screen part in one scene: a camera over a ground box and a labelled
 * figure, then a canvas with a title and a button. A click reaches the counter component on the
 * button's object through the onClick binding. The counter's developer command calls the same
 * handler, so both routes raise one count and write to the same label.
 */
#include "content/scenes/TestScene.h"

#include "engine/core/Log.h"
#include "engine/present/AnimationController.h"
#include "engine/present/Camera.h"
#include "engine/render/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace content {

namespace {

// Counts the test button's clicks on its label, so a click shows on screen and in the log.
class TestButtonCounter : public engine::Component {
  public:
    // May stay empty: clicks are then still counted and logged. Here it points at the button's own
    // text, which turns from "Tıkla" into "Clicked 1" on the first click.
    engine::Ref<engine::TextLabel> label;
    int clicks = 0;
    void OnClicked() {
        ++clicks;
        engine::Log::info("TestScene: button clicked {0}", clicks);
        if (label) label->text = "Clicked " + std::to_string(clicks);
    }
    // Calls the handler directly, so it exercises the count and the label but not the button's
    // input or its binding. The command captures this and must not outlive the component.
    std::vector<engine::DevCommand> devCommands() override {
        return {{"Click", [this] { OnClicked(); }}};
    }
};

}  // namespace

void registerTestScene(engine::World& world) {
    world.registerScene({kTestSceneName, "Scenes/Test", [](engine::ObjectStore& store) {
                             auto& camera = store.createObject("Main Camera");
                             camera.setTag("MainCamera");
                             camera.setLocalPosition(kTestCameraPosition);
                             camera.setLocalRotation(engine::Quat::euler(kTestCameraPitch, 0, 0));
                             camera.addComponent<engine::Camera>();

                             auto& ground = store.createObject("Ground");
                             // The box is 0.5 high, so a centre at -0.25 puts its top at y = 0,
                             // where the figure stands. Its length of 40 runs from z = -10 to 30,
                             // which takes in the ground under the camera at z = -6.
                             ground.setLocalPosition({0, -0.25f, 10});
                             ground
                                 .addComponent<engine::Shape>(engine::ShapeKind::Box, kTestGroundColor,
                                                              engine::Vec3{6, 0.5f, 40})
                                 .drawOrder = -1;

                             auto& figure = store.createObject("Stickman");
                             figure.setLocalPosition({0, 0, 2});
                             figure.addComponent<engine::Shape>(engine::ShapeKind::StickFigure,
                                                                kTestFigureColor,
                                                                engine::Vec3{0.5f, 1.5f, 0.5f});
                             figure.addComponent<engine::AnimationController>().setBool("run", true);
                             // As a child of the figure the label moves with it; 1.9 leaves 0.4
                             // above the figure's height of 1.5.
                             auto& tag = store.createObject("Name", &figure);
                             tag.setLocalPosition({0, 1.9f, 0});
                             auto& tagLabel = tag.addComponent<engine::WorldTextLabel>();
                             tagLabel.text = "Çağrı";
                             tagLabel.size = 0.35f;

                             auto& canvas = store.createObject("Canvas");
                             canvas.addComponent<engine::Canvas>();
                             auto& title = store.createObject("Title", &canvas);
                             title.addComponent<engine::UiRect>().place({0.5f, 1}, {1000, 160}, {0, -120});
                             auto& titleLabel = title.addComponent<engine::ScreenTextLabel>();
                             titleLabel.text = "Deneme sahnesi";
                             titleLabel.size = 90;
                             titleLabel.color = kTestLabelColor;

                             auto& button = store.createObject("Button", &canvas);
                             // With no offset given, the anchor alone places the button: 0.15 of
                             // the 1920 reference height is 288 units above the bottom edge.
                             button.addComponent<engine::UiRect>().place(kTestButtonAnchor, kTestButtonSize);
                             auto& b = button.addComponent<engine::Button>();
                             b.color = kTestButtonColor;
                             auto& buttonText = store.createObject("Text", &button);
                             auto& buttonLabel = buttonText.addComponent<engine::ScreenTextLabel>();
                             buttonLabel.text = "Tıkla";
                             buttonLabel.size = 64;
                             buttonLabel.color = {0, 0, 0, 1};
                             auto& counter = button.addComponent<TestButtonCounter>();
                             // Needs the text label made above; the reference is to the general
                             // TextLabel type that the counter holds.
                             counter.label = engine::Ref<engine::TextLabel>(buttonLabel);
                             b.onClick.bindInScene(counter, &TestButtonCounter::OnClicked);
                         }});
}

}  // namespace content
