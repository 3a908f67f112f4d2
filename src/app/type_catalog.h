#pragma once

#include "platform/type_registry.h"

namespace gw {

// Adds every component type that scene files of the game may name.
void RegisterAllTypes(TypeRegistry& types);

}  // namespace gw
