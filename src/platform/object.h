#pragma once

#include <cstdint>
#include <string>

namespace gw {

class World;
class ObjectTable;
struct TypeInfo;

// Generation-checked id of a scene object or component: index 0 is null, and the
// generation changes when a slot is reused, so a stale id never reaches a new object.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const ObjectId&) const = default;
};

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
