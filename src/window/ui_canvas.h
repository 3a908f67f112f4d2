#pragma once

#include "platform/math.h"
#include "platform/ui_rect.h"

namespace gw {

// The UI's 1920 x 1080 canvas stretched over the window's pixels.
struct UiCanvas {
    float width = UIRect::kCanvasWidth;  // pixels
    float height = UIRect::kCanvasHeight;

    Vec2 Scale() const { return {width / UIRect::kCanvasWidth, height / UIRect::kCanvasHeight}; }
    Vec2 ToPixels(Vec2 canvas) const { return canvas * Scale(); }
    Vec2 ToCanvas(Vec2 pixels) const { return pixels / Scale(); }
    // Font sizes follow the canvas's height, so that text keeps its place in a wide window.
    float FontScale() const { return Scale().y; }
};

}  // namespace gw
