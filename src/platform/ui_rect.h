#pragma once

#include "platform/field_traits.h"
#include "platform/math.h"

namespace gw {

// Where a UI element lies on the canvas: canvas units on a 1920 x 1080 canvas, from its top left
// corner, y down. The window scales the canvas to the screen. An element that gives no rectangle
// fills the canvas. The local positions of the element's object and of the objects above it (y up, as
// in the world) move the rectangle: the game slides a popup off the canvas by its position.
struct UIRect {
    static constexpr float kCanvasWidth = 1920;
    static constexpr float kCanvasHeight = 1080;

    float x = 0;
    float y = 0;
    float width = kCanvasWidth;
    float height = kCanvasHeight;

    // Left and top edges belong to it, right and bottom edges to what lies beside it.
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
};

// Scene files write {x: 0, y: 0, width: 400, height: 120}.
template <>
struct FieldTraits<UIRect> {
    static const FieldType& Type();
    static Value ToValue(const UIRect& v);
    static bool FromValue(const Value& v, UIRect& out);
};

}  // namespace gw
