// Texts prepared ahead of their first draw: the same pixels as texts drawn straight away, at
// every size and with the Turkish letters, whether prepared a step a frame or at once, and
// kept while they wait.
#include "app/TextRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A text renderer drawing into a frame of its own.
struct TextTarget {
    TextTarget() : surface(SDL_CreateRGBSurfaceWithFormat(0, 640, 200, 32, SDL_PIXELFORMAT_ARGB8888)) {
        renderer = SDL_CreateSoftwareRenderer(surface);
        text = std::make_unique<frontend::TextRenderer>(renderer, frontend::kDefaultFontPath);
    }
    ~TextTarget() {
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    TextTarget(const TextTarget&) = delete;
    TextTarget& operator=(const TextTarget&) = delete;
    // The frame with only the text on it.
    std::vector<unsigned char> drawn(const std::string& words, int size) {
        SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
        SDL_RenderClear(renderer);
        text->draw(words, size, SDL_Color{250, 220, 60, 255}, SDL_FRect{0, 0, 640, 200});
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const unsigned char*>(surface->pixels);
        return {p, p + static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h)};
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<frontend::TextRenderer> text;
};

struct Words {
    const char* text;
    int size;
};
// More sizes than the renderer keeps fonts for, so some of them close again.
const Words kWords[] = {{"SONRAKİ LEVEL", 27}, {"TAMAMLANDI!", 38},      {"LEVEL", 50},
                        {"KAYBETTİN!", 120},   {"REKLAM İZLE: +50", 12}, {"ğüşıöç ĞÜŞİÖÇ 0123", 31}};

TEST(TextRenderer, PreparedTextsDrawThePixelsOfTextsDrawnStraightAway) {
    TextTarget straight, stepped, atOnce;
    ASSERT_TRUE(straight.text->ok() && stepped.text->ok() && atOnce.text->ok());
    for (const Words& w : kWords) {
        SCOPED_TRACE(w.text);
        // A font, a glyph a character, the texture: one step a frame.
        for (int frame = 0; frame < 40; ++frame) {
            stepped.text->prepare(w.text, w.size);
            stepped.text->endFrame();
        }
        atOnce.text->prepare(w.text, w.size, true);
        const std::vector<unsigned char> expected = straight.drawn(w.text, w.size);
        EXPECT_TRUE(stepped.drawn(w.text, w.size) == expected);
        EXPECT_TRUE(atOnce.drawn(w.text, w.size) == expected);
    }
    EXPECT_EQ(stepped.text->drawnUnprepared(), 0);
    EXPECT_EQ(atOnce.text->drawnUnprepared(), 0);
    // A later text at a prepared size, drawn with that size's own font.
    atOnce.text->prepare("LEVEL", 50, true);
    EXPECT_TRUE(atOnce.drawn("LEVEL 17", 50) == straight.drawn("LEVEL 17", 50));
    EXPECT_EQ(atOnce.text->drawnUnprepared(), 1);
}

TEST(TextRenderer, APreparedTextWaitsAsLongAsItIsPreparedAndOnlyThen) {
    TextTarget t;
    ASSERT_TRUE(t.text->ok());
    // Far longer than an unused texture is kept.
    for (int frame = 0; frame < 300; ++frame) {
        t.text->prepare("TEKRAR DENE", 27);
        t.text->endFrame();
    }
    t.drawn("TEKRAR DENE", 27);
    EXPECT_EQ(t.text->drawnUnprepared(), 0);
    for (int frame = 0; frame < 300; ++frame) t.text->endFrame();
    t.drawn("TEKRAR DENE", 27);
    EXPECT_EQ(t.text->drawnUnprepared(), 1);
}

TEST(TextRenderer, WithoutItsFontNothingIsPreparedOrDrawn) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        frontend::TextRenderer text(renderer, "/nonexistent/font.ttf");
        EXPECT_FALSE(text.ok());
        text.prepare("LEVEL", 50);
        text.prepare("LEVEL", 50, true);
        text.endFrame();
        text.draw("LEVEL", 50, SDL_Color{255, 255, 255, 255}, SDL_FRect{0, 0, 64, 64});
        EXPECT_EQ(text.drawnUnprepared(), 0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
