// The front end's own fills against SDL's software renderer: the same pixels, byte for byte,
// for random triangles of every shape, whole levels' frames and blended rectangles over
// backgrounds of one, a few and many colours.
#include "app/DirectFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "app/SceneRenderer.h"
#include "app/TextRenderer.h"
#include "app/UiRenderer.h"
#include "app/View.h"
#include "engine/present/Viewport.h"
#include "game/crowd/PlayerManager.h"
#include "support/LevelSceneFixture.h"
#include "tools/LevelBot.h"

namespace {

// A software renderer drawing into a surface of its own.
struct Target {
    // The surface is made in the initializer list because the renderer needs it to draw into. With
    // 32 bits a pixel, the tests can read and write its pixels as Uint32.
    Target(int w, int h) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    // The renderer goes first, since it draws into the surface and must not outlive it.
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // A copy would hold the same two pointers, and both destructors would then free them.
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    // SDL queues render commands, so the flush is what puts the colour into the surface. Without
    // it a fill that writes pixels directly could later be wiped by the pending clear.
    void clear() {
        SDL_SetRenderDrawColor(renderer, 142, 196, 240, 255);
        SDL_RenderClear(renderer);
        SDL_RenderFlush(renderer);
    }
    // Compares whole rows of raw bytes, pitch times height of them, so a difference of one in a
    // single channel counts. The sizes are checked first, which keeps memcmp inside both buffers.
    bool operator==(const Target& o) const {
        return surface->h == o.surface->h && surface->pitch == o.surface->pitch &&
               std::memcmp(surface->pixels, o.surface->pixels,
                           static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h)) == 0;
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer = nullptr;
};

// Where two frames differ first, the two colours there and how many pixels differ, for the
// failure message.
std::string firstDifference(const Target& a, const Target& b) {
    // Both targets must have the same size: only the first one's dimensions bound the reads from
    // either.
    const auto* pa = static_cast<const Uint32*>(a.surface->pixels);
    const auto* pb = static_cast<const Uint32*>(b.surface->pixels);
    const int w = a.surface->pitch / 4, n = w * a.surface->h;
    // Equal frames make std::mismatch stop at the end, so the index is n. Otherwise it is a
    // row-major index: in a frame 97 wide, 200 is reported as 6,2 (200 % 97 and 200 / 97).
    const int first = static_cast<int>(std::mismatch(pa, pa + n, pb).first - pa);
    if (first == n) return "none";
    int differing = 0;
    for (int i = 0; i < n; ++i) differing += pa[i] != pb[i];
    char text[96];
    std::snprintf(text, sizeof text, "%d,%d: SDL %08x, direct %08x; %d pixels differ", first % w, first / w,
                  pa[first], pb[first], differing);
    return text;
}

// The reference drawing. With no index list, every three consecutive vertices make one triangle;
// blending is off, so later triangles simply replace earlier ones. The flush makes the pixels
// readable on return.
void drawBySdl(Target& t, const std::vector<SDL_Vertex>& v) {
    SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(t.renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    SDL_RenderFlush(t.renderer);
}

// Each case sends one and the same vertex list through both paths and compares the finished
// surfaces. The fixed seed lets a failure be repeated with the same standard library.
TEST(DirectFill, FillsThePixelsSdlFillsForTrianglesOfEveryShape) {
    constexpr int kW = 97, kH = 61;
    Target sdl(kW, kH), own(kW, kH);
    ASSERT_TRUE(sdl.renderer && own.renderer) << SDL_GetError();
    // Checked up front because a fill that fell back to SDL would match SDL without testing
    // anything.
    ASSERT_TRUE(frontend::canFillDirectly(own.renderer, own.surface));
    std::mt19937 random(20261230);
    // All makers draw from the one generator, so adding, removing or reordering a call changes
    // every shape and colour after it.
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // Whole and half pixels, where the truncation to pixels and the edge rule decide.
    auto snapped = [&](float lo, float hi) { return std::round(uniform(lo, hi) * 2) / 2; };
    using Maker = std::function<void(SDL_FPoint*)>;
    // `make` writes exactly three corners into the array it is given; `what` only names the case
    // in a failure message.
    struct Case {
        const char* what;
        Maker make;
    };
    const Case cases[] = {
        {"anywhere, partly outside",
         [&](SDL_FPoint* p) {
             for (int i = 0; i < 3; ++i) p[i] = {uniform(-30, kW + 30), uniform(-30, kH + 30)};
         }},
        {"whole and half pixels",
         [&](SDL_FPoint* p) {
             for (int i = 0; i < 3; ++i) p[i] = {snapped(-5, kW + 5), snapped(-5, kH + 5)};
         }},
        {"small, round zero where truncation and the shift differ",
         [&](SDL_FPoint* p) {
             for (int i = 0; i < 3; ++i) p[i] = {uniform(-3, 4), uniform(-3, 4)};
         }},
        {"long and thin, as a figure's limbs",
         [&](SDL_FPoint* p) {
             p[0] = {uniform(0, kW), uniform(0, kH)};
             p[1] = {uniform(0, kW), uniform(0, kH)};
             // The third corner lies within 1.5 pixels of the second on each axis, which leaves a
             // sliver as long as the first edge.
             p[2] = {p[1].x + uniform(-1.5f, 1.5f), p[1].y + uniform(-1.5f, 1.5f)};
         }},
        {"with a level or an upright edge",
         [&](SDL_FPoint* p) {
             p[0] = {snapped(0, kW), snapped(0, kH)};
             // Shares either y with the first corner, for a level edge, or x, for an upright one.
             p[1] = random() % 2 ? SDL_FPoint{snapped(0, kW), p[0].y} : SDL_FPoint{p[0].x, snapped(0, kH)};
             p[2] = {snapped(0, kW), snapped(0, kH)};
         }},
        {"all in a line, or a point",
         [&](SDL_FPoint* p) {
             p[0] = {uniform(0, kW), uniform(0, kH)};
             // The middle corner is either the first one again or the halfway point to the third,
             // (10, 5) of (20, 10), so the area is zero apart from float rounding.
             p[1] = random() % 2 ? p[0] : SDL_FPoint{p[0].x + 10, p[0].y + 5};
             p[2] = {p[0].x + 20, p[0].y + 10};
         }},
        {"larger than the frame, far outside, some past the renderer's integers",
         [&](SDL_FPoint* p) {
             for (int i = 0; i < 3; ++i) p[i] = {uniform(-40000, 40000), uniform(-40000, 40000)};
         }},
        // A small area, but a bounding rectangle over the frame, which lies so far from the
        // edges that their tests there pass 32 bits.
        {"thin and far off, its bounding rectangle over the frame",
         [&](SDL_FPoint* p) {
             // With a reach of 20000 the long edges run from about (-20000, 61) to (97, -20000).
             // The bounding rectangle then contains the whole 97 x 61 frame, while the triangle
             // itself passes far up and to the left of it.
             const float reach = uniform(20000, 80000);
             p[0] = {-reach, kH + uniform(0, 50)};
             p[1] = {kW + uniform(0, 50), -reach};
             p[2] = {p[1].x + uniform(-60, 60), p[1].y + uniform(-60, 60)};
         }},
        // The ground's quads cut at the near plane: tens of thousands of pixels wide.
        {"as wide as a ground quad at the camera",
         [&](SDL_FPoint* p) {
             // The first and last corners share their y, at or below the frame's bottom, and lie
             // at least 40097 pixels apart (-20000 to 97 + 20000).
             p[0] = {uniform(-30000, -20000), uniform(kH, 15000)};
             p[1] = {uniform(-100, kW + 100), uniform(-100, kH)};
             p[2] = {uniform(kW + 20000, kW + 30000), p[0].y};
         }},
    };
    // Upright rectangles as two triangles, in the orders a line or a quad is cut, some in a
    // row, some sharing a corner with the next: SDL fills some of them as rectangles.
    auto rectangle = [&](std::vector<SDL_Vertex>& v, SDL_Color colour) {
        // Sizes start at 0.2, so some rectangles are thinner than a pixel and may cover no pixel
        // at all.
        const float x = uniform(-5, kW), y = uniform(-5, kH), w = uniform(0.2f, 9), h = uniform(0.2f, 30);
        const SDL_FPoint p0{x, y}, p1{x, y + h}, p2{x + w, y + h}, p3{x + w, y};
        // The first and third cuts split along p0-p2 with the triangles in opposite order; the
        // second splits along p1-p3.
        const std::initializer_list<SDL_FPoint> cuts[] = {
            {p0, p1, p2, p0, p2, p3}, {p0, p1, p3, p1, p2, p3}, {p2, p3, p0, p0, p1, p2}};
        for (const SDL_FPoint& q : cuts[random() % 3]) v.push_back({q, colour, {0, 0}});
    };
    for (const Case& c : cases) {
        sdl.clear();
        own.clear();
        std::vector<SDL_Vertex> v;
        // One batch holds 400 triangles and 80 rectangles of six vertices, 1680 vertices in all.
        // They overlap, so a fill that changed the drawing order would show up too.
        for (int t = 0; t < 400; ++t) {
            if (t % 5 == 0) rectangle(v, {static_cast<Uint8>(random()), 40, 90, 255});
            SDL_FPoint p[3];
            c.make(p);
            const SDL_Color colour{static_cast<Uint8>(random()), static_cast<Uint8>(random()),
                                   static_cast<Uint8>(random()), 255};
            for (const SDL_FPoint& q : p) v.push_back({q, colour, {0, 0}});
        }
        drawBySdl(sdl, v);
        // No flush of `own` follows, so fillTriangles must have every pixel in the surface when it
        // returns, including those it hands to SDL.
        frontend::fillTriangles(own.renderer, own.surface, v.data(), static_cast<int>(v.size()));
        EXPECT_TRUE(sdl == own) << c.what << ": first difference at " << firstDifference(sdl, own);
    }

    // Corners of different colours, and a triangle after the renderer's own queued clear, go
    // through SDL in their place.
    sdl.clear();
    own.clear();
    SDL_SetRenderDrawColor(own.renderer, 10, 20, 30, 255);
    // Left unflushed on purpose: the clear is still pending when fillTriangles starts, and pixels
    // written ahead of it would be wiped when it ran.
    SDL_RenderClear(own.renderer);
    SDL_SetRenderDrawColor(sdl.renderer, 10, 20, 30, 255);
    SDL_RenderClear(sdl.renderer);
    // The first triangle has three corner colours, the second a single one. They overlap, around
    // (20, 20) for instance, so the second must still land on top.
    const std::vector<SDL_Vertex> mixed = {
        {{5, 5}, {255, 0, 0, 255}, {0, 0}},   {{60, 10}, {0, 255, 0, 255}, {0, 0}},
        {{20, 50}, {0, 0, 255, 255}, {0, 0}}, {{10, 10}, {9, 9, 9, 255}, {0, 0}},
        {{90, 40}, {9, 9, 9, 255}, {0, 0}},   {{30, 58}, {9, 9, 9, 255}, {0, 0}},
    };
    drawBySdl(sdl, mixed);
    frontend::fillTriangles(own.renderer, own.surface, mixed.data(), static_cast<int>(mixed.size()));
    EXPECT_TRUE(sdl == own) << "first difference at " << firstDifference(sdl, own);
}

TEST(DirectFill, OnlyWhereTheRendererDrawsStraightIntoTheWholeSurface) {
    Target t(40, 30);
    EXPECT_TRUE(frontend::canFillDirectly(t.renderer, t.surface));
    SDL_Rect part{0, 0, 20, 30};
    SDL_RenderSetClipRect(t.renderer, &part);
    EXPECT_FALSE(frontend::canFillDirectly(t.renderer, t.surface));
    // The clip is lifted before the scale is set, so the next refusal can come only from the
    // scale.
    SDL_RenderSetClipRect(t.renderer, nullptr);
    SDL_RenderSetScale(t.renderer, 2, 2);
    EXPECT_FALSE(frontend::canFillDirectly(t.renderer, t.surface));
    SDL_RenderSetScale(t.renderer, 1, 1);
    SDL_RenderSetViewport(t.renderer, &part);
    EXPECT_FALSE(frontend::canFillDirectly(t.renderer, t.surface));
    SDL_Surface* narrow = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 16, SDL_PIXELFORMAT_RGB565);
    EXPECT_FALSE(frontend::canFillDirectly(t.renderer, narrow));
    SDL_FreeSurface(narrow);
}

// Opaque rectangles, fractional, tiny, partly or wholly outside, of bad sizes and far larger
// than the frame, and the clear of the whole surface.
TEST(DirectFill, FillsOpaqueRectanglesAndClearsAsSdlDoes) {
    constexpr int kW = 83, kH = 57;
    Target sdl(kW, kH), own(kW, kH);
    std::mt19937 random(47);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    sdl.clear();
    own.clear();
    // Nothing is cleared between rounds, so a wrong pixel would carry into later ones; hence the
    // ASSERT below, which stops at the first mismatch.
    for (int round = 0; round < 200; ++round) {
        // By round % 5: 0 gives tiny sizes, some negative; 1 covers the frame, reaching x = 89.2
        // and y = 60.2 against 83 x 57; 2 is up to 100000 wide; 3 and 4 are ordinary.
        const SDL_FRect rect =
            round % 5 == 0
                ? SDL_FRect{uniform(-20, kW), uniform(-20, kH), uniform(-2, 1.5f), uniform(-2, 1.5f)}
            : round % 5 == 1 ? SDL_FRect{-3.7f, -1.2f, kW + 9.9f, kH + 4.4f}
            : round % 5 == 2 ? SDL_FRect{uniform(-5e4f, 5e4f), uniform(-20, kH), uniform(0, 1e5f), 10}
                             : SDL_FRect{uniform(-20, kW), uniform(-20, kH), uniform(0, 90), uniform(0, 60)};
        const SDL_Color colour{static_cast<Uint8>(random()), static_cast<Uint8>(random()),
                               static_cast<Uint8>(random()), 255};
        // Rounds 49, 99, 149 and 199 clear instead. The rectangle made for them goes unused, and a
        // null pointer asks opaqueFillRect for the whole surface.
        const bool clear = round % 50 == 49;
        SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl.renderer, colour.r, colour.g, colour.b, colour.a);
        if (clear)
            SDL_RenderClear(sdl.renderer);
        else
            SDL_RenderFillRectF(sdl.renderer, &rect);
        SDL_RenderFlush(sdl.renderer);
        frontend::opaqueFillRect(own.renderer, own.surface, clear ? nullptr : &rect, colour);
        SDL_RenderFlush(own.renderer);
        ASSERT_TRUE(sdl == own) << "round " << round << ": first difference at " << firstDifference(sdl, own);
    }
}

