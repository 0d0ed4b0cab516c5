// SceneRenderer: turns what the scene shows into one batch of coloured triangles.
//
// Each frame build() walks the switched-on shapes, sprites and playing particle effects of
// active objects, culls those outside the view, sorts them by draw order and then far to near
// (sprites lie between shape orders -1 and 0), clips their faces against the near plane,
// shades them with one fixed light and appends the triangles to a single vertex list;
// draw() hands that list to SDL in one SDL_RenderGeometry call per run of opaque or
// translucent triangles, or, given the software renderer's target surface, writes the opaque
// runs into it itself with SDL's pixels (DirectFill), row spans in place of SDL's scan of
// each triangle's bounding rectangle. Nothing is uploaded per object and no texture is used,
// so the cost is the vertex building (linear in the number of shapes) plus the rasterising.
//
// Opaque triangles are drawn without blending on purpose: SDL's software renderer blends each
// triangle through a temporary surface of its own, which costs an allocation per triangle.
//
// Faces of one shape are not sorted among themselves: boxes and cylinders are convex and only
// their faces towards the camera are drawn, so they never overlap.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "app/View.h"
#include "engine/core/Math.h"

namespace engine {
class Component;
class ParticleEffect;
class Shape;
class SpriteRenderer;
class World;
class WorldTextLabel;
}  // namespace engine

namespace frontend {

// A world-space text label where build() found it: centred on `centre`, `pixelHeight` high.
struct PlacedLabel {
    const engine::WorldTextLabel* label;
    engine::Vec2 centre;
    float pixelHeight;
};

class SceneRenderer {
  public:
    void build(const engine::World& world, const View& view);
    // Forgets the last build: a frame that draws no world.
    void clear();
    // With `target`, the surface a software renderer draws into, opaque triangles are written
    // straight into it (DirectFill), with the pixels SDL would give them.
    void draw(SDL_Renderer* renderer, SDL_Surface* target = nullptr) const;

    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    // Shapes, sprites and effects drawn by the last build.
    int drawnItems() const { return static_cast<int>(items_.size()); }
    // World-space labels in front of the camera, by layer and far to near within one.
    const std::vector<PlacedLabel>& labels() const { return labels_; }

    // Pose of the stick figure's legs at a run phase (radians), as the forward swing of the
    // left foot in units of the figure's height; the right foot mirrors it.
    static float legSwing(float phase, bool running);

  private:
    enum class ItemKind { Shape, Sprite, Particles };
    struct Item {
        float depth;
        // Shape draw order L sorts as 2L; sprites as -1 (above the ground at -1), then by their
        // own draw order.
        int order;
        int suborder;
        ItemKind kind;
        const engine::Component* component;
    };
    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
        engine::Vec3 scale;
        engine::Vec3 toWorld(const engine::Vec3& local) const {
            return position + rotation * local.scaled(scale);
        }
    };

    bool visible(const engine::Vec3& centre, float radius, const View& view, float& depth) const;
    void emitShape(const engine::Shape& shape, const View& view);
    void emitSprite(const engine::SpriteRenderer& sprite, const View& view);
    void emitParticles(const engine::ParticleEffect& effect, const View& view);
    void emitBox(const engine::Shape& shape, const Pose& pose, const View& view);
    void emitCylinder(const engine::Shape& shape, const Pose& pose, const View& view);
    void emitGroundQuad(const engine::Shape& shape, const Pose& pose, const View& view);
    void emitStickFigure(const engine::Shape& shape, const Pose& pose, const View& view);
    // A convex polygon in world space, clipped against the near plane and fanned.
    void emitPolygon(const engine::Vec3* world, int count, SDL_Color color, const View& view);
    void emitTriangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, SDL_Color color);
    void emitLine(engine::Vec2 a, engine::Vec2 b, float width, SDL_Color color);
    void emitDisk(engine::Vec2 centre, float radius, SDL_Color color);

    std::vector<Item> items_;
    struct Run {
        int first, count;
        bool blend;
    };
    std::vector<SDL_Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<PlacedLabel> labels_;
    engine::Vec3 planes_[4];
};

SDL_Color toSdlColor(const engine::Color& c);

}  // namespace frontend
