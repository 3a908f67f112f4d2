/*
 * Registers a light's color, intensity and range, and keeps the last two from going below zero.
 */
#include "platform/light.h"

#include <algorithm>
#include <cmath>

namespace gw {

namespace {

float NotBelowZero(float value) {
    // std::max(NaN, 0) would return NaN, as its comparison is false, so NaN is turned into 0
    // first.
    return std::isnan(value) ? 0.0f : std::max(value, 0.0f);
}

}  // namespace

void Light::Describe(TypeBuilder<Light>& t) {
    t.Traced();  // intensities show in run traces
    t.Field("color", &Light::color);
    t.Property("intensity", &Light::Intensity, &Light::SetIntensity).Min(0);
    t.Property("range", &Light::Range, &Light::SetRange).Min(0);
}

void Light::SetIntensity(float intensity) {
    intensity_ = NotBelowZero(intensity);
}

void Light::SetRange(float range) {
    range_ = NotBelowZero(range);
}

}  // namespace gw
