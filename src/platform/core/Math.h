#pragma once

// Value types for positions, rotations, matrices, colours and screen rectangles.
//
// Space conventions (left-handed): +x right, +y up, +z forward. A positive rotation about +y turns
// forward towards right. Euler angles are degrees, applied Z first, then X, then Y
// (q = qy * qx * qz).

#include <cmath>
#include <string>

namespace engine {

namespace mathf {

constexpr float pi = 3.14159265358979f;
constexpr float deg2Rad = pi / 180.f;
constexpr float rad2Deg = 180.f / pi;

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.f, 1.f); }

inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// t is clamped to [0, 1].
inline float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.f; }

// 1 for v >= 0 (zero included), -1 otherwise.
inline float sign(float v) { return v >= 0.f ? 1.f : -1.f; }

// Steps current towards target by at most maxDelta, never past it.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

// t wrapped into [0, length).
inline float repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    if (r < 0.f) r = 0.f;
    if (r >= length) r = 0.f;  // t just below a multiple of length rounds up to it
    return r;
}

// t bounced back and forth between 0 and length.
inline float pingPong(float t, float length) {
    float r = repeat(t, length * 2.f);
    return length - std::fabs(r - length);
}

// Shortest signed difference from current to target in degrees, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.f);
    return d > 180.f ? d - 360.f : d;
}

// Equal within about eight float steps (relative 1e-6, absolute 1e-6 near zero).
inline bool approximately(float a, float b) {
    float big = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) <= std::fmax(1e-6f * big, 1e-6f);
}

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int floorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }

// Eases from `from` to `to` with zero slope at both ends; t is clamped to [0, 1].
inline float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

}  // namespace mathf

struct Vector2 {
    float x = 0, y = 0;

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 give zero.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }

    static float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    static Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 lerp(Vector2 a, Vector2 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
    static Vector2 moveTowards(Vector2 cur, Vector2 target, float maxDelta) {
        Vector2 d{target.x - cur.x, target.y - cur.y};
        float len = d.magnitude();
        if (len <= maxDelta || len == 0.f) return target;
        return {cur.x + d.x / len * maxDelta, cur.y + d.y / len * maxDelta};
    }
    static Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    static Vector2 zero() { return {0, 0}; }
    static Vector2 one() { return {1, 1}; }
    static Vector2 up() { return {0, 1}; }
    static Vector2 down() { return {0, -1}; }
    static Vector2 left() { return {-1, 0}; }
    static Vector2 right() { return {1, 0}; }

    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    // Exact comparison.
    friend bool operator==(Vector2, Vector2) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 give zero.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }

    static float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // cross(up, forward) == right in this left-handed space.
    static Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude(); }
    static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 lerp(Vector3 a, Vector3 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
    static Vector3 moveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d{target.x - cur.x, target.y - cur.y, target.z - cur.z};
        float len = d.magnitude();
        if (len <= maxDelta || len == 0.f) return target;
        float k = maxDelta / len;
        return {cur.x + d.x * k, cur.y + d.y * k, cur.z + d.z * k};
    }
    // Unsigned angle between the two directions in degrees, 0..180; 0 if either is zero.
    static float angle(Vector3 from, Vector3 to);
    static Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // v projected on the line through the origin along onNormal; zero when onNormal is zero.
    static Vector3 project(Vector3 v, Vector3 onNormal) {
        float sq = dot(onNormal, onNormal);
        if (sq < 1e-12f) return {};
        float k = dot(v, onNormal) / sq;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
    }

    static Vector3 zero() { return {0, 0, 0}; }
    static Vector3 one() { return {1, 1, 1}; }
    static Vector3 up() { return {0, 1, 0}; }
    static Vector3 down() { return {0, -1, 0}; }
    static Vector3 left() { return {-1, 0, 0}; }
    static Vector3 right() { return {1, 0, 0}; }
    static Vector3 forward() { return {0, 0, 1}; }
    static Vector3 back() { return {0, 0, -1}; }

    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Exact comparison.
    friend bool operator==(Vector3, Vector3) = default;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(Vector4, Vector4) = default;
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion identity() { return {0, 0, 0, 1}; }

    // Degrees; Z is applied first, then X, then Y.
    static Quaternion euler(Vector3 degrees);
    static Quaternion euler(float x, float y, float z);
    // Degrees, each in [0, 360); x is within [0, 90] or [270, 360). At x = 90 or 270 the z turn
    // is folded into y (z = 0).
    Vector3 eulerAngles() const;

    // A zero axis gives identity.
    static Quaternion angleAxis(float degrees, Vector3 axis);
    // Turns +z onto forward with +y as close to up as possible. Zero forward gives identity; an up
    // parallel to forward gives the shortest turn from +z.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // t clamped to [0, 1]; takes the shorter way round.
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear blend, t clamped, shorter way round.
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegrees, never past it.
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    // Angle of the turn between the two rotations in degrees, 0..180.
    static float angle(Quaternion a, Quaternion b);
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Quaternion inverse(Quaternion q);
    // Shortest turn taking direction from onto direction to; identity if either is zero.
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    // Unit length; a zero quaternion gives identity.
    Quaternion normalized() const;

    // Hamilton product: (a * b) * v == a * (b * v), so b is applied first.
    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates v (q is taken to be unit length).
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = Vector3::cross(u, v) * 2.f;
        return v + t * q.w + Vector3::cross(u, t);
    }
    // Same rotation: the dot product is within 1e-6 of +1 or -1.
    friend bool operator==(Quaternion a, Quaternion b) { return std::fabs(dot(a, b)) > 1.f - 1e-6f; }
    friend bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

// Column-major: m[col * 4 + row]. Points are column vectors (M * p).
struct Matrix4x4 {
    float m[16] = {};

    static Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.f;
        return r;
    }
    // Scales, then rotates, then moves.
    static Matrix4x4 trs(Vector3 pos, Quaternion rot, Vector3 scale);
    // Projection for a view space that looks down -z (the camera flips z in its view matrix);
    // clip z runs from -1 at zNear to +1 at zFar.
    static Matrix4x4 perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // Same view space and clip range as perspective().
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // General inverse; a singular matrix gives all zeros.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Vector4 getColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 getRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    Vector3 getPosition() const { return {m[12], m[13], m[14]}; }

    // Full transform with the perspective divide (no divide when w is 0).
    Vector3 multiplyPoint(Vector3 p) const {
        float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (w != 0.f) {
            float inv = 1.f / w;
            x *= inv;
            y *= inv;
            z *= inv;
        }
        return {x, y, z};
    }
    // Affine transform only (the bottom row is ignored).
    Vector3 multiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Rotation and scale only (no translation).
    Vector3 multiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    Vector4 operator*(Vector4 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                    a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
        return r;
    }
    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(Color, Color) = default;

    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // t clamped to [0, 1]; every channel, alpha included.
    static Color lerp(Color c0, Color c1, float t) {
        t = mathf::clamp01(t);
        return {c0.r + (c1.r - c0.r) * t, c0.g + (c1.g - c0.g) * t, c0.b + (c1.b - c0.b) * t, c0.a + (c1.a - c0.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    // Half-open: xMin <= p.x < xMax and yMin <= p.y < yMax.
    bool contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // The interiors intersect (touching edges do not count).
    bool overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// "(1.00, 2.00)"
std::string toString(Vector2 v);
// "(1.00, 2.00, 3.00)"
std::string toString(Vector3 v);
// "(0.00000, 0.00000, 0.00000, 1.00000)"
std::string toString(Quaternion q);
// "RGBA(1.000, 1.000, 1.000, 1.000)"
std::string toString(Color c);

}  // namespace engine
