/*
 * Describes C++ types to the field system and reads dynamically typed Values into them. Each
 * FieldTraits specialisation here pairs a FieldType, built once at its first use, with a FromValue
 * that returns whether the held kind fitted and leaves the output untouched when it did not.
 * Limits puts into words the range that a number broke, and DemangledTypeName yields a class's
 * short name.
 */
#include "platform/field_traits.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

namespace gw {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so std::free has to release it.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw name from type_info is used instead.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Keep the class's own name: namespaces and enclosing classes are not part of it.
    int depth = 0;
    // Moves past each "::" found outside brackets. For gw::Box<gw::Item> it ends at 4, giving
    // Box<gw::Item>, because the second "::" sits at depth 1.
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

// An empty result means that the value fits or is not a number at all; otherwise the text names
// the allowed range, ready to be put into a message.
std::string Limits::Violation(const Value& value) const {
    float number = 0;
    if (const float* f = value.As<float>()) {
        number = *f;
    } else if (const int* i = value.As<int>()) {
        number = float(*i);
    } else {
        return {};
    }
    // With aboveMinimum the minimum itself is refused: for a minimum of 0, the value 0 yields "a
    // number above 0". NaN fails every comparison, so it breaks whichever limit is set.
    const bool highEnough = !minimum || (aboveMinimum ? number > *minimum : number >= *minimum);
    if (highEnough && (!maximum || number <= *maximum)) return {};
    if (minimum && aboveMinimum) {
        return maximum ? fmt::format("a number above {} and at most {}", *minimum, *maximum)
                       : fmt::format("a number above {}", *minimum);
    }
    if (minimum && maximum) return fmt::format("a number from {} to {}", *minimum, *maximum);
    if (minimum) return fmt::format("a number of at least {}", *minimum);
    // Only a maximum can be left here, since a value with neither limit has already returned.
    return fmt::format("a number of at most {}", *maximum);
}

namespace {
FieldType Plain(ValueKind kind, const char* name) {
    return FieldType{kind, name};
}

// Succeeds only if the value holds exactly a T; nothing is converted, and out is written only on
// success.
template <class T>
bool TakeExact(const Value& v, T& out) {
    if (const T* held = v.As<T>()) {
        out = *held;
        return true;
    }
    return false;
}
}  // namespace

const FieldType& FieldTraits<bool>::Type() {
    static const FieldType type = Plain(ValueKind::Bool, "bool");
    return type;
}
bool FieldTraits<bool>::FromValue(const Value& v, bool& out) {
    return TakeExact(v, out);
}

const FieldType& FieldTraits<int>::Type() {
    static const FieldType type = Plain(ValueKind::Int, "int");
    return type;
}
// A float is refused, not rounded, although a float field does accept an int.
bool FieldTraits<int>::FromValue(const Value& v, int& out) {
    return TakeExact(v, out);
}

const FieldType& FieldTraits<float>::Type() {
    static const FieldType type = Plain(ValueKind::Float, "float");
    return type;
}
bool FieldTraits<float>::FromValue(const Value& v, float& out) {
    if (TakeExact(v, out)) return true;
    if (const int* i = v.As<int>()) {  // a whole number is a fine float
        out = float(*i);
        return true;
    }
    return false;
}

const FieldType& FieldTraits<std::string>::Type() {
    static const FieldType type = Plain(ValueKind::String, "string");
    return type;
}
bool FieldTraits<std::string>::FromValue(const Value& v, std::string& out) {
    return TakeExact(v, out);
}

const FieldType& FieldTraits<Vec2>::Type() {
    static const FieldType type = Plain(ValueKind::Vec2, "Vec2");
    return type;
}
bool FieldTraits<Vec2>::FromValue(const Value& v, Vec2& out) {
    return TakeExact(v, out);
}

const FieldType& FieldTraits<Vec3>::Type() {
    static const FieldType type = Plain(ValueKind::Vec3, "Vec3");
    return type;
}
bool FieldTraits<Vec3>::FromValue(const Value& v, Vec3& out) {
    return TakeExact(v, out);
}

const FieldType& FieldTraits<Quat>::Type() {
    // The kind is Vec3 because a rotation is exchanged as Euler angles in degrees; only the name
    // sets it apart from a plain Vec3.
    static const FieldType type = Plain(ValueKind::Vec3, "rotation");
    return type;
}
Value FieldTraits<Quat>::ToValue(Quat v) {
    // Angles come back wrapped to 0 up to 360, so a rotation made from (0, -90, 0) reads as about
    // (0, 270, 0).
    return EulerAngles(v);
}
bool FieldTraits<Quat>::FromValue(const Value& v, Quat& out) {
    if (const Vec3* degrees = v.As<Vec3>()) {
        out = Euler(*degrees);
        return true;
    }
    return false;
}

const FieldType& FieldTraits<Color>::Type() {
    static const FieldType type = Plain(ValueKind::Color, "Color");
    return type;
}
bool FieldTraits<Color>::FromValue(const Value& v, Color& out) {
    return TakeExact(v, out);
}

const FieldType& FieldTraits<LayerMask>::Type() {
    // The lambda sets the extra flag before the description becomes const.
    static const FieldType type = [] {
        FieldType t = Plain(ValueKind::Int, "LayerMask");
        t.isLayerMask = true;
        return t;
    }();
    return type;
}
bool FieldTraits<LayerMask>::FromValue(const Value& v, LayerMask& out) {
    if (const int* i = v.As<int>()) {
        // The cast keeps the bit pattern, so -1 selects all 32 bits.
        out.bits = uint32_t(*i);
        return true;
    }
    return false;
}

}  // namespace gw
