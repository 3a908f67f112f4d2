#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/field_traits.h"

namespace gw {

class Component;
struct TypeInfo;
template <class T>
const TypeInfo& TypeOf();
// What every component type offers scene data: switching it on and off (SetEnabled).
void DescribeEveryComponent(TypeInfo& info);

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<Value(const Object&)> get;
    std::function<bool(Object&, const Value&)> set;  // false when the value is not of the field's kind
    std::optional<Value> defaultValue;               // empty for types that cannot be made alone
    Limits limits;                                   // scene data outside them is refused
    // For editors and readers: what the field is for, and the heading it is shown under.
    std::string description;
    std::string group;
};

// What a field may declare after it is named: its bounds, and what editors tell of it.
//   t.Field("codeNumberMin", &CodeGenerator::codeNumberMin).Range(0, 9).Description("...");
template <class M>
class FieldOptions {
  public:
    explicit FieldOptions(FieldInfo& field) : field_(field) {}
    FieldOptions& Range(float minimum, float maximum) requires NumberKind<M> {
        NumberLimits<M>(field_.limits).Range(minimum, maximum);
        return *this;
    }
    FieldOptions& Min(float minimum) requires NumberKind<M> {
        NumberLimits<M>(field_.limits).Min(minimum);
        return *this;
    }
    FieldOptions& Above(float minimum) requires NumberKind<M> {
        NumberLimits<M>(field_.limits).Above(minimum);
        return *this;
    }
    FieldOptions& Max(float maximum) requires NumberKind<M> {
        NumberLimits<M>(field_.limits).Max(maximum);
        return *this;
    }
    FieldOptions& Description(std::string description) {
        field_.description = std::move(description);
        return *this;
    }

  private:
    FieldInfo& field_;
};

// A named argument of an operation, optionally with the default callers rely on.
struct Arg {
    Arg(std::string name) : name(std::move(name)) {}
    Arg(std::string name, Value defaultValue)
        : name(std::move(name)), defaultValue(std::move(defaultValue)) {}
    std::string name;
    std::optional<Value> defaultValue;
};

struct ArgInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::optional<Value> defaultValue;
};

struct OpInfo {
    std::string name;
    std::vector<ArgInfo> args;
    // Arguments arrive complete (defaults filled) and of the right kinds.
    std::function<Value(Object&, std::span<const Value>)> call;

    std::string Signature() const;  // for messages: "SetLocalPosition(Vec3 position)"
};

// What the registry knows of one component type (or of SceneObject, or of an interface).
struct TypeInfo {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract types
    bool (*isInstance)(const Object&) = nullptr;
    std::vector<const TypeInfo& (*)()> companions;  // required companions, added first
    std::vector<const TypeInfo& (*)()> bases;       // the described base classes, nearest first
    std::vector<const TypeInfo& (*)()> interfaces;  // what it implements, its bases' included
    bool traced = false;                            // its objects' poses go into run traces
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;  // overloads share a name; a subclass's own version replaces its base's

    const FieldInfo* FindField(std::string_view field) const;
    const OpInfo* FindOp(std::string_view op) const;  // one operation of that name, if there is any
    std::vector<const OpInfo*> Overloads(std::string_view op) const;  // in description order
    // How far typeName is up this type's described bases: 0 for the type itself, 1 for its base,
    // further for interfaces than for any class; nullopt when it is none of them.
    std::optional<int> Distance(std::string_view typeName) const;
};

template <class T>
class TypeBuilder;

template <class T>
concept Described = requires(TypeBuilder<T>& builder) {
    T::Describe(builder);
};

