/*
 * Keeps a cache of white text textures and copies them to the screen in the asked colour. Drawing
 * and measuring share one lookup, which rasterises a missing text on the spot, while preparing
 * fills the same cache ahead of time in small steps. Both stamp what they use with the current
 * frame number, and the end-of-frame call advances that number, drops stale textures and allows
 * one new step of preparation.
 */
#include "app/TextRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace frontend {

namespace {
constexpr int kMinSize = 4;
constexpr int kMaxSize = 400;
// An entry last used in frame 100 survives until the counter reaches 161, since only a difference
// above 60 drops it.
constexpr long kKeepFrames = 60;
// Sizes with a font of their own: the end-of-level panels use three.
constexpr std::size_t kSizedFonts = 4;

// Bytes of the UTF-8 sequence that `lead` begins (1 for a stray continuation byte).
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer), fontPath_(fontPath) {
    if (TTF_Init() != 0) {
        engine::Log::error("TextRenderer: {0}", TTF_GetError());
        return;
    }
    font_ = TTF_OpenFont(fontPath.c_str(), 24);
    if (!font_) engine::Log::error("TextRenderer: cannot open font {0}: {1}", fontPath, TTF_GetError());
    fontSize_ = 24;
}

// Cache entries and sized fonts hold raw pointers, so they are released by hand: textures while
// the renderer still exists, fonts before TTF_Quit shuts the library down.
TextRenderer::~TextRenderer() {
    for (auto& [key, e] : cache_) SDL_DestroyTexture(e.texture);
    for (SizedFont& f : sizedFonts_)
        if (f.font) TTF_CloseFont(f.font);
    if (font_) TTF_CloseFont(font_);
    TTF_Quit();
}

// The separator keeps size and text apart: without it, size 1 with "2x" and size 12 with "x" would
// both give "12x".
std::string TextRenderer::keyOf(const std::string& text, int pixelSize) {
    std::string key = std::to_string(pixelSize);
    key += '\x1f';
    key += text;
    return key;
}

TTF_Font* TextRenderer::sharedFontAt(int pixelSize) {
    // fontSize_ changes only when SDL_ttf accepts the size, so a failed change is tried again at
    // the next call.
    if (fontSize_ != pixelSize && TTF_SetFontSize(font_, pixelSize) == 0) fontSize_ = pixelSize;
    return font_;
}

TextRenderer::SizedFont* TextRenderer::sizedFont(int pixelSize) {
    for (SizedFont& f : sizedFonts_)
        if (f.size == pixelSize) return &f;
    return nullptr;
}

TextRenderer::Entry* TextRenderer::rasterise(TTF_Font* font, const std::string& text, std::string key) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    Entry e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.width = surface->w;
    e.height = surface->h;
    e.lastUsed = frame_;
    SDL_FreeSurface(surface);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    // Callers come here only after a cache miss: emplace would keep an existing entry and leave
    // the new texture without an owner. The returned pointer survives later insertions, but not
    // the entry's removal in endFrame. Failures are not cached, so the text is tried again when
    // next asked for.
    return &cache_.emplace(std::move(key), e).first->second;
}

TextRenderer::Entry* TextRenderer::lookup(const std::string& text, int pixelSize) {
    if (!font_ || text.empty()) return nullptr;
    // Clamped before the key is built, exactly as in prepare; otherwise a text prepared at an
    // out-of-range size would not be found here.
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    std::string key = keyOf(text, pixelSize);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    ++drawnUnprepared_;
    // The frame has had its share of text work: nothing is prepared in it.
    preparedThisFrame_ = true;
    // A size that has a font of its own keeps its glyphs there: the shared font's change of
    // size would drop the ones it holds.
    if (SizedFont* sized = sizedFont(pixelSize); sized && sized->font) {
        sized->lastUsed = frame_;
        return rasterise(sized->font, text, std::move(key));
    }
    return rasterise(sharedFontAt(pixelSize), text, std::move(key));
}

