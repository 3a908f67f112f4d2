#pragma once

// Vectors and rotations for game code. y is up, +z forward, +x right; a positive turn about +y takes +z
// toward +x. Angles are degrees; Euler angles apply z, then x, then y.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 1, 0, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

Color Lerp(Color a, Color b, float t);

// One bit per layer, 0..31; layers outside that range are in no mask.
struct LayerMask {
    uint32_t bits = 0;

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer & 1u) != 0; }
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask None() { return {0u}; }

    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    bool operator==(const LayerMask&) const = default;
};

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

constexpr Vec3 Up() {
    return {0, 1, 0};
}
constexpr Vec3 Down() {
    return {0, -1, 0};
}
constexpr Vec3 Forward() {
    return {0, 0, 1};
}
constexpr Vec3 Back() {
    return {0, 0, -1};
}
constexpr Vec3 Right() {
    return {1, 0, 0};
}
constexpr Vec3 Left() {
    return {-1, 0, 0};
}

// Scalars. Lerp and InverseLerp clamp to the [a, b] range.
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);  // 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);  // t wrapped into [0, length)
float DeltaAngle(float a, float b);   // shortest signed b - a in degrees, in (-180, 180]
bool Approximately(float a, float b);

// Vectors. Normalize gives the zero vector for near-zero input, never NaN.
float Length(Vec3 v);
float SqrLength(Vec3 v);
float Distance(Vec3 a, Vec3 b);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
Vec3 Normalize(Vec3 v);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
float Angle(Vec3 from, Vec3 to);                   // [0, 180]; 0 when either is near zero
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);  // positive when the turn is about +axis

float Length(Vec2 v);
float Distance(Vec2 a, Vec2 b);
Vec2 Normalize(Vec2 v);
float Angle(Vec2 from, Vec2 to);

// Rotations.
inline Quat Identity() {
    return Quat(1, 0, 0, 0);
}
Quat Euler(Vec3 degrees);
Quat Euler(float x, float y, float z);
Vec3 EulerAngles(Quat q);  // inverse of Euler, each component in [0, 360)
Quat AngleAxis(float degrees, Vec3 axis);
// +z of the result along forward, +y as close to up as it can be. Identity for a zero forward; the
// shortest turn from +z when forward is parallel to up.
Quat LookRotation(Vec3 forward, Vec3 up = Up());
Quat FromToRotation(Vec3 from, Vec3 to);
float Angle(Quat a, Quat b);  // degrees; q and -q are the same rotation
float Dot(Quat a, Quat b);
Quat Lerp(Quat a, Quat b, float t);  // normalised blend along the shorter way
Quat Slerp(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta);
Quat Inverse(Quat q);
Quat Normalize(Quat q);
Vec3 Rotate(Quat q, Vec3 v);

// Matrices.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
Vec3 TransformPoint(const Mat4& m, Vec3 p);
Vec3 TransformDirection(const Mat4& m, Vec3 d);  // no translation; scale still applies
Mat4 Inverse(const Mat4& m);

}  // namespace gw
