#pragma once

#include <cstddef>
#include <vector>

#include "platform/ref.h"

namespace gw {

namespace detail {
template <class F>
struct MemberOf;
template <class C>
struct MemberOf<void (C::*)()> {
    using Class = C;
};
}  // namespace detail

// Code-side callbacks without arguments, raised in the order they subscribed.
// A subscriber is an owner and one of its operations: list.Subscribe<&Chase::OnSeen>(*this).
class SubscriberList {
  public:
    template <auto Fn, class T>
    void Subscribe(T& owner) {
        entries_.push_back({Ref<Object>(static_cast<Object*>(&owner)), &Call<Fn>});
    }

    // Removes the most recent subscription of this owner and operation, if any.
    template <auto Fn, class T>
    void Unsubscribe(T& owner) {
        Remove(Ref<Object>(static_cast<Object*>(&owner)), &Call<Fn>);
    }

    // Subscribers added while raising wait for the next raise; removed ones are skipped at once.
    void Raise();
    size_t Count() const;

  private:
    using Invoker = void (*)(Object&);
    struct Entry {
        Ref<Object> owner;
        Invoker invoke;
    };

    template <auto Fn>
    static void Call(Object& owner) {
        using C = typename detail::MemberOf<decltype(Fn)>::Class;
        (static_cast<C&>(owner).*Fn)();
    }

    void Remove(const Ref<Object>& owner, Invoker invoke);
    void Compact();

    std::vector<Entry> entries_;
    int raising_ = 0;
};

}  // namespace gw
