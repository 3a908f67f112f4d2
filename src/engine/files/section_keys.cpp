/*
 * Drives a scene-file section from one table of keys: the table picks the reader for each entry
 * and also builds the section's schema, so a key added to it is both read and described.
 */
#include "engine/files/section_keys.h"

#include <algorithm>
#include <utility>

namespace gw {

void ReadSectionKeys(const YamlNode& node, const std::string& section, std::span<const SectionKey> keys,
                     SceneFileContext& context, SceneContents& contents) {
    if (!node.IsMap()) {
        context.Error(node, section + ": expected a mapping with " + KeyNames(keys));
        return;
    }
    for (const auto& entry : node) {
        const auto key = std::find_if(keys.begin(), keys.end(),
                                      [&](const SectionKey& k) { return entry.first.Scalar() == k.name; });
        // An unknown key is reported and the loop goes on, so the keys after it are still read and
        // checked.
        if (key == keys.end()) {
            context.UnknownKey(entry.first, section, KeyNames(keys));
        } else {
            key->read(entry.second, context, contents);
        }
    }
}

SchemaJson SectionKeysSchema(std::span<const SectionKey> keys, const std::string& description) {
    SchemaJson properties = SchemaJson::Object();
    for (const SectionKey& key : keys)
        properties.Set(key.name, key.schema());
    return SchemaJson::Mapping(std::move(properties)).Set("description", SchemaJson::String(description));
}

}  // namespace gw
