#pragma once

// Every benchmark program replaces the global operator new with a counting one
// (allocation_counter.cpp), so that a figure can say how often a hot path allocates.
namespace gw::bench {
long long Allocations();
}  // namespace gw::bench
