#include "app/Frontend.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace frontend {

namespace {
const SDL_Color kSky{142, 196, 240, 255};
}  // namespace

Frontend::Frontend(const FrontendSettings& settings) : headless_(settings.headless) {
    if (headless_) {
        // Overrides any SDL_VIDEODRIVER in the environment: a headless run must never try a
        // display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL: ") + SDL_GetError();
        return;
    }
    sdlStarted_ = true;
    if (headless_) {
        frame_ =
            SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (frame_) renderer_ = SDL_CreateSoftwareRenderer(frame_);
    } else {
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, SDL_WINDOW_RESIZABLE);
        if (window_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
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
    updateSize();
}

Frontend::~Frontend() {
    text_.reset();
    if (captured_) SDL_FreeSurface(captured_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Frontend::updateSize() {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

void Frontend::pollEvents(engine::World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, world);
}

void Frontend::handleEvent(const SDL_Event& e, engine::World& world) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    world.raiseFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    world.raiseFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!minimised_) world.raisePause(true);
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised_) world.raisePause(false);
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateSize();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void Frontend::render(engine::World& world, bool capture) {
    if (!renderer_) return;
    updateSize();
    SDL_SetRenderDrawColor(renderer_, kSky.r, kSky.g, kSky.b, kSky.a);
    SDL_RenderClear(renderer_);
    View view = View::ofWorld(world, static_cast<float>(width_), static_cast<float>(height_));
    scene_.build(world, view);
    scene_.draw(renderer_);
    text_->endFrame();
    SDL_RenderFlush(renderer_);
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