TEST(DirectFill, BlendsRectanglesAsSdlDoesOverPlainStripedAndNoisyBackgrounds) {
    constexpr int kW = 83, kH = 57;
    Target sdl(kW, kH), own(kW, kH);
    std::mt19937 random(31);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    struct Background {
        const char* what;
        int colours;
    };
    for (Background b : {Background{"plain", 1}, Background{"striped", 6}, Background{"noisy", 4000}}) {
        for (int round = 0; round < 40; ++round) {
            // The same background in both: bands of rows of `colours` colours, or noise.
            std::mt19937 paint;
            for (Target* t : {&sdl, &own}) {
                auto* p = static_cast<Uint32*>(t->surface->pixels);
                // Reseeding for each target gives both the same noise.
                paint.seed(static_cast<unsigned>(round));
                for (int i = 0; i < kW * kH; ++i) {
                    // i / kW is the row, and each band is ten rows high: pixel 1000 is in row 12,
                    // so band 1. The 57 rows give bands 0 to 5, one for each of the six colours; a
                    // count of 1 always gives 0.
                    const int c =
                        b.colours <= 6 ? (i / kW / 10) % b.colours : static_cast<int>(paint() % 4000);
                    // The unsigned product wraps and its low 24 bits become the colour, with alpha
                    // forced to 255: c = 1 gives 0xff3779b1. The multiplier is odd, so different c
                    // never share a colour.
                    p[i] = 0xff000000u | static_cast<Uint32>(c * 2654435761u & 0xffffffu);
                }
            }
            const SDL_FRect rect =
                round % 4 == 0
                    ? SDL_FRect{uniform(-20, kW), uniform(-20, kH), uniform(-2, 1.5f), uniform(-2, 1.5f)}
                : round % 4 == 1
                    ? SDL_FRect{-3.7f, -1.2f, kW + 9.9f, kH + 4.4f}
                    : SDL_FRect{uniform(-20, kW), uniform(-20, kH), uniform(0, 90), uniform(0, 60)};
            // Alpha runs from 1 to 254, leaving out the fully transparent and fully opaque ends,
            // so each colour really has to be mixed with the background.
            const SDL_Color colour{static_cast<Uint8>(random()), static_cast<Uint8>(random()),
                                   static_cast<Uint8>(random()), static_cast<Uint8>(1 + random() % 254)};
            SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl.renderer, colour.r, colour.g, colour.b, colour.a);
            SDL_RenderFillRectF(sdl.renderer, &rect);
            SDL_RenderFlush(sdl.renderer);
            frontend::blendFillRect(own.renderer, own.surface, rect, colour);
            SDL_RenderFlush(own.renderer);
            // EXPECT is enough here: the background is repainted every round, so one mismatch does
            // not spoil the next.
            EXPECT_TRUE(sdl == own) << b.what << ", round " << round << ": first difference at "
                                    << firstDifference(sdl, own);
        }
    }
}

