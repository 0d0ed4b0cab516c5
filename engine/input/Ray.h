// Ray and Plane: the pointer's line into the world and the ground it meets.
//
// A ray keeps a unit direction (a zero or non-finite one stays zero, and then meets nothing).
// A plane is a unit normal and a signed distance: the points p with dot(normal, p) + distance
// = 0. Plain values, no allocation; safe anywhere.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Ray() = default;
    Ray(const Vec3& origin, const Vec3& direction) : origin(origin), direction(direction.normalized()) {}

    // The point `distance` world units along the ray from its origin.
    Vec3 pointAt(float distance) const { return origin + direction * distance; }

    Vec3 origin{};
    Vec3 direction{0, 0, 1};
};

struct Plane {
    Plane() = default;
    // The plane with this normal through `point`.
    Plane(const Vec3& normal, const Vec3& point);

    // Where the ray meets the plane. Returns false, with `distance` = 0, when the ray runs
    // parallel to the plane: the dot product d of the direction with the normal is within
    // max(0.000001 * |d|, 8 * the smallest positive float) of zero, which only zero and
    // denormal values are. Otherwise `distance` = -(dot(normal, origin) + this distance) / d
    // along the ray, and the result is whether it is above 0: a plane at or behind the ray's
    // start is no hit, though `distance` is still given (0 or negative). A non-finite ray
    // or distance gives false with `distance` = 0.
    bool intersect(const Ray& ray, float& distance) const;

    Vec3 normal{0, 1, 0};
    float distance = 0;
};

}  // namespace engine
