/*
 * Makes the objects and components of a scene file and leaves the component fields for later.
 * Objects and Object call each other down the children, while Components puts components on an
 * object and stores their fields, with nodes not yet converted, in fields_. New roots are created
 * inactive and the templates sit under one inactive holder, so nothing runs while the file is
 * being read. The caller adds the sections first, then takes Roots, Templates and Fields, and ends
 * with either Discard or Commit. Bad entries are reported to the context and the walk goes on.
 */
#include "engine/files/scene_object_builder.h"

#include <fmt/format.h>

#include <optional>

#include "engine/files/yaml_text.h"
#include "platform/box_collider.h"
#include "platform/mesh_collider.h"

namespace gw {

namespace {

// Only the messages use this list; the chain of tests in Object decides what is accepted, so a new
// key belongs in both.
constexpr const char* kObjectKeys =
    "name, tag, layer, active, position, rotation, scale, components, children";

// The level geometry as colliders too, so that physics stands on what the navigation mesh is built from.
SceneObject& MakeGeometryObjects(World& world, const std::vector<LevelShape>& shapes, int sceneHandle) {
    SceneObject& root = world.CreateObject("geometry");
    root.SetSceneHandle(sceneHandle);
    for (const LevelShape& shape : shapes) {
        SceneObject& piece = world.CreateObject(shape.name, &root.GetTransform());
        piece.SetLayer(shape.layer);
        piece.GetTransform().SetLocalPosition(shape.position);
        piece.GetTransform().SetLocalRotation(shape.rotation);
        // A box needs only its size; any other kind brings its own vertices and indices.
        if (shape.kind == LevelShape::Kind::Box) {
            piece.AddComponent<BoxCollider>().size = shape.size;
        } else {
            MeshCollider& mesh = piece.AddComponent<MeshCollider>();
            mesh.vertices = shape.vertices;
            mesh.triangles = shape.triangles;
        }
    }
    return root;
}

}  // namespace

void SceneObjectBuilder::AddObjects(const YamlNode& list) {
    // Without a parent each entry becomes a root of the scene.
    Objects(list, nullptr, false);
}

void SceneObjectBuilder::AddTemplates(const YamlNode& list) {
    // Made on first use, so a file without templates gets no holder, and switched off before the
    // first template goes under it.
    if (templateHolder_ == nullptr) {
        templateHolder_ = &world_.CreateObject("templates");
        templateHolder_->SetActive(false);
        templateHolder_->SetSceneHandle(handle_);
    }
    Objects(list, &templateHolder_->GetTransform(), true);
}

std::vector<SceneObject*> SceneObjectBuilder::Roots() const {
    std::vector<SceneObject*> roots;
    for (const Root& r : roots_)
        roots.push_back(r.object);
    return roots;
}

void SceneObjectBuilder::Discard() {
    // Every object made so far hangs below one of these roots or the template holder, so no other
    // list is needed. The geometry's objects do not exist yet, as only Commit makes them.
    for (const Root& r : roots_)
        world_.DestroyNow(*r.object);
    if (templateHolder_ != nullptr) world_.DestroyNow(*templateHolder_);
}

void SceneObjectBuilder::Commit(SceneContents& contents) {
    for (const Root& r : roots_) {
        // A root's flag from the file takes effect only here, after the whole file has passed.
        r.object->SetActive(r.active);
        contents.roots.emplace_back(r.object);
    }
    if (!contents.geometry.empty()) {
        SceneObject& geometryRoot = MakeGeometryObjects(world_, contents.geometry, handle_);
        contents.roots.emplace_back(&geometryRoot);
        contents.geometryRoot = Ref<SceneObject>(geometryRoot);
    }
    // The holder is not in roots_, so paths do not search it, but the contents list it with the
    // other roots.
    if (templateHolder_ != nullptr) {
        contents.roots.emplace_back(templateHolder_);
        contents.templates = Ref<SceneObject>(*templateHolder_);
    }
}

void SceneObjectBuilder::Objects(const YamlNode& list, Transform* parent, bool templates) {
    if (!list.IsSequence()) {
        context_.Error(list, "expected a list of objects");
        return;
    }
    for (const YamlNode& node : list)
        Object(node, parent, templates);
}

void SceneObjectBuilder::Object(const YamlNode& node, Transform* parent, bool templates) {
    if (!node.IsMap()) {
        context_.Error(node, "expected an object: a mapping with " + std::string(kObjectKeys));
        return;
    }
    const YamlNode nameNode = node["name"];
    std::string name;
    // A '/' separates the names of a path, so a name that holds one could not be reached by path.
    if (!nameNode || !ScalarAs(nameNode, name) || name.empty() || name.find('/') != std::string::npos) {
        context_.Error(nameNode ? nameNode : node, "an object needs a name without '/'");
        // Goes on under this name so that the rest of the entry is checked too; the error above
        // already keeps the file from being committed.
        name = "?";
    }
    SceneObject& object = world_.CreateObject(name, parent);
    if (parent == nullptr) {
        object.SetActive(false);  // until the whole file is read
        object.SetSceneHandle(handle_);
    }
    const std::string path = object.Path();
    bool active = true;
    // Only the holder's direct children can be reached as "@Name"; objects deeper in a template
    // arrive with templates false. The flag is tested first because templateHolder_ may be null
    // when it is false. Of two templates with one name, the later takes the entry.
    if (templates && parent == &templateHolder_->GetTransform()) templates_[name] = &object;
    for (const auto& entry : node) {
        const std::string key(entry.first.Scalar());
        const YamlNode& value = entry.second;
        if (key == "name") continue;
        if (key == "tag") {
            std::string tag;
            if (ScalarAs(value, tag)) {
                object.SetTag(tag);
            } else {
                context_.Error(value, path + ": tag: expected a string");
            }
        } else if (key == "layer") {
            // LayerOf reports its own error, so there is no else branch.
            if (std::optional<int> layer = context_.LayerOf(value)) object.SetLayer(*layer);
        } else if (key == "active") {
            if (!ScalarAs(value, active)) context_.Error(value, path + ": active: expected true or false");
        } else if (key == "position" || key == "rotation" || key == "scale") {
            std::optional<Vec3> v = context_.Vector3(value);
            if (!v) {
                context_.Error(value, fmt::format("{}: {}: expected a list of 3 numbers", path, key));
            } else if (key == "position") {
                object.GetTransform().SetLocalPosition(*v);
            } else if (key == "rotation") {
                object.GetTransform().SetLocalEulerAngles(*v);
            } else {
                object.GetTransform().SetLocalScale(*v);
            }
        } else if (key == "components") {
            Components(value, object);
        } else if (key == "children") {
            Objects(value, &object.GetTransform(), false);
        } else {
            context_.Error(entry.first,
                           fmt::format("{}: unknown key '{}' (expected {})", path, key, kObjectKeys));
        }
    }
    if (parent == nullptr) {
        // The flag waits in roots_ until Commit, because the root has to stay inactive until the
        // file is known to have no errors.
        roots_.push_back({&object, active});
    } else {
        object.SetActive(active);  // its root is inactive: nothing runs yet
    }
}

// A type the file lists that is already on the object, put there as a required companion of an
// earlier entry (or the transform), is that component: listing it configures it, not a second one.
Component& SceneObjectBuilder::ComponentFor(SceneObject& object, const TypeInfo& type) {
    for (const auto& c : object.Components()) {
        // The type is tested before the insert, so that a component of another type is not claimed
        // by the way. Say type A brings a companion B and the file lists A, B, B: the first B
        // claims the companion, the second finds it claimed and gets a new component.
        if (&c->Type() == &type && claimed_.insert(c.get()).second) return *c;
    }
    Component& added = object.AddComponent(type);
    claimed_.insert(&added);
    return added;
}

void SceneObjectBuilder::Components(const YamlNode& list, SceneObject& object) {
    if (!list.IsSequence()) {
        context_.Error(list, object.Path() + ": components: expected a list");
        return;
    }
    for (const YamlNode& node : list) {
        std::string typeName;
        // A bad entry is skipped and the next one is still read, so that one load reports them
        // all.
        if (!node.IsMap() || !ScalarAs(node["type"], typeName)) {
            context_.Error(node, object.Path() + ": a component needs a type");
            continue;
        }
        const TypeInfo* type = world_.Types().Find(typeName);
        // A registered type without a create function cannot be added to an object, so it counts
        // as unknown here.
        if (type == nullptr || type->create == nullptr) {
            context_.Error(node["type"],
                           fmt::format("{}: unknown component type '{}'", object.Path(), typeName));
            continue;
        }
        Component& component = ComponentFor(object, *type);
        for (const auto& entry : node) {
            const std::string key(entry.first.Scalar());
            if (key == "type") continue;
            // Applied at once, as it needs no path. Like type, it is taken before the field
            // lookup.
            if (key == "enabled") {
                bool enabled = true;
                if (ScalarAs(entry.second, enabled)) {
                    component.SetEnabled(enabled);
                } else {
                    context_.Error(entry.second, fmt::format("{}: {}.enabled: expected true or false",
                                                             object.Path(), typeName));
                }
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                context_.Error(entry.first,
                               fmt::format("{}: {} has no field '{}'", object.Path(), typeName, key));
                continue;
            }
            // The node is kept unconverted, since a path in it may name an object further down the
            // file.
            fields_.push_back({&component, field, entry.second});
        }
    }
}

}  // namespace gw
