#include "engine/files/level_sections.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/files/sprite_assets.h"
#include "engine/files/yaml_text.h"

namespace gw {

namespace {

// A number under the key, within [min, max]; errors name the section and key.
std::optional<float> Number(const YamlNode& node, const std::string& what, float min, float max,
                            SceneFileContext& context) {
    float value = 0;
    if (!ScalarAs(node, value) || !std::isfinite(value) || value < min || value > max) {
        context.Error(node, fmt::format("{}: expected a number from {} to {}", what, min, max));
        return std::nullopt;
    }
    return value;
}

void UnknownKey(const YamlNode& key, const std::string& section, const char* expected,
                SceneFileContext& context) {
    context.Error(key, fmt::format("{}: unknown key '{}' (expected {})", section, key.Scalar(), expected));
}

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
    if (triangles.size() % 3 != 0 || triangles.size() == 0) {
        context.Error(triangles, what + ": mesh: triangles are three vertex indices each");
        return;
    }
    for (const YamlNode& index : triangles) {
        int i = -1;
        if (!ScalarAs(index, i) || i < 0 || size_t(i) >= shape.vertices.size()) {
            context.Error(
                index, fmt::format("{}: mesh: a vertex index from 0 to {}", what, shape.vertices.size() - 1));
            return;
        }
        shape.triangles.push_back(i);
    }
}

// Sound files are the game's own: a path that leaves the game folder is refused.

// What a generated sound is made from: equal parameters make equal samples.
struct Generator {
    std::string kind;  // tone, noise or silence
    float frequency = 440, seconds = 1, volume = 1;
    SoundClip::Wave wave = SoundClip::Wave::Sine;
    int seed = 1;

    auto Key() const { return std::tie(kind, frequency, seconds, volume, wave, seed); }
    bool operator<(const Generator& other) const { return Key() < other.Key(); }
};

// The sounds one scene generates: identical ones share their samples, and together they stay
// within the scene's allowance of generated seconds.
class GeneratedSounds {
  public:
    std::shared_ptr<const SoundClip> Make(const std::string& name, const Generator& generator,
                                          const YamlNode& node, const std::string& what,
                                          SceneFileContext& context) {
        if (auto made = made_.find(generator); made != made_.end()) return made->second->SharedAs(name);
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
        made_.emplace(generator, clip);
        return clip;
    }

  private:
    std::map<Generator, std::shared_ptr<const SoundClip>> made_;
    double seconds_ = 0;
};

std::optional<Generator> ReadGenerator(const std::string& what, const std::string& kind,
                                       const YamlNode& details, SceneFileContext& context) {
    Generator generator{kind};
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
    bool ok = true;
    for (const auto& entry : details) {
        const std::string key(entry.first.Scalar());
        const std::string at = fmt::format("{}: {}.{}", what, kind, key);
        std::optional<float> n;
        if (key == "seconds") {
            ok &= bool(n = Number(entry.second, at, 0, SoundClip::kMaxGeneratedSeconds, context));
            if (n) generator.seconds = *n;
        } else if (key == "volume") {
            ok &= bool(n = Number(entry.second, at, 0, 1, context));
            if (n) generator.volume = *n;
        } else if (key == "frequency" && kind == "tone") {
            ok &= bool(n = Number(entry.second, at, 1, 20000, context));
            if (n) generator.frequency = *n;
        } else if (key == "wave" && kind == "tone") {
            const std::string_view w = entry.second.Scalar();
            if (w == "sine" || w == "square") {
                generator.wave = w == "sine" ? SoundClip::Wave::Sine : SoundClip::Wave::Square;
            } else {
                context.Error(entry.second, at + ": expected sine or square");
                ok = false;
            }
        } else if (key == "seed" && kind == "noise") {
            if (!ScalarAs(entry.second, generator.seed) || generator.seed < 0) {
                context.Error(entry.second, at + ": expected a whole number from 0");
                ok = false;
            }
        } else {
            UnknownKey(entry.first, fmt::format("{}: {}", what, kind),
                       kind == "tone" ? "frequency, seconds, volume, wave" : "seconds, volume, seed",
                       context);
            ok = false;
        }
    }
    if (!ok) return std::nullopt;
    return generator;
}

std::shared_ptr<const SoundClip> ReadSound(const std::string& name, const YamlNode& node,
                                           GeneratedSounds& generated, SceneFileContext& context) {
    const std::string what = "assets: sounds: " + name;
    if (!node.IsMap() || node.size() != 1) {
        context.Error(node,
                      what + ": expected one of {file: ...}, {tone: ...}, {noise: ...}, {silence: SECONDS}");
        return nullptr;
    }
    const std::string kind(node.begin()->first.Scalar());
    const YamlNode details = node.begin()->second;
    if (kind == "file") {
        std::optional<std::filesystem::path> path = context.GameFile(details, what);
        if (!path) return nullptr;
        std::string error;
        std::shared_ptr<const SoundClip> clip = SoundClip::FromFile(*path, name, error);
        if (!clip) context.Error(details, fmt::format("{}: {}", what, error));
        return clip;
    }
    if (kind != "tone" && kind != "noise" && kind != "silence") {
        context.Error(node.begin()->first,
                      fmt::format("{}: unknown kind '{}' (expected file, tone, noise, silence)", what, kind));
        return nullptr;
    }
    const std::optional<Generator> generator = ReadGenerator(what, kind, details, context);
    return generator ? generated.Make(name, *generator, details, what, context) : nullptr;
}

}  // namespace

