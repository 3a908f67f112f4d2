/*
 * Copies integers from one flowchart into dialogue writers and text labels when scene data calls
 * an operation. Each value goes through Read, which reports a missing flowchart, and is then
 * converted to float for its target. Nothing is cached, so a changed variable takes another call
 * to show.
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

// On failure value is left untouched, so callers must test the result before using it.
bool TextSettings::Read(const char* variable, int& value) const {
    const NarrativeFlowchart* flow = settingsFlow.Get();
    if (flow == nullptr) {
        GetWorld().GetLog().Warning(fmt::format("TextSettings on '{}' has no flowchart to read \"{}\" from",
                                                GetObject().Path(), variable));
        return false;
    }
    value = flow->GetIntegerVariable(variable);
    return true;
}

void TextSettings::ChangeWriterSpeed() {
    for (const Ref<DialogWriter>& writer : writerTexts) {
        int speed = 0;
        // Reading inside the loop means an empty list logs nothing, and a missing flowchart ends
        // the loop after one warning instead of one per writer. An empty slot in the list is
        // skipped.
        if (!Read("textSpeed", speed)) return;
        if (DialogWriter* w = writer.Get()) w->writingSpeed = float(speed);
    }
}

void TextSettings::ChangeTextSize() {
    for (const Ref<TextLabel>& label : texts) {
        int size = 0;
        if (!Read("textSize", size)) return;
        if (TextLabel* l = label.Get()) l->SetFontSize(float(size));
    }
}

void TextSettings::ApplySize(const Ref<TextLabel>& label, const char* variable) const {
    TextLabel* l = label.Get();
    // The label is tested before the read, so an unset label causes no warning about the
    // flowchart.
    if (l == nullptr) return;
    int size = 0;
    if (Read(variable, size)) l->SetFontSize(float(size));
}

void TextSettings::ChangeSpookyTextSize() {
    ApplySize(spookyText, "spookyTextSize");
}

void TextSettings::ChangeCutsceneTextSize() {
    ApplySize(cutsceneText, "cutsceneTextSize");
}

}  // namespace gw
