#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/type_info.h"

namespace gw {

class CodeNote;

// Draws one digit per code note before its first frame, most significant first, writes each into its
// note, and never keeps the secret code while another code can be drawn. The code is held as its decimal
// text, which is what the keypad compares, so any number of notes gives the right code.
class CodeGenerator : public Component {
  public:
    static void Describe(TypeBuilder<CodeGenerator>& t);

    const std::string& TheCode() const { return theCode_; }

    int TheSecretCode = 86047;
    std::vector<int> codeNumbers;
    std::vector<Ref<CodeNote>> CodeNotes;

    void OnFirstFrame() override;

  protected:
    void GenerateCode();

    int codeNumberMin = 1;
    int codeNumberMax = 9;
    bool showDebugLogs = false;

  private:
    void DrawCode(int low, int high);
    void ShowDebugLog(const std::string& message);

    std::string theCode_ = "0";
};

}  // namespace gw
