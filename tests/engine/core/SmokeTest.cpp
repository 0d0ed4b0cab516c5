/*
 * Steps a world without objects three times and checks that the frame counter, starting from 0,
 * has counted each step.
 */
#include "support/WorldFixture.h"

using testing_support::WorldFixture;

TEST_F(WorldFixture, StepsEmptyWorld) {
    step(3);
    EXPECT_EQ(engine::Time::frameCount(), 3);
}
