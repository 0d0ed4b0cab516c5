// Shape: what a scene object looks like, as plain data the front end draws.
//
// A shape is a box, a cylinder, a stick figure or a flat quad on the ground, with a colour and
// a size in the object's local axes (scaled by the object's scale). It holds no geometry and
// no graphics resources, so templates copy it for free and thousands of them cost only the
// drawing. Reading and changing a shape is safe at any point of a frame; the front end reads
// it once per frame after the world's step.
//
// Draw order: shapes draw by `drawOrder`, lowest first, and far to near within one order;
// sprites (flat patches on the road) draw between orders -1 and 0. Roads and floors that other
// shapes stand on belong at -1 or lower (ground quads start at -1); otherwise the depth sort of
// a long road can draw it over the figures near its far end. Sprites and canvases name their
// order `drawOrder` too.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ShapeKind {
    // An axis-aligned box of `size` in local axes, centred on `offset`.
    Box,
    // Upright cylinder: `size.x` is the diameter, `size.y` the height; centred on `offset`.
    Cylinder,
    // A little person standing on the object's origin (plus `offset`), facing the object's
    // forward; `size.y` is its height. Its legs swing while the object's animation controller
    // has "run" set.
    StickFigure,
    // A flat rectangle of `size.x` by `size.z` lying in the object's local ground plane.
    GroundQuad,
};

const char* enumName(ShapeKind kind);

class Shape : public Component {
  public:
    Shape() = default;
    Shape(ShapeKind kind, Color color, Vec3 size = Vec3::one())
        : kind(kind), color(color), size(size), drawOrder(kind == ShapeKind::GroundQuad ? -1 : 0) {}

    ShapeKind kind = ShapeKind::Box;
    // Alpha below 1 draws translucent; 0 draws nothing.
    Color color;
    Vec3 size = Vec3::one();
    Vec3 offset;
    int drawOrder = 0;
};

}  // namespace engine
