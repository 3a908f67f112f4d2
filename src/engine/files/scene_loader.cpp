#include "engine/files/scene_loader.h"

#include <fmt/format.h>

#include <map>
#include <optional>
#include <set>

#include "engine/files/level_material.h"
#include "engine/files/level_sections.h"
#include "engine/files/load_error.h"
#include "engine/files/navigation_cells.h"
#include "engine/files/scene_file_context.h"
#include "engine/files/yaml_text.h"
#include "platform/action_list.h"
#include "platform/box_collider.h"
#include "platform/mesh_collider.h"

namespace gw {

namespace {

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

// One load: pass one makes every object and component (inactive, so no hook runs),
// pass two fills the fields, now that every path can be resolved.
class SceneBuilder {
  public:
    // Starts from the errors found in reading the text (duplicate keys), so that all are reported at once.
    SceneBuilder(World& world, const GameConfig& game, std::string fileName, int sceneHandle,
                 std::vector<std::string> readErrors)
        : world_(world), context_(std::move(fileName), game), handle_(sceneHandle) {
        context_.Errors() = std::move(readErrors);
    }

    SceneContents Build(const YamlNode& root);

  private:
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        YamlNode node;
    };
    struct Root {
        SceneObject* object;
        bool active;
    };

    void Error(const YamlNode& at, const std::string& message) { context_.Error(at, message); }
    void CheckGeometrySize(const YamlNode& section);
    void CheckMeshTriangles();
    void Objects(const YamlNode& list, Transform* parent, bool templates);
    void Object(const YamlNode& node, Transform* parent, bool templates);
    void Components(const YamlNode& list, SceneObject& object);
    Component& ComponentFor(SceneObject& object, const TypeInfo& type);
    std::optional<Value> Convert(const YamlNode& node, const FieldType& type, SceneObject& owner,
                                 const std::string& what);
    std::optional<Value> ConvertLimited(const YamlNode& node, const FieldType& type, const Limits& limits,
                                        SceneObject& owner, const std::string& what);
    std::optional<Value> ConvertRef(const YamlNode& node, const FieldType& type, SceneObject& owner,
                                    const std::string& what);
    std::optional<Value> ConvertActions(const YamlNode& node, const FieldType& type, SceneObject& owner,
                                        const std::string& what);
    std::optional<Value> ConvertAction(const YamlNode& action, const FieldType& type, SceneObject& owner,
                                       const std::string& at);
    std::optional<Value::List> ConvertArgs(const YamlNode& action, const OpInfo& op, SceneObject& owner,
                                           const std::string& at);
    const OpInfo* ChooseStatic(const YamlNode& action, std::span<const OpInfo* const> overloads,
                               SceneObject& owner, const std::string& at, Value::List& values);
    const OpInfo* ChooseDynamic(const YamlNode& action, std::span<const OpInfo* const> overloads,
                                const FieldType& type, const std::string& at);
    std::optional<Value> ConvertRecord(const YamlNode& node, const FieldType& type, SceneObject& owner,
                                       const std::string& what);
    SceneObject* Resolve(const YamlNode& node, SceneObject& owner, const std::string& what);
    Component* NamedComponent(const YamlNode& node, SceneObject& owner, const std::string& what);
    SceneObject* FindPath(std::string_view path, std::span<SceneObject* const> from, const YamlNode& at,
                          const std::string& what, bool& ambiguous);
    std::optional<Vec3> Vector3(const YamlNode& node) { return context_.Vector3(node); }
    std::optional<int> LayerOf(const YamlNode& node) { return context_.LayerOf(node); }

