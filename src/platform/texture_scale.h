#pragma once

#include "platform/field_traits.h"
#include "platform/math.h"

namespace gw {

// The metres one repeat of a surface's texture covers, across and up: a box whose face is as large shows
// the picture on it exactly once. Both are above 0.
struct TextureScale {
    Vec2 metres{1};
};

// Scene files write [width, height]; a side that is not above 0 is refused.
template <>
struct FieldTraits<TextureScale> {
    static const FieldType& Type();
    static Value ToValue(TextureScale v) { return v.metres; }
    static bool FromValue(const Value& v, TextureScale& out);
};

}  // namespace gw
