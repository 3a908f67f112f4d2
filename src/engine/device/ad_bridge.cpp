/*
 * Counts advert requests by kind and logs each with its running count; Total adds the counts up.
 */
#include "platform/ad_bridge.h"

#include <fmt/format.h>

#include <numeric>

#include "platform/log.h"

namespace gw {

namespace {

// Indexed by the Advert's numeric value, so the order matters.
constexpr const char* kAdvertNames[AdBridge::kAdvertCount] = {"native", "start-of-game", "pause", "death"};

}  // namespace

int AdBridge::Total() const {
    return std::accumulate(counts_.begin(), counts_.end(), 0);
}

void AdBridge::Request(Advert advert) {
    const int count = ++counts_[size_t(advert)];
    log_.Info(fmt::format("AdBridge: {} advert requested ({})", kAdvertNames[size_t(advert)], count));
}

}  // namespace gw
