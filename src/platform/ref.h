#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/object_table.h"

namespace gw {

// The only way to hold another object or component beyond one call: reads as
// empty once its target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (const Object* object = AsObject(target)) {
            table_ = object->Table();
            id_ = object->Id();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.Get()) {}

    T* Get() const {
        if (table_ == nullptr) return nullptr;
        Object* object = table_->Resolve(id_);
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity, not liveness: two refs to the same (possibly gone) target are equal.
    bool operator==(const Ref& other) const { return table_ == other.table_ && id_ == other.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    ObjectId Id() const { return id_; }
    const ObjectTable* Table() const { return table_; }

    static Ref FromId(const ObjectTable* table, ObjectId id) {
        Ref ref;
        ref.table_ = table;
        ref.id_ = id;
        return ref;
    }

  private:
    static const Object* AsObject(T* target) {
        if (target == nullptr) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return target;
        } else {
            return dynamic_cast<const Object*>(target);
        }
    }

    const ObjectTable* table_ = nullptr;
    ObjectId id_;
};

// A ref to the same target seen as another type; empty when the target is not one.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace gw

template <class T>
struct std::hash<gw::Ref<T>> {
    size_t operator()(const gw::Ref<T>& ref) const noexcept {
        return std::hash<uint64_t>()((uint64_t(ref.Id().index) << 32) | ref.Id().generation) ^
               std::hash<const void*>()(ref.Table());
    }
};
