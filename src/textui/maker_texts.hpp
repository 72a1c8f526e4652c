#pragma once
// The maker's credit and address, shown by the help text and the title screen.

#include <string_view>

namespace palominka {

inline constexpr std::string_view kMakerCredit = "projekt Palominka";
static_assert(kMakerCredit.size() == 17);

inline constexpr std::string_view kMakerAddress =
    "   Adresa: projekt Palominka, \\PALOMINKA\\, port DOS hry pre PC";
static_assert(kMakerAddress.size() == 62);

}  // namespace palominka
