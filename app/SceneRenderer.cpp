/*
 * Turns the visible parts of a world into screen-space triangles and paints them back to front,
 * with no depth buffer. build() gathers items that pass a bounding-sphere test, sorts them, and
 * has the emit functions append their triangles in that order; the order of the vertex list is
 * therefore the paint order. World-space faces pass through emitPolygon, which clips and projects
 * them, while figures and drops are projected first and drawn as flat lines and disks. All of them
 * end in emitTriangle, which also keeps the list of opaque and translucent runs. draw() replays
 * those runs and changes nothing, so it shows the last build until the next build() or clear().
 */
#include "app/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/DirectFill.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/present/AnimationController.h"
#include "engine/present/ParticleEffect.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/render/Shape.h"
#include "engine/ui/TextLabel.h"

namespace frontend {

using engine::Vec2;
using engine::Vec3;

namespace {

// From above, a little to the right and behind the usual camera.
const Vec3 kLight = Vec3{0.35f, 0.85f, -0.4f}.normalized();
// Share of the light a face gets whatever its direction: one turned away from kLight keeps 60% of
// its colour, and one facing it squarely gets 100%.
constexpr float kAmbient = 0.6f;
// Also sizes the clip buffers in emitPolygon, because a cylinder cap is passed there as one
// polygon with this many corners.
constexpr int kCylinderSides = 14;
constexpr int kMaxDiskSides = 16;
// Screen coordinates beyond this many pixels are bad data, not geometry.
constexpr float kMaxCoordinate = 1e6f;
// Stride frequency of a running figure, in steps per second.
constexpr float kStrideRate = 2.2f;

// Clamps before converting, as a float outside the byte's range has no defined conversion. Adding
// 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(engine::clamp01(v) * 255.0f + 0.5f);
}

// Expects a unit normal, since the dot product is used directly as the cosine. Alpha is passed on
// unlit.
SDL_Color shade(const engine::Color& c, const Vec3& normal) {
    float lit = kAmbient + (1 - kAmbient) * std::max(0.0f, Vec3::dot(normal, kLight));
    return {toByte(c.r * lit), toByte(c.g * lit), toByte(c.b * lit), toByte(c.a)};
}

constexpr int kSplashDrops = 14;

bool isRunning(const engine::SceneObject& object) {
    const auto* a = object.getComponent<engine::AnimationController>();
    return a && a->animating() && a->getBool("run");
}

// Spreads the bits of an address, as neighbouring objects have addresses that differ in few bits.
// The result holds for the object's lifetime but can differ from one run of the program to the
// next.
std::uint32_t mix(std::uintptr_t bits) {
    bits ^= bits >> 17;
    bits *= 0x9E3779B1u;
    bits ^= bits >> 13;
    return static_cast<std::uint32_t>(bits);
}

// A phase per figure so that a crowd does not step in lockstep.
float phaseOffset(const void* p) {
    // The remainder 0 to 999 is scaled to an angle from 0 up to just under a full turn; 250 gives
    // a quarter turn.
    return static_cast<float>(mix(reinterpret_cast<std::uintptr_t>(p)) % 1000) * (2 * engine::kPi / 1000.0f);
}

}  // namespace

