#include "platform/math.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace gw {

namespace {

constexpr float kNormalizeEpsilon = 1e-5f;
constexpr float kAngleEpsilon = 1e-15f;
constexpr float kSameRotationDot = 0.999999f;
// Below this cos(pitch) the pitch is ±90° and yaw and roll turn about the same axis.
constexpr float kGimbalCos = 1e-5f;

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // Adding 0 turns -0 into 0, which would otherwise print as "-0".
    return wrapped > 360.0f - 1e-4f ? 0.0f : wrapped + 0.0f;
}

}  // namespace

Color Lerp(Color a, Color b, float t) {
    Vec4 v = glm::mix(Vec4(a.r, a.g, a.b, a.a), Vec4(b.r, b.g, b.b, b.a), Clamp01(t));
    return {v.x, v.y, v.z, v.w};
}

float Clamp(float v, float lo, float hi) {
    return glm::clamp(v, lo, hi);
}
int Clamp(int v, int lo, int hi) {
    return glm::clamp(v, lo, hi);
}
float Clamp01(float v) {
    return glm::clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return glm::mix(a, b, Clamp01(t));
}

float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

float Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    // Rounding can land a tiny negative t exactly on length.
    return r >= length ? 0.0f : std::max(r, 0.0f);
}

float DeltaAngle(float a, float b) {
    float delta = Repeat(b - a, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

bool Approximately(float a, float b) {
    // Relative, so it means "a few ulps apart" at any magnitude.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_TRUE_MIN * 8);
}

float Length(Vec3 v) {
    return glm::length(v);
}
float SqrLength(Vec3 v) {
    return glm::dot(v, v);
}
float Distance(Vec3 a, Vec3 b) {
    return glm::distance(a, b);
}
float Dot(Vec3 a, Vec3 b) {
    return glm::dot(a, b);
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return glm::cross(a, b);
}

Vec3 Normalize(Vec3 v) {
    float length = Length(v);
    return length > kNormalizeEpsilon ? v / length : Vec3(0);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return glm::mix(a, b, Clamp01(t));
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    Vec3 toTarget = target - current;
    float distance = Length(toTarget);
    if (distance == 0 || distance <= maxDistanceDelta) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    float sqrLength = SqrLength(planeNormal);
    if (sqrLength < FLT_EPSILON) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqrLength);
}

// atan2 of |cross| and dot stays exact near 0 and 180, where acos of the cosine does not.
float Angle(Vec3 from, Vec3 to) {
    if (std::sqrt(SqrLength(from) * SqrLength(to)) < kAngleEpsilon) return 0;
    return std::atan2(Length(Cross(from, to)), Dot(from, to)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

float Length(Vec2 v) {
    return glm::length(v);
}
float Distance(Vec2 a, Vec2 b) {
    return glm::distance(a, b);
}

Vec2 Normalize(Vec2 v) {
    float length = Length(v);
    return length > kNormalizeEpsilon ? v / length : Vec2(0);
}

float Angle(Vec2 from, Vec2 to) {
    if (std::sqrt(glm::dot(from, from) * glm::dot(to, to)) < kAngleEpsilon) return 0;
    return std::atan2(std::abs(from.x * to.y - from.y * to.x), glm::dot(from, to)) * kRad2Deg;
}

Quat Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, Up()) * AngleAxis(degrees.x, Right()) * AngleAxis(degrees.z, Forward());
}

Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}

// For R = Ry * Rx * Rz (m[column][row]): column 2 is (sy cx, -sx, cy cx) and row 1 is
// (cx sz, cx cz, -sx). Roll is then read from Ry^-1 * R so that it absorbs any error in yaw.
Vec3 EulerAngles(Quat q) {
    glm::mat3 m = glm::mat3_cast(Normalize(q));
    float sinX = -m[2][1];
    float cosX = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    float x = std::atan2(sinX, cosX);
    float y, z;
    if (cosX < kGimbalCos) {
        // Column 0 is (cy, 0, -sy) once roll is zero.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    } else {
        y = std::atan2(m[2][0], m[2][2]);
        float sinY = std::sin(y), cosY = std::cos(y);
        z = std::atan2(sinY * m[1][2] - cosY * m[1][0], cosY * m[0][0] - sinY * m[0][2]);
    }
    return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalize(axis));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalize(forward);
    if (f == Vec3(0)) return Identity();
    Vec3 right = Normalize(Cross(up, f));
    if (right == Vec3(0)) return FromToRotation(Forward(), f);
    // quatLookAtLH builds the same basis but clamps |right| instead of failing over when up is
    // nearly parallel to forward, which skews the matrix.
    return glm::quat_cast(glm::mat3(right, Cross(f, right), f));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    return Quat(from, to);
}

float Angle(Quat a, Quat b) {
    // |d|, so that q against -q, one rounding short of -1, is also the same rotation.
    float d = std::abs(Dot(a, b));
    if (d > kSameRotationDot) return 0;
    return 2 * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

float Dot(Quat a, Quat b) {
    return glm::dot(a, b);
}

Quat Lerp(Quat a, Quat b, float t) {
    if (Dot(a, b) < 0) b = -b;
    return Normalize(glm::lerp(a, b, Clamp01(t)));
}

Quat Slerp(Quat a, Quat b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    return Slerp(from, to, maxDegreesDelta / angle);
}

Quat Inverse(Quat q) {
    return glm::inverse(q);
}
Quat Normalize(Quat q) {
    return glm::normalize(q);
}
Vec3 Rotate(Quat q, Vec3 v) {
    return q * v;
}

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
    return glm::scale(glm::translate(Mat4(1), position) * glm::mat4_cast(rotation), scale);
}

Vec3 TransformPoint(const Mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1));
}
Vec3 TransformDirection(const Mat4& m, Vec3 d) {
    return Vec3(m * Vec4(d, 0));
}
Mat4 Inverse(const Mat4& m) {
    return glm::inverse(m);
}

}  // namespace gw
