#pragma once

#include <array>
#include <cstddef>

#include "platform/world_service.h"

namespace gw {

class Log;

// The publisher's advertising bridge. Headless there is no advert to show: each request is logged
// and counted, so runs and tests can see when the game asks.
class AdBridge final : public WorldService {
  public:
    enum class Advert { Native, Start, Pause, Death };
    static constexpr size_t kAdvertCount = 4;

    explicit AdBridge(Log& log) : log_(log) {}

    void ShowNative() { Request(Advert::Native); }
    void ShowStart() { Request(Advert::Start); }
    void ShowPause() { Request(Advert::Pause); }
    void ShowDeath() { Request(Advert::Death); }

    int Count(Advert advert) const { return counts_[size_t(advert)]; }
    int Total() const;

  private:
    void Request(Advert advert);

    Log& log_;
    std::array<int, kAdvertCount> counts_{};
};

}  // namespace gw
