/*
 * Drives the EnemyVSManager through its cycle: place an enemy area after a wait, fill it one red
 * stickman at a time, run the VS phase that sets the crowd's attack flag, then remove the area.
 * The first fixture is a bare world holding just the builder or crowd a test asks for; the second
 * loads the developer level, where the area meets a real fight. Tests step time frame by frame and
 * read the tracked area, the counts and flags, and the log lines that mark the stages.
 */
#include "game/crowd/EnemyVSManager.h"

#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/LevelVSScene.h"
#include "content/templates/ObstacleTemplates.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/EnemyManager.h"
#include "game/crowd/PlayerManager.h"
#include "game/level/ProceduralLevelGenerator.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using game::EnemyVSManager;
using testing_support::kFrame;

namespace {

// A spawner in a bare world with the game's enemy area template.
class EnemyVSManagerTest : public testing_support::WorldFixture {
  protected:
    // Puts the area template into Resources, from which a spawner without a template of its own
    // loads one at creation.
    EnemyVSManagerTest() { content::registerObstacleTemplates(); }
    // A failed assertion can leave the wait test early while the scale is 0, so it is put back
    // here.
    ~EnemyVSManagerTest() override { engine::Time::setTimeScale(1); }

    // The spawner derives its place from startZ: -32 + 20 = -12.
    void makeBuilder(float startZ) {
        builder = &world.createObject("GameManager").addComponent<game::ProceduralLevelGenerator>();
        builder->player_pos = {0, 0, startZ};
        // The cycle test only watches these two values, to show that filling by the spawner leaves
        // them alone.
        builder->min_stickman_possible = 80;
        builder->max_stickman_possible = 100;
    }
    // A crowd controller that switches itself off (no label): only its `attack` is read here.
    game::PlayerManager& makeCrowd() {
        SceneObject& root = world.createObject("Player");
        world.createObject("Visual", &root);
        world.createObject("Stickmans", &root);
        crowd = &root.addComponent<game::PlayerManager>();
        return *crowd;
    }
    // `setup` runs before the creation step, as a scene's settings would.
    EnemyVSManager& makeSpawner(const std::function<void(EnemyVSManager&)>& setup = {}) {
        SceneObject& o = world.createObject("EnemyVSManager");
        // Creation already looks for the template, the builder and the crowd. Settings must be in
        // by then, and a test that wants the other two linked calls makeBuilder and makeCrowd
        // first.
        o.setActive(false);
        spawner = &o.addComponent<EnemyVSManager>();
        if (setup) setup(*spawner);
        o.setActive(true);
        return *spawner;
    }
    // Steps until `done` holds or `seconds` have passed; true when it held.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        // Adding 0.5 rounds to the nearest frame, so 3.1 / 0.02 gives 155 even if the division
        // lands just below it.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            // Tested before the step, so a condition that already holds costs no frame.
            if (done()) return true;
            step();
        }
        // The loop has not yet tested the result of its last step.
        return done();
    }
    // The spawner's own first area, placed 3 s after its start.
    Ref<SceneObject> awaitFirstArea() {
        // The extra 0.1 s leaves a few spare frames. On a timeout the returned Ref is empty.
        stepUntil([&] { return bool(spawner->trackedEnemyArea()); }, 3.1);
        return spawner->trackedEnemyArea();
    }
    std::vector<std::string> spawnerLines() const {
        std::vector<std::string> out;
        // The area's EnemyManager writes to the same log, so lines are picked by prefix: rfind
        // with position 0 can match only at the start.
        for (const std::string& t : log.texts())
            if (t.rfind("EnemyVSManager: ", 0) == 0) out.push_back(t);
        return out;
    }

    game::ProceduralLevelGenerator* builder = nullptr;
    game::PlayerManager* crowd = nullptr;
    EnemyVSManager* spawner = nullptr;
};

