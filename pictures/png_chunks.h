#pragma once
// The chunks of a PNG file, walked without decoding anything.

#include "engine/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace tintora {

inline constexpr qsizetype PngSignatureBytes = 8;

struct PngChunk {
    QByteArray type;       // four letters, e.g. "IHDR"
    qsizetype offset = 0;  // of the chunk's length field in the file
    qsizetype length = 0;  // of its data
    qsizetype dataOffset() const { return offset + 8; }
    qsizetype endOffset() const { return offset + 12 + length; }  // past its CRC
};

// True when the bytes start with the PNG signature.
bool looksLikePng(QByteArrayView bytes);

// Every chunk up to and including IEND, in file order; why not when a chunk runs past the end
// of the file, IHDR does not come first or IEND is missing.
Result<std::vector<PngChunk>, QString> pngChunks(QByteArrayView bytes);

// The first chunk of the type, or null.
const PngChunk* findPngChunk(const std::vector<PngChunk>& chunks, QByteArrayView type);

// The whole chunk: length, type, data and a CRC made for them.
QByteArray pngChunk(QByteArrayView type, QByteArrayView data);

// The CRC a chunk of this type and data carries.
std::uint32_t pngChunkCrc(QByteArrayView type, QByteArrayView data);

// What IHDR says about the pixel data.
struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int interlace = 0;
};

// The header of a file whose chunks were walked.
PngHeader pngHeaderOf(QByteArrayView bytes, const std::vector<PngChunk>& chunks);

}  // namespace tintora
