#include "app/TextRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace frontend {

namespace {
constexpr int kMinSize = 4;
constexpr int kMaxSize = 400;
constexpr long kKeepFrames = 60;
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, const std::string& fontPath) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        engine::Log::error("TextRenderer: {0}", TTF_GetError());
        return;
    }
    font_ = TTF_OpenFont(fontPath.c_str(), 24);
    if (!font_) engine::Log::error("TextRenderer: cannot open font {0}: {1}", fontPath, TTF_GetError());
    fontSize_ = 24;
}

TextRenderer::~TextRenderer() {
    for (auto& [key, e] : cache_) SDL_DestroyTexture(e.texture);
    if (font_) TTF_CloseFont(font_);
    TTF_Quit();
}

TextRenderer::Entry* TextRenderer::lookup(const std::string& text, int pixelSize) {
    if (!font_ || text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    std::string key = std::to_string(pixelSize);
    key += '\x1f';
    key += text;
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (fontSize_ != pixelSize && TTF_SetFontSize(font_, pixelSize) == 0) fontSize_ = pixelSize;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    Entry e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.width = surface->w;
    e.height = surface->h;
    e.lastUsed = frame_;
    SDL_FreeSurface(surface);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return &cache_.emplace(std::move(key), e).first->second;
}

SDL_Point TextRenderer::measure(const std::string& text, int pixelSize) {
    Entry* e = lookup(text, pixelSize);
    return e ? SDL_Point{e->width, e->height} : SDL_Point{0, 0};
}

void TextRenderer::draw(const std::string& text, int pixelSize, SDL_Color color, const SDL_FRect& box,
                        TextAlign align) {
    if (color.a == 0) return;
    Entry* e = lookup(text, pixelSize);
    if (!e) return;
    float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    float x = box.x;
    if (align == TextAlign::Centre) x = box.x + (box.w - w) * 0.5f;
    if (align == TextAlign::Right) x = box.x + box.w - w;
    SDL_FRect dst{x, box.y + (box.h - h) * 0.5f, w, h};
    SDL_SetTextureColorMod(e->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(e->texture, color.a);
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

void TextRenderer::endFrame() {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
