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

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<Value(const Object&)> get;
    std::function<bool(Object&, const Value&)> set;  // false when the value is not of the field's kind
    std::optional<Value> defaultValue;               // empty for types that cannot be made alone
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
};

// What the registry knows of one component type (or of SceneObject).
struct TypeInfo {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract types
    bool (*isInstance)(const Object&) = nullptr;
    std::vector<const TypeInfo& (*)()> companions;  // required companions, added first
    bool traced = false;                            // its objects' poses go into run traces
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* FindField(std::string_view field) const;
    const OpInfo* FindOp(std::string_view op) const;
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

    // Describe a base class's fields and operations into this type first.
    template <class Base>
    requires std::is_base_of_v<Base, T>
    void Inherit() {
        TypeBuilder<Base> base(info_, defaults_);
        Base::Describe(base);
    }

    template <class M>
    requires FieldKind<M>
    void Field(std::string name, M T::*member) {
        FieldInfo field{std::move(name), &FieldTraits<M>::Type()};
        field.get = [member](const Object& o) {
            return FieldTraits<M>::ToValue(static_cast<const T&>(o).*member);
        };
        field.set = [member, name = field.name](Object& o, const Value& v) {
            M& value = static_cast<T&>(o).*member;
            if (!FieldTraits<M>::FromValue(v, value)) return false;
            if constexpr (requires { value.Place(o, name); }) value.Place(o, name);  // action lists
            return true;
        };
        if (defaults_ != nullptr) field.defaultValue = FieldTraits<M>::ToValue(defaults_->*member);
        info_.fields.push_back(std::move(field));
    }

    // A field reached through a getter and a setter.
    template <class M>
    requires FieldKind<std::decay_t<M>>
    void Property(std::string name, M (T::*getter)() const, void (T::*setter)(M)) {
        using V = std::decay_t<M>;
        FieldInfo field{std::move(name), &FieldTraits<V>::Type()};
        field.get = [getter](const Object& o) {
            return FieldTraits<V>::ToValue((static_cast<const T&>(o).*getter)());
        };
        field.set = [setter](Object& o, const Value& v) {
            V value{};
            if (!FieldTraits<V>::FromValue(v, value)) return false;
            (static_cast<T&>(o).*setter)(value);
            return true;
        };
        if (defaults_ != nullptr) field.defaultValue = FieldTraits<V>::ToValue((defaults_->*getter)());
        info_.fields.push_back(std::move(field));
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
            return Apply<R, A...>(invoke, static_cast<T&>(o), values, std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(op));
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
};

template <class T>
concept Described = requires(TypeBuilder<T>& builder) {
    T::Describe(builder);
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