SDL_Color toSdlColor(const engine::Color& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

float SceneRenderer::legSwing(float phase, bool running) {
    return running ? 0.2f * std::sin(phase) : 0.0f;
}

// Tests a bounding sphere against the near plane and the four side planes; there is no far limit.
// Needs planes_ already set for the same view, and writes depth only when it returns true.
bool SceneRenderer::visible(const Vec3& centre, float radius, const View& view, float& depth) const {
    Vec3 c = view.toCamera(centre);
    if (c.z + radius < view.nearClip) return false;
    // The normals are unit length and point inwards, so the dot product is the signed distance to
    // the plane. The sphere is out once its centre lies more than a radius outside.
    for (const Vec3& n : planes_)
        if (Vec3::dot(n, c) < -radius) return false;
    depth = c.z;
    return true;
}

// The runs hold indices into the vertex list, so the two must be emptied together. The vectors
// keep their capacity, which spares the next build most of its allocations.
void SceneRenderer::clear() {
    items_.clear();
    vertices_.clear();
    runs_.clear();
    labels_.clear();
}

void SceneRenderer::build(const engine::World& world, const View& view) {
    clear();

    // Side planes of the view through the camera, as inward-facing unit normals in camera space.
    const float hw = view.width * 0.5f, hh = view.height * 0.5f;
    // This plane holds the points where x * focal equals z * hw, the right edge of the view. With
    // focal 200 and a half width of 200, (1,0,1) lies on it and (2,0,1) gives a negative distance.
    planes_[0] = Vec3{-view.focal, 0, hw}.normalized();
    planes_[1] = Vec3{view.focal, 0, hw}.normalized();
    planes_[2] = Vec3{0, -view.focal, hh}.normalized();
    planes_[3] = Vec3{0, view.focal, hh}.normalized();

    float depth = 0;
    for (engine::Shape* s : world.findComponents<engine::Shape>()) {
        if (!s->enabled() || s->color.a <= 0) continue;
        const engine::SceneObject& o = s->object();
        Vec3 extent = s->size.scaled(o.worldScale());
        Vec3 centre = o.transformPoint(s->offset);
        // A figure stands on its origin with its feet at height 0, so its sphere has to be centred
        // half a height further up.
        if (s->kind == engine::ShapeKind::StickFigure) centre += o.up() * (extent.y * 0.5f);
        // Half the diagonal of the scaled box encloses the shape at any rotation; extents 3, 4 and
        // 0 give 2.5. This is a bound for culling, not the drawn outline.
        float radius = 0.5f * Vec3{std::fabs(extent.x), std::fabs(extent.y), std::fabs(extent.z)}.length();
        if (visible(centre, radius, view, depth))
            items_.push_back({depth, 2 * s->drawOrder, 0, ItemKind::Shape, s});
    }
    for (engine::SpriteRenderer* s : world.findComponents<engine::SpriteRenderer>()) {
        if (!s->enabled() || s->color.a <= 0) continue;
        const engine::SceneObject& o = s->object();
        Vec3 scale = o.worldScale();
        // A sprite lies flat in its local XZ plane, so its size.y runs along z and takes the z
        // scale.
        float radius = 0.5f * std::hypot(s->size.x * scale.x, s->size.y * scale.z);
        if (visible(o.position(), radius, view, depth))
            items_.push_back({depth, -1, s->drawOrder, ItemKind::Sprite, s});
    }
    for (engine::ParticleEffect* p : world.findComponents<engine::ParticleEffect>()) {
        if (!p->isPlaying()) continue;
        // Drops travel at most one size sideways and about a quarter of a size up, so a radius of
        // two sizes holds the whole splash. Order 0 mixes effects with shapes of draw order 0 by
        // depth.
        if (visible(p->object().position(), p->size * 2, view, depth))
            items_.push_back({depth, 0, 0, ItemKind::Particles, p});
    }
    // Later items cover earlier ones, so within equal orders the farther item goes first. A stable
    // sort keeps full ties in gathering order: shapes, then sprites, then effects.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.suborder != b.suborder) return a.suborder < b.suborder;
        return a.depth > b.depth;
    });
    for (const Item& item : items_) {
        switch (item.kind) {
            case ItemKind::Shape:
                // The downcasts rely on kind having been stored together with the matching
                // component in the loops above.
                emitShape(static_cast<const engine::Shape&>(*item.component), view);
                break;
            case ItemKind::Sprite:
                emitSprite(static_cast<const engine::SpriteRenderer&>(*item.component), view);
                break;
            case ItemKind::Particles:
                emitParticles(static_cast<const engine::ParticleEffect&>(*item.component), view);
                break;
        }
    }

    std::vector<std::pair<float, PlacedLabel>> labels;
    for (engine::TextLabel* l : world.findComponents<engine::TextLabel>()) {
        // The worldSpace() test must come first, because it is what justifies the cast to
        // WorldTextLabel below.
        if (!l->worldSpace() || !l->enabled() || l->text.empty() || l->color.a <= 0) continue;
        Vec3 c = view.toCamera(l->object().position());
        if (c.z < view.nearClip) continue;
        // Height on screen shrinks with depth: size 0.5 at scale 1, focal 800 and depth 10 gives
        // 40 pixels.
        float pixels = l->size * std::fabs(l->object().worldScale().y) * view.focal / c.z;
        Vec2 at = view.toFrame(c);
        // Written as negated "in range" tests so that a NaN, for which each comparison is false,
        // is skipped too. Labels under 2 pixels high are dropped.
        if (!(pixels >= 2 && pixels < kMaxCoordinate) ||
            !(std::fabs(at.x) < kMaxCoordinate && std::fabs(at.y) < kMaxCoordinate))
            continue;
        labels.push_back({c.z, {static_cast<const engine::WorldTextLabel*>(l), at, pixels}});
    }
    // The depth is kept beside each label just for this sort; the stored list carries the order
    // alone.
    std::stable_sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) {
        if (a.second.label->layer != b.second.label->layer)
            return a.second.label->layer < b.second.label->layer;
        return a.first > b.first;
    });
    for (const auto& l : labels) labels_.push_back(l.second);
}

