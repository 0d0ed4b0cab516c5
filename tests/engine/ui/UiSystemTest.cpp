/*
 * Drives the screen interface with presses, releases and text and checks who receives them. Layout
 * turns anchors and reference units into pixel rectangles, the topmost control under a point takes
 * the press, and a press that is taken is kept from the game's mouse input. Text goes to the field
 * focused by a press, until it is submitted or a press lands elsewhere. The window is half the
 * reference size, so 200 units become 100 pixels.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/present/Viewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/UiRect.h"
#include "support/WorldFixture.h"

namespace {

using engine::Button;
using engine::Input;
using engine::SceneObject;
using engine::UiRect;
using engine::Vec2;
using engine::Viewport;

// Plays the part of the game behind the interface: it counts the button changes a component sees,
// and a press the interface took must leave both counts alone.
class DragProbe : public engine::Component {
  public:
    int downs = 0, ups = 0;

  protected:
    void onFrame() override {
        downs += Input::mouseButtonDown(0);
        ups += Input::mouseButtonUp(0);
    }
};

// A screen component whose refresh, taking no argument, the scene binds to a change event.
class Refresher : public engine::Component {
  public:
    int refreshes = 0;
    void refresh() { ++refreshes; }
};

class UiSystemTest : public testing_support::WorldFixture {
  protected:
    // The base class has set up the world by now, which matters because a size set without a world
    // is ignored.
    UiSystemTest() { Viewport::setSize(540, 960); }  // half the reference resolution

    SceneObject& makeCanvas(const char* name, int drawOrder = 0) {
        auto& o = world.createObject(name);
        o.addComponent<engine::Canvas>().drawOrder = drawOrder;
        return o;
    }
    template <class W>
    W& place(SceneObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position = {}) {
        auto& o = world.createObject(name, &parent);
        o.addComponent<UiRect>().place(anchor, size, position);
        return o.template addComponent<W>();
    }
    // Press then release at a point, the front end's way; returns what the interface took.
    bool tap(Vec2 p) {
        // The interface hears of the press first, and the mouse button is set whatever it answers.
        // The step after each change gives components a frame in which to see it.
        bool took = ui.pointerDown(p);
        Input::setMouseButton(true);
        step();
        ui.pointerUp(p);
        Input::setMouseButton(false);
        step();
        return took;
    }

    engine::UiSystem& ui = world.service<engine::UiSystem>();
    DragProbe& probe = world.createObject("Probe").addComponent<DragProbe>();
    std::vector<std::string> clicks;
};

TEST_F(UiSystemTest, LayoutScalesReferenceUnitsToTheWindow) {
    auto& canvas = makeCanvas("Canvas");
    auto& b = place<Button>(canvas, "Bottom", {0.5f, 0}, {200, 100}, {0, 100});
    auto r = engine::screenRectOf(b.object());
    ASSERT_TRUE(r);
    // The anchor is the middle of the bottom edge, x = 270. At scale 0.5 the offset of 100 puts
    // the centre at y = 50 and the size becomes 100 x 50, hence 220..320 by 25..75.
    EXPECT_EQ(r->min, (Vec2{220, 25}));
    EXPECT_EQ(r->max, (Vec2{320, 75}));
    // A stretched child of the button fills it; an object outside any canvas has no rect.
    auto& fill = world.createObject("Fill", &b.object());
    fill.addComponent<UiRect>().stretch(10);
    // The margin is in reference units too: 10 units move each edge in by 5 pixels.
    EXPECT_EQ(engine::screenRectOf(fill)->min, (Vec2{225, 30}));
    EXPECT_FALSE(engine::screenRectOf(probe.object()));
}

TEST_F(UiSystemTest, AClickOnAButtonIsTakenAndStartsNoDrag) {
    auto& canvas = makeCanvas("Canvas");
    auto& b = place<Button>(canvas, "Next", {0.5f, 0.5f}, {400, 200});
    b.onClick.add([&] { clicks.push_back("Next"); });
    step();
    EXPECT_TRUE(tap({270, 480}));
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(probe.downs, 0);
    EXPECT_EQ(probe.ups, 0);
    // Outside the button the press reaches the game.
    EXPECT_FALSE(tap({10, 10}));
    EXPECT_EQ(probe.downs, 1);
    EXPECT_EQ(probe.ups, 1);
    // A hidden canvas takes nothing.
    canvas.setActive(false);
    EXPECT_FALSE(tap({270, 480}));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiSystemTest, ReleaseAwayFromTheButtonDoesNotClick) {
    auto& b = place<Button>(makeCanvas("Canvas"), "B", {0.5f, 0.5f}, {400, 200});
    b.onClick.add([&] { clicks.push_back("B"); });
    ASSERT_TRUE(ui.pointerDown({270, 480}));
    EXPECT_TRUE(b.pressed());
    // The release counts as taken because its press was, although it lands on no control; only the
    // click is withheld.
    EXPECT_TRUE(ui.pointerUp({10, 10}));
    EXPECT_FALSE(b.pressed());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiSystemTest, TheTopmostControlTakesThePress) {
    auto& low = makeCanvas("Low", 0);
    auto& high = makeCanvas("High", 5);
    auto& under = place<Button>(high, "Under", {0.5f, 0.5f}, {400, 400});
    auto& over = place<Button>(high, "Over", {0.5f, 0.5f}, {200, 200});
    // The canvas's draw order outranks the order of creation: this button is made last and still
    // lies below the other two. Within one canvas the later control is in front.
    auto& lowButton = place<Button>(low, "LowButton", {0.5f, 0.5f}, {1000, 1000});
    for (Button* b : {&under, &over, &lowButton})
        b->onClick.add([&clicks = clicks, b] { clicks.push_back(b->object().name()); });
    tap({270, 480});       // all three overlap here
    tap({270 - 80, 480});  // outside Over, inside Under
    // LowButton is 500 pixels wide, from x = 20 to 520, so this point lies exactly on its left
    // edge, which counts as inside.
    tap({20, 480});        // only the low canvas
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under", "LowButton"}));
    // A greyed-out button on top still takes the press but does nothing.
    over.interactable = false;
    // A button in front hides those behind it even when it cannot be clicked, so Under is not
    // returned instead.
    EXPECT_EQ(ui.buttonAt({270, 480}), nullptr);
    EXPECT_TRUE(tap({270, 480}));
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_EQ(probe.downs, 0);
}

TEST_F(UiSystemTest, TypingGoesToTheFocusedField) {
    auto& canvas = makeCanvas("Canvas");
    auto& field = place<engine::TextInputField>(canvas, "Level", {0.5f, 0.5f}, {600, 100});
    std::vector<std::string> changes, ends;
    field.onValueChanged.add([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.add([&](const std::string& t) { ends.push_back(t); });
    field.characterLimit = 4;
    auto& refresher = canvas.addComponent<Refresher>();
    field.onValueChanged.bindInScene(refresher, &Refresher::refresh);

    ui.typeText("9");  // nothing focused yet
    ASSERT_TRUE(ui.pointerDown({270, 480}));
    ui.pointerUp({270, 480});
    ASSERT_EQ(ui.focusedField(), &field);
    // Invalid UTF-8, control characters and line breaks are dropped; the limit counts characters.
    ui.typeText("1\xC3\xA7\n\xFF");
    // The literal is split because a hex escape swallows every hex digit that follows, and 5 and 6
    // are such digits. The field already holds two characters, so the limit of 4 admits the euro
    // sign and the 5 and drops the 6.
    ui.typeText(
        "\xE2\x82\xAC"
        "56");
    EXPECT_EQ(field.text(),
              "1\xC3\xA7\xE2\x82\xAC"
              "5");
    ui.backspace();
    ui.backspace();
    EXPECT_EQ(field.text(), "1\xC3\xA7");
    // The caret counts bytes, not characters: one for the digit and two for the letter after it.
    EXPECT_EQ(field.caret(), 3);
    ui.submit();
    EXPECT_FALSE(field.focused());
    ui.typeText("x");
    EXPECT_EQ(changes, (std::vector<std::string>{"1\xC3\xA7",
                                                 "1\xC3\xA7\xE2\x82\xAC"
                                                 "5",
                                                 "1\xC3\xA7\xE2\x82\xAC", "1\xC3\xA7"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"1\xC3\xA7"}));
    // One call for each entry in changes: two texts typed and two characters removed.
    EXPECT_EQ(refresher.refreshes, 4);

    // A press elsewhere ends a new edit too.
    ui.pointerDown({270, 480});
    ui.pointerUp({270, 480});
    // Nothing under this point takes the press, yet it still ends the edit and so calls onEndEdit
    // a second time.
    EXPECT_FALSE(ui.pointerDown({5, 5}));
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(ui.focusedField(), nullptr);
}

}  // namespace
