// The base of every test fixture: a test starts with every process-wide registry in its
// initial state and leaves it so, whatever ran before it in the same process (the suite also
// runs shuffled in one process). Reset at both ends: the resources, the preferences store, both
// data directories, the file hooks (after any background write has finished), the clocks and the time scale,
// the random seed, the game's names as it gives them at start-up (application name and ads game
// identifier variable) with that variable unset, the console and the log file, the object pool's
// development checks, the sound mixer's voices.
//
// The data directories and the preferences store point into a scratch directory of the test's
// own, so that no test reads or writes the player's files. Fixtures that need a directory of
// their own set it in their constructor; the reset at the end undoes it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/Content.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/pool/ObjectPool.h"
#include "engine/present/AudioMixer.h"
#include "support/TempDir.h"

namespace testing_support {

constexpr unsigned kSeed = 12345;

class IsolatedTest : public ::testing::Test {
  protected:
    IsolatedTest() {
        reset();
        engine::Paths::setDataDirectory(scratch / "data");
        engine::Paths::setPersistentDirectory(scratch / "save");
        engine::Preferences::open(scratch / "save");
        // Tests read the log through a capture; the console would only bury gtest's report.
        engine::Log::setConsoleEnabled(false);
    }
    ~IsolatedTest() override {
        // Background writes end while their directories still exist.
        engine::Files::finishWrites();
        // Drops what the test left in the store while the scratch directory still exists.
        engine::Preferences::open(scratch / "save");
        reset();
    }

    static void reset() {
        engine::Resources::clear();
        engine::Paths::setDataDirectory("");
        engine::Paths::setPersistentDirectory("");
        engine::Files::setBeforeRenameHook({});
        engine::Files::setFaultHook({});
        engine::Time::reset();
        engine::Random::seed(kSeed);
        content::nameApplication();
        ::unsetenv(engine::ads::gameIdVariable());
        engine::Log::setFile("");
        engine::Log::setConsoleVerbose(false);
        engine::Log::setConsoleEnabled(true);
        engine::AudioMixer::reset();
#ifdef NDEBUG
        engine::ObjectPoolChecks::setDevelopmentChecks(false);
#else
        engine::ObjectPoolChecks::setDevelopmentChecks(true);
#endif
    }

    TempDir scratch;
};

}  // namespace testing_support
