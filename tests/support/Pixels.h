// Reading pixels of rendered frames in tests.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace testing_support {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The colour at (x, y) of any 32-bit surface (frames are ARGB8888; PNGs read back may not be).
inline Rgb pixelAt(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    int bpp = s->format->BytesPerPixel;
    for (int i = 0; i < bpp; ++i) value |= static_cast<Uint32>(row[x * bpp + i]) << (8 * i);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

inline bool isSky(Rgb c) {
    return c.b > 200 && c.r < 180 && c.g > 150;
}
inline bool isGrey(Rgb c) {
    return c.r > 60 && c.r < 180 && std::abs(c.r - c.g) < 20 && std::abs(c.b - c.r) < 30;
}
inline bool isBlue(Rgb c) {
    return c.b > 150 && c.b > 2 * c.r && c.b > c.g + 60;
}

}  // namespace testing_support
