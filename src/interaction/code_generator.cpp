#include "interaction/code_generator.h"

#include <fmt/format.h>

#include <utility>

#include "interaction/code_note.h"
#include "platform/world.h"

namespace gw {

void CodeGenerator::Describe(TypeBuilder<CodeGenerator>& t) {
    t.Field("codeNumberMin", &CodeGenerator::codeNumberMin)
        .Range(0, 9)
        .Description("Each individual number in the code must be at least this high");
    t.Field("codeNumberMax", &CodeGenerator::codeNumberMax)
        .Range(0, 9)
        .Description("Each individual number in the code must not be higher than this");
    t.Field("TheSecretCode", &CodeGenerator::TheSecretCode);
    t.Field("CodeNotes", &CodeGenerator::CodeNotes);
    t.Field("showDebugLogs", &CodeGenerator::showDebugLogs);
    t.Op("GenerateCode", &CodeGenerator::GenerateCode);
    t.Op("Generate New Code", &CodeGenerator::GenerateCode);
}

void CodeGenerator::OnFirstFrame() {
    GenerateCode();
}

void CodeGenerator::GenerateCode() {
    int low = codeNumberMin, high = codeNumberMax;
    if (low > high) {
        GetWorld().GetLog().Warning(
            fmt::format("{}: codeNumberMin {} is above codeNumberMax {}; the digits are drawn from {} to {}",
                        GetObject().Path(), low, high, high, low));
        std::swap(low, high);
    }
    const std::string secret = std::to_string(TheSecretCode);
    DrawCode(low, high);
    // With one digit value or no notes there is only one code to draw: drawing again could never end.
    const bool onlyOneCode = low == high || CodeNotes.empty();
    if (onlyOneCode && theCode_ == secret) {
        GetWorld().GetLog().Warning(
            fmt::format("{}: the only code the digit bounds and {} code notes allow is the secret code {}; "
                        "keeping it",
                        GetObject().Path(), CodeNotes.size(), secret));
        return;
    }
    while (theCode_ == secret) {
        // Split where "??!" would read as a trigraph to the compiler.
        ShowDebugLog(
            "The Code is the secret code?! How can this be?"
            "?! Try that again!!");
        DrawCode(low, high);
    }
    ShowDebugLog("The Code is " + theCode_);
}

void CodeGenerator::DrawCode(int low, int high) {
    codeNumbers.clear();
    theCode_.clear();
    for (const Ref<CodeNote>& note : CodeNotes) {
        const int digit = GetWorld().GetRandom().Range(low, high + 1);
        codeNumbers.push_back(digit);
        // Leading zeros add nothing to the number: 0427 is 427.
        if (!(theCode_.empty() && digit == 0)) theCode_ += char('0' + digit);
        if (CodeNote* target = note.Get()) target->SetFinalText(digit);
    }
    if (theCode_.empty()) theCode_ = "0";
}

void CodeGenerator::ShowDebugLog(const std::string& message) {
    if (showDebugLogs) GetWorld().GetLog().Info(message);
}

}  // namespace gw
