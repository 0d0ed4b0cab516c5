/*
 * Turns a click into a request for the level scene, with a second attempt by build index when the
 * first one throws. Control passes from the click handler to the load by name, and from its catch
 * block to the load by index, so a request that returns normally ends the attempt. Both attempts
 * read levelSceneName when they run, which is why the naming commands take effect on the next
 * click.
 */
#include "game/flow/StartButtonScript.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/present/AudioSource.h"

namespace game {

using engine::Log;

void StartButtonScript::onCreate() {
    audioSource = object().getComponent<engine::AudioSource>();
    if (!audioSource && addClickSound) audioSource = object().addComponent<engine::AudioSource>();
}

void StartButtonScript::OnStartButtonClicked() {
    Log::info("StartButtonScript: Start button'a tıklandı! Level scene'ine geçiliyor...");
    // The handle may be empty even with the sound switched on, if the switch was off at creation
    // and the object had no source; the click then goes on in silence.
    if (addClickSound && clickSound)
        if (engine::AudioSource* source = audioSource.get()) source->playOneShot(clickSound);
    LoadLevelScene();
}

namespace {

// Makes a missing world an exception, so the catch blocks of both loaders handle it like a refused
// scene. A click without a world therefore logs two errors, one from each loader.
engine::World& liveWorld(const engine::Component& c) {
    engine::World* w = c.world();
    if (!w) throw std::runtime_error("no live world");
    return *w;
}

}  // namespace

void StartButtonScript::LoadLevelScene() {
    try {
        liveWorld(*this).loadScene(levelSceneName);
        // Reached only when the request did not throw.
        Log::info("StartButtonScript: " + levelSceneName + " scene'i yükleniyor...");
    } catch (const std::exception& e) {
        Log::error(std::string("StartButtonScript: Scene yüklenirken hata oluştu! ") + e.what());
        LoadLevelSceneByIndex();
    }
}

void StartButtonScript::LoadLevelSceneByIndex() {
    try {
        int index = GetSceneIndexByName(levelSceneName);
        // Index 0 is a valid scene, so the test is for a negative number.
        if (index < 0) {
            Log::error("StartButtonScript: " + levelSceneName + " scene'i bulunamadı!");
            return;
        }
        liveWorld(*this).loadScene(index);
        Log::info("StartButtonScript: {0} scene'i index {1} ile yükleniyor...", levelSceneName, index);
    } catch (const std::exception& e) {
        Log::error(std::string("StartButtonScript: Scene index ile yüklenirken hata! ") + e.what());
    }
}

int StartButtonScript::GetSceneIndexByName(const std::string& sceneName) const {
    const engine::World& w = liveWorld(*this);
    // Whole names are compared: "Level" does not match a path whose file name is "Level 2".
    for (int i = 0; i < w.sceneCount(); ++i)
        if (engine::Paths::fileNameWithoutExtension(w.scenePath(i)) == sceneName) return i;
    return -1;
}

void StartButtonScript::TestStartButtonClick() {
    OnStartButtonClicked();
}

// The name must not be null, since it is assigned to a std::string. It is not compared with the
// build list here, so a wrong one shows up at the next click.
void StartButtonScript::setSceneName(const char* name) {
    levelSceneName = name;
    Log::info(std::string("StartButtonScript: Scene adı '") + name + "' olarak ayarlandı!");
}

void StartButtonScript::SetSceneNameToBasicLevel() {
    setSceneName("Basic Level");
}

void StartButtonScript::SetSceneNameToBasicLevel1() {
    setSceneName("Basic Level 1");
}

std::vector<engine::DevCommand> StartButtonScript::devCommands() {
    return {{"Test Start Button Click", [this] { TestStartButtonClick(); }},
            {"Set Scene Name to 'Basic Level'", [this] { SetSceneNameToBasicLevel(); }},
            {"Set Scene Name to 'Basic Level 1'", [this] { SetSceneNameToBasicLevel1(); }}};
}

}  // namespace game
