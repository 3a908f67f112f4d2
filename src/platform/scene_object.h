/*
 * Holds an object's identity and active state, owns its components and searches them by C++ type.
 * Lookups go through the component list in order and use dynamic_cast, so asking for a base class
 * finds the first component derived from it. Searches below the object follow the transform's
 * children, step from each child transform to its object and recurse. The Component lookups at the
 * end forward to the owning object, so a component sees the same results as its object.
 */
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "platform/type_info.h"

namespace gw {

// An object in a scene: name, tag, layer, active flag, a transform and components in order.
class SceneObject final : public Object {
  public:
    static void Describe(TypeBuilder<SceneObject>& t);
    ~SceneObject() override;

    const TypeInfo& Type() const override { return TypeOf<SceneObject>(); }
    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    // Keeps the layer within 0..31: -3 becomes 0 and 40 becomes 31.
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : layer > 31 ? 31 : layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    // The object's path from its root: "Yard/House/Door".
    std::string Path() const;
    int SceneHandle() const { return sceneHandle_; }
    void SetSceneHandle(int handle) { sceneHandle_ = handle; }

    // Adds the component's required companions first (those not on the object yet).
    template <class T>
    T& AddComponent() {
        static_assert(std::is_base_of_v<Component, T> && !std::is_abstract_v<T>);
        // The cast is unchecked, so the overload taking a TypeInfo has to return a component that
        // really is a T.
        return static_cast<T&>(AddComponent(TypeOf<T>()));
    }
    Component& AddComponent(const TypeInfo& type);

    template <class T>
    T* Get() const {
        for (const auto& c : components_) {
            // A component marked destroyed can still be in the list, so it is passed over and a
            // later match can be returned instead.
            if (c->destroyed_) continue;
            if (T* match = dynamic_cast<T*>(c.get())) return match;
        }
        return nullptr;
    }
    Component* Get(const TypeInfo& type) const;
    // This object first, then its descendants depth first; inactive descendants only when asked.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (T* own = Get<T>()) return own;
        for (Transform* child : transform_->Children()) {
            SceneObject& o = child->GetObject();
            // Skips the child's whole branch, not just the child. The object the search starts
            // from is not tested, so its own components are found even while it is inactive.
            if (!includeInactive && !o.ActiveInHierarchy()) continue;
            if (T* found = o.GetInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        // One vector is passed down the recursion, so results come out parent before children, in
        // component order within each object.
        CollectInChildren(found, includeInactive);
        return found;
    }
    std::span<const std::unique_ptr<Component>> Components() const { return components_; }

  private:
    friend class World;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        for (const auto& c : components_) {
            if (T* match = c->destroyed_ ? nullptr : dynamic_cast<T*>(c.get())) found.push_back(match);
        }
        for (Transform* child : transform_->Children()) {
            SceneObject& o = child->GetObject();
            if (includeInactive || o.ActiveInHierarchy()) o.CollectInChildren(found, includeInactive);
        }
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    int sceneHandle_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because the body needs the complete SceneObject. It dereferences object_ unchecked,
// so the component must already be attached to an object.
template <class T>
T* Component::Get() const {
    return object_->Get<T>();
}
template <class T>
T* Component::GetInChildren(bool includeInactive) const {
    return object_->GetInChildren<T>(includeInactive);
}

}  // namespace gw
