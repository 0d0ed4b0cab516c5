/*
 * Checks how command line words become options or an error text. Whole command lines go through a
 * helper that adds the program's name, and success shows as an empty error. Single command and
 * drag texts go straight to their own parsers, whose result tests false when the text is refused.
 * The tests share no state and can run in any order.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the list by value because it puts the program's name in front, where argv has it. The
// count is taken after that; no null pointer follows the last word.
frontend::ParseResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "crowdrun");
    return frontend::parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(OptionsTest, ReadsEveryOption) {
    auto r = parse({"--headless", "--frames",       "12",        "--seed",
                    "4294967295", "--screenshot",   "a.png",     "--data-dir",
                    "d",          "--save-dir",     "s",         "--log-file",
                    "l.txt",      "--verbose",      "--size",    "320x480",
                    "--scene",    "Level",          "--command", "LevelSystemManager/Show Level Info",
                    "--drag",     "10,20:30,40@5+3"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless && o.verbose);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.saveDir, "s");
    EXPECT_EQ(o.logFile, "l.txt");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.scene, "Level");
    ASSERT_EQ(o.commands.size(), 1u);
    EXPECT_EQ(o.commands[0].path, "LevelSystemManager/Show Level Info");
    // The command text names no frame, so it gets frame 1.
    EXPECT_EQ(o.commands[0].frame, 1);
    ASSERT_EQ(o.drags.size(), 1u);
    EXPECT_EQ(o.drags[0].fromX, 10);
    EXPECT_EQ(o.drags[0].toY, 40);
    // In "10,20:30,40@5+3" the 5 after the '@' is the length in frames and the 3 after the '+' is
    // the first frame.
    EXPECT_EQ(o.drags[0].frames, 5);
    EXPECT_EQ(o.drags[0].startFrame, 3);
}

TEST(OptionsTest, RejectsMalformedValues) {
    // Covers wrong signs, trailing letters, numbers too large for an int, missing parts and
    // missing values. "--headless" fails here on its own, though it is accepted above together
    // with "--frames".
    const std::vector<std::vector<const char*>> bad = {
        {"--frames", "0"},         {"--frames", "-3"},
        {"--frames", "2x"},        {"--frames", "99999999999"},
        {"--seed", "-1"},          {"--seed", "1e3"},
        {"--size", "100"},         {"--size", "10x10"},
        {"--drag", "1,2:3,4"},     {"--drag", "1,2@0"},
        {"--drag", "1,2:3,nan@4"}, {"--drag", "1e30,2@4"},
        {"--command", "NoSlash"},  {"--what"},
        {"--screenshot"},          {"--headless"},
        {"--command", "/Label"},   {"--command", "Component/"},
    };
    for (const auto& args : bad)
        EXPECT_NE(parse(args).error, "") << args[0] << " " << (args.size() > 1 ? args[1] : "");
}

TEST(OptionsTest, CommandsRunAfterTheFrameTheyName) {
    struct Case {
        const char* text;
        const char* path;
        int frame;
    };
    const Case cases[] = {
        {"AdsManager/Test Interstitial Ad@60", "AdsManager/Test Interstitial Ad", 60},
        {"AdsManager/Test Interstitial Ad", "AdsManager/Test Interstitial Ad", 1},
        // Not a frame: the '@' belongs to the label.
        {"Mail/Send @home", "Mail/Send @home", 1},
        {"A/B@0", "A/B@0", 1},
    };
    for (const Case& c : cases) {
        auto command = frontend::parseCommand(c.text);
        ASSERT_TRUE(command) << c.text;
        EXPECT_EQ(command->path, c.path);
        EXPECT_EQ(command->frame, c.frame) << c.text;
    }
    // A valid frame does not make up for the missing slash.
    EXPECT_FALSE(frontend::parseCommand("NoSlash@5"));
}

// An empty directory would have meant the default one: the player's real saves.
TEST(OptionsTest, EmptyDirectoriesAreRefused) {
    // The exact wording is compared, so a change to the message must be made here too.
    EXPECT_EQ(parse({"--save-dir", ""}).error, "--save-dir needs a directory, not an empty text");
    EXPECT_EQ(parse({"--data-dir", ""}).error, "--data-dir needs a directory, not an empty text");
}

TEST(OptionsTest, DragDefaultsAndClicks) {
    // Here "@10" is the length, and the start falls back to frame 1 because there is no '+' part.
    auto d = frontend::parseDrag("1.5,2:3,4@10");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fromX, 1.5f);
    EXPECT_EQ(d->startFrame, 1);
    // Without a second point the text is a click: the end equals the start, the length is 0, and
    // the number after the '@' is the start frame instead of the length.
    auto click = frontend::parseDrag("7,8@4");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->frames, 0);
    EXPECT_EQ(click->toX, 7);
    EXPECT_EQ(click->startFrame, 4);
}

}  // namespace
