/*
 * Tests how LevelProgressManager keeps one progress record in step with a JSON file, from the
 * first default record to writes that fail. Most tests build a keeper through the FlowTest
 * fixture, call its operations, then compare three views of the outcome: the record in memory, the
 * file on disk and the captured log lines. Saves finish on a writer apart from the frames, so some
 * tests settle before they install a hook or clear the log. A second keeper removes itself while
 * one lives, which is why tests that want a fresh load destroy the old one first. The last two
 * tests load scenes to show that the same keeper stays across them.
 */
#include "game/flow/LevelProgressManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Time.h"
#include "engine/io/Json.h"
#include "support/FlowFixture.h"
#include "support/ReferenceJson.h"
#include "support/UnreadablePaths.h"

using engine::Files;
using engine::LogLevel;
using game::LevelProgress;
using game::LevelProgressManager;

namespace {

class ProgressTest : public testing_support::FlowTest {
  protected:
    // Reads the record back from disk rather than from the keeper, so a change that stayed in
    // memory shows up as a mismatch. The checks here do not stop the test: after a failed read or
    // parse it returns a default-built record, and the caller's own comparisons still run.
    LevelProgress fileRecord() {
        engine::Result<std::string> text = Files::readText(progressPath());
        EXPECT_TRUE(text) << text.error;
        engine::Result<std::optional<LevelProgress>> r = engine::Json::read<LevelProgress>(text.value);
        EXPECT_TRUE(r && r.value) << r.error;
        return r && r.value ? *r.value : LevelProgress{};
    }
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper, so
    // the calling test still goes on.
    void writeFile(const std::string& text) { ASSERT_TRUE(Files::writeText(progressPath(), text)); }
};

TEST_F(ProgressTest, FirstRunWritesTheDefaultRecordAtOnceInFieldOrder) {
    LevelProgressManager& k = makeKeeper();
    EXPECT_EQ(LevelProgressManager::instance.get(), &k);
    ASSERT_TRUE(Files::exists(progressPath()));
    EXPECT_EQ(saveLines(1), 1);
    EXPECT_EQ(log.countContaining("Level progress yüklendi"), 0);

    std::string text = Files::readText(progressPath()).value;
    const char* members[] = {"currentLevel",      "highestLevelReached", "lastPlayed",  "totalPlayTime",
                             "totalStickmanLost", "totalStickmanGained", "gamesPlayed", "gamesWon"};
    std::size_t at = 0;
    for (const char* m : members) {
        // The newline and four spaces tie the match to a member at the first indent level of the
        // pretty layout, so the same word elsewhere in the text does not count.
        std::size_t found = text.find(std::string("\n    \"") + m + "\": ");
        ASSERT_NE(found, std::string::npos) << m;
        // Each name has to start after the one before it, which pins the member order. The first
        // is compared with 0 and passes because the opening brace stands before it.
        EXPECT_GT(found, at) << m;
        at = found;
    }
    // The bytes the document mapping wrote for the same record.
    EXPECT_EQ(text, reference_json::Json::write(*k.GetProgress(), engine::JsonStyle::Pretty).value);
    LevelProgress p = fileRecord();
    EXPECT_EQ(p.currentLevel, 1);
    EXPECT_EQ(p.highestLevelReached, 1);
    EXPECT_NE(p.lastPlayed, engine::DateTime{});

    // The component check is logged by the first frame, not when the keeper is made, so a step has
    // to run before the line can be expected.
    step();
    EXPECT_TRUE(log.contains("LevelProgressManager: Tüm gerekli component'ler mevcut!"));
    EXPECT_TRUE(k.enabled());
}

TEST_F(ProgressTest, RecordSurvivesARestart) {
    {
        LevelProgressManager& k = makeKeeper();
        k.GoToLevel(7);
        // The first argument adds to the lost total and the second to the gained one: 3 + 2 = 5
        // lost and 5 + 0 = 5 gained over two games, of which only the first counts as won.
        k.UpdateGameStats(3, 5, true);
        k.UpdateGameStats(2, 0, false);
        k.UpdatePlayTime(41);
        destroyNow(k.object());
    }
    // Destroying the object has to empty the static instance; otherwise the keeper made next would
    // count as a duplicate and never load the file.
    EXPECT_FALSE(LevelProgressManager::instance);
    log.clear();
    LevelProgressManager& k = makeKeeper();
    EXPECT_TRUE(log.contains("Level progress yüklendi: Level 7"));
    // Loading a good file writes nothing back. Only a missing or unreadable file leads to a save
    // at start.
    EXPECT_EQ(allSaveLines(), 0);
    const LevelProgress& p = *k.GetProgress();
    EXPECT_EQ(p.currentLevel, 7);
    EXPECT_EQ(p.highestLevelReached, 7);
    EXPECT_EQ(p.totalPlayTime, 41);
    EXPECT_EQ(p.totalStickmanLost, 5);
    EXPECT_EQ(p.totalStickmanGained, 5);
    EXPECT_EQ(p.gamesPlayed, 2);
    EXPECT_EQ(p.gamesWon, 1);
}

// Every member of the record, as a file of this game holds them.
const char* const kFullRecord =
    "{\"currentLevel\": 0, \"highestLevelReached\": 1, \"lastPlayed\": \"2026-01-02T03:04:05\", "
    "\"totalPlayTime\": 0, \"totalStickmanLost\": 0, \"totalStickmanGained\": 0, \"gamesPlayed\": 0, "
    "\"gamesWon\": 4";

TEST_F(ProgressTest, UnreadableFileIsSetAsideAndReplacedByTheDefault) {
    struct Case {
        std::string content;
        std::string reason;
    };
    // Each content is paired with a piece of the message it must produce. 99999999999 is valid
    // JSON but larger than an int can hold, and "currentlevel" shows that member names match by
    // case. The last content both lacks highestLevelReached and has a null gamesWon, yet the wrong
    // type is what gets reported, so types are checked before missing members.
    const Case cases[] = {
        {"{\"currentLevel\": 9,", "parse error"},
        {"", "the file holds no progress record"},
        {"  \n", "the file holds no progress record"},
        {"null", "the file holds no progress record"},
        {"[3]", "expected an object, found array"},
        {"{\"currentLevel\": \"nine\"}", "currentLevel: expected an integer"},
        {"{\"currentLevel\": 99999999999}", "currentLevel"},
        {"{\"lastPlayed\": \"yesterday\"}", "lastPlayed"},
        // Parsed, but not this game's record: not a silent reset to level 1.
        {"{}",
         "the progress record lacks currentLevel, highestLevelReached, lastPlayed, totalPlayTime, "
         "totalStickmanLost, totalStickmanGained, gamesPlayed, gamesWon"},
        {"{\"ints\": {\"CurrentLevel\": 5}, \"floats\": {}, \"strings\": {}}",
         "the progress record lacks currentLevel"},
        {"{\"currentlevel\": 7, \"highestLevelReached\": 7, \"lastPlayed\": \"2026-01-02T03:04:05\", "
         "\"totalPlayTime\": 0, \"totalStickmanLost\": 0, \"totalStickmanGained\": 0, \"gamesPlayed\": 0, "
         "\"gamesWon\": 0}",
         "the progress record lacks currentLevel"},
        {"{\"currentLevel\": 7, \"lastPlayed\": \"2026-01-02T03:04:05\", \"totalPlayTime\": 0, "
         "\"totalStickmanLost\": 0, \"totalStickmanGained\": 0, \"gamesPlayed\": 0, \"gamesWon\": null}",
         "gamesWon: expected an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile(c.content);
        log.clear();
        LevelProgressManager& k = makeKeeper();
        std::vector<std::string> errors = log.texts(LogLevel::Error);
        // Exactly one error: moving the bad file aside and saving the default record add none of
        // their own when they succeed.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Progress yüklenirken hata: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_EQ(k.GetCurrentLevel(), 1);
        // The default record has to be on disk as well as in memory, so the next start loads
        // normally instead of meeting the bad file again.
        EXPECT_EQ(fileRecord().currentLevel, 1);
        EXPECT_EQ(saveLines(1), 1);

        // The player's old file is kept beside the new one.
        std::vector<std::string> names = dir.entries();
        std::string aside;
        for (const std::string& n : names)
            if (n.rfind("levelProgress.json.corrupt-", 0) == 0) aside = n;
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(Files::readText(dir / aside).value, c.content);
        // The kept copy goes before the next round, so the search for a corrupt- name can only
        // find the file of its own case.
        std::filesystem::remove(dir / aside);
        // Without this the next round's keeper would find a living one, remove itself and never
        // read the new content.
        destroyNow(k.object());
    }
}

// What is at the path is not a file to read (a FIFO would have blocked the open for ever, the
// sparse 30 GB file would have been read whole), or cannot even be looked at: an error, not
// "no file", and the same set-aside and default record.
TEST_F(ProgressTest, PathThatIsNoReadableFileIsAnErrorAndSetAside) {
    for (const testing_support::UnreadablePath& c : testing_support::unreadablePaths(1048576)) {
        SCOPED_TRACE(c.name);
        // Clears the record that the previous round's keeper wrote, so that make can put its own
        // kind of entry at the path. With nothing there, remove just returns false.
        std::filesystem::remove(progressPath());
        c.make(progressPath());
        log.clear();
        LevelProgressManager& k = makeKeeper();
        settle();
        // Compares the whole list, so a second error, for instance from setting the entry aside or
        // from the save, would fail here too.
        EXPECT_EQ(log.texts(LogLevel::Error),
                  std::vector<std::string>{"Progress yüklenirken hata: cannot read " + progressPath() + ": " +
                                           c.reason});
        EXPECT_EQ(saveLines(1), 1);
        EXPECT_EQ(fileRecord().currentLevel, 1);
        // The new record and the entry that was moved aside, with no temporary file left between
        // them.
        EXPECT_EQ(dir.entries().size(), 2u);
        for (const std::string& n : dir.entries())
            if (n != LevelProgressManager::kFileName) std::filesystem::remove(dir / n);
        destroyNow(k.object());
    }
}

// An unreadable file that cannot be moved aside is said so, and kept: the default record
// stays in memory, and no save overwrites the file until it can be moved.
TEST_F(ProgressTest, UnreadableFileThatCannotBeSetAsideIsKept) {
    writeFile("{\"currentLevel\": 9,");
    bool renameFails = true;
    // Fails only the rename step, with the error code whose text is "Permission denied"; 0 lets
    // the other steps pass. The flag is captured by reference, so the test can lift the failure
    // later without installing another hook.
    Files::setFaultHook([&](engine::WriteStep step, const std::string&) {
        return step == engine::WriteStep::Rename && renameFails ? EACCES : 0;
    });
    LevelProgressManager& k = makeKeeper();
    settle();
    std::string kept = progressPath() +
                       " could not be read and is kept; it could not be set aside: cannot move aside " +
                       progressPath() + ": Permission denied";
    std::vector<std::string> errors = log.texts(LogLevel::Error);
    // One start gives three errors in order: the load fails, the move aside fails, and the save of
    // the default record is refused because the unreadable file is still in place.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(errors[0].starts_with("Progress yüklenirken hata: ")) << errors[0];
    EXPECT_EQ(errors[1],
              "LevelProgressManager: Okunamayan progress dosyası kenara alınamadı: cannot move aside " +
                  progressPath() + ": Permission denied");
    EXPECT_EQ(errors[2], "Progress kaydedilirken hata: " + kept);
    EXPECT_EQ(k.GetCurrentLevel(), 1);
    // The jump changes the record in memory, but its save is refused as well, so the broken text
    // must still be there byte for byte.
    k.GoToLevel(4);
    EXPECT_EQ(allSaveLines(), 0);
    EXPECT_EQ(Files::readText(progressPath()).value, "{\"currentLevel\": 9,");

    // Once the file can be moved, the next save does so and writes.
    renameFails = false;
    log.clear();
    // No new keeper is needed: the running one remembers that the file is still to be moved, and
    // writes level 4, which it had held in memory since the refused save.
    k.SaveProgressManual();
    EXPECT_EQ(saveLines(4), 1);
    EXPECT_EQ(fileRecord().currentLevel, 4);
    EXPECT_EQ(dir.entries().size(), 2u) << "the old file beside the new one";
}

TEST_F(ProgressTest, ParsedValuesAreUsedUnchecked) {
    // kFullRecord has no closing brace, so the test can append a member of its own. The unknown
    // "extra" does not stop the load, and level 0 is taken as it stands although GoToLevel refuses
    // it.
    writeFile(std::string(kFullRecord) + ", \"extra\": true}");
    LevelProgressManager& k = makeKeeper();
    EXPECT_TRUE(log.contains("Level progress yüklendi: Level 0"));
    EXPECT_EQ(k.GetCurrentLevel(), 0);
    EXPECT_EQ(k.GetHighestLevelReached(), 1);
    EXPECT_EQ(k.GetProgress()->gamesWon, 4);
}

TEST_F(ProgressTest, PeriodicSaveOnceTheIntervalIsExceeded) {
    makeKeeper();
    log.clear();
    // A step is 0.02 s, so 1499 steps give 29.98 s. The checks stand just before and just after
    // the 30 s interval instead of on it.
    step(1499);  // 29.98 s
    EXPECT_EQ(allSaveLines(), 0);
    step(3);  // 30.04 s
    EXPECT_EQ(allSaveLines(), 1);
    // Step 2998 in all. The second save falls between 59.96 s and 60.10 s, about one interval
    // after the first, so the count starts again after each save.
    step(1496);  // 59.96 s
    EXPECT_EQ(allSaveLines(), 1);
    step(7);  // 60.10 s
    EXPECT_EQ(allSaveLines(), 2);

    // The game clock stands still at time scale 0.
    engine::Time::setTimeScale(0);
    // Would be 60 s at normal speed, enough for a further save if the timer ran on real time.
    step(3000);
    EXPECT_EQ(allSaveLines(), 2);
}

TEST_F(ProgressTest, ApplicationEventsSaveWhenLeavingOnly) {
    LevelProgressManager& k = makeKeeper();
    // With the periodic save off, a save line in the loop below can come only from the raised
    // event.
    k.autoSave = false;
    struct Case {
        const char* name;
        void (*raise)(engine::World&);
        int saves;
    };
    const Case cases[] = {
        {"paused", [](engine::World& w) { w.raisePause(true); }, 1},
        {"resumed", [](engine::World& w) { w.raisePause(false); }, 0},
        {"focus lost", [](engine::World& w) { w.raiseFocus(false); }, 1},
        {"focus gained", [](engine::World& w) { w.raiseFocus(true); }, 0},
        {"quit", [](engine::World& w) { w.raiseQuit(); }, 1},
    };
    // Runs 40 s, past the 30 s interval, before the first event, so the events are raised on a
    // keeper for which a periodic save would long have been due.
    step(2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.raise(world);
        EXPECT_EQ(saveLines(1), c.saves);
    }
    // autoSave off: 40 s of play brought no periodic save.
    log.clear();
    step(2000);
    EXPECT_EQ(allSaveLines(), 0);
}

TEST_F(ProgressTest, WinAndJumpMoveTheLevels) {
    LevelProgressManager& k = makeKeeper();
    // This is the keeper's live record, not a copy, so the cases below can set a starting state
    // directly through it.
    std::shared_ptr<LevelProgress> p = k.GetProgress();
    struct Case {
        int current, highest, wantCurrent, wantHighest;
    };
    // A win at the highest level raises both numbers (5, 5 to 6, 6). Replaying an older level
    // moves only the current one (3, 7 to 4, 7). At INT_MAX both stay where they are, since adding
    // one would overflow an int.
    for (Case c : {Case{5, 5, 6, 6}, Case{3, 7, 4, 7}, Case{INT_MAX, INT_MAX, INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(c.current);
        p->currentLevel = c.current;
        p->highestLevelReached = c.highest;
        log.clear();
        k.CompleteLevel();
        EXPECT_EQ(k.GetCurrentLevel(), c.wantCurrent);
        EXPECT_EQ(k.GetHighestLevelReached(), c.wantHighest);
        EXPECT_EQ(fileRecord().currentLevel, c.wantCurrent);
        EXPECT_EQ(saveLines(c.wantCurrent), 1);
        EXPECT_TRUE(log.contains("LevelProgressManager: Level Generator null! Sonraki level yüklenemiyor."));
        // The finished level in the text is one less than the new current level: 5 and 6 in the
        // first case. At the cap it therefore reads INT_MAX - 1, although the current level did
        // not move.
        EXPECT_TRUE(log.contains(engine::Log::format("Level {0} tamamlandı! Şimdi level {1}'deyiz.",
                                                     c.wantCurrent - 1, c.wantCurrent)));
    }

    // Zero and negative numbers are turned away before anything changes: no save, and the level is
    // still the INT_MAX left by the last case above.
    for (int bad : {0, -4, INT_MIN}) {
        log.clear();
        k.GoToLevel(bad);
        EXPECT_TRUE(log.contains(
            "LevelProgressManager: Geçersiz level numarası! Level numarası 0'dan büyük olmalı."));
        EXPECT_EQ(allSaveLines(), 0);
        EXPECT_EQ(k.GetCurrentLevel(), INT_MAX);
    }
    // Lowered from INT_MAX so that the jump to 1000 can be seen to raise it. The jump also shows
    // that a level far beyond the highest one reached is allowed.
    p->highestLevelReached = 12;
    log.clear();
    k.GoToLevel(1000);
    EXPECT_EQ(k.GetCurrentLevel(), 1000);
    EXPECT_EQ(k.GetHighestLevelReached(), 1000);
    EXPECT_EQ(fileRecord().currentLevel, 1000);
    EXPECT_TRUE(log.contains("LevelProgressManager: Level Generator null! Level yüklenemiyor."));
    EXPECT_TRUE(log.contains("Level 1000'e gidildi."));
}

TEST_F(ProgressTest, FailAndResetWorkOnTheSameRecord) {
    LevelProgressManager& k = makeKeeper();
    std::shared_ptr<LevelProgress> handedOut = k.GetProgress();
    k.GoToLevel(4);
    k.UpdateGameStats(INT_MAX, -3, true);
    // Both totals stop at the limits of int instead of wrapping: INT_MAX + 1 stays INT_MAX, and -3
    // + INT_MIN stays INT_MIN.
    k.UpdateGameStats(1, INT_MIN, true);
    k.UpdatePlayTime(90);
    EXPECT_EQ(handedOut->totalStickmanLost, INT_MAX);
    EXPECT_EQ(handedOut->totalStickmanGained, INT_MIN);

    log.clear();
    k.FailLevel();
    // Two games came from UpdateGameStats and the third from FailLevel, which counts the lost game
    // but leaves the level at 4.
    EXPECT_EQ(handedOut->gamesPlayed, 3);
    EXPECT_EQ(handedOut->currentLevel, 4);
    EXPECT_EQ(saveLines(4), 1);
    EXPECT_TRUE(log.contains("LevelProgressManager: Level Generator null! Level tekrar yüklenemiyor."));
    EXPECT_TRUE(log.contains("Level 4 başarısız! Tekrar deneniyor."));

    log.clear();
    k.ResetProgress();
    // Reset clears the fields in place, so code that took the pointer earlier sees the fresh
    // values without asking again.
    EXPECT_EQ(k.GetProgress(), handedOut);
    const LevelProgress& p = *handedOut;
    EXPECT_EQ(std::vector<int>({p.currentLevel, p.highestLevelReached, p.totalPlayTime, p.totalStickmanLost,
                                p.totalStickmanGained, p.gamesPlayed, p.gamesWon}),
              std::vector<int>({1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fileRecord().gamesPlayed, 0);
    EXPECT_TRUE(log.contains("LevelProgressManager: Level Generator null! Level 1 yüklenemiyor."));
    EXPECT_TRUE(log.contains("Progress sıfırlandı! Level 1'den başlıyoruz."));

    // A reload hands out a new record; the old holder keeps a detached one.
    k.GoToLevel(9);
    // The reload has to see the save that GoToLevel has only just started, or level 9 would be
    // lost and the older record from the reset would come back.
    k.LoadProgressManual();
    EXPECT_NE(k.GetProgress(), handedOut);
    EXPECT_EQ(k.GetCurrentLevel(), 9);
}

TEST_F(ProgressTest, FailedWriteKeepsTheChangesForTheNextSave) {
    LevelProgressManager& k = makeKeeper();
    // The default record's own write must be done before the hook goes in; otherwise that write
    // could fail too and the error count would be off.
    settle();
    // The returned text makes the write fail just before the rename, so the previous file is never
    // replaced and still holds level 1.
    Files::setBeforeRenameHook([](const std::string&) { return std::string("disk full"); });
    log.clear();
    k.GoToLevel(3);
    settle();
    std::vector<std::string> errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Progress kaydedilirken hata: ", 0), 0u) << errors[0];
    EXPECT_EQ(allSaveLines(), 0);
    EXPECT_EQ(fileRecord().currentLevel, 1);

    Files::setBeforeRenameHook({});
    // Nothing is set again before this call: level 3 stayed in memory after the failed write, and
    // the next save takes it from there.
    k.SaveProgressManual();
    EXPECT_EQ(fileRecord().currentLevel, 3);
}

// Logs one line in each of its frame steps.
class FrameMark : public engine::Component {
  protected:
    void onFrame() override { engine::Log::info("frame step"); }
};

// No frame waits for the disk: frames go on while the writer is held up, and the save's line
// comes at the start of a frame after the write, before that frame's own steps. Quitting
// waits, so its save's line is there when the quit returns.
TEST_F(ProgressTest, SaveLineComesAtTheStartOfALaterFrameAndQuitWaits) {
    LevelProgressManager& k = makeKeeper();
    world.createObject("Mark").addComponent<FrameMark>();
    // Lets the start-up lines and the first save's line out before the raw capture begins, since
    // the list below is compared whole.
    step();
    settle();
    // Atomic because the hook reads it on the writer's thread while the test changes it on its
    // own.
    std::atomic<bool> diskBusy = true;
    Files::setBeforeRenameHook([&](const std::string&) {
        while (diskBusy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::string();
    });
    engine::LogCapture raw;  // the lines as they come, without waiting for the writer
    k.GoToLevel(3);
    // Meant for later writes only: the test counts on the write of level 3 still waiting on
    // diskBusy during the three frames that follow.
    Files::setBeforeRenameHook({});
    step(3);
    EXPECT_EQ(raw.texts(),
              (std::vector<std::string>{"LevelProgressManager: Level Generator null! Level yüklenemiyor.",
                                        "Level 3'e gidildi.", "frame step", "frame step", "frame step"}));
    diskBusy = false;
    // Waits for the writer at most 400 times 5 ms, about 2 s, so a lost save fails the test
    // instead of hanging it. The step belongs inside the loop because the save's line is put out
    // only by a frame.
    for (int i = 0; i < 400 && !raw.contains("Level progress kaydedildi: Level 3"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        step();
    }
    std::vector<std::string> lines = raw.texts();
    auto saved = std::find(lines.begin(), lines.end(), "Level progress kaydedildi: Level 3");
    ASSERT_NE(saved, lines.end());
    ASSERT_NE(saved + 1, lines.end());
    EXPECT_EQ(*(saved + 1), "frame step") << "the line opens its frame";

    k.GoToLevel(4);
    // No step follows, so the line for level 4 can be there only if the quit itself waited for the
    // write and put the line out.
    world.raiseQuit();
    EXPECT_EQ(raw.texts().back(), "Level progress kaydedildi: Level 4");
}

// The keeper outlives the level scene, and each load brings a new builder: at the place of the
// scene's own keeper in the start order that builder builds the keeper's level, as at the first
// load, and the keeper's operations reach it. In a scene without one they only warn.
TEST_F(ProgressTest, EveryLoadOfTheLevelSceneBuildsTheKeepersLevel) {
    const char* const build = "ProceduralLevelGenerator: resetGameManager başladı!";
    for (const char* name : {"Level", "Menu"}) {
        // Captured by value below, because the scene function runs at each later load, long after
        // this loop variable is gone.
        const bool withBuilder = std::string(name) == "Level";
        world.registerScene(
            {name, std::string("Scenes/") + name, [withBuilder](engine::ObjectStore& s) {
                 if (withBuilder)
                     s.createObject("GameManager").addComponent<game::ProceduralLevelGenerator>();
                 s.createObject("LevelProgressManager").addComponent<LevelProgressManager>();
             }});
    }
    world.loadSceneNow("Level");
    // This reference stays good through the loads below, since the first keeper survives them and
    // the ones that the scenes create remove themselves.
    LevelProgressManager& k = *LevelProgressManager::instance;
    step();
    EXPECT_EQ(log.count("Kullanıcı level 1'den devam ediyor"), 1);
    EXPECT_EQ(log.count(build), 1);
    log.clear();
    k.CompleteLevel();
    EXPECT_EQ(log.countContaining("Level Generator null"), 0);
    // Still 1 after the clear: the win reached the builder and built level 2 straight away,
    // without waiting for a frame.
    EXPECT_EQ(log.count(build), 1);

    world.loadSceneNow("Menu");
    step();
    log.clear();
    // Level 2 becomes 3 and is saved although no builder is there; only the building is skipped.
    // The next load of the level scene then goes on from 3.
    k.CompleteLevel();
    EXPECT_EQ(saveLines(3), 1);
    EXPECT_TRUE(log.contains("LevelProgressManager: Level Generator null! Sonraki level yüklenemiyor."));
    k.LoadCurrentLevel();
    EXPECT_TRUE(log.contains("LevelProgressManager: Level Generator null! LoadCurrentLevel iptal ediliyor."));
    EXPECT_EQ(log.count(build), 0);

    world.loadSceneNow("Level");
    log.clear();
    step();
    EXPECT_EQ(log.count("Kullanıcı level 3'den devam ediyor"), 1);
    EXPECT_EQ(log.count(build), 1);
    EXPECT_EQ(world.findComponents<LevelProgressManager>().size(), 1u);
    log.clear();
    k.FailLevel();
    k.GoToLevel(7);
    k.ResetProgress();
    EXPECT_EQ(log.countContaining("Level Generator null"), 0);
    // One build each for the failed level, the jump to 7 and the reset.
    EXPECT_EQ(log.count(build), 3);
    // The line about going on from a level belongs to the start after a load, so neither the three
    // operations nor further frames may bring it again.
    step(3);
    EXPECT_EQ(log.countContaining("Kullanıcı level"), 0);
}

TEST_F(ProgressTest, SurvivesSceneLoadsAndALaterKeeperRemovesItself) {
    world.registerScene({"Level", "Scenes/Level", [](engine::ObjectStore& s) {
                             s.createObject("LevelProgressManager").addComponent<LevelProgressManager>();
                         }});
    world.loadSceneNow("Level");
    LevelProgressManager* first = LevelProgressManager::instance.get();
    ASSERT_NE(first, nullptr);
    step();
    first->GoToLevel(5);
    // Lets the save line for level 5 arrive before the clear, because the log must stay empty
    // through the second load.
    settle();
    log.clear();
    world.loadSceneNow("Level");
    step(2);
    EXPECT_EQ(LevelProgressManager::instance.get(), first);
    EXPECT_EQ(world.findComponents<LevelProgressManager>().size(), 1u);
    EXPECT_EQ(first->GetCurrentLevel(), 5);
    // The duplicate read no file, saved nothing and ran no start-up check.
    EXPECT_TRUE(log.texts().empty()) << log.texts().front();
    // A duplicate still listening would save as well, so a single line shows that only the first
    // keeper hears the quit.
    world.raiseQuit();
    EXPECT_EQ(saveLines(5), 1);
}

}  // namespace
