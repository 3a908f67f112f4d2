#pragma once

#include "platform/math.h"

namespace gw {

// The light of the whole view: the ambient colour every surface gets before lights add theirs. It is
// the active scene's (its file's lighting section, or the default) whenever the active scene changes;
// game code may change it in between. Headless, this is state that tests and the trace read.
class Lighting {
  public:
    static constexpr Color kDefaultAmbient{0.2f, 0.2f, 0.2f, 1};

    Color AmbientColor() const { return ambient_; }
    void SetAmbientColor(Color color) { ambient_ = color; }

  private:
    Color ambient_ = kDefaultAmbient;
};

}  // namespace gw
