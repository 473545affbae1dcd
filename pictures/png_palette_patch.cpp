/*
 * Recolors a palette PNG by editing a copy of the file in place, with no pixel decoded. The chunk
 * walk yields offsets, the PLTE bytes become colors, the rules map them, and changed entries go
 * back to the offsets they were read from. Nothing changes length, so offsets found in the input
 * also hold in the copy.
 */
#include "pictures/png_palette_patch.h"

#include "pictures/png_chunks.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace tintora {
namespace {

constexpr int PaletteColorType = 3;

std::vector<ColorValue> paletteColors(QByteArrayView bytes, const PngChunk& plte)
{
    std::vector<ColorValue> colors(static_cast<std::size_t>(plte.length / 3));
    const auto* entry = reinterpret_cast<const uchar*>(bytes.data() + plte.dataOffset());
    for (std::size_t i = 0; i < colors.size(); ++i, entry += 3) {
        colors[i] = makeColor(entry[0], entry[1], entry[2]);
    }
    return colors;
}

// Entries past the end of tRNS are opaque.
std::vector<bool> transparentEntries(QByteArrayView bytes, const PngChunk* trns, std::size_t count)
{
    std::vector<bool> transparent(count, false);
    if (trns) {
        // Both limits matter: a longer tRNS is read only up to `count`, and a shorter one leaves
        // the remaining flags false.
        for (qsizetype i = 0; i < trns->length && static_cast<std::size_t>(i) < count; ++i) {
            transparent[static_cast<std::size_t>(i)] = bytes[trns->dataOffset() + i] == 0;
        }
    }
    return transparent;
}

}  // namespace

// Looks at the first 26 bytes only, so a true result does not promise that recolorIndexedPng will
// accept the file.
bool isIndexedPng(QByteArrayView bytes)
{
    // The colour type sits at a fixed place: signature, IHDR's length and type, then 9 bytes.
    return looksLikePng(bytes) && bytes.size() > 25 && QByteArrayView(bytes.data() + 12, 4) == "IHDR"
        && bytes[25] == PaletteColorType;
}

FilePatch recolorIndexedPng(QByteArrayView bytes, std::span<const ConversionRule> rules)
{
    const auto chunks = pngChunks(bytes);
    if (!chunks) {
        return chunks.fault();
    }
    const PngHeader header = pngHeaderOf(bytes, *chunks);
    if (header.colorType != PaletteColorType || header.bitDepth > 8) {
        return QStringLiteral("not an indexed PNG file");
    }
    const PngChunk* plte = findPngChunk(*chunks, "PLTE");
    // Whole three-byte entries keep the entry pointers inside the chunk; 768 bytes make 256
    // entries, all an 8-bit index can reach.
    if (!plte || plte->length % 3 != 0 || plte->length == 0 || plte->length > 3 * 256) {
        return QStringLiteral("the palette is missing or damaged");
    }
    const std::vector<ColorValue> colors = paletteColors(bytes, *plte);
    const std::vector<bool> transparent = transparentEntries(bytes, findPngChunk(*chunks, "tRNS"), colors.size());
    const std::vector<ColorValue> recolored = recoloredEntries(colors, transparent, rules);

    // Width is widened before multiplying so that a large picture's pixel count does not overflow
    // int.
    PatchedFile patched{QByteArray(bytes.data(), bytes.size()), 0, std::int64_t{header.width} * header.height};
    char* entry = patched.bytes.data() + plte->dataOffset();
    for (std::size_t i = 0; i < colors.size(); ++i, entry += 3) {
        if (recolored[i] == colors[i]) {
            continue;
        }
        const ColorComponents c = splitColor(recolored[i]);
        entry[0] = static_cast<char>(c.red);
        entry[1] = static_cast<char>(c.green);
        entry[2] = static_cast<char>(c.blue);
        ++patched.entriesChanged;
    }
    // The CRC covers the new entries, so it is computed after the loop. With PLTE at offset 33 and
    // 6 data bytes, data starts at 41 and the CRC at 47.
    const QByteArrayView data(patched.bytes.constData() + plte->dataOffset(), plte->length);
    qToBigEndian(pngChunkCrc("PLTE", data), patched.bytes.data() + plte->dataOffset() + plte->length);
    return patched;
}

}  // namespace tintora
