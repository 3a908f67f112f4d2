/*
 * Handles how a geometry piece is drawn, in two steps, because a texture is given by name and the
 * sprites may not be read yet. ReadLevelMaterial checks the mapping and keeps only the texture's
 * name; ResolveLevelTextures runs after the sections are read and puts the sprite of that name
 * into each shape. The second step walks the YAML again beside the shapes, so it depends on both
 * being in the same order. LevelMaterialSchema states the reader's limits for editors, and the two
 * have to be changed together.
 */
#include "engine/files/level_material.h"

#include <fmt/format.h>

#include "engine/files/yaml_text.h"

namespace gw {

namespace {

constexpr const char* kMaterialKeys = "color, texture, scale, unlit";

// A number for a square repeat, or [width, height]; both above 0.
std::optional<Vec2> ReadScale(const YamlNode& node) {
    float side = 0;
    // A scalar number is decided here, even when refused: 2 gives a repeat of 2 by 2 metres, and 0
    // or -1 gives nothing. Only a node that doesn't read as a number goes on to be tried as a
    // pair.
    if (ScalarAs(node, side)) return side > 0 ? std::optional<Vec2>(Vec2(side)) : std::nullopt;
    Vec2 scale;
    if (!node.IsSequence() || node.size() != 2 || !ScalarAs(node[0], scale.x) ||
        !ScalarAs(node[1], scale.y) || scale.x <= 0 || scale.y <= 0)
        return std::nullopt;
    return scale;
}

}  // namespace

std::optional<LevelMaterial> ReadLevelMaterial(const YamlNode& node, const std::string& what,
                                               SceneFileContext& context) {
    const std::string at = what + ": material";
    if (!node.IsMap() || node.size() == 0) {
        context.Error(node, fmt::format("{}: expected a mapping with one or more of {}", at, kMaterialKeys));
        return std::nullopt;
    }
    LevelMaterial material;
    // A fault clears this flag instead of returning, so the remaining keys are still checked and
    // one load reports every fault of the material.
    bool ok = true;
    for (const auto& entry : node) {
        const YamlNode& keyNode = entry.first;
        const YamlNode& value = entry.second;
        const std::string_view key = keyNode.Scalar();
        if (key == "color") {
            material.color = context.ColorOf(value);
            if (!material.color) context.Error(value, at + ": color: expected a list of 3 or 4 numbers");
            // The flag is only ever cleared here: a good colour can't undo the failure of an
            // earlier key.
            ok &= material.color.has_value();
        } else if (key == "texture") {
            if (!ScalarAs(value, material.textureName) || material.textureName.empty()) {
                context.Error(value, at + ": texture: expected the name of a sprite in the scene's assets");
                ok = false;
            }
        } else if (key == "scale") {
            const std::optional<Vec2> scale = ReadScale(value);
            if (scale) {
                material.scale = *scale;
            } else {
                context.Error(value, at + ": scale: expected a number above 0 or [width, height] above 0");
                ok = false;
            }
        } else if (key == "unlit") {
            if (!ScalarAs(value, material.unlit)) {
                context.Error(value, at + ": unlit: expected true or false");
                ok = false;
            }
        } else {
            context.UnknownKey(keyNode, at, kMaterialKeys);
            ok = false;
        }
    }
    // One bad key drops the whole material, not just that key. ReadGeometry then leaves the piece
    // without a material, and ResolveLevelTextures passes over it.
    if (!ok) return std::nullopt;
    return material;
}

// The entries that are mappings made the shapes, one each and in order.
void ResolveLevelTextures(const YamlNode& geometry, SceneFileContext& context, SceneContents& contents) {
    // ReadGeometry has already reported a section that isn't a list, and it made no shapes from
    // it.
    if (!geometry.IsSequence()) return;
    size_t index = 0;
    for (const YamlNode& item : geometry) {
        // The index moves only for mappings, as ReadGeometry adds a shape for each of those and
        // none for other entries. With a mapping, a stray number and a mapping, the third entry
        // belongs to geometry[1]; counting the number would shift every later piece.
        if (!item.IsMap()) continue;
        if (index >= contents.geometry.size()) return;
        LevelShape& shape = contents.geometry[index++];
        // Neither a piece without a material nor one with only a colour, scale or unlit flag has a
        // name to look up.
        if (!shape.material || shape.material->textureName.empty()) continue;
        const std::string& name = shape.material->textureName;
        if (auto sprite = contents.sprites.find(name); sprite != contents.sprites.end()) {
            shape.material->texture = sprite->second;
        } else {
            // The YAML is walked again for this: the error is tied to the texture's own node,
            // which the shape doesn't keep.
            context.Error(item["material"]["texture"],
                          fmt::format("geometry: {}: material: texture: no sprite '{}' in assets",
                                      shape.name.empty() ? "?" : shape.name, name));
        }
    }
}

SchemaJson LevelMaterialSchema() {
    // Exclusive, like the reader's tests: 0 itself is refused for a side, a width or a height.
    const SchemaJson above0 = SchemaJson::Typed("number").Set("exclusiveMinimum", SchemaJson::Int(0));
    SchemaJson pair =
        SchemaJson::ArrayOf(above0).Set("minItems", SchemaJson::Int(2)).Set("maxItems", SchemaJson::Int(2));
    SchemaJson scale =
        SchemaJson::Object()
            .Set("oneOf", SchemaJson::Array({above0, std::move(pair)}))
            .Set("default", SchemaJson::Int(1))
            .Set("description",
                 SchemaJson::String("the metres one repeat of the texture covers: a square's side, or "
                                    "[width, height]; the piece's own size shows the picture once"));
    SchemaJson keys =
        SchemaJson::Object()
            .Set("color",
                 SchemaJson::Numbers(3, 4).Set(
                     "description", SchemaJson::String("r, g, b(, a) from 0 to 1: multiplies the "
                                                       "texture, or is the surface's colour without one")))
            .Set("texture", SchemaJson::Typed("string",
                                              "the name of a sprite in the scene's assets, repeated "
                                              "across the faces")
                                .Set("minLength", SchemaJson::Int(1)))
            .Set("scale", std::move(scale))
            .Set("unlit", SchemaJson::Typed("boolean",
                                            "drawn in its own colours, as a lit window or a "
                                            "lantern is, whatever light falls on it")
                              .Set("default", SchemaJson::Bool(false)));
    // An empty mapping is an error in ReadLevelMaterial too, so the schema asks for at least one
    // key.
    return SchemaJson::Mapping(std::move(keys))
        .Set("minProperties", SchemaJson::Int(1))
        .Set("description", SchemaJson::String("how the piece is drawn; physics and navigation ignore it"));
}

}  // namespace gw
