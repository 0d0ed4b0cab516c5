// TextRenderer: UTF-8 text drawn with SDL2_ttf from one font file.
//
// Each distinct (text, pixel size) is rendered once, in white, into a texture that is reused
// while it keeps being drawn and released after a second unused; the colour comes from the
// texture's colour and alpha modulation. So a label that does not change costs one copy per
// frame, and a counter that changes every frame costs one small upload per change.
// Without the font every draw is skipped (the game stays playable, only without text).
//
// Rasterising a text the first time is slow (FreeType loads and hints each glyph, and the first
// glyph at a size runs the font's set-up for that size: 0.3 to 0.6 ms a text), so a panel that
// appears with three new texts would cost one frame a millisecond or more. `prepare` does that
// work ahead for texts that are known but not shown yet, all at once or one small step a frame:
// a font of the text's own size (kept, so its glyphs stay loaded), then one glyph, then the
// texture. Its texture is then kept while it is prepared each frame, and a later text at that
// size that shares its glyphs (a counter written in when the panel shows) finds them loaded.
// The shared font serves every other size; changing its size drops its loaded glyphs.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    // Makes the text's texture ready for a later draw, at most one step of work per frame over
    // all calls, and none in a frame whose draws rasterised a text; `atOnce`, all its steps now
    // (a frame that is slow anyway: the first of a scene). A text already prepared or drawn is
    // only kept. Its pixels are those `draw` makes.
    void prepare(const std::string& text, int pixelSize, bool atOnce = false);
    // Releases the textures neither drawn nor prepared for a while; call once per frame.
    void endFrame();
    // Texts rasterised by draw or measure (not by prepare) since the renderer was made.
    long drawnUnprepared() const { return drawnUnprepared_; }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long lastUsed = 0;
    };
    // A font opened at one size for prepared texts, and the characters it has loaded.
    struct SizedFont {
        int size = 0;
        TTF_Font* font = nullptr;
        long lastUsed = 0;
        std::unordered_set<std::string> loaded;
    };
    static std::string keyOf(const std::string& text, int pixelSize);
    Entry* lookup(const std::string& text, int pixelSize);
    Entry* rasterise(TTF_Font* font, const std::string& text, std::string key);
    // One step of preparing a text not in the cache; false once the texture is made (or could
    // not be).
    bool prepareStep(const std::string& text, int pixelSize, const std::string& key);
    SizedFont* sizedFont(int pixelSize);
    // The shared font, set to the size (which drops the glyphs it holds when the size changes).
    TTF_Font* sharedFontAt(int pixelSize);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    TTF_Font* font_ = nullptr;
    int fontSize_ = 0;
    long frame_ = 0;
    long drawnUnprepared_ = 0;
    bool preparedThisFrame_ = false;
    std::unordered_map<std::string, Entry> cache_;
    std::vector<SizedFont> sizedFonts_;
};

}  // namespace frontend
