// TriangleFill: opaque one-colour triangles written straight into a 32-bit surface, pixel for
// pixel as SDL 2's software renderer fills them, but row span by row span.
//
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
#pragma once

#include <SDL.h>

namespace frontend {

// Largest width or height, in pixels, of a triangle filled here.
inline constexpr int kMaxTriangleExtent = 15000;

// True when fillTriangles may write into the renderer's target `surface`: a 32-bit surface
// that needs no lock, drawn by a renderer at scale 1 with its viewport on the whole surface
// and no clip rectangle.
bool canFillDirectly(SDL_Renderer* renderer, SDL_Surface* surface);

// Fills `count` vertices (a multiple of 3; a remainder is ignored) as SDL_RenderGeometry with
// no texture and no blending would. Flushes what the renderer has queued first.
void fillTriangles(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Vertex* vertices, int count);

}  // namespace frontend