// Whole levels as the scene renderer draws them, through SDL and through the direct fill.
TEST(DirectFill, LevelFramesDrawnDirectlyMatchSdlsFrames) {
    constexpr int kW = 450, kH = 800;
    Target sdl(kW, kH), own(kW, kH);
    for (unsigned seed : {12u, 35u}) {
        SCOPED_TRACE(seed);
        int frame = 0, compared = 0, mismatches = 0;
        tools::PlayOptions options;
        // Runs after the steps of the level being played, and captures the counters and both
        // targets by reference, so they must outlive the playLevel call.
        options.afterStep = [&](engine::World& world) {
            // Compares steps 4, 8, 12 and so on, which keeps the cost of drawing everything twice
            // down.
            if (++frame % 4) return;
            frontend::SceneRenderer scene;
            scene.build(world, frontend::View::ofMainCamera(kW, kH));
            sdl.clear();
            own.clear();
            scene.draw(sdl.renderer);
            // The same built scene is drawn again; only the added surface differs, so a mismatch
            // comes from the drawing and not from the world.
            scene.draw(own.renderer, own.surface);
            SDL_RenderFlush(sdl.renderer);
            SDL_RenderFlush(own.renderer);
            ++compared;
            // Every differing frame is counted, but only the first three are described.
            if (!(sdl == own) && ++mismatches <= 3)
                ADD_FAILURE() << "frame " << frame << ": first difference at " << firstDifference(sdl, own);
        };
        tools::LevelPlay play = tools::playLevel(seed, tools::BotKind::Perfect, options);
        EXPECT_TRUE(play.won) << play.end;
        // Guards against an empty pass: more than 200 comparisons need at least 804 steps.
        EXPECT_GT(compared, 200);
        EXPECT_EQ(mismatches, 0);
    }
}

