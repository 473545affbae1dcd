#pragma once
// A GIF recolored in its color tables alone, its blocks walked without decoding any frame.

#include "pictures/file_patch.h"

#include <QByteArrayView>

#include <vector>

namespace tintora {

// True for the bytes of a GIF87a or GIF89a file.
bool looksLikeGif(QByteArrayView bytes);

// Where a color table lies and which of its entries every frame that shows it takes for
// transparent.
struct GifColorTable {
    qsizetype offset = 0;
    int entries = 0;
    std::vector<bool> transparent;
};

// The global table, if any, then each frame's local table, in file order; why not when a
// block runs past the end of the file, or no frame ends before it without the trailer.
Result<std::vector<GifColorTable>, QString> gifColorTables(QByteArrayView bytes);

// The file with the rules applied to the global and every local color table; frames, their
// delays, disposal and indices stay byte for byte. An entry that every frame showing its
// table takes for transparent keeps its color.
FilePatch recolorGif(QByteArrayView bytes, std::span<const ConversionRule> rules);

}  // namespace tintora
