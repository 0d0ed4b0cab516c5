// Math: 3-vectors, quaternions and colours in single precision.
//
// World axes: +x right, +y up, +z forward (the road runs along +z). A positive rotation about
// +y turns +z towards +x. Euler angles are in degrees and apply z, then x, then y.
// Quaternions handed to the scene model are normalised; a zero or non-finite one becomes the
// identity, so no operation here produces NaN from finite input.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    friend Vec3 operator*(float s, const Vec3& v) { return v * s; }
    friend bool operator==(const Vec3&, const Vec3&) = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrLength() const { return x * x + y * y + z * z; }
    // Unit vector, or zero for a (near) zero vector.
    Vec3 normalized() const {
        float l = length();
        return l > 1e-5f ? *this / l : zero();
    }
    // Component-wise product.
    Vec3 scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }

    static float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
    // Unclamped linear interpolation.
    static Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    // Linear interpolation with t clamped to 0..1.
    static Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return lerpUnclamped(a, b, t);
    }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

inline std::uint32_t bitsOf(float f) {
    return std::bit_cast<std::uint32_t>(f);
}
// Neither -0 nor infinite nor NaN (an exponent of all ones).
inline bool plainBits(std::uint32_t bits) {
    return bits != 0x80000000u && (bits & 0x7f800000u) != 0x7f800000u;
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    friend bool operator==(const Quat&, const Quat&) = default;

    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates v. Inline, so that loops over the children of an unrotated parent keep the
    // short way below in the loop.
    Vec3 operator*(const Vec3& v) const {
        // A rotation by nothing (w exactly 1, the rest zeros of either sign): every term the
        // formula adds is then a zero, which leaves a finite component as it is and a +0 at +0.
        // Only a -0 can come out as either zero, and an infinity as NaN: those take the formula.
        if (((bitsOf(x) | bitsOf(y) | bitsOf(z)) & 0x7fffffffu) == 0 && bitsOf(w) == 0x3f800000u &&
            plainBits(bitsOf(v.x)) && plainBits(bitsOf(v.y)) && plainBits(bitsOf(v.z)))
            return v;
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vec3 q{x, y, z};
        Vec3 t = Vec3::cross(q, v) * 2.0f;
        return v + t * w + Vec3::cross(q, t);
    }

    Quat inverse() const;
    // Unit quaternion; zero or non-finite gives the identity.
    Quat normalized() const;

    static Quat angleAxis(float degrees, const Vec3& axis);
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(const Vec3& deg) { return euler(deg.x, deg.y, deg.z); }
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    // A zero or non-finite forward gives the identity; a forward parallel to up keeps a
    // rotation from the identity about the shortest arc.
    static Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3::up());
    // Spherical interpolation with t clamped to 0..1.
    static Quat slerp(const Quat& a, const Quat& b, float t);
    // slerp(a, b, t) for b = target.normalized(), taken once for many interpolations towards
    // the same target: the same result, bit for bit.
    static Quat slerpToUnit(const Quat& a, const Quat& b, float t);
    static float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float angle(const Quat& a, const Quat& b);
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color lerp(const Color& a, const Color& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Int arithmetic that stops at the ends of the int range instead of overflowing (undefined in
// C++): counts, levels and totals read from files can sit at the edge of int.
int saturatingAdd(int a, int b);
int saturatingSub(int a, int b);
int saturatingMul(int a, int b);

// Float to int with a defined result for every input: truncates towards zero, saturates at
// the int range and maps NaN to 0.
int saturatingToInt(double v);
// Rounds to the nearest integer, exact halves to the even neighbour (0.5 -> 0, 2.5 -> 2,
// 3.5 -> 4), as the game's figures are computed; saturates as saturatingToInt. Widen a float
// argument to double first: that is exact.
int roundToInt(double v);

// Writes `v` with two decimals, exactly as fmt's "{:.2f}" does (the exact binary value rounded
// to the nearest, ties to even; "-0.00" for a negative value that rounds to zero), into `out`
// without allocating; returns the number of characters. `out` needs kFixed2Chars.
constexpr std::size_t kFixed2Chars = 64;
std::size_t formatFixed2(float v, char* out);

}  // namespace engine

namespace engine {

// A 3-vector as log lines print it, "(1.00, -2.50, 0.00)": two decimals, and no sign on a value
// that prints as zero. `out` needs kVec3Chars; returns the number of characters.
constexpr std::size_t kVec3Chars = 3 * kFixed2Chars + 8;
inline std::size_t formatVec3(const Vec3& v, char* out) {
    // A value that prints as zero prints without a sign ("0.00", never "-0.00").
    auto unsigned0 = [](float f) { return (f >= -0.005f && f <= 0.005f) ? 0.0f : f; };
    std::size_t n = 0;
    out[n++] = '(';
    n += formatFixed2(unsigned0(v.x), out + n);
    out[n++] = ',';
    out[n++] = ' ';
    n += formatFixed2(unsigned0(v.y), out + n);
    out[n++] = ',';
    out[n++] = ' ';
    n += formatFixed2(unsigned0(v.z), out + n);
    out[n++] = ')';
    return n;
}

// The log's writer of a 3-vector: the same text as fmt's, without fmt's argument handling.
inline void logAppend(fmt::memory_buffer& out, const Vec3& v) {
    char text[kVec3Chars];
    out.append(text, text + formatVec3(v, text));
}

}  // namespace engine

template <>
struct fmt::formatter<engine::Vec3> {
    constexpr auto parse(format_parse_context& ctx) { return ctx.begin(); }
    template <class Ctx>
    auto format(const engine::Vec3& v, Ctx& ctx) const {
        char text[engine::kVec3Chars];
        return std::copy(text, text + engine::formatVec3(v, text), ctx.out());
    }
};

template <>
struct fmt::formatter<engine::Quat> {
    constexpr auto parse(format_parse_context& ctx) { return ctx.begin(); }
    template <class Ctx>
    auto format(const engine::Quat& q, Ctx& ctx) const {
        return fmt::format_to(ctx.out(), "({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
    }
};

template <>
struct fmt::formatter<engine::Color> {
    constexpr auto parse(format_parse_context& ctx) { return ctx.begin(); }
    template <class Ctx>
    auto format(const engine::Color& c, Ctx& ctx) const {
        return fmt::format_to(ctx.out(), "RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
    }
};
