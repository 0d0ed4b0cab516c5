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
    step(4);
    EXPECT_TRUE(fx.isPlaying());
    step(1);
    EXPECT_FALSE(fx.isPlaying());
    fx.play();
    o.setActive(false);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(PresentationTest, AudioSourceRecordsOneShotsOnlyWhenItCanPlay) {
    auto& o = world.createObject("StartButton");
    auto& source = o.addComponent<engine::AudioSource>();
    source.playOneShot("click");
    source.playOneShot("");
    EXPECT_EQ(source.lastClip(), "click");
    EXPECT_EQ(source.playCount(), 1);
    source.setEnabled(false);
    source.playOneShot("other");
    EXPECT_EQ(source.lastClip(), "click");
    EXPECT_TRUE(
        log.contains("AudioSource: StartButton cannot play other: the source is switched off or inactive"));
}

}  // namespace
