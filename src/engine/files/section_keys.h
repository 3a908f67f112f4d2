#pragma once

#include <span>
#include <string>

#include "engine/files/scene_contents.h"
#include "engine/files/scene_file_context.h"
#include "engine/files/schema_json.h"
#include "engine/files/yaml_node.h"

namespace gw {

// A key of a scene-file section that is a mapping of named parts, each with its own reader and schema.
struct SectionKey {
    const char* name;
    void (*read)(const YamlNode& node, SceneFileContext& context, SceneContents& contents);
    SchemaJson (*schema)();
};

// Reads each key of the section `section` with its reader; a key not among them, or a section that is no
// mapping, is an error that names the keys there are.
void ReadSectionKeys(const YamlNode& node, const std::string& section, std::span<const SectionKey> keys,
                     SceneFileContext& context, SceneContents& contents);
// The section's schema: a mapping of the keys' own, described so.
SchemaJson SectionKeysSchema(std::span<const SectionKey> keys, const std::string& description);

}  // namespace gw
