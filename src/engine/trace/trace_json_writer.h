/*
 * Appends a record to a string as JSON, picking each value's form at compile time from the type of
 * its member. WriteTraceRecord opens the object with the type, WriteTraceKeys goes through the
 * record's key tuple, and WriteTraceKey decides whether a key is due and passes its member to
 * WriteTraceValue, which calls WriteTraceKeys again for a nested record.
 */
#pragma once

#include <fmt/format.h>

#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/files/json_text.h"
#include "engine/trace/trace_keys.h"
#include "engine/trace/trace_records.h"

namespace gw {

// Writes records by their keys: numbers in their shortest form, strings escaped, lists without spaces.

template <class R>
void WriteTraceKeys(std::string& out, const R& record, bool first);

template <class M>
void WriteTraceValue(std::string& out, const M& value) {
    const auto to = std::back_inserter(out);
    if constexpr (std::is_same_v<M, std::string>) {
        AppendJsonString(out, value);
    } else if constexpr (std::is_arithmetic_v<M>) {
        fmt::format_to(to, "{}", value);
    } else if constexpr (std::is_same_v<M, Vec3>) {
        fmt::format_to(to, "[{},{},{}]", value.x, value.y, value.z);
    } else if constexpr (std::is_same_v<M, Color>) {
        fmt::format_to(to, "[{},{},{},{}]", value.r, value.g, value.b, value.a);
    } else if constexpr (std::is_enum_v<M>) {
        // The enumerator's number is the index into EnumNames, so both must keep the same order:
        // Shape::Sphere is 1 and gives "sphere".
        AppendJsonString(out, EnumNames(value)[size_t(value)]);
    } else if constexpr (std::is_same_v<M, TraceTriangle> || kIsTraceList<M>) {
        // A triangle is a std::array, which kIsTraceList does not match, so it is named here; it
        // comes out as a list of three points.
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            WriteTraceValue(out, value[i]);
        }
        out += ']';
    } else {
        out += '{';
        WriteTraceKeys(out, value, true);
        out += '}';
    }
}

template <class R, class M>
void WriteTraceKey(std::string& out, const R& record, const TraceKey<R, M>& key, bool& first) {
    // The tests run before anything is appended, so a skipped key leaves no stray comma and
    // `first` stays as it was.
    if (key.when && !key.when(record)) return;
    if (key.writtenWhen && !key.writtenWhen(record)) return;
    if (key.tells && record.*key.tells != key.toldValue) return;
    const M& value = record.*key.member;
    if constexpr (kIsTraceOptional<M>) {
        if (!value) return;
    }
    out += first ? "\"" : ",\"";
    first = false;
    out += key.name;
    out += "\":";
    if constexpr (kIsTraceOptional<M>) {
        WriteTraceValue(out, *value);
    } else {
        WriteTraceValue(out, value);
    }
}

template <class R>
void WriteTraceKeys(std::string& out, const R& record, bool first) {
    // The fold runs left to right and shares this call's `first`, which the first key written
    // clears.
    std::apply([&](const auto&... keys) { (WriteTraceKey(out, record, keys, first), ...); },
               TraceKeys<R>::kKeys);
}

// A record of a trace, its type first, as one line without its end.
template <class R>
void WriteTraceRecord(std::string& out, std::string_view type, const R& record) {
    out += R"({"type":)";
    AppendJsonString(out, type);
    // The type is already there, so even the first key needs a comma:
    // {"type":"end","t":2.5,"frames":150}.
    WriteTraceKeys(out, record, false);
    out += '}';
}

}  // namespace gw
