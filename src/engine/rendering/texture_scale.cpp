/*
 * Presents a texture scale as a Vec2 value whose two parts must be positive.
 */
#include "platform/texture_scale.h"

namespace gw {

const FieldType& FieldTraits<TextureScale>::Type() {
    static const FieldType type{ValueKind::Vec2, "TextureScale"};
    return type;
}

bool FieldTraits<TextureScale>::FromValue(const Value& v, TextureScale& out) {
    Vec2 metres;
    // Negated comparisons refuse NaN too; a refusal leaves out untouched.
    if (!FieldTraits<Vec2>::FromValue(v, metres) || !(metres.x > 0) || !(metres.y > 0)) return false;
    out.metres = metres;
    return true;
}

}  // namespace gw
