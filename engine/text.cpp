/*
 * Turns text into color components, and text from files into a form fit for messages. The
 * functions keep no state between calls, and the character tests compare plain values, so the
 * locale has no effect on them. trimmed is the shared first step of componentValue and of the
 * recipe reader.
 */
#include "engine/text.h"

#include <algorithm>
#include <limits>

namespace tintora {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result points into the caller's characters, so it must not outlive them; text of blanks
// alone gives an empty view.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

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
        // 99999 stops at 65536, which the clamp at the end turns into 32767, or into -32768 after
        // a minus sign.
        magnitude = std::min(cap, magnitude * 10 + (text[i] - '0'));
        anyDigit = true;
    }
    // Halves round away from zero, so only the first fraction digit matters.
    if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
        anyDigit = true;
        // The magnitude is rounded before the sign is applied: 2.5 gives 3, -2.5 gives -3, and
        // 2.49 stays 2.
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

std::string shortenedForMessage(std::string_view text, std::size_t most)
{
    if (text.size() <= most) {
        return std::string(text);
    }
    // text is longer than most here, so text[end] exists: it is the first byte left out. If that
    // is the second byte of a two-byte character, end moves back one and the whole character is
    // dropped.
    std::size_t end = most;
    // Step back over UTF-8 continuation bytes, so no character is cut in half.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(text.substr(0, end)) + "\u2026";
}

std::string printableText(std::string_view utf8)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string printable;
    printable.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // C1 controls are U+0080 to U+009F, two bytes in UTF-8: C2 80 to C2 9F.
        const bool c1 = c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F &&
                        static_cast<unsigned char>(utf8[i + 1]) >= 0x80;
        // Bytes from 0x80 up pass through unchanged unless they form a C1 pair, so other UTF-8
        // characters survive byte by byte.
        if ((c >= 0x20 && c != 0x7F && !c1) || c == '\t') {
            printable += static_cast<char>(c);
            continue;
        }
        // Advancing i consumes the second byte of the pair, so C2 9B comes out as a single \x9b.
        const unsigned code = c1 ? static_cast<unsigned char>(utf8[++i]) : c;
        switch (code) {
        case '\a': printable += "\\a"; break;
        case '\b': printable += "\\b"; break;
        case '\n': printable += "\\n"; break;
        case '\v': printable += "\\v"; break;
        case '\f': printable += "\\f"; break;
        case '\r': printable += "\\r"; break;
        case 0x1B: printable += "\\e"; break;
        default:
            printable += "\\x";
            printable += Hex[code >> 4];
            printable += Hex[code & 0xF];
        }
    }
    return printable;
}

}  // namespace tintora
