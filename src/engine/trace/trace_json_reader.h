#pragma once

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/trace/trace_keys.h"
#include "engine/trace/trace_records.h"

namespace gw {

// Reads records by their keys: keys it does not know are skipped, a missing one leaves its member as it
// was, and a value of the wrong kind throws TraceRecordError naming the key it came under.

[[noreturn]] void RefuseTraceKey(const char* key, std::string_view problem);
double ReadTraceNumber(const nlohmann::json& value, const char* key);
// Every finite float reads back as the writer wrote it.
float ReadTraceFloat(const nlohmann::json& value, const char* key);
Vec3 ReadTracePoint(const nlohmann::json& value, const char* key);
// Four numbers, or with alphaOptional three, leaving it opaque.
Color ReadTraceColor(const nlohmann::json& value, const char* key, bool alphaOptional);

template <class R>
bool ReadTraceKeys(const nlohmann::json& object, R& record);

// False for a record of a kind this reader does not know (by a name of an enumeration it does not know):
// it is skipped like an unknown key.
template <class M>
bool ReadTraceValue(const nlohmann::json& value, const char* key, M& out) {
    if constexpr (std::is_same_v<M, std::string>) {
        if (!value.is_string()) RefuseTraceKey(key, "must be a string");
        out = value.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<M, bool>) {
        if (!value.is_boolean()) RefuseTraceKey(key, "must be true or false");
        out = value.get<bool>();
    } else if constexpr (std::is_same_v<M, float>) {
        out = ReadTraceFloat(value, key);
    } else if constexpr (std::is_same_v<M, double>) {
        out = ReadTraceNumber(value, key);
    } else if constexpr (std::is_same_v<M, long long>) {
        const double number = ReadTraceNumber(value, key);
        if (!(std::abs(number) <= 1e15)) RefuseTraceKey(key, "is out of range");
        out = static_cast<long long>(number);
    } else if constexpr (std::is_same_v<M, int>) {
        // The trace's ints are a screen's sides.
        const double number = ReadTraceNumber(value, key);
        if (!(number >= 0 && number <= 1e6)) RefuseTraceKey(key, "is out of range");
        out = static_cast<int>(number);
    } else if constexpr (std::is_same_v<M, Vec3>) {
        out = ReadTracePoint(value, key);
    } else if constexpr (std::is_same_v<M, Color>) {
        out = ReadTraceColor(value, key, false);
    } else if constexpr (std::is_enum_v<M>) {
        if (!value.is_string()) RefuseTraceKey(key, "must be a string");
        const auto names = EnumNames(out);
        const auto known = std::find(names.begin(), names.end(), value.get_ref<const std::string&>());
        if (known == names.end()) return false;
        out = M(known - names.begin());
    } else if constexpr (std::is_same_v<M, TraceTriangle>) {
        if (!value.is_array() || value.size() != 3) RefuseTraceKey(key, "must be 3 points");
        for (size_t k = 0; k < 3; ++k)
            out[k] = ReadTracePoint(value[k], key);
    } else if constexpr (kIsTraceList<M>) {
        if (!value.is_array()) RefuseTraceKey(key, "must be a list");
        out.clear();
        out.reserve(value.size());
        for (const nlohmann::json& item : value) {
            if (!ReadTraceValue(item, key, out.emplace_back())) out.pop_back();
        }
    } else if constexpr (kIsTraceOptional<M>) {
        if (!ReadTraceValue(value, key, out.emplace())) out.reset();
    } else {
        if (!value.is_object()) RefuseTraceKey(key, "must be an object");
        return ReadTraceKeys(value, out);
    }
    return true;
}

template <class R, class M>
bool ReadTraceKey(const nlohmann::json& object, const TraceKey<R, M>& key, R& record) {
    if (key.when && !key.when(record)) return true;
    M& value = record.*key.member;
    const auto found = object.find(key.name);
    if (found == object.end()) {
        if (key.required) RefuseTraceKey(key.name, "is missing");
    } else {
        if (key.tells) record.*key.tells = key.toldValue;
        if constexpr (std::is_same_v<M, Color>) {
            value = ReadTraceColor(*found, key.name, key.alphaOptional);
        } else if (!ReadTraceValue(*found, key.name, value)) {
            return false;
        }
        if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
            if (key.notNegative && value < 0) RefuseTraceKey(key.name, "must not be negative");
        }
    }
    if (key.orElse && value == M{}) value = record.*key.orElse;
    return true;
}

// False as ReadTraceValue; the keys after the one that tells so are not read.
template <class R>
bool ReadTraceKeys(const nlohmann::json& object, R& record) {
    return std::apply([&](const auto&... keys) { return (ReadTraceKey(object, keys, record) && ...); },
                      TraceKeys<R>::kKeys);
}

// A record of a trace; its type is the caller's.
template <class R>
void ReadTraceRecord(const nlohmann::json& json, R& record) {
    if (!json.is_object()) throw TraceRecordError("expected a JSON object");
    ReadTraceKeys(json, record);
}

}  // namespace gw
