#pragma once
// Rows of PNG samples compressed into the chunks that hold them. The one place PNG pixel data
// is compressed, so a faster compressor can take its place.

#include "engine/result.h"
#include "pictures/png_chunks.h"

#include <QByteArray>

#include <vector>

namespace tintora {

// Raw rows in PNG sample order, each `rowBytes` long, no filter byte.
struct PngRows {
    PngHeader header;
    std::size_t rowBytes = 0;
    std::vector<unsigned char> bytes;
};

// The IHDR chunk and the IDAT chunks of the rows, filtered and compressed; why not when the
// compressor fails.
struct PngPixelChunks {
    QByteArray header;     // the whole IHDR chunk
    QByteArray pixelData;  // every IDAT chunk, whole
};
Result<PngPixelChunks, QString> compressPngRows(const PngRows& rows);

}  // namespace tintora
