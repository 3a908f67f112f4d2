#pragma once

#include <array>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/value.h"

namespace gw {

class Component;
class SceneObject;

// The unqualified class name of T: "gw::AINavigation" -> "AINavigation".
std::string DemangledTypeName(const std::type_info& type);
template <class T>
std::string TypeNameOf() {
    return DemangledTypeName(typeid(T));
}

struct FieldType;

// Bounds a number must keep, declared once with the field that holds it and checked when scene data
// is read, so that the component never sees a value outside them.
struct Limits {
    std::optional<float> minimum;
    std::optional<float> maximum;
    bool aboveMinimum = false;  // the minimum itself is refused too

    bool Bounded() const { return minimum || maximum; }
    // What is expected when the value is a number outside the bounds ("a number from 0 to 360"),
    // else empty.
    std::string Violation(const Value& value) const;
};

// What a field or record member may declare after it is named:
// t.Field("viewAngle", &LineOfSight::viewAngle).Range(0, 360), .Above(0).Max(180).
template <class M>
concept NumberKind = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;

template <class M>
class NumberLimits {
  public:
    explicit NumberLimits(Limits& limits) : limits_(limits) {}
    NumberLimits& Range(float minimum, float maximum) requires NumberKind<M> {
        Min(minimum);
        limits_.maximum = maximum;
        return *this;
    }
    NumberLimits& Min(float minimum) requires NumberKind<M> {
        limits_.minimum = minimum;
        limits_.aboveMinimum = false;
        return *this;
    }
    NumberLimits& Above(float minimum) requires NumberKind<M> {
        limits_.minimum = minimum;
        limits_.aboveMinimum = true;
        return *this;
    }
    NumberLimits& Max(float maximum) requires NumberKind<M> {
        limits_.maximum = maximum;
        return *this;
    }

  private:
    Limits& limits_;
};

// One key of a record: a mapping in scene files that travels as a list of its members' values in
// this order, an absent optional member as an empty value.
struct RecordMember {
    std::string name;
    const FieldType* type = nullptr;
    bool required = false;
    Limits limits;
    std::optional<Value> defaultValue;  // what a member left out keeps, where the record has defaults
};

// How a field or argument is described to scene files and the schema.
struct FieldType {
    ValueKind kind = ValueKind::None;
    std::string name;
    const FieldType* element = nullptr;        // lists
    std::vector<std::string> enumNames;        // enumerations (kind Int)
    bool (*accepts)(const Object&) = nullptr;  // references: what the target must be
    bool wantsObject = false;                  // a reference to a scene object, not a component
    bool anyComponent = false;                 // a reference to a component the scene data names
    bool isActionList = false;
    std::vector<const FieldType*> eventArgs;  // action lists: what the event passes to dynamic entries
    bool isLayerMask = false;
    const std::type_info* assetType = nullptr;  // assets: what the asset must be
    bool isRecord = false;
    std::vector<RecordMember> members;  // records
    // A record's rule across its members: what is wrong, or empty when the values fit together.
    std::string (*check)(const std::vector<Value>& members) = nullptr;

    // An enumeration with names takes the number of one of them only: no value outside its list.
    bool TakesEnumNumber(int number) const {
        return enumNames.empty() || (number >= 0 && size_t(number) < enumNames.size());
    }
};

// The value of a record's member at `index`, or null when it was left out.
inline const Value* RecordMemberValue(const Value& record, size_t index) {
    const std::vector<Value>* members = record.As<std::vector<Value>>();
    if (members == nullptr || index >= members->size() || (*members)[index].Kind() == ValueKind::None)
        return nullptr;
    return &(*members)[index];
}

// Enumerations with names: declare `friend constexpr auto EnumNames(E) { return std::array{...}; }`
// beside the enumeration (found by argument-dependent lookup).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EnumNames(e);
};

template <class E>
std::string_view EnumName(E value) {
    if constexpr (NamedEnum<E>) {
        constexpr auto names = EnumNames(E{});
        const auto index = static_cast<size_t>(value);
        if (index < names.size()) return names[index];
    }
    return "?";
}

template <class T>
struct FieldTraits;  // ToValue, FromValue and Type for each kind scene data can hold

