#include "engine/palette_formats.h"

#include "engine/text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace tintora {
namespace {

struct Line {
    int number = 0;
    std::string_view text;  // trimmed
};

// The lines of the text, numbered from 1 and trimmed; a UTF-8 byte-order mark is dropped.
std::vector<Line> linesOf(std::string_view text)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // On a last line without a newline, find gives npos and min turns it into the text's end.
        // A newline at the very end adds no empty line after it.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back({static_cast<int>(lines.size()) + 1, trimmed(text.substr(start, end - start))});
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> fieldsOf(std::string_view text)
{
    std::vector<std::string_view> fields;
    // Relies on trimmed removing every leading character that isBlank accepts: one left in front
    // would give a length of 0, and the loop would never advance.
    while (!(text = trimmed(text)).empty()) {
        const auto end = std::find_if(text.begin(), text.end(), isBlank);
        const auto length = static_cast<std::size_t>(end - text.begin());
        fields.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return fields;
}

std::string quoted(std::string_view text)
{
    // Built step by step: GCC 12 at -O3 takes "..." + string for an overlapping copy and fails the build.
    std::string out = "\"";
    out += shortenedForMessage(text);
    out += '"';
    return out;
}

PaletteFault notAColor(const Line& line, std::string_view shape)
{
    return {line.number, quoted(line.text) + " is not a color (" + std::string(shape) + ")"};
}

// Reads one to three decimal digits with a value up to 255, so "007" gives 7 while "256", "-1" and
// "+5" give nothing. The limit of three digits keeps the sum at 999 or less, so it can't overflow.
std::optional<int> component(std::string_view digits)
{
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value <= 255 ? std::optional<int>(value) : std::nullopt;
}

// "R G B" and whatever follows (a name in GIMP palettes, an alpha in some JASC ones).
std::optional<ColorValue> decimalColor(std::string_view text)
{
    const std::vector<std::string_view> fields = fieldsOf(text);
    if (fields.size() < 3) {
        return std::nullopt;
    }
    const std::optional<int> r = component(fields[0]);
    const std::optional<int> g = component(fields[1]);
    const std::optional<int> b = component(fields[2]);
    if (!r || !g || !b) {
        return std::nullopt;
    }
    return makeColor(*r, *g, *b);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The color of the last six of `digits` hex digits; nothing unless all are hex digits.
std::optional<ColorValue> hexColor(std::string_view digits, std::size_t count)
{
    if (digits.size() != count) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        // Eight digits just fill the 32 bits. For "80102030" the leading 80 ends in bits 24-31,
        // which the masks below leave out, giving red 16, green 32 and blue 48.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return makeColor(static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF));
}

bool isSkipped(const Line& line, char comment)
{
    // The empty test must come first, as front() needs at least one character.
    return line.text.empty() || line.text.front() == comment;
}

// Reads from the last byte down, so the bytes 2C 01 give 300. The caller must have checked that at
// + size lies within the bytes. The cast to unsigned char keeps bytes from 0x80 up from being
// sign-extended.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

}  // namespace

PaletteRead readGimpPalette(std::string_view text)
{
    Palette colors;
    for (const Line& line : linesOf(text)) {
        if (line.number == 1 || isSkipped(line, '#') || line.text.starts_with("Name:") || line.text.starts_with("Columns:")) {
            continue;
        }
        const std::optional<ColorValue> color = decimalColor(line.text);
        if (!color) {
            return notAColor(line, "R G B");
        }
        colors.push_back(*color);
    }
    return colors;
}

PaletteRead readHexPalette(std::string_view text)
{
    Palette colors;
    for (const Line& line : linesOf(text)) {
        if (line.text.empty()) {
            continue;
        }
        // Here # is a prefix and not a comment sign, so a line such as "# note" is a fault.
        const std::string_view digits = line.text.starts_with('#') ? line.text.substr(1) : line.text;
        const std::optional<ColorValue> color = hexColor(digits, 6);
        if (!color) {
            return notAColor(line, "RRGGBB");
        }
        colors.push_back(*color);
    }
    return colors;
}

PaletteRead readPaintNetPalette(std::string_view text)
{
    Palette colors;
    for (const Line& line : linesOf(text)) {
        if (isSkipped(line, ';')) {
            continue;
        }
        // The alpha is no part of a recipe's color.
        const std::optional<ColorValue> color = hexColor(line.text, 8);
        if (!color) {
            return notAColor(line, "AARRGGBB");
        }
        colors.push_back(*color);
    }
    return colors;
}

PaletteRead readJascPalette(std::string_view text)
{
    const std::vector<Line> lines = linesOf(text);
    // The size test guards lines[1] here and lines[2] below.
    if (lines.size() < 3 || lines[1].text != "0100") {
        return PaletteFault{2, "expected the version \"0100\" of a JASC palette"};
    }
    // component stops at 255, so a count of 256 comes back empty and is recognized by its text
    // instead.
    const std::optional<int> count = component(lines[2].text);
    if (!count && lines[2].text != "256") {
        return PaletteFault{3, quoted(lines[2].text) + " is not a count of colors (0 to 256)"};
    }
    const int expected = count ? *count : 256;
    Palette colors;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (lines[i].text.empty()) {
            continue;
        }
        const std::optional<ColorValue> color = decimalColor(lines[i].text);
        if (!color) {
            return notAColor(lines[i], "R G B");
        }
        // Tested before the color is added, so with a count of 2 the fault names the line of the
        // third color.
        if (static_cast<int>(colors.size()) == expected) {
            return PaletteFault{lines[i].number, "more colors than the " + std::to_string(expected) + " of line 3"};
        }
        colors.push_back(*color);
    }
    if (static_cast<int>(colors.size()) < expected) {
        return PaletteFault{3, std::to_string(expected) + " colors, but " + std::to_string(colors.size()) + " follow"};
    }
    return colors;
}

// Walks the chunks that follow the 12 bytes paletteKindOf checked, passing over those with another
// id; the first data chunk decides the result.
PaletteRead readRiffPalette(std::string_view bytes)
{
    constexpr std::size_t ChunksStart = 12;
    constexpr std::uint32_t Version = 0x0300;
    // The size of the RIFF chunk is not trusted; every chunk must lie within the bytes read.
    std::size_t at = ChunksStart;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the bytes, so this subtraction can't wrap, and no
        // sum with a size from the file is needed before that size is checked.
        if (size > bytes.size() - body) {
            return PaletteFault{0, "the RIFF palette is cut short"};
        }
        if (id == "data") {
            // The version and the count take 4 bytes. Refusing smaller chunks here also keeps size
            // - 4 below from wrapping.
            if (size < 4 || littleEndian(bytes, body, 2) != Version) {
                return PaletteFault{0, "the RIFF palette is not of version 3.0"};
            }
            const std::size_t count = littleEndian(bytes, body + 2, 2);
            // Each entry takes 4 bytes, so 2 colors need a chunk size of at least 12. This check
            // keeps the reads in the loop inside the chunk.
            if (count * 4 > size - 4) {
                return PaletteFault{0, "the RIFF palette is cut short"};
            }
            Palette colors;
            for (std::size_t i = 0; i < count; ++i) {
                // The fourth byte of an entry, its flags, is stepped over unread.
                const std::size_t entry = body + 4 + 4 * i;
                colors.push_back(makeColor(static_cast<unsigned char>(bytes[entry]), static_cast<unsigned char>(bytes[entry + 1]),
                                           static_cast<unsigned char>(bytes[entry + 2])));
            }
            return colors;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }
    return PaletteFault{0, "the RIFF palette has no data chunk"};
}

}  // namespace tintora
