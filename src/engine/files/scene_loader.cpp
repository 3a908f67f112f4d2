/*
 * Turns the text of one scene file into objects in a world, in two passes. Build walks the root
 * mapping once, making objects and reading the level's sections, then converts the kept field
 * values, and last runs the checks that need several sections or fields at once. Errors gather in
 * the shared SceneFileContext instead of ending the load at the first, and its list decides the
 * end: any entry discards the new objects and throws, none commits them. The order of the steps
 * matters, since later ones read what earlier ones left.
 */
#include "engine/files/scene_loader.h"

#include <fmt/format.h>

#include <optional>

#include "engine/files/level_material.h"
#include "engine/files/level_sections.h"
#include "engine/files/load_error.h"
#include "engine/files/navigation_cells.h"
#include "engine/files/scene_file_context.h"
#include "engine/files/scene_object_builder.h"
#include "engine/files/scene_path_resolver.h"
#include "engine/files/scene_value_converter.h"
#include "engine/files/yaml_text.h"
#include "platform/mesh_collider.h"

namespace gw {

namespace {

using PendingField = SceneObjectBuilder::PendingField;

// Checked once both the geometry and the navigation settings (its cell size) are read.
void CheckGeometrySize(const YamlNode& section, SceneFileContext& context, SceneContents& contents) {
    contents.geometryWhere = Where(context.File(), section);
    // A level exactly at the limit still passes.
    if (NavigationCells(contents.geometry, contents.navMesh.cellSize) > kMaxNavigationCells) {
        context.Error(section,
                      fmt::format("geometry: the level spans more than {:.0f} navigation cells of {} m "
                                  "(2048 by 2048); make it smaller or the cells larger",
                                  kMaxNavigationCells, contents.navMesh.cellSize));
    }
}

// A mesh collider's triangles name its own vertices, whichever of the two fields the file gave first.
void CheckMeshTriangles(const std::vector<PendingField>& fields, SceneFileContext& context) {
    for (const PendingField& pending : fields) {
        const auto* mesh = dynamic_cast<const MeshCollider*>(pending.component);
        if (mesh == nullptr || pending.field->name != "triangles") continue;
        const std::string what = mesh->GetObject().Path() + ": MeshCollider.triangles";
        // Seven indices leave 7 % 3 = 1, so the list is refused and its indices are not looked at.
        if (mesh->triangles.size() % 3 != 0) {
            context.Error(pending.node, what + ": three vertex indices each");
            continue;
        }
        for (int index : mesh->triangles) {
            // With 4 vertices the indices 0 to 3 pass and 4 is refused. The sign is tested before
            // the cast, which would turn -1 into a huge number.
            if (index < 0 || size_t(index) >= mesh->vertices.size()) {
                context.Error(pending.node, fmt::format("{}: index {} names no vertex (the mesh has {})",
                                                        what, index, mesh->vertices.size()));
                // One bad index is enough: a list gives at most one error here.
                break;
            }
        }
    }
}

// Pass two: every field's value, now that every path can be resolved.
void FillFields(const std::vector<PendingField>& fields, SceneValueConverter& values,
                SceneFileContext& context) {
    for (const PendingField& pending : fields) {
        SceneObject& owner = pending.component->GetObject();
        const std::string what =
            fmt::format("{}: {}.{}", owner.Path(), pending.component->Type().name, pending.field->name);
        // A failed conversion has reported itself, so only a refusal by the field's own setter is
        // reported here.
        if (std::optional<Value> value = values.ConvertLimited(pending.node, *pending.field->type,
                                                               pending.field->limits, owner, what)) {
            if (!pending.field->set(*pending.component, *value))
                context.Error(pending.node, what + ": value not accepted");
        }
    }
}

// The level's sections are read as they come; the objects are made in pass one and filled in pass two.
SceneContents Build(World& world, SceneFileContext& context, int sceneHandle, const YamlNode& root) {
    // Declared first and so destroyed last: the hooks it holds back wait until Commit or Discard
    // is done.
    World::CreationBatch batch(world);
    SceneObjectBuilder objects(world, context, sceneHandle);
    SceneContents contents;
    YamlNode geometry;
    // A null root loads as a scene with nothing in it; a list or a plain value is an error.
    if (!root.IsMap()) {
        if (!root.IsNull())
            context.Error(
                root,
                "a scene file is a mapping with objects, templates, geometry, navMesh, assets, lighting");
    } else {
        for (const auto& entry : root) {
            const std::string key(entry.first.Scalar());
            if (key == "objects") {
                objects.AddObjects(entry.second);
            } else if (key == "templates") {
                objects.AddTemplates(entry.second);
            } else if (const LevelSection* section = FindLevelSection(key)) {
                section->read(entry.second, context, contents);
                // The node is kept so that the checks after pass two can point at it; without the
                // section it stays unset and they are skipped.
                if (key == "geometry") geometry = entry.second;
            } else {
                std::string expected = "objects, templates";
                for (const LevelSection& level : LevelSections())
                    expected += ", " + std::string(level.name);
                context.Error(entry.first, fmt::format("unknown section '{}' (expected {})", key, expected));
            }
        }
    }
    // Roots() is a copy taken now, so the resolver has to be made after the loop has added every
    // root.
    ScenePathResolver paths(world, context, objects.Roots(), objects.Templates());
    SceneValueConverter values(world, context, contents, paths);
    FillFields(objects.Fields(), values, context);
    if (geometry) {
        CheckGeometrySize(geometry, context, contents);
        ResolveLevelTextures(geometry, context, contents);
    }
    // Reads the finished colliders, so it has to follow FillFields.
    CheckMeshTriangles(objects.Fields(), context);
    if (!context.Errors().empty()) {
        // Comes before the throw, since the caller gets no contents through which to reach these
        // objects.
        objects.Discard();
        throw LoadError(std::move(context.Errors()));
    }
    objects.Commit(contents);
    return contents;
}

}  // namespace

SceneContents SceneLoader::Load(std::string_view text, const std::string& fileName, int sceneHandle) {
    std::vector<std::string> errors;
    const YamlDocument doc = ParseYaml(text, fileName, errors);
    // Only a text without a usable root stops here. When there is a root, the errors go into the
    // context and the load fails at the end of Build.
    if (!doc.Root().IsDefined() && !errors.empty()) throw LoadError(std::move(errors));
    // Starts from the errors found in reading the text (duplicate keys), so that all are reported at once.
    SceneFileContext context(fileName, game_);
    context.Errors() = std::move(errors);
    return Build(world_, context, sceneHandle, doc.Root());
}

SceneContents SceneLoader::LoadFile(const std::filesystem::path& file, int sceneHandle) {
    return Load(ReadTextFile(file), file.string(), sceneHandle);
}

}  // namespace gw
