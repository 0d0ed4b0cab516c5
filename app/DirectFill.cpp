#include "app/DirectFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frontend {

namespace {

// A vertex in the software renderer's fixed point: whole pixels, doubled.
struct Fixed {
    std::int64_t x, y;
};

// Vertices and rectangles beyond this are left to SDL: its conversion to int would not hold
// them.
constexpr float kMaxCoordinate = 1e8f;
// The software renderer's integers are 32 bits; one less than the largest leaves room for the
// edge rule's bias and for a change of sign.
constexpr std::int64_t kIntMax = 2147483647 - 1;
// Colours under a blended rectangle past which SDL blends the rest of it.
constexpr int kMaxBlendedColours = 32;

std::int64_t floorDiv(std::int64_t a, std::int64_t d) {
    std::int64_t q = a / d;
    return (a % d != 0 && a < 0) ? q - 1 : q;
}

// (b - a) x (c - a).
std::int64_t cross(Fixed a, Fixed b, std::int64_t cx, std::int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left rule: pixel centres exactly on an edge belong to the triangle only when the
// edge is a top or a left one.
bool isTopLeft(Fixed a, Fixed b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// One edge's test at pixel column x of a row: c + m * x >= 0.
struct EdgeRow {
    std::int64_t c, m;
};

// False when the triangle is one the software renderer must fill itself.
bool toFixed(const SDL_Vertex* v, Fixed* out) {
    for (int i = 0; i < 3; ++i) {
        const float x = v[i].position.x, y = v[i].position.y;
        if (!(std::fabs(x) < kMaxCoordinate && std::fabs(y) < kMaxCoordinate)) return false;
        out[i] = {2 * static_cast<std::int64_t>(static_cast<int>(x)),
                  2 * static_cast<std::int64_t>(static_cast<int>(y))};
    }
    const SDL_Color& c = v[0].color;
    for (int i = 1; i < 3; ++i) {
        const SDL_Color& o = v[i].color;
        if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) return false;
    }
    return true;
}

bool fitsInt(std::int64_t v) {
    return v >= -kIntMax && v <= kIntMax;
}

// Whether the software renderer's own integers hold every value its scan of the rectangle
// x0..x1, y0..y1 computes for this triangle: the area, each edge's steps, the edge tests at
// the rectangle's first pixel (products included) and, since the tests change linearly from
// pixel to pixel, their values at the rectangle's corners. Where one overflows, its pixels
// are its own to make.
bool sdlIntegersHold(const Fixed* d, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1) {
    auto product = [](std::int64_t a, std::int64_t b, bool& ok) {
        ok = ok && fitsInt(a) && fitsInt(b) && fitsInt(a * b);
        return a * b;
    };
    bool ok = true;
    auto crossChecked = [&](Fixed a, Fixed b, std::int64_t cx, std::int64_t cy) {
        const std::int64_t v = product(b.x - a.x, cy - a.y, ok) - product(b.y - a.y, cx - a.x, ok);
        ok = ok && fitsInt(v);
        return v;
    };
    crossChecked(d[0], d[1], d[2].x, d[2].y);
    const Fixed from[3] = {d[1], d[2], d[0]}, to[3] = {d[2], d[0], d[1]};
    const std::int64_t cx[2] = {2 * x0 + 1, 2 * (x1 - 1) + 1}, cy[2] = {2 * y0 + 1, 2 * (y1 - 1) + 1};
    for (int k = 0; k < 3; ++k) {
        ok = ok && fitsInt(2 * (to[k].x - from[k].x)) && fitsInt(2 * (to[k].y - from[k].y));
        crossChecked(from[k], to[k], cx[0], cy[0]);
        for (std::int64_t x : cx)
            for (std::int64_t y : cy) ok = ok && fitsInt(cross(from[k], to[k], x, y));
    }
    return ok;
}

// False, with nothing drawn, for a triangle the software renderer must fill itself.
bool fill(SDL_Surface* surface, const Fixed* d, Uint32 color) {
    const std::int64_t area = cross(d[0], d[1], d[2].x, d[2].y);
    if (!fitsInt(area)) return false;
    if (area == 0) return true;
    const bool clockwise = area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;

    // The bounding rectangle as the software renderer takes it: its width is the span of the
    // doubled coordinates halved, so the last column or row a vertex reaches may be left out.
    const std::int64_t minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const std::int64_t minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    const std::int64_t rx = minX >> 1, ry = minY >> 1, rw = (maxX - minX) >> 1, rh = (maxY - minY) >> 1;
    if (rw <= 0 || rh <= 0) return true;
    const std::int64_t x0 = std::max<std::int64_t>(rx, 0), x1 = std::min<std::int64_t>(rx + rw, surface->w);
    const std::int64_t y0 = std::max<std::int64_t>(ry, 0), y1 = std::min<std::int64_t>(ry + rh, surface->h);
    if (x1 <= x0 || y1 <= y0) return true;
    if (!sdlIntegersHold(d, x0, x1, y0, y1)) return false;

    // Edge k runs between the two vertices other than k.
    const Fixed from[3] = {d[1], d[2], d[0]}, to[3] = {d[2], d[0], d[1]};
    std::int64_t bias[3], slope[3];
    for (int k = 0; k < 3; ++k) {
        bias[k] = isTopLeft(from[k], to[k], clockwise) ? 0 : -1;
        slope[k] = -2 * sign * (to[k].y - from[k].y);
    }
    auto* row = static_cast<Uint8*>(surface->pixels) + y0 * surface->pitch;
    for (std::int64_t y = y0; y < y1; ++y, row += surface->pitch) {
        const std::int64_t cy = 2 * y + 1;
        std::int64_t lo = x0, hi = x1 - 1;
        for (int k = 0; k < 3 && lo <= hi; ++k) {
            const Fixed a = from[k], b = to[k];
            // The edge's test at column 0 of this row (centre x = 1).
            const EdgeRow e{sign * ((b.x - a.x) * (cy - a.y) - (b.y - a.y) * (1 - a.x)) + bias[k], slope[k]};
            if (e.m == 0) {
                if (e.c < 0) hi = lo - 1;
            } else if (e.m > 0) {
                lo = std::max(lo, -floorDiv(e.c, e.m));
            } else {
                hi = std::min(hi, floorDiv(e.c, -e.m));
            }
        }
        if (lo <= hi) std::fill_n(reinterpret_cast<Uint32*>(row) + lo, hi - lo + 1, color);
    }
    return true;
}

// The corners of one upright rectangle. SDL draws two such triangles in a row that make the
// rectangle as a filled rectangle, whose pixels differ from the triangles' own: pairs like
// these are left to SDL.
bool maybeRectangle(const SDL_Vertex* v) {
    float xs[2], ys[2];
    int nx = 0, ny = 0;
    for (int i = 0; i < 6; ++i) {
        const float x = v[i].position.x, y = v[i].position.y;
        if (!std::count(xs, xs + nx, x)) {
            if (nx == 2) return false;
            xs[nx++] = x;
        }
        if (!std::count(ys, ys + ny, y)) {
            if (ny == 2) return false;
            ys[ny++] = y;
        }
    }
    return true;
}

}  // namespace

bool canFillDirectly(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!renderer || !surface || !surface->pixels || surface->format->BytesPerPixel != 4 ||
        SDL_MUSTLOCK(surface))
        return false;
    if (SDL_GetRenderTarget(renderer) || SDL_RenderIsClipEnabled(renderer)) return false;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    return viewport.x == 0 && viewport.y == 0 && viewport.w == surface->w && viewport.h == surface->h &&
           sx == 1.0f && sy == 1.0f;
}

