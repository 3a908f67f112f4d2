#pragma once

#include "platform/component.h"

namespace gw {

// One effect of a FeedbackPlayer, placed beside it on its object (or below it). Each kind of effect
// (camera shake, UI flash, sound) is a subclass with its own scene data, registered like any component.
class Feedback : public Component {
  public:
    // Starts the effect from its beginning; one still running is ended first, restoring what it changed.
    virtual void Play() = 0;
    // Ends a running effect at once, restoring what it changed; nothing when none runs.
    virtual void Stop() {}
};

}  // namespace gw
