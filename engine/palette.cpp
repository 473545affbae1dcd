/*
 * Tells a palette's kind from its content, hands the bytes to the matching reader, and writes
 * colors out again as GIMP or hex text. The kinds with a clear mark are tested first and Hex takes
 * the rest, so text of no known kind gets its fault from the hex reader. The readers receive the
 * bytes unchanged, with any byte-order mark still in front.
 */
#include "engine/palette.h"

#include "engine/palette_formats.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace tintora {
namespace {

std::string_view withoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    return text.starts_with(ByteOrderMark) ? text.substr(ByteOrderMark.size()) : text;
}

std::string_view firstWord(std::string_view text)
{
    // Without a blank, end is npos and substr returns the whole text.
    const std::size_t end = text.find_first_of(" \t\r\n");
    return text.substr(0, end);
}

// Paint.NET palettes start with ';' comments and hold eight hex digits a line, hex ones six.
bool looksLikePaintNet(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return false;
    }
    // The first word alone decides: "FF102030" means Paint.NET, while "102030" and "#102030" are
    // left to Hex.
    const std::string_view word = firstWord(text.substr(start));
    return word.starts_with(';') || (word.size() == 8 && word.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos);
}

}  // namespace

std::string paletteFaultText(const PaletteFault& fault)
{
    return fault.line > 0 ? "line " + std::to_string(fault.line) + ": " + fault.reason : fault.reason;
}

PaletteKind paletteKindOf(std::string_view bytes)
{
    // The size is tested first because substr(8, 4) throws when there are fewer than 8 bytes.
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "PAL ") {
        return PaletteKind::Riff;
    }
    const std::string_view text = withoutByteOrderMark(bytes);
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    // Only blanks may follow the header, so a carriage return before the newline is accepted but
    // "JASC-PAL2" is not.
    const auto isHeader = [&](std::string_view header) {
        return firstLine.starts_with(header) && firstLine.substr(header.size()).find_first_not_of(" \t\r") == std::string_view::npos;
    };
    if (isHeader("GIMP Palette")) {
        return PaletteKind::Gimp;
    }
    if (isHeader("JASC-PAL")) {
        return PaletteKind::Jasc;
    }
    return looksLikePaintNet(text) ? PaletteKind::PaintNet : PaletteKind::Hex;
}

PaletteRead readPalette(std::string_view bytes)
{
    switch (paletteKindOf(bytes)) {
    case PaletteKind::Gimp: return readGimpPalette(bytes);
    case PaletteKind::Hex: return readHexPalette(bytes);
    case PaletteKind::Jasc: return readJascPalette(bytes);
    case PaletteKind::Riff: return readRiffPalette(bytes);
    case PaletteKind::PaintNet: return readPaintNetPalette(bytes);
    }
    return readHexPalette(bytes);
}

std::string gimpPaletteText(std::string_view name, std::span<const ColorValue> colors)
{
    // A line end in the name would start a line GIMP reads as a color.
    std::string shownName(name);
    std::replace_if(shownName.begin(), shownName.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::string text = "GIMP Palette\nName: " + shownName + "\n#\n";
    for (const ColorValue color : colors) {
        const ColorComponents c = splitColor(color);
        text += std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) + "\n";
    }
    return text;
}

std::string hexPaletteText(std::span<const ColorValue> colors)
{
    std::string text;
    for (const ColorValue color : colors) {
        const ColorComponents c = splitColor(color);
        // Six digits, the newline and the closing null fill the 8 chars exactly, as long as each
        // component is 0 to 255 and so prints as two digits.
        char line[8];
        std::snprintf(line, sizeof line, "%02x%02x%02x\n", c.red, c.green, c.blue);
        text += line;
    }
    return text;
}

Palette distinctColors(std::span<const ColorValue> pixels)
{
    Palette colors;
    std::unordered_set<ColorValue> seen;
    for (const ColorValue pixel : pixels) {
        // insert tells whether the color is new; the set has no order of its own, so the vector
        // keeps it.
        if (seen.insert(pixel).second) {
            colors.push_back(pixel);
        }
    }
    return colors;
}

}  // namespace tintora
