#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/type_info.h"

namespace gw {

// The types a world can make by name: what scene files, the schema and calls by name use.
class TypeRegistry {
  public:
    template <class T>
    const TypeInfo& Add() {
        const TypeInfo& info = TypeOf<T>();
        Add(info);
        return info;
    }
    void Add(const TypeInfo& info);  // a second type under a taken name is a programming error: throws
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;  // sorted by name

  private:
    std::map<std::string, const TypeInfo*, std::less<>> types_;
};

// Calls a public operation of target by name. Missing trailing arguments take
// their defaults. An unknown operation or arguments of the wrong kind write one
// warning naming the type, the object and the operation, and nothing else happens.
std::optional<Value> CallOperation(Object& target, std::string_view op, std::span<const Value> args = {});

}  // namespace gw
