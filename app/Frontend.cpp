/*
 * Owns the SDL window, or an off-screen surface when headless, routes SDL events to the advert
 * overlay, the developer menu or the game, and draws each frame. Construction can stop early with
 * error_ set, leaving renderer_ null, in which case render does nothing. Overlays work in frame
 * pixels with y downwards, while the game and its interface get points with y upwards. The taker
 * of a press is remembered until the release, so both halves reach the same place. render paints
 * from back to front: sky and world, labels, interface, adverts, menu.
 */
#include "app/Frontend.h"

#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "app/DirectFill.h"
#include "app/UiRenderer.h"
#include "app/WorldLabels.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/present/Viewport.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace frontend {

namespace {

const SDL_Color kSky{142, 196, 240, 255};

// SDL found a display, or the driver in use was asked for by name. Without a display SDL falls
// back to its off-screen or dummy driver, which would draw into nothing.
bool displayFound() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty does not count as asking for a driver.
    if (!driver || (asked && *asked)) return true;
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

Frontend::Frontend(const FrontendSettings& settings) : headless_(settings.headless) {
    if (headless_) {
        // Overrides any SDL_VIDEODRIVER in the environment: a headless run must never try a
        // display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        // An earlier headless front end's override would hide the display from this one.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL: ") + SDL_GetError();
        return;
    }
    // Set before the later checks, so the destructor shuts the subsystems down even when the
    // constructor returns early.
    sdlStarted_ = true;
    if (!headless_ && !displayFound()) {
        error_ =
            "no display was found (DISPLAY and WAYLAND_DISPLAY are not set): run the game on a desktop, or "
            "headless with --headless --frames N";
        return;
    }
    if (headless_) {
        frame_ =
            SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (frame_) renderer_ = SDL_CreateSoftwareRenderer(frame_);
    } else {
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, SDL_WINDOW_RESIZABLE);
        if (window_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // The software fallback does not ask for vsync, which is why vsync_ is read below from
            // the renderer actually made and not from the flags requested.
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer_) {
        error_ = std::string("cannot create the renderer: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    text_ = std::make_unique<TextRenderer>(renderer_, settings.fontPath);
    audio_ = std::make_unique<AudioOutput>(headless_ ? "dummy" : "");
    // Needs the renderer, whose output size it reads.
    updateSize();
}

Frontend::~Frontend() {
    // Order matters: closing the audio waits for its thread, the text renderer was built on
    // renderer_ and goes before it, and the renderer goes before the surface or window it draws
    // into. SDL itself is shut down last.
    audio_.reset();
    text_.reset();
    if (captured_) SDL_FreeSurface(captured_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Frontend::updateSize() {
    int w = 0, h = 0;
    // A failed query or an empty size keeps the previous width and height, so neither is
    // overwritten with zero.
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // Mouse events come in window points, which on a high-density display are larger than pixels:
    // a window 800 points wide with 1600 pixels of output gives 2. Without a window the factor is
    // 1.
    pointScale_ = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
    engine::Viewport::setSize(width_, height_);
}

engine::Vec2 Frontend::toFrame(float x, float y) const {
    return {x * pointScale_, y * pointScale_};
}

engine::Vec2 Frontend::toScreen(engine::Vec2 f) const {
    // Flips the vertical axis: in a frame 720 high, y = 20 from the top becomes 700 from the
    // bottom.
    return {f.x, static_cast<float>(height_) - f.y};
}

void Frontend::pollEvents(engine::World& world) {
    engine::Viewport::setSize(width_, height_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, world);
}

// Gates pointer moves, new touches, typing and editing keys. Mouse presses do not use it, because
// they must also record who took them.
bool Frontend::covered(engine::World& world) const {
    return AdsOverlay::active(world) || devMenu_.isOpen();
}

void Frontend::handleEvent(const SDL_Event& e, engine::World& world) {
    engine::Viewport::setSize(width_, height_);
    switch (e.type) {
        case SDL_MOUSEMOTION:
            mouseMoved(world, e.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(world, e.button);
            break;
        case SDL_MOUSEWHEEL:
            // SDL counts a wheel turn away from the user as positive and the menu counts downwards
            // as positive, hence the sign; one notch moves three rows.
            if (devMenu_.isOpen()) devMenu_.scroll(-static_cast<float>(e.wheel.y) * 3);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(world, e.tfinger);
            break;
        case SDL_TEXTINPUT:
            typed(world, e.text);
            break;
        case SDL_KEYDOWN:
            key(world, e.key);
            break;
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            windowEvent(world, e.window);
            break;
        default:
            break;
    }
}

void Frontend::mouseMoved(engine::World& world, const SDL_MouseMotionEvent& e) {
    // Under an overlay the game's pointer stays where it was.
    if (covered(world)) return;
    engine::Vec2 p = toScreen(toFrame(static_cast<float>(e.x), static_cast<float>(e.y)));
    world.service<engine::UiSystem>().pointerMove(p);
    engine::Input::setMousePosition(p);
}

void Frontend::mouseButton(engine::World& world, const SDL_MouseButtonEvent& e) {
    if (e.button != SDL_BUTTON_LEFT) return;
    engine::Vec2 f = toFrame(static_cast<float>(e.x), static_cast<float>(e.y));
    if (e.type == SDL_MOUSEBUTTONDOWN)
        pointerPressed(world, f);
    else
        pointerReleased(world, f);
}

void Frontend::pointerPressed(engine::World& world, engine::Vec2 f) {
    auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Asked on each left press and before the menu, so an advert has precedence even while the
    // menu is open. The call also clears the overlay's old target when no advert shows.
    if (ads_.pointerDown(world, f, w, h)) {
        pressOwner_ = PressOwner::Advert;
        return;
    }
    if (devMenu_.isOpen()) {
        pressOwner_ = PressOwner::Menu;
        return;
    }
    pressOwner_ = PressOwner::Game;
    engine::Vec2 p = toScreen(f);
    // The position is set before the interface handles the press, so code run by that press reads
    // the new point and not the last hover.
    engine::Input::setMousePosition(p);
    world.service<engine::UiSystem>().pointerDown(p);
    engine::Input::setMouseButton(true);
}

void Frontend::pointerReleased(engine::World& world, engine::Vec2 f) {
    // The release goes to whoever took the press. A game press that an advert or the menu
    // interrupted was already released for the game by the pause; this release changes nothing.
    PressOwner owner = pressOwner_;
    // Cleared at once, so a second release without a press falls to the None case and only moves
    // the pointer.
    pressOwner_ = PressOwner::None;
    auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    engine::Vec2 p = toScreen(f);
    switch (owner) {
        case PressOwner::Advert:
            ads_.pointerUp(world, f, w, h);
            break;
        case PressOwner::Menu:
            devMenu_.click(world, f);
            break;
        case PressOwner::Game:
            engine::Input::setMousePosition(p);
            world.service<engine::UiSystem>().pointerUp(p);
            engine::Input::setMouseButton(false);
            break;
        case PressOwner::None:
            engine::Input::setMousePosition(p);
            break;
    }
}

void Frontend::finger(engine::World& world, const SDL_TouchFingerEvent& e) {
    // Touches SDL makes up from the mouse would count the mouse twice.
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives finger positions as fractions of the window, so they scale by the frame size and
    // skip pointScale_: y = 0.25 in a frame 720 high is 180 from the top, 540 for the game.
    engine::Vec2 p = toScreen({e.x * static_cast<float>(width_), e.y * static_cast<float>(height_)});
    auto it = fingers_.find(e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        // A touch that begins under an overlay is never entered in the map, so its later moves and
        // release are dropped too. One that began earlier stays in the map, and the game still
        // gets its end.
        if (covered(world) || it != fingers_.end()) return;
        int id = nextFinger_;
        // Identifiers handed to the game wrap from 65535 back to 0.
        nextFinger_ = (nextFinger_ + 1) & 0xffff;
        fingers_.emplace(e.fingerId, id);
        engine::Input::touchBegin(id, p);
        return;
    }
    if (it == fingers_.end()) return;
    if (e.type == SDL_FINGERMOTION) {
        engine::Input::touchMove(it->second, p);
    } else if (e.type == SDL_FINGERUP) {
        engine::Input::touchEnd(it->second, p);
        // Erased only after touchEnd has used the entry; SDL may then use the same finger id for a
        // new touch.
        fingers_.erase(it);
    }
}

void Frontend::typed(engine::World& world, const SDL_TextInputEvent& e) {
    if (covered(world)) return;
    auto& ui = world.service<engine::UiSystem>();
    if (ui.focusedField()) ui.typeText(e.text);
}

void Frontend::key(engine::World& world, const SDL_KeyboardEvent& e) {
    SDL_Keycode k = e.keysym.sym;
    // Handled before the covered() check, or an open menu would block the very keys that close it.
    // Escape is taken only while the menu is open.
    if (k == SDLK_F1 || (k == SDLK_ESCAPE && devMenu_.isOpen())) {
        if (k == SDLK_ESCAPE)
            devMenu_.close();
        else if (!e.repeat)
            devMenu_.toggle();
        // Passes the menu's resulting state, so the pause follows it whichever key was used.
        world.setPaused(engine::PauseCause::DeveloperMenu, devMenu_.isOpen());
        return;
    }
    if (covered(world)) return;
    auto& ui = world.service<engine::UiSystem>();
    // These keys only edit a focused field; the characters themselves arrive through typed().
    if (!ui.focusedField()) return;
    switch (k) {
        case SDLK_BACKSPACE:
            ui.backspace();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            ui.submit();
            break;
        case SDLK_LEFT:
            ui.moveCaret(-1);
            break;
        case SDLK_RIGHT:
            ui.moveCaret(1);
            break;
        default:
            break;
    }
}

void Frontend::windowEvent(engine::World& world, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
        // The world raises only changes: the window starts focused, and SDL's first "gained"
        // changes nothing (so a windowed run logs what a headless one does).
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            world.setWindowFocused(e.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            // Uses its own pause cause, separate from the one the developer menu sets in key().
            world.setPaused(engine::PauseCause::Minimised, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, so this ends the pause as well.
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            world.setPaused(engine::PauseCause::Minimised, false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateSize();
            break;
        default:
            break;
    }
}

void Frontend::render(engine::World& world, bool capture) {
    if (!renderer_) return;
    // Read again for each frame, so drawing does not depend on a resize event having been handled
    // first.
    updateSize();
    auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Planned before anything is drawn, because coversFrame decides whether the sky and world are
    // needed at all.
    const UiPlan ui = planUi(world, w, h);
    // Under a panel that hides the whole frame (the end-of-level backdrop) the sky and the
    // world would be drawn for nothing: the panel, opaque, replaces every pixel.
    if (!ui.coversFrame) {
        // frame_ exists only in headless runs; a windowed run clears through SDL.
        if (frame_ && canFillDirectly(renderer_, frame_)) {
            opaqueFillRect(renderer_, frame_, nullptr, kSky);
        } else {
            SDL_SetRenderDrawColor(renderer_, kSky.r, kSky.g, kSky.b, kSky.a);
            SDL_RenderClear(renderer_);
        }
    }
    if (ui.coversFrame) {
        // Drops what the last build left, since neither build nor draw runs for this frame.
        scene_.clear();
    } else {
        View view = View::ofMainCamera(w, h);
        scene_.build(world, view);
        scene_.draw(renderer_, frame_);
        drawWorldLabels(renderer_, *text_, scene_.labels());
    }
    drawUi(renderer_, *text_, ui, h, frame_);
    ads_.draw(renderer_, *text_, world, w, h);
    devMenu_.draw(renderer_, *text_, world, w, h);
    hiddenTexts_.prepare(world, *text_);
    text_->endFrame();
    SDL_RenderFlush(renderer_);
    // The pixels are read before SDL_RenderPresent, after which the back buffer's contents are no
    // longer defined. A failed read leaves captured_ null, so no half-filled image can be saved.
    if (capture) {
        if (captured_) SDL_FreeSurface(captured_);
        captured_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (captured_ && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, captured_->pixels,
                                              captured_->pitch) != 0) {
            SDL_FreeSurface(captured_);
            captured_ = nullptr;
        }
    }
    SDL_RenderPresent(renderer_);
}

bool Frontend::saveScreenshot(const std::string& path) {
    // A capture is preferred and stays until the next one, so it can be older than the last frame
    // rendered. Without one, a headless run saves its own surface, while a windowed run must have
    // rendered with capture set.
    SDL_Surface* source = captured_ ? captured_ : frame_;
    if (!source) {
        error_ = "no frame was captured";
        return false;
    }
    if (IMG_SavePNG(source, path.c_str()) != 0) {
        error_ = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace frontend
