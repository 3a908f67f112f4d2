#pragma once

#include "platform/ui_rect.h"

namespace gw {

class DialogWriter;
class TextLabel;

// Where the window lays a text label out on the canvas. A label that gives a rectangle of its own is
// drawn in it; one that gives none is placed by what it belongs to, so that none falls on the crosshair
// by accident.
struct LabelPlace {
    enum class Kind {
        Given,          // its own rectangle
        ButtonCaption,  // a button's (on its object or its parent's): inside the button
        ToggleCaption,  // a toggle's: beside its box
        Dialogue,       // a dialogue writer's: a box of its own, its rectangle or along the bottom
        Panel,          // on a UI group or image (its own object's or its parent's): the middle of that
        Hud,            // alone: a line along the top of the canvas
    };

    // Clear of the crosshair and of the top line: where a dialogue without a rectangle goes.
    static constexpr UIRect kDialogueBox{260, 810, 1400, 220};
    static constexpr UIRect kHudLine{460, 150, 1000, 70};

    Kind kind = Kind::Given;
    UIRect rect;                           // on the canvas, moved by the objects' local positions
    const DialogWriter* writer = nullptr;  // a dialogue's
};

LabelPlace PlaceLabel(const TextLabel& label);

// Whether a rectangle is the whole canvas, as an element that gives none has.
bool IsWholeCanvas(const UIRect& rect);

}  // namespace gw
