#pragma once
// The readers of each palette kind; readPalette picks one by the content.

#include "palette.h"

#include <string_view>

namespace tintora {

PaletteRead readGimpPalette(std::string_view text);
PaletteRead readHexPalette(std::string_view text);
PaletteRead readJascPalette(std::string_view text);
PaletteRead readRiffPalette(std::string_view bytes);
PaletteRead readPaintNetPalette(std::string_view text);

}  // namespace tintora