void fillTriangles(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Vertex* vertices, int count) {
    SDL_RenderFlush(renderer);
    const int triangles = count / 3;
    auto bySdl = [&](int first, int n) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, nullptr, vertices + 3 * first, 3 * n, nullptr, 0);
        SDL_RenderFlush(renderer);
    };
    for (int t = 0; t < triangles;) {
        // SDL pairs each triangle with the one before it unless that one was taken by a
        // rectangle already: a run of such pairs given to SDL whole is paired as it would be
        // in one call with everything else, since neither end pairs with its outer neighbour.
        int last = t;
        while (last + 1 < triangles && maybeRectangle(vertices + 3 * last)) ++last;
        if (last > t) {
            bySdl(t, last - t + 1);
            t = last + 1;
            continue;
        }
        const SDL_Vertex* v = vertices + 3 * t;
        Fixed d[3];
        if (!toFixed(v, d) ||
            !fill(surface, d,
                  SDL_MapRGBA(surface->format, v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a)))
            bySdl(t, 1);
        ++t;
    }
}

namespace {

// The pixels SDL's rectangle fill covers: the rectangle truncated, at least one pixel each
// way, within the surface. False for a rectangle SDL's conversion to int would not hold.
bool rectPixels(const SDL_Surface* surface, const SDL_FRect& rect, int& x0, int& x1, int& y0, int& y1) {
    if (!(std::fabs(rect.x) < kMaxCoordinate && std::fabs(rect.y) < kMaxCoordinate &&
          std::fabs(rect.w) < kMaxCoordinate && std::fabs(rect.h) < kMaxCoordinate))
        return false;
    const int rx = static_cast<int>(rect.x), ry = static_cast<int>(rect.y);
    x0 = std::max(rx, 0);
    x1 = std::min(rx + std::max(static_cast<int>(rect.w), 1), surface->w);
    y0 = std::max(ry, 0);
    y1 = std::min(ry + std::max(static_cast<int>(rect.h), 1), surface->h);
    return true;
}

}  // namespace

