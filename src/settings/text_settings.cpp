/*
 * Copies integers held by a flowchart onto dialogue writers and text labels. The four Change
 * methods are registered as operations in Describe and get their number through Read, so a missing
 * flowchart or variable leaves the targets as they were. The two lists are walked by their own
 * methods, while the two single labels share ApplySize.
 */
#include "settings/text_settings.h"

#include <fmt/format.h>

#include "platform/world.h"

namespace gw {

void TextSettings::Describe(TypeBuilder<TextSettings>& t) {
    t.Field("writerTexts", &TextSettings::writerTexts);
    t.Field("texts", &TextSettings::texts);
    t.Field("settingsFlow", &TextSettings::settingsFlow);
    t.Field("spookyText", &TextSettings::spookyText);
    t.Field("cutsceneText", &TextSettings::cutsceneText);
    t.Op("ChangeWriterSpeed", &TextSettings::ChangeWriterSpeed);
    t.Op("ChangeTextSize", &TextSettings::ChangeTextSize);
    t.Op("ChangeSpookyTextSize", &TextSettings::ChangeSpookyTextSize);
    t.Op("ChangeCutsceneTextSize", &TextSettings::ChangeCutsceneTextSize);
}

std::optional<int> TextSettings::Read(const char* variable) {
    const NarrativeFlowchart* flow = settingsFlow.Get();
    if (flow == nullptr) {
        GetWorld().GetLog().Warning(fmt::format("TextSettings on '{}' has no flowchart to read \"{}\" from",
                                                GetObject().Path(), variable));
        return std::nullopt;
    }
    return variables_.Integer(*this, *flow, variable);
}

void TextSettings::ChangeWriterSpeed() {
    for (const Ref<DialogWriter>& writer : writerTexts) {
        // Read inside the loop, so an empty list asks for nothing and logs no warning. A failed
        // read ends the loop at once, which gives one warning rather than one per writer.
        const std::optional<int> speed = Read("textSpeed");
        if (!speed) return;
        if (DialogWriter* w = writer.Get()) w->writingSpeed = float(*speed);
    }
}

void TextSettings::ChangeTextSize() {
    for (const Ref<TextLabel>& label : texts) {
        const std::optional<int> size = Read("textSize");
        if (!size) return;
        if (TextLabel* l = label.Get()) l->SetFontSize(float(*size));
    }
}

// The label is checked before the flowchart is read, so an unset label passes without a warning.
void TextSettings::ApplySize(const Ref<TextLabel>& label, const char* variable) {
    TextLabel* l = label.Get();
    if (l == nullptr) return;
    if (const std::optional<int> size = Read(variable)) l->SetFontSize(float(*size));
}

void TextSettings::ChangeSpookyTextSize() {
    ApplySize(spookyText, "spookyTextSize");
}

void TextSettings::ChangeCutsceneTextSize() {
    ApplySize(cutsceneText, "cutsceneTextSize");
}

}  // namespace gw
