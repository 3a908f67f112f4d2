#include "app/scene_survey.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/sphere_collider.h"
#include "platform/world.h"

namespace gw {

namespace {

struct PropKind {
    std::string_view type;   // a component type, or a base of one
    std::string_view kind;   // the marker the map draws
    std::string_view marks;  // the field naming the objects that get the marker; empty: the component's own
};

// The components that put a marker on the map, the more telling first: an object gets the first kind it
// qualifies for. Another subsystem's props are one more line here and a marker in map_props.cpp.
constexpr PropKind kPropKinds[] = {
    {"KillPlayer", "trap", ""},
    {"Keypad", "keypad", ""},
    {"CodeNote", "codeNote", ""},
    {"Note", "note", ""},
    {"NPC", "talker", ""},
    {"Interactable", "interactable", ""},
    {"EnableWhenPlayerNear", "shownNear", "objectsToEnable"},
    {"DisableObjectsWhenCrouching", "hiddenCrouching", "objectsToDisableWhileCrouched"},
};

const SceneObject* ObjectOf(const Value& value) {
    const RefValue* ref = value.As<RefValue>();
    const Object* target = ref != nullptr ? ref->Get() : nullptr;
    if (const auto* object = dynamic_cast<const SceneObject*>(target)) return object;
    if (const auto* component = dynamic_cast<const Component*>(target)) return &component->GetObject();
    return nullptr;
}

// The objects a reference field (one reference or a list of them) names.
std::vector<const SceneObject*> Marked(const Component& component, std::string_view field) {
    std::vector<const SceneObject*> objects;
    const FieldInfo* info = component.Type().FindField(field);
    if (info == nullptr) return objects;
    const Value value = info->get(component);
    if (const Value::List* list = value.As<Value::List>()) {
        for (const Value& item : *list)
            if (const SceneObject* object = ObjectOf(item)) objects.push_back(object);
    } else if (const SceneObject* object = ObjectOf(value)) {
        objects.push_back(object);
    }
    return objects;
}

float Largest(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

TraceTrigger TriggerOf(const Collider& collider) {
    const SceneObject& object = collider.GetObject();
    const Transform& transform = collider.GetTransform();
    const Vec3 scale = transform.LossyScale();
    TraceTrigger trigger{object.Name(), object.Path()};
    trigger.position = transform.TransformPoint(collider.center);
    switch (collider.ShapeKind()) {
        case Collider::Shape::Box: {
            const Vec3 size = static_cast<const BoxCollider&>(collider).size * scale;
            trigger.size = {std::abs(size.x), std::abs(size.y), std::abs(size.z)};
            trigger.rotation = transform.EulerAngles();
            break;
        }
        case Collider::Shape::Sphere:
            trigger.shape = TraceTrigger::Shape::Sphere;
            trigger.radius = static_cast<const SphereCollider&>(collider).Radius() *
                             Largest(Largest(scale.x, scale.y), scale.z);
            break;
        case Collider::Shape::Capsule: {
            // As physics has it: the radius scaled by x and z, the height by y, both ends rounded.
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            trigger.shape = TraceTrigger::Shape::Capsule;
            trigger.radius = capsule.radius * Largest(scale.x, scale.z);
            const float half = std::max(0.0f, 0.5f * capsule.height * std::abs(scale.y) - trigger.radius);
            trigger.from = trigger.position - half * transform.Up();
            trigger.to = trigger.position + half * transform.Up();
            break;
        }
        case Collider::Shape::Mesh:
            break;
    }
    return trigger;
}

}  // namespace

std::vector<TraceTrigger> SurveyTriggers(const World& world, int sceneHandle) {
    std::vector<TraceTrigger> triggers;
    world.VisitObjects([&](SceneObject& object) {
        if (object.SceneHandle() != sceneHandle || !object.ActiveInHierarchy()) return;
        for (const auto& component : object.Components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (collider == nullptr || !collider->isTrigger || !collider->Enabled() ||
                collider->ShapeKind() == Collider::Shape::Mesh)
                continue;
            triggers.push_back(TriggerOf(*collider));
        }
    });
    return triggers;
}

std::vector<TraceProp> SurveyProps(const World& world, int sceneHandle) {
    // Each marked object with the index of its best kind, in the order they were first marked.
    std::vector<std::pair<const SceneObject*, size_t>> marked;
    const auto mark = [&](const SceneObject& object, size_t kind) {
        const auto it =
            std::find_if(marked.begin(), marked.end(), [&](const auto& m) { return m.first == &object; });
        if (it == marked.end()) {
            marked.emplace_back(&object, kind);
        } else {
            it->second = std::min(it->second, kind);
        }
    };
    world.VisitObjects([&](SceneObject& object) {
        if (object.SceneHandle() != sceneHandle) return;
        for (const auto& component : object.Components()) {
            for (size_t kind = 0; kind < std::size(kPropKinds); ++kind) {
                const PropKind& prop = kPropKinds[kind];
                if (!component->Type().Distance(prop.type)) continue;
                if (prop.marks.empty()) {
                    mark(object, kind);
                } else {
                    for (const SceneObject* target : Marked(*component, prop.marks))
                        mark(*target, kind);
                }
                break;
            }
        }
    });
    std::vector<TraceProp> props;
    for (const auto& [object, kind] : marked) {
        props.push_back({object->Name(), object->Path(), std::string(kPropKinds[kind].kind),
                         object->GetTransform().Position()});
    }
    return props;
}

}  // namespace gw
