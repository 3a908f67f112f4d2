#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/world.h"

namespace gw {

// Feeds the next frame's input from a test, after the world has cleared the last frame's.
class InputFeed final : public WorldService {
  public:
    explicit InputFeed(World& world) : world_(world) {}
    static InputFeed& AddTo(World& world) { return world.AddService(std::make_unique<InputFeed>(world)); }

    void Next(std::function<void(TouchInput&)> feed) { next_ = std::move(feed); }
    void BeginFrame() override {
        if (next_) std::exchange(next_, nullptr)(world_.GetInput());
    }

  private:
    World& world_;
    std::function<void(TouchInput&)> next_;
};

}  // namespace gw
