/*
 * Composes the note's final sentence around a digit, which CodeGenerator passes in whenever it
 * draws a code.
 */
#include "interaction/code_note.h"

#include "platform/world.h"

namespace gw {

void CodeNote::Describe(TypeBuilder<CodeNote>& t) {
    t.Inherit<Note>();
    t.Field("sequelWordSingular", &CodeNote::sequelWordSingular);
    t.Field("sequelWordPlural", &CodeNote::sequelWordPlural);
    t.Field("endText", &CodeNote::endText);
    t.Op("SetFinalText", &CodeNote::SetFinalText, {Arg("codeNumber")});
    t.Op("DebugFinalText", &CodeNote::DebugFinalText);
    t.Op("Debug Final Text", &CodeNote::DebugFinalText);
}

void CodeNote::SetFinalText(int codeNumber) {
    // Only 1 takes the singular; 0 takes the plural. The note's own text is left alone, so a
    // second draw replaces the digit instead of adding another.
    FinalText = text + " <b>" + std::to_string(codeNumber) + "</b> " +
                (codeNumber == 1 ? sequelWordSingular : sequelWordPlural) + " " + endText;
}

void CodeNote::DebugFinalText() {
    GetWorld().GetLog().Info(FinalText);
}

}  // namespace gw
