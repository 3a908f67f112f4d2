/*
 * Ties a material's colour, texture, scale and unlit flag to their field names.
 */
#include "platform/material.h"

namespace gw {

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color);
    t.Field("texture", &Material::texture);
    t.Field("scale", &Material::scale);
    t.Field("unlit", &Material::unlit);
}

}  // namespace gw
