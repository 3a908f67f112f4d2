#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/dialog_writer.h"
#include "platform/narrative_flowchart.h"
#include "platform/ref.h"
#include "platform/text_label.h"
#include "platform/type_info.h"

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
    // The flowchart's integer variable; nothing (one warning) when there is no flowchart.
    bool Read(const char* variable, int& value) const;
    void ApplySize(const Ref<TextLabel>& label, const char* variable) const;

    std::vector<Ref<DialogWriter>> writerTexts;
    std::vector<Ref<TextLabel>> texts;
    Ref<NarrativeFlowchart> settingsFlow;
    Ref<TextLabel> spookyText;
    Ref<TextLabel> cutsceneText;
};

}  // namespace gw
