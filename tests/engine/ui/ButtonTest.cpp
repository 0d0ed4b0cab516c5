/*
 * Checks which listeners hear a button's click, and in what order. A button keeps two kinds: those
 * bound to a component's method, which outlast a clearing and go along into copies, and those
 * added as code, which do neither. The listeners report into one list of strings, so a single
 * comparison covers both order and number.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/WorldFixture.h"

namespace {

using engine::Button;

// A scene component whose operation the scene set-up binds to a button.
class ClickTarget : public engine::Component {
  public:
    // OnClicked needs this set, which makeTarget does. A copied component carries the same pointer
    // along, so the copy reports into the same list.
    std::vector<std::string>* calls = nullptr;
    void OnClicked() { calls->push_back("scene:" + object().name()); }
};

class ButtonTest : public testing_support::WorldFixture {
  protected:
    std::vector<std::string> calls;
    Button& button = world.createObject("Button").addComponent<Button>();
    ClickTarget& target = makeTarget(world.createObject("Target"));

    ClickTarget& makeTarget(engine::SceneObject& o) {
        auto& t = o.addComponent<ClickTarget>();
        t.calls = &calls;
        return t;
    }
};

TEST_F(ButtonTest, SceneBoundListenersRunFirstAndSurviveClearingCodeListeners) {
    button.onClick.add([&] { calls.push_back("code:1"); });
    button.onClick.bindInScene(target, &ClickTarget::OnClicked);
    button.onClick.add([&] { calls.push_back("code:2"); });
    EXPECT_TRUE(button.click());
    EXPECT_EQ(calls, (std::vector<std::string>{"scene:Target", "code:1", "code:2"}));

    calls.clear();
    button.onClick.removeCodeListeners();
    button.onClick.add([&] { calls.push_back("code:3"); });
    button.click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene:Target", "code:3"}));
}

TEST_F(ButtonTest, ClicksAreSuppressedWhenNotInteractableSwitchedOffOrInactive) {
    button.onClick.add([&] { calls.push_back("click"); });
    button.interactable = false;
    EXPECT_FALSE(button.click());
    // Each switch is put back before the next one is tried, so every refusal has just one cause.
    button.interactable = true;
    button.setEnabled(false);
    EXPECT_FALSE(button.click());
    button.setEnabled(true);
    button.object().setActive(false);
    EXPECT_FALSE(button.click());
    button.object().setActive(true);
    EXPECT_TRUE(button.click());
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonTest, AFailingOrMissingListenerDoesNotStopTheOthers) {
    button.onClick.bindInScene(target, &ClickTarget::OnClicked);
    button.onClick.add([] { throw std::runtime_error("boom"); });
    button.onClick.add([&] { calls.push_back("after"); });
    world.destroy(target.object());
    // Destruction takes effect at the end of a frame; without this step the bound target would
    // still be there and would be called.
    step();
    button.click();
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(log.contains("listener failed: boom"));
    EXPECT_TRUE(log.contains("UiEvent: a listener bound in the scene has a missing target and is skipped"));
}

TEST_F(ButtonTest, CopiesKeepSceneBindingsPointedAtTheCopyAndDropCodeListeners) {
    engine::Template panel("Panel");
    auto& buttonObj = panel.createObject("Button", &panel.root());
    auto& b = buttonObj.addComponent<Button>();
    b.onClick.bindInScene(makeTarget(panel.root()), &ClickTarget::OnClicked);
    b.onClick.bindInScene(target, &ClickTarget::OnClicked);  // outside the copied hierarchy
    b.onClick.add([&] { calls.push_back("code"); });

    auto& copy = world.copy(panel.root());
    // The listener reads the name when it runs, so renaming now tells the copy's own target from
    // the template's, which would report Panel.
    copy.setName("Copy");
    Button* copied = copy.child(0)->getComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->onClick.codeListenerCount(), 0);
    copied->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene:Copy", "scene:Target"}));
}

}  // namespace
