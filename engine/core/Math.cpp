/*
 * Builds, blends and reads back rotations as quaternions, and holds the saturating integer helpers
 * and the two-decimal float writer. The rotation code leans on normalized(), which turns a
 * degenerate quaternion into the identity: euler() multiplies three angleAxis() results,
 * eulerAngles() undoes that product, and slerp() normalises its target before slerpToUnit() does
 * the blending. roundToInt() rounds first and leaves range and NaN to saturatingToInt(). No state
 * is kept between calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace engine {

Quat Quat::inverse() const {
    float n = x * x + y * y + z * z + w * w;
    // Written as !(n > 0) so that NaN is caught too. Dividing by the squared length makes this a
    // true inverse for non-unit input: w = 2 alone gives n = 4 and w = 0.5.
    if (!(n > 0) || !std::isfinite(n)) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(n > 1e-12f) || !std::isfinite(n)) return identity();
    // Most rotations here are unit already: a division by exactly 1 changes no bit.
    if (n == 1.0f) return *this;
    return {x / n, y / n, z / n, w / n};
}

Quat Quat::angleAxis(float degrees, const Vec3& axis) {
    Vec3 a = axis.normalized();
    if (a == Vec3::zero() || !std::isfinite(degrees)) return identity();
    // A quaternion holds half the angle: 90 degrees about +y gives y and w of about 0.707 each.
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return Quat{a.x * s, a.y * s, a.z * s, std::cos(h)}.normalized();
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts on a vector first, so the order of this product is what makes z
    // apply before x and x before y.
    return (angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward()))
        .normalized();
}

Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    // Inverse of euler(): R = Ry * Rx * Rz.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = clampf(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.26 degrees of x = +/-90, y and z turn about the same axis and only their
    // combination is known, so z is set to 0 and y carries the whole turn.
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::asin(sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float d) {
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative such as -1e-6 plus 360 rounds to exactly 360, which must become 0 to
        // stay inside the half-open range.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    if (!forward.isFinite() || !up.isFinite()) return identity();
    Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    Vec3 r = Vec3::cross(up, f).normalized();
    // A zero `up` lands here as well, since its cross product is also zero.
    if (r == Vec3::zero()) {
        // Forward parallel to up: turn from +z to forward about the shortest arc.
        Vec3 axis = Vec3::cross(Vec3::forward(), f);
        float d = clampf(Vec3::dot(Vec3::forward(), f), -1.0f, 1.0f);
        if (axis.normalized() == Vec3::zero()) return d > 0 ? identity() : angleAxis(180.0f, Vec3::up());
        return angleAxis(std::acos(d) * kRad2Deg, axis);
    }
    Vec3 u = Vec3::cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component that is well away from zero. A half turn about
    // +y has diagonal (-1, 1, -1): the trace is -1, the m11 branch gets s = 4 and yields (0, 1, 0,
    // 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(const Quat& a0, const Quat& b0, float t) {
    return slerpToUnit(a0, b0.normalized(), t);
}

Quat Quat::slerpToUnit(const Quat& a0, const Quat& b1, float t) {
    t = clamp01(t);
    Quat a = a0.normalized(), b = b1;
    float d = dot(a, b);
    // q and -q are the same rotation; flipping one end makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal ends make sin(theta) approach zero, and the weights below divide by it; a
    // straight blend, renormalised, stands in.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(clampf(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float Quat::angle(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as one rotation, so the result stays within 0 to 180
    // degrees.
    float d = std::fabs(dot(a.normalized(), b.normalized()));
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

int saturatingAdd(int a, int b) {
    int out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    // A sum overflows only when both operands have the same sign, so b alone tells which end was
    // passed.
    return b > 0 ? INT_MAX : INT_MIN;
}

int saturatingSub(int a, int b) {
    int out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? INT_MAX : INT_MIN;
}

int saturatingMul(int a, int b) {
    int out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    // An overflowing product has no zero operand, so comparing signs is enough: INT_MIN * -1 gives
    // INT_MAX.
    return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
}

int saturatingToInt(double v) {
    if (std::isnan(v)) return 0;
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

int roundToInt(double v) {
    if (std::isnan(v)) return 0;
    // nearbyint follows the rounding mode, which nothing here changes from to-nearest-even.
    return saturatingToInt(std::nearbyint(v));
}

std::size_t formatFixed2(float v, char* out) {
    // Beyond 2^40 the hundredths no longer fit the integer below; those, and infinities and
    // NaN, go through fmt.
    if (!std::isfinite(v) || std::fabs(v) >= 1099511627776.0f) {
        auto end = fmt::format_to_n(out, kFixed2Chars, "{:.2f}", v);
        return static_cast<std::size_t>(end.out - out);
    }
    // v = m * 2^e exactly, m the significand as an integer (with its hidden bit when normal);
    // hundredths = m * 100 * 2^e, rounded. Read off the bits: cheaper than frexp and ldexp.
    const std::uint32_t bits = bitsOf(v) & 0x7fffffffu;
    const auto biased = static_cast<int>(bits >> 23);
    std::uint64_t m = bits & 0x7fffffu;
    int e = -149;
    if (biased != 0) {
        m |= 0x800000u;
        // 150 is the exponent bias 127 plus 23 fraction bits. For 1.0, biased is 127, m is 2^23
        // and e is -23, so n >> 23 below gives 100 hundredths.
        e = biased - 150;
    }
    std::uint64_t n = m * 100;
    std::uint64_t hundredths;
    if (e >= 0) {
        // Values under 2^40 keep e at 16 or less, and n is below 2^31, so the shift cannot
        // overflow.
        hundredths = n << e;
    } else if (e > -64) {
        int s = -e;
        std::uint64_t q = n >> s;
        std::uint64_t r = n & ((std::uint64_t{1} << s) - 1);
        std::uint64_t half = std::uint64_t{1} << (s - 1);
        // r is the part shifted out. 0.125 is 12.5 hundredths, a tie that stays at the even 12;
        // 0.375 is 37.5 and goes up to 38.
        hundredths = q + ((r > half || (r == half && (q & 1))) ? 1 : 0);
    } else {
        // Below 2^-40 * 100: far from a half.
        hundredths = 0;
    }
    char digits[24];
    int k = 0;
    std::uint64_t whole = hundredths / 100;
    auto cents = static_cast<unsigned>(hundredths % 100);
    // Digits come out lowest first and are copied back reversed; do-while gives a whole part of 0
    // its one digit.
    do {
        digits[k++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole);
    std::size_t len = 0;
    if (std::signbit(v)) out[len++] = '-';
    while (k) out[len++] = digits[--k];
    out[len++] = '.';
    out[len++] = static_cast<char>('0' + cents / 10);
    out[len++] = static_cast<char>('0' + cents % 10);
    // No terminating zero is written, so the caller must use this length.
    return len;
}

}  // namespace engine
