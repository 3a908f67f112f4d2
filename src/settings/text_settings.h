#pragma once

#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/dialog_writer.h"
#include "platform/narrative_flowchart.h"
#include "platform/ref.h"
#include "platform/text_label.h"
#include "platform/type_info.h"
#include "settings/settings_variables.h"

namespace gw {

// Applies the text settings a flowchart holds: the writing speed of dialogue writers ("textSpeed") and
// the font sizes of text labels ("textSize", "spookyTextSize", "cutsceneTextSize"), all integers.
class TextSettings : public Component {
  public:
    static void Describe(TypeBuilder<TextSettings>& t);

    void ChangeWriterSpeed();
    void ChangeTextSize();
    void ChangeSpookyTextSize();
    void ChangeCutsceneTextSize();

  private:
    // The flowchart's integer variable; nothing when there is no flowchart (a warning each time) or
    // it holds no such variable.
    std::optional<int> Read(const char* variable);
    void ApplySize(const Ref<TextLabel>& label, const char* variable);

    std::vector<Ref<DialogWriter>> writerTexts;
    std::vector<Ref<TextLabel>> texts;
    Ref<NarrativeFlowchart> settingsFlow;
    Ref<TextLabel> spookyText;
    Ref<TextLabel> cutsceneText;
    SettingsVariables variables_;
};

}  // namespace gw
