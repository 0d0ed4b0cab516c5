// Developer commands listed by component type and run by "Type/Label".
#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;
using testing_support::Lines;

namespace {

// The counter belongs to the instance, so with two tools in the world the test can tell which of
// them ran a command. The second command throws, to take the failure path.
class JsonLevelTool : public Component {
  public:
    int generated = 0;
    std::vector<DevCommand> devCommands() override {
        // The commands capture `this`, so a returned list is usable only while its component
        // lives.
        return {{"Generate 1000 Levels", [this] { ++generated; }},
                {"Fail", [] { throw std::runtime_error("disk full"); }}};
    }
};

class Console : public Component {
  public:
    int resets = 0;
    std::vector<DevCommand> devCommands() override {
        return {{"Reset Progress", [this] { ++resets; }}};
    }
};

}  // namespace

TEST_F(CoreTest, DevCommandsAreListedByTypeAndRunByPath) {
    SceneObject& a = make("a");
    JsonLevelTool& first = a.addComponent<JsonLevelTool>();
    a.addComponent<Console>();
    SceneObject& b = make("b");
    JsonLevelTool& second = b.addComponent<JsonLevelTool>();
    make("plain").addComponent<testing_support::Probe>();

    // Two tools of one type share a single group, groups follow the order in which their types
    // were first added, and Probe gets no group at all.
    std::vector<DevCommandGroup> menu = world.devCommandMenu();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].component, "JsonLevelTool");
    EXPECT_EQ(menu[0].labels, (Lines{"Generate 1000 Levels", "Fail"}));
    EXPECT_EQ(menu[1].component, "Console");
    EXPECT_EQ(menu[1].labels, (Lines{"Reset Progress"}));

    // Runs on the first component of the type, even switched off on an inactive object.
    first.setEnabled(false);
    a.setActive(false);
    EXPECT_TRUE(world.runDevCommand("JsonLevelTool/Generate 1000 Levels"));
    EXPECT_EQ(first.generated, 1);
    EXPECT_EQ(second.generated, 0);
    EXPECT_TRUE(world.runDevCommand("Console/Reset Progress"));
    // True means that the path named a command, not that the command succeeded: the exception ends
    // up in the log.
    EXPECT_TRUE(world.runDevCommand("JsonLevelTool/Fail"));
    EXPECT_TRUE(log.contains("developer command failed: disk full"));
    // A label counts only under its own type, and a type name without a label runs nothing.
    for (const char* unknown : {"Console/Generate 1000 Levels", "Nope/Fail", "JsonLevelTool", ""})
        EXPECT_FALSE(world.runDevCommand(unknown)) << unknown;
}
