#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gw {

// "cannot VERB FILE: REASON" on one line: paths and decoders' messages may hold line breaks.
std::string FileFailure(std::string_view verb, const std::filesystem::path& file, std::string_view reason);

}  // namespace gw
