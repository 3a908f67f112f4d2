/*
 * Reads the level part of a scene file into SceneContents: the navigation mesh settings, the
 * static geometry, the sounds and sprites, and the lighting. A table at the end pairs each
 * section's name with its reader and its schema, and callers reach the sections through that
 * table. Readers report faults to the SceneFileContext and mostly carry on, so one load can show
 * many of them. Settings, sound parameters and asset kinds sit in tables of their own, which both
 * the reader and the schema go through. Geometry keeps one shape for each mapping, in file order,
 * because the textures are matched to the shapes by position later.
 */
#include "engine/files/level_sections.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/files/level_material.h"
#include "engine/files/lighting_section.h"
#include "engine/files/sprite_assets.h"
#include "engine/files/yaml_text.h"

namespace gw {

namespace {

// Each table below is what a reader checks and what its section's schema says, so the two agree.
struct NavMeshKey {
    // The member pointer lets one loop serve all the settings: ReadNavMesh writes through it, and
    // NavMeshSchema reads the default through it. Both limits are themselves allowed values. A new
    // setting needs only a row in the table below.
    const char* name;
    float NavMeshSettings::*field;
    float minimum, maximum;
    const char* description;
};
constexpr NavMeshKey kNavMeshKeys[] = {
    {"agentRadius", &NavMeshSettings::agentRadius, 0.001f, 1000, "how far agents keep from walls, in metres"},
    {"agentHeight", &NavMeshSettings::agentHeight, 0.001f, 1000, "the headroom agents need, in metres"},
    {"agentClimb", &NavMeshSettings::agentClimb, 0.001f, 1000, "the highest step agents walk up, in metres"},
    {"agentSlope", &NavMeshSettings::agentSlope, 0, 90, "the steepest walkable slope, in degrees"},
    {"cellSize", &NavMeshSettings::cellSize, 0.001f, 1000, "the horizontal voxel size, in metres"},
    {"cellHeight", &NavMeshSettings::cellHeight, 0.001f, 1000, "the vertical voxel size, in metres"},
};

constexpr int kMaxArea = 31;  // Detour's area types

// What a generated sound is made from: equal parameters make equal samples.
struct Generator {
    // The initial values here are what a parameter left out of the file gets, and GeneratorSchema
    // shows the same ones as defaults, so changing one changes both.
    std::string kind;  // tone, noise or silence
    float frequency = 440, seconds = 1, volume = 1;
    SoundClip::Wave wave = SoundClip::Wave::Sine;
    int seed = 1;