template <>
struct FieldTraits<bool> {
    static const FieldType& Type();
    static Value ToValue(bool v) { return v; }
    static bool FromValue(const Value& v, bool& out);
};
template <>
struct FieldTraits<int> {
    static const FieldType& Type();
    static Value ToValue(int v) { return v; }
    static bool FromValue(const Value& v, int& out);
};
template <>
struct FieldTraits<float> {
    static const FieldType& Type();
    static Value ToValue(float v) { return v; }
    static bool FromValue(const Value& v, float& out);
};
template <>
struct FieldTraits<std::string> {
    static const FieldType& Type();
    static Value ToValue(const std::string& v) { return v; }
    static bool FromValue(const Value& v, std::string& out);
};
template <>
struct FieldTraits<Vec2> {
    static const FieldType& Type();
    static Value ToValue(Vec2 v) { return v; }
    static bool FromValue(const Value& v, Vec2& out);
};
template <>
struct FieldTraits<Vec3> {
    static const FieldType& Type();
    static Value ToValue(Vec3 v) { return v; }
    static bool FromValue(const Value& v, Vec3& out);
};
template <>
struct FieldTraits<Quat> {  // as Euler degrees
    static const FieldType& Type();
    static Value ToValue(Quat v);
    static bool FromValue(const Value& v, Quat& out);
};
template <>
struct FieldTraits<Color> {
    static const FieldType& Type();
    static Value ToValue(Color v) { return v; }
    static bool FromValue(const Value& v, Color& out);
};
template <>
struct FieldTraits<LayerMask> {
    static const FieldType& Type();
    static Value ToValue(LayerMask v) { return int(v.bits); }
    static bool FromValue(const Value& v, LayerMask& out);
};

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    static const FieldType& Type() {
        static const FieldType type = [] {
            FieldType t{ValueKind::Int, TypeNameOf<E>()};
            if constexpr (NamedEnum<E>) {
                for (std::string_view name : EnumNames(E{}))
                    t.enumNames.emplace_back(name);
            }
            return t;
        }();
        return type;
    }
    static Value ToValue(E v) { return int(v); }
    static bool FromValue(const Value& v, E& out) {
        if (const int* i = v.As<int>()) {
            if (!Type().TakesEnumNumber(*i)) return false;
            out = E(*i);
            return true;
        }
        if (const std::string* s = v.As<std::string>()) {
            const auto& names = Type().enumNames;
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == *s) {
                    out = E(int(i));
                    return true;
                }
            }
        }
        return false;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static const FieldType& Type() {
        static const FieldType type = [] {
            FieldType t{ValueKind::Ref, TypeNameOf<T>()};
            t.accepts = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
            t.wantsObject = std::is_same_v<T, SceneObject>;
            t.anyComponent = std::is_same_v<T, Component>;
            return t;
        }();
        return type;
    }
    static Value ToValue(const Ref<T>& v) { return RefValue{v.Table(), v.Id()}; }
    static bool FromValue(const Value& v, Ref<T>& out) {
        if (v.Kind() == ValueKind::None) {
            out = {};
            return true;
        }
        const RefValue* r = v.As<RefValue>();
        if (r == nullptr) return false;
        Object* target = r->Get();
        if (target != nullptr && dynamic_cast<T*>(target) == nullptr) return false;
        out = target != nullptr ? Ref<T>(dynamic_cast<T*>(target)) : Ref<T>::FromId(r->table, r->id);
        return true;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static const FieldType& Type() {
        static const FieldType type = [] {
            FieldType t{ValueKind::List, "list of " + FieldTraits<T>::Type().name};
            t.element = &FieldTraits<T>::Type();
            return t;
        }();
        return type;
    }
    static Value ToValue(const std::vector<T>& v) {
        Value::List list;
        list.reserve(v.size());
        for (const T& item : v)
            list.push_back(FieldTraits<T>::ToValue(item));
        return list;
    }
    static bool FromValue(const Value& v, std::vector<T>& out) {
        const Value::List* list = v.As<Value::List>();
        if (list == nullptr) return false;
        std::vector<T> items(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            T item{};
            if (!FieldTraits<T>::FromValue((*list)[i], item)) return false;
            items[i] = std::move(item);
        }
        out = std::move(items);
        return true;
    }
};

// Shared assets, named in scene data (sound clips: a name from the scene's assets).
template <class A>
struct FieldTraits<std::shared_ptr<const A>> {
    static const FieldType& Type() {
        static const FieldType type = [] {
            FieldType t{ValueKind::Asset, TypeNameOf<A>()};
            t.assetType = &typeid(A);
            return t;
        }();
        return type;
    }
    static Value ToValue(const std::shared_ptr<const A>& v) {
        if (!v) return {};
        return AssetValue{v, &typeid(A), std::string(v->Name())};
    }
    static bool FromValue(const Value& v, std::shared_ptr<const A>& out) {
        if (v.Kind() == ValueKind::None) {
            out = nullptr;
            return true;
        }
        const AssetValue* asset = v.As<AssetValue>();
        if (asset == nullptr || asset->type == nullptr || *asset->type != typeid(A)) return false;
        out = std::static_pointer_cast<const A>(asset->asset);
        return true;
    }
};

// Whatever can be a field or an argument.
template <class T>
concept FieldKind = requires(const T& v, const Value& value, T& out) {
    { FieldTraits<T>::Type() } -> std::same_as<const FieldType&>;
    FieldTraits<T>::ToValue(v);
    { FieldTraits<T>::FromValue(value, out) } -> std::same_as<bool>;
};

}  // namespace gw
