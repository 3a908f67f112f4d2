#pragma once

#include <optional>
#include <vector>

namespace gw {

// One key of a trace record's JSON object, naming the member of R it holds. What the member is gives the
// key's kind: text, a number, true or false, a point, a colour, a triangle, a named enumeration, a list,
// a record described in turn, or an optional one, written only when it holds something. The writer and
// the reader both go through a record's keys in order, so a key may depend on what was read before it.
template <class R, class M>
struct TraceKey {
    constexpr TraceKey(const char* key, M R::*field) : name(key), member(field) {}

    // A record without the key is refused.
    constexpr TraceKey Required() const {
        TraceKey key = *this;
        key.required = true;
        return key;
    }
    // The key belongs to the records the test holds for: it is written and read for those alone.
    constexpr TraceKey When(bool (*test)(const R&)) const {
        TraceKey key = *this;
        key.when = test;
        return key;
    }
    // Written only when the test holds, read whenever it is there.
    constexpr TraceKey WrittenWhen(bool (*test)(const R&)) const {
        TraceKey key = *this;
        key.writtenWhen = test;
        return key;
    }
    // The key comes with the records whose flag has the value: read, it sets the flag so.
    constexpr TraceKey Tells(bool R::*flag, bool value) const {
        TraceKey key = *this;
        key.tells = flag;
        key.toldValue = value;
        return key;
    }
    // Missing or empty, it reads as that member, read before it.
    constexpr TraceKey OrElse(M R::*other) const {
        TraceKey key = *this;
        key.orElse = other;
        return key;
    }
    constexpr TraceKey NotNegative() const {
        TraceKey key = *this;
        key.notNegative = true;
        return key;
    }
    // A colour of three numbers reads as opaque.
    constexpr TraceKey AlphaOptional() const {
        TraceKey key = *this;
        key.alphaOptional = true;
        return key;
    }

    const char* name;
    M R::*member;
    bool required = false;
    bool (*when)(const R&) = nullptr;
    bool (*writtenWhen)(const R&) = nullptr;
    bool R::*tells = nullptr;
    bool toldValue = false;
    M R::*orElse = nullptr;
    bool notNegative = false;
    bool alphaOptional = false;
};

// A record's keys, in the order its JSON object has them: `static constexpr std::tuple kKeys{...}` in
// the specialisation for each record.
template <class R>
struct TraceKeys;

template <class T>
inline constexpr bool kIsTraceList = false;
template <class T>
inline constexpr bool kIsTraceList<std::vector<T>> = true;

template <class T>
inline constexpr bool kIsTraceOptional = false;
template <class T>
inline constexpr bool kIsTraceOptional<std::optional<T>> = true;

}  // namespace gw