    // Every field that shapes the samples has to be in this tuple. One left out would make two
    // different sounds compare equal, and the second would get the samples of the first. The
    // sound's name is no part of it, which is what lets names share.
    auto Key() const { return std::tie(kind, frequency, seconds, volume, wave, seed); }
    // This orders the map in GeneratedSounds. NaN would break such an ordering, but Number lets
    // only finite values into the fields.
    bool operator<(const Generator& other) const { return Key() < other.Key(); }
};

// The parameters of generated sounds: a number within limits, a whole number from 0, or the wave.
struct SoundParameter {
    std::string_view kind;
    std::string_view key;
    float Generator::*number;  // null for the seed and the wave
    float minimum, maximum;
    const char* description;
};
// A key can occur under more than one kind, so a row is found by kind and key together. Silence
// has no rows, as its value is the bare number of seconds. The limit on seconds here is for one
// sound; the scene's total is checked in GeneratedSounds.
constexpr SoundParameter kSoundParameters[] = {
    {"tone", "frequency", &Generator::frequency, 1, 20000, "pitch, in hertz"},
    {"tone", "seconds", &Generator::seconds, 0, SoundClip::kMaxGeneratedSeconds, "length, in seconds"},
    {"tone", "volume", &Generator::volume, 0, 1, "peak level"},
    {"tone", "wave", nullptr, 0, 0, "sine or square"},
    {"noise", "seconds", &Generator::seconds, 0, SoundClip::kMaxGeneratedSeconds, "length, in seconds"},
    {"noise", "volume", &Generator::volume, 0, 1, "peak level"},
    {"noise", "seed", nullptr, 0, 0, "the noise's random numbers; equal seeds make equal noise"},
};
// The order counts: ReadGenerator takes the first as Sine and the second as Square, and
// GeneratorSchema gives the first as the default, which has to match the initial wave in
// Generator.
constexpr const char* kWaves[] = {"sine", "square"};

struct SoundKind {
    std::string_view name;
    const char* description;
};
constexpr SoundKind kSoundKinds[] = {
    {"file", "a sound file, relative to the game folder and inside it"},
    {"tone", "a generated tone"},
    {"noise", "generated white noise"},
    {"silence", "seconds of silence"},
};

// A number under the key, within [min, max]; errors name the section and key.
std::optional<float> Number(const YamlNode& node, const std::string& what, float min, float max,
                            SceneFileContext& context) {
    float value = 0;
    // Finiteness is tested apart from the limits because NaN compares false with both and would
    // otherwise pass. The limits are inclusive: for a volume from 0 to 1, both 0 and 1 are
    // accepted.
    if (!ScalarAs(node, value) || !std::isfinite(value) || value < min || value > max) {
        context.Error(node, fmt::format("{}: expected a number from {} to {}", what, min, max));
        return std::nullopt;
    }
    return value;
}

// Stops at the first fault, unlike the readers of keyed sections, and leaves in the shape what was
// read up to then. The caller still keeps that shape in its list.
void ReadMesh(const YamlNode& node, const std::string& what, LevelShape& shape, SceneFileContext& context) {
    const YamlNode vertices = node["vertices"];
    const YamlNode triangles = node["triangles"];
    if (!node.IsMap() || !vertices || !vertices.IsSequence() || !triangles || !triangles.IsSequence()) {
        context.Error(node,
                      what + ": mesh: expected {vertices: [[x, y, z], ...], triangles: [i, j, k, ...]}");
        return;
    }
    for (const YamlNode& v : vertices) {
        std::optional<Vec3> p = context.Vector3(v);
        if (!p) {
            context.Error(v, what + ": mesh: a vertex is a list of 3 numbers");
            return;
        }
        shape.vertices.push_back(*p);
    }
    // Zero needs its own test, since 0 % 3 is 0 and an empty list would pass as whole triangles.
    // Six indices make two triangles; seven leave a remainder of 1 and are refused.
    if (triangles.size() % 3 != 0 || triangles.size() == 0) {
        context.Error(triangles, what + ": mesh: triangles are three vertex indices each");
        return;
    }
    for (const YamlNode& index : triangles) {
        int i = -1;
        // The vertices have to be read before this loop, as their count is the bound: with 4 of
        // them, index 3 is the last that fits. The test for a negative comes before the cast,
        // which would turn -1 into a huge unsigned number.
        if (!ScalarAs(index, i) || i < 0 || size_t(i) >= shape.vertices.size()) {
            context.Error(
                index, fmt::format("{}: mesh: a vertex index from 0 to {}", what, shape.vertices.size() - 1));
            return;
        }
        shape.triangles.push_back(i);
    }
}

// The sounds one scene generates: identical ones share their samples, and together they stay
// within the scene's allowance of generated seconds.
class GeneratedSounds {
  public:
    std::shared_ptr<const SoundClip> Make(const std::string& name, const Generator& generator,
                                          const YamlNode& node, const std::string& what,
                                          SceneFileContext& context) {
        // The search comes before the allowance is charged, so a repeat costs nothing: the same 2
        // s tone under two names counts as 2 s, not 4. The repeat still gets a clip under its own
        // name.
        if (auto made = made_.find(generator); made != made_.end()) return made->second->SharedAs(name);
        // A total exactly equal to the allowance is accepted. A refused sound isn't added to the
        // total, so a shorter one later in the file may still fit.
        if (seconds_ + generator.seconds > kMaxGeneratedSecondsPerScene) {
            context.Error(node,
                          fmt::format("{}: the scene's generated sounds would last {:g} s; a scene may "
                                      "generate at most {:g} s of sound in all",
                                      what, seconds_ + generator.seconds, kMaxGeneratedSecondsPerScene));
            return nullptr;
        }
        seconds_ += generator.seconds;
        std::shared_ptr<const SoundClip> clip =
            generator.kind == "tone" ? SoundClip::Tone(name, generator.frequency, generator.seconds,
                                                       generator.volume, generator.wave)
            : generator.kind == "noise"
                ? SoundClip::Noise(name, generator.seconds, generator.volume, uint32_t(generator.seed))
                : SoundClip::Silence(name, generator.seconds);
        // The map and the caller share ownership of the clip, so it outlives this object, which is
        // gone once the section is read.
        made_.emplace(generator, clip);
        return clip;
    }

