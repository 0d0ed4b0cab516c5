// TextRenderer: UTF-8 text drawn with SDL2_ttf from one font file.
//
// Each distinct (text, pixel size) is rendered once, in white, into a texture that is reused
// while it keeps being drawn and released after a second unused; the colour comes from the
// texture's colour and alpha modulation. So a label that does not change costs one copy per
// frame, and a counter that changes every frame costs one small upload per change.
// Without the font every draw is skipped (the game stays playable, only without text).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>

namespace frontend {

enum class TextAlign { Left, Centre, Right };

// The font the front end uses: Debian's fonts-dejavu-core, which covers the Turkish letters.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextRenderer {
  public:
    TextRenderer(SDL_Renderer* renderer, const std::string& fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const { return font_ != nullptr; }
    // Width and height in pixels of the text at a pixel size (0 x 0 without the font).
    SDL_Point measure(const std::string& text, int pixelSize);
    // Draws the text inside `box`: vertically centred, horizontally by `align`. Text wider
    // than the box is not cut.
    void draw(const std::string& text, int pixelSize, SDL_Color color, const SDL_FRect& box,
              TextAlign align = TextAlign::Centre);
    // Releases the textures not drawn for a while; call once per frame.
    void endFrame();

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long lastUsed = 0;
    };
    Entry* lookup(const std::string& text, int pixelSize);

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    int fontSize_ = 0;
    long frame_ = 0;
    std::unordered_map<std::string, Entry> cache_;
};

}  // namespace frontend
