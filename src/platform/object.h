#pragma once

#include <string>

#include "platform/handle.h"

namespace gw {

class World;
class ObjectTable;
struct TypeInfo;

// The id of a scene object or component in its world's ObjectTable.
using ObjectId = Handle<struct ObjectTag>;

// Base of everything a Ref can point at: scene objects and components.
class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    World& GetWorld() const { return *world_; }
    virtual const TypeInfo& Type() const = 0;
    virtual const std::string& Name() const = 0;
    ObjectId Id() const { return id_; }
    const ObjectTable* Table() const { return table_; }

  protected:
    Object() = default;

  private:
    friend class World;
    World* world_ = nullptr;
    const ObjectTable* table_ = nullptr;
    ObjectId id_;
};

}  // namespace gw
