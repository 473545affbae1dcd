#pragma once
// Palettes: the colors of the palette files artists keep, in entry order, told apart by their content.

#include "color.h"
#include "result.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tintora {

using Palette = std::vector<ColorValue>;

enum class PaletteKind {
    Gimp,      // "GIMP Palette", then R G B [name] lines
    Hex,       // RRGGBB a line, with or without a leading #
    Jasc,      // "JASC-PAL", "0100", the count, then R G B lines
    Riff,      // "RIFF", size, "PAL ", a data chunk of R, G, B, flags entries
    PaintNet,  // AARRGGBB a line, ; comments
};

// Why a palette was refused: the 1-based line and the reason; line 0 where no one line is at fault.
struct PaletteFault {
    int line = 0;
    std::string reason;
    friend bool operator==(const PaletteFault&, const PaletteFault&) = default;
};

// "line 5: "12 zz 3" is not a color (R G B)", or the reason alone.
std::string paletteFaultText(const PaletteFault& fault);

using PaletteRead = Result<Palette, PaletteFault>;

// The kind the bytes hold, by their first bytes and lines; Hex where nothing else fits.
PaletteKind paletteKindOf(std::string_view bytes);

// The colors in entry order, or the first fault; a palette with any fault is refused whole.
PaletteRead readPalette(std::string_view bytes);

// A GIMP palette named `name`: "GIMP Palette", "Name: NAME", then one "R G B" line a color.
std::string gimpPaletteText(std::string_view name, std::span<const ColorValue> colors);

// One "rrggbb" line a color.
std::string hexPaletteText(std::span<const ColorValue> colors);

// Each color once, in the order of its first appearance.
Palette distinctColors(std::span<const ColorValue> pixels);

}  // namespace tintora
