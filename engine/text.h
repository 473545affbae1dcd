#pragma once
// The texts of counts and color components.

#include <cstdint>
#include <string>
#include <string_view>

namespace tintora {

// A space, a tab or a line-end character (LF, CR, VT, FF), as C's isspace has them.
bool isBlank(char c);

// The text without the blanks around it.
std::string_view trimmed(std::string_view text);

// Decimal text with no sign space, padding or leading zeros: "1024", "0", "255".
std::string countText(int n);

// Reads a component box: surrounding spaces dropped, a leading decimal number read
// ("12a" is 12), halves rounded away from zero, saturated to the 16-bit range; no number gives 0.
std::int16_t componentValue(std::string_view text);

// Text from a file as a message quotes it: at most `most` bytes, cut at a character boundary
// and ended with "…" where it was longer, so a huge token cannot make a huge message.
std::string shortenedForMessage(std::string_view text, std::size_t most = 40);

// UTF-8 text with every control character but tab written as C writes it ("\\e", "\\a",
// "\\x7f"), so that bytes from a file shown in a message cannot steer a terminal.
std::string printableText(std::string_view utf8);

}  // namespace tintora