// Quick settings: 3 red stickmen 0.5 s apart, the VS phase 0.5 s after them for 1 s.
void quick(EnemyVSManager& s) {
    // Counted from the placing, the adds come at 0, 0.5 and 1 s. A wait follows the last one too,
    // so the filling ends at 1.5 s, VS goes on at 2 s and off at 3 s.
    s.maxEnemiesPerArea = 3;
    s.enemySpawnDelay = 0.5f;
    s.vsStartDelay = 0.5f;
    s.vsDuration = 1.0f;
}

TEST_F(EnemyVSManagerTest, DefaultCyclePlacesFillsFightsAndRemovesTheArea) {
    makeBuilder(-32);
    makeCrowd();
    makeSpawner();
    EXPECT_EQ(spawner->levelGenerator.get(), builder);
    EXPECT_EQ(spawner->playerManager.get(), crowd);
    // This step runs the start stage, which begins the 3 s wait, so t0 is the zero for the times
    // below.
    step();
    const double t0 = engine::Time::time();
    EXPECT_EQ(spawnerLines(), (std::vector<std::string>{
                                  "EnemyVSManager: Başlatıldı!",
                                  "EnemyVSManager: Enemy Area template Resources'tan yüklendi!",
                                  "EnemyVSManager: Start metodu başladı!",
                                  "EnemyVSManager: Enemy Area spawn için bekleniyor...",
                              }));

    // Times after the start step at which each thing first happened.
    double placed = -1, allIn = -1, vsOn = -1, vsOff = -1, removed = -1;
    std::vector<double> adds;
    Ref<SceneObject> area;
    int lastCount = 0;
    bool lastActive = false;
    // 56 s reach past the last expected event, the end of the phase at 54 s.
    for (int frame = 0; frame < static_cast<int>(56 / kFrame); ++frame) {
        step();
        const double t = engine::Time::time() - t0;
        // The Ref turns false again once the area is removed, so placed < 0 is what keeps this
        // branch to a single run.
        if (!area && placed < 0 && spawner->trackedEnemyArea()) {
            area = spawner->trackedEnemyArea();
            placed = t;
            EXPECT_TRUE(
                log.contains("EnemyVSManager: Enemy Area spawn ediliyor - Position: (0.00, 0.00, -12.00)"));
        }
        // Only a rise counts as an add; the fall to 0 at the removal is passed over.
        if (spawner->GetEnemyCount() > lastCount) adds.push_back(t);
        lastCount = spawner->GetEnemyCount();
        if (allIn < 0 && log.contains("EnemyVSManager: Tüm enemy'ler spawn edildi!")) allIn = t;
        // Runs on each change of the flag. A rise stores vsOn and a fall stores vsOff, and in that
        // same frame the crowd's attack must already agree.
        if (spawner->IsVSActive() != lastActive) {
            (lastActive ? vsOff : vsOn) = t;
            EXPECT_EQ(crowd->attack, spawner->IsVSActive());
            lastActive = spawner->IsVSActive();
        }
        // An empty Ref means removal only after an area has been seen.
        if (placed >= 0 && removed < 0 && !area) removed = t;
    }
    // Each at its time or within the frame after it.
    auto at = [](double t, double want) { return t > want - 1e-6 && t < want + kFrame + 1e-6; };
    EXPECT_PRED2(at, placed, 3.0);
    ASSERT_EQ(adds.size(), 20u);
    // The first add comes in the frame of the placing. For k = 19 the time is 3 + 38 = 41 s.
    for (std::size_t k = 0; k < adds.size(); ++k)
        EXPECT_PRED2(at, adds[k], 3.0 + 2.0 * static_cast<double>(k));
    // The 2 s wait after the twentieth add ends the filling at 43 s; the start delay adds 1 s and
    // the phase 10 s.
    EXPECT_PRED2(at, allIn, 43.0);
    EXPECT_PRED2(at, vsOn, 44.0);
    EXPECT_PRED2(at, vsOff, 54.0);
    // Exact equality holds because the area goes in the very frame in which the flag is cleared.
    EXPECT_EQ(removed, vsOff);
    EXPECT_FALSE(crowd->attack);
    EXPECT_FALSE(spawner->trackedEnemyManager());
    EXPECT_EQ(spawner->GetEnemyCount(), 0);
    EXPECT_EQ(log.count("EnemyManager: Yeni enemy spawn ediliyor - Mevcut sayı: 19"), 1);
    for (const char* line :
         {"EnemyVSManager: VS sistemi aktif!", "EnemyVSManager: Player attack modu aktif edildi!",
          "EnemyVSManager: VS sistemi deaktif!", "EnemyVSManager: Player attack modu deaktif edildi!",
          "EnemyVSManager: Enemy Area temizleniyor..."})
        EXPECT_EQ(log.count(line), 1) << line;
    // Placed outside the stickman range: the builder's range is untouched.
    EXPECT_EQ(builder->min_stickman_possible, 80);
    EXPECT_EQ(builder->max_stickman_possible, 100);
    // Nothing repeats by itself.
    stepSeconds(5);
    EXPECT_FALSE(spawner->trackedEnemyArea());
    EXPECT_EQ(log.count("EnemyVSManager: VS sistemi başlatılıyor..."), 1);
}

