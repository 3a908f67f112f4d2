/*
 * Walks the text once, alternating between copying letters and digits and skipping a run of
 * anything else, which may leave "Minus" or '_' and makes the next character start a word.
 */
#include "support/case_name.h"

#include <cctype>

namespace gw {

std::string CaseName(std::string_view text) {
    const auto isAlnum = [&](size_t i) { return std::isalnum(static_cast<unsigned char>(text[i])) != 0; };
    const auto isDigit = [&](size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    };
    std::string name;
    bool wordStarts = true;
    for (size_t i = 0; i < text.size();) {
        if (isAlnum(i)) {
            const char c = text[i++];
            name += wordStarts ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStarts = false;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !isAlnum(i))
            ++i;
        // The minus test comes first, so "1-2" becomes "1Minus2", not "1_2"; the run holds at
        // least one character, so i - 1 is valid.
        if (text[i - 1] == '-' && isDigit(i)) {
            name += "Minus";
        } else if (start > 0 && isDigit(start - 1) && isDigit(i)) {
            name += '_';
        }
        wordStarts = true;
    }
    return name;
}

}  // namespace gw