  private:
    std::map<Generator, std::shared_ptr<const SoundClip>> made_;
    double seconds_ = 0;
};

// The names for the message about an unknown key, in table order: for tone, "frequency, seconds,
// volume, wave". A kind without rows gives an empty string.
std::string ParameterKeyNames(std::string_view kind) {
    std::string names;
    for (const SoundParameter& p : kSoundParameters) {
        if (p.kind == kind) names += (names.empty() ? "" : ", ") + std::string(p.key);
    }
    return names;
}

std::optional<Generator> ReadGenerator(const std::string& what, const std::string& kind,
                                       const YamlNode& details, SceneFileContext& context) {
    // Only the kind is set; the other fields keep their initial values until a key in the file
    // replaces them.
    Generator generator{kind};
    // Silence takes its length directly as the value, so it is done before the check for a
    // mapping, which would refuse a plain number.
    if (kind == "silence") {
        std::optional<float> seconds =
            Number(details, what + ": silence", 0, SoundClip::kMaxGeneratedSeconds, context);
        if (!seconds) return std::nullopt;
        generator.seconds = *seconds;
        return generator;
    }
    if (!details.IsMap()) {
        context.Error(details, fmt::format("{}: {}: expected a mapping", what, kind));
        return std::nullopt;
    }
    // Faults are gathered rather than returned at once, so each bad parameter is reported. At the
    // end one fault is enough to drop the sound, so none is generated from half-read parameters.
    bool ok = true;
    for (const auto& entry : details) {
        const std::string key(entry.first.Scalar());
        const std::string at = fmt::format("{}: {}.{}", what, kind, key);
        const auto parameter =
            std::find_if(std::begin(kSoundParameters), std::end(kSoundParameters),
                         [&](const SoundParameter& p) { return p.kind == kind && p.key == key; });
        if (parameter == std::end(kSoundParameters)) {
            context.UnknownKey(entry.first, fmt::format("{}: {}", what, kind), ParameterKeyNames(kind));
            ok = false;
        } else if (parameter->number != nullptr) {
            const std::optional<float> n =
                Number(entry.second, at, parameter->minimum, parameter->maximum, context);
            ok &= n.has_value();
            // The arrow binds first: this takes the row's member pointer and then writes the
            // generator's field it points to.
            if (n) generator.*parameter->number = *n;
        } else if (key == "wave") {
            const std::string_view w = entry.second.Scalar();
            if (w == kWaves[0] || w == kWaves[1]) {
                generator.wave = w == kWaves[0] ? SoundClip::Wave::Sine : SoundClip::Wave::Square;
            } else {
                context.Error(entry.second, at + ": expected sine or square");
                ok = false;
            }
        } else if (!ScalarAs(entry.second, generator.seed) || generator.seed < 0) {
            context.Error(entry.second, at + ": expected a whole number from 0");
            ok = false;
        }
    }
    if (!ok) return std::nullopt;
    return generator;
}

std::shared_ptr<const SoundClip> ReadSound(const std::string& name, const YamlNode& node,
                                           GeneratedSounds& generated, SceneFileContext& context) {
    const std::string what = "assets: sounds: " + name;
    // Exactly one entry is required because the key is the kind: what follows looks only at the
    // first entry, and a second would go unnoticed.
    if (!node.IsMap() || node.size() != 1) {
        context.Error(node,
                      what + ": expected one of {file: ...}, {tone: ...}, {noise: ...}, {silence: SECONDS}");
        return nullptr;
    }
    const std::string kind(node.begin()->first.Scalar());
    const YamlNode details = node.begin()->second;
    // Files are settled here, before anything is generated, so they neither count towards the
    // scene's allowance nor share samples through GeneratedSounds.
    if (kind == "file") {
        std::optional<std::filesystem::path> path = context.GameFile(details, what);
        if (!path) return nullptr;
        std::string error;
        std::shared_ptr<const SoundClip> clip = SoundClip::FromFile(*path, name, error);
        // The null clip is returned after the report, and ReadSounds then leaves the name out of
        // the scene's sounds.
        if (!clip) context.Error(details, fmt::format("{}: {}", what, error));
        return clip;
    }
    // Checked before ReadGenerator, which would take the keys of an unknown kind for unknown
    // parameters, and before Make, whose last choice is silence for whatever isn't a tone or
    // noise.
    if (std::none_of(std::begin(kSoundKinds), std::end(kSoundKinds),
                     [&](const SoundKind& k) { return k.name == kind; })) {
        context.Error(node.begin()->first,
                      fmt::format("{}: unknown kind '{}' (expected {})", what, kind, KeyNames(kSoundKinds)));
        return nullptr;
    }
    const std::optional<Generator> generator = ReadGenerator(what, kind, details, context);
    return generator ? generated.Make(name, *generator, details, what, context) : nullptr;
}

void ReadNavMesh(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    NavMeshSettings& settings = contents.navMesh;
    if (!node.IsMap()) {
        context.Error(node, "navMesh: expected a mapping");
        return;
    }
    for (const auto& entry : node) {
        const std::string key(entry.first.Scalar());
        const auto known = std::find_if(std::begin(kNavMeshKeys), std::end(kNavMeshKeys),
                                        [&](const NavMeshKey& k) { return key == k.name; });
        if (known == std::end(kNavMeshKeys)) {
            context.UnknownKey(entry.first, "navMesh", KeyNames(kNavMeshKeys));
            continue;
        }
        // A refused number leaves the setting as it was, and the loop goes on to the next key.
        if (std::optional<float> n =
                Number(entry.second, "navMesh: " + key, known->minimum, known->maximum, context)) {
            settings.*known->field = *n;
        }
    }
}

constexpr const char* kGeometryKeys = "name, box, mesh, position, rotation, layer, area, material";

void ReadGeometry(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    std::vector<LevelShape>& shapes = contents.geometry;
    if (!node.IsSequence()) {
        context.Error(node, "geometry: expected a list of boxes and meshes");
        return;
    }
    for (const YamlNode& item : node) {
        // Adds no shape, and ResolveLevelTextures skips such an entry in the same way; the two
        // have to agree for the positions to match.
        if (!item.IsMap()) {
            context.Error(
                item, "geometry: expected {name, box or mesh, position, rotation, layer, area, material}");
            continue;
        }
        LevelShape shape;
        // Read ahead of the loop because messages about the other keys carry the name, and it may
        // stand anywhere in the mapping. A piece without one shows as "?".
        ScalarAs(item["name"], shape.name);
        const std::string what = "geometry: " + (shape.name.empty() ? "?" : shape.name);
        bool hasShape = false;
        for (const auto& entry : item) {
            const std::string key(entry.first.Scalar());
            const YamlNode& value = entry.second;
            if (key == "name") continue;
            if (key == "box" || key == "mesh") {
                if (hasShape) context.Error(entry.first, what + ": a piece is one box or one mesh");
                // Set even if the value proves faulty, so a bad box is reported once as bad and
                // not a second time as missing. A piece with both a box and a mesh gets its error
                // at whichever key comes second.
                hasShape = true;
                if (key == "mesh") {
                    shape.kind = LevelShape::Kind::Mesh;
                    ReadMesh(value, what, shape, context);
                } else if (std::optional<Vec3> size = context.Vector3(value);
                           size && size->x > 0 && size->y > 0 && size->z > 0) {
                    shape.size = *size;
                } else {
                    context.Error(value, what + ": box: expected a size of 3 numbers above 0");
                }
            } else if (key == "position" || key == "rotation") {
                std::optional<Vec3> v = context.Vector3(value);
                if (!v) {
                    context.Error(value, fmt::format("{}: {}: expected a list of 3 numbers", what, key));
                } else if (key == "position") {
                    shape.position = *v;
                } else {
                    shape.rotation = Euler(*v);
                }
            } else if (key == "layer") {
                if (std::optional<int> layer = context.LayerOf(value)) shape.layer = *layer;
            } else if (key == "area") {
                if (!ScalarAs(value, shape.area) || shape.area < 0 || shape.area > kMaxArea) {
                    context.Error(value, fmt::format("{}: area: expected a navigation area from 0 to {}",
                                                     what, kMaxArea));
                }
            } else if (key == "material") {
                // Only the texture's name is known at this point; the sprite is filled in by
                // ResolveLevelTextures, as the assets may stand further down the file.
                shape.material = ReadLevelMaterial(value, what, context);
            } else {
                context.UnknownKey(entry.first, what, kGeometryKeys);
            }
        }
        if (!hasShape) context.Error(item, what + ": needs a box or a mesh");
        // Added even after errors. Dropping a faulty piece here would shift the ones after it, and
        // ResolveLevelTextures would give them their neighbours' textures.
        shapes.push_back(std::move(shape));
    }
}

void ReadSounds(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    if (!node.IsMap()) {
        context.Error(node, "assets: sounds: expected a mapping of name to sound");
        return;
    }
    // One object for the whole section, so the sharing and the allowance reach across all its
    // sounds and start afresh with the next scene.
    GeneratedSounds generated;
    for (const auto& sound : node) {
        const std::string name(sound.first.Scalar());
        if (std::shared_ptr<const SoundClip> clip = ReadSound(name, sound.second, generated, context)) {
            contents.sounds[name] = std::move(clip);
        }
    }
}

SchemaJson NavMeshSchema() {
    // The defaults come from a freshly made settings object, so the schema follows when a default
    // changes in NavMeshSettings.
    const NavMeshSettings defaults;
    SchemaJson keys = SchemaJson::Object();
    for (const NavMeshKey& key : kNavMeshKeys) {
        keys.Set(key.name, SchemaJson::Typed("number", key.description)
                               .Set("minimum", SchemaJson::Number(key.minimum))
                               .Set("maximum", SchemaJson::Number(key.maximum))
                               .Set("default", SchemaJson::Number(defaults.*key.field)));
    }
    return SchemaJson::Mapping(std::move(keys))
        .Set("description", SchemaJson::String("how the navigation mesh is built from the static geometry"));
}

SchemaJson GeometrySchema() {
    const SchemaJson origin = SchemaJson::Array({SchemaJson::Int(0), SchemaJson::Int(0), SchemaJson::Int(0)});
    SchemaJson size =
        SchemaJson::ArrayOf(SchemaJson::Typed("number").Set("exclusiveMinimum", SchemaJson::Int(0)))
            .Set("minItems", SchemaJson::Int(3))
            .Set("maxItems", SchemaJson::Int(3))
            .Set("description", SchemaJson::String("a box's full extents, in metres"));
    // The schema covers the form of a mesh only. That the number of indices divides by three, and
    // that each index has its vertex, is checked in ReadMesh.
    SchemaJson mesh =
        SchemaJson::Mapping(
            SchemaJson::Object()
                .Set("vertices",
                     SchemaJson::ArrayOf(SchemaJson::Numbers(3, 3))
                         .Set("minItems", SchemaJson::Int(1))
                         .Set("description", SchemaJson::String("points in the piece's own space")))
                .Set("triangles",
                     SchemaJson::ArrayOf(SchemaJson::Typed("integer").Set("minimum", SchemaJson::Int(0)))
                         .Set("minItems", SchemaJson::Int(3))
                         .Set("description", SchemaJson::String("three vertex indices each"))),
            {"vertices", "triangles"})
            .Set("description", SchemaJson::String("a triangle mesh"));
    // The oneOf at the end holds when exactly one of box and mesh is present, the rule
    // ReadGeometry keeps with hasShape: a piece with neither fails, and so does a piece with both.
    SchemaJson piece =
        SchemaJson::Mapping(
            SchemaJson::Object()
                .Set("name", SchemaJson::Typed("string", "names the piece in messages and on maps"))
                .Set("box", std::move(size))
                .Set("mesh", std::move(mesh))
                .Set("position", SchemaJson::Numbers(3, 3).Set("default", origin))
                .Set("rotation", SchemaJson::Numbers(3, 3)
                                     .Set("description", SchemaJson::String("Euler degrees"))
                                     .Set("default", origin))
                .Set("layer", SceneFileContext::LayerSchema())
                .Set("area", SchemaJson::Typed("integer", "the navigation area type")
                                 .Set("minimum", SchemaJson::Int(0))
                                 .Set("maximum", SchemaJson::Int(kMaxArea))
                                 .Set("default", SchemaJson::Int(0)))
                .Set("material", LevelMaterialSchema()))
            .Set("oneOf",
                 SchemaJson::Array({SchemaJson::Object().Set("required", SchemaJson::Strings({"box"})),
                                    SchemaJson::Object().Set("required", SchemaJson::Strings({"mesh"}))}));
    return SchemaJson::ArrayOf(std::move(piece))
        .Set("description",
             SchemaJson::String(
                 "static level geometry: what physics stands on and the navigation mesh is built from"));
}

SchemaJson GeneratorSchema(std::string_view kind) {
    const Generator defaults;
    SchemaJson parameters = SchemaJson::Object();
    for (const SoundParameter& p : kSoundParameters) {
        if (p.kind != kind) continue;
        SchemaJson schema;
        // The same division as in ReadGenerator: a member pointer means a number with limits, and
        // without one the parameter is the wave or else the seed.
        if (p.number != nullptr) {
            schema = SchemaJson::Typed("number", p.description)
                         .Set("minimum", SchemaJson::Number(p.minimum))
                         .Set("maximum", SchemaJson::Number(p.maximum))
                         .Set("default", SchemaJson::Number(defaults.*p.number));
        } else if (p.key == "wave") {
            schema = SchemaJson::Object()
                         .Set("enum", SchemaJson::Strings({kWaves[0], kWaves[1]}))
                         .Set("default", SchemaJson::String(kWaves[0]))
                         .Set("description", SchemaJson::String(p.description));
        } else {
            schema = SchemaJson::Typed("integer", p.description)
                         .Set("minimum", SchemaJson::Int(0))
                         .Set("default", SchemaJson::Int(defaults.seed));
        }
        parameters.Set(std::string(p.key), std::move(schema));
    }
    return SchemaJson::Mapping(std::move(parameters));
}

SchemaJson SoundsSchema() {
    SchemaJson kinds = SchemaJson::Array();
    for (const SoundKind& kind : kSoundKinds) {
        // File and silence take a plain value, a path or a number of seconds, while the other
        // kinds take a mapping built from the parameter table. A new generated kind therefore gets
        // its schema from its rows there.
        SchemaJson details = kind.name == "file"
                                 ? SchemaJson::Typed("string").Set("minLength", SchemaJson::Int(1))
                             : kind.name == "silence"
                                 ? SchemaJson::Typed("number")
                                       .Set("minimum", SchemaJson::Int(0))
                                       .Set("maximum", SchemaJson::Number(SoundClip::kMaxGeneratedSeconds))
                                 : GeneratorSchema(kind.name);
        kinds.items.push_back(
            SchemaJson::Mapping(SchemaJson::Object().Set(std::string(kind.name), std::move(details)),
                                {std::string(kind.name)})
                .Set("description", SchemaJson::String(kind.description)));
    }
    // The allowance appears only in the description, as JSON Schema has no keyword for a sum over
    // entries. GeneratedSounds is what enforces it.
    return SchemaJson::Typed(
               "object",
               fmt::format("sounds by name; the generated ones of a scene last at most {:g} s in all",
                           kMaxGeneratedSecondsPerScene))
        .Set("additionalProperties", SchemaJson::Object().Set("oneOf", std::move(kinds)));
}

void ReadSprites(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    if (!node.IsMap()) {
        context.Error(node, "assets: sprites: expected a mapping of name to sprite");
        return;
    }
    // One object is passed along to every ReadSprite call of the section, so it must be made
    // outside the loop.
    SceneSprites sprites;
    for (const auto& entry : node) {
        const std::string name(entry.first.Scalar());
        // A sprite that can't be read is left out of the contents, so a material naming it is
        // reported later by ResolveLevelTextures as well.
        if (std::shared_ptr<const Sprite> sprite = ReadSprite(name, entry.second, sprites, context))
            contents.sprites[name] = std::move(sprite);
    }
}

SchemaJson SpritesSchema() {
    return SchemaJson::Typed("object", "sprites by name").Set("additionalProperties", SpriteSchema());
}

// The kinds of asset a scene file lists under assets, each a mapping of name to asset.
constexpr SectionKey kAssetKinds[] = {
    {"sounds", ReadSounds, SoundsSchema},
    {"sprites", ReadSprites, SpritesSchema},
};

void ReadAssets(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    // The reader and the schema below use the same table, so a new kind of asset needs one row to
    // be both read and described.
    ReadSectionKeys(node, "assets", kAssetKinds, context, contents);
}

SchemaJson AssetsSchema() {
    return SectionKeysSchema(kAssetKinds, "what the scene's components name by name");
}

constexpr LevelSection kLevelSections[] = {
    {"navMesh", ReadNavMesh, NavMeshSchema},
    {"geometry", ReadGeometry, GeometrySchema},
    {"assets", ReadAssets, AssetsSchema},
    {"lighting", ReadLighting, LightingSchema},
};

}  // namespace

std::span<const LevelSection> LevelSections() {
    // The table has static storage, so the span and the pointers from FindLevelSection stay valid
    // for the whole run and nobody has to free them.
    return kLevelSections;
}

const LevelSection* FindLevelSection(std::string_view name) {
    for (const LevelSection& section : kLevelSections) {
        // Names match exactly, case included: "navMesh" is found and "navmesh" gives null, which
        // the caller has to handle.
        if (section.name == name) return &section;
    }
    return nullptr;
}

}  // namespace gw