TEST_F(EnemyVSManagerTest, PlacingAnAreaLogsAndFillsItsGroupAtOnce) {
    makeBuilder(-32);
    makeSpawner();
    step();
    // Drops the start-up lines, so that the list below is what one call writes. It shows that the
    // first red stickman is added inside the call and the others wait.
    log.clear();
    spawner->SpawnEnemyArea();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "EnemyVSManager: Enemy Area spawn ediliyor - Position: (0.00, 0.00, -12.00)",
                               "EnemyVSManager: EnemyManager bulundu!",
                               "EnemyVSManager: 20 enemy spawn ediliyor...",
                               "EnemyManager: Yeni enemy spawn ediliyor - Mevcut sayı: 0",
                               "EnemyManager: Enemy spawn edildi - Yeni sayı: 1",
                               "EnemyVSManager: Enemy Area başarıyla oluşturuldu!",
                           }));
    SceneObject& area = *spawner->trackedEnemyArea();
    EXPECT_EQ(area.name(), "Enemy Area");
    EXPECT_EQ(area.parent(), nullptr);
    EXPECT_EQ(area.position(), (Vec3{0, 0, -12}));
    EXPECT_EQ(area.rotation(), engine::Quat::identity());
    // The group is the area's child 2; the copy's label shows the count.
    EXPECT_EQ(spawner->trackedEnemyManager().get(), area.child(2)->getComponent<game::EnemyManager>());
    EXPECT_EQ(area.child(2)->child(0)->tag(), "red_stickman");
    // The count stands on the frame (child 1), which hides with a beaten area.
    EXPECT_EQ(area.child(1)->findChild("Count")->getComponent<engine::TextLabel>()->text, "1");
    EXPECT_FALSE(spawner->trackedEnemyManager()->isAttacking());
    ASSERT_TRUE(builder->elements);
    // The builder's element list does not receive the area; the spawner alone tracks it.
    EXPECT_TRUE(builder->elements->empty());
}