// Runs are painted strictly in list order, as regrouping opaque and translucent ones would change
// what covers what. Translucent runs go through SDL even when direct filling is possible.
void SceneRenderer::draw(SDL_Renderer* renderer, SDL_Surface* target) const {
    const bool direct = target && canFillDirectly(renderer, target);
    for (const Run& r : runs_) {
        if (direct && !r.blend) {
            fillTriangles(renderer, target, vertices_.data() + r.first, r.count);
            continue;
        }
        SDL_SetRenderDrawBlendMode(renderer, r.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, nullptr, vertices_.data() + r.first, r.count, nullptr, 0);
    }
}

void SceneRenderer::emitShape(const engine::Shape& shape, const View& view) {
    const engine::SceneObject& o = shape.object();
    Pose pose{o.position(), o.rotation(), o.worldScale()};
    switch (shape.kind) {
        case engine::ShapeKind::Box:
            emitBox(shape, pose, view);
            break;
        case engine::ShapeKind::Cylinder:
            emitCylinder(shape, pose, view);
            break;
        case engine::ShapeKind::GroundQuad:
            emitGroundQuad(shape, pose, view);
            break;
        case engine::ShapeKind::StickFigure:
            emitStickFigure(shape, pose, view);
            break;
    }
}

void SceneRenderer::emitBox(const engine::Shape& shape, const Pose& pose, const View& view) {
    const Vec3 h = shape.size * 0.5f;
    const Vec3& o = shape.offset;
    // Corner i has x, y, z at +h when bits 0, 1, 2 are set.
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = pose.toWorld(o + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    struct Face {
        int a, b, c, d;
        Vec3 normal;
    };
    // Corners are listed around the rim of each face, so a and c are diagonal and their midpoint
    // is the centre of the face.
    static const Face faces[6] = {{0, 2, 6, 4, {-1, 0, 0}}, {1, 5, 7, 3, {1, 0, 0}},
                                  {0, 4, 5, 1, {0, -1, 0}}, {2, 3, 7, 6, {0, 1, 0}},
                                  {0, 1, 3, 2, {0, 0, -1}}, {4, 6, 7, 5, {0, 0, 1}}};
    for (const Face& f : faces) {
        Vec3 n = (pose.rotation * f.normal).normalized();
        Vec3 mid = (corner[f.a] + corner[f.c]) * 0.5f;
        // Compares the normal with the direction from this face to the camera, not with the
        // viewing direction, since under perspective that direction differs from face to face.
        // Faces seen edge-on are dropped too.
        if (Vec3::dot(n, view.position - mid) <= 0) continue;
        const Vec3 quad[4] = {corner[f.a], corner[f.b], corner[f.c], corner[f.d]};
        emitPolygon(quad, 4, shade(shape.color, n), view);
    }
}

// The radius comes from size.x and the height from size.y; size.z does not affect what is drawn.
void SceneRenderer::emitCylinder(const engine::Shape& shape, const Pose& pose, const View& view) {
    const float r = shape.size.x * 0.5f, hy = shape.size.y * 0.5f;
    const Vec3& o = shape.offset;
    Vec3 top[kCylinderSides], bottom[kCylinderSides];
    for (int i = 0; i < kCylinderSides; ++i) {
        float a = 2 * engine::kPi * static_cast<float>(i) / kCylinderSides;
        Vec3 rim{r * std::cos(a), 0, r * std::sin(a)};
        top[i] = pose.toWorld(o + rim + Vec3{0, hy, 0});
        bottom[i] = pose.toWorld(o + rim - Vec3{0, hy, 0});
    }
    for (int i = 0; i < kCylinderSides; ++i) {
        int j = (i + 1) % kCylinderSides;
        // The half step points the normal at the middle of the side. With 14 sides, side 0 spans 0
        // to about 25.7 degrees and its normal is at about 12.9.
        float a = 2 * engine::kPi * (static_cast<float>(i) + 0.5f) / kCylinderSides;
        Vec3 n = (pose.rotation * Vec3{std::cos(a), 0, std::sin(a)}).normalized();
        Vec3 mid = (top[i] + bottom[j]) * 0.5f;
        if (Vec3::dot(n, view.position - mid) <= 0) continue;
        const Vec3 quad[4] = {bottom[i], top[i], top[j], bottom[j]};
        emitPolygon(quad, 4, shade(shape.color, n), view);
    }
    Vec3 up = (pose.rotation * Vec3::up()).normalized();
    // The camera cannot be beyond both ends at once, so at most one cap is drawn, and none when it
    // is level with the side. Any rim point serves for the test, as the whole cap lies in one
    // plane.
    if (Vec3::dot(up, view.position - top[0]) > 0)
        emitPolygon(top, kCylinderSides, shade(shape.color, up), view);
    else if (Vec3::dot(-up, view.position - bottom[0]) > 0)
        emitPolygon(bottom, kCylinderSides, shade(shape.color, -up), view);
}

// Not culled by facing, so the quad shows from below as well, shaded as its upper side. size.y is
// ignored.
void SceneRenderer::emitGroundQuad(const engine::Shape& shape, const Pose& pose, const View& view) {
    const float hx = shape.size.x * 0.5f, hz = shape.size.z * 0.5f;
    const Vec3& o = shape.offset;
    const Vec3 quad[4] = {pose.toWorld(o + Vec3{-hx, 0, -hz}), pose.toWorld(o + Vec3{-hx, 0, hz}),
                          pose.toWorld(o + Vec3{hx, 0, hz}), pose.toWorld(o + Vec3{hx, 0, -hz})};
    emitPolygon(quad, 4, shade(shape.color, (pose.rotation * Vec3::up()).normalized()), view);
}

void SceneRenderer::emitStickFigure(const engine::Shape& shape, const Pose& pose, const View& view) {
    const float h = shape.size.y;
    // Joint positions are fractions of the figure's height, measured from the feet, so one set of
    // numbers fits every size.
    auto joint = [&](float x, float y, float z) { return pose.toWorld(shape.offset + Vec3{x, y, z} * h); };
    bool running = isRunning(shape.object());
    float phase =
        static_cast<float>(engine::Time::time()) * kStrideRate * 2 * engine::kPi + phaseOffset(&shape);
    float swing = legSwing(phase, running);
    // The swing follows the sine, so the cosine is positive while the left foot moves forward.
    // Each foot is thus raised on its way forward and stays at height 0 on its way back.
    float lift = running ? 0.05f * std::max(0.0f, std::cos(phase)) : 0.0f;
    float liftOther = running ? 0.05f * std::max(0.0f, -std::cos(phase)) : 0.0f;

    enum { Hip, Neck, Head, FootL, FootR, Shoulder, HandL, HandR, JointCount };
    // Each hand swings against the foot on its own side, at 0.8 of its reach.
    const Vec3 world[JointCount] = {joint(0, 0.42f, 0),
                                    joint(0, 0.76f, 0),
                                    joint(0, 0.88f, 0),
                                    joint(-0.08f, lift, swing),
                                    joint(0.08f, liftOther, -swing),
                                    joint(0, 0.72f, 0),
                                    joint(-0.17f, 0.47f, -swing * 0.8f),
                                    joint(0.17f, 0.47f, swing * 0.8f)};
    Vec2 screen[JointCount];
    for (int i = 0; i < JointCount; ++i) {
        Vec3 c = view.toCamera(world[i]);
        // Small enough that a figure crossing the near plane is simply left out.
        if (c.z < view.nearClip) return;
        screen[i] = view.toFrame(c);
    }
    float depth = view.toCamera(world[Hip]).z;
    float scaleY = std::fabs(pose.scale.y);
    // Every joint has passed the near test by now, the hip included. Height 1.8 at scale 1, focal
    // 800 and depth 10 gives 144 pixels, hence limbs 10.8 wide and a head of radius 15.84.
    float pixels = h * scaleY * view.focal / depth;
    float limb = std::max(1.0f, 0.075f * pixels);
    // The flat figure has no surface of its own, so it is lit as if it faced the camera, with one
    // colour for all parts.
    SDL_Color col = shade(shape.color, (view.position - world[Hip]).normalized());
    emitLine(screen[Hip], screen[FootL], limb, col);
    emitLine(screen[Hip], screen[FootR], limb, col);
    emitLine(screen[Hip], screen[Neck], limb * 1.3f, col);
    emitLine(screen[Shoulder], screen[HandL], limb * 0.85f, col);
    emitLine(screen[Shoulder], screen[HandR], limb * 0.85f, col);
    emitDisk(screen[Head], std::max(1.5f, 0.11f * pixels), col);
}

// Uses the plain colour without shading, and is drawn from either side.
void SceneRenderer::emitSprite(const engine::SpriteRenderer& sprite, const View& view) {
    const engine::SceneObject& o = sprite.object();
    Pose pose{o.position(), o.rotation(), o.worldScale()};
    const float hx = sprite.size.x * 0.5f, hz = sprite.size.y * 0.5f;
    const Vec3 quad[4] = {pose.toWorld({-hx, 0, -hz}), pose.toWorld({-hx, 0, hz}), pose.toWorld({hx, 0, hz}),
                          pose.toWorld({hx, 0, -hz})};
    emitPolygon(quad, 4, toSdlColor(sprite.color), view);
}

void SceneRenderer::emitParticles(const engine::ParticleEffect& effect, const View& view) {
    // A splash: drops thrown out and up from the object, falling back and shrinking. Each
    // effect throws its own fixed pattern, so a splash does not flicker from frame to frame.
    float length = effect.duration > 0 ? effect.duration : 1.0f;
    float t = effect.playTime() / length;
    // An effect without a duration repeats every second: a play time of 2.3 gives t = 0.3. One
    // with a duration draws nothing once t passes 1.
    if (effect.duration <= 0) t -= std::floor(t);
    if (t < 0 || t > 1) return;
    Vec3 origin = effect.object().position();
    std::uint32_t seed = mix(reinterpret_cast<std::uintptr_t>(&effect));
    engine::Color c = effect.color;
    c.a *= 1 - t * t;
    SDL_Color col = toSdlColor(c);
    for (int i = 0; i < kSplashDrops; ++i) {
        // A linear congruential step that wraps at 32 bits. The top 24 bits give the angle and
        // eight lower ones a speed from 0.5 to 1.
        seed = seed * 1664525u + 1013904223u;
        float angle = static_cast<float>(seed >> 8) * (2 * engine::kPi / 16777216.0f);
        float speed = 0.5f + 0.5f * static_cast<float>((seed >> 4) & 0xff) / 255.0f;
        // Drops fly out fast and then slow down: at t = 0.5 they have covered 0.75 of their reach.
        float reach = effect.size * speed * (1 - (1 - t) * (1 - t));
        // Peaks near t = 0.43 and is back at zero near t = 0.86; after that the max below holds
        // the drop at the height of the origin.
        float rise = effect.size * (1.2f * t - 1.4f * t * t) * speed;
        Vec3 p = origin + Vec3{std::cos(angle) * reach, std::max(0.0f, rise), std::sin(angle) * reach};
        Vec3 cam = view.toCamera(p);
        if (cam.z < view.nearClip) continue;
        float radius = effect.size * 0.12f * (1 - 0.6f * t) * view.focal / cam.z;
        emitDisk(view.toFrame(cam), std::max(1.0f, radius), col);
    }
}

// Clips in camera space before projecting, because a corner at or behind the camera has no usable
// place on the frame. Corners must run around the rim of a convex polygon.
void SceneRenderer::emitPolygon(const Vec3* world, int count, SDL_Color color, const View& view) {
    // Sutherland-Hodgman against the near plane; a convex polygon stays convex.
    constexpr int kMax = 2 * kCylinderSides + 4;
    Vec3 in[kMax], out[kMax];
    // The loop below writes at most two points per edge, so limiting the input to half the buffer
    // keeps out from overflowing. Further corners would be cut off.
    int n = std::min(count, kMax / 2);
    for (int i = 0; i < n; ++i) in[i] = view.toCamera(world[i]);
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vec3& a = in[i];
        const Vec3& b = in[(i + 1) % n];
        bool aIn = a.z >= view.nearClip, bIn = b.z >= view.nearClip;
        if (aIn) out[m++] = a;
        // Adds the point where an edge crosses the near plane: from z 1 to z 5 with the plane at
        // 2, the factor is 0.25. The divisor is not zero, as the ends lie on different sides.
        if (aIn != bIn) out[m++] = Vec3::lerpUnclamped(a, b, (view.nearClip - a.z) / (b.z - a.z));
    }
    if (m < 3) return;
    Vec2 first = view.toFrame(out[0]);
    Vec2 prev = view.toFrame(out[1]);
    // Fans out from the first corner, so m corners give m - 2 triangles.
    for (int i = 2; i < m; ++i) {
        Vec2 cur = view.toFrame(out[i]);
        emitTriangle(first, prev, cur, color);
        prev = cur;
    }
}