// The end-of-level screens as the interface draws them: the win panel over the backdrop, its
// texts and its button, through SDL and with the direct blend.
class DirectFillScreens : public testing_support::LevelSceneFixture {};

TEST_F(DirectFillScreens, TheWinScreenDrawnDirectlyMatchesSdlsFrames) {
    constexpr int kW = 450, kH = 800;
    engine::Viewport::setSize(kW, kH);
    Target sdl(kW, kH), own(kW, kH);
    // Each target needs a text renderer of its own, because SDL textures belong to the renderer
    // that made them. Declared after the targets, these are destroyed before them.
    frontend::TextRenderer sdlText(sdl.renderer, frontend::kDefaultFontPath);
    frontend::TextRenderer ownText(own.renderer, frontend::kDefaultFontPath);
    loadLevelScene();
    step(30);
    auto* crowd = game::PlayerManager::instance.get();
    engine::SceneObject* finish = world.findWithTag("finish");
    ASSERT_TRUE(crowd && finish);
    // Puts the crowd at the finish line's z rather than playing the level through; the "Won" check
    // after the loop confirms that this ended the level.
    crowd->object().setPosition({0, 0, finish->position().z});
    int covered = 0;
    for (int i = 0; i < 40; ++i) {
        step();
        // One plan serves both drawings, so they cannot differ in layout or animation state.
        const frontend::UiPlan plan = frontend::planUi(world, kW, kH);
        covered += plan.coversFrame;
        sdl.clear();
        own.clear();
        frontend::drawUi(sdl.renderer, sdlText, plan, kH);
        frontend::drawUi(own.renderer, ownText, plan, kH, own.surface);
        SDL_RenderFlush(sdl.renderer);
        SDL_RenderFlush(own.renderer);
        EXPECT_TRUE(sdl == own) << "frame " << i << ": first difference at " << firstDifference(sdl, own);
    }
    EXPECT_TRUE(log.contains("Won"));
    // At least 31 of the 40 frames must have a plan that covers the frame, so the comparison
    // cannot pass on frames without the end screen.
    EXPECT_GT(covered, 30);
}

}  // namespace
