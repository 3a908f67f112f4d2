#pragma once

#include <cstddef>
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

// How well a value fits a field or argument of a type: 0 when it is of that very type, more when it
// needs a conversion (a whole number as a float) or is reached through a base or an interface;
// nullopt when it does not fit.
std::optional<int> FitCost(const FieldType& type, const Value& value);
// The sum of the arguments' costs, nullopt when op cannot take them (missing trailing arguments
// take their defaults).
std::optional<int> CallCost(const OpInfo& op, std::span<const Value> args);

// Which of a name's overloads a call reaches, given each one's cost (nullopt where it does not fit):
// the cheapest, as C++ would choose. `tie` is the last other one as cheap, which makes the call
// ambiguous; both are indices into the costs.
struct OverloadChoice {
    std::optional<size_t> best;
    std::optional<size_t> tie;
};
OverloadChoice ChooseOverload(std::span<const std::optional<int>> costs);
// "Move(Vec3 position), Move(Transform target)", for messages.
std::string Signatures(std::span<const OpInfo* const> overloads);

// Calls a public operation of target by name. Of several overloads the one whose arguments fit best
// is called, as C++ would choose. Missing trailing arguments take their defaults. An unknown
// operation, arguments no overload takes or two overloads that fit equally well write one warning
// naming the type, the object and the operation, and nothing else happens.
std::optional<Value> CallOperation(Object& target, std::string_view op, std::span<const Value> args = {});

}  // namespace gw