// Filled by each type's static Describe(TypeBuilder<T>&).
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info, const T* defaults) : info_(info), defaults_(defaults) {}

    template <class... Companions>
    void Requires() {
        (info_.companions.push_back(&TypeOf<Companions>), ...);
    }

    // Objects carrying this component have their pose written to run traces each frame.
    void Traced() { info_.traced = true; }

    // Editors show the fields described after this, up to the next group, under the heading.
    void Group(std::string heading) { group_ = std::move(heading); }

    // Describe a base class's fields and operations (if it has any) into this type first.
    template <class Base>
    requires std::is_base_of_v<Base, T>
    void Inherit() {
        info_.bases.push_back(&TypeOf<Base>);
        if constexpr (Described<Base>) {
            TypeBuilder<Base> base(info_, defaults_);
            Base::Describe(base);
        }
    }

    // T implements the interface I: references to an I accept it, and I's operations are T's.
    template <class I>
    requires std::is_base_of_v<I, T> && std::is_polymorphic_v<I>
    void Implements() {
        info_.interfaces.push_back(&TypeOf<I>);
        if constexpr (Described<I>) {
            TypeBuilder<I> contract(info_, defaults_);
            I::Describe(contract);
        }
    }

    template <class M>
    requires FieldKind<M> FieldOptions<M> Field(std::string name, M T::*member) {
        FieldInfo field{std::move(name), &FieldTraits<M>::Type()};
        field.group = group_;
        field.get = [member](const Object& o) { return FieldTraits<M>::ToValue(Self(o).*member); };
        field.set = [member, name = field.name](Object& o, const Value& v) {
            M& value = Self(o).*member;
            if (!FieldTraits<M>::FromValue(v, value)) return false;
            if constexpr (requires { value.Place(o, name); }) value.Place(o, name);  // action lists
            return true;
        };
        if (defaults_ != nullptr) field.defaultValue = FieldTraits<M>::ToValue(defaults_->*member);
        return FieldOptions<M>(info_.fields.emplace_back(std::move(field)));
    }

    // A field reached through a getter and a setter.
    template <class M>
    requires FieldKind<std::decay_t<M>> FieldOptions<std::decay_t<M>> Property(std::string name,
                                                                               M (T::*getter)() const,
                                                                               void (T::*setter)(M)) {
        using V = std::decay_t<M>;
        FieldInfo field{std::move(name), &FieldTraits<V>::Type()};
        field.group = group_;
        field.get = [getter](const Object& o) { return FieldTraits<V>::ToValue((Self(o).*getter)()); };
        field.set = [setter](Object& o, const Value& v) {
            V value{};
            if (!FieldTraits<V>::FromValue(v, value)) return false;
            (Self(o).*setter)(value);
            return true;
        };
        if (defaults_ != nullptr) field.defaultValue = FieldTraits<V>::ToValue((defaults_->*getter)());
        return FieldOptions<V>(info_.fields.emplace_back(std::move(field)));
    }

    template <class R, class... A>
    void Op(std::string name, R (T::*fn)(A...), std::vector<Arg> args = {}) {
        AddOp<R, A...>(std::move(name), std::move(args), [fn](T& self, auto&&... a) -> R {
            return (self.*fn)(std::forward<decltype(a)>(a)...);
        });
    }
    template <class R, class... A>
    void Op(std::string name, R (T::*fn)(A...) const, std::vector<Arg> args = {}) {
        AddOp<R, A...>(std::move(name), std::move(args), [fn](T& self, auto&&... a) -> R {
            return (self.*fn)(std::forward<decltype(a)>(a)...);
        });
    }

  private:
    template <class R, class... A, class F>
    void AddOp(std::string name, std::vector<Arg> args, F invoke) {
        static_assert((FieldKind<std::decay_t<A>> && ...), "operation arguments must be scene-data kinds");
        OpInfo op{std::move(name)};
        const FieldType* types[] = {&FieldTraits<std::decay_t<A>>::Type()..., nullptr};
        for (size_t i = 0; i < sizeof...(A); ++i) {
            ArgInfo arg{i < args.size() ? args[i].name : "arg" + std::to_string(i), types[i]};
            if (i < args.size()) arg.defaultValue = args[i].defaultValue;
            op.args.push_back(std::move(arg));
        }
        op.call = [invoke](Object& o, std::span<const Value> values) -> Value {
            return Apply<R, A...>(invoke, Self(o), values, std::index_sequence_for<A...>{});
        };
        for (OpInfo& described : info_.ops) {
            if (SameSignature(described, op)) {
                described = std::move(op);  // a subclass's version of its base's operation
                return;
            }
        }
        info_.ops.push_back(std::move(op));
    }

    static bool SameSignature(const OpInfo& a, const OpInfo& b) {
        if (a.name != b.name || a.args.size() != b.args.size()) return false;
        for (size_t i = 0; i < a.args.size(); ++i) {
            if (a.args[i].type != b.args[i].type) return false;
        }
        return true;
    }

    // An interface is no Object: its implementer is reached across the hierarchy.
    static T& Self(Object& o) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T&>(o);
        } else {
            return dynamic_cast<T&>(o);
        }
    }
    static const T& Self(const Object& o) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const T&>(o);
        } else {
            return dynamic_cast<const T&>(o);
        }
    }

    template <class R, class... A, class F, size_t... I>
    static Value Apply(F& invoke, T& self, [[maybe_unused]] std::span<const Value> values,
                       std::index_sequence<I...>) {
        std::tuple<std::decay_t<A>...> converted;
        (FieldTraits<std::decay_t<A>>::FromValue(values[I], std::get<I>(converted)), ...);
        if constexpr (std::is_void_v<R>) {
            invoke(self, std::get<I>(converted)...);
            return {};
        } else {
            return FieldTraits<std::decay_t<R>>::ToValue(invoke(self, std::get<I>(converted)...));
        }
    }

    TypeInfo& info_;
    const T* defaults_;
    std::string group_;  // of the fields described next
};

template <class T>
TypeInfo BuildTypeInfo() {
    TypeInfo info;
    info.name = TypeNameOf<T>();
    info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    std::unique_ptr<T> defaults;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                  std::is_base_of_v<Component, T>) {
        info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        defaults = std::make_unique<T>();
    }
    if constexpr (std::is_base_of_v<Component, T>) DescribeEveryComponent(info);
    if constexpr (Described<T>) {
        TypeBuilder<T> builder(info, defaults.get());
        T::Describe(builder);
    }
    return info;
}

// The one description of T, built on first use and never changed after.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = BuildTypeInfo<T>();
    return info;
}

}  // namespace gw
