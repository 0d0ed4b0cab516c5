// Frontend: the SDL window (or the off-screen frame of a headless run), its events, its sound
// and the drawing of a world.
//
// One frame of the front end: pollEvents() (window, keyboard, mouse and touch events into the
// engine's input state and application state), the world's step, then render(). Headless,
// SDL runs on its dummy video and audio drivers and a software renderer draws into an
// off-screen surface, so no display is needed and the pixels can be read back directly; events
// then come only from handleEvent() (scripted input, tests), through the same translation as
// real ones. A windowed run without a display does not start: SDL would fall back to an
// off-screen driver and the game would run unseen (asking for one with SDL_VIDEODRIVER is
// allowed).
//
// Input routing, for each press or release: the full-screen advert when one shows, else the
// developer menu when open, else the screen interface (UiSystem), and then the engine's
// Input, which does not report a press the interface took (so a click on a button starts no
// drag). While the advert or the menu covers the game, the game's pointer does not follow the
// mouse. SDL finger events feed the engine's touches; SDL also turns the first finger into
// mouse events, which reach the interface and the mouse state as on a phone. Typing goes to
// the focused input field.
//
// Application state: minimising pauses the world, the window's focus is the world's, and the
// open developer menu pauses it as a full-screen advert does (World::setPaused), with the
// events and flushes that go with a pause.
//
// The front end never changes the world's state except through these feeds, the application
// state and the developer menu's commands.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "app/AdsOverlay.h"
#include "app/AudioOutput.h"
#include "app/DevMenu.h"
#include "app/HiddenTexts.h"
#include "app/SceneRenderer.h"
#include "app/TextRenderer.h"

namespace engine {
class World;
}

namespace frontend {

struct FrontendSettings {
    bool headless = false;
    int width = 450;
    int height = 800;
    std::string title = "Crowd Run";
    std::string fontPath = kDefaultFontPath;
};

class Frontend {
  public:
    explicit Frontend(const FrontendSettings& settings);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // False when SDL, the window or the renderer could not be set up; error() says why.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    bool headless() const { return headless_; }
    // Frame size in pixels (follows window resizes).
    int width() const { return width_; }
    int height() const { return height_; }
    // True when presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }
    // The window was closed (or SDL asked to quit).
    bool closeRequested() const { return closeRequested_; }
    // The window is minimised: the loop should neither step nor draw.
    bool minimised() const { return minimised_; }

    // Reads every pending SDL event into handleEvent (windowed runs).
    void pollEvents(engine::World& world);
    void handleEvent(const SDL_Event& event, engine::World& world);

    // Draws the world and presents the frame. With `capture` the frame is also kept for
    // saveScreenshot().
    void render(engine::World& world, bool capture = false);
    // Writes the last captured frame (headless: the last frame) as PNG. False, with the
    // reason in error(), when there is none or it cannot be written.
    bool saveScreenshot(const std::string& path);
    // The current frame's pixels (headless only; nullptr otherwise). ARGB8888.
    SDL_Surface* frameSurface() const { return frame_; }

    DevMenu& devMenu() { return devMenu_; }
    // The sound output, or nullptr before set-up.
    const AudioOutput* audio() const { return audio_.get(); }
    SDL_Renderer* renderer() const { return renderer_; }
    TextRenderer* text() const { return text_.get(); }
    const SceneRenderer& scene() const { return scene_; }

  private:
    void updateSize();
    // Window coordinates (SDL, top left) to frame pixels (top left).
    engine::Vec2 toFrame(float x, float y) const;
    // Frame pixels (top left) to the engine's screen (bottom left).
    engine::Vec2 toScreen(engine::Vec2 frame) const;
    // The advert or the developer menu is over the game and takes its input.
    bool covered(engine::World& world) const;
    void mouseMoved(engine::World& world, const SDL_MouseMotionEvent& e);
    void mouseButton(engine::World& world, const SDL_MouseButtonEvent& e);
    void pointerPressed(engine::World& world, engine::Vec2 frame);
    void pointerReleased(engine::World& world, engine::Vec2 frame);
    void finger(engine::World& world, const SDL_TouchFingerEvent& e);
    void typed(engine::World& world, const SDL_TextInputEvent& e);
    void key(engine::World& world, const SDL_KeyboardEvent& e);
    void windowEvent(engine::World& world, const SDL_WindowEvent& e);

    bool headless_ = false;
    bool sdlStarted_ = false;
    bool vsync_ = false;
    bool closeRequested_ = false;
    bool minimised_ = false;
    int width_ = 0, height_ = 0;
    // Frame pixels per window coordinate (above 1 on high-density displays).
    float pointScale_ = 1;
    // Who took the press that is held: its release goes there too.
    enum class PressOwner { None, Game, Advert, Menu };
    PressOwner pressOwner_ = PressOwner::None;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* frame_ = nullptr;
    SDL_Surface* captured_ = nullptr;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<AudioOutput> audio_;
    SceneRenderer scene_;
    AdsOverlay ads_;
    DevMenu devMenu_;
    HiddenTexts hiddenTexts_;
    // SDL finger ids to the small ids the engine's touches use.
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 0;
};

}  // namespace frontend
