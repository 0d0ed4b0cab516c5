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
// A triangle for which the software renderer's 32-bit integers would overflow somewhere in its
// scan (the ground's quads cut at the camera's near plane reach 25,000 pixels and more, still
// within them; far larger ones do not), or whose corners differ in colour, is handed to SDL
// itself, in its place in the order.
//
// Opaque rectangles and the clear: the same pixels as SDL's fill, written with plain stores.
//
// Translucent rectangles over runs of one colour (a panel over a plain backdrop): SDL blends
// each pixel in turn; here each colour met is blended once, by SDL on a pixel of its own, and
// the result written over the run. Over a background of many colours SDL blends the rest.
#pragma once

#include <SDL.h>

namespace frontend {

// True when fillTriangles, opaqueFillRect and blendFillRect may write into the renderer's
// target `surface`: a 32-bit surface that needs no lock, drawn by a renderer at scale 1 with its
// viewport on the whole surface and no clip rectangle.
bool canFillDirectly(SDL_Renderer* renderer, SDL_Surface* surface);

// Fills `count` vertices (a multiple of 3; a remainder is ignored) as SDL_RenderGeometry with
// no texture and no blending would. Flushes what the renderer has queued first.
void fillTriangles(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Vertex* vertices, int count);

// Fills `rect` (the whole surface when null) with `color`, as SDL_RenderFillRectF (or
// SDL_RenderClear) in SDL_BLENDMODE_NONE would, with plain stores: SDL's own fill streams past
// the cache, so the frame's next fills over those pixels would fetch them back from memory.
// Flushes what the renderer has queued first.
void opaqueFillRect(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_FRect* rect, SDL_Color color);

// Fills `rect` with `color` alpha blended, as SDL_RenderFillRectF in SDL_BLENDMODE_BLEND would.
// Flushes what the renderer has queued first.
void blendFillRect(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_FRect& rect, SDL_Color color);

}  // namespace frontend