void SceneRenderer::emitTriangle(Vec2 a, Vec2 b, Vec2 c, SDL_Color color) {
    // Bad scene data (a NaN scale, a far-off position) must not reach SDL, which turns the
    // coordinates into integers: such a triangle is left out.
    for (const Vec2& p : {a, b, c})
        if (!(std::fabs(p.x) < kMaxCoordinate && std::fabs(p.y) < kMaxCoordinate)) return;
    bool blend = color.a < 255;
    // A new run starts whenever blending changes, so opaque, translucent, opaque makes three runs.
    // first must be taken before the vertices are appended.
    if (runs_.empty() || runs_.back().blend != blend)
        runs_.push_back({static_cast<int>(vertices_.size()), 0, blend});
    runs_.back().count += 3;
    vertices_.push_back({{a.x, a.y}, color, {0, 0}});
    vertices_.push_back({{b.x, b.y}, color, {0, 0}});
    vertices_.push_back({{c.x, c.y}, color, {0, 0}});
}

void SceneRenderer::emitLine(Vec2 a, Vec2 b, float width, SDL_Color color) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // Guards the division by len: a limb seen end-on, with both ends at one point, draws nothing.
    if (len < 1e-4f) return;
    // The line's direction turned by a right angle, half a width long. From (0,0) to (10,0) with
    // width 4 it is (0,2), so the corners lie 2 above and 2 below.
    float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    Vec2 p0{a.x + nx, a.y + ny}, p1{b.x + nx, b.y + ny}, p2{b.x - nx, b.y - ny}, p3{a.x - nx, a.y - ny};
    emitTriangle(p0, p1, p2, color);
    emitTriangle(p0, p2, p3, color);
}

void SceneRenderer::emitDisk(Vec2 centre, float radius, SDL_Color color) {
    Vec2 prev{centre.x + radius, centre.y};
    // Small disks (the heads of a distant crowd) need few sides to look round.
    int sides = radius < 3 ? 6 : (radius < 10 ? 10 : kMaxDiskSides);
    // Runs up to and including sides, so that the last point is a full turn on from the first and
    // closes the disk.
    for (int i = 1; i <= sides; ++i) {
        float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(sides);
        Vec2 cur{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        emitTriangle(centre, prev, cur, color);
        prev = cur;
    }
}

}  // namespace frontend
