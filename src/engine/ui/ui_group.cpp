/*
 * Registers a group's settings and keeps its alpha within 0 to 1.
 */
#include "platform/ui_group.h"

#include <algorithm>
#include <cmath>

namespace gw {

void UIGroup::Describe(TypeBuilder<UIGroup>& t) {
    t.Traced();  // fades show in run traces
    t.Property("alpha", &UIGroup::Alpha, &UIGroup::SetAlpha);
    t.Field("interactable", &UIGroup::interactable);
    t.Field("blocksInput", &UIGroup::blocksInput);
    t.Field("rect", &UIGroup::rect);
}

void UIGroup::SetAlpha(float alpha) {
    // NaN is caught first: its comparisons are all false, so clamp would hand it back unchanged.
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace gw