    World& world_;
    SceneFileContext context_;
    int handle_;
    SceneContents contents_;
    std::vector<Root> roots_;
    SceneObject* templates_ = nullptr;
    std::map<std::string, SceneObject*, std::less<>> templateByName_;
    std::vector<PendingField> fields_;
    std::set<const Component*> claimed_;  // components a file entry configures
};

SceneContents SceneBuilder::Build(const YamlNode& root) {
    World::CreationBatch batch(world_);
    YamlNode geometry;
    if (!root.IsMap()) {
        if (!root.IsNull())
            Error(root,
                  "a scene file is a mapping with objects, templates, geometry, navMesh, assets, lighting");
    } else {
        for (const auto& entry : root) {
            const std::string key(entry.first.Scalar());
            if (key == "objects") {
                Objects(entry.second, nullptr, false);
            } else if (key == "templates") {
                if (templates_ == nullptr) {  // a repeated section is a reported error; it joins the first
                    templates_ = &world_.CreateObject("templates");
                    templates_->SetActive(false);
                    templates_->SetSceneHandle(handle_);
                }
                Objects(entry.second, &templates_->GetTransform(), true);
            } else if (const LevelSection* section = FindLevelSection(key)) {
                section->read(entry.second, context_, contents_);
                if (key == "geometry") geometry = entry.second;
            } else {
                std::string expected = "objects, templates";
                for (const LevelSection& level : LevelSections())
                    expected += ", " + std::string(level.name);
                Error(entry.first, fmt::format("unknown section '{}' (expected {})", key, expected));
            }
        }
    }
    for (const PendingField& pending : fields_) {
        SceneObject& owner = pending.component->GetObject();
        const std::string what =
            fmt::format("{}: {}.{}", owner.Path(), pending.component->Type().name, pending.field->name);
        if (std::optional<Value> value =
                ConvertLimited(pending.node, *pending.field->type, pending.field->limits, owner, what)) {
            if (!pending.field->set(*pending.component, *value))
                Error(pending.node, what + ": value not accepted");
        }
    }
    if (geometry) {
        CheckGeometrySize(geometry);
        ResolveLevelTextures(geometry, context_, contents_);
    }
    CheckMeshTriangles();
    if (!context_.Errors().empty()) {
        for (const Root& r : roots_)
            world_.DestroyNow(*r.object);
        if (templates_ != nullptr) world_.DestroyNow(*templates_);
        throw LoadError(std::move(context_.Errors()));
    }
    for (const Root& r : roots_) {
        r.object->SetActive(r.active);  // hooks wait for the batch to end
        contents_.roots.emplace_back(r.object);
    }
    if (!contents_.geometry.empty()) {
        SceneObject& geometryRoot = MakeGeometryObjects(world_, contents_.geometry, handle_);
        contents_.roots.emplace_back(&geometryRoot);
        contents_.geometryRoot = Ref<SceneObject>(geometryRoot);
    }
    if (templates_ != nullptr) {
        contents_.roots.emplace_back(templates_);
        contents_.templates = Ref<SceneObject>(*templates_);
    }
    return std::move(contents_);
}

// Checked once both the geometry and the navigation settings (its cell size) are read.
void SceneBuilder::CheckGeometrySize(const YamlNode& section) {
    contents_.geometryWhere = Where(context_.File(), section);
    if (NavigationCells(contents_.geometry, contents_.navMesh.cellSize) > kMaxNavigationCells) {
        Error(section, fmt::format("geometry: the level spans more than {:.0f} navigation cells of {} m "
                                   "(2048 by 2048); make it smaller or the cells larger",
                                   kMaxNavigationCells, contents_.navMesh.cellSize));
    }
}

// A mesh collider's triangles name its own vertices, whichever of the two fields the file gave first.
void SceneBuilder::CheckMeshTriangles() {
    for (const PendingField& pending : fields_) {
        const auto* mesh = dynamic_cast<const MeshCollider*>(pending.component);
        if (mesh == nullptr || pending.field->name != "triangles") continue;
        const std::string what = mesh->GetObject().Path() + ": MeshCollider.triangles";
        if (mesh->triangles.size() % 3 != 0) {
            Error(pending.node, what + ": three vertex indices each");
            continue;
        }
        for (int index : mesh->triangles) {
            if (index < 0 || size_t(index) >= mesh->vertices.size()) {
                Error(pending.node, fmt::format("{}: index {} names no vertex (the mesh has {})", what, index,
                                                mesh->vertices.size()));
                break;
            }
        }
    }
}

void SceneBuilder::Objects(const YamlNode& list, Transform* parent, bool templates) {
    if (!list.IsSequence()) {
        Error(list, "expected a list of objects");
        return;
    }
    for (const YamlNode& node : list)
        Object(node, parent, templates);
}

void SceneBuilder::Object(const YamlNode& node, Transform* parent, bool templates) {
    if (!node.IsMap()) {
        Error(node, "expected an object: a mapping with " + std::string(kObjectKeys));
        return;
    }
    const YamlNode nameNode = node["name"];
    std::string name;
    if (!nameNode || !ScalarAs(nameNode, name) || name.empty() || name.find('/') != std::string::npos) {
        Error(nameNode ? nameNode : node, "an object needs a name without '/'");
        name = "?";
    }
    SceneObject& object = world_.CreateObject(name, parent);
    if (parent == nullptr) {
        object.SetActive(false);  // until the whole file is read
        object.SetSceneHandle(handle_);
    }
    const std::string path = object.Path();
    bool active = true;
    if (templates && parent == &templates_->GetTransform()) templateByName_[name] = &object;
    for (const auto& entry : node) {
        const std::string key(entry.first.Scalar());
        const YamlNode& value = entry.second;
        if (key == "name") continue;
        if (key == "tag") {
            std::string tag;
            if (ScalarAs(value, tag)) {
                object.SetTag(tag);
            } else {
                Error(value, path + ": tag: expected a string");
            }
        } else if (key == "layer") {
            if (std::optional<int> layer = LayerOf(value)) object.SetLayer(*layer);
        } else if (key == "active") {
            if (!ScalarAs(value, active)) Error(value, path + ": active: expected true or false");
        } else if (key == "position" || key == "rotation" || key == "scale") {
            std::optional<Vec3> v = Vector3(value);
            if (!v) {
                Error(value, fmt::format("{}: {}: expected a list of 3 numbers", path, key));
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
            Error(entry.first, fmt::format("{}: unknown key '{}' (expected {})", path, key, kObjectKeys));
        }
    }
    if (parent == nullptr) {
        roots_.push_back({&object, active});
    } else {
        object.SetActive(active);  // its root is inactive: nothing runs yet
    }
}

// A type the file lists that is already on the object, put there as a required companion of an
// earlier entry (or the transform), is that component: listing it configures it, not a second one.
Component& SceneBuilder::ComponentFor(SceneObject& object, const TypeInfo& type) {
    for (const auto& c : object.Components()) {
        if (&c->Type() == &type && claimed_.insert(c.get()).second) return *c;
    }
    Component& added = object.AddComponent(type);
    claimed_.insert(&added);
    return added;
}

void SceneBuilder::Components(const YamlNode& list, SceneObject& object) {
    if (!list.IsSequence()) {
        Error(list, object.Path() + ": components: expected a list");
        return;
    }
    for (const YamlNode& node : list) {
        std::string typeName;
        if (!node.IsMap() || !ScalarAs(node["type"], typeName)) {
            Error(node, object.Path() + ": a component needs a type");
            continue;
        }
        const TypeInfo* type = world_.Types().Find(typeName);
        if (type == nullptr || type->create == nullptr) {
            Error(node["type"], fmt::format("{}: unknown component type '{}'", object.Path(), typeName));
            continue;
        }
        Component& component = ComponentFor(object, *type);
        for (const auto& entry : node) {
            const std::string key(entry.first.Scalar());
            if (key == "type") continue;
            if (key == "enabled") {
                bool enabled = true;
                if (ScalarAs(entry.second, enabled)) {
                    component.SetEnabled(enabled);
                } else {
                    Error(entry.second,
                          fmt::format("{}: {}.enabled: expected true or false", object.Path(), typeName));
                }
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                Error(entry.first, fmt::format("{}: {} has no field '{}'", object.Path(), typeName, key));
                continue;
            }
            fields_.push_back({&component, field, entry.second});
        }
    }
}

// An asset field names an asset of its kind in the scene's assets section.
template <class A, class Fail>
std::optional<Value> NamedAsset(const std::map<std::string, std::shared_ptr<const A>, std::less<>>& assets,
                                const char* kind, const std::string& name, Fail fail) {
    if (auto it = assets.find(name); it != assets.end())
        return Value(AssetValue{it->second, &typeid(A), name});
    std::string known;
    for (const auto& entry : assets)
        known += (known.empty() ? "" : ", ") + entry.first;
    return fail(fmt::format("the name of a {} in the scene's assets (known: {})", kind,
                            known.empty() ? "none" : known));
}

std::optional<Value> SceneBuilder::Convert(const YamlNode& node, const FieldType& type, SceneObject& owner,
                                           const std::string& what) {
    auto fail = [&](const std::string& expected) -> std::optional<Value> {
        Error(node, fmt::format("{}: expected {}", what, expected));
        return std::nullopt;
    };
    if (type.isActionList) return ConvertActions(node, type, owner, what);
    if (type.isRecord) return ConvertRecord(node, type, owner, what);
    if (type.isLayerMask) {
        int bits = 0;
        if (ScalarAs(node, bits)) return Value(bits);
        if (!node.IsSequence() && !node.IsScalar())
            return fail("a layer name, a list of layer names or a number");
        uint32_t mask = 0;
        const size_t count = node.IsSequence() ? node.size() : 1;  // one name, or a list of them
        for (size_t i = 0; i < count; ++i) {
            std::optional<int> layer = LayerOf(node.IsSequence() ? node[i] : node);
            if (!layer) return std::nullopt;
            mask |= 1u << *layer;
        }
        return Value(int(mask));
    }
    switch (type.kind) {
        case ValueKind::Bool: {
            bool b;
            return ScalarAs(node, b) ? std::optional<Value>(b) : fail("true or false");
        }
        case ValueKind::Int: {
            int i;
            const bool number = ScalarAs(node, i);
            if (number && type.TakesEnumNumber(i)) return Value(i);
            if (!type.enumNames.empty()) {
                for (const std::string& name : type.enumNames) {
                    if (node.IsScalar() && node.Scalar() == name) return Value(name);
                }
                std::string names;
                for (const std::string& name : type.enumNames)
                    names += (names.empty() ? "" : ", ") + name;
                if (number)
                    return fail(fmt::format("one of {}, or its number from 0 to {}", names,
                                            type.enumNames.size() - 1));
                return fail("one of " + names);
            }
            return fail("a whole number");
        }
        case ValueKind::Float: {
            float f;
            return ScalarAs(node, f) ? std::optional<Value>(f) : fail("a number");
        }
        case ValueKind::String:
            return node.IsScalar() ? std::optional<Value>(node.Scalar()) : fail("a string");
        case ValueKind::Vec2: {
            Vec2 v;
            if (node.IsSequence() && node.size() == 2 && ScalarAs(node[0], v.x) && ScalarAs(node[1], v.y))
                return Value(v);
            return fail("a list of 2 numbers");
        }
        case ValueKind::Vec3: {
            std::optional<Vec3> v = Vector3(node);
            return v ? std::optional<Value>(*v) : fail("a list of 3 numbers");
        }
        case ValueKind::Color: {
            std::optional<Color> c = context_.ColorOf(node);
            return c ? std::optional<Value>(*c) : fail("a list of 3 or 4 numbers");
        }
        case ValueKind::Ref:
            return ConvertRef(node, type, owner, what);
        case ValueKind::List: {
            if (!node.IsSequence()) return fail("a list");
            Value::List items;
            bool ok = true;  // every bad item is reported, not only the first
            for (size_t i = 0; i < node.size(); ++i) {
                std::optional<Value> item =
                    Convert(node[i], *type.element, owner, fmt::format("{}[{}]", what, i));
                ok = ok && item.has_value();
                if (item) items.push_back(std::move(*item));
            }
            if (!ok) return std::nullopt;
            return Value(std::move(items));
        }
        case ValueKind::Asset: {
            if (node.IsNull()) return Value();
            std::string name;
            ScalarAs(node, name);
            if (type.assetType != nullptr && *type.assetType == typeid(Sprite))
                return NamedAsset(contents_.sprites, "sprite", name, fail);
            return NamedAsset(contents_.sounds, "sound", name, fail);
        }
        case ValueKind::None:
            break;
    }
    return fail(type.name);
}

std::optional<Value> SceneBuilder::ConvertLimited(const YamlNode& node, const FieldType& type,
                                                  const Limits& limits, SceneObject& owner,
                                                  const std::string& what) {
    std::optional<Value> value = Convert(node, type, owner, what);
    if (!value) return std::nullopt;
    if (const std::string expected = limits.Violation(*value); !expected.empty()) {
        Error(node, fmt::format("{}: expected {}", what, expected));
        return std::nullopt;
    }
    return value;
}

// A path names an object and, for a component reference, the first component on it that fits;
// {object: PATH, type: TYPE} names the component by its registered type.
std::optional<Value> SceneBuilder::ConvertRef(const YamlNode& node, const FieldType& type, SceneObject& owner,
                                              const std::string& what) {
    if (node.IsNull() || (node.IsScalar() && node.Scalar().empty())) return Value(RefValue{});
    if (node.IsMap() && !type.wantsObject) {
        Component* named = NamedComponent(node, owner, what);
        if (named == nullptr) return std::nullopt;
        if (type.accepts != nullptr && !type.accepts(*named)) {
            Error(node, fmt::format("{}: a {} is not a {}", what, named->Type().name, type.name));
            return std::nullopt;
        }
        return Value(RefValue{&world_.Objects(), named->Id()});
    }
    if (type.anyComponent) {
        Error(node, what + ": expected the component as {object: PATH, type: TYPE}");
        return std::nullopt;
    }
    SceneObject* target = Resolve(node, owner, what);
    if (target == nullptr) return std::nullopt;
    if (type.wantsObject) return Value(RefValue{&world_.Objects(), target->Id()});
    for (const auto& c : target->Components()) {
        if (type.accepts == nullptr || type.accepts(*c)) return Value(RefValue{&world_.Objects(), c->Id()});
    }
    Error(node, fmt::format("{}: object '{}' has no {}", what, target->Path(), type.name));
    return std::nullopt;
}

std::optional<Value> SceneBuilder::ConvertActions(const YamlNode& node, const FieldType& type,
                                                  SceneObject& owner, const std::string& what) {
    if (!node.IsSequence()) {
        Error(node, what + ": expected a list of {target, op, args}");
        return std::nullopt;
    }
    Value::List actions;
    bool ok = true;
    for (size_t i = 0; i < node.size(); ++i) {
        std::optional<Value> action = ConvertAction(node[i], type, owner, fmt::format("{}[{}]", what, i));
        ok = ok && action.has_value();
        if (action) actions.push_back(std::move(*action));
    }
    if (!ok) return std::nullopt;
    return Value(std::move(actions));
}

// One entry: [receiver, operation, fixed arguments, dynamic]. A dynamic entry is called with the
// value its event passes (a slider's float); the others with the arguments the file gives.
std::optional<Value> SceneBuilder::ConvertAction(const YamlNode& action, const FieldType& type,
                                                 SceneObject& owner, const std::string& at) {
    std::string op;
    if (!action.IsMap() || !action["target"] || !ScalarAs(action["op"], op)) {
        Error(action, at + ": expected {target, op, args}");
        return std::nullopt;
    }
    bool dynamic = false;
    for (const auto& entry : action) {
        const std::string_view key = entry.first.Scalar();
        if (key == "dynamic") {
            if (!ScalarAs(entry.second, dynamic)) {
                Error(entry.second, at + ": dynamic: expected true or false");
                return std::nullopt;
            }
        } else if (key != "target" && key != "op" && key != "args") {
            Error(entry.first,
                  fmt::format("{}: unknown key '{}' (expected target, op, args, dynamic)", at, key));
            return std::nullopt;
        }
    }
    // The operation's owner: the named component, else the first component that has it, else the
    // object itself.
    gw::Object* receiver = nullptr;
    const YamlNode target = action["target"];
    if (target.IsMap()) {
        receiver = NamedComponent(target, owner, at);
        if (receiver == nullptr) return std::nullopt;
    } else {
        SceneObject* object = Resolve(target, owner, at);
        if (object == nullptr) return std::nullopt;
        for (const auto& c : object->Components()) {
            if (c->Type().FindOp(op) != nullptr) {
                receiver = c.get();
                break;
            }
        }
        if (receiver == nullptr) receiver = object;
    }
    const std::vector<const OpInfo*> overloads = receiver->Type().Overloads(op);
    if (overloads.empty()) {
        const std::string holder =
            target.IsMap() ? fmt::format("{} on '{}'", receiver->Type().name,
                                         static_cast<Component*>(receiver)->GetObject().Path())
                           : fmt::format("object '{}'", static_cast<SceneObject*>(receiver)->Path());
        Error(action["op"], fmt::format("{}: {} has no operation '{}'", at, holder, op));
        return std::nullopt;
    }
    Value::List values;
    const OpInfo* chosen = dynamic ? ChooseDynamic(action, overloads, type, at)
                                   : ChooseStatic(action, overloads, owner, at, values);
    if (chosen == nullptr) return std::nullopt;
    return Value(Value::List{RefValue{&world_.Objects(), receiver->Id()}, op, std::move(values), dynamic});
}

std::optional<Value::List> SceneBuilder::ConvertArgs(const YamlNode& action, const OpInfo& op,
                                                     SceneObject& owner, const std::string& at) {
    const YamlNode args = action["args"];
    if (args && !args.IsSequence()) {
        Error(args, at + ": args: expected a list");
        return std::nullopt;
    }
    const size_t given = args ? args.size() : 0;
    if (given > op.args.size()) {
        Error(args, fmt::format("{}: {} takes {} arguments, not {}", at, op.name, op.args.size(), given));
        return std::nullopt;
    }
    Value::List values;
    for (size_t a = 0; a < op.args.size(); ++a) {
        if (a < given) {
            // A whole number stays one, so that of two overloads the one taking an int is chosen for it.
            int whole = 0;
            std::optional<Value> v =
                op.args[a].type->kind == ValueKind::Float && ScalarAs(args[a], whole)
                    ? Value(whole)
                    : Convert(args[a], *op.args[a].type, owner, at + "." + op.args[a].name);
            if (!v) return std::nullopt;
            values.push_back(std::move(*v));
        } else if (!op.args[a].defaultValue) {
            Error(action, fmt::format("{}: {} needs argument '{}'", at, op.name, op.args[a].name));
            return std::nullopt;
        }
    }
    return values;
}

// The overload whose arguments fit best, by the same measure as a call by name, so that the call
// made later reaches the overload chosen here.
const OpInfo* SceneBuilder::ChooseStatic(const YamlNode& action, std::span<const OpInfo* const> overloads,
                                         SceneObject& owner, const std::string& at, Value::List& values) {
    if (overloads.size() == 1) {
        std::optional<Value::List> converted = ConvertArgs(action, *overloads[0], owner, at);
        if (!converted) return nullptr;
        values = std::move(*converted);
        return overloads[0];
    }
    std::vector<std::optional<Value::List>> converted;
    std::vector<std::optional<int>> costs;
    for (const OpInfo* op : overloads) {
        const size_t mark = context_.Errors().size();
        converted.push_back(ConvertArgs(action, *op, owner, at));
        context_.Errors().resize(mark);  // one overload's misfit is no error while another may fit
        costs.push_back(converted.back() ? CallCost(*op, *converted.back()).value_or(0)
                                         : std::optional<int>());
    }
    const OverloadChoice choice = ChooseOverload(costs);
    const YamlNode args = action["args"] ? action["args"] : action;
    if (!choice.best) {
        Error(args, fmt::format("{}: no overload takes these arguments ({})", at, Signatures(overloads)));
        return nullptr;
    }
    if (choice.tie) {
        Error(args, fmt::format("{}: {} and {} take these arguments equally well", at,
                                overloads[*choice.best]->Signature(), overloads[*choice.tie]->Signature()));
        return nullptr;
    }
    values = std::move(*converted[*choice.best]);
    return overloads[*choice.best];
}

// How well an argument of type `param` takes what an event passes, as FitCost measures values.
std::optional<int> EventArgCost(const FieldType& param, const FieldType& passed) {
    if (&param == &passed) return 0;
    if (param.kind == ValueKind::Float && passed.kind == ValueKind::Int && !passed.isLayerMask) return 1;
    if (param.kind == ValueKind::Int && passed.kind == ValueKind::Int && param.enumNames.empty() &&
        passed.enumNames.empty() && !passed.isLayerMask)
        return 0;
    return std::nullopt;
}

// As CallCost, for the values an event passes: nullopt unless op takes them all, its other arguments
// having defaults.
std::optional<int> EventCallCost(const OpInfo& op, std::span<const FieldType* const> passed) {
    if (op.args.size() < passed.size()) return std::nullopt;
    int total = 0;
    for (size_t a = 0; a < op.args.size(); ++a) {
        if (a >= passed.size()) {
            if (!op.args[a].defaultValue) return std::nullopt;
            continue;
        }
        const std::optional<int> one = EventArgCost(*op.args[a].type, *passed[a]);
        if (!one) return std::nullopt;
        total += *one;
    }
    return total;
}

const OpInfo* SceneBuilder::ChooseDynamic(const YamlNode& action, std::span<const OpInfo* const> overloads,
                                          const FieldType& type, const std::string& at) {
    if (action["args"]) {
        Error(action["args"], at + ": a dynamic entry takes the event's value, not args");
        return nullptr;
    }
    const std::vector<const FieldType*>& passed = type.eventArgs;
    if (passed.empty()) {
        Error(action["dynamic"],
              fmt::format("{}: this {} passes no value to a dynamic entry", at, type.name));
        return nullptr;
    }
    std::vector<std::optional<int>> costs;
    for (const OpInfo* op : overloads)
        costs.push_back(EventCallCost(*op, passed));
    const OverloadChoice choice = ChooseOverload(costs);
    std::string values;
    for (const FieldType* p : passed)
        values += (values.empty() ? "" : ", ") + p->name;
    if (!choice.best) {
        Error(action["op"],
              fmt::format("{}: no overload takes the event's {} ({})", at, values, Signatures(overloads)));
        return nullptr;
    }
    if (choice.tie) {
        Error(action["op"],
              fmt::format("{}: {} and {} take the event's {} equally well", at,
                          overloads[*choice.best]->Signature(), overloads[*choice.tie]->Signature(), values));
        return nullptr;
    }
    return overloads[*choice.best];
}

std::optional<Value> SceneBuilder::ConvertRecord(const YamlNode& node, const FieldType& type,
                                                 SceneObject& owner, const std::string& what) {
    std::string keys;
    for (const RecordMember& member : type.members)
        keys += (keys.empty() ? "" : ", ") + member.name;
    if (!node.IsMap()) {
        Error(node, fmt::format("{}: expected a {} with {}", what, type.name, keys));
        return std::nullopt;
    }
    bool ok = true;
    for (const auto& entry : node) {
        const std::string_view key = entry.first.Scalar();
        bool known = false;
        for (const RecordMember& member : type.members)
            known = known || member.name == key;
        if (!known) {
            Error(entry.first, fmt::format("{}: unknown key '{}' (expected {})", what, key, keys));
            ok = false;
        }
    }
    Value::List values;
    for (const RecordMember& member : type.members) {
        const YamlNode item = node[member.name];
        if (!item) {
            if (member.required) {
                Error(node, fmt::format("{}: a {} needs '{}'", what, type.name, member.name));
                ok = false;
            }
            values.emplace_back();
            continue;
        }
        std::optional<Value> v =
            ConvertLimited(item, *member.type, member.limits, owner, what + "." + member.name);
        ok = ok && v.has_value();
        values.push_back(v ? std::move(*v) : Value());
    }
    if (!ok) return std::nullopt;
    if (type.check != nullptr) {
        const std::string wrong = type.check(values);
        if (!wrong.empty()) {
            Error(node, fmt::format("{}: {}", what, wrong));
            return std::nullopt;
        }
    }
    return Value(std::move(values));
}

SceneObject* SceneBuilder::Resolve(const YamlNode& node, SceneObject& owner, const std::string& what) {
    std::string path;
    if (!ScalarAs(node, path)) {
        Error(node, what + ": expected an object path");
        return nullptr;
    }
    if (path.starts_with("@")) {
        auto it = templateByName_.find(std::string_view(path).substr(1));
        if (it != templateByName_.end()) return it->second;
        Error(node, fmt::format("{}: no template named '{}'", what, path.substr(1)));
        return nullptr;
    }
    std::vector<SceneObject*> roots;
    for (const Root& r : roots_)
        roots.push_back(r.object);
    bool ambiguous = false;
    SceneObject* found = nullptr;
    if (!path.starts_with("/")) {
        std::vector<SceneObject*> children;
        for (Transform* child : owner.GetTransform().Children())
            children.push_back(&child->GetObject());
        found = FindPath(path, children, node, what, ambiguous);
    }
    if (found == nullptr && !ambiguous) {
        found = FindPath(std::string_view(path).substr(path.starts_with("/") ? 1 : 0), roots, node, what,
                         ambiguous);
    }
    if (found == nullptr && !ambiguous) Error(node, fmt::format("{}: no object at path '{}'", what, path));
    return found;
}

// {object: PATH, type: TYPE}: the first component of that registered type on the object.
Component* SceneBuilder::NamedComponent(const YamlNode& node, SceneObject& owner, const std::string& what) {
    for (const auto& entry : node) {
        const std::string_view key = entry.first.Scalar();
        if (key != "object" && key != "type") {
            Error(entry.first, fmt::format("{}: unknown key '{}' (expected object, type)", what, key));
            return nullptr;
        }
    }
    std::string typeName;
    if (!node["object"] || !ScalarAs(node["type"], typeName)) {
        Error(node, what + ": expected {object: PATH, type: TYPE}");
        return nullptr;
    }
    const TypeInfo* type = world_.Types().Find(typeName);
    if (type == nullptr || type == &TypeOf<SceneObject>()) {
        Error(node["type"], fmt::format("{}: unknown component type '{}'", what, typeName));
        return nullptr;
    }
    SceneObject* object = Resolve(node["object"], owner, what);
    if (object == nullptr) return nullptr;
    Component* component = object->Get(*type);
    if (component == nullptr)
        Error(node["type"], fmt::format("{}: object '{}' has no {}", what, object->Path(), typeName));
    return component;
}

SceneObject* SceneBuilder::FindPath(std::string_view path, std::span<SceneObject* const> from,
                                    const YamlNode& at, const std::string& what, bool& ambiguous) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    SceneObject* match = nullptr;
    for (SceneObject* candidate : from) {
        if (candidate->Name() != name) continue;
        if (match != nullptr) {
            Error(at, fmt::format("{}: path '{}' is not unique: more than one object is named '{}'", what,
                                  path, name));
            ambiguous = true;
            return nullptr;
        }
        match = candidate;
    }
    if (match == nullptr || slash == std::string_view::npos) return match;
    std::vector<SceneObject*> children;
    for (Transform* child : match->GetTransform().Children())
        children.push_back(&child->GetObject());
    return FindPath(path.substr(slash + 1), children, at, what, ambiguous);
}

}  // namespace

SceneContents SceneLoader::Load(std::string_view text, const std::string& fileName, int sceneHandle) {
    std::vector<std::string> errors;
    const YamlDocument doc = ParseYaml(text, fileName, errors);
    if (!doc.Root().IsDefined() && !errors.empty()) throw LoadError(std::move(errors));
    return SceneBuilder(world_, game_, fileName, sceneHandle, std::move(errors)).Build(doc.Root());
}

SceneContents SceneLoader::LoadFile(const std::filesystem::path& file, int sceneHandle) {
    return Load(ReadTextFile(file), file.string(), sceneHandle);
}

}  // namespace gw