void TextRenderer::prepare(const std::string& text, int pixelSize, bool atOnce) {
    if (!font_ || text.empty()) return;
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    std::string key = keyOf(text, pixelSize);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return;
    }
    // "ab" takes at most four steps: open the font, load a, load b, make the texture. Bytes are
    // never fewer than characters, so size() + 2 is enough for any text.
    if (atOnce) {
        // A font, each character, the texture: never more steps than that.
        for (std::size_t steps = 0; steps < text.size() + 2 && prepareStep(text, pixelSize, key); ++steps) {
        }
        return;
    }
    // Tested after the cache check, so texts that are ready are still kept alive in a frame whose
    // step is spent.
    if (preparedThisFrame_) return;
    preparedThisFrame_ = true;
    prepareStep(text, pixelSize, key);
}

bool TextRenderer::prepareStep(const std::string& text, int pixelSize, const std::string& key) {
    SizedFont* sized = sizedFont(pixelSize);
    if (!sized) {
        if (sizedFonts_.size() >= kSizedFonts) {
            // The least recently used size gives way. Its font is closed first because SizedFont
            // does not close it itself. Erasing and appending can both invalidate SizedFont
            // pointers, so the step ends here and the next one searches again.
            auto oldest = std::min_element(
                sizedFonts_.begin(), sizedFonts_.end(),
                [](const SizedFont& a, const SizedFont& b) { return a.lastUsed < b.lastUsed; });
            if (oldest->font) TTF_CloseFont(oldest->font);
            sizedFonts_.erase(oldest);
        }
        // A font that fails to open is remembered as missing: the shared font makes the text.
        sizedFonts_.push_back(SizedFont{pixelSize, TTF_OpenFont(fontPath_.c_str(), pixelSize), frame_, {}});
        return true;
    }
    sized->lastUsed = frame_;
    if (!sized->font) {
        rasterise(sharedFontAt(pixelSize), text, key);
        return false;
    }
    // Finds the first character this font has not loaded yet and stops after it. It is marked as
    // loaded even if rendering fails, so each step makes progress. The min keeps a sequence cut
    // off at the end of the text within bounds.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string character = text.substr(i, n);
        if (sized->loaded.insert(character).second) {
            // Rendered alone, the character's glyph stays in the font's cache.
            if (SDL_Surface* s =
                    TTF_RenderUTF8_Blended(sized->font, character.c_str(), SDL_Color{255, 255, 255, 255}))
                SDL_FreeSurface(s);
            return true;
        }
        i += n;
    }
    rasterise(sized->font, text, key);
    return false;
}

SDL_Point TextRenderer::measure(const std::string& text, int pixelSize) {
    Entry* e = lookup(text, pixelSize);
    return e ? SDL_Point{e->width, e->height} : SDL_Point{0, 0};
}

void TextRenderer::draw(const std::string& text, int pixelSize, SDL_Color color, const SDL_FRect& box,
                        TextAlign align) {
    // Tested before the lookup, so an invisible text is neither rasterised nor kept alive.
    if (color.a == 0) return;
    Entry* e = lookup(text, pixelSize);
    if (!e) return;
    float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    float x = box.x;
    // A text 40 wide in a box at x 10 and 100 wide starts at 40; one 140 wide starts at -10,
    // spilling equally on both sides.
    if (align == TextAlign::Centre) x = box.x + (box.w - w) * 0.5f;
    if (align == TextAlign::Right) x = box.x + box.w - w;
    SDL_FRect dst{x, box.y + (box.h - h) * 0.5f, w, h};
    // Set at every draw, because one texture serves all draws of the same text and size, whatever
    // their colours.
    SDL_SetTextureColorMod(e->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(e->texture, color.a);
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

void TextRenderer::endFrame() {
    ++frame_;
    preparedThisFrame_ = false;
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
