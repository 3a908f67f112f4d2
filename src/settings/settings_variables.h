#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/narrative_flowchart.h"

namespace gw {

// Reads a settings component's values from its flowchart. A variable that is missing or of another type
// leaves its setting as it is (as 0 the text would vanish and the player could no longer look around);
// the first such read of each variable is one warning that names it.
class SettingsVariables {
  public:
    std::optional<int> Integer(const Component& reader, const NarrativeFlowchart& flow,
                               std::string_view name);
    std::optional<float> Float(const Component& reader, const NarrativeFlowchart& flow,
                               std::string_view name);

  private:
    template <class T>
    std::optional<T> Read(const Component& reader, const NarrativeFlowchart& flow, std::string_view name);

    std::vector<std::string> warned_;
};

}  // namespace gw
