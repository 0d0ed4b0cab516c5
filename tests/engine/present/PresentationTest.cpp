/*
 * Checks animation parameters, particle effects and one-shot sounds while their components are
 * switched on and off, through the object or their own flag. The mixer is pulled by hand through
 * mixed(), so sound is compared sample by sample.
 */
#include <gtest/gtest.h>

#include "engine/present/AnimationController.h"
#include "engine/present/AudioSource.h"
#include "engine/present/ParticleEffect.h"
#include "support/WorldFixture.h"

namespace {

using PresentationTest = testing_support::WorldFixture;

TEST_F(PresentationTest, AnimationParametersAreSettableWhileInactiveAndSurviveSwitchingOff) {
    engine::Template stickman("Stickman");
    auto& fromTemplate = stickman.root().addComponent<engine::AnimationController>();
    fromTemplate.setBool("run", true);  // outside any scene

    auto& o = world.createObject("Red");
    o.setActive(false);
    auto& anim = o.addComponent<engine::AnimationController>();
    anim.setBool("run", true);
    EXPECT_TRUE(anim.getBool("run"));
    EXPECT_FALSE(anim.getBool("jump"));
    // Reading jump just above gave false and did not create the parameter.
    EXPECT_FALSE(anim.hasParameter("jump"));
    o.setActive(true);
    EXPECT_TRUE(anim.animating());
    anim.setEnabled(false);
    EXPECT_FALSE(anim.animating());
    anim.setBool("run", false);
    anim.setEnabled(true);
    EXPECT_FALSE(anim.getBool("run"));
    // A copy keeps the parameters of its template.
    auto& copy = world.copy(stickman.root());
    EXPECT_TRUE(copy.getComponent<engine::AnimationController>()->getBool("run"));
}

TEST_F(PresentationTest, ParticleEffectPlaysOnActivationForItsDuration) {
    auto& o = world.createObject("Blood");
    o.setActive(false);
    auto& fx = o.addComponent<engine::ParticleEffect>();
    fx.duration = 0.09f;
    EXPECT_FALSE(fx.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(fx.isPlaying());
    // The duration ends between two steps: at 0.02 a step, four make 0.08, short of 0.09, and the
    // fifth makes 0.10.
    step(4);
    EXPECT_TRUE(fx.isPlaying());
    step(1);
    EXPECT_FALSE(fx.isPlaying());
    fx.play();
    o.setActive(false);
    EXPECT_FALSE(fx.isPlaying());
}

engine::AudioClipRef clipOf(const char* name, std::vector<float> samples) {
    return std::make_shared<const engine::AudioClip>(engine::AudioClip{name, std::move(samples)});
}

// Pulls the next frames, which moves the voices on. The -9 filling exposes a frame that mix()
// leaves unwritten or adds to instead of overwriting.
std::vector<float> mixed(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames), -9.0f);
    engine::AudioMixer::mix(out.data(), frames);
    return out;
}

TEST_F(PresentationTest, OneShotsPlayOutOnTheMixerAfterTheirSourceIsGone) {
    auto& o = world.createObject("StartButton");
    auto& source = o.addComponent<engine::AudioSource>();
    source.volume = 0.5f;
    source.playOneShot(clipOf("click", {0.8f, 0.8f, 0.8f}));
    source.playOneShot(nullptr);
    EXPECT_EQ(source.lastClip(), "click");
    EXPECT_EQ(source.playCount(), 1);
    source.setEnabled(false);
    source.playOneShot(clipOf("other", {1}));
    EXPECT_EQ(source.lastClip(), "click");
    EXPECT_TRUE(
        log.contains("AudioSource: StartButton cannot play other: the source is switched off or inactive"));
    source.setEnabled(true);
    // Set after click was started: click keeps its 0.8 * 0.5 = 0.4, and loud plays at full volume.
    source.volume = 1;
    source.playOneShot(clipOf("loud", {0.7f}));

    world.destroy(o);
    step();
    ASSERT_EQ(world.find("StartButton"), nullptr);
    // Both one-shots still play: they sum and clip, and silence follows the last sample.
    EXPECT_EQ(mixed(2), (std::vector<float>{1.0f, 0.4f}));
    // The first frame was 0.4 + 0.7 = 1.1, cut to 1.0. Loud has a single sample and is finished,
    // while click has one left.
    EXPECT_EQ(engine::AudioMixer::finishedCount(), 1);
    EXPECT_EQ(mixed(3), (std::vector<float>{0.4f, 0, 0}));
    EXPECT_EQ(engine::AudioMixer::voiceCount(), 0);
    EXPECT_EQ(engine::AudioMixer::finishedCount(), 2);

    // Nothing pulls a mixer without an output: beyond the limit the oldest waiting voice goes.
    for (int i = 0; i <= engine::AudioMixer::kMaxVoices; ++i)
        engine::AudioMixer::play(clipOf("tick", {static_cast<float>(i) / 1000}));
    EXPECT_EQ(engine::AudioMixer::voiceCount(), engine::AudioMixer::kMaxVoices);
    // Voice 0 carries sample 0, so the sum is complete only if that oldest voice was the one
    // dropped. The sum also has to stay under the clip at 1, which holds up to 44 voices: 44 * 45
    // / 2000 = 0.99.
    float sum = 0;
    for (int i = 1; i <= engine::AudioMixer::kMaxVoices; ++i) sum += static_cast<float>(i) / 1000;
    EXPECT_FLOAT_EQ(mixed(1)[0], sum);
}

}  // namespace
