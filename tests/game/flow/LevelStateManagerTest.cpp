/*
 * Checks how LevelStateManager keeps a snapshot of a level in two places: a record in memory and
 * JSON text under the CurrentLevelState preference. Saving fills both, loading replaces the record
 * in memory with one parsed from the text, and clearing drops both. A load can end in three ways
 * that callers must tell apart: an error, success with a null pointer when nothing is stored, or
 * success with a record. When a save or a load fails, the record in memory stays as it was.
 */
#include "game/flow/LevelStateManager.h"

#include <cmath>
#include <limits>

#include "support/FlowFixture.h"

using engine::LogLevel;
using engine::Preferences;
using engine::Vec3;
using game::LevelStateManager;

namespace {

class LevelStateTest : public testing_support::FlowTest {
  protected:
    LevelStateManager& makeStateKeeper() {
        return world.createObject("LevelStateManager").addComponent<LevelStateManager>();
    }
    // A new run of the application: the store read back from its file, a new keeper.
    LevelStateManager& restart(LevelStateManager& old) {
        // The old keeper has to go first, because a second one would remove itself. Opening the
        // store again then drops whatever was never written to its file, and clearing the log
        // before the new keeper is made keeps that keeper's own start line. The reference passed
        // in must not be used afterwards.
        destroyNow(old.object());
        Preferences::open(dir.path());
        log.clear();
        return makeStateKeeper();
    }
};

TEST_F(LevelStateTest, NothingStoredBeforeTheFirstSave) {
    LevelStateManager& k = makeStateKeeper();
    EXPECT_EQ(LevelStateManager::Instance().get(), &k);
    EXPECT_TRUE(log.contains("LevelStateManager: Başlatıldı!"));
    EXPECT_FALSE(k.HasLevelState());
    engine::Result<LevelStateManager::StateRef> loaded = k.LoadLevelState();
    // Having nothing stored is a success with a null pointer and a warning, not an error.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value, nullptr);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"LevelStateManager: Kaydedilmiş level durumu bulunamadı!"}));
    EXPECT_EQ(k.GetCurrentLevelState(), nullptr);
}

TEST_F(LevelStateTest, SavedSnapshotComesBackAfterARestart) {
    LevelStateManager& first = makeStateKeeper();
    // 1.5, -16 and 1.25 have exact binary forms, so the stored text can be compared letter by
    // letter without rounding.
    first.SaveLevelState(Vec3{1.5f, 0, -16}, 12, 3, 1.25f, true);
    EXPECT_TRUE(
        log.contains("LevelStateManager: Level durumu kaydedildi! Player Pos: (1.50, 0.00, -16.00), "
                     "Stickman: 12, Level: 3, "
                     "Road Scale: 1.25, Losing: True"));
    // Pins the member names, their order and the compact layout of the entry that later runs read
    // back.
    EXPECT_EQ(Preferences::getString("CurrentLevelState"),
              "{\"playerPosition\":{\"x\":1.5,\"y\":0.0,\"z\":-16.0},\"currentStickmanCount\":12,"
              "\"currentLevel\":3,\"roadScale\":1.25,\"wasLosing\":true}");
    LevelStateManager::StateRef saved = first.GetCurrentLevelState();
    ASSERT_NE(saved, nullptr);

    // Flushed at once: a new run finds it without any further save.
    LevelStateManager& k = restart(first);
    EXPECT_TRUE(k.HasLevelState());
    // HasLevelState looks at the store, while the print looks at memory. After a restart the first
    // says yes and the second still finds nothing until LoadLevelState has run.
    k.PrintCurrentLevelState();
    EXPECT_EQ(log.texts().back(), "LevelStateManager: Mevcut level durumu yok!");

    engine::Result<LevelStateManager::StateRef> loaded = k.LoadLevelState();
    ASSERT_TRUE(loaded && loaded.value);
    // The caller gets the very record that the keeper now holds, not a copy, and it is a different
    // object from the one saved in the earlier run.
    EXPECT_EQ(loaded.value, k.GetCurrentLevelState());
    EXPECT_NE(loaded.value, saved);
    EXPECT_TRUE(
        log.contains("LevelStateManager: Level durumu yüklendi! Player Pos: (1.50, 0.00, -16.00), Stickman: "
                     "12, Level: 3"));
    log.clear();
    EXPECT_TRUE(world.runDevCommand("LevelStateManager/Print Current Level State"));
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{
                  "LevelStateManager: Mevcut Level Durumu:", "  Player Position: (1.50, 0.00, -16.00)",
                  "  Stickman Count: 12", "  Level: 3", "  Road Scale: 1.25", "  Was Losing: True"}));

    // A second load hands out a new record that replaces the one in memory.
    LevelStateManager::StateRef before = k.GetCurrentLevelState();
    EXPECT_NE(k.LoadLevelState().value, before);
}

