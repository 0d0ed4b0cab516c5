// Sound through SDL's audio: the start button's click played out by the device, and a machine
// without a device.
#include "app/AudioOutput.h"

#include <gtest/gtest.h>

#include "app/Frontend.h"
#include "app/ScriptedInput.h"
#include "content/Content.h"
#include "content/scenes/ClickSound.h"
#include "content/scenes/StartScene.h"
#include "engine/core/SceneObject.h"
#include "engine/present/AudioMixer.h"
#include "engine/ui/UiRect.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Waits up to `seconds` of real time for the device to have played `count` one-shots out.
bool playedOut(long long count, int seconds) {
    for (int waited = 0; waited < seconds * 100; ++waited) {
        if (engine::AudioMixer::finishedCount() >= count && engine::AudioMixer::voiceCount() == 0)
            return true;
        SDL_Delay(10);
    }
    return false;
}

using AudioOutputTest = WorldFixture;

// Headless, as in every test: the dummy driver pulls the mixer in real time. The click goes on
// after the scene load of the same click has destroyed the button and its source.
TEST_F(AudioOutputTest, TheStartButtonsClickPlaysOutAfterTheLevelSceneReplacedIt) {
    constexpr int kW = 450, kH = 800;
    frontend::Frontend fe(frontend::FrontendSettings{.headless = true, .width = kW, .height = kH});
    ASSERT_TRUE(fe.ok()) << fe.error();
    ASSERT_TRUE(fe.audio() && fe.audio()->open());
    EXPECT_EQ(fe.audio()->driverName(), "dummy");
    content::registerContent(world);
    world.loadSceneNow(content::firstSceneName());
    step();
    engine::SceneObject* button = world.find(content::kStartButtonName);
    ASSERT_NE(button, nullptr);
    auto rect = engine::screenRectOf(*button);
    ASSERT_TRUE(rect);
    engine::Vec2 centre = rect->center();
    float x = centre.x, y = static_cast<float>(kH) - centre.y;
    fe.handleEvent(frontend::mouseMotionEvent(x, y), world);
    fe.handleEvent(frontend::mouseButtonEvent(x, y, true), world);
    fe.handleEvent(frontend::mouseButtonEvent(x, y, false), world);
    step();
    EXPECT_EQ(world.activeSceneName(), "Level");
    EXPECT_EQ(world.find(content::kStartButtonName), nullptr);
    // 40 ms of click: well inside a second even on a loaded machine.
    EXPECT_TRUE(playedOut(1, 5));
    EXPECT_EQ(log.countContaining("no audio device"), 0);
}

TEST_F(AudioOutputTest, WithoutADeviceTheGamePlaysSilentlyWithOneWarning) {
    {
        frontend::AudioOutput output("no-such-audio-driver");
        EXPECT_FALSE(output.open());
        EXPECT_EQ(output.driverName(), "");
        engine::AudioMixer::play(content::clickSound());
    }
    EXPECT_EQ(log.countContaining("Frontend: no audio device ("), 1);
    EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
    // Nothing pulls the mixer: the one-shot waits, and nothing fails.
    EXPECT_EQ(engine::AudioMixer::voiceCount(), 1);
}

}  // namespace