void opaqueFillRect(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_FRect* rect, SDL_Color color) {
    int x0 = 0, x1 = surface->w, y0 = 0, y1 = surface->h;
    if (rect && !rectPixels(surface, *rect, x0, x1, y0, y1)) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer, rect);
        return;
    }
    SDL_RenderFlush(renderer);
    const Uint32 pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a);
    for (int y = y0; y < y1; ++y)
        std::fill_n(reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch) + x0,
                    std::max(x1 - x0, 0), pixel);
}

void blendFillRect(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_FRect& rect, SDL_Color color) {
    auto bySdl = [&](const SDL_FRect& r) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer, &r);
    };
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, surface->format->format);
    SDL_Renderer* pixelRenderer = pixel ? SDL_CreateSoftwareRenderer(pixel) : nullptr;
    auto done = [&] {
        if (pixelRenderer) SDL_DestroyRenderer(pixelRenderer);
        if (pixel) SDL_FreeSurface(pixel);
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!pixelRenderer || !rectPixels(surface, rect, x0, x1, y0, y1)) {
        bySdl(rect);
        done();
        return;
    }
    SDL_RenderFlush(renderer);
    SDL_SetRenderDrawBlendMode(pixelRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(pixelRenderer, color.r, color.g, color.b, color.a);
    auto* const own = static_cast<Uint32*>(pixel->pixels);
    auto blendOne = [&](Uint32 under) {
        *own = under;
        SDL_RenderFillRect(pixelRenderer, nullptr);
        SDL_RenderFlush(pixelRenderer);
        return *own;
    };
    int colours = 0;
    Uint32 under = 0, blended = 0;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = x0; x < x1; ++x) {
            if (colours == 0 || row[x] != under) {
                if (++colours > kMaxBlendedColours) {
                    bySdl({static_cast<float>(x), static_cast<float>(y), static_cast<float>(x1 - x), 1});
                    if (y + 1 < y1)
                        bySdl({static_cast<float>(x0), static_cast<float>(y + 1), static_cast<float>(x1 - x0),
                               static_cast<float>(y1 - y - 1)});
                    done();
                    return;
                }
                under = row[x];
                blended = blendOne(under);
            }
            row[x] = blended;
        }
    }
    done();
}

}  // namespace frontend
