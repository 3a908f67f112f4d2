#pragma once

#include <string>

#include "platform/type_registry.h"

namespace gw {

// A JSON Schema (draft 2020-12) of scene files: objects, templates and, for each component type that
// can be made by name, its fields with their kinds and registered defaults. The output is stable:
// types sorted by name, fields in registration order.
std::string SceneSchema(const TypeRegistry& types);

}  // namespace gw
