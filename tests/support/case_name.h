#pragma once

#include <string>
#include <string_view>

namespace gw {

// A parameterised case's name made of text that says what the case is: its words run together, each
// capitalised, letters and digits only, so that the name reads and is one gtest takes. What stands
// between two numbers becomes '_' and a minus sign "Minus": "patience -2.5 at 1:30" is
// "PatienceMinus2_5At1_30".
std::string CaseName(std::string_view text);

}  // namespace gw
