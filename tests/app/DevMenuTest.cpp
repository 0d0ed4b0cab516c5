// The developer menu's list: its scroll stops at both ends, and no row is laid over the title
// or past the frame's bottom, nor takes a click there.
#include "app/DevMenu.h"

#include <gtest/gtest.h>

#include "support/WorldFixture.h"

namespace {

using namespace testing_support;

constexpr float kW = 300, kH = 500;

// Forty commands: far more rows than the frame holds.
class ManyCommands : public engine::Component {
  public:
    std::vector<engine::DevCommand> devCommands() override {
        std::vector<engine::DevCommand> out;
        for (int i = 0; i < 40; ++i) out.push_back({"Command " + std::to_string(i), [this, i] { ran = i; }});
        return out;
    }
    std::string typeName() const override { return "ManyCommands"; }
    int ran = -1;
};

class DevMenuTest : public WorldFixture {
  protected:
    DevMenuTest() {
        commands = &world.createObject("Commands").addComponent<ManyCommands>();
        menu.toggle();
    }
    // Every laid-out row lies wholly below the title and above the frame's bottom.
    void expectRowsInTheirSpace() {
        const float title = frontend::DevMenu::rowHeightFor(kH);
        ASSERT_FALSE(menu.rows().empty());
        for (const auto& r : menu.rows()) {
            EXPECT_GE(r.rect.y, title) << r.text;
            EXPECT_LE(r.rect.y + r.rect.h, kH) << r.text;
        }
    }
    ManyCommands* commands = nullptr;
    frontend::DevMenu menu;
};

TEST_F(DevMenuTest, ScrollStopsAtBothEndsAndRowsKeepOutOfTheTitle) {
    struct Case {
        const char* name;
        float scrollBy;
        const char* firstRow;
        const char* lastRow;
    };
    // Scrolls are applied one after the other.
    const Case cases[] = {
        {"at the top", 0, "ManyCommands", nullptr},
        {"above the top", -5, "ManyCommands", nullptr},
        {"part way", 3.5f, nullptr, nullptr},
        {"far past the end", 1000, nullptr, "Command 39"},
        {"past the end again", 3, nullptr, "Command 39"},
        {"back up past the top", -1000, "ManyCommands", nullptr},
    };
    float bottomScroll = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu.scroll(c.scrollBy);
        menu.layout(world, kW, kH);
        expectRowsInTheirSpace();
        if (c.firstRow) {
            EXPECT_EQ(menu.rows().front().text, c.firstRow);
        }
        if (c.lastRow) {
            EXPECT_EQ(menu.rows().back().text, c.lastRow);
            // The end holds: scrolling on does not move the list.
            if (bottomScroll >= 0) {
                EXPECT_EQ(menu.scrollRows(), bottomScroll);
            }
            bottomScroll = menu.scrollRows();
        }
        EXPECT_GE(menu.scrollRows(), 0);
    }
}

TEST_F(DevMenuTest, ClicksReachOnlyTheRowsInView) {
    menu.scroll(4);
    menu.layout(world, kW, kH);
    const float title = frontend::DevMenu::rowHeightFor(kH);
    // On the title: nothing runs, though rows scrolled away lie under it.
    EXPECT_FALSE(menu.click(world, {150, title * 0.5f}));
    EXPECT_EQ(commands->ran, -1);
    // The first row in view is a command row further down the list; a click on it runs it.
    const auto& row = menu.rows().front();
    ASSERT_FALSE(row.header);
    EXPECT_TRUE(menu.click(world, {row.rect.x + 5, row.rect.y + row.rect.h / 2}));
    EXPECT_EQ("ManyCommands/" + std::string("Command ") + std::to_string(commands->ran), row.path);
    EXPECT_GT(commands->ran, 0);
}

}  // namespace
