#pragma once

#include <string>

#include "interaction/note.h"
#include "platform/type_info.h"

namespace gw {

// A note that carries one digit of the keypad code between its text and its end text; the gallery
// shows its composed FinalText.
class CodeNote : public Note {
  public:
    static void Describe(TypeBuilder<CodeNote>& t);

    std::string sequelWordSingular;
    std::string sequelWordPlural;
    std::string endText;
    std::string FinalText;

    void SetFinalText(int codeNumber);
    void DebugFinalText();
};

}  // namespace gw
