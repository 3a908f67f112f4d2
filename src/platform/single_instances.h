#pragma once

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/object.h"
#include "platform/ref.h"

namespace gw {

// The single instance of each kind that has one (the screen-level managers), kept per world so that
// several worlds in one process never see each other's. An instance that is destroyed reads as empty
// and leaves its place free.
class SingleInstances {
  public:
    template <class T>
    Ref<T> Get() const {
        return Ref<T>(dynamic_cast<T*>(Find(typeid(T))));
    }
    // Makes `candidate` the instance of T unless another live one holds the place; true when
    // `candidate` is the instance afterwards.
    template <class T>
    bool Claim(T& candidate) {
        return Claim(typeid(T), candidate);
    }

  private:
    Object* Find(std::type_index kind) const;
    bool Claim(std::type_index kind, Object& candidate);

    std::unordered_map<std::type_index, Ref<Object>> instances_;
};

}  // namespace gw
