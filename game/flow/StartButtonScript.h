// StartButtonScript: the start screen's button. A click plays an optional click sound and loads
// the level scene by name; when the world refuses that name, it loads the build-list scene whose
// path's file name (without extension) is the name, the lowest index first.
//
// The start scene binds the button's click to OnStartButtonClicked. The load is only requested:
// it happens at the end of the frame, and the sound does not delay it. Failures are logged and
// never passed on; a later click tries the whole road again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/present/AudioMixer.h"

namespace engine {
class AudioSource;
}

namespace game {

class StartButtonScript : public engine::Component {
  public:
    // Scene Settings.
    std::string levelSceneName = "Level";
    // Button Settings: play clickSound on a click; at creation an audio source is added to the
    // object when it has none (turning this on later adds none).
    bool addClickSound = true;
    // None: no sound.
    engine::AudioClipRef clickSound;

    void OnStartButtonClicked();

    // Developer commands.
    void TestStartButtonClick();
    void SetSceneNameToBasicLevel();
    void SetSceneNameToBasicLevel1();
    std::vector<engine::DevCommand> devCommands() override;

  protected:
    void onCreate() override;

  private:
    void LoadLevelScene();
    void LoadLevelSceneByIndex();
    // Build index of the first scene whose path's file name without extension is `sceneName`
    // (exact, case-sensitive), or -1.
    int GetSceneIndexByName(const std::string& sceneName) const;
    void setSceneName(const char* name);

    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
