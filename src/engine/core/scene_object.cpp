/*
 * Keeps an object's active flag, path and components. New components are wired to the object here
 * and then announced to the world, which also hears of changes to the flag.
 */
#include "platform/scene_object.h"

#include <stdexcept>

#include "platform/world.h"

namespace gw {

void SceneObject::Describe(TypeBuilder<SceneObject>& t) {
    t.Op("SetActive", &SceneObject::SetActive, {Arg("active")});
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    GetWorld().ActivationChanged(*this);
}

std::string SceneObject::Path() const {
    std::string path = name_;
    // Goes from the parent up to the root and prepends each name, giving for example
    // "Arm/Hand/Finger".
    for (const Transform* t = transform_->Parent(); t != nullptr; t = t->Parent()) {
        path = t->GetObject().Name() + "/" + path;
    }
    return path;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    for (const auto& required : type.companions) {
        const TypeInfo& companion = required();
        // Companions come first, by recursion, so they exist when the component itself is
        // attached. One already present is not added again.
        if (Get(companion) == nullptr) AddComponent(companion);
    }
    if (type.create == nullptr)
        throw std::logic_error(type.name + " is abstract and cannot be added to an object");
    std::unique_ptr<Component> component = type.create();
    Component& added = *component;
    added.object_ = this;
    added.transform_ = transform_;  // null only while the object makes its transform
    added.type_ = &type;
    components_.push_back(std::move(component));
    // Attached last, once the back pointers are set and the object owns the component.
    GetWorld().AttachComponent(added);
    return added;
}

Component* SceneObject::Get(const TypeInfo& type) const {
    for (const auto& c : components_) {
        // Destroyed components can still be in the list, so they are passed over.
        if (!c->destroyed_ && type.isInstance(*c)) return c.get();
    }
    return nullptr;
}

}  // namespace gw
