/*
 * Builds the message byte by byte: control characters become spaces, bytes from 0x80 up pass
 * unchanged thanks to the unsigned cast, and trailing spaces, such as a final newline leaves, are
 * trimmed.
 */
#include "engine/files/file_failure.h"

namespace gw {

std::string FileFailure(std::string_view verb, const std::filesystem::path& file, std::string_view reason) {
    std::string out;
    for (const std::string_view part : {std::string_view("cannot "), verb, std::string_view(" "),
                                        std::string_view(file.native()), std::string_view(": "), reason}) {
        for (const char c : part)
            out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

}  // namespace gw
