#include "engine/input/Ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Plane::Plane(const Vec3& n, const Vec3& point)
    : normal(n.normalized()), distance(-Vec3::dot(normal, point)) {}

bool Plane::intersect(const Ray& ray, float& enter) const {
    float d = Vec3::dot(ray.direction, normal);
    float along = -Vec3::dot(ray.origin, normal) - distance;
    // The same tolerance as an approximate comparison with zero: relative 1e-6, with a floor
    // of a few denormals so that only zero and denormal dot products count as parallel.
    float tolerance = std::max(0.000001f * std::fabs(d), std::numeric_limits<float>::denorm_min() * 8.0f);
    if (std::fabs(d) < tolerance) {
        enter = 0;
        return false;
    }
    enter = along / d;
    if (!std::isfinite(enter)) {
        enter = 0;
        return false;
    }
    return enter > 0;
}

}  // namespace engine
