/*
 * Does the rotation, matrix and text work behind the value types. Rotations reach a quaternion
 * from Euler angles, an axis, a direction pair or an orthonormal basis, and the blends, angle and
 * inverse then work on its four components. Degenerate input such as a zero axis or direction is
 * caught early and gives identity or zero instead of a division by zero. Euler conversion and
 * matrix inversion compute in double and round to float at the end. Methods hold no shared state,
 * so calls may come in any order, but several expect unit quaternions.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Euler conversions run in double so that angles near the poles stay accurate.
struct DQuat {
    double x = 0, y = 0, z = 0, w = 1;
};

// Same product and order as the float operator*: b turns first, then a.
DQuat mul(const DQuat& a, const DQuat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Equals the inverse only for unit quaternions, since it does not divide by the squared length.
DQuat conj(const DQuat& q) { return {-q.x, -q.y, -q.z, q.w}; }

// Radians to degrees in [0, 360).
float wrapDegrees(double radians) {
    // fmod keeps the sign of its input, so -90 degrees stays -90 here and the next step makes it
    // 270.
    double d = std::fmod(radians * kRadToDeg, 360.0);
    if (d < 0) d += 360.0;
    auto f = static_cast<float>(d);
    // A tiny negative angle such as -1e-9 becomes 359.999999999, which rounds up to 360 as a
    // float; returning 0 keeps the range half-open.
    return f >= 360.f ? 0.f : f;
}

// Expects r, u and f to be unit length and at right angles. Each branch solves first for a
// component known to be large, so that s, four times that component, is never a tiny divisor.
Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // For a rotation matrix the trace is 4w² - 1, so a positive trace means |w| is above 0.5. A
    // half turn about y has trace -1 and m11 = 1, so it takes the y branch with s = 4 and gives
    // (0, 1, 0, 0).
    if (trace > 0.f) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// All four values are passed every time; snprintf ignores arguments the format does not use, so
// one helper serves two to four components.
std::string format(const char* fmt, float a, float b, float c = 0, float d = 0) {
    char buf[128];
    // The size limit cuts longer text to 127 characters plus the terminator.
    std::snprintf(buf, sizeof buf, fmt, static_cast<double>(a), static_cast<double>(b), static_cast<double>(c),
                  static_cast<double>(d));
    return buf;
}

}  // namespace

float Vector3::angle(Vector3 from, Vector3 to) {
    // atan2 of |cross| and dot stays accurate for tiny and near-opposite angles, unlike acos.
    if (from.sqrMagnitude() < 1e-12f || to.sqrMagnitude() < 1e-12f) return 0.f;
    // Both s and c carry the factor |from| * |to|, which cancels in atan2, so the inputs need no
    // normalising. For (1, 0, 0) and (0, 2, 0), s = 2 and c = 0 give 90 degrees.
    float s = cross(from, to).magnitude();
    float c = dot(from, to);
    return std::atan2(s, c) * mathf::rad2Deg;
}

Quaternion Quaternion::euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }

Quaternion Quaternion::euler(float x, float y, float z) {
    // A quaternion holds the sine and cosine of half the turn, hence the 0.5: a y angle of 90
    // gives (0, 0.7071, 0, 0.7071).
    double hx = x * kDegToRad * 0.5, hy = y * kDegToRad * 0.5, hz = z * kDegToRad * 0.5;
    DQuat qx{std::sin(hx), 0, 0, std::cos(hx)};
    DQuat qy{0, std::sin(hy), 0, std::cos(hy)};
    DQuat qz{0, 0, std::sin(hz), std::cos(hz)};
    DQuat q = mul(mul(qy, qx), qz);
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

Vector3 Quaternion::eulerAngles() const {
    // The matrix terms below hold only for unit length, so the length is divided out in double
    // first; a near-zero quaternion reports zero angles.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-12) return {};
    DQuat q{x / n, y / n, z / n, w / n};

    // With R = Ry * Rx * Rz: R12 = -sin(ex); R10, R11 = cos(ex) * (sin(ez), cos(ez));
    // R02, R22 = cos(ex) * (sin(ey), cos(ey)).
    double r10 = 2 * (q.x * q.y + q.w * q.z);
    double r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    double sinX = 2 * (q.w * q.x - q.y * q.z);
    // This root is never negative, so atan2 keeps ex within -90 to 90 degrees, and wrapping turns
    // the negative half into 270 to 360.
    double cosX = std::sqrt(r10 * r10 + r11 * r11);
    double ex = std::atan2(sinX, cosX);

    double ey;
    if (cosX > 1e-5) {
        ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
    } else {
        // Looking straight up or down: y and z turn about the same axis, so put it all in y.
        ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
    }

    // Take z from what is left after undoing y and x, so the three angles always rebuild q even
    // where y on its own is poorly determined.
    DQuat qx{std::sin(ex / 2), 0, 0, std::cos(ex / 2)};
    DQuat qy{0, std::sin(ey / 2), 0, std::cos(ey / 2)};
    DQuat rest = mul(conj(mul(qy, qx)), q);
    // The remainder is a pure z turn, with sin(ez / 2) in z and cos(ez / 2) in w. The conjugate is
    // enough to undo y and x because their product has unit length.
    double ez = 2 * std::atan2(rest.z, rest.w);

    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.normalized();
    // The exact comparison works because normalized() returns an exact zero vector for very short
    // input.
    if (a == Vector3{}) return identity();
    double h = degrees * kDegToRad * 0.5;
    auto s = static_cast<float>(std::sin(h));
    return {a.x * s, a.y * s, a.z * s, static_cast<float>(std::cos(h))};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3{}) return identity();
    // The length of this cross product shrinks to zero as up nears the line of forward, so no
    // right axis can be had from it; a zero up takes the same fallback.
    Vector3 r = Vector3::cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) return fromToRotation(Vector3::forward(), f);
    r = r.normalized();
    // f and r are perpendicular unit vectors, so u needs no normalising. It replaces the caller's
    // up, which need not be at right angles to forward.
    Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = dot(a, b);
    // q and -q are the same rotation, so negating b when the dot product is negative picks the
    // shorter way round.
    if (d < 0.f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly the same rotation: a normalised straight blend is accurate and avoids 0 / 0.
        wa = 1.f - t;
        wb = t;
    } else {
        // theta is the angle between the quaternions, half the actual turn. With d = 0.5 it is 60
        // degrees, and t = 0.5 weights both sides by sin 30 / sin 60, about 0.577.
        float theta = std::acos(std::min(d, 1.f));
        float s = std::sin(theta);
        wa = std::sin((1.f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) { return slerpUnclamped(a, b, mathf::clamp01(t)); }

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = mathf::clamp01(t);
    // Negating b's weight has the same effect as negating b, and keeps the blend on the shorter
    // way round.
    float k = dot(a, b) < 0.f ? -t : t;
    float j = 1.f - t;
    return Quaternion{j * a.x + k * b.x, j * a.y + k * b.y, j * a.z + k * b.z, j * a.w + k * b.w}.normalized();
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float total = angle(from, to);
    if (total == 0.f) return to;
    // The allowed share of the whole turn: 90 degrees apart with a limit of 30 gives t = 1/3. The
    // cap at 1 stops an overshoot; a negative limit gives a negative t and turns away from the
    // target.
    float t = std::min(1.f, maxDegrees / total);
    return slerpUnclamped(from, to, t);
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // The turn between them is a^-1 * b; its half angle is atan2(|xyz|, |w|).
    Quaternion d = inverse(a.normalized()) * b.normalized();
    float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Taking |w| treats q and -q alike and keeps the result at or below 180 degrees.
    return 2.f * std::atan2(v, std::fabs(d.w)) * mathf::rad2Deg;
}

Quaternion Quaternion::inverse(Quaternion q) {
    float n = dot(q, q);
    if (n < 1e-20f) return identity();
    // Dividing by the squared length makes this right for non-unit input too: w = 2 alone gives n
    // = 4 and w = 0.5.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    Vector3 f = from.normalized(), t = to.normalized();
    if (f == Vector3{} || t == Vector3{}) return identity();
    float d = Vector3::dot(f, t);
    if (d < -0.999999f) {
        // Opposite directions: half a turn about any axis at right angles to from.
        Vector3 axis = Vector3::cross(Vector3::right(), f);
        // When from lies along x the first cross product vanishes, so the y axis is used to find a
        // perpendicular instead.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), f);
        axis = axis.normalized();
        return {axis.x, axis.y, axis.z, 0.f};
    }
    Vector3 c = Vector3::cross(f, t);
    // c has length sin(angle) and w is 1 + cos(angle), which normalise to the sine and cosine of
    // the half angle without trigonometry. At 90 degrees both are 1 and become 0.7071.
    return Quaternion{c.x, c.y, c.z, 1.f + d}.normalized();
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(dot(*this, *this));
    if (n < 1e-10f) return identity();
    return {x / n, y / n, z / n, w / n};
}

// Each of the first three columns is a rotated axis times its scale, which is right only for a
// unit q. Entries 3, 7 and 11 stay at their zero default, so the bottom row is (0, 0, 0, 1).
Matrix4x4 Matrix4x4::trs(Vector3 pos, Quaternion q, Vector3 s) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = 2 * (xy + wz) * s.x;
    r.m[2] = 2 * (xz - wy) * s.x;
    r.m[4] = 2 * (xy - wz) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = 2 * (yz + wx) * s.y;
    r.m[8] = 2 * (xz + wy) * s.z;
    r.m[9] = 2 * (yz - wx) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // The field of view is vertical: f scales y directly, while x is also divided by aspect.
    float f = 1.f / std::tan(fovDegrees * mathf::deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (zFar + zNear) / depth;
    r.at(2, 3) = 2.f * zFar * zNear / depth;
    // Makes clip w equal to -z, the distance ahead of the viewer. With planes at 1 and 3, z = -1
    // gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
    r.at(3, 2) = -1.f;
    return r;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starting from identity keeps w at 1, so the later divide changes nothing. Opposite bounds
    // must differ, as each pair's difference is a divisor.
    Matrix4x4 r = identity();
    r.at(0, 0) = 2.f / (right - left);
    r.at(1, 1) = 2.f / (top - bottom);
    r.at(2, 2) = -2.f / (zFar - zNear);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.at(col, row) = at(row, col);
    return r;
}

namespace {

// Cofactor expansion on 2x2 sub-determinants, computed in double.
struct Minors {
    double s0, s1, s2, s3, s4, s5, c5, c4, c3, c2, c1, c0;
    // The s terms come from rows 0 and 1, the c terms from rows 2 and 3, each over one pair of
    // columns.
    explicit Minors(const Matrix4x4& mat) {
        auto a = [&](int r, int c) { return static_cast<double>(mat.at(r, c)); };
        s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
        s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
        s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
        s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
        s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
        s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
        c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
        c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
        c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
        c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
        c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
        c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    }
    // Each product pairs terms whose column pairs are complementary, which is why the indices add
    // up to five.
    double det() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(Minors(*this).det()); }

Matrix4x4 Matrix4x4::inverse() const {
    Minors k(*this);
    double det = k.det();
    Matrix4x4 r;
    // Only an exactly zero or non-finite determinant is refused, leaving r at its zero default; a
    // nearly singular matrix is still inverted and may give huge entries.
    if (det == 0.0 || !std::isfinite(det)) return r;
    double inv = 1.0 / det;
    auto a = [&](int row, int col) { return static_cast<double>(at(row, col)); };
    // Each cofactor is divided by the determinant while still in double, so rounding to float
    // happens once per entry.
    auto set = [&](int row, int col, double v) { r.at(row, col) = static_cast<float>(v * inv); };
    set(0, 0, a(1, 1) * k.c5 - a(1, 2) * k.c4 + a(1, 3) * k.c3);
    set(0, 1, -a(0, 1) * k.c5 + a(0, 2) * k.c4 - a(0, 3) * k.c3);
    set(0, 2, a(3, 1) * k.s5 - a(3, 2) * k.s4 + a(3, 3) * k.s3);
    set(0, 3, -a(2, 1) * k.s5 + a(2, 2) * k.s4 - a(2, 3) * k.s3);
    set(1, 0, -a(1, 0) * k.c5 + a(1, 2) * k.c2 - a(1, 3) * k.c1);
    set(1, 1, a(0, 0) * k.c5 - a(0, 2) * k.c2 + a(0, 3) * k.c1);
    set(1, 2, -a(3, 0) * k.s5 + a(3, 2) * k.s2 - a(3, 3) * k.s1);
    set(1, 3, a(2, 0) * k.s5 - a(2, 2) * k.s2 + a(2, 3) * k.s1);
    set(2, 0, a(1, 0) * k.c4 - a(1, 1) * k.c2 + a(1, 3) * k.c0);
    set(2, 1, -a(0, 0) * k.c4 + a(0, 1) * k.c2 - a(0, 3) * k.c0);
    set(2, 2, a(3, 0) * k.s4 - a(3, 1) * k.s2 + a(3, 3) * k.s0);
    set(2, 3, -a(2, 0) * k.s4 + a(2, 1) * k.s2 - a(2, 3) * k.s0);
    set(3, 0, -a(1, 0) * k.c3 + a(1, 1) * k.c1 - a(1, 2) * k.c0);
    set(3, 1, a(0, 0) * k.c3 - a(0, 1) * k.c1 + a(0, 2) * k.c0);
    set(3, 2, -a(3, 0) * k.s3 + a(3, 1) * k.s1 - a(3, 2) * k.s0);
    set(3, 3, a(2, 0) * k.s3 - a(2, 1) * k.s1 + a(2, 2) * k.s0);
    return r;
}

std::string toString(Vector2 v) { return format("(%.2f, %.2f)", v.x, v.y); }
std::string toString(Vector3 v) { return format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z); }
std::string toString(Quaternion q) { return format("(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w); }
std::string toString(Color c) { return format("RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a); }

}  // namespace engine