NavMeshSettings ReadNavMesh(const YamlNode& node, SceneFileContext& context) {
    NavMeshSettings settings;
    if (!node.IsMap()) {
        context.Error(node, "navMesh: expected a mapping");
        return settings;
    }
    const std::pair<const char*, float*> keys[] = {
        {"agentRadius", &settings.agentRadius}, {"agentHeight", &settings.agentHeight},
        {"agentClimb", &settings.agentClimb},   {"agentSlope", &settings.agentSlope},
        {"cellSize", &settings.cellSize},       {"cellHeight", &settings.cellHeight}};
    for (const auto& entry : node) {
        const std::string key(entry.first.Scalar());
        float* target = nullptr;
        for (const auto& [name, field] : keys) {
            if (key == name) target = field;
        }
        if (target == nullptr) {
            UnknownKey(entry.first, "navMesh",
                       "agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight", context);
            continue;
        }
        const bool slope = key == "agentSlope";
        if (std::optional<float> n = Number(entry.second, "navMesh: " + key, slope ? 0.0f : 0.001f,
                                            slope ? 90.0f : 1000.0f, context)) {
            *target = *n;
        }
    }
    return settings;
}

std::vector<LevelShape> ReadGeometry(const YamlNode& node, SceneFileContext& context) {
    std::vector<LevelShape> shapes;
    if (!node.IsSequence()) {
        context.Error(node, "geometry: expected a list of boxes and meshes");
        return shapes;
    }
    for (const YamlNode& item : node) {
        if (!item.IsMap()) {
            context.Error(item, "geometry: expected {name, box or mesh, position, rotation, layer, area}");
            continue;
        }
        LevelShape shape;
        ScalarAs(item["name"], shape.name);
        const std::string what = "geometry: " + (shape.name.empty() ? "?" : shape.name);
        bool hasShape = false;
        for (const auto& entry : item) {
            const std::string key(entry.first.Scalar());
            const YamlNode& value = entry.second;
            if (key == "name") continue;
            if (key == "box" || key == "mesh") {
                if (hasShape) context.Error(entry.first, what + ": a piece is one box or one mesh");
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
                if (!ScalarAs(value, shape.area) || shape.area < 0 || shape.area > 31) {
                    context.Error(value, what + ": area: expected a navigation area from 0 to 31");
                }
            } else {
                UnknownKey(entry.first, what, "name, box, mesh, position, rotation, layer, area", context);
            }
        }
        if (!hasShape) context.Error(item, what + ": needs a box or a mesh");
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

void ReadAssets(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    if (!node.IsMap()) {
        context.Error(node, "assets: expected a mapping with sounds and sprites");
        return;
    }
    for (const auto& entry : node) {
        const std::string_view kind = entry.first.Scalar();
        if (kind != "sounds" && kind != "sprites") {
            UnknownKey(entry.first, "assets", "sounds, sprites", context);
            continue;
        }
        if (!entry.second.IsMap()) {
            context.Error(entry.second, fmt::format("assets: {}: expected a mapping of name to {}", kind,
                                                    kind == "sounds" ? "sound" : "sprite"));
            continue;
        }
        GeneratedSounds generated;
        for (const auto& asset : entry.second) {
            const std::string name(asset.first.Scalar());
            if (kind == "sprites") {
                if (std::shared_ptr<const Sprite> sprite = ReadSprite(name, asset.second, context))
                    contents.sprites[name] = std::move(sprite);
            } else if (std::shared_ptr<const SoundClip> clip =
                           ReadSound(name, asset.second, generated, context)) {
                contents.sounds[name] = std::move(clip);
            }
        }
    }
}

std::optional<Color> ReadLighting(const YamlNode& node, SceneFileContext& context) {
    if (!node.IsMap()) {
        context.Error(node, "lighting: expected a mapping with ambient");
        return std::nullopt;
    }
    std::optional<Color> ambient;
    for (const auto& entry : node) {
        if (entry.first.Scalar() != "ambient") {
            UnknownKey(entry.first, "lighting", "ambient", context);
            continue;
        }
        ambient = context.ColorOf(entry.second);
        if (!ambient) context.Error(entry.second, "lighting: ambient: expected a list of 3 or 4 numbers");
    }
    return ambient;
}

}  // namespace gw
