#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// Counts the calls that action lists, flowchart blocks and subscriber lists make to it.
class Counter final : public Component {
  public:
    static void Describe(TypeBuilder<Counter>& t) { t.Op("Count", &Counter::Count); }
    void Count() { ++count; }
    int count = 0;
};

}  // namespace gw