TEST_F(LevelStateTest, ClearForgetsBothCopies) {
    LevelStateManager& k = makeStateKeeper();
    k.SaveLevelState(Vec3{0, 1, 2}, 5, 2, 2.0f, false);
    log.clear();
    k.ClearLevelState();
    EXPECT_TRUE(log.contains("LevelStateManager: Level durumu temizlendi!"));
    EXPECT_FALSE(k.HasLevelState());
    EXPECT_EQ(k.GetCurrentLevelState(), nullptr);
    // Had only the record in memory been dropped, this load would bring the snapshot back from the
    // store.
    EXPECT_EQ(k.LoadLevelState().value, nullptr);
    EXPECT_TRUE(log.contains("LevelStateManager: Kaydedilmiş level durumu bulunamadı!"));
    k.PrintCurrentLevelState();
    EXPECT_EQ(log.texts().back(), "LevelStateManager: Mevcut level durumu yok!");
}

TEST_F(LevelStateTest, UnreadableEntryFailsToTheCallerAndKeepsTheRecord) {
    LevelStateManager& k = makeStateKeeper();
    k.SaveLevelState(Vec3{}, 7, 4, 1.0f, false);
    LevelStateManager::StateRef held = k.GetCurrentLevelState();
    for (const char* stored : {"{\"currentLevel\":", "", "null", "{\"currentLevel\":\"four\"}", "[1]"}) {
        SCOPED_TRACE(stored);
        // Writes past the keeper straight into the store. An entry that exists but holds "null" is
        // an error, unlike a missing entry, which loads as a null pointer.
        Preferences::setString("CurrentLevelState", stored);
        log.clear();
        engine::Result<LevelStateManager::StateRef> loaded = k.LoadLevelState();
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(loaded.error.empty());
        // The keeper logs nothing here; the failure reaches the caller only through the returned
        // error, so the caller has to look at it.
        EXPECT_TRUE(log.texts().empty());
        EXPECT_EQ(k.GetCurrentLevelState(), held);
    }
}

TEST_F(LevelStateTest, SnapshotThatCannotBeWrittenIsRefused) {
    LevelStateManager& k = makeStateKeeper();
    k.SaveLevelState(Vec3{}, 7, 4, 1.0f, false);
    std::string stored = Preferences::getString("CurrentLevelState");
    LevelStateManager::StateRef held = k.GetCurrentLevelState();
    log.clear();
    // JSON has no form for NaN, so the snapshot cannot be turned into text. The count 8 and level
    // 5 differ from the first save's 7 and 4, which makes a half-done update visible in either
    // place.
    k.SaveLevelState(Vec3{std::numeric_limits<float>::quiet_NaN(), 0, 0}, 8, 5, 1.0f, false);
    EXPECT_EQ(log.countContaining("Level durumu kaydedildi"), 0);
    std::vector<std::string> errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("LevelStateManager: Level durumu kaydedilirken hata: ", 0), 0u) << errors[0];
    EXPECT_EQ(Preferences::getString("CurrentLevelState"), stored);
    // The record in memory is still the stored one, and the developer print shows it.
    EXPECT_EQ(k.GetCurrentLevelState(), held);
    log.clear();
    k.PrintCurrentLevelState();
    EXPECT_TRUE(log.contains("  Stickman Count: 7"));
    EXPECT_TRUE(log.contains("  Level: 4"));
}

TEST_F(LevelStateTest, OneKeeperSurvivesSceneLoads) {
    world.registerScene({"Level", "Scenes/Level", [](engine::ObjectStore& s) {
                             s.createObject("LevelStateManager").addComponent<LevelStateManager>();
                         }});
    world.loadSceneNow("Level");
    LevelStateManager* first = LevelStateManager::Instance().get();
    ASSERT_NE(first, nullptr);
    // Gives the first keeper a record that only it holds in memory, so the last check shows that
    // the second load did not replace it.
    first->SaveLevelState(Vec3{}, 1, 1, 1.0f, false);
    log.clear();
    world.loadSceneNow("Level");
    step();
    EXPECT_EQ(LevelStateManager::Instance().get(), first);
    EXPECT_EQ(world.findComponents<LevelStateManager>().size(), 1u);
    // The log was cleared before the second load, so a start line here could only come from the
    // duplicate.
    EXPECT_FALSE(log.contains("LevelStateManager: Başlatıldı!"));
    EXPECT_NE(first->GetCurrentLevelState(), nullptr);
}

}  // namespace
