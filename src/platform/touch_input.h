#pragma once

// Placeholder until the input helper lands: the real class replaces this file.
namespace gw {
class TouchInput {
  public:
    void BeginFrame() {}
};
}  // namespace gw
