#include "engine/text.h"

#include <algorithm>
#include <limits>

namespace tintora {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string countText(int n)
{
    return std::to_string(n);
}

std::int16_t componentValue(std::string_view text)
{
    text = trimmed(text);
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }

    // The magnitude stops growing past the 16-bit range, so any digit string is safe.
    constexpr long long cap = 1 << 16;
    long long magnitude = 0;
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = std::min(cap, magnitude * 10 + (text[i] - '0'));
        anyDigit = true;
    }
    // Halves round away from zero, so only the first fraction digit matters.
    if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
        anyDigit = true;
        if (text[i + 1] >= '5') {
            ++magnitude;
        }
    }
    if (!anyDigit) {
        return 0;
    }
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<std::int16_t>(std::clamp<long long>(value, std::numeric_limits<std::int16_t>::min(),
                                                           std::numeric_limits<std::int16_t>::max()));
}

}  // namespace tintora
