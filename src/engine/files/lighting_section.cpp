/*
 * Reads a scene file's lighting section into the contents' ambient colour and atmosphere, and
 * builds the JSON Schema for the same keys. One table pairs each key with its reader and its
 * schema function, and both public functions hand that table to the shared section helpers. The
 * sky, fog and sun readers store a value only after it has passed every check; otherwise they
 * record an error in the context and leave the atmosphere as it was.
 */
#include "engine/files/lighting_section.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/files/section_keys.h"
#include "engine/files/yaml_text.h"

namespace gw {

namespace {

constexpr const char* kRgb = "expected a list of 3 numbers (r, g, b)";

// ColorOf also accepts a fourth number, so the count is checked here first: [0.4, 0.45, 0.6] gives
// a colour, while a list with an alpha gives none.
std::optional<Color> Rgb(const YamlNode& node, const SceneFileContext& context) {
    return node.IsSequence() && node.size() == 3 ? context.ColorOf(node) : std::nullopt;
}

void ReadAmbient(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    // Assigned before the check, so a malformed value leaves ambient empty, as it is by default.
    contents.ambient = context.ColorOf(node);
    if (!contents.ambient) context.Error(node, "lighting: ambient: expected a list of 3 or 4 numbers");
}

void ReadSky(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    if (std::optional<Color> sky = Rgb(node, context)) {
        contents.atmosphere.sky = *sky;
    } else {
        context.Error(node, fmt::format("lighting: sky: {}", kRgb));
    }
}

void ReadFog(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    SceneAtmosphere::Fog fog{};
    // The order matters: the size is checked before the elements are read, and both numbers are
    // read before they are compared. [8, 40] passes; [8, 8] and [-1, 40] are refused, and so is a
    // NaN, for which both comparisons are false.
    if (node.IsSequence() && node.size() == 2 && ScalarAs(node[0], fog.start) && ScalarAs(node[1], fog.end) &&
        fog.start >= 0 && fog.end > fog.start) {
        contents.atmosphere.fog = fog;
    } else {
        context.Error(node, "lighting: fog: expected [near, far] in metres, near from 0 and far above near");
    }
}

void ReadSun(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    if (!node.IsMap()) {
        context.Error(node, "lighting: sun: expected {color: [r, g, b], direction: [x, y, z]}");
        return;
    }
    std::optional<Color> color;
    std::optional<Vec3> direction;
    // Turns false at the first fault, but the loop goes on, so that one pass reports the faults of
    // all entries.
    bool ok = true;
    for (const auto& entry : node) {
        const std::string_view key = entry.first.Scalar();
        if (key == "color") {
            color = Rgb(entry.second, context);
            if (!color) context.Error(entry.second, fmt::format("lighting: sun: color: {}", kRgb));
            ok &= color.has_value();
        } else if (key == "direction") {
            direction = context.Vector3(entry.second);
            // Normalize needs a length to divide by, so a vector shorter than 1e-6, such as [0, 0,
            // 1e-7], counts as all zeros.
            if (direction && Length(*direction) < 1e-6f) direction.reset();
            if (!direction)
                context.Error(entry.second,
                              "lighting: sun: direction: expected a list of 3 numbers, not all 0");
            ok &= direction.has_value();
        } else {
            context.UnknownKey(entry.first, "lighting: sun", "color, direction");
            ok = false;
        }
    }
    // Looks for missing keys only when nothing else was wrong; a malformed color is also empty
    // here and would be reported twice. An empty map ends up here.
    if (ok && (!color || !direction)) {
        context.Error(node, "lighting: sun: needs a color and a direction");
        ok = false;
    }
    // Both optionals hold a value once ok is still true. [0.5, -0.6, 0.6] has length about 0.985
    // and is stored as about [0.508, -0.609, 0.609].
    if (ok) contents.atmosphere.sun = SceneAtmosphere::Sun{*color, Normalize(*direction)};
}

SchemaJson RgbSchema(const char* description) {
    return SchemaJson::Numbers(3, 3).Set("description", SchemaJson::String(description));
}

SchemaJson AmbientSchema() {
    return SchemaJson::Numbers(3, 4).Set(
        "description", SchemaJson::String("the view's ambient colour (r, g, b, a from 0 to 1) "
                                          "while this is the active scene"));
}

SchemaJson SkySchema() {
    // Taken from the constant that initialises the atmosphere's sky, so the documented default
    // follows the one in use. Alpha is left out because the key takes three numbers.
    const Color sky = SceneAtmosphere::kDefaultSky;
    return RgbSchema("the colour behind everything, and the colour fog fades toward")
        .Set("default", SchemaJson::Array({SchemaJson::Number(sky.r), SchemaJson::Number(sky.g),
                                           SchemaJson::Number(sky.b)}));
}

// The schema bounds each number and their count; that far lies above near is told in the
// description and checked by ReadFog.
SchemaJson FogSchema() {
    return SchemaJson::ArrayOf(SchemaJson::Typed("number").Set("minimum", SchemaJson::Int(0)))
        .Set("minItems", SchemaJson::Int(2))
        .Set("maxItems", SchemaJson::Int(2))
        .Set("description",
             SchemaJson::String("[near, far]: the metres from the camera where fog begins and "
                                "where it hides everything (far above near); none without it"));
}

SchemaJson SunSchema() {
    const SchemaJson zero = SchemaJson::Array({SchemaJson::Int(0), SchemaJson::Int(0), SchemaJson::Int(0)});
    return SchemaJson::Mapping(
               SchemaJson::Object()
                   .Set("color", RgbSchema("the light's colour × strength"))
                   .Set("direction", SchemaJson::Numbers(3, 3)
                                         .Set("not", SchemaJson::Object().Set("const", zero))
                                         .Set("description",
                                              SchemaJson::String("where the light travels, not [0, 0, 0]"))),
               {"color", "direction"})
        .Set("description",
             SchemaJson::String("a directional light, as of the sun or the moon, on every surface"));
}

// A new key needs one row here, which brings it into both the reading and the schema.
constexpr SectionKey kLightingKeys[] = {
    {"ambient", ReadAmbient, AmbientSchema},
    {"sky", ReadSky, SkySchema},
    {"fog", ReadFog, FogSchema},
    {"sun", ReadSun, SunSchema},
};

}  // namespace

void ReadLighting(const YamlNode& node, SceneFileContext& context, SceneContents& contents) {
    ReadSectionKeys(node, "lighting", kLightingKeys, context, contents);
}

SchemaJson LightingSchema() {
    return SectionKeysSchema(kLightingKeys, "the light of the whole view, and its sky and fog");
}

}  // namespace gw