TEST_F(EnemyVSManagerTest, SpawnPositionComesFromAPointOrTwentyUnitsAheadOfTheStart) {
    SceneObject& point = world.createObject("Point");
    point.setPosition({3, 0.5f, 7});
    SceneObject& gone = world.createObject("Gone");
    world.destroy(gone);
    // Must be made before the step, because afterwards the plain reference has no object left to
    // refer to.
    Ref<SceneObject> goneRef(gone);
    step();
    struct Case {
        const char* name;
        bool builder;
        std::vector<Ref<SceneObject>> points;
        Vec3 want;
    };
    // A destroyed point counts as no point, so the fallback applies: 20 units along z from the
    // builder's start, or from zero without a builder.
    const Case cases[] = {
        {"no builder", false, {}, {0, 0, 20}},
        {"start at -32", true, {}, {0, 0, -12}},
        {"one point", true, {Ref<SceneObject>(point)}, {3, 0.5f, 7}},
        {"destroyed point", true, {goneRef}, {0, 0, -12}},
        {"destroyed point, no builder", false, {goneRef}, {0, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the builder of the case before, since the clean-up below uses this pointer to
        // decide whether there is one to destroy.
        builder = nullptr;
        if (c.builder) makeBuilder(-32);
        makeSpawner([&](EnemyVSManager& s) { s.enemySpawnPoints = c.points; });
        spawner->SpawnEnemyArea();
        ASSERT_TRUE(spawner->trackedEnemyArea());
        EXPECT_EQ(spawner->trackedEnemyArea()->position(), c.want);
        EXPECT_TRUE(log.contains(
            engine::Log::format("EnemyVSManager: Enemy Area spawn ediliyor - Position: {0}", c.want)));
        // The next line still reads the spawner, which works because a destroyed object stays
        // until the frame is stepped.
        world.destroy(spawner->object());
        world.destroy(*spawner->trackedEnemyArea());
        if (builder) world.destroy(builder->object());
        step();
    }
}

TEST_F(EnemyVSManagerTest, NoRedStickmenToAddGoesStraightToTheVSPhase) {
    // Zero and a negative number both mean nothing to add, but the log shows the number as given.
    for (int n : {0, -3}) {
        SCOPED_TRACE(n);
        makeSpawner([&](EnemyVSManager& s) {
            quick(s);
            s.maxEnemiesPerArea = n;
        });
        log.clear();
        // The filling ends inside this call, so its last line and the start of the phase come
        // before the line that reports the finished area. The phase takes about 1.5 s and is over
        // before the spawner's own 3 s wait could place another area.
        spawner->SpawnEnemyArea();
        std::vector<std::string> lines = spawnerLines();
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[2], "EnemyVSManager: " + std::to_string(n) + " enemy spawn ediliyor...");
        EXPECT_EQ(lines[3], "EnemyVSManager: Tüm enemy'ler spawn edildi!");
        EXPECT_EQ(lines[4], "EnemyVSManager: VS sistemi başlatılıyor...");
        EXPECT_EQ(lines[5], "EnemyVSManager: Enemy Area başarıyla oluşturuldu!");
        EXPECT_EQ(spawner->GetEnemyCount(), 0);
        // No crowd controller: the phase changes only its own flag.
        ASSERT_TRUE(stepUntil([&] { return spawner->IsVSActive(); }, 0.6));
        ASSERT_TRUE(stepUntil([&] { return !spawner->IsVSActive(); }, 1.1));
        EXPECT_FALSE(log.contains("EnemyVSManager: Player attack modu aktif edildi!"));
        step();
        EXPECT_FALSE(spawner->trackedEnemyArea());
        world.destroy(spawner->object());
        step();
    }
}

// The group can be removed by command, switched off or destroyed by other code. The filling treats
// all three alike, though a switched-off group still exists.
TEST_F(EnemyVSManagerTest, AGroupGoneWhileFillingEndsTheFillingWithoutAVSPhase) {
    struct Case {
        const char* name;
        std::function<void(EnemyVSManager&)> remove;
    };
    const Case cases[] = {
        {"cleanup command", [](EnemyVSManager& s) { s.DebugCleanup(); }},
        {"group switched off", [](EnemyVSManager& s) { s.trackedEnemyManager()->object().setActive(false); }},
        {"area destroyed elsewhere", [this](EnemyVSManager& s) { world.destroy(*s.trackedEnemyArea()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSpawner(quick);
        Ref<SceneObject> area = awaitFirstArea();
        ASSERT_TRUE(area);
        // One frame in, the filling is inside its 0.5 s wait, so the group goes between the first
        // and the second add. The loss is noticed only when that wait ends.
        step();
        c.remove(*spawner);
        ASSERT_TRUE(stepUntil(
            [&] {
                return log.contains(
                    "EnemyVSManager: EnemyManager destroy edilmiş, enemy spawn iptal edildi!");
            },
            0.6));
        // A destroyed area reads as missing: no count, and a clean-up has nothing to remove.
        if (!area) {
            EXPECT_EQ(spawner->GetEnemyCount(), 0);
            // The count is compared before and after, because the command case has already written
            // this line once.
            int cleanups = log.count("EnemyVSManager: Enemy Area temizleniyor...");
            spawner->DebugCleanup();
            EXPECT_EQ(log.count("EnemyVSManager: Enemy Area temizleniyor..."), cleanups);
        }
        // Covers the rest of the quick cycle, so a phase that was still pending would show.
        stepSeconds(3);
        EXPECT_FALSE(log.contains("EnemyVSManager: Tüm enemy'ler spawn edildi!"));
        EXPECT_FALSE(log.contains("EnemyVSManager: VS sistemi başlatılıyor..."));
        // Only the case with the switched-off group still has its area here.
        if (area) world.destroy(*area);
        world.destroy(spawner->object());
        step();
        log.clear();
    }
}

TEST_F(EnemyVSManagerTest, ACopyWithoutEnemyManagerStaysTrackedAndUnfilled) {
    engine::Template plain("Plain Area");
    // A template set before creation is kept, and the one in Resources is not loaded.
    makeSpawner([&](EnemyVSManager& s) { s.enemyAreaTemplate = plain.root(); });
    EXPECT_FALSE(log.contains("EnemyVSManager: Enemy Area template Resources'tan yüklendi!"));
    spawner->SpawnEnemyArea();
    EXPECT_TRUE(log.contains("EnemyVSManager: EnemyManager bulunamadı!"));
    EXPECT_TRUE(log.contains("EnemyVSManager: Enemy Area başarıyla oluşturuldu!"));
    ASSERT_TRUE(spawner->trackedEnemyArea());
    EXPECT_EQ(spawner->trackedEnemyArea()->name(), "Plain Area");
    EXPECT_EQ(spawner->GetEnemyCount(), 0);
    // Longer than the default cycle, which ends 54 s after the start, so a late phase or removal
    // would show.
    stepSeconds(60);
    EXPECT_TRUE(spawner->trackedEnemyArea());
    EXPECT_FALSE(log.contains("EnemyVSManager: VS sistemi başlatılıyor..."));
}

TEST_F(EnemyVSManagerTest, MissingTemplateIsReportedAndNothingIsPlaced) {
    // Undoes the fixture's registration before the spawner looks for the template.
    engine::Resources::remove(content::kEnemyAreaPath);
    makeSpawner();
    EXPECT_TRUE(
        log.contains("EnemyVSManager: Enemy Area template yüklenemedi! Template "
                     "Resources/Prefabs/Enemy Area konumunda olmalı!"));
    stepSeconds(3.1);
    spawner->DebugSpawnEnemyArea();
    // One report comes from the spawner's own attempt after 3 s and one from the command.
    EXPECT_EQ(log.count("EnemyVSManager: Enemy Area template bulunamadı!"), 2);
    // The attempt ends before a position is logged.
    EXPECT_FALSE(log.contains("EnemyVSManager: Enemy Area spawn ediliyor - Position: (0.00, 0.00, 20.00)"));
    EXPECT_EQ(world.find("Enemy Area"), nullptr);
    EXPECT_EQ(spawner->GetEnemyCount(), 0);
}

TEST_F(EnemyVSManagerTest, ManualPhaseReplacesTheKeptOneAndStopLeavesTheCrowdAlone) {
    makeCrowd();
    makeSpawner(quick);
    Ref<SceneObject> area = awaitFirstArea();
    ASSERT_TRUE(area);
    // The filling ends on a switched-off group, so its own phase never starts and only manual
    // phases run.
    step();
    spawner->trackedEnemyManager()->object().setActive(false);
    // Longer than the 0.5 s between adds, so the filling wakes, meets the inactive group and ends
    // before it is switched on again.
    stepSeconds(1);
    spawner->trackedEnemyManager()->object().setActive(true);

    spawner->StartVSManually();
    // Shorter than the start delay of 0.5 s, so the first manual phase is still waiting when the
    // second takes its place.
    stepSeconds(0.2);
    spawner->StartVSManually();
    EXPECT_EQ(log.count("EnemyVSManager: VS sistemi manuel olarak başlatıldı!"), 2);
    ASSERT_TRUE(stepUntil([&] { return spawner->IsVSActive(); }, 0.6));
    EXPECT_TRUE(crowd->attack);
    spawner->StopVS();
    EXPECT_FALSE(spawner->IsVSActive());
    EXPECT_FALSE(spawner->manualVSRunning());
    EXPECT_TRUE(log.contains("EnemyVSManager: VS sistemi durduruldu!"));
    // Longer than the 1 s phase, so either one, if still running, would have logged its end.
    stepSeconds(2);
    // Both manual phases are gone: nothing clears the crowd or removes the area.
    EXPECT_TRUE(crowd->attack);
    EXPECT_FALSE(log.contains("EnemyVSManager: VS sistemi deaktif!"));
    EXPECT_TRUE(area);

    // A manual phase left to run removes the tracked area at its end.
    spawner->DebugStartVS();
    // The delay of 0.5 s and the phase of 1 s make 1.5 s, with 0.1 s to spare.
    ASSERT_TRUE(stepUntil([&] { return !area; }, 1.6));
    // Of the three manual phases only this last one reached its end.
    EXPECT_EQ(log.count("EnemyVSManager: VS sistemi deaktif!"), 1);
    EXPECT_FALSE(crowd->attack);
}

TEST_F(EnemyVSManagerTest, StopDoesNotStopThePhaseThatTheFillingStarted) {
    makeSpawner(quick);
    awaitFirstArea();
    // The filling takes 1.5 s and the start delay 0.5 s, so the flag rises 2 s after the placing.
    ASSERT_TRUE(stepUntil([&] { return spawner->IsVSActive(); }, 2.1));
    // Clears the flag, but the phase that the filling began is not the manual one that a stop
    // ends. It runs on and still removes the area.
    spawner->DebugStopVS();
    EXPECT_FALSE(spawner->IsVSActive());
    Ref<SceneObject> area = spawner->trackedEnemyArea();
    ASSERT_TRUE(stepUntil([&] { return !area; }, 1.1));
    EXPECT_TRUE(log.contains("EnemyVSManager: VS sistemi deaktif!"));
}

TEST_F(EnemyVSManagerTest, SecondAreaWhileFillingTakesOverBothFillings) {
    makeSpawner([](EnemyVSManager& s) {
        // The quick settings go in first; the two longer delays then make the fillings overlap.
        quick(s);
        s.enemySpawnDelay = 1.0f;
        s.vsStartDelay = 2.0f;
    });
    Ref<SceneObject> first = awaitFirstArea();
    ASSERT_TRUE(first);
    // By now the first filling has added at 0 and 1 s, both to the first area. Its third add is
    // due at 2 s, after the second area has become the tracked one.
    stepSeconds(1.5);
    spawner->SpawnEnemyArea();
    Ref<SceneObject> second = spawner->trackedEnemyArea();
    // The first filling adds its second and third to the newest area.
    stepSeconds(3.1);
    EXPECT_EQ(first->child(2)->childCount(), 2);
    // Three come from the second area's own filling and one from the first filling.
    EXPECT_EQ(second->child(2)->childCount(), 4);
    EXPECT_EQ(log.count("EnemyVSManager: Tüm enemy'ler spawn edildi!"), 2);
    EXPECT_EQ(log.count("EnemyVSManager: VS sistemi başlatılıyor..."), 2);
    // The first filling ends at 3 s, so its phase goes on at 5 s and off at 6 s. It removes
    // whatever is tracked then, which is the second area.
    ASSERT_TRUE(stepUntil([&] { return !second; }, 2));
    // The second phase finds nothing tracked left to remove; the first area stays.
    stepSeconds(2);
    // The second filling started at 1.5 s and ended at 4.5 s, so its phase is over at 7.5 s,
    // within these 2 s.
    EXPECT_EQ(log.count("EnemyVSManager: VS sistemi deaktif!"), 2);
    EXPECT_EQ(log.count("EnemyVSManager: Enemy Area temizleniyor..."), 1);
    EXPECT_TRUE(first);
}

TEST_F(EnemyVSManagerTest, LevelRestartRemovesTheAreaAndPlacesANewOneLater) {
    makeSpawner(quick);
    Ref<SceneObject> old = awaitFirstArea();
    ASSERT_TRUE(old);
    spawner->StartVSManually();
    step();
    // The spawner lets go of the area and the manual phase at once, while the area object itself
    // goes with the next step.
    spawner->OnLevelRestart();
    EXPECT_FALSE(spawner->trackedEnemyArea());
    EXPECT_FALSE(spawner->manualVSRunning());
    EXPECT_TRUE(log.contains("EnemyVSManager: Level yeniden başlatıldı!"));
    step();
    EXPECT_FALSE(old);
    // With the frame before, this is just short of 3 s: the restart begins the full wait again,
    // and the new area comes within the next 0.2 s.
    stepSeconds(2.9);
    EXPECT_FALSE(spawner->trackedEnemyArea());
    ASSERT_TRUE(stepUntil([&] { return bool(spawner->trackedEnemyArea()); }, 0.2));
}

TEST_F(EnemyVSManagerTest, EveryWaitStandsStillAtTimeScaleZero) {
    makeSpawner(quick);
    // The start stage has to run first, so that the 3 s wait is already under way when time stops.
    step();
    engine::Time::setTimeScale(0);
    stepSeconds(4);
    EXPECT_FALSE(spawner->trackedEnemyArea());
    engine::Time::setTimeScale(1);
    Ref<SceneObject> area = awaitFirstArea();
    ASSERT_TRUE(area);
    engine::Time::setTimeScale(0);
    // Four times the 0.5 s between adds, yet no second red stickman appears.
    stepSeconds(2);
    EXPECT_EQ(spawner->GetEnemyCount(), 1);
    engine::Time::setTimeScale(1);
    ASSERT_TRUE(stepUntil([&] { return spawner->IsVSActive(); }, 2.1));
    engine::Time::setTimeScale(0);
    // Twice the length of the phase, which therefore neither ends nor removes the area.
    stepSeconds(2);
    EXPECT_TRUE(spawner->IsVSActive());
    EXPECT_TRUE(area);
}

TEST_F(EnemyVSManagerTest, DeveloperCommandsAreListedAndRun) {
    makeSpawner(quick);
    std::vector<std::string> labels;
    for (const engine::DevCommandGroup& g : world.devCommandMenu())
        if (g.component == "EnemyVSManager") labels = g.labels;
    EXPECT_EQ(labels, (std::vector<std::string>{"Spawn Enemy Area", "Start VS System", "Stop VS System",
                                                "Cleanup Enemy Area"}));
    // A command is addressed by the component's name, a slash and its label.
    ASSERT_TRUE(world.runDevCommand("EnemyVSManager/Spawn Enemy Area"));
    Ref<SceneObject> area = spawner->trackedEnemyArea();
    EXPECT_TRUE(area);
    ASSERT_TRUE(world.runDevCommand("EnemyVSManager/Start VS System"));
    EXPECT_TRUE(spawner->manualVSRunning());
    ASSERT_TRUE(world.runDevCommand("EnemyVSManager/Stop VS System"));
    EXPECT_FALSE(spawner->manualVSRunning());
    ASSERT_TRUE(world.runDevCommand("EnemyVSManager/Cleanup Enemy Area"));
    // The clean-up takes effect on the object with this step, after which the Ref reads as empty.
    step();
    EXPECT_FALSE(area);
}

// The developer scene: the level scene with the spawner's object after the builder's.
class EnemyVSLevelTest : public testing_support::WorldFixture {
  protected:
    EnemyVSLevelTest() {
        content::registerContent(world);
        world.loadSceneNow(content::kEnemyVSLevelSceneName);
        builder = game::ProceduralLevelGenerator::instance.get();
        // Set before the first step, because the builder does its work in the start stage and must
        // find the fixed scale there.
        builder->road_scale_draw = [] { return 1.0f; };
        spawner = world.findComponent<EnemyVSManager>();
        step();
        // Taken after the step, because the builder copies the player object during its start.
        crowd = game::PlayerManager::instance.get();
        // The crowd stands still, so the test alone decides when it meets the area.
        crowd->player_speed_vertical = 0;
    }

    game::ProceduralLevelGenerator* builder = nullptr;
    game::PlayerManager* crowd = nullptr;
    EnemyVSManager* spawner = nullptr;
};

TEST_F(EnemyVSLevelTest, CrowdBeatsTheAreaWhileItIsFilled) {
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->object().name(), content::kEnemySpawnerObjectName);
    EXPECT_EQ(spawner->levelGenerator.get(), builder);
    // The builder copies the player object at its start, after the scene search at creation.
    EXPECT_FALSE(spawner->playerManager);
    EXPECT_FALSE(crowd->attack);

    // 200 frames are 4 s, enough for the 3 s wait before the first area.
    for (int i = 0; i < 200 && !spawner->trackedEnemyArea(); ++i) step();
    Ref<SceneObject> area = spawner->trackedEnemyArea();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->position(), (builder->player_pos + Vec3{0, 0, 20}));
    EXPECT_EQ(spawner->GetEnemyCount(), 1);

    // Only the spawner's area is left on the road: the builder's gates and obstacles go.
    for (const Ref<SceneObject>& element : *builder->elements)
        for (const char* tag : {"gate", "obstacle", "spikes", "enemy"})
            if (element && element->compareTag(tag)) world.destroy(*element);
    crowd->startSequence(crowd->updateNumberOfPlayerStickman(5));
    step();
    // Puts the crowd straight onto the area, so that contact follows within the next frames.
    crowd->object().setPosition(area->position());
    for (int i = 0; i < 100 && !log.contains("EnemyManager: disableEnemyArea başladı!"); ++i) step();
    // The red stickman may fall in the very contact phase that starts the fight.
    EXPECT_EQ(log.countContaining("EnemyManager: VS savaşı başladı! 1 enemy vs "), 1);
    ASSERT_TRUE(log.contains("EnemyManager: disableEnemyArea başladı!"));
    // Not filled from the range, so the area has no zone references; it still shrinks and goes.
    EXPECT_TRUE(log.contains("EnemyManager: enemy_zone_animator null!"));
    EXPECT_TRUE(log.contains("EnemyManager: enemy_zone_sprite null!"));
    EXPECT_TRUE(log.contains("EnemyManager: Child 0 scale değiştirildi!"));
    // The crowd was set to 5 and lost one to the single red stickman.
    EXPECT_EQ(crowd->parent_stickmans->childCount(), 4);
    for (int i = 0; i < 150 && area; ++i) step();
    EXPECT_FALSE(area);
    // Gives the filling time to wake from its wait and find the group gone, which must end it
    // without a phase.
    stepSeconds(2);
    EXPECT_TRUE(log.contains("EnemyVSManager: EnemyManager destroy edilmiş, enemy spawn iptal edildi!"));
    EXPECT_FALSE(log.contains("EnemyVSManager: VS sistemi başlatılıyor..."));
    EXPECT_TRUE(crowd->gamestate);
}

}  // namespace
