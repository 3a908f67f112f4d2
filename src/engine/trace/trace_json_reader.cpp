#include "engine/trace/trace_json_reader.h"

#include <fmt/format.h>

#include <limits>

namespace gw {

// Converting an out-of-range double is undefined, so numbers are checked before they narrow.

void RefuseTraceKey(const char* key, std::string_view problem) {
    throw TraceRecordError(fmt::format("'{}' {}", key, problem));
}

double ReadTraceNumber(const nlohmann::json& value, const char* key) {
    if (!value.is_number()) RefuseTraceKey(key, "must be a number");
    return value.get<double>();
}

namespace {

// A body that fell for an hour is 6e7 m down. The largest float is written as 3.4028235e+38, a little
// above it as a double.
float Narrow(double value, const char* key) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!(std::abs(value) <= 3.4028235e38)) RefuseTraceKey(key, "is out of range");
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

}  // namespace

float ReadTraceFloat(const nlohmann::json& value, const char* key) {
    return Narrow(ReadTraceNumber(value, key), key);
}

Vec3 ReadTracePoint(const nlohmann::json& value, const char* key) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        RefuseTraceKey(key, "must be 3 numbers");
    return {Narrow(value[0].get<double>(), key), Narrow(value[1].get<double>(), key),
            Narrow(value[2].get<double>(), key)};
}

Color ReadTraceColor(const nlohmann::json& value, const char* key, bool alphaOptional) {
    const char* expected = alphaOptional ? "must be 3 or 4 numbers" : "must be 4 numbers";
    if (!value.is_array() || value.size() < (alphaOptional ? 3 : 4) || value.size() > 4)
        RefuseTraceKey(key, expected);
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) RefuseTraceKey(key, expected);
        c[i] = Narrow(value[i].get<double>(), key);
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace gw
