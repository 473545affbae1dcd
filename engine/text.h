#pragma once
// The texts of counts and color components.

#include <cstdint>
#include <string>
#include <string_view>

namespace tintora {

// Decimal text with no sign space, padding or leading zeros: "1024", "0", "255".
std::string countText(int n);

// Reads a component box: surrounding spaces dropped, a leading decimal number read
// ("12a" is 12), halves rounded away from zero, saturated to the 16-bit range; no number gives 0.
std::int16_t componentValue(std::string_view text);

}  // namespace tintora
