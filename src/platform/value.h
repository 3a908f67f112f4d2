#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/object_table.h"

namespace gw {

enum class ValueKind { None, Bool, Int, Float, String, Vec2, Vec3, Color, Ref, List, Asset };

std::string_view ValueKindName(ValueKind kind);

// An untyped reference as it travels through scene data and operation arguments.
struct RefValue {
    const ObjectTable* table = nullptr;
    ObjectId id;
    Object* Get() const { return table ? table->Resolve(id) : nullptr; }
    bool operator==(const RefValue&) const = default;
};

// A shared asset (a sound clip) under the name the scene gave it.
struct AssetValue {
    std::shared_ptr<const void> asset;
    const std::type_info* type = nullptr;
    std::string name;
    bool operator==(const AssetValue& other) const { return asset == other.asset; }
};

// What scene data, operation arguments and action lists carry. Rotations travel
// as Euler degrees (a Vec3), layer masks and enumerations as integers.
class Value {
  public:
    using List = std::vector<Value>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(float(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(Vec2 v) : v_(v) {}
    Value(Vec3 v) : v_(v) {}
    Value(Color v) : v_(v) {}
    Value(RefValue v) : v_(v) {}
    Value(List v) : v_(std::move(v)) {}
    Value(AssetValue v) : v_(std::move(v)) {}

    ValueKind Kind() const { return ValueKind(v_.index()); }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&v_);
    }
    template <class T>
    T* As() {
        return std::get_if<T>(&v_);
    }
    bool operator==(const Value&) const = default;

    // A short rendering for messages: 3, 2.5, "text", (1, 2, 3), [1, 2], a ref's id.
    std::string Describe() const;

  private:
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, RefValue, List, AssetValue>
        v_;
};

}  // namespace gw
