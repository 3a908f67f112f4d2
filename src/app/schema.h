#pragma once

#include <string>

#include "platform/type_registry.h"

namespace gw {

// JSON Schemas (draft 2020-12) of the files editors open: what `grimwalk schema --kind` prints and
// schemas/ keeps. The output is stable: sections in file order, types sorted by name, fields in
// registration order.

// Scene files: the level sections, objects, templates and, for each component type that can be made
// by name, its fields with their kinds, limits and registered defaults.
std::string SceneSchema(const TypeRegistry& types);
std::string InputTrackSchema();
std::string GameFileSchema();

}  // namespace gw
