/*
 * Turns one entry of a scene's sprite list into a Sprite and describes the accepted form as a
 * schema. ReadSprite sorts the entry's keys, takes either a file or a swatch, and passes it to a
 * SceneSprites, which must be the same object for a whole scene because it holds the decoded files
 * and the running pixel count. Mistakes go to the context as errors and give nullptr; checking
 * often continues past one so that a single load reports several. The limits in SpriteSchema
 * mirror those the readers enforce, so the two have to change together.
 */
#include "engine/files/sprite_assets.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "engine/files/yaml_text.h"

namespace gw {

namespace {

constexpr int kDefaultSwatchSide = 100;

std::optional<float> PixelsPerUnit(const YamlNode& node, const std::string& what, SceneFileContext& context) {
    float ppu = Sprite::kDefaultPixelsPerUnit;
    // An entry without the key arrives here as a default-constructed node, which is no error.
    if (!node) return ppu;
    // NaN is not <= 0 and would pass the last test, so the finite check has to stay.
    if (!ScalarAs(node, ppu) || !std::isfinite(ppu) || ppu <= 0) {
        context.Error(node, what + ": pixelsPerUnit: expected a number above 0");
        return std::nullopt;
    }
    return ppu;
}

std::shared_ptr<const Sprite> ReadSwatch(const std::string& name, const YamlNode& node, float ppu,
                                         const std::string& what, SceneSprites& sprites,
                                         SceneFileContext& context) {
    std::optional<Color> color;
    int width = kDefaultSwatchSide, height = kDefaultSwatchSide;
    if (!node.IsMap()) {
        context.Error(node, what + ": swatch: expected {color: [r, g, b, a], size: [width, height]}");
        return nullptr;
    }
    // A bad key clears this but the loop runs on, so the keys after it still get their own errors.
    bool ok = true;
    for (const auto& entry : node) {
        const std::string key(entry.first.Scalar());
        if (key == "color") {
            color = context.ColorOf(entry.second);
            if (!color) {
                context.Error(entry.second, what + ": swatch: color: expected a list of 3 or 4 numbers");
                ok = false;
            }
        } else if (key == "size") {
            const YamlNode& size = entry.second;
            // The tests run in order: the range checks see width and height only after both have
            // been converted. A list of one number is refused, not completed with the default
            // side.
            if (!size.IsSequence() || size.size() != 2 || !ScalarAs(size[0], width) ||
                !ScalarAs(size[1], height) || width < 1 || height < 1 || width > Sprite::kMaxSide ||
                height > Sprite::kMaxSide) {
                context.Error(size, fmt::format("{}: swatch: size: expected 2 whole numbers from 1 to {}",
                                                what, Sprite::kMaxSide));
                ok = false;
            }
        } else {
            context.Error(entry.first,
                          fmt::format("{}: swatch: unknown key '{}' (expected color, size)", what, key));
            ok = false;
        }
    }
    // Asked only while nothing else has failed: a color that was given but wrong has its error
    // already and would otherwise be reported as missing too.
    if (ok && !color) {
        context.Error(node, what + ": swatch: needs a color");
        ok = false;
    }
    return ok ? sprites.Swatch(name, *color, width, height, ppu, node, what, context) : nullptr;
}

}  // namespace

std::shared_ptr<const Sprite> SceneSprites::FromFile(const std::filesystem::path& file,
                                                     const std::string& name, float pixelsPerUnit,
                                                     const YamlNode& node, const std::string& what,
                                                     SceneFileContext& context) {
    // Keyed by the path alone, so entries with different names or pixelsPerUnit still share one
    // decoding.
    auto known = files_.find(file);
    if (known == files_.end()) {
        Decoded decoded;
        // Counted once decoded: the size is in the file, and the largest picture is bounded by its sides.
        decoded.sprite = Sprite::FromFile(file, name, pixelsPerUnit, decoded.error);
        // A failed decoding leaves sprite null and the && then skips Take, so the decoder's error
        // stays and no pixels are counted for it.
        if (decoded.sprite &&
            !Take(int64_t(decoded.sprite->Width()) * decoded.sprite->Height(), node, what, context)) {
            decoded.sprite = nullptr;
            decoded.error.clear();  // reported once; later entries naming the file fail quietly
        }
        // Failures are stored as well, so a broken file is decoded once however many entries name
        // it.
        known = files_.emplace(file, std::move(decoded)).first;
        if (!known->second.error.empty())
            context.Error(node, fmt::format("{}: {}", what, known->second.error));
        return known->second.sprite;
    }
    const Decoded& decoded = known->second;
    if (!decoded.sprite) {
        // A file that could not be decoded is an error for each entry naming it, with the text
        // kept from the first try.
        if (!decoded.error.empty()) context.Error(node, fmt::format("{}: {}", what, decoded.error));
        return nullptr;
    }
    // The pixels were counted when the file was first decoded, so another name or scale for them
    // does not go through Take again.
    return decoded.sprite->Sharing(name, pixelsPerUnit);
}

std::shared_ptr<const Sprite> SceneSprites::Swatch(const std::string& name, Color color, int width,
                                                   int height, float pixelsPerUnit, const YamlNode& node,
                                                   const std::string& what, SceneFileContext& context) {
    // The size is known beforehand here, so the budget is asked before the picture is made.
    // Widening one side first keeps the product in 64 bits.
    if (!Take(int64_t(width) * height, node, what, context)) return nullptr;
    return Sprite::Swatch(name, color, width, height, pixelsPerUnit);
}

bool SceneSprites::Take(int64_t pixels, const YamlNode& node, const std::string& what,
                        SceneFileContext& context) {
    // Filling the budget exactly is allowed. A refusal leaves pixels_ as it was, so a smaller
    // sprite further on may still fit: with room for four of the largest pictures and three and a
    // half used, a full one is refused and a half one passes.
    if (pixels_ + pixels > kMaxPixels) {
        context.Error(
            node, fmt::format("{}: the scene's sprites would hold {} pixels; a scene may hold at most "
                              "{} ({} pictures of {} by {})",
                              what, pixels_ + pixels, kMaxPixels,
                              kMaxPixels / (int64_t(Sprite::kMaxSide) * Sprite::kMaxSide), Sprite::kMaxSide,
                              Sprite::kMaxSide));
        return false;
    }
    pixels_ += pixels;
    return true;
}

std::shared_ptr<const Sprite> ReadSprite(const std::string& name, const YamlNode& node, SceneSprites& sprites,
                                         SceneFileContext& context) {
    const std::string what = "assets: sprites: " + name;
    const char* expected =
        ": expected {file: PATH} or {swatch: {color: [r, g, b, a], size: [w, h]}}, "
        "with an optional pixelsPerUnit";
    if (!node.IsMap()) {
        context.Error(node, what + expected);
        return nullptr;
    }
    YamlNode file, swatch, ppuNode;
    bool ok = true;
    for (const auto& entry : node) {
        const std::string key(entry.first.Scalar());
        if (key == "file") {
            file = entry.second;
        } else if (key == "swatch") {
            swatch = entry.second;
        } else if (key == "pixelsPerUnit") {
            ppuNode = entry.second;
        } else {
            context.Error(
                entry.first,
                fmt::format("{}: unknown key '{}' (expected file, swatch, pixelsPerUnit)", what, key));
            ok = false;
        }
    }
    // True when both are given and when neither is, so past this point exactly one of them is set.
    if (bool(file) == bool(swatch)) {
        context.Error(node, what + expected);
        return nullptr;
    }
    // Converted before ok is tested, so a wrong pixelsPerUnit is reported even beside an unknown
    // key. The swatch or file itself is read only when both are right.
    const std::optional<float> ppu = PixelsPerUnit(ppuNode, what, context);
    if (!ok || !ppu) return nullptr;
    if (swatch) return ReadSwatch(name, swatch, *ppu, what, sprites, context);

    const std::optional<std::filesystem::path> path = context.GameFile(file, what);
    if (!path) return nullptr;
    return sprites.FromFile(*path, name, *ppu, file, what, context);
}

SchemaJson SpriteSchema() {
    const SchemaJson side = SchemaJson::Typed("integer")
                                .Set("minimum", SchemaJson::Int(1))
                                .Set("maximum", SchemaJson::Int(Sprite::kMaxSide));
    const SchemaJson ppu = SchemaJson::Typed("number", "pixels per world unit of a sprite renderer")
                               .Set("exclusiveMinimum", SchemaJson::Int(0))
                               .Set("default", SchemaJson::Number(Sprite::kDefaultPixelsPerUnit));
    SchemaJson swatch =
        SchemaJson::Mapping(
            SchemaJson::Object()
                .Set("color", SchemaJson::Numbers(3, 4).Set("description",
                                                            SchemaJson::String("r, g, b, a from 0 to 1")))
                .Set("size", SchemaJson::ArrayOf(side)
                                 .Set("minItems", SchemaJson::Int(2))
                                 .Set("maxItems", SchemaJson::Int(2))
                                 .Set("default", SchemaJson::Array({SchemaJson::Int(kDefaultSwatchSide),
                                                                    SchemaJson::Int(kDefaultSwatchSide)}))
                                 .Set("description", SchemaJson::String("width and height in pixels"))),
            {"color"})
            .Set("description", SchemaJson::String("a picture of one colour"));
    SchemaJson file =
        SchemaJson::Typed("string", fmt::format("a PNG of at most {0} x {0} pixels, relative to the "
                                                "game folder and inside it",
                                                Sprite::kMaxSide))
            .Set("minLength", SchemaJson::Int(1));
    // Each form is a closed mapping that requires its own key, so an entry with both file and
    // swatch matches neither, just as ReadSprite refuses it.
    const SchemaJson forms = SchemaJson::Array(
        {SchemaJson::Mapping(SchemaJson::Object().Set("file", std::move(file)).Set("pixelsPerUnit", ppu),
                             {"file"}),
         SchemaJson::Mapping(SchemaJson::Object().Set("swatch", std::move(swatch)).Set("pixelsPerUnit", ppu),
                             {"swatch"})});
    return SchemaJson::Object().Set("oneOf", forms);
}

}  // namespace gw
