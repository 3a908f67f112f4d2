/*
 * Looks up flowchart variables by name and hands back a value only when its type matches. Integer
 * and Float both go through Read, which returns nothing for a missing or mistyped variable. The
 * names already warned about stay in warned_ as long as the object lives, shared by both types.
 */
#include "settings/settings_variables.h"

#include <fmt/format.h>

#include <algorithm>
#include <variant>

#include "platform/scene_object.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace gw {

namespace {

std::string WithArticle(const NarrativeValue& value) {
    const std::string_view type = NarrativeTypeName(value);
    return fmt::format("{} {}", type == "int" ? "an" : "a", type);
}

}  // namespace

template <class T>
std::optional<T> SettingsVariables::Read(const Component& reader, const NarrativeFlowchart& flow,
                                         std::string_view name) {
    const auto variable = std::find_if(flow.variables.begin(), flow.variables.end(),
                                       [&](const NarrativeVariable& v) { return v.name == name; });
    if (variable != flow.variables.end()) {
        // The match is exact: an int variable read as a float is not converted but counts as
        // mistyped.
        if (const T* value = std::get_if<T>(&variable->value)) return *value;
    }
    // The key is the name alone, so the same name failing in another flowchart or for another
    // reader stays silent.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return std::nullopt;
    // Stored as a string of its own, since the view may not outlive the call.
    warned_.emplace_back(name);
    const std::string why =
        variable == flow.variables.end()
            ? fmt::format("'{}' has no variable \"{}\"", flow.GetObject().Path(), name)
            : fmt::format("\"{}\" on '{}' holds {}, not {}", name, flow.GetObject().Path(),
                          WithArticle(variable->value), WithArticle(NarrativeValue(T{})));
    reader.GetWorld().GetLog().Warning(fmt::format("{} on '{}' keeps the current value: {}",
                                                   reader.Type().name, reader.GetObject().Path(), why));
    return std::nullopt;
}

std::optional<int> SettingsVariables::Integer(const Component& reader, const NarrativeFlowchart& flow,
                                              std::string_view name) {
    return Read<int>(reader, flow, name);
}

std::optional<float> SettingsVariables::Float(const Component& reader, const NarrativeFlowchart& flow,
                                              std::string_view name) {
    return Read<float>(reader, flow, name);
}

}  // namespace gw
