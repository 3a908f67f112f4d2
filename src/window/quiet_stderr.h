#pragma once

namespace gw {

// Keeps the process's standard error shut while it lives: what libraries print there on their own as
// they look for a device (ALSA's configuration lines, say) goes nowhere. The caller says itself, in one
// line, what came of it.
class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace gw
