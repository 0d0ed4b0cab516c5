// DirectFill: what the headless front end writes straight into its frame, pixel for pixel as
// SDL 2's software renderer would, where SDL's own way costs far more than the pixels.
//
// Opaque one-colour triangles, row span by row span.
// The software renderer takes each vertex to whole pixels (truncating), doubles them (half-pixel
// fixed point), and tests every pixel centre of the triangle's bounding rectangle against the
// three edges with a top-left bias. A long thin limb or a road quad's half costs it its whole
// bounding rectangle. Here each row's edge tests are solved for the run of pixels that passes
// all three (they are linear in x), with the same integers, the same rectangle and the same
// bias, so the same pixels get the same colour and nothing else is touched.
//
// What the software renderer would compute with overflowing integers (a triangle wider or
// taller than kMaxTriangleExtent pixels), or a triangle whose corners differ in colour, is handed
// to SDL itself, in its place in the order.
//
// Translucent rectangles over runs of one colour (a panel over a plain backdrop): SDL blends
// each pixel in turn; here each colour met is blended once, by SDL on a pixel of its own, and
// the result written over the run. Over a background of many colours SDL blends the rest.
#pragma once

#include <SDL.h>

namespace frontend {

// Largest width or height, in pixels, of a triangle filled here.
inline constexpr int kMaxTriangleExtent = 15000;

// True when fillTriangles and blendFillRect may write into the renderer's target `surface`: a 32-bit surface
// that needs no lock, drawn by a renderer at scale 1 with its viewport on the whole surface
// and no clip rectangle.
bool canFillDirectly(SDL_Renderer* renderer, SDL_Surface* surface);

// Fills `count` vertices (a multiple of 3; a remainder is ignored) as SDL_RenderGeometry with
// no texture and no blending would. Flushes what the renderer has queued first.
void fillTriangles(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Vertex* vertices, int count);

// Fills `rect` with `color` alpha blended, as SDL_RenderFillRectF in SDL_BLENDMODE_BLEND would.
// Flushes what the renderer has queued first.
void blendFillRect(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_FRect& rect, SDL_Color color);

}  // namespace frontend
